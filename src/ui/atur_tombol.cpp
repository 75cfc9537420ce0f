/*
 * Lets the player move, scale and resize the HUD's elements on the live screen, then keep or drop
 * the result. Opening takes two copies of the HUD's layout: one to edit and one to go back to.
 * Pointer input selects an element and then either drags it or pulls one of its handles; each such
 * step changes the edited copy, pushes it to the HUD and measures the boxes the HUD then shows.
 * Snapping, handles, outlines and tool bar placement all rely on those measured boxes, so a change
 * must be applied before it is measured.
 */
#include "ui/atur_tombol.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gui/containers.h"
#include "gui/widgets.h"
#include "mesin/canvas.h"
#include "mesin/log.h"
#include "mesin/settings.h"

namespace ui {

using namespace gui;
using mesin::Color;
using mesin::InputEvent;
using mesin::InputType;
using mesin::Rect;
using mesin::Vec2;

namespace {

const Color EMAS_GARIS(0.98f, 0.82f, 0.42f, 0.9f);
const Color PANDUAN(0.3f, 0.6f, 1.0f, 0.95f);

// Shared area of two rectangles, 0 when they do not meet. For example 10x10 boxes at (0, 0) and
// (6, 8) share 4 x 2 = 8.
float luas_tumpang(const Rect& a, const Rect& b) {
    const Rect i = a.intersection(b);
    return i.empty() ? 0.0f : i.w * i.h;
}

}  // namespace

// The HUD is held by reference and must outlive this panel. The panel is built once and stays
// hidden until buka_editor().
AturTombol::AturTombol(Hud& hud) : Panel("AturTombol", SifatPanel{true, false}), _hud(hud) {
    set_anchors_and_offsets_preset(Preset::FullRect);
    mouse_filter = MouseFilter::Stop;
    _rata = mesin::settings().get_bool("atur_tombol", "rata", true);
    _grid = mesin::settings().get_bool("atur_tombol", "grid", false);

    // Two rows, narrow enough for a phone's view.
    _bilah = add<PanelContainer>();
    _bilah->set_style(UiGaya::gaya_bingkai());
    auto* kolom = _bilah->add<VBox>();
    kolom->set_separation(8);
    auto* atas = kolom->add<HBox>();
    atas->set_separation(10);
    _nama = atas->add<Label>();
    _nama->set_font_size(17);
    _nama->set_color(UiGaya::KRIM);
    _nama->set_custom_minimum_size({200, 0});
    _nama->size_flags_h = size_flags::FILL | size_flags::EXPAND;
    auto* ukuran = atas->add<Label>("Size");
    ukuran->set_font_size(16);
    ukuran->set_color(UiGaya::KRIM);
    _ukuran = atas->add<Slider>();
    // Percent, in steps of 5; the handler divides by 100, so 125 becomes a scale of 1.25.
    _ukuran->set_range(60, 180, 5);
    _ukuran->set_value(100);
    _ukuran->set_custom_minimum_size({130, 32});
    _ukuran->value_changed.connect([this](double v) {
        if (!_pilih.empty()) atur_skala((float)v / 100.0f);
    });
    _persen = atas->add<Label>("100%");
    _persen->set_font_size(16);
    _persen->set_color(UiGaya::KRIM);
    _persen->set_custom_minimum_size({48, 0});
    auto* baris = kolom->add<HBox>();
    baris->set_separation(8);
    _tombol_rata = baris->add<Button>("Align");
    _tombol_grid = baris->add<Button>("Grid");
    _bawaan = baris->add<Button>("Default");
    _batal = baris->add<Button>("Cancel");
    _simpan = baris->add<Button>("Save");
    for (Button* b : {_tombol_rata, _tombol_grid, _bawaan, _batal, _simpan}) {
        b->set_font_size(16);
        b->set_custom_minimum_size({84, 38});
        b->focus_mode = FocusMode::None;
    }
    UiGaya::gaya_tombol(_bawaan, 8);
    UiGaya::gaya_tombol(_batal, 8);
    UiGaya::gaya_tombol_emas(_simpan);
    _tombol_rata->pressed.connect([this] { set_rata(!_rata); });
    _tombol_grid->pressed.connect([this] { set_grid(!_grid); });
    _bawaan->pressed.connect([this] { bawaan(); });
    _batal->pressed.connect([this] { batal(); });
    _simpan->pressed.connect([this] { simpan(); });
    // Outlines and handles are drawn from the HUD's boxes, so they must be redrawn whenever a
    // layout is applied, including one that did not pass through _terapkan().
    _hud.tata_diterapkan.connect([this] { queue_redraw(); });
    hide();
}

void AturTombol::buka_editor() {
    _awal = _hud.tata();
    _kerja = _awal;
    // A session can end in the middle of a drag, so selection, drag state and guide lines are
    // cleared before the panel shows again.
    _pilih.clear();
    _seret = false;
    _arah_ubah.reset();
    // Must be false while the editor is open: _saat_tutup() restores the old layout only then.
    _selesai = false;
    _garis_x.clear();
    _garis_y.clear();
    _segarkan_bilah();
    buka();
    // The tool bar starts at the top centre.
    _bilah->set_anchors(0.5f, 0, 0.5f, 0);
    // Measured after _segarkan_bilah() has set the texts. With both anchors at 0.5, a bar 400 wide
    // runs from -200 to +200 around the middle.
    const Vec2 m = _bilah->combined_minimum_size();
    _bilah->set_offsets(-m.x / 2, 8, m.x / 2, 8 + m.y);
}

void AturTombol::simpan() {
    // Set before tutup(), so that _saat_tutup() neither puts the old layout back nor emits selesai
    // a second time.
    _selesai = true;
    const Tata salinan = _kerja;
    if (simpan_tata) simpan_tata(salinan);
    tutup();
    selesai.emit();
}

void AturTombol::batal() {
    // As in simpan(), the flag comes first, so that the restore and the signal happen once.
    _selesai = true;
    _hud.set_tata(_awal);
    tutup();
    selesai.emit();
}

void AturTombol::_saat_tutup() {
    // Closed another way (Escape, the back request): as "Cancel".
    if (_selesai) return;
    _selesai = true;
    _hud.set_tata(_awal);
    selesai.emit();
}

void AturTombol::bawaan() {
    // Empties the working copy only. _awal is untouched, so Cancel still returns to the layout
    // from when the editor opened.
    _kerja.clear();
    _terapkan();
}

void AturTombol::pilih(const std::string& kunci) {
    // A key the HUD does not list counts as no selection, the same as an empty one.
    _pilih = _elemen(kunci) ? kunci : std::string();
    _segarkan_bilah();
    queue_redraw();
}

// Returns a copy of the entry, or nullopt for an unknown key; callers must check before using its
// control.
std::optional<ElemenTata> AturTombol::_elemen(const std::string& kunci) const {
    for (const ElemenTata& e : _hud.elemen_tata())
        if (e.kunci == kunci) return e;
    return std::nullopt;
}

void AturTombol::_terapkan() {
    _hud.set_tata(_kerja);
    queue_redraw();
}

void AturTombol::set_rata(bool nyala) {
    _rata = nyala;
    // Written at once, with both switches together. Cancel restores the layout but not these two
    // settings.
    mesin::settings().set_section("atur_tombol", {{"rata", _rata}, {"grid", _grid}});
    _segarkan_bilah();
}

void AturTombol::set_grid(bool nyala) {
    _grid = nyala;
    mesin::settings().set_section("atur_tombol", {{"rata", _rata}, {"grid", _grid}});
    _segarkan_bilah();
    queue_redraw();
}

void AturTombol::_segarkan_bilah() {
    if (_pilih.empty()) {
        _nama->set_text("Tap a button to select it");
    } else {
        const auto e = _elemen(_pilih);
        _nama->set_text(e ? e->nama + (Hud::bisa_ubah_ukuran(_pilih) ? " (drag its edges)" : "") : "");
    }
    // Indexing _kerja adds an entry for a key it does not have yet, so the empty key is kept away
    // from it.
    const float s = _pilih.empty() ? 1.0f : _kerja[_pilih].skala;
    _ukuran->editable = !_pilih.empty();
    _ukuran->set_value(std::round(s * 100));
    // Rounded, not cut off: a float product of 114.99999 shows as 115%.
    _persen->set_text(mesin::strf("%d%%", (int)std::lround(s * 100)));
    UiGaya::tandai(_tombol_rata, _rata);
    UiGaya::tandai(_tombol_grid, _grid);
}

void AturTombol::atur_skala(float s) {
    // std::clamp lets NaN through, so values that are not finite are refused before they reach the
    // layout.
    if (_pilih.empty() || !std::isfinite(s)) return;
    _kerja[_pilih].skala = std::clamp(s, SKALA_TATA_MIN, SKALA_TATA_MAKS);
    _terapkan();
    // Read back from the working copy, so the label shows the scale after clamping.
    _persen->set_text(mesin::strf("%d%%", (int)std::lround(_kerja[_pilih].skala * 100)));
    _tata_bilah();
}

void AturTombol::geser(Vec2 rel) {
    if (_pilih.empty()) return;
    NilaiTata& v = _kerja[_pilih];
    // _mentah is where the pointer alone would have put the element, without snapping. Adding
    // movement to the snapped offset instead would hold a slow drag on its guide for good.
    _mentah += rel;
    v.dx = _mentah.x;
    v.dy = _mentah.y;
    _terapkan();
    // _tempel() measures the box on the HUD, so the raw offset had to be applied just before.
    const Vec2 tempel = _tempel(_pilih);
    if (tempel.x != 0 || tempel.y != 0) {
        v.dx = _mentah.x + tempel.x;
        v.dy = _mentah.y + tempel.y;
        _terapkan();
    }
    // The stored offset is the one on screen; the raw position takes over
    // only the keep-on-screen correction, so snapping does not pile up.
    const Vec2 efektif = _hud.geser_efektif(_pilih);
    // Amounts to _mentah = efektif - tempel. Raw 103 with a snap of -3 shows at 100 and stays 103;
    // if the HUD holds the element at 90, raw becomes 103 + (90 - 100) = 93, so dragging back
    // responds at once.
    _mentah += efektif - (_mentah + tempel);
    v.dx = efektif.x;
    v.dy = efektif.y;
    _tata_bilah();
}

// Returns the correction that lines the shown box up, (0, 0) if there is none, and refills the
// guide lines that _draw() paints. Each axis is settled on its own.
Vec2 AturTombol::_tempel(const std::string& kunci) {
    _garis_x.clear();
    _garis_y.clear();
    const auto e = _elemen(kunci);
    if (!e) return {};
    const Rect r = _hud.kotak_tampil(e->kontrol);
    const Vec2 view = _hud.size();
    Vec2 hasil;
    if (_rata) {
        // Targets are the view's two edges and middle, then the same three lines of each other
        // visible element. The element itself is left out, or it would always match at distance 0.
        std::vector<float> tx{0, view.x / 2, view.x}, ty{0, view.y / 2, view.y};
        for (const ElemenTata& lain : _hud.elemen_tata()) {
            if (lain.kunci == kunci || !lain.kontrol->visible()) continue;
            const Rect o = _hud.kotak_tampil(lain.kontrol);
            tx.insert(tx.end(), {o.x, o.x + o.w / 2, o.x + o.w});
            ty.insert(ty.end(), {o.y, o.y + o.h / 2, o.y + o.h});
        }
        auto terdekat = [](const std::array<float, 3>& sumber, const std::vector<float>& sasaran,
                           std::vector<float>& garis) -> std::optional<float> {
            // The distance must be below JARAK_TEMPEL, and it shrinks with each hit, so the
            // nearest pair wins and the first of equals stays.
            float jarak = JARAK_TEMPEL;
            std::optional<float> beda, garis_di;
            for (float s : sumber)
                for (float t : sasaran)
                    if (std::abs(t - s) < jarak) {
                        jarak = std::abs(t - s);
                        beda = t - s;
                        garis_di = t;
                    }
            if (garis_di) garis.push_back(*garis_di);
            // A difference of 0 still counts as a match: the guide shows and the grid leaves that
            // axis alone.
            return beda;
        };
        if (auto b = terdekat({r.x, r.x + r.w / 2, r.x + r.w}, tx, _garis_x)) hasil.x = *b;
        if (auto b = terdekat({r.y, r.y + r.h / 2, r.y + r.h}, ty, _garis_y)) hasil.y = *b;
    }
    if (_grid) {
        // Alignment goes before the grid, which takes only an axis without a guide. With a GRID of
        // 20, a left edge at 47 would give 40 - 47 = -7.
        if (_garis_x.empty()) hasil.x = std::round(r.x / GRID) * GRID - r.x;
        if (_garis_y.empty()) hasil.y = std::round(r.y / GRID) * GRID - r.y;
    }
    return hasil;
}

void AturTombol::ubah_ukuran(std::array<int, 2> arah, Vec2 rel) {
    if (_pilih.empty() || !Hud::bisa_ubah_ukuran(_pilih)) return;
    NilaiTata& v = _kerja[_pilih];
    const float s = v.skala;
    // The opposite side stays where it is on screen.
    if (arah[0] > 0) {
        // Pointer movement is in screen units and dw is unscaled, hence the division. The dx terms
        // suit scaling about the centre. At s = 2, pulling the right edge by 10 adds 5 to dw and
        // 2.5 to dx: the left edge moves 2.5 with the offset and 2.5 back through the growth, so
        // it stays put.
        v.dw += rel.x / s;
        v.dx -= rel.x / (2 * s) * (1 - s);
    } else if (arah[0] < 0) {
        v.dw -= rel.x / s;
        // Here the right edge is the fixed one. At s = 2, pulling the left edge by -10 adds 5 to
        // dw and -7.5 to dx, and the growth moves the right edge back by 5 x 3 / 2 = 7.5.
        v.dx += rel.x / (2 * s) * (1 + s);
    }
    if (arah[1] > 0) {
        v.dh += rel.y / s;
        v.dy -= rel.y / (2 * s) * (1 - s);
    } else if (arah[1] < 0) {
        v.dh -= rel.y / s;
        v.dy += rel.y / (2 * s) * (1 + s);
    }
    _terapkan();
    _tata_bilah();
}

// Handles come row by row from the top, left to right, without the middle. ARAH in _gui_input() is
// indexed in the same order, so both must change together.
std::vector<Rect> AturTombol::pegangan() const {
    std::vector<Rect> r;
    if (_pilih.empty() || !Hud::bisa_ubah_ukuran(_pilih)) return r;
    const auto e = _elemen(_pilih);
    if (!e) return r;
    const Rect k = _hud.kotak_tampil(e->kontrol);
    const float h = PEGANGAN / 2;
    for (float y : {k.y, k.y + k.h / 2, k.y + k.h})
        for (float x : {k.x, k.x + k.w / 2, k.x + k.w}) {
            if (x == k.x + k.w / 2 && y == k.y + k.h / 2) continue;  // no handle in the middle
            r.push_back({x - h, y - h, PEGANGAN, PEGANGAN});
        }
    return r;
}

void AturTombol::_tata_bilah() {
    // Out of the way of the selection: of the nine places, the one that
    // covers the least of the elements (the selection a thousand times over).
    const auto e = _elemen(_pilih);
    if (!e) return;
    const Rect pilih = _hud.kotak_tampil(e->kontrol);
    const Rect kini = _bilah->global_rect();
    // The bar stays where it is until it covers the selection, so it does not jump about during
    // edits.
    if (luas_tumpang(kini, pilih) <= 0) return;
    const Vec2 view = size(), m = _bilah->size();
    float terbaik = std::numeric_limits<float>::max();
    Vec2 tempat = kini.pos();
    for (float y : {8.0f, (view.y - m.y) / 2, view.y - 8 - m.y})
        for (float x : {(view.x - m.x) / 2, 8.0f, view.x - 8 - m.x}) {
            const Rect r{x, y, m.x, m.y};
            float skor = 0;
            for (const ElemenTata& el : _hud.elemen_tata()) {
                if (!el.kontrol->visible()) continue;
                // Covering 50 square units of the selection costs 50000, more than 20000 units of
                // other elements.
                skor += luas_tumpang(r, _hud.kotak_tampil(el.kontrol)) * (el.kunci == _pilih ? 1000.0f : 1.0f);
            }
            // Strictly less, so of equal places the first tried wins, beginning with the top
            // centre.
            if (skor < terbaik) {
                terbaik = skor;
                tempat = {x, y};
            }
        }
    // Offsets count from the top left corner only with all anchors at 0; the bar opens with
    // centred ones.
    _bilah->set_anchors(0, 0, 0, 0);
    _bilah->set_offsets(tempat.x, tempat.y, tempat.x + m.x, tempat.y + m.y);
}

// Returns false for key and text events only; other input is consumed, even when ignored.
bool AturTombol::_gui_input(const InputEvent& e) {
    Vec2 pos = e.pos;
    bool turun = false, naik = false, gerak = false;
    switch (e.type) {
        case InputType::MouseButton:
            // Emulated events are swallowed without effect, so one touch or click is not handled
            // twice.
            if (e.emulated || e.button != mesin::mouse::LEFT) return true;
            turun = e.pressed;
            naik = !e.pressed;
            break;
        case InputType::MouseMotion:
            if (e.emulated) return true;
            gerak = true;
            break;
        case InputType::TouchDown:
        case InputType::TouchUp:
        case InputType::TouchMotion:
            if (e.emulated) return true;
            if (e.type == InputType::TouchDown) {
                if (_jari >= 0 && _jari != e.index) return true;  // one finger only
                _jari = e.index;
                turun = true;
            } else if (e.index != _jari) {
                return true;
            } else if (e.type == InputType::TouchUp) {
                naik = true;
                // Frees the slot, so that the next finger to touch down can take over.
                _jari = -1;
            } else {
                gerak = true;
            }
            break;
        default: return e.type != InputType::Key && e.type != InputType::Text;
    }
    // Moves follow the pointer's positions (a lost motion event loses nothing).
    const Vec2 rel = pos - _ujung;
    if (turun || gerak) _ujung = pos;
    if (turun) {
        _arah_ubah.reset();
        // A handle of the selection first (the nearest; of equals the later).
        const std::vector<Rect> p = pegangan();
        static constexpr std::array<std::array<int, 2>, 8> ARAH{
            {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};
        float jarak = JANGKAU_PEGANGAN;
        for (size_t i = 0; i < p.size(); ++i) {
            const float d = (p[i].center() - pos).length();
            // Starting from JANGKAU_PEGANGAN, the reach shrinks to the best handle so far.
            if (d <= jarak) {
                jarak = d;
                _arah_ubah = ARAH[i];
            }
        }
        if (!_arah_ubah) {
            // The smallest visible element under the point.
            std::string kena;
            float luas = std::numeric_limits<float>::max();
            for (const ElemenTata& el : _hud.elemen_tata()) {
                if (!el.kontrol->visible()) continue;
                const Rect r = _hud.kotak_tampil(el.kontrol);
                // Picking the smallest keeps a small element reachable when it lies on top of, or
                // beneath, a larger one.
                if (r.has_point(pos) && r.w * r.h < luas) {
                    luas = r.w * r.h;
                    kena = el.kunci;
                }
            }
            // A press on empty space passes an empty key and so clears the selection.
            pilih(kena);
            if (!kena.empty()) {
                const NilaiTata& v = _kerja[kena];
                // The raw position restarts from the stored offset at each pick, as a resize in
                // between may have changed dx and dy.
                _mentah = {v.dx, v.dy};
            }
        }
        _seret = true;
    } else if (gerak && _seret && !_pilih.empty()) {
        if (_arah_ubah) ubah_ukuran(*_arah_ubah, rel);
        else geser(rel);
    } else if (naik) {
        _seret = false;
        _arah_ubah.reset();
        // Guides belong to a running drag, so they vanish on release while the selection stays.
        _garis_x.clear();
        _garis_y.clear();
        queue_redraw();
    }
    return true;
}

void AturTombol::_draw(mesin::Canvas& c) {
    const Vec2 view = size();
    c.fill_rect({0, 0, view.x, view.y}, Color(0, 0, 0, 0.3f));
    if (_grid) {
        // Lines start at 0 like the multiples of GRID used for snapping, so a snapped edge lands
        // on a line. Every fourth is brighter.
        for (int i = 0; i * GRID <= view.x; ++i)
            c.fill_rect({i * GRID, 0, 1, view.y}, Color(1, 1, 1, i % 4 == 0 ? 0.22f : 0.08f));
        for (int i = 0; i * GRID <= view.y; ++i)
            c.fill_rect({0, i * GRID, view.x, 1}, Color(1, 1, 1, i % 4 == 0 ? 0.22f : 0.08f));
    }
    for (const ElemenTata& el : _hud.elemen_tata()) {
        if (!el.kontrol->visible()) continue;
        const Rect r = _hud.kotak_tampil(el.kontrol);
        if (el.kunci == _pilih) {
            c.fill_rect(r, Color(0.98f, 0.82f, 0.42f, 0.18f));
            c.stroke_rect(r, EMAS_GARIS, 3);
        } else {
            c.stroke_rect(r, EMAS_GARIS, 1.5f);
        }
    }
    for (float x : _garis_x) c.fill_rect({x - 1, 0, 2, view.y}, PANDUAN);
    for (float y : _garis_y) c.fill_rect({0, y - 1, view.x, 2}, PANDUAN);
    // Painted last, so that outlines and guides do not cover the handles.
    for (const Rect& p : pegangan()) {
        c.fill_rect(p, Color(0.98f, 0.82f, 0.42f, 1));
        c.stroke_rect(p, Color(0.2f, 0.12f, 0.05f, 1), 2);
    }
}

}  // namespace ui
