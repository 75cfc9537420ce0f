/*
 * Lays a pannable, zoomable map of the current world over the screen, inside a frame on a dimming
 * layer. Opening needs a world and a layout that fits; the layout fixes the size of a cell and
 * resets the view. Input on the canvas changes only that view, a zoom and an offset. Each drawing
 * sends the picture and the markers through the same view, so they move together. The nested
 * controls keep a reference to the panel and pass their work back to it.
 */
#include "ui/peta_penuh.h"

#include <algorithm>
#include <cmath>

#include "dunia/dunia.h"
#include "gui/widgets.h"
#include "kontrol/cubit_sentuh.h"
#include "mesin/canvas.h"
#include "mesin/font.h"
#include "mesin/input.h"
#include "mesin/settings.h"
#include "mesin/texture.h"
#include "ui/minimap.h"
#include "ui/ui_gaya.h"

namespace ui {

using mesin::Color;
using mesin::InputEvent;
using mesin::InputType;
using mesin::Rect;
using mesin::Vec2;

namespace {

using peta::EMAS;
using peta::UNGU;
constexpr int HURUF = 13;
// The constructor sizes the buttons with these and _tata() places them by the same values, so the
// two stay in step.
constexpr float LEBAR_LOKASI = 170, LEBAR_TUTUP = 100, TINGGI_TOMBOL = 38;

}  // namespace

// The dimming layer: a release of the left button on it closes the overlay.
class PetaPenuh::Redup : public gui::Control {
public:
    explicit Redup(PetaPenuh& p) : _p(p) {
        mouse_filter = gui::MouseFilter::Stop;
        set_anchors_and_offsets_preset(gui::Preset::FullRect);
    }

protected:
    void _draw(mesin::Canvas& c) override { c.fill_rect({0, 0, size().x, size().y}, Color(0, 0, 0, 0.55f)); }
    // Reports every event as handled, also those it does nothing with, and not just the release
    // that closes.
    bool _gui_input(const InputEvent& e) override {
        if (gui::pointer_release(e)) _p.tutup();
        return true;
    }

private:
    PetaPenuh& _p;
};

// The frame with its header; the location button's dot is drawn over the button.
class PetaPenuh::Bingkai : public gui::Control {
public:
    // Stop ends a click on the bare frame here. If it went on to the dimming layer, its release
    // would close the map.
    explicit Bingkai(PetaPenuh& p) : _p(p) { mouse_filter = gui::MouseFilter::Stop; }

protected:
    void _draw(mesin::Canvas& c) override {
        const Rect r{0, 0, size().x, size().y};
        c.fill_rounded_rect(r, 6, Color(0.09f, 0.08f, 0.07f, 0.97f), true);
        c.stroke_rounded_rect(r, 6, EMAS, 2);
    }
    void _draw_after(mesin::Canvas& c) override {
        const gui::Button* b = _p._lokasi;
        // With its centre 20 pixels in, the outer disc of radius 9 covers 11 to 29, the gap made
        // by the spaces that begin the button's text.
        const Vec2 pusat = b->position() + Vec2{20, b->size().y / 2};
        c.fill_circle(pusat, 9, Color(1, 1, 1, 0.9f), true);
        c.fill_circle(pusat, 7, _p._tampil_lokasi ? UNGU : Color(0.25f, 0.22f, 0.3f), true);
    }

private:
    PetaPenuh& _p;
};

// Gives the map its own control, so that drawing and pointer positions both count from the canvas
// corner, as _pandang expects. The work itself is done by the panel.
class PetaPenuh::Kanvas : public gui::Control {
public:
    explicit Kanvas(PetaPenuh& p) : _p(p) {
        mouse_filter = gui::MouseFilter::Stop;
        clip_contents = true;
    }

protected:
    void _draw(mesin::Canvas& c) override {
        // A zoomed picture is larger than the canvas, and markers can fall outside it; the clip
        // keeps both off the frame.
        mesin::ClipScope klip(c, {0, 0, size().x, size().y});
        _p._gambar_kanvas(c);
    }
    bool _gui_input(const InputEvent& e) override { return _p._masukan_kanvas(e); }

private:
    PetaPenuh& _p;
};

PetaPenuh::PetaPenuh() : Panel("PetaPenuh", SifatPanel{true, true}), _cubit(std::make_unique<kontrol::CubitSentuh>()) {
    // The dimming layer is added before the frame, so that the frame lies above it.
    _redup = add<Redup>(*this);
    _bingkai = add<Bingkai>(*this);
    _judul = _bingkai->add<gui::Label>();
    _judul->set_font_size(24);
    _judul->set_color(Color(0.95f, 0.75f, 0.35f));
    _judul->set_ellipsis(true);
    _judul->mouse_filter = gui::MouseFilter::Ignore;
    _lokasi = _bingkai->add<gui::Button>("      Show Location");
    UiGaya::gaya_tombol(_lokasi, 6);
    _lokasi->set_size({LEBAR_LOKASI, TINGGI_TOMBOL});
    _lokasi->pressed.connect([this] { set_tampil_lokasi(!_tampil_lokasi); });
    _tutup = _bingkai->add<gui::Button>("CLOSE");
    UiGaya::gaya_tombol(_tutup, 6);
    _tutup->set_size({LEBAR_TUTUP, TINGGI_TOMBOL});
    _tutup->pressed.connect([this] { tutup(); });
    _kanvas = _bingkai->add<Kanvas>(*this);
    // Read straight into the field, since set_tampil_lokasi() would write the setting back.
    // Without a saved value the places are shown.
    _tampil_lokasi = mesin::settings().get_bool("peta", "tampil_lokasi", true);
    _lokasi->set_modulate(_tampil_lokasi ? Color(1, 1, 1) : Color(0.7f, 0.7f, 0.7f));
}

PetaPenuh::~PetaPenuh() = default;

// Saves at each change. The dot and the place labels read the flag when they are drawn, so nothing
// has to be rebuilt.
void PetaPenuh::set_tampil_lokasi(bool on) {
    _tampil_lokasi = on;
    mesin::settings().set("peta", "tampil_lokasi", on);
    _lokasi->set_modulate(on ? Color(1, 1, 1) : Color(0.7f, 0.7f, 0.7f));
}

// Returns false and leaves the panel unopened when there is no world or when no layout exists for
// this screen and map size. Both are tested before _tata(), which uses _dunia unchecked.
bool PetaPenuh::buka_peta() {
    if (!_dunia) return false;
    if (!peta::tata_penuh(size(), _dunia->map_w, _dunia->map_h)) return false;
    // The canvas asks for the minimap's picture at every drawing (the tree
    // draws every frame), so a picture that becomes ready shows at once.
    _tata();
    buka();
    return true;
}

void PetaPenuh::_tata() {
    auto t = peta::tata_penuh(size(), _dunia->map_w, _dunia->map_h);
    if (!t) return;
    _petak = t->petak;
    _bingkai->set_position(t->bingkai.pos());
    _bingkai->set_size(t->bingkai.size());
    _kanvas->set_position(t->kanvas_pos);
    _kanvas->set_size(t->isi);
    const float lebar = t->bingkai.w;
    _tutup->set_position({lebar - peta::TEPI - LEBAR_TUTUP, 8});
    // Placed from the right edge: CLOSE starts 100 pixels before the margin, and this button 278
    // before it (100 + 8 + 170).
    _lokasi->set_position({lebar - peta::TEPI - LEBAR_TUTUP - 8 - LEBAR_LOKASI, 8});
    _judul->set_position({16, 8});
    // The title starts at 16 and stops 8 short of the location button: with the button at 400 it
    // is 376 wide and ends at 392. The maximum keeps a narrow frame from giving a negative width.
    _judul->set_size({std::max(0.0f, _lokasi->position().x - 24), TINGGI_TOMBOL});
    _judul->set_text(_dunia->map_title);
    // The old zoom and offset belong to the previous map and canvas size.
    _pandang = {};
}

// Turns a map cell into the canvas point at its centre, hence the half. With _petak 4, zoom 2 and
// offset (-20, 0), cell (10, 5) lands at (64, 44).
Vec2 PetaPenuh::titik_sel(float x, float y) const {
    const float c = _petak * _pandang.zoom;
    return {(x + 0.5f) * c + _pandang.geser.x, (y + 0.5f) * c + _pandang.geser.y};
}

// The result tells whether the event was used. After each shift the offset is limited again with
// batasi(), so a drag cannot leave the allowed range.
bool PetaPenuh::_masukan_kanvas(const InputEvent& e) {
    const Vec2 K = _kanvas->size();
    switch (e.type) {
        case InputType::TouchDown:
        case InputType::TouchUp:
            _cubit->sentuh(e);
            return true;
        case InputType::TouchMotion:
            // A pinch result zooms about its centre first and is shifted after that. Without one,
            // a single finger pans; other finger counts change nothing.
            if (auto h = _cubit->seret(e)) {
                _pandang.perbesar(h->faktor, h->pusat, K);
                _pandang.geser = _pandang.geser + h->geser;
                _pandang.batasi(K);
            } else if (_cubit->jumlah_jari() == 1) {
                _pandang.geser = _pandang.geser + e.relative;
                _pandang.batasi(K);
            }
            return true;
        case InputType::Magnify:
            _pandang.perbesar(e.factor, e.pos, K);
            return true;
        case InputType::MouseWheel:
            // Emulated pointer events are skipped here and below, as the touch cases already
            // handle the fingers and a drag would otherwise count twice. A purely sideways wheel
            // is left unused.
            if (e.emulated || e.wheel.y == 0) return false;
            // The two factors are reciprocal, so within the zoom limits a step in and a step out
            // cancel.
            _pandang.perbesar(e.wheel.y > 0 ? peta::LANGKAH_RODA : 1.0f / peta::LANGKAH_RODA, e.pos, K);
            return true;
        case InputType::MouseButton:
            if (e.emulated || e.button != mesin::mouse::LEFT) return true;
            _seret = e.pressed;
            return true;
        case InputType::MouseMotion:
            if (_seret && !e.emulated) {
                _pandang.geser = _pandang.geser + e.relative;
                _pandang.batasi(K);
            }
            return true;
        default:
            return false;
    }
}

void PetaPenuh::_gambar_kanvas(mesin::Canvas& c) {
    const Vec2 K = _kanvas->size();
    c.fill_rect({0, 0, K.x, K.y}, Color(0, 0, 0));
    // Emptied before the early return, so the list holds only labels of the latest drawing, and
    // none while places are hidden.
    _label.clear();
    if (!_dunia) return;
    std::shared_ptr<mesin::Texture> tex = _minimap ? _minimap->tekstur_peta() : nullptr;
    if (tex) {
        // Uses the same offset and zoom as titik_sel(). Markers fit the picture only while the
        // canvas measures the map's cells times _petak.
        c.draw_texture_rect(*tex, {_pandang.geser.x, _pandang.geser.y, K.x * _pandang.zoom, K.y * _pandang.zoom});
    } else {
        if (!_huruf_bangun) _huruf_bangun = mesin::Font::interface_font(16);
        if (_huruf_bangun) c.draw_text(*_huruf_bangun, "Building map image...", {16, 30}, Color(1, 1, 1, 0.7f));
    }
    const float cz = _petak * _pandang.zoom;
    // Markers follow the zoom within limits: a cell of 2 pixels gives 4, one of 10 gives 12, one
    // of 20 gives 14.
    const float d = std::clamp(cz * 1.2f, 4.0f, 14.0f);
    for (const auto& [id, e] : _dunia->entities) {
        const auto w = peta::warna_entitas(e.kind);
        // Kinds without a colour are skipped, and so is the player, who is drawn last. The sign is
        // tested before the cast because -1 would become 4294967295, a possible id.
        if (!w || (_dunia->me_id >= 0 && id == (uint32_t)_dunia->me_id)) continue;
        const Vec2 p = titik_sel((float)e.x, (float)e.y);
        c.fill_rect({p.x - d / 2, p.y - d / 2, d, d}, *w);
    }
    if (_tampil_lokasi) {
        if (!_huruf) _huruf = mesin::Font::interface_font(HURUF);
        std::vector<peta::Lokasi> lokasi = peta::daftar_lokasi(peta::data_lokasi(), *_dunia);
        auto titik = [this](const peta::Lokasi& l) { return titik_sel((float)l.x, (float)l.y); };
        auto ukuran = [this](const peta::Lokasi& l) {
            // Without a font the size is estimated, so "Gate" counts as 28 by 15 and its box as 36
            // by 19. The added 8 and 4 are twice the inset used when the text is drawn.
            const Vec2 u = _huruf ? _huruf->measure(l.nama) : Vec2{7.0f * l.nama.size(), 15};
            return Vec2{u.x + 8, u.y + 4};
        };
        std::vector<peta::Label> label = peta::tempatkan_label(lokasi, K, titik, ukuran);
        // All dots are drawn before the first label, so no dot covers a label's text.
        for (const peta::Lokasi& l : lokasi) {
            const Vec2 p = titik(l);
            c.fill_circle(p, 5, Color(1, 1, 1, 0.95f), true);
            c.fill_circle(p, 3.5f, UNGU, true);
        }
        for (const peta::Label& lb : label) {
            // A label refers to its place by index, so the list must not be reordered after
            // tempatkan_label().
            const peta::Lokasi& l = lokasi[lb.lokasi];
            c.fill_rect(lb.kotak, Color(0.1f, 0.08f, 0.06f, 0.88f));
            c.stroke_rect(lb.kotak, EMAS.with_alpha(0.9f), 1);
            const Color w = l.jenis == peta::JenisLokasi::GUA   ? Color(1, 0.85f, 0.5f)
                            : l.jenis == peta::JenisLokasi::NPC ? Color(0.75f, 1, 0.75f)
                                                                : Color(1, 1, 1);
            if (_huruf) c.draw_text(*_huruf, l.nama, {lb.kotak.x + 4, lb.kotak.y + 2}, w);
            _label.push_back({l.nama, lb.kotak});
        }
    }
    // Drawn last and 3 pixels larger than the other squares, so that the player stays visible
    // above entities, dots and labels.
    const Vec2 p = titik_sel((float)_dunia->me.x, (float)_dunia->me.y);
    const Rect k{p.x - (d + 3) / 2, p.y - (d + 3) / 2, d + 3, d + 3};
    c.fill_rect(k, Color(1, 0.9f, 0.2f));
    c.stroke_rect(k, Color(0, 0, 0, 0.9f), 2);
}

}  // namespace ui
