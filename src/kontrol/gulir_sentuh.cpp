/*
 * Turns a vertical drag of one pointer into scrolling of the parent control. _input follows the
 * pointer from press to release, _gulir moves the list, and _process carries on the glide
 * afterwards. They share _kecepatan, in pixels per second, and _waktu, a clock advanced by
 * _process that times how long a press was held.
 */
#include "kontrol/gulir_sentuh.h"

#include <cmath>

#include "gui/containers.h"
#include "gui/rich_text.h"

namespace kontrol {

using namespace mesin;
using namespace gui;

GulirSentuh::GulirSentuh() {
    mouse_filter = MouseFilter::Ignore;
    name = "GulirSentuh";
    set_process_input(true);
    set_process(true);
}

GulirSentuh* GulirSentuh::milik(const Control* target) {
    if (!target) return nullptr;
    for (const auto& c : target->all_children())
        if (c->is_internal())
            if (auto* g = dynamic_cast<GulirSentuh*>(c.get())) return g;
    return nullptr;
}

bool GulirSentuh::bisa_digulir(const Control* c) {
    if (dynamic_cast<const ScrollContainer*>(c)) return true;
    auto* r = dynamic_cast<const RichTextLabel*>(c);
    return r && r->scroll_active();
}

void GulirSentuh::_entered_tree() {
    _target = parent();
    if (auto* s = dynamic_cast<ScrollContainer*>(_target)) s->scroll_deadzone = 100000;
    _meluncur = false;
}

float GulirSentuh::_posisi() const {
    if (auto* s = dynamic_cast<ScrollContainer*>(_target)) return s->v_scroll();
    if (auto* r = dynamic_cast<RichTextLabel*>(_target)) return r->v_scroll();
    return 0;
}

void GulirSentuh::_set_posisi(float v) {
    if (auto* s = dynamic_cast<ScrollContainer*>(_target)) s->set_v_scroll(v);
    else if (auto* r = dynamic_cast<RichTextLabel*>(_target)) r->set_v_scroll(v);
}

void GulirSentuh::_gulir(float jumlah) {
    // Moves by whole pixels and keeps the fraction in _sisa for the next call: two steps of 0.6
    // move 0, then 1, with 0.2 left over.
    _sisa += jumlah;
    float utuh = std::trunc(_sisa);
    if (utuh == 0) return;
    _sisa -= utuh;
    float sebelum = _posisi();
    _set_posisi(sebelum + utuh);
    // With the speed at zero, _process ends the glide in the same step.
    if (_posisi() == sebelum) _kecepatan = 0;  // an end of the list
}

// Walks up from c but stops before the target, so a group set on the target itself has no effect.
bool GulirSentuh::_di_pegangan(Control* c, const char* grup) const {
    for (; c && c != _target; c = c->parent())
        if (c->is_in_group(grup)) return true;
    return false;
}

bool GulirSentuh::_input(const InputEvent& e) {
    if (!_target || !_target->is_visible_in_tree() || e.emulated) return false;
    int id;
    bool tekan = false, lepas = false, gerak = false;
    switch (e.type) {
        case InputType::TouchDown: id = e.index; tekan = true; break;
        case InputType::TouchUp: id = e.index; lepas = true; break;
        case InputType::TouchMotion: id = e.index; gerak = true; break;
        case InputType::MouseButton:
            if (e.button != mouse::LEFT) return false;
            // The mouse is tracked as -1, apart from the finger indexes, which start at 0, and
            // from -2 for no pointer.
            id = -1;
            tekan = e.pressed;
            lepas = !e.pressed;
            break;
        case InputType::MouseMotion:
            id = -1;
            gerak = true;
            break;
        default: return false;
    }
    Ui* u = ui();
    if (tekan) {
        if (_jari != -2 || !_target->global_rect().has_point(e.pos) || !u) return false;
        Control* di = u->control_at(e.pos);
        if (!di || !(di == _target || _target->is_ancestor_of(di))) return false;
        if (_di_pegangan(di, "pegangan_seret")) return false;
        _jari = id;
        _awal = _lalu = e.pos;
        _menggulir = false;
        _tahan = _di_pegangan(di, "pegangan_tahan");
        _waktu_tekan = _waktu;
        _kecepatan = 0;
        _meluncur = false;
        return false;
    }
    if (id != _jari) return false;
    if (lepas) {
        _jari = -2;
        if (!_menggulir) return false;
        _menggulir = false;
        if (std::fabs(_kecepatan) > LUNCUR_MIN) _meluncur = true;
        return true;
    }
    if (!gerak) return false;
    if (!_menggulir) {
        Vec2 d = e.pos - _awal;
        // A mainly sideways move is passed on but stays tracked: (12, 5) is turned down, while a
        // later (12, 20) starts the scroll.
        if (std::sqrt(d.x * d.x + d.y * d.y) < AMBANG || std::fabs(d.x) > std::fabs(d.y)) return false;
        if (_tahan && _waktu - _waktu_tekan >= TAHAN) {
            _jari = -2;  // the hold handle drags instead
            return false;
        }
        // Looked up again because the pointer may have left the target, or something may have
        // opened over it, since the press.
        Control* di = u ? u->control_at(e.pos) : nullptr;
        if (!di || !(di == _target || _target->is_ancestor_of(di))) {
            _jari = -2;
            return false;
        }
        _menggulir = true;
        if (u) u->cancel_pointer(id);
        // Starting afresh here leaves out the distance already moved, so the list does not jump
        // when scrolling begins.
        _awal = _lalu = e.pos;
        _kecepatan = 0;
        return true;
    }
    float dy = e.pos.y - _lalu.y;
    _lalu = e.pos;
    _gulir(-dy);
    float dt = (float)std::max(_dt, 0.001);
    // Smooths the speed: from rest, 10 pixels upwards in a 0.02 s frame is 500 per second and
    // gives 175. The lower bound on dt prevents a division by zero.
    _kecepatan += 0.35f * (-dy / dt - _kecepatan);
    return true;
}

void GulirSentuh::_process(double dt) {
    _dt = dt;
    _waktu += dt;
    if (!_meluncur) return;
    _gulir(_kecepatan * (float)dt);
    // Exponential decay slows the glide equally at any frame rate: two frames of 0.01 s act like
    // one of 0.02 s.
    _kecepatan *= std::exp(-GESEKAN * (float)dt);
    if (std::fabs(_kecepatan) < LUNCUR_MIN) _meluncur = false;
}

}  // namespace kontrol
