/*
 * Draws the part of the world map around the player into a small HUD control and turns pointer
 * input into zoom changes or a tap signal. Each _process advances the map picture and writes a
 * changed zoom once its wait is over; _draw reads the world afresh and falls back to coloured
 * squares while there is no picture. Drawing rests on two values: `sel`, the size of a cell on
 * screen, and `asal`, where the corner of cell (0, 0) lands.
 */
#include "ui/minimap.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "aset/qvkinerja.h"
#include "dunia/dunia.h"
#include "mesin/canvas.h"
#include "mesin/clock.h"
#include "mesin/input.h"
#include "mesin/settings.h"
#include "peta/lokasi_peta.h"

namespace ui {

using mesin::Color;
using mesin::InputEvent;
using mesin::InputType;
using mesin::Rect;
using mesin::Vec2;

namespace {

float jarak(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

Minimap::Minimap() {
    name = "Minimap";
    mouse_filter = gui::MouseFilter::Stop;
    set_custom_minimum_size({LEBAR, TINGGI});
    set_process(true);
    const double z = mesin::settings().get_real("peta", "zoom_minimap", 1.0);
    // Clamping does not catch a NaN, so a stored value that is not finite is replaced by 1 first.
    _zoom = std::isfinite(z) ? std::clamp((float)z, peta::ZOOM_MIN, peta::ZOOM_MAKS) : 1.0f;
}

Minimap::~Minimap() { simpan_zoom_sekarang(); }

// The world is held as a plain pointer and read at every draw, so it has to outlive its use here
// or be replaced by another call. With null only the background and frame are drawn.
void Minimap::set_dunia(const dunia::Dunia* d, std::function<bool()> tile_disiapkan) {
    _dunia = d;
    _gambar.set_dunia(d, std::move(tile_disiapkan));
}

void Minimap::set_zoom(float z) {
    if (!std::isfinite(z)) return;
    const float baru = std::clamp(z, peta::ZOOM_MIN, peta::ZOOM_MAKS);
    // A step against a limit clamps to the zoom already in use and stops here, so it causes no
    // write to the settings.
    if (baru == _zoom) return;
    _zoom = baru;
    _zoom_kotor = true;
}

void Minimap::_ubah_zoom(float faktor) { set_zoom(_zoom * faktor); }

void Minimap::simpan_zoom_sekarang() {
    if (!_zoom_kotor) return;
    _zoom_kotor = false;
    _simpan_msec = mesin::Clock::msec();
    mesin::settings().set("peta", "zoom_minimap", (double)_zoom);
}

void Minimap::_process(double) {
    const auto t0 = std::chrono::steady_clock::now();
    _gambar.langkah();
    // With the last write at 5000, changes at 5200 and 5700 wait until 6000 and go out as one
    // write of the latest zoom. The very negative start value of _simpan_msec lets the first
    // change go out without waiting.
    if (_zoom_kotor && mesin::Clock::msec() - _simpan_msec >= JEDA_SIMPAN_MSEC) simpan_zoom_sekarang();
    aset::QvKinerja::tambah(
        "minimap",
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count());
}

bool Minimap::has_point(Vec2 local) const { return !_tersembunyi && gui::Control::has_point(local); }

bool Minimap::_gui_input(const InputEvent& e) {
    if (_tersembunyi) return false;
    switch (e.type) {
        case InputType::TouchDown:
        case InputType::TouchUp:
            // The finger tracker has to see the touch before the press and release checks after
            // the switch, which read its finger count.
            _cubit.sentuh(e);
            break;
        case InputType::TouchMotion:
            if (auto h = _cubit.seret(e)) _ubah_zoom(h->faktor);
            return true;
        case InputType::Magnify:
            _ubah_zoom(e.factor);
            return true;
        case InputType::MouseWheel:
            // Emulated wheel events and purely sideways turns are left for others to handle.
            if (e.emulated || e.wheel.y == 0) return false;
            // Up multiplies and down divides by the same step, so one notch each way returns to
            // the same zoom unless a limit cut it.
            _ubah_zoom(e.wheel.y > 0 ? LANGKAH_RODA : 1.0f / LANGKAH_RODA);
            return true;
        default:
            break;
    }
    if (gui::pointer_press(e)) {
        // A second finger does not move the start point of the tap; its press is still consumed.
        if (_cubit.jumlah_jari() <= 1) {
            _ditekan = true;
            _tekan = e.pos;
        }
        return true;
    }
    if (gui::pointer_release(e)) {
        // Worked out before the reset below clears what it reads. The pinch mark lasts until the
        // last finger lifts, so fingers leaving one by one after a pinch raise no tap.
        const bool ketuk = _ditekan && !_cubit.pernah_cubit && jarak(e.pos, _tekan) <= JARAK_KETUK;
        if (_cubit.jumlah_jari() == 0) {
            _ditekan = false;
            _cubit.pernah_cubit = false;
        }
        if (ketuk) diketuk.emit();
        return true;
    }
    return false;
}

void Minimap::_gambar_kasar(mesin::Canvas& c, Rect r, Vec2 asal, float sel) {
    // Without a picture: a square per visible cell in its tiles' average colours.
    const int x0 = (int)std::floor(r.x), y0 = (int)std::floor(r.y);
    // `r` is in cells and may begin or end inside one, so it is widened to whole cells: from 2.3
    // with width 5 the loop runs over 2 to 7. The clip set by _draw cuts the surplus.
    const int x1 = (int)std::ceil(r.x + r.w), y1 = (int)std::ceil(r.y + r.h);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            auto s = _dunia->cells.di(x, y);
            if (!s) continue;
            const Rect kotak{asal.x + x * sel, asal.y + y * sel, sel, sel};
            if (auto w = _gambar.warna_rata("tile", (*s)[0]); w && w->a > 0) c.fill_rect(kotak, w->with_alpha(1));
            // Drawn over the tile's square and made opaque, so an object whose average alpha is
            // 0.4 or less is left out and the ground stays visible.
            if (auto o = _gambar.warna_objek((*s)[2]); o && o->a > 0.4f) c.fill_rect(kotak, o->with_alpha(1));
        }
}

void Minimap::_draw(mesin::Canvas& c) {
    if (_tersembunyi) return;
    const Vec2 L = size();
    c.fill_rect({0, 0, L.x, L.y}, Color(0, 0, 0, 0.65f));
    if (!_dunia || _dunia->map_w <= 0 || _dunia->map_h <= 0) {
        c.stroke_rect({1, 1, L.x - 2, L.y - 2}, peta::EMAS, 2);
        return;
    }
    const int w = _dunia->map_w, h = _dunia->map_h;
    const float sel = peta::sel_layar(L, w, h, _zoom);
    // The half cell aims at the middle of the player's cell instead of its corner, as it does for
    // every marker below.
    const Vec2 asal{peta::sumbu(L.x, w, sel, _dunia->me.x + 0.5f), peta::sumbu(L.y, h, sel, _dunia->me.y + 0.5f)};
    {
        mesin::ClipScope klip(c, {0, 0, L.x, L.y});
        // The visible cells, cut to the map.
        const float rx0 = std::max(0.0f, -asal.x / sel), ry0 = std::max(0.0f, -asal.y / sel);
        const float rx1 = std::min((float)w, (L.x - asal.x) / sel), ry1 = std::min((float)h, (L.y - asal.y) / sel);
        const Rect rentang{rx0, ry0, rx1 - rx0, ry1 - ry0};
        if (rentang.w > 0 && rentang.h > 0) {
            const Rect layar{asal.x + rx0 * sel, asal.y + ry0 * sel, rentang.w * sel, rentang.h * sel};
            if (auto tex = _gambar.tekstur_peta()) {
                // Picture pixels per cell: the same range of cells is multiplied by it for the
                // source and by `sel` for the screen, which keeps the two aligned.
                const float p = _gambar.skala();
                c.draw_texture_region(*tex, layar, {rx0 * p, ry0 * p, rentang.w * p, rentang.h * p});
            } else {
                _gambar_kasar(c, rentang, asal, sel);
            }
        }
        // Markers follow the zoom within limits: a cell of 2 gives 3 instead of 1.8, a cell of 20
        // gives 10 instead of 18.
        const float d = std::clamp(0.9f * sel, 3.0f, 10.0f);
        for (const auto& [id, e] : _dunia->entities) {
            const auto warna = peta::warna_entitas(e.kind);
            // The player's own entity is skipped because it gets its own marker at the end. The
            // sign is tested before the cast, since a negative id would turn into a large
            // valid-looking one.
            if (!warna || (_dunia->me_id >= 0 && id == (uint32_t)_dunia->me_id)) continue;
            const Vec2 p{asal.x + (e.x + 0.5f) * sel, asal.y + (e.y + 0.5f) * sel};
            const Rect k{p.x - d / 2, p.y - d / 2, d, d};
            if (k.x < 0 || k.y < 0 || k.x + k.w > L.x || k.y + k.h > L.y) continue;
            c.fill_rect(k, *warna);
            c.stroke_rect(k, Color(0, 0, 0, 0.6f), 1);
        }
        // With no function set, the marks are shown.
        if (!tanda_warp || tanda_warp()) {
            const float dp = std::clamp(0.8f * sel, 3.0f, 8.0f);
            const auto& data = peta::data_lokasi();
            if (auto it = data.peta.find(_dunia->map_id); it != data.peta.end())
                for (const peta::Lokasi& l : it->second) {
                    if (l.jenis != peta::JenisLokasi::PINTU && l.jenis != peta::JenisLokasi::GUA) continue;
                    const Vec2 p{asal.x + (l.x + 0.5f) * sel, asal.y + (l.y + 0.5f) * sel};
                    // Keeps the whole dot inside: its white disc reaches dp / 2 + 1, which is 2.5
                    // for the smallest dp of 3.
                    if (p.x < dp || p.y < dp || p.x > L.x - dp || p.y > L.y - dp) continue;
                    c.fill_circle(p, dp / 2 + 1, Color(1, 1, 1, 0.9f), true);
                    c.fill_circle(p, dp / 2, peta::UNGU, true);
                }
        }
        // Drawn last among the markers and 2 larger than the others, so the player stays visible
        // on a crowded cell.
        const Vec2 p{asal.x + (_dunia->me.x + 0.5f) * sel, asal.y + (_dunia->me.y + 0.5f) * sel};
        const Rect k{p.x - (d + 2) / 2, p.y - (d + 2) / 2, d + 2, d + 2};
        c.fill_rect(k, Color(1, 0.9f, 0.2f));
        c.stroke_rect(k, Color(0, 0, 0, 0.8f), 1.5f);
    }
    c.stroke_rect({1, 1, L.x - 2, L.y - 2}, peta::EMAS, 2);
}

}  // namespace ui
