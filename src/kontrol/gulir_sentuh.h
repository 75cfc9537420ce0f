// Finger scrolling for a scroll container or a scrolling rich text.
//
// Added as an internal child of its target. It sees every event before the
// controls do: a press inside the target is passed on and tracked; once the
// pointer has moved AMBANG pixels, mainly vertically, the list scrolls with
// it, the pending press of the control under the finger is cancelled (so
// nothing is clicked) and the release is consumed. A fast release glides on,
// slowing by GESEKAN per second, and stops at either end of the list.
//
// Controls inside the target in the group "pegangan_seret" are drag handles
// (a press on one never scrolls); those in "pegangan_tahan" are hold handles
// (held TAHAN seconds before moving, the drag goes to the handle).
#pragma once

#include "gui/control.h"

namespace kontrol {

class GulirSentuh : public gui::Control {
public:
    static constexpr float AMBANG = 10.0f;
    static constexpr float GESEKAN = 5.0f;
    static constexpr float LUNCUR_MIN = 30.0f;
    static constexpr double TAHAN = 0.3;

    GulirSentuh();
    // The helper of a target, or null.
    static GulirSentuh* milik(const gui::Control* target);
    // True for the controls a helper serves (scroll containers, rich text
    // with scrolling on).
    static bool bisa_digulir(const gui::Control* c);

    bool menggulir() const { return _menggulir; }
    bool meluncur() const { return _meluncur; }
    float kecepatan() const { return _kecepatan; }

protected:
    bool _input(const mesin::InputEvent& e) override;
    void _process(double dt) override;
    void _entered_tree() override;

private:
    bool _di_pegangan(gui::Control* c, const char* grup) const;
    void _gulir(float jumlah);
    float _posisi() const;
    void _set_posisi(float v);
    gui::Control* _target = nullptr;
    int _jari = -2;
    mesin::Vec2 _awal, _lalu;
    bool _menggulir = false;
    bool _meluncur = false;
    bool _tahan = false;
    float _kecepatan = 0;
    float _sisa = 0;
    double _waktu = 0, _waktu_tekan = 0;
    double _dt = 1.0 / 60.0;
};

}  // namespace kontrol
