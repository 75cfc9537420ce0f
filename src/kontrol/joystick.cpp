/*
 * Follows one pointer and turns its position into a direction. KontrolArah picks the pointer in
 * _gui_input and passes positions to _nilai of the subclass, which answers through _set_arah;
 * _lepas returns everything to rest.
 */
#include "kontrol/joystick.h"

#include <cmath>

#include "mesin/canvas.h"

namespace kontrol {

using namespace mesin;
using namespace gui;

KontrolArah::KontrolArah() {
    set_custom_minimum_size({180, 180});
    focus_mode = FocusMode::None;
}

void KontrolArah::_set_arah(int a) {
    if (a == _arah) return;
    // Stored before the signal, so a listener that reads arah() gets the new value.
    _arah = a;
    arah_berubah.emit(a);
}

void KontrolArah::_lepas() {
    // The pointer and the thumb are reset before the direction, so listeners to the change find
    // the control at rest.
    _jari = -2;
    _lepas_jari();
    _set_arah(-1);
}

bool KontrolArah::_gui_input(const InputEvent& e) {
    switch (e.type) {
        case InputType::TouchDown:
            if (e.emulated) return false;
            _pakai_sentuh = true;
            // A later finger replaces an earlier one, whose motion and release then no longer
            // match _jari.
            _jari = e.index;
            _nilai(e.pos);
            return true;
        case InputType::TouchUp:
            if (e.emulated || e.index != _jari) return false;
            _lepas();
            return true;
        case InputType::TouchMotion:
            if (e.emulated || e.index != _jari) return false;
            _nilai(e.pos);
            return true;
        case InputType::MouseButton:
            if (_pakai_sentuh || e.emulated || e.button != mouse::LEFT) return false;
            if (e.pressed) {
                _jari = -1;
                _nilai(e.pos);
            } else if (_jari == -1) {
                _lepas();
            }
            return true;
        case InputType::MouseMotion:
            if (_pakai_sentuh || e.emulated || _jari != -1) return false;
            _nilai(e.pos);
            return true;
        default:
            return false;
    }
}

Joystick::Joystick() { set_custom_minimum_size({2 * RADIUS, 2 * RADIUS}); }

// Shortens a pull beyond the rim without turning it: (180, 0) becomes (90, 0). Under 27 pixels the
// thumb still follows, but the direction is -1.
void Joystick::_nilai(Vec2 p) {
    Vec2 v = p - _tengah();
    float len = std::sqrt(v.x * v.x + v.y * v.y);
    if (len > RADIUS) v = v * (RADIUS / len), len = RADIUS;
    _dorong = v;
    _set_arah(len >= RADIUS * ZONA_MATI ? pilih_arah(_arah, v) : -1);
}

void Joystick::_draw(Canvas& c) {
    Vec2 m = _tengah();
    c.fill_circle(m, RADIUS, Color(1, 1, 1, 0.1f), true);
    c.stroke_circle(m, RADIUS, Color(1, 1, 1, 0.28f), 2);
    Vec2 t = m + _dorong;
    c.fill_circle(t, RADIUS_JEMPOL, Color(0.06f, 0.05f, 0.04f, 0.55f), true);
    c.stroke_circle(t, RADIUS_JEMPOL, Color(0.85f, 0.68f, 0.32f, 0.8f), 3);
}

}  // namespace kontrol
