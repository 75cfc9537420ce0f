/*
 * Builds the shared control trees and styles of the interface and returns raw pointers to nodes
 * that mostly belong to the tree already. The panel builders make a hidden layer with a framed
 * column in it, then attach an internal helper that scales the frame down when the phone mode or a
 * magnified interface leaves too little room. That helper runs on size and visibility signals, and
 * again when the display mode changes, finding its layers through a group. A second internal
 * helper walks a root and gives scrollable controls their touch scrolling, repeating the walk
 * after new controls join.
 */
#include "ui/ui_gaya.h"

#include <algorithm>
#include <cmath>

#include "gui/particles.h"
#include "gui/rich_text.h"
#include "gui/tween.h"
#include "kontrol/gulir_sentuh.h"
#include "mesin/canvas.h"
#include "mesin/image.h"
#include "mesin/text.h"
#include "mesin/texture.h"

namespace ui {

using namespace mesin;
using namespace gui;

namespace {

StyleRef kotak(Color bg, float radius, float border, Color border_color, float margin) {
    StyleBox s;
    s.set_bg(bg).set_radius_all(radius).set_border_all(border, border_color).set_margin_all(margin);
    return make_style(s);
}

// Phone fitting of one framed panel (an internal child of its layer).
class PemuatHp : public Control {
public:
    // awal is the frame's design size. It is kept because fitting overwrites the frame's offsets,
    // and leaving phone mode has to put them back.
    PemuatHp(Control* induk, Control* layer, Control* frame, Vec2 awal)
        : _induk(induk), _layer(layer), _frame(frame), _awal(awal) {
        mouse_filter = MouseFilter::Ignore;
        name = "PemuatHp";
    }
    // Scales the frame about its centre until its minimum size fits the layer less an 8 unit edge
    // on each side. With a layer of 800 x 360 the room is 784 x 344; a minimum of 880 x 720 gives
    // ratios of 0.89 and 0.48, so the scale becomes about 0.48.
    void muat() {
        // A hidden layer is skipped here; the visibility signal connected in pasang_muat_hp calls
        // this again once it is shown.
        if (_sibuk || !_layer->is_visible_in_tree()) return;
        _sibuk = true;  // the frame's own resize signals come back here
        const Vec2 ruang = _layer->size() - Vec2{2 * UiGaya::TEPI_PANEL_HP, 2 * UiGaya::TEPI_PANEL_HP};
        const Vec2 min = _frame->combined_minimum_size();
        // In tablet mode too when the interface is magnified and the frame
        // would not fit the view any more.
        const bool besar = _layer->ui() && _layer->ui()->scale() > 1.0f;
        const bool lebih = besar && (min.x > ruang.x || min.y > ruang.y);
        if (!_mode_hp() && !lebih) {
            // Centred again from the initial size: (layer size - initial) / 2.
            if (_frame->scale() != Vec2{1, 1}) {
                _frame->set_scale(1);
                _frame->set_anchors(0.5f, 0.5f, 0.5f, 0.5f);
                _frame->set_offsets(-_awal.x / 2, -_awal.y / 2, _awal.x / 2, _awal.y / 2);
            }
        } else {
            const Vec2 room = ruang, m = min;
            if (m.x > 0 && m.y > 0) {
                // The 1.0 in the list means a frame is shrunk when needed but not enlarged on a
                // roomy screen.
                float s = std::min({1.0f, room.x / m.x, room.y / m.y});
                // A layer smaller than the two edges gives zero or negative room; the floor keeps
                // the scale positive.
                s = std::max(s, 0.01f);
                _frame->set_anchors(0.5f, 0.5f, 0.5f, 0.5f);
                _frame->set_offsets(-m.x / 2, -m.y / 2, m.x / 2, m.y / 2);
                // The pivot must be the middle of the new size, otherwise the scaled frame would
                // shrink towards another point and sit off centre.
                _frame->set_pivot_offset(m * 0.5f);
                _frame->set_scale(s);
            }
        }
        _sibuk = false;
    }

private:
    // Searches upwards from induk itself and lets the first PemilikMode decide. With none above,
    // the panel counts as being in tablet mode.
    bool _mode_hp() const {
        for (Control* c = _induk; c; c = c->parent())
            if (auto* p = dynamic_cast<PemilikMode*>(c)) return p->mode_tampilan() == ModeTampilan::HP;
        return false;
    }
    Control* _induk;
    Control* _layer;
    Control* _frame;
    Vec2 _awal;
    bool _sibuk = false;
};

// Gives every scrolling element under the root its touch-scroll helper, and
// the ones added later too (one frame after they join).
class PemasangGulir : public Control {
public:
    // The signal is connected only if root already has a Ui. Otherwise controls added later go
    // unnoticed until pasang_semua is called again.
    explicit PemasangGulir(Control* root) : _root(root) {
        mouse_filter = MouseFilter::Ignore;
        name = "PemasangGulir";
        set_process(true);
        if (Ui* u = root->ui()) {
            _ui = u;
            _conn = u->control_entered.connect([this](Control* c) {
                // Only a flag is set here. The walk waits for _process, so a panel that adds many
                // controls at once costs one walk rather than one for each control.
                if (c == _root || _root->is_ancestor_of(c)) perlu = true;
            });
        }
    }
    ~PemasangGulir() override {
        // The connected lambda holds this object's pointer, so the connection must not outlive it.
        if (_ui) _ui->control_entered.disconnect(_conn);
    }
    void pasang_semua() { _kunjungi(_root); }
    bool perlu = false;

protected:
    void _process(double) override {
        if (!perlu) return;
        // Cleared before the walk, so that a control entering during the walk can set it again and
        // get its own pass.
        perlu = false;
        pasang_semua();
    }

private:
    // Depth-first walk that includes internal children. The milik test is what allows the same
    // tree to be walked repeatedly, and the helpers themselves are not descended into.
    void _kunjungi(Control* c) {
        if (kontrol::GulirSentuh::bisa_digulir(c) && !kontrol::GulirSentuh::milik(c))
            c->add_internal(std::make_unique<kontrol::GulirSentuh>());
        for (size_t i = 0; i < c->all_children().size(); ++i) {
            Control* k = c->all_children()[i].get();
            if (!dynamic_cast<kontrol::GulirSentuh*>(k)) _kunjungi(k);
        }
    }
    Control* _root;
    Ui* _ui = nullptr;
    ConnectionId _conn = 0;
};

}  // namespace

const char* teks_mode(ModeTampilan m) { return m == ModeTampilan::HP ? "hp" : "tablet"; }

// The comparison is exact and case-sensitive: "HP" or an empty text gives tablet.
ModeTampilan mode_dari_teks(std::string_view teks) { return teks == "hp" ? ModeTampilan::HP : ModeTampilan::TABLET; }

StyleRef UiGaya::gaya_bingkai() { return make_style(panel_frame()); }

// The layer comes back hidden and the caller shows it. Content goes into kolom.
BingkaiPanel UiGaya::bingkai_panel(Control* induk, float lebar, float tinggi) {
    BingkaiPanel b;
    b.layer = induk->add<Control>();
    b.layer->name = "layer";
    b.layer->mouse_filter = MouseFilter::Ignore;
    b.layer->set_anchors_and_offsets_preset(Preset::FullRect);
    b.layer->hide();
    // Added before the frame so that it lies beneath it. It stops the pointer, so taps beside the
    // frame do not reach what is under the panel.
    auto* dim = b.layer->add<ColorRect>(REDUP);
    dim->mouse_filter = MouseFilter::Stop;
    dim->set_anchors_and_offsets_preset(Preset::FullRect);
    b.bingkai = b.layer->add<PanelContainer>();
    b.bingkai->set_style(gaya_bingkai());
    b.bingkai->set_custom_minimum_size({lebar, tinggi});
    b.bingkai->set_anchors_and_offsets_preset(Preset::Center);
    b.kolom = b.bingkai->add<VBox>();
    b.kolom->set_separation(10);
    pasang_muat_hp(induk, b.layer, b.bingkai, {lebar, tinggi});
    return b;
}

// The message takes the spare height, which pushes the button to the bottom of the column. The
// caller still has to set the text, connect the button and show the layer.
Pemberitahuan UiGaya::pemberitahuan(Control* induk, float lebar, float tinggi, const std::string& teks_tombol) {
    Pemberitahuan p;
    p.b = bingkai_panel(induk, lebar, tinggi);
    p.b.kolom->set_separation(18);
    p.b.kolom->set_alignment(BoxAlign::Center);
    p.pesan = p.b.kolom->add<Label>();
    p.pesan->set_font_size(20);
    p.pesan->set_color(KRIM);
    p.pesan->set_autowrap(true);
    p.pesan->set_align(HAlign::Center);
    p.pesan->size_flags_v = size_flags::EXPAND_FILL;
    p.tombol = p.b.kolom->add<Button>(teks_tombol);
    gaya_tombol_emas(p.tombol);
    p.tombol->set_font_size(20);
    p.tombol->set_custom_minimum_size({190, 52});
    p.tombol->size_flags_h = size_flags::SHRINK_CENTER;
    return p;
}

// Call this once per layer, since each call adds another helper and another set of connections.
// The layer owns the helper, and the lambdas keep a bare pointer to it, so frame should live
// inside layer, as it does in both panel builders here.
void UiGaya::pasang_muat_hp(Control* induk, Control* layer, Control* frame, Vec2 ukuran_awal) {
    auto* p = static_cast<PemuatHp*>(layer->add_internal(std::make_unique<PemuatHp>(induk, layer, frame, ukuran_awal)));
    layer->add_to_group(GRUP_MUAT_HP);
    layer->resized.connect([p] { p->muat(); });
    layer->visibility_changed.connect([p] { p->muat(); });
    frame->resized.connect([p] { p->muat(); });
    // Content that grows while the panel is open, such as a longer message, raises the minimum
    // size and so needs a new scale.
    frame->minimum_size_changed.connect([p] { p->muat(); });
}

// The root may itself be a fitted layer. Without a Ui there is no group to search and nothing
// happens; hidden layers are left for their next showing.
void UiGaya::muat_ulang_hp(Control& root) {
    Ui* u = root.ui();
    if (!u) return;
    for (Control* layer : u->group_members(GRUP_MUAT_HP)) {
        if (layer != &root && !root.is_ancestor_of(layer)) continue;
        for (const auto& c : layer->all_children())
            if (auto* p = dynamic_cast<PemuatHp*>(c.get())) p->muat();
    }
}

// Unlike bingkai_panel there is no dimming behind the frame, and the layer ignores the pointer, so
// input beside the frame can pass to what lies beneath.
PanelLebar UiGaya::buat_panel_lebar(Control* induk, const std::string& judul) {
    PanelLebar p;
    p.layer = induk->add<Control>();
    p.layer->name = "layer";
    p.layer->mouse_filter = MouseFilter::Ignore;
    p.layer->set_anchors_and_offsets_preset(Preset::FullRect);
    p.layer->hide();
    p.bingkai = p.layer->add<PanelContainer>();
    p.bingkai->set_style(kotak(Color(0.1f, 0.08f, 0.06f, 0.96f), 12, 3, EMAS.with_alpha(0.9f), 16));
    p.bingkai->set_custom_minimum_size({1220, 672});
    p.bingkai->set_anchors_and_offsets_preset(Preset::Center);
    p.kolom = p.bingkai->add<VBox>();
    p.kolom->set_separation(8);
    auto* t = p.kolom->add<Label>(judul);
    t->set_font_size(24);
    t->set_color(Color(0.95f, 0.82f, 0.45f));
    t->set_align(HAlign::Center);
    p.baris = p.kolom->add<HBox>();
    p.baris->set_separation(16);
    p.baris->size_flags_v = size_flags::EXPAND_FILL;
    // This size must match the custom minimum set above, because it is what the frame returns to
    // after having been scaled.
    pasang_muat_hp(induk, p.layer, p.bingkai, {1220, 672});
    return p;
}

Image UiGaya::gambar_kelopak() {
    Image img(14, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 14; ++x) {
            // The factor on dy makes the oval narrower towards the right. In the top row dy
            // squared is 0.79: x = 3 gives 0.25 + 0.79 * 0.7 = 0.80 and is drawn, while x = 10
            // gives 0.25 + 0.79 * 1.3 = 1.28 and is skipped.
            float dx = (x - 6.5f) / 7.0f, dy = (y - 4.0f) / 4.5f;
            if (dx * dx + dy * dy * (1 + 0.6f * dx) > 1) continue;
            // Green falls from 0.84 at the left edge to 0.72 at the right, so the pink deepens
            // along the petal.
            img.set_pixel(x, y, {255, Color::to8(0.72f + 0.12f * (1 - x / 13.0f)), Color::to8(0.82f),
                                 Color::to8(0.92f)});
        }
    return img;
}

ParticleEmitter* UiGaya::buat_kelopak(Control* induk) {
    auto* e = induk->add<ParticleEmitter>();
    e->name = "kelopak";
    e->set_anchors_and_offsets_preset(Preset::FullRect);
    e->set_texture(Texture::from_image(gambar_kelopak(), {.linear = true}));
    ParticleParams& p = e->params;
    p.lifetime = 9;
    // As long as one lifetime, so the view opens with petals already spread over it instead of
    // filling from the top.
    p.preprocess = 9;
    p.direction = {-0.3f, 1};
    p.spread_degrees = 15;
    p.gravity = {-8, 14};
    p.speed_min = 25;
    p.speed_max = 55;
    p.spin_min_degrees = -90;
    p.spin_max_degrees = 90;
    p.scale_min = 0.7f;
    p.scale_max = 1.6f;
    e->set_amount(24);
    // The emission band follows the view: top centre, 20 above the edge,
    // as wide as the view.
    auto letak = [e] {
        Vec2 s = e->size();
        e->set_emission_origin({s.x / 2, -20});
        // Half extents around the origin: a view 1280 wide has its origin at x = 640 and reaches
        // 640 to each side, covering 0 to 1280.
        e->params.emission_half_extents = {s.x / 2, 1};
    };
    letak();
    e->resized.connect([e, letak] {
        letak();
        // Restarted so that petals released from the old band do not stay mixed with those of the
        // new one.
        e->restart();
    });
    return e;
}

// Covers induk until the first press. After it, lanjut runs if given and row stays hidden for
// lanjut to deal with; without lanjut the row is shown again. row may be null.
Control* UiGaya::buat_sambutan(Control* induk, Control* row, std::function<void()> lanjut) {
    if (row) row->hide();
    auto* layer = induk->add<Control>();
    layer->name = "sambutan";
    layer->set_anchors_and_offsets_preset(Preset::FullRect);
    layer->mouse_filter = MouseFilter::Stop;
    auto* teks = layer->add<Label>("Tap anywhere to continue");
    teks->set_font_size(22);
    teks->set_color(KRIM);
    teks->set_outline(3, Color(0.1f, 0.05f, 0, 0.9f));
    teks->set_shadow(Color(0, 0, 0, 0.6f), {2, 2});
    teks->set_anchors_and_offsets_preset(Preset::CenterBottom, 110);
    teks->set_grow(GrowDirection::Both, GrowDirection::Begin);
    Tween* kedip = nullptr;
    if (Ui* u = induk->ui()) {
        kedip = u->create_tween(teks);
        kedip->set_loops(0)
            .tween_property(teks, TweenProperty::Opacity, 0.35f, 0.9)
            .tween_property(teks, TweenProperty::Opacity, 1.0f, 0.9);
    }
    // Shared state that the handler can change although its captures are const. It makes the
    // overlay act once, even if a touch also arrives as a mouse press or a second tap comes before
    // the layer is gone.
    auto selesai = std::make_shared<bool>(false);
    layer->on_gui_input = [layer, row, kedip, selesai, lanjut = std::move(lanjut)](const InputEvent& e) {
        bool tekan = (e.type == InputType::MouseButton && e.pressed) || e.type == InputType::TouchDown;
        if (!tekan || *selesai) return false;
        *selesai = true;
        if (kedip) kedip->kill();
        // Queued rather than destroyed at once, because the handler now running is stored in this
        // layer.
        layer->queue_free();
        if (lanjut) lanjut();
        else if (row) row->show();
        return true;
    };
    return layer;
}

std::unique_ptr<Label> UiGaya::label_kecil(const std::string& teks) {
    auto l = std::make_unique<Label>(teks);
    l->set_font_size(13);
    l->set_color(Color(0.68f, 0.68f, 0.68f));
    return l;
}

Button* UiGaya::pintasan(Control* column, std::shared_ptr<Texture> ikon, const std::string& label,
                         std::function<void()> aksi) {
    auto* kol = column->add<VBox>();
    kol->set_separation(4);
    auto* b = kol->add<Button>();
    b->set_custom_minimum_size({56, 56});
    b->size_flags_h = size_flags::SHRINK_CENTER;
    // A radius of 28 is half of the 56 unit side, which makes the button a circle.
    gaya_tombol(b, 28);
    if (ikon) {
        b->set_icon(std::move(ikon));
        b->set_icon_max(34);
    }
    if (aksi) {
        b->pressed.connect(std::move(aksi));
    } else {
        b->set_disabled(true);
        b->tooltip_text = HINT_BELUM_ADA;
    }
    auto* l = kol->add<Label>(label);
    l->set_font_size(11);
    l->set_color(Color(0.75f, 0.75f, 0.75f));
    l->set_align(HAlign::Center);
    return b;
}

// Null content leaves an empty frame that the caller can fill later. With besar the frame also
// takes the spare height of its column.
PanelContainer* UiGaya::bingkai_ceruk(Control* column, std::unique_ptr<Control> content, bool besar) {
    auto* f = column->add<PanelContainer>();
    f->set_style(kotak(Color(0.13f, 0.11f, 0.09f, 0.95f), 6, 2, Color(0.8f, 0.65f, 0.35f, 0.55f), 6));
    if (besar) f->size_flags_v = size_flags::EXPAND_FILL;
    if (content) f->add_child(std::move(content));
    return f;
}

// persen is on a scale of 0 to 100, so 45 means 45 percent, not 0.45.
std::unique_ptr<HBox> UiGaya::baris_persen(const std::string& judul, double persen, Color warna) {
    auto row = std::make_unique<HBox>();
    auto* l = row->add<Label>(judul);
    l->set_custom_minimum_size({30, 0});
    l->set_font_size(15);
    l->set_color(KRIM);
    auto* bar = row->add<ProgressBar>();
    bar->set_custom_minimum_size({190, 22});
    bar->size_flags_v = size_flags::SHRINK_CENTER;
    bar->set_range(0, 100);
    bar->set_value(persen);
    bar->set_show_percentage(true);
    // A white fill tinted by the colour, so the bar shows it exactly.
    StyleBox fill;
    fill.set_bg(colors::white).set_radius_all(4).set_margin_all(0);
    bar->fill = make_style(fill);
    bar->fill_color = warna;
    return row;
}

void UiGaya::gaya_tombol(Button* b, float radius) {
    float r = std::floor(radius);
    auto biasa = kotak(Color(0, 0, 0, 0.45f), r, 2, Color(1, 1, 1, 0.25f), 4);
    b->styles.set_all(biasa);
    // Must follow set_all, which would otherwise overwrite the darker pressed look.
    b->styles.pressed = kotak(Color(0, 0, 0, 0.75f), r, 2, Color(1, 1, 1, 0.25f), 4);
    b->has_font_colors = true;
    b->font_colors.set_all(Color(1, 1, 1, 0.9f));
}

void UiGaya::gaya_tombol_emas(Button* b, float margin_kiri) {
    StyleBox s;
    s.set_bg(Color(0.2f, 0.12f, 0.06f, 0.96f)).set_radius_all(10).set_border_all(3, EMAS).set_margins(14, 8);
    // A margin of zero or less keeps the normal 14. A positive one, such as 40, replaces the left
    // side alone, leaving room there for something like an icon.
    if (margin_kiri > 0) s.content_margin[(int)Side::Left] = margin_kiri;
    // Copied after the left margin is set, so the text does not shift while the button is held
    // down.
    StyleBox p = s;
    p.set_bg(Color(0.32f, 0.2f, 0.09f, 0.98f));
    b->styles.set_all(make_style(s));
    b->styles.pressed = make_style(p);
    b->has_font_colors = true;
    b->font_colors.set_all(KRIM);
    b->font_colors.hover = Color(1, 1, 0.9f);
}

// The label starts empty and lies over the whole bar, ignoring the pointer so that the bar still
// receives it. It suits bars styled by warnai_bar, which turns the built-in percentage off and so
// avoids two texts on top of each other.
Label* UiGaya::label_bar(ProgressBar* bar) {
    auto* l = bar->add<Label>();
    l->set_font_size(12);
    l->set_align(HAlign::Center, VAlign::Center);
    l->mouse_filter = MouseFilter::Ignore;
    l->set_anchors_and_offsets_preset(Preset::FullRect);
    return l;
}

// Here the colour sits in the fill style and the tint is white, the reverse of baris_persen. To
// recolour such a bar, call this again; setting fill_color would tint the existing colour instead
// of replacing it.
void UiGaya::warnai_bar(ProgressBar* bar, Color warna) {
    StyleBox bg;
    bg.set_bg(Color(0, 0, 0, 0.55f)).set_margin_all(0);
    StyleBox fill;
    fill.set_bg(warna).set_margin_all(0);
    bar->background = make_style(bg);
    bar->fill = make_style(fill);
    bar->fill_color = colors::white;
    bar->set_show_percentage(false);
}

std::string UiGaya::ribuan(int64_t n) { return mesin::thousands(n); }

LineEdit* UiGaya::isian(Control* column, const std::string& label, bool tersembunyi) {
    auto* l = column->add<Label>(label);
    l->set_font_size(20);
    l->set_color(KRIM);
    auto* f = column->add<LineEdit>();
    f->set_custom_minimum_size({0, 62});
    f->set_font_size(24);
    f->set_placeholder("tap to type");
    f->set_secret(tersembunyi);
    StyleBox n;
    n.set_bg(Color(0.3f, 0.23f, 0.15f)).set_radius_all(8).set_border_all(2, Color(0.65f, 0.52f, 0.28f)).set_margins(16, 6);
    // Starts as a copy so that the radius and inner margins stay equal and the typed text keeps
    // its place when focus changes the fill and border.
    StyleBox fo = n;
    fo.set_bg(Color(0.36f, 0.28f, 0.18f)).set_border_all(3, EMAS);
    f->styles.normal = make_style(n);
    f->styles.focus = make_style(fo);
    f->font_color = KRIM;
    return f;
}

// Appends to daftar without clearing it, while aksi receives the index within this grid: if daftar
// already holds 20 buttons, the first new one is daftar[20] but reports 0. The grid owns the
// buttons, so the pointers are valid only as long as it lives.
std::unique_ptr<GridContainer> UiGaya::kisi(int jumlah, int kolom, std::function<void(int)> aksi,
                                            std::vector<Button*>& daftar) {
    auto g = std::make_unique<GridContainer>();
    g->set_columns(kolom);
    g->set_separation(4, 4);
    // One shared copy of the action serves all the buttons, so state kept inside it is common to
    // the whole grid.
    auto bagi = std::make_shared<std::function<void(int)>>(std::move(aksi));
    for (int i = 0; i < jumlah; ++i) {
        auto* b = g->add<Button>();
        b->set_custom_minimum_size({46, 46});
        b->set_icon_max(38);
        b->focus_mode = FocusMode::None;
        b->pressed.connect([bagi, i] {
            if (*bagi) (*bagi)(i);
        });
        daftar.push_back(b);
    }
    return g;
}

// Both looks differ only in the border, 3 and gold against 1 and faint white. The disabled style
// is not touched, so a disabled button keeps its own look.
void UiGaya::tandai(Button* b, bool dipilih) {
    auto s = dipilih ? kotak(Color(0.16f, 0.12f, 0.08f, 0.92f), 6, 3, Color(0.95f, 0.78f, 0.35f), 4)
                     : kotak(Color(0.16f, 0.12f, 0.08f, 0.92f), 6, 1, Color(1, 1, 1, 0.18f), 4);
    b->styles.normal = b->styles.hover = b->styles.pressed = b->styles.focus = s;
    b->has_font_colors = true;
    // set_all overwrites the disabled text colour too, so it is saved here and put back
    // afterwards.
    StateColors keep = b->font_colors;
    b->font_colors.set_all(KRIM);
    b->font_colors.disabled = keep.disabled;
}

// Can be called repeatedly: a root that already has its installer only gets a fresh walk. Call it
// once root belongs to a Ui, since the installer starts watching for new controls when it is
// constructed.
void UiGaya::pasang_gulir_sentuh(Control& root) {
    for (const auto& c : root.all_children())
        if (auto* p = dynamic_cast<PemasangGulir*>(c.get())) {
            p->pasang_semua();
            // Leaves the loop at once, because the walk may have added a helper to the very list
            // being iterated.
            return;
        }
    auto* p = static_cast<PemasangGulir*>(root.add_internal(std::make_unique<PemasangGulir>(&root)));
    p->pasang_semua();
}

}  // namespace ui
