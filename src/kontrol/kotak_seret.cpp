/*
 * Implements a cell that can be tapped, dragged and dropped on. _ditekan marks a press that may
 * still become a tap, and _diseret a drag that lasts until drag_ended. terima judges a payload,
 * _can_drop_data lights the cell for it, and _process puts the light out. What a tap or drop does
 * to the contents is left to the callbacks.
 */
#include "kontrol/kotak_seret.h"

#include <cmath>

#include "gui/widgets.h"

namespace kontrol {

using namespace mesin;
using namespace gui;

int64_t angka(const Muatan& m, const std::string& kunci) {
    auto it = m.find(kunci);
    if (it == m.end()) return 0;
    const int64_t* n = std::get_if<int64_t>(&it->second);
    return n ? *n : 0;
}

std::string teks(const Muatan& m, const std::string& kunci) {
    auto it = m.find(kunci);
    if (it == m.end()) return {};
    const std::string* s = std::get_if<std::string>(&it->second);
    return s ? *s : std::string();
}

KotakSeret::KotakSeret() {
    set_custom_minimum_size({54, 54});
    StyleBox s;
    s.set_bg(Color(0.16f, 0.12f, 0.08f, 0.92f)).set_radius_all(6).set_border_all(1, Color(1, 1, 1, 0.18f))
        .set_margin_all(5);
    set_style(make_style(s));
    _gambar = add<TextureRect>();
    _gambar->set_expand(true);
    _gambar->mouse_filter = MouseFilter::Ignore;
    drag_ended.connect([this](bool jatuh) {
        if (!_diseret) return;
        // Cleared first, so sedang_diseret() is already false inside the callbacks.
        _diseret = false;
        // Let go of over nothing that takes it; Escape only cancels.
        if (!jatuh && saat_dibuang && ui() && ui()->drag_let_go()) saat_dibuang();
        if (saat_seret_selesai) saat_seret_selesai();
    });
}

void KotakSeret::set_gambar(std::shared_ptr<Texture> t) { _gambar->set_texture(std::move(t)); }
const std::shared_ptr<Texture>& KotakSeret::gambar() const { return _gambar->texture(); }

Muatan KotakSeret::muatan_seret() const {
    Muatan m = muatan;  // its fields win
    m.emplace("jenis", jenis_muatan);
    m.emplace("nomor", (int64_t)nomor);
    return m;
}

bool KotakSeret::terima(const std::any& data) const {
    // This form of any_cast gives null for an empty or foreign payload instead of throwing.
    const Muatan* m = std::any_cast<Muatan>(&data);
    if (!m) return false;
    // boleh_jatuh replaces the whole default rule, including the checks on the slot number.
    if (boleh_jatuh) return boleh_jatuh(*m);
    return nomor > 0 && teks(*m, "jenis") == jenis_muatan && angka(*m, "nomor") != nomor;
}

bool KotakSeret::_gui_input(const InputEvent& e) {
    if (pointer_press(e)) {
        _tekan = e.pos;
        _ditekan = true;
        return true;
    }
    if (pointer_release(e) && _ditekan) {
        _ditekan = false;
        Vec2 d = e.pos - _tekan;
        // A release at (6, 8) from the press is 10 away and counts as a tap; one at (9, 12) is 15
        // away and does not.
        if (!_diseret && std::sqrt(d.x * d.x + d.y * d.y) < JARAK_KETUK && saat_ketuk) saat_ketuk();
        return true;
    }
    return false;
}

std::unique_ptr<Control> KotakSeret::_buat_pratinjau() {
    auto p = std::make_unique<TextureRect>();
    p->set_expand(true);
    p->stretch = _gambar->stretch;
    p->set_texture(_gambar->texture());
    return p;
}

std::any KotakSeret::_get_drag_data(Vec2) {
    // Slot 0, the default, cannot be dragged even when the cell is filled.
    if (!ada_isi || nomor <= 0) return {};
    // Otherwise the release that ends the drag could still be taken for the end of a tap.
    _ditekan = false;
    auto p = _buat_pratinjau();
    if (p) {
        Vec2 s = size();
        p->set_size(s);
        // Half the size up and left centres it: a 54 by 54 cell is placed at (-27, -27).
        p->set_position(s * -0.5f);
        p->set_modulate(Color(1, 1, 1, 0.75f));
        p->mouse_filter = MouseFilter::Ignore;
        set_drag_preview(std::move(p));
    }
    _diseret = true;
    if (saat_seret_mulai) saat_seret_mulai();
    // Built after saat_seret_mulai, so changes that callback makes to muatan are carried along.
    return std::any(muatan_seret());
}

bool KotakSeret::_can_drop_data(Vec2, const std::any& d) {
    if (!terima(d)) return false;
    // Every accepted query restarts the 0.12 s countdown, so the light goes out by itself once the
    // queries stop.
    _sorot = LAMA_SOROT;
    set_modulate(SOROT);
    set_process(true);
    return true;
}

void KotakSeret::_drop_data(Vec2, const std::any& d) {
    _sorot = 0;
    set_modulate(colors::white);
    set_process(false);
    const Muatan* m = std::any_cast<Muatan>(&d);
    if (!m) return;
    // saat_jatuh_data takes precedence; saat_jatuh gets only the slot number, 0 if the payload has
    // none.
    if (saat_jatuh_data) saat_jatuh_data(*m);
    else if (saat_jatuh) saat_jatuh((int)angka(*m, "nomor"));
}

void KotakSeret::_process(double dt) {
    if (_sorot <= 0) return;
    _sorot -= dt;
    if (_sorot <= 0) {
        _sorot = 0;
        set_modulate(colors::white);
        set_process(false);
    }
}

}  // namespace kontrol
