// The on-screen joystick: a round pad with a movable thumb that turns touch
// or mouse input into one of four directions and reports only changes.
#pragma once

#include "gui/control.h"
#include "kontrol/arah.h"

namespace kontrol {

// Tracking of one pointer shared by the movement controls: a touch press
// takes over (from then on the control's mouse events are ignored), the
// left mouse button works while no touch has been seen.
class KontrolArah : public gui::Control {
public:
    KontrolArah();
    int arah() const { return _arah; }
    // Lets go of the tracked pointer (the direction becomes -1), as a
    // release would: a control hidden or replaced mid-press keeps no direction.
    void batalkan() { _lepas(); }
    // Raised whenever the direction changes, -1 included.
    mesin::Signal<int> arah_berubah;

protected:
    bool _gui_input(const mesin::InputEvent& e) override;
    // Evaluates a pointer position (own coordinates).
    virtual void _nilai(mesin::Vec2 p) = 0;
    virtual void _lepas_jari() {}
    void _set_arah(int a);
    void _lepas();
    mesin::Vec2 _tengah() const { return size() * 0.5f; }

    int _jari = -2;  // finger index, -1 the mouse, -2 none
    int _arah = -1;
    bool _pakai_sentuh = false;
};

class Joystick : public KontrolArah {
public:
    static constexpr float RADIUS = 90.0f;
    static constexpr float ZONA_MATI = 0.3f;
    static constexpr float RADIUS_JEMPOL = 38.0f;
    Joystick();
    mesin::Vec2 dorong() const { return _dorong; }

protected:
    void _nilai(mesin::Vec2 p) override;
    void _lepas_jari() override { _dorong = {}; }
    void _draw(mesin::Canvas& c) override;

private:
    mesin::Vec2 _dorong;
};

}  // namespace kontrol
