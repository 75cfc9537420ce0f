/*
 * Draws the picture behind the front screen and builds two full-view panels: a row of entry
 * buttons, and a chooser between the phone and tablet displays. Neither panel acts by itself: the
 * buttons call std::function members set from outside, and an unset one makes the press do
 * nothing. At the start, sambut() puts the welcome overlay up, its end sets a flag and calls
 * pilih_tampilan, and tampilan_dipilih() has to follow before the row and the display button show
 * again. The picture arrives later from a task, so drawing has to work without it.
 */
#include "ui/layar_depan.h"

#include <algorithm>

#include "gui/backdrop_blur.h"
#include "gui/containers.h"
#include "gui/widgets.h"
#include "mesin/app.h"
#include "mesin/canvas.h"
#include "mesin/files.h"
#include "mesin/image.h"
#include "mesin/log.h"
#include "mesin/tasks.h"
#include "mesin/texture.h"
#include "ui/ikon_menu.h"

namespace ui {

using namespace gui;
using mesin::Color;
using mesin::Rect;
using mesin::Vec2;

namespace {

// The rectangle that shows a picture of this size whole (cover false) or
// covering the view (cover true), centred, aspect kept.
Rect letak_gambar(Vec2 view, Vec2 gambar, bool cover) {
    // A picture without area has no aspect to keep; it gets the whole view, and the divisions
    // below never see a zero.
    if (gambar.x <= 0 || gambar.y <= 0) return {0, 0, view.x, view.y};
    const float sx = view.x / gambar.x, sy = view.y / gambar.y;
    // The smaller factor keeps both sides inside the view, the larger leaves no gap. For a 400x400
    // picture in a 1000x500 view the factors are 2.5 and 1.25: whole gives 500x500 at x 250,
    // covering gives 1000x1000 at y -250, with the overhang cut equally above and below.
    const float s = cover ? std::max(sx, sy) : std::min(sx, sy);
    const Vec2 uk = gambar * s;
    return {(view.x - uk.x) / 2, (view.y - uk.y) / 2, uk.x, uk.y};
}

}  // namespace

LatarDepan::LatarDepan() {
    name = "LatarDepan";
    mouse_filter = MouseFilter::Ignore;
    set_anchors_and_offsets_preset(Preset::FullRect);
    // Read and decoded on a worker, off the first frame's path (the decode
    // took a fifth of the time to the first frame): until the picture is
    // there the backdrop is its plain fill, a few frames at most.
    std::weak_ptr<bool> hidup = _hidup;
    // The second function gets only the path and returns an image, so it touches nothing of this
    // control; the third alone uses `this`. An unreadable file becomes an empty image, which the
    // hand-back handles just like a failed decode.
    mesin::Tasks::main().start<std::string, mesin::Image>(
        0, mesin::res_path("masuk.webp").string(),
        [](std::string& jalur) {
            const auto isi = mesin::read_file(jalur);
            return isi ? mesin::Image::decode(*isi) : mesin::Image();
        },
        [this, hidup](uint64_t, mesin::Image&& img) {
            // The task holds only a weak pointer, which expires with this control's own shared
            // flag. This test has to stay first, since past it `this` is used.
            if (hidup.expired()) return;
            if (img.empty()) {
                mesin::log_line("[ui] gambar latar masuk.webp tidak terbaca");
                return;
            }
            // The picture stays in memory for the blurred copy, which only
            // a view wider than the picture shows: it is made the first time
            // one does (a view of the picture's own shape needs none, and
            // the blur's buffers cost more than the rest of a frame).
            _gambar = mesin::Texture::from_image(std::move(img), {.linear = true, .keep_image = true});
        });
}

// True only when the picture shown whole would leave bars at the sides. A 1920x1080 view (1.78)
// over a 1600x1000 picture (1.6) needs the blur; a 1600x1000 view does not. The 0.01 margin keeps
// rounding of nearly equal shapes from asking for it. A view of zero height counts as ratio 0 and
// so never does.
bool LatarDepan::pakai_kabur() const {
    if (!_gambar) return false;
    const Vec2 s = size();
    const float rasio_view = s.y > 0 ? s.x / s.y : 0;
    const float rasio_gambar = (float)_gambar->width() / (float)_gambar->height();
    return rasio_view > rasio_gambar + 0.01f;
}

void LatarDepan::_draw(mesin::Canvas& c) {
    const Vec2 s = size();
    // Painted on every draw, so the view has a backdrop while the picture loads, when loading
    // failed, and beside the sharp picture when there is no blurred copy.
    c.fill_rect({0, 0, s.x, s.y}, Color(0.07f, 0.06f, 0.05f));
    if (!_gambar) return;
    const Vec2 g{(float)_gambar->width(), (float)_gambar->height()};
    if (pakai_kabur()) {
        // The blur is computed from the pixels kept with the texture, so it depends on keep_image
        // above. Once _kabur is set, later draws reuse it, whatever the view's size, because only
        // its rectangle changes.
        if (!_kabur && _gambar->image())
            _kabur = mesin::Texture::from_image(blur_box_sparse(*_gambar->image(), 7, 7, 0.55f), {.linear = true});
        // The blurred copy is placed with the sharp picture's size g, not its own, so both keep
        // the same aspect. It has to be drawn first, as it covers the whole view.
        if (_kabur) c.draw_texture_rect(*_kabur, letak_gambar(s, g, true));
        c.draw_texture_rect(*_gambar, letak_gambar(s, g, false));
    } else {
        c.draw_texture_rect(*_gambar, letak_gambar(s, g, true));
    }
}

// --- front panel ------------------------------------------------------------------

LayarDepan::LayarDepan() : Panel("LayarDepan", SifatPanel{.bisa_ditutup = false, .layar_penuh = true}) {
    mouse_filter = MouseFilter::Ignore;
    UiGaya::buat_kelopak(this);

    struct Isi {
        const char* teks;
        const char* ikon;
        std::function<void()> aksi;
    };
    // The order here is the index that tombol(i) takes, and its length has to match _tombol. Each
    // action looks at buka or keluar when pressed, so these can be set after construction.
    const std::array<Isi, 5> isi{{
        {"New Character", "orang", [this] { if (buka) buka(dunia::JenisPanel::DAFTAR); }},
        {"Change Password", "perisai", [this] { if (buka) buka(dunia::JenisPanel::GANTI); }},
        {"Login", "gembok", [this] { if (buka) buka(dunia::JenisPanel::LOGIN); }},
        {"Story", "buku", [this] { if (buka) buka(dunia::JenisPanel::CERITA); }},
        {"Exit", "pintu", [this] { if (keluar) keluar(); }},
    }};
    _baris = add<HBox>();
    _baris->name = "baris_depan";
    _baris->set_separation(12);
    // Both anchors sit on one point, the bottom centre 40 above the edge, so the row's size comes
    // from its buttons: it widens to both sides and grows upward from there.
    _baris->set_anchors(0.5f, 1, 0.5f, 1);
    _baris->set_offsets(0, -40, 0, -40);
    _baris->set_grow(GrowDirection::Both, GrowDirection::Begin);
    for (size_t i = 0; i < isi.size(); ++i) {
        Button* b = _baris->add<Button>(isi[i].teks);
        UiGaya::gaya_tombol_emas(b, 56);
        b->set_font_size(19);
        b->set_text_align(HAlign::Left);
        b->set_custom_minimum_size({LEBAR_TOMBOL, TINGGI_TOMBOL});
        auto* ikon = b->add<IkonMenu>(isi[i].ikon);
        // Fixes the icon to the left edge at half the button's height: a 40x40 box from x 10 to
        // 50, reaching 20 above and below the middle.
        ikon->set_anchors(0, 0.5f, 0, 0.5f);
        ikon->set_offsets(10, -20, 50, 20);
        b->pressed.connect(isi[i].aksi);
        _tombol[i] = b;
    }
    // The row's width is known only once its buttons are laid out, so the phone scale is worked
    // out again whenever the row changes size.
    _baris->resized.connect([this] { _tata(); });

    _tampilan = add<Button>("Display: Tablet");
    UiGaya::gaya_tombol_emas(_tampilan);
    _tampilan->set_font_size(18);
    _tampilan->set_anchors(1, 0, 1, 0);
    _tampilan->set_offsets(-16 - 170, 16, -16, 16 + 48);
    _tampilan->set_custom_minimum_size({170, 48});
    // Scaling about the top right corner keeps the 16 margin to the view's edges. At the phone
    // scale of 1.25 the 170x48 button becomes 212.5x60, growing to the left and downward.
    _tampilan->set_pivot_offset({170, 0});
    _tampilan->pressed.connect([this] {
        if (pilih_tampilan) pilih_tampilan();
    });

    std::string v = mesin::App::version();
    _versi = add<Label>("v" + (v.empty() ? std::string("0.1") : v));
    _versi->mouse_filter = MouseFilter::Ignore;
    _versi->set_font_size(13);
    _versi->set_color(Color(1, 1, 1, 0.6f));
    _versi->set_align(HAlign::Center);
    _versi->set_anchors(0, 1, 1, 1);
    _versi->set_offsets(0, -22, 0, -4);
}

// Does nothing while an overlay is already up. The overlay's end clears _sambutan before calling
// out, so sambutan_tampil() is already false inside pilih_tampilan.
void LayarDepan::sambut() {
    if (_sambutan) return;
    _tampilan->hide();
    _sambutan = UiGaya::buat_sambutan(this, _baris, [this] {
        _sambutan = nullptr;
        _tampilan_awal = true;
        if (pilih_tampilan) pilih_tampilan();
    });
}

// Only a choice that follows the welcome overlay has something to bring back. When the chooser was
// opened from the display button the flag is false and this returns at once.
void LayarDepan::tampilan_dipilih() {
    if (!_tampilan_awal) return;
    _tampilan_awal = false;
    _baris->show();
    _tampilan->show();
}

void LayarDepan::tata_letak(ModeTampilan mode) {
    _mode = mode;
    _tampilan->set_text(std::string("Display: ") + (mode == ModeTampilan::HP ? "Phone" : "Tablet"));
    _tampilan->set_scale(mode == ModeTampilan::HP ? 1.25f : 1.0f);
    _tata();
}

void LayarDepan::_tata() {
    // In phone mode the row grows to fill the width (up to 1.25), about its
    // bottom centre.
    const Vec2 uk = _baris->size();
    float s = 1;
    // Never shrinks the row. Five buttons of 210 with gaps of 12 make 1098, so a 1280 view gives
    // 1240 / 1098 = 1.13, with 20 left free at each side. Before the first layout the width is 0,
    // and the test avoids dividing by it.
    if (_mode == ModeTampilan::HP && uk.x > 0) s = std::clamp((size().x - 40) / uk.x, 1.0f, 1.25f);
    _baris->set_pivot_offset({uk.x / 2, uk.y});
    _baris->set_scale(s);
}

// --- display chooser ------------------------------------------------------------------

namespace {

// The outline of a device with the dot of its button near the right end.
class GambarPerangkat : public Control {
public:
    explicit GambarPerangkat(Vec2 ukuran) : _uk(ukuran) {
        mouse_filter = MouseFilter::Ignore;
        set_custom_minimum_size({ukuran.x, 64});
        size_flags_h = size_flags::SHRINK_CENTER;
    }

protected:
    void _draw(mesin::Canvas& c) override {
        // Centres the outline in the fixed height of 64, so devices of different heights keep the
        // texts below them level: a height of 46 starts at y 9, one of 64 at y 0.
        const Rect r{0, (64 - _uk.y) / 2, _uk.x, _uk.y};
        c.fill_rounded_rect(r, 6, Color(0.1f, 0.07f, 0.04f, 0.9f));
        c.stroke_rounded_rect(r, 6, UiGaya::KRIM, 2);
        c.fill_circle({r.x + r.w - 8, r.y + r.h / 2}, 3, UiGaya::KRIM, true);
    }

private:
    Vec2 _uk;
};

}  // namespace

PilihTampilan::PilihTampilan() : Panel("PilihTampilan", SifatPanel{.bisa_ditutup = false, .layar_penuh = true}) {
    auto* redup = add<ColorRect>(Color(0, 0, 0, 0.45f));
    // Takes the pointer over the whole view, so nothing behind the chooser can be pressed. It is
    // added before the column and therefore lies under the buttons.
    redup->mouse_filter = MouseFilter::Stop;
    redup->set_anchors_and_offsets_preset(Preset::FullRect);
    auto* kolom = add<VBox>();
    kolom->set_separation(14);
    kolom->set_anchors(0.5f, 1, 0.5f, 1);
    kolom->set_offsets(0, -30, 0, -30);
    kolom->set_grow(GrowDirection::Both, GrowDirection::Begin);
    auto* judul = kolom->add<Label>("Choose display mode");
    judul->set_font_size(28);
    judul->set_color(Color(0.95f, 0.82f, 0.45f));
    judul->set_outline(3, Color(0.1f, 0.05f, 0, 0.9f));
    judul->set_align(HAlign::Center);
    auto* baris = kolom->add<HBox>();
    baris->set_separation(24);
    baris->set_alignment(BoxAlign::Center);
    struct Isi {
        ModeTampilan mode;
        const char* nama;
        const char* keterangan;
        Vec2 perangkat;
    };
    const std::array<Isi, 2> isi{{
        {ModeTampilan::HP, "Phone", "Bigger buttons and text\nfor small screens", {96, 46}},
        {ModeTampilan::TABLET, "Tablet", "Full layout\nfor large screens", {96, 64}},
    }};
    for (size_t i = 0; i < isi.size(); ++i) {
        Button* b = baris->add<Button>();
        UiGaya::gaya_tombol_emas(b);
        b->set_custom_minimum_size({300, 250});
        auto* dalam = b->add<VBox>();
        // The column fills the button, so it and everything in it must ignore the pointer, or
        // presses would not reach the button.
        dalam->mouse_filter = MouseFilter::Ignore;
        dalam->set_separation(8);
        dalam->set_alignment(BoxAlign::Center);
        dalam->set_anchors_and_offsets_preset(Preset::FullRect, 14);
        dalam->add<GambarPerangkat>(isi[i].perangkat);
        auto* nama = dalam->add<Label>(isi[i].nama);
        nama->set_font_size(26);
        nama->set_color(UiGaya::KRIM);
        nama->set_align(HAlign::Center);
        auto* ket = dalam->add<Label>(isi[i].keterangan);
        ket->set_font_size(17);
        ket->set_color(Color(0.85f, 0.8f, 0.7f));
        ket->set_align(HAlign::Center);
        // A space rather than no text keeps the line's height, so the card does not shift when
        // set_mode() fills in the recommendation.
        _saran[i] = dalam->add<Label>(" ");
        _saran[i]->set_font_size(15);
        _saran[i]->set_color(Color(0.6f, 0.95f, 0.6f));
        _saran[i]->set_align(HAlign::Center);
        for (Control* c : {(Control*)nama, (Control*)ket, (Control*)_saran[i]}) c->mouse_filter = MouseFilter::Ignore;
        // Copied for the handler, because the table is local to the constructor and gone by the
        // time the button is pressed.
        const ModeTampilan m = isi[i].mode;
        b->pressed.connect([this, m] {
            if (pilih) pilih(m);
        });
        _tombol[i] = b;
    }
    auto* catatan = kolom->add<Label>("You can change this later with the Display button on the front page.");
    catatan->set_font_size(16);
    catatan->set_color(UiGaya::KRIM);
    catatan->set_outline(2, Color(0.1f, 0.05f, 0, 0.9f));
    catatan->set_align(HAlign::Center);
}

void PilihTampilan::set_mode(ModeTampilan sekarang, ModeTampilan bawaan) {
    for (size_t i = 0; i < 2; ++i) {
        // Index 0 is the phone and 1 the tablet, as in the constructor's table and in tombol();
        // the three have to change together.
        const ModeTampilan m = i == 0 ? ModeTampilan::HP : ModeTampilan::TABLET;
        _saran[i]->set_text(m == bawaan ? "Recommended for this device" : " ");
        _tombol[i]->set_modulate(m == sekarang ? Color(1, 1, 1, 1) : Color(0.75f, 0.75f, 0.75f, 1));
    }
}

}  // namespace ui
