/*
 * Compares the keyboard's height with the target's stored base offsets once per frame and shifts
 * or restores the target. Positions are computed from the base, not from the current offsets, so
 * the rise does not add up from frame to frame.
 */
#include "ui/angkat_papan_ketik.h"

#include <algorithm>

#include "gui/line_edit.h"

namespace ui {

using gui::Side;

AngkatPapanKetik::AngkatPapanKetik(gui::Control* sasaran, std::vector<gui::LineEdit*> isian)
    : _sasaran(sasaran), _isian(std::move(isian)) {
    name = "AngkatPapanKetik";
    mouse_filter = gui::MouseFilter::Ignore;
    set_process(true);
}

void AngkatPapanKetik::lupakan_dasar() {
    // Puts a raised target back first; otherwise the next frame would capture the raised position
    // as the new base.
    if (_naik && _dasar) _sasaran->set_offsets(_sasaran->offset(Side::Left), _dasar->first,
                                               _sasaran->offset(Side::Right), _dasar->second);
    _dasar.reset();
    _naik = false;
}

void AngkatPapanKetik::_process(double) {
    if (!_dasar) _dasar.emplace(_sasaran->offset(Side::Top), _sasaran->offset(Side::Bottom));
    float papan = tinggi_papan_ketik ? tinggi_papan_ketik() : (ui() ? ui()->keyboard_height() : 0.0f);
    if (!(papan > 0)) papan = 0;
    const bool fokus = std::any_of(_isian.begin(), _isian.end(), [](const gui::LineEdit* f) { return f->has_focus(); });
    const auto [atas, bawah] = *_dasar;
    if (fokus && papan > 0) {
        // Keyboard 300 and base bottom -20 give 300 + 6 - 20 = 286. Top and bottom both move by
        // it, so the height stays the same and the bottom ends at -306.
        const float naik = std::max(0.0f, papan + JARAK + bawah);
        _sasaran->set_offsets(_sasaran->offset(Side::Left), atas - naik, _sasaran->offset(Side::Right), bawah - naik);
        _naik = true;
    } else if (_naik) {
        // Done once on the way down, so a target at rest is not written to on each frame.
        _sasaran->set_offsets(_sasaran->offset(Side::Left), atas, _sasaran->offset(Side::Right), bawah);
        _naik = false;
    }
}

}  // namespace ui
