// The in-world layer of the interface: the movement control at the bottom
// left and the status line in the right column. It is shown once the world
// is entered and hidden on the front screen. The other HUD elements join it
// as their panels are built.
#pragma once

#include <cstdint>
#include <string>

#include "gui/control.h"
#include "mesin/signal.h"

namespace gui {
class Label;
}
namespace kontrol {
class KontrolArah;
}

namespace ui {

// The movement controls the player can choose (settings "kontrol" / "gerak").
enum class KontrolGerak : uint8_t { JOYSTICK, DPAD };
const char* teks_kontrol_gerak(KontrolGerak k);
// An unknown stored value means the joystick.
KontrolGerak kontrol_gerak_dari(const std::string& teks);

class Hud : public gui::Control {
public:
    // The movement control's place: bottom left, 180 square.
    static constexpr float UKURAN_BAWAH = 180.0f;
    static constexpr float ATAS_BAWAH = -210.0f;   // from the bottom edge
    static constexpr float TEPI_BAWAH = 30.0f;
    // The status line under the minimap's place in the right column.
    static constexpr float STATUS_KIRI = -232.0f, STATUS_KANAN = -12.0f;
    static constexpr float STATUS_ATAS = 142.0f, STATUS_TINGGI = 26.0f;

    Hud();
    // Puts a new movement control in place of the old one (the direction
    // goes back to none first).
    void pasang_kontrol(KontrolGerak jenis);
    kontrol::KontrolArah* kontrol() const { return _kontrol; }
    // The movement control hides while a text field has the focus or a
    // full-view panel is open; hiding lets go of it, so no direction sticks.
    void set_kontrol_tampil(bool tampil);
    void set_alfa_tombol(float alfa);
    void set_status(const std::string& teks);
    gui::Label* label_status() const { return _status; }

    // The movement control's direction changes (0 to 3, -1 none).
    mesin::Signal<int> arah_berubah;

private:
    kontrol::KontrolArah* _kontrol = nullptr;
    gui::Label* _status = nullptr;
    float _alfa = 0.75f;
};

}  // namespace ui
