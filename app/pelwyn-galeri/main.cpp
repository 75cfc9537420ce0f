// Widget gallery: every interface control on one screen, in the game's look,
// usable with mouse, keyboard and touch.
//
//   pelwyn-galeri [--size WxH] [--page N] [--shot PATH --wait S --shots N]
//
// Page 0 holds the platform's widgets, page 1 the game's own look: framed
// panels, gold and HUD buttons, fields, bars, check boxes, drag cells, a
// finger-scrolled list, the joystick, the direction pad, falling petals and
// a panel over a blurred copy of the view.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gui/backdrop_blur.h"
#include "gui/containers.h"
#include "gui/control.h"
#include "gui/line_edit.h"
#include "gui/particles.h"
#include "gui/rich_text.h"
#include "gui/tween.h"
#include "gui/widgets.h"
#include "kontrol/joystick.h"
#include "kontrol/kotak_seret.h"
#include "kontrol/tombol_arah.h"
#include "mesin/app.h"
#include "mesin/canvas.h"
#include "mesin/image.h"
#include "mesin/log.h"
#include "mesin/texture.h"
#include "mesin/timers.h"
#include "ui/cek_versi.h"
#include "ui/centang.h"
#include "ui/ui_gaya.h"

using namespace mesin;
using namespace gui;
using ui::UiGaya;

namespace {

// title() draws headings in this gold; small() uses its own grey.
const Color TITLE(0.95f, 0.82f, 0.45f);
// Interface magnification of the game-look page on a phone-sized window.
constexpr float HP_SCALE = 1.6f;

// The text is one literal handed to puts, which adds the final newline. Options described here are
// matched by hand in parse(), so the two must be changed together.
void usage() {
    std::puts(
        "pelwyn-galeri [options]\n"
        "  --size WxH    window size in screen points (e.g. 800x360 for a phone)\n"
        "  --shot PATH   save a screenshot (PNG) after --wait seconds, then quit\n"
        "  --wait S      seconds before the first screenshot (default 1.0)\n"
        "  --shots N     number of screenshots, 0.09 s apart (default 1)\n"
        "  --page N      show page N (0 platform widgets, 1 the game's look)\n"
        "  --tab N       show tab N of the right column (0 chat, 1 bag, 2 list)\n"
        "  --menu        open the chat mode menu\n"
        "  --panel       open the framed panel over the blurred view (page 1)\n"
        "  --versi       show the app version notice (an optional update)\n"
        "  --hold        hold the joystick up and the pad's right arm (page 1)\n"
        "  --tip         hover the Attack button until its tooltip shows\n"
        "  --type TEXT   type TEXT into the name field (focused)\n"
        "  --help        this text");
}

// The defaults here are what a run without arguments gets. An empty shot means no screenshots and
// no automatic quit, and an empty type leaves the name field alone.
struct Options {
    int w = 1280, h = 720;
    std::string shot;
    double wait = 1.0;
    int shots = 1;
    int tab = 0;
    int page = 0;
    bool menu = false, tip = false, panel = false, versi = false, hold = false;
    std::string type;
};

// Walks the arguments once, left to right, so a repeated option keeps its last valid value.
// Unknown words are skipped without a message.
Options parse(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // True while another argument follows. An option that needs a value but comes last, such
        // as a trailing "--shot", matches no branch and is ignored instead of reading past the
        // end.
        bool more = i + 1 < args.size();
        if (a == "--size" && more) {
            int w = 0, h = 0;
            // The ++i consumes the value so the loop doesn't treat it as an option. Both numbers
            // must be read and be positive: "800x360" gives 800 by 360, while "800" yields one
            // number and leaves the earlier size in place.
            if (std::sscanf(args[++i].c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
                o.w = w;
                o.h = h;
            }
        } else if (a == "--shot" && more) {
            o.shot = args[++i];
        } else if (a == "--wait" && more) {
            // atof gives 0 for text that isn't a number, so "--wait abc" means no wait; negative
            // values are raised to 0 as well.
            o.wait = std::max(0.0, std::atof(args[++i].c_str()));
        } else if (a == "--shots" && more) {
            // At least one shot must remain, because it is the last shot that ends the program.
            // "0" and "abc" both become 1.
            o.shots = std::max(1, std::atoi(args[++i].c_str()));
        } else if (a == "--tab" && more) {
            o.tab = std::atoi(args[++i].c_str());
        } else if (a == "--page" && more) {
            o.page = std::atoi(args[++i].c_str());
        } else if (a == "--panel") {
            o.panel = true;
        } else if (a == "--hold") {
            o.hold = true;
        } else if (a == "--versi") {
            o.versi = true;
        } else if (a == "--menu") {
            o.menu = true;
        } else if (a == "--tip") {
            o.tip = true;
        } else if (a == "--type" && more) {
            o.type = args[++i];
        }
    }
    return o;
}

// Gives shot k of n its file name. A single shot keeps the path exactly as typed; with three shots
// "a.png" becomes a_0.png, a_1.png and a_2.png, and a bare "a" gives the same names.
std::string shot_path(const std::string& path, int n, int k) {
    if (n == 1) return path;
    std::string base = path;
    // The length test comes first because size() - 4 is unsigned: for a shorter path it would wrap
    // round and compare() would throw. The match is case-sensitive, so "a.PNG" becomes
    // "a.PNG_0.png".
    if (base.size() >= 4 && base.compare(base.size() - 4, 4, ".png") == 0) base.resize(base.size() - 4);
    base += "_";
    base += std::to_string(k);
    base += ".png";
    return base;
}

void schedule_shots(App& app, const Options& o) {
    if (o.shot.empty()) return;
    for (int k = 0; k < o.shots; ++k) {
        // The options are captured by copy, so the callback doesn't depend on the caller's object;
        // app is captured by reference and must outlive the timers.
        Timers::main().after(o.wait + 0.09 * k, [&app, o, k] {
            // The timer doesn't save by itself; it hands the work to the next draw, so the picture
            // is taken from a frame that has been drawn.
            app.after_next_draw([&app, o, k](Canvas&) {
                std::string p = shot_path(o.shot, o.shots, k);
                if (app.save_screenshot(p)) log_line("[shot] disimpan ke " + p);
                // The quit is tied to the last index and not to a successful save, so an
                // unwritable path still ends the run.
                if (k == o.shots - 1) app.quit(0);
            });
        });
    }
}

// A small picture drawn in code: a gem of the given colour.
std::shared_ptr<Texture> gem(Color c, int size = 40) {
    Image img(size, size);
    // The radius is 0.42 of the side, which leaves a margin round the stone: at size 40 it is 16.8
    // about a centre of 20, so the tips stay 3.2 pixels from the border.
    float r = size * 0.42f, cx = size * 0.5f, cy = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The added 0.5 samples the middle of the pixel, which keeps the shape symmetrical.
            // Dividing by r puts the tips at -1 and 1.
            float dx = (x + 0.5f - cx) / r, dy = (y + 0.5f - cy) / r;
            float d = std::fabs(dx) + std::fabs(dy);  // a diamond
            // Pixels outside the diamond are never written and stay as the new Image has them.
            if (d > 1) continue;
            // Brightness runs from 0.55 at the rim to 1 at the centre, and the upper left quarter
            // gets 0.25 more, as if lit from there. At size 40, pixel (24, 24) has d of about 0.54
            // and light 0.76; its mirror (15, 15) gets about 1.01.
            float light = 0.55f + 0.45f * (1 - d) + (dx < 0 && dy < 0 ? 0.25f : 0.0f);
            // The outermost 7 percent of the stone is partly transparent, which softens its
            // stepped edge.
            img.set_pixel(x, y, {Color::to8(c.r * light), Color::to8(c.g * light), Color::to8(c.b * light),
                                 (uint8_t)(d > 0.93f ? 160 : 255)});
        }
    // Linear filtering matters because the pictures are shown at other sizes than they are made,
    // for example 64 pixels drawn in a 44-point cell.
    return Texture::from_image(std::move(img), {.linear = true});
}

// Returns the label so the caller can adjust it further, as both page headings do to fill their
// row and push the button beside them to the far end.
Label* title(Control* parent, const std::string& text, int size = 20) {
    auto* l = parent->add<Label>(text);
    l->set_font_size(size);
    l->set_color(TITLE);
    l->set_outline(2, Color(0, 0, 0, 0.8f));
    return l;
}

// Grey text for hints and captions. main() also keeps one of these as the status line that button
// handlers rewrite.
Label* small(Control* parent, const std::string& text) {
    auto* l = parent->add<Label>(text);
    l->set_font_size(13);
    l->set_color(Color(0.68f, 0.68f, 0.68f));
    return l;
}

// An inset frame holding `content` (returns the frame).
PanelContainer* inset(Control* parent) {
    // The frame comes back empty; the caller adds one column box to it and sets a minimum width on
    // the frame itself.
    auto* p = parent->add<PanelContainer>();
    StyleBox s;
    s.set_bg(Color(0.13f, 0.11f, 0.09f, 0.95f)).set_radius_all(6).set_border_all(2, Color(0.8f, 0.65f, 0.35f, 0.55f))
        .set_margin_all(10);
    p->set_style(make_style(s));
    return p;
}

// The HUD's round translucent button.
void hud_style(Button* b, float radius) {
    // A corner radius of half the button's side makes a circle, so the 56-point buttons pass 28.
    StyleBox s;
    s.set_bg(Color(0, 0, 0, 0.45f)).set_radius_all(radius).set_border_all(2, Color(1, 1, 1, 0.25f)).set_margin_all(4);
    StyleBox p = s;
    p.set_bg(Color(0, 0, 0, 0.75f));
    // set_all has to come before the pressed style, since it would otherwise overwrite the darker
    // background with the normal one.
    b->styles.set_all(make_style(s));
    b->styles.pressed = make_style(p);
    // With no focus style the round shape gets no focus frame; the buttons styled here are also
    // set to refuse focus.
    b->styles.focus = nullptr;
    // This flag goes with font_colors, here as on the flat link button; set both together.
    b->has_font_colors = true;
    b->font_colors.set_all(Color(1, 1, 1, 0.9f));
}

// A bag cell that can be dragged onto another cell.
class Slot : public PanelContainer {
public:
    // A null icon makes an empty cell, which can receive a gem but can't start a drag.
    Slot(int index, std::shared_ptr<Texture> icon) : _index(index) {
        set_custom_minimum_size({54, 54});
        StyleBox s;
        s.set_bg(Color(0.16f, 0.12f, 0.08f, 0.92f)).set_radius_all(6).set_border_all(1, Color(1, 1, 1, 0.18f))
            .set_margin_all(5);
        set_style(make_style(s));
        _pic = add<TextureRect>();
        _pic->set_expand(true);
        // The picture covers the inside of the cell. Ignoring the mouse lets presses and drops
        // reach the Slot, which holds the drag code.
        _pic->mouse_filter = MouseFilter::Ignore;
        _pic->set_texture(std::move(icon));
        // The tooltip follows the picture, so an empty cell has none. _drop_data repeats this for
        // both cells after a swap.
        tooltip_text = _pic->texture() ? "A gem (drag it to another cell)" : "";
        // Undoes the dimming from _get_drag_data. The success flag is ignored, because the source
        // must return to full strength after a cancelled drag too.
        drag_ended.connect([this](bool) { _pic->set_modulate(colors::white); });
    }

protected:
    // Starts a drag by handing over a pointer to this cell, not the picture, so that the receiving
    // cell can change both ends. An empty cell returns an empty any and has nothing to offer.
    std::any _get_drag_data(Vec2) override {
        if (!_pic->texture()) return {};
        auto pv = std::make_unique<TextureRect>();
        pv->set_expand(true);
        pv->set_texture(_pic->texture());
        pv->set_size({54, 54});
        // Half of 54 to the left and up, which centres the preview on the drag point.
        pv->set_position({-27, -27});
        pv->set_modulate(Color(1, 1, 1, 0.75f));
        set_drag_preview(std::move(pv));
        // The gem stays in its cell, faded, until the drop or the end of the drag decides where it
        // goes.
        _pic->set_modulate(Color(1, 1, 1, 0.3f));
        // The stored type is exactly Slot*, and the any_cast calls below must name that same type.
        return std::any(this);
    }
    // Answers whether the drag may end here and lights the cell as a side effect. Foreign data
    // gives a null from the pointer form of any_cast and is refused, as is a drop onto the source
    // cell.
    bool _can_drop_data(Vec2, const std::any& d) override {
        auto* from = std::any_cast<Slot*>(&d);
        bool ok = from && *from != this;
        set_self_modulate(ok ? Color(1.45f, 1.4f, 1.05f) : colors::white);
        // Each accepted query restarts a 0.12 second countdown. Once the pointer moves on and the
        // queries stop, _process lets it run out and removes the light.
        _lit = ok ? 0.12 : 0;
        set_process(ok);
        return ok;
    }
    // Swaps the pictures of the two cells. Dropping on an empty cell is the same swap with a null,
    // so the source ends up empty. This form of any_cast throws on a wrong type, so it relies on
    // _can_drop_data having accepted the data first.
    void _drop_data(Vec2, const std::any& d) override {
        Slot* from = std::any_cast<Slot*>(d);
        // The cell's own picture is kept before the next line replaces it; without this the source
        // would get its own gem back.
        auto a = _pic->texture();
        _pic->set_texture(from->_pic->texture());
        from->_pic->set_texture(a);
        tooltip_text = _pic->texture() ? "A gem (drag it to another cell)" : "";
        from->tooltip_text = from->_pic->texture() ? "A gem (drag it to another cell)" : "";
        set_self_modulate(colors::white);
    }
    // Runs just while the cell is lit: _can_drop_data switches processing on, and it is switched
    // off here when the time is up.
    void _process(double dt) override {
        _lit -= dt;
        if (_lit <= 0) {
            set_self_modulate(colors::white);
            set_process(false);
        }
    }

private:
    int _index;
    TextureRect* _pic;
    // Seconds of highlight left.
    double _lit = 0;
};


// The owner of the display mode for the game-look page: "hp" on a window
// whose shorter side is below 600 points (shown with larger controls, as a
// phone shows the game), else "tablet".
class Halaman : public Control, public ui::PemilikMode {
public:
    // The page spans the whole window, so taking the mouse itself would keep clicks from whatever
    // lies beneath its empty areas.
    Halaman() { mouse_filter = MouseFilter::Ignore; }
    ui::ModeTampilan mode_tampilan() const override { return _mode; }
    // Only stores the value. Nothing is resized until the page's resized signal runs the fitting
    // code in build_game_look.
    void set_mode(ui::ModeTampilan m) { _mode = m; }

private:
    ui::ModeTampilan _mode = ui::ModeTampilan::TABLET;
};

// Pointers to the controls that main() needs after the page is built, for switching pages and for
// the scripted states. They refer to controls in the page's tree, so they are valid only as long
// as that tree exists.
struct HalamanGaya {
    Halaman* page = nullptr;
    Button* back = nullptr;      // to page 0
    Button* menu_button = nullptr;
    PopupMenu* menu = nullptr;
    Control* panel_layer = nullptr;
    Button* open_panel = nullptr;
    kontrol::Joystick* joy = nullptr;
    kontrol::TombolArah* pad = nullptr;
};

// Names the direction number sent by the joystick and the pad: clockwise from up, 0 to 3. Any
// other value reads as "none".
const char* arah_nama(int a) {
    switch (a) {
        case 0: return "up";
        case 1: return "right";
        case 2: return "down";
        case 3: return "left";
        default: return "none";
    }
}

// Adds everything under one page control, so that showing or hiding that control switches the
// whole screen. Children are added from back to front: scene, petals, main frame, movement
// controls, settings panel and menu. The mode is set first because the fitting helpers are given
// the page.
HalamanGaya build_game_look(Control& root, bool hp) {
    HalamanGaya h;
    h.page = root.add<Halaman>();
    h.page->set_mode(hp ? ui::ModeTampilan::HP : ui::ModeTampilan::TABLET);
    h.page->set_anchors_and_offsets_preset(Preset::FullRect);
    Halaman* page = h.page;

    // A dusky field for the petals to fall over.
    auto* scene = page->add<Control>();
    scene->mouse_filter = MouseFilter::Ignore;
    scene->set_anchors_and_offsets_preset(Preset::FullRect);
    scene->draw.connect([scene](Canvas& c) {
        // The size is read at each draw, so the picture follows the window when it changes.
        Vec2 s = scene->size();
        const int bands = 20;
        for (int i = 0; i < bands; ++i) {
            // Dividing by bands - 1 makes t reach exactly 1 in the last band, so the bottom gets
            // the full end colour.
            float t = (float)i / (bands - 1);
            // Bands are one point taller than their share and overlap the next one, which hides
            // gaps where edges fall between pixels. At a height of 720 they lie 36 apart and are
            // 37 tall.
            c.fill_rect({0, s.y * i / bands, s.x, s.y / bands + 1},
                        Color(0.10f + 0.1f * t, 0.12f + 0.05f * t, 0.16f - 0.06f * t));
        }
        for (int i = 0; i < 9; ++i) {
            // Centres run from 6 to 98 percent of the width, and the radii repeat 40, 58, 76, so
            // the row of bushes along the bottom looks uneven.
            float x = s.x * (0.06f + 0.115f * i), r = 40 + 18 * (i % 3);
            c.fill_circle({x, s.y - 10}, r, Color(0.06f, 0.09f, 0.07f, 0.9f), true);
        }
    });
    UiGaya::buat_kelopak(page);

    // The main framed panel, fitted to phone screens.
    auto* layer = page->add<Control>();
    layer->mouse_filter = MouseFilter::Ignore;
    layer->set_anchors_and_offsets_preset(Preset::FullRect);
    auto* frame = layer->add<PanelContainer>();  // the theme's panel: the frame with its shadow
    // The same size serves as the frame's minimum and as the base size for the phone fitting, so
    // the two can't drift apart.
    const Vec2 awal{800, 560};
    frame->set_custom_minimum_size(awal);
    frame->set_anchors_and_offsets_preset(Preset::Center);
    UiGaya::pasang_muat_hp(page, layer, frame, awal);
    auto* outer = frame->add<VBox>();
    outer->set_separation(10);
    auto* head = outer->add<HBox>();
    auto* heading = title(head, "The game's look", 24);
    heading->size_flags_h = size_flags::EXPAND_FILL;
    h.back = head->add<Button>("◂ Platform widgets");
    UiGaya::gaya_tombol_emas(h.back);
    h.back->set_font_size(14);

    auto* cols = outer->add<HBox>();
    cols->set_separation(16);
    cols->size_flags_v = size_flags::EXPAND_FILL;

    // ---- fields and buttons ----
    auto* a = cols->add<VBox>();
    a->set_separation(6);
    a->set_custom_minimum_size({240, 0});
    UiGaya::isian(a, "Character name");
    UiGaya::isian(a, "Password", true)->set_text("moonlit");
    auto* gold = a->add<HBox>();
    auto* login = gold->add<Button>("Log in");
    UiGaya::gaya_tombol_emas(login);
    login->size_flags_h = size_flags::EXPAND_FILL;
    h.open_panel = gold->add<Button>("Settings");
    UiGaya::gaya_tombol_emas(h.open_panel);
    h.open_panel->size_flags_h = size_flags::EXPAND_FILL;
    a->add_child(UiGaya::label_kecil("Display mode"));
    auto* modes = a->add<HBox>();
    Button* mode_b[2];
    const char* mode_t[] = {"Tablet", "Phone"};
    for (int i = 0; i < 2; ++i) {
        mode_b[i] = modes->add<Button>(mode_t[i]);
        mode_b[i]->size_flags_h = size_flags::EXPAND_FILL;
        mode_b[i]->set_custom_minimum_size({0, 40});
        // Marks the button that fits the starting mode: with hp false, i = 0 compares false with
        // false and is marked; with hp true it is i = 1.
        UiGaya::tandai(mode_b[i], (i == 1) == hp);
    }
    // The handlers copy the two-element pointer array, since the local one is gone when a button
    // is pressed. Pressing moves the mark and leaves the page's own mode as it was.
    for (int i = 0; i < 2; ++i)
        mode_b[i]->pressed.connect([mode_b, i] {
            for (int k = 0; k < 2; ++k) UiGaya::tandai(mode_b[k], k == i);
        });
    h.menu_button = a->add<Button>("Chat mode  ▾");
    UiGaya::tandai(h.menu_button, false);

    // ---- bars, check boxes, shortcuts ----
    auto* b = cols->add<VBox>();
    b->set_separation(8);
    title(b, "Status", 18);
    b->add_child(UiGaya::baris_persen("HP", 82, Color(0.85f, 0.22f, 0.2f)));
    b->add_child(UiGaya::baris_persen("MP", 45, Color(0.25f, 0.45f, 0.95f)));
    auto* exp_row = b->add<HBox>();
    auto* exp_l = exp_row->add<Label>("XP");
    exp_l->set_custom_minimum_size({30, 0});
    exp_l->set_font_size(15);
    exp_l->set_color(UiGaya::KRIM);
    auto* exp = exp_row->add<ProgressBar>();
    exp->set_custom_minimum_size({190, 22});
    exp->set_value(62);
    UiGaya::warnai_bar(exp, Color(0.45f, 0.8f, 0.3f));
    // The text is set independently of the bar's value; 1234567 of 2000000 is about 61.7 percent,
    // which the 62 above rounds.
    UiGaya::label_bar(exp)->set_text(UiGaya::ribuan(1234567) + " / " + UiGaya::ribuan(2000000));
    auto* gold_l = b->add<Label>("Gold: " + UiGaya::ribuan(48250));
    gold_l->set_color(UiGaya::EMAS);
    auto* checks = b->add<PanelContainer>();
    StyleBox paper;
    paper.set_bg(Color(0.93f, 0.86f, 0.7f, 0.95f)).set_radius_all(6).set_margin_all(8);
    checks->set_style(make_style(paper));
    auto* checks_col = checks->add<VBox>();
    auto* c1 = checks_col->add<ui::Centang>("Sound effects");
    c1->set_pressed(true, true);
    c1->set_custom_minimum_size({200, 26});
    auto* c2 = checks_col->add<ui::Centang>("Show player names");
    c2->set_custom_minimum_size({200, 26});
    b->add_child(UiGaya::label_kecil("Shortcuts"));
    auto* cuts = b->add<HBox>();
    cuts->set_separation(12);
    UiGaya::pintasan(cuts, gem(Color(0.95f, 0.8f, 0.3f), 40), "Guide", [] { log_line("[galeri] guide"); });
    UiGaya::pintasan(cuts, gem(Color(0.6f, 0.6f, 0.6f), 40), "Store", {});

    // ---- drag cells, a finger-scrolled list, rich text ----
    auto* c = cols->add<VBox>();
    c->set_separation(6);
    c->size_flags_h = size_flags::EXPAND_FILL;
    c->add_child(UiGaya::label_kecil("Drag a gem onto the other cell"));
    auto* cells = c->add<HBox>();
    cells->set_separation(6);
    kontrol::KotakSeret* pair[2];
    for (int i = 0; i < 2; ++i) {
        pair[i] = cells->add<kontrol::KotakSeret>();
        // Cells count from 1, matching the "Tapped 1." and "Tapped 2." messages.
        pair[i]->nomor = i + 1;
    }
    auto* cell_l = cells->add<Label>("");
    cell_l->set_font_size(12);
    cell_l->set_color(Color(0.75f, 0.75f, 0.75f));
    pair[0]->set_gambar(gem(Color(0.9f, 0.3f, 0.3f), 48));
    // ada_isi is set along with the picture here and in the drop handler. Code that changes one
    // must change the other.
    pair[0]->ada_isi = true;
    // A second loop, because both cells must exist before either handler can capture its partner.
    for (int i = 0; i < 2; ++i) {
        kontrol::KotakSeret* self = pair[i];
        kontrol::KotakSeret* other = pair[1 - i];
        // With two cells the source of a drop can only be the partner, so the number passed in is
        // ignored. The partner's picture is taken before it is cleared. Unlike Slot this moves the
        // gem and doesn't swap.
        self->saat_jatuh = [self, other, cell_l](int) {
            self->set_gambar(other->gambar());
            self->ada_isi = true;
            other->set_gambar(nullptr);
            other->ada_isi = false;
            cell_l->set_text("Moved.");
        };
        self->saat_ketuk = [cell_l, i] { cell_l->set_text(i == 0 ? "Tapped 1." : "Tapped 2."); };
        // Nothing but the message changes, so the gem stays where the drag began.
        self->saat_dibuang = [cell_l] { cell_l->set_text("Dropped nowhere."); };
    }
    auto* list = c->add<ScrollContainer>();
    list->set_custom_minimum_size({0, 150});
    auto* rows = list->add<VBox>();
    rows->size_flags_h = size_flags::EXPAND_FILL;
    const char* heroes[] = {"Aria", "Borin", "Cael", "Dara", "Eryn", "Fenn", "Gwyn", "Hale", "Isolde", "Joren"};
    // The count must match the length of heroes. Levels run from 12 for Aria to 75 for Joren, and
    // the second row is shown as the chosen one.
    for (int i = 0; i < 10; ++i) {
        std::string t = heroes[i];
        t += "  ·  Lv ";
        t += std::to_string(12 + i * 7);
        auto* r = rows->add<Button>(t);
        r->set_text_align(HAlign::Left);
        UiGaya::tandai(r, i == 1);
    }
    // Built outside the tree because bingkai_ceruk takes it by move. The text is filled in through
    // the raw pointer first; rich_p is empty after the hand-over.
    auto rich_p = std::make_unique<RichTextLabel>();
    RichTextLabel* rich = rich_p.get();
    rich->set_font_size(14);
    rich->set_custom_minimum_size({0, 92});
    rich->append_text("[color=#f2d27a]Welcome to Pelwyn.[/color]\n");
    rich->append_text("[color=#9fd0ff]Aria whispers:[/color] meet me at the [b]north gate[/b].\n");
    rich->append_text("[color=#ff8c7a]You are hit for 12 damage.[/color]\n");
    rich->append_text("[color=#b0e57c]Group:[/color] [i]ready when you are[/i]\n");
    UiGaya::bingkai_ceruk(c, std::move(rich_p), true);

    // ---- HUD and movement controls ----
    auto* hud = page->add<VBox>();
    hud->set_anchors_and_offsets_preset(Preset::TopRight, 16);
    // Anchored at the right edge, the column must grow to the left and downwards, or wider content
    // would run out of the window.
    hud->set_grow(GrowDirection::Begin, GrowDirection::End);
    hud->set_separation(10);
    for (const char* t : {"B", "S", "M"}) {
        auto* btn = hud->add<Button>(t);
        btn->set_custom_minimum_size({56, 56});
        btn->set_font_size(22);
        // Keeps these buttons out of keyboard focus.
        btn->focus_mode = FocusMode::None;
        UiGaya::gaya_tombol(btn, 28);
    }
    auto* arah_l = page->add<Label>("Direction: none");
    arah_l->set_font_size(14);
    arah_l->set_color(UiGaya::KRIM);
    arah_l->set_outline(2, Color(0, 0, 0, 0.8f));
    arah_l->set_anchors_and_offsets_preset(Preset::TopLeft, 16);
    auto* joy = page->add<kontrol::Joystick>();
    joy->set_anchors_and_offsets_preset(Preset::BottomLeft, 16);
    joy->set_grow(GrowDirection::End, GrowDirection::Begin);
    h.joy = joy;
    auto* pad = page->add<kontrol::TombolArah>();
    h.pad = pad;
    pad->set_anchors_and_offsets_preset(Preset::BottomRight, 16);
    pad->set_grow(GrowDirection::Begin, GrowDirection::Begin);
    // Both are cast to their shared base because a braced list needs a single element type. They
    // feed the same label, so it shows whichever control changed last.
    for (kontrol::KontrolArah* k : {(kontrol::KontrolArah*)joy, (kontrol::KontrolArah*)pad})
        k->arah_berubah.connect([arah_l](int d) {
            std::string t = "Direction: ";
            t += arah_nama(d);
            arah_l->set_text(t);
        });
    // On a phone the whole page is magnified; the movement controls stay
    // at their own size on screen.
    auto fit_controls = [page, joy, pad] {
        // On a phone this is 1 / 1.6 * 1.25 = 0.78; times the page's 1.6 magnification the
        // controls appear at 1.25 of their own size. In tablet mode they aren't scaled.
        float s = page->mode_tampilan() == ui::ModeTampilan::HP ? 1.0f / HP_SCALE * 1.25f : 1.0f;
        // The pivot is the point that stays put when the scale changes. An x of 0 holds the
        // joystick's left edge, and the pad's pivot lies 180 to the right, so both shrink towards
        // their own corner.
        joy->set_pivot_offset({0, 180});
        pad->set_pivot_offset({180, 180});
        joy->set_scale(s);
        pad->set_scale(s);
    };

    // ---- a framed panel over a blurred copy of the view ----
    ui::BingkaiPanel settings = UiGaya::bingkai_panel(page, 420, 0);
    auto blur = std::make_unique<BackdropBlur>();
    blur->set_anchors_and_offsets_preset(Preset::FullRect);
    settings.layer->add_child(std::move(blur));
    // add_child puts the blur last, which would draw it over the framed panel. Moving it to index
    // 0 places it behind.
    settings.layer->move_child(settings.layer->child(settings.layer->child_count() - 1), 0);
    title(settings.kolom, "Settings", 22);
    auto* music = settings.kolom->add<ui::Centang>("Music");
    music->set_pressed(true, true);
    music->warna_garis = UiGaya::KRIM;  // on the dark frame
    music->size_flags_h = size_flags::SHRINK_BEGIN;
    auto* note = settings.kolom->add<Label>("The view behind is a blurred, darkened copy taken when this panel opened.");
    note->set_autowrap(true);
    note->set_font_size(14);
    note->set_color(UiGaya::KRIM);
    auto* close = settings.kolom->add<Button>("Close");
    UiGaya::gaya_tombol_emas(close);
    // The layer's pointer is copied out because settings is a local that ends with this function,
    // while the button handlers run later.
    Control* sl = settings.layer;
    close->pressed.connect([sl] { sl->hide(); });
    h.open_panel->pressed.connect([sl] { sl->show(); });
    h.panel_layer = sl;

    h.menu = page->add<PopupMenu>();
    for (const char* m : {"Talk", "Shout", "Group", "Clan", "Whisper"}) h.menu->add_item(m);
    PopupMenu* menu = h.menu;
    Button* mb = h.menu_button;
    // The arrow is added again because set_text replaces the whole caption.
    menu->id_pressed.connect([mb, menu](int id) { mb->set_text(menu->item_text(id) + "  ▾"); });
    mb->pressed.connect([mb, menu] {
        // Read at the moment of the press, so the menu follows the button after a resize. It opens
        // flush with the button's left edge, 4 points below: a button at y 300 and 40 high puts it
        // at 344.
        Rect r = mb->global_rect();
        menu->popup({r.x, r.y + r.h + 4});
    });

    // The one place where fit_controls is called, so the movement controls get their scale when
    // the page is first resized and again at later changes.
    page->resized.connect([page, fit_controls] {
        fit_controls();
        UiGaya::muat_ulang_hp(*page);
    });
    // Called after the lists above have been added to the page.
    UiGaya::pasang_gulir_sentuh(*page);
    return h;
}

}  // namespace

// Builds both pages once, shows one of them and then stays in app.run(). Many handlers hold
// references to locals of this function, which works because those locals live until the run ends.
// Returns 0 after the help text, 1 if the app can't start, otherwise the result of run().
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Looked for before anything else, so help wins wherever it stands on the command line and no
    // window is opened for it.
    for (const auto& a : args)
        if (a == "--help" || a == "-h") {
            usage();
            return 0;
        }
    Options opt = parse(args);
    AppConfig config;
    config.title = "Pelwyn - widget gallery";
    config.width = opt.w;
    config.height = opt.h;
    config.args = args;
    App app(config);
    if (!app.ok()) return 1;
    app.set_clear_color(Color(0.05f, 0.04f, 0.035f));

    // Declared after app, so it is destroyed before it.
    Ui ui;
    ui.attach(app);
    Control& root = ui.root();

    // Backdrop: a dark warm gradient with a faint diagonal pattern.
    auto* back = root.add<Control>();
    back->mouse_filter = MouseFilter::Ignore;
    back->set_anchors_and_offsets_preset(Preset::FullRect);
    back->draw.connect([back](Canvas& c) {
        Vec2 s = back->size();
        const int bands = 24;
        for (int i = 0; i < bands; ++i) {
            // Runs from 0 in the top band to 1 in the bottom one, which ends at a colour of 0.06,
            // 0.04, 0.03.
            float t = (float)i / (bands - 1);
            c.fill_rect({0, s.y * i / bands, s.x, s.y / bands + 1},
                        Color(0.16f - 0.1f * t, 0.11f - 0.07f * t, 0.08f - 0.05f * t));
        }
        // Lines rise at 45 degrees from the bottom edge to the top. Starting at -s.y covers the
        // upper left corner, since that first line ends exactly there. A 1280 by 720 window gets
        // 44 lines.
        for (float x = -s.y; x < s.x; x += 46) {
            Vec2 line[2] = {{x, s.y}, {x + s.y, 0}};
            c.draw_polyline(line, Color(1, 0.85f, 0.5f, 0.025f), 10);
        }
    });

    // The main frame.
    auto* frame = root.add<PanelContainer>();
    frame->set_anchors_and_offsets_preset(Preset::FullRect, 20);
    auto* outer = frame->add<VBox>();
    outer->set_separation(12);
    auto* head = outer->add<HBox>();
    head->set_separation(12);
    auto* heading = title(head, "PELWYN  ·  Widget gallery", 26);
    heading->size_flags_h = size_flags::EXPAND_FILL;
    auto* hint = small(head, "Mouse, keyboard (Tab) and touch all work here.");
    hint->size_flags_v = size_flags::SHRINK_CENTER;
    auto* more = head->add<Button>("The game's look ▸");
    more->set_font_size(14);

    auto* cols = outer->add<HBox>();
    cols->set_separation(16);
    cols->size_flags_v = size_flags::EXPAND_FILL;

    // ---- column 1: buttons and toggles ----
    auto* c1frame = inset(cols);
    c1frame->set_custom_minimum_size({330, 0});
    auto* c1 = c1frame->add<VBox>();
    c1->set_separation(10);
    title(c1, "Buttons");
    // Shared by the handlers of the Attack and Auto-hunt buttons below.
    auto* status = small(c1, "Press something.");
    auto* row1 = c1->add<HBox>();
    auto* attack = row1->add<Button>("Attack");
    attack->tooltip_text = "A normal button";
    attack->size_flags_h = size_flags::EXPAND_FILL;
    auto* off = row1->add<Button>("Disabled");
    off->set_disabled(true);
    off->size_flags_h = size_flags::EXPAND_FILL;
    attack->pressed.connect([status] { status->set_text("Attack pressed."); });

    auto* row2 = c1->add<HBox>();
    auto* hunt = row2->add<Button>("Auto-hunt");
    hunt->set_toggle_mode(true);
    hunt->size_flags_h = size_flags::EXPAND_FILL;
    hunt->toggled.connect([status](bool on) { status->set_text(on ? "Auto-hunt on." : "Auto-hunt off."); });
    auto* gem_button = row2->add<Button>("Gem");
    gem_button->set_icon(gem(Color(0.4f, 0.8f, 1.0f), 40));
    gem_button->set_icon_max(22);
    gem_button->size_flags_h = size_flags::EXPAND_FILL;
    gem_button->tooltip_text = "A button with an icon";

    auto* flat = c1->add<Button>("Flat link button");
    flat->set_flat(true);
    flat->has_font_colors = true;
    // set_all comes first, as it would overwrite the separate hover colour.
    flat->font_colors.set_all(UiGaya::EMAS);
    flat->font_colors.hover = UiGaya::KRIM;
    flat->set_text_align(HAlign::Left);

    auto* names = c1->add<CheckBox>("Show player names");
    names->set_pressed(true, true);
    c1->add<CheckBox>("Sound effects");

    small(c1, "HUD buttons");
    auto* hud = c1->add<HBox>();
    hud->set_separation(10);
    const char* hud_text[] = {"B", "S", "M", "?"};
    const char* hud_tip[] = {"Bag", "Spells", "Map", "Help"};
    // hud_text and hud_tip are read with the same index, so keep both at four entries in the same
    // order.
    for (int i = 0; i < 4; ++i) {
        auto* b = hud->add<Button>(hud_text[i]);
        b->set_custom_minimum_size({56, 56});
        b->set_font_size(22);
        b->focus_mode = FocusMode::None;
        b->tooltip_text = hud_tip[i];
        hud_style(b, 28);
    }
    auto* menu_button = c1->add<Button>("Chat mode  ▾");
    // A child of the root and not of the column, so the column's layout gives it no space and it
    // can open at window coordinates.
    auto* menu = root.add<PopupMenu>();
    for (const char* m : {"Talk", "Shout", "Group", "Clan", "Whisper"}) menu->add_item(m);
    menu->id_pressed.connect([menu_button, menu](int id) { menu_button->set_text(menu->item_text(id) + "  ▾"); });
    menu_button->pressed.connect([menu_button, menu] {
        Rect r = menu_button->global_rect();
        menu->popup({r.x, r.y + r.h + 4});
    });

    small(c1, "Belt (drag a gem onto another cell)");
    // Created here for its place in the column; its cells are added further down, where the gem
    // colours are defined.
    auto* belt = c1->add<GridContainer>();
    belt->set_columns(5);
    belt->set_separation(4, 4);

    // ---- column 2: fields, values and bars ----
    auto* c2frame = inset(cols);
    c2frame->set_custom_minimum_size({360, 0});
    auto* c2 = c2frame->add<VBox>();
    c2->set_separation(8);
    title(c2, "Fields and values");
    auto* name_label = c2->add<Label>("Name");
    name_label->set_color(UiGaya::KRIM);
    auto* name = c2->add<LineEdit>();
    name->set_placeholder("tap to type");
    name->set_max_length(16);
    name->set_custom_minimum_size({0, 44});
    auto* pass = c2->add<LineEdit>();
    pass->set_placeholder("Password");
    pass->set_secret(true);
    pass->set_text("hunter2");
    pass->set_custom_minimum_size({0, 44});

    auto* vol_row = c2->add<HBox>();
    auto* vol_label = vol_row->add<Label>("Volume");
    vol_label->set_custom_minimum_size({70, 0});
    auto* vol = vol_row->add<Slider>();
    vol->size_flags_h = size_flags::EXPAND_FILL;
    vol->set_range(0, 100, 5);
    vol->set_value(70);
    auto* vol_value = vol_row->add<Label>("70");
    vol_value->set_custom_minimum_size({36, 0});
    vol_value->set_align(HAlign::Right);
    // The cast drops any fraction. The label starts with a typed "70" because set_value ran before
    // this handler was connected, so change both numbers together.
    vol->value_changed.connect([vol_value](double v) { vol_value->set_text(std::to_string((int)v)); });

    struct BarDef {
        const char* name;
        double value;
        Color color;
    };
    for (const BarDef& bd : {BarDef{"HP", 82, Color(0.85f, 0.22f, 0.2f)}, BarDef{"MP", 45, Color(0.25f, 0.45f, 0.95f)},
                             BarDef{"EXP", 17, Color(0.45f, 0.8f, 0.3f)}}) {
        auto* row = c2->add<HBox>();
        auto* l = row->add<Label>(bd.name);
        l->set_custom_minimum_size({40, 0});
        l->set_font_size(15);
        auto* bar = row->add<ProgressBar>();
        bar->size_flags_h = size_flags::EXPAND_FILL;
        bar->size_flags_v = size_flags::SHRINK_CENTER;
        bar->set_custom_minimum_size({0, 22});
        bar->set_value(bd.value);
        bar->fill_color = bd.color;
        StyleBox f;
        // The fill style is plain white; the bar's own colour is given through fill_color.
        f.set_bg(colors::white).set_radius_all(5).set_margin_all(0);
        bar->fill = make_style(f);
    }
    auto* cut = c2->add<Label>("A very long item name that is cut with an ellipsis at the end");
    cut->set_ellipsis(true);
    cut->tooltip_text = cut->text();
    // The label has to notice the mouse for its tooltip to appear, which matters here because the
    // tooltip holds the full text that the ellipsis cuts.
    cut->mouse_filter = MouseFilter::Pass;
    auto* wrap = c2->add<Label>(
        "Word wrap: this text breaks into lines at spaces so that it fits the width of its column.");
    wrap->set_autowrap(true);
    wrap->set_font_size(14);
    wrap->set_color(Color(0.85f, 0.82f, 0.75f));
    auto* pic_row = c2->add<HBox>();
    pic_row->set_separation(8);
    for (Color c : {Color(0.9f, 0.3f, 0.3f), Color(0.3f, 0.9f, 0.45f), Color(0.95f, 0.8f, 0.3f)}) {
        auto* tr = pic_row->add<TextureRect>();
        tr->set_texture(gem(c, 64));
        tr->set_expand(true);
        tr->set_custom_minimum_size({44, 44});
    }
    auto* swatch = pic_row->add<ColorRect>(Color(0.85f, 0.68f, 0.32f, 0.8f));
    swatch->radius = 6;
    swatch->set_custom_minimum_size({44, 44});
    swatch->size_flags_v = size_flags::SHRINK_CENTER;
    auto* quest = c2->add<RichTextLabel>();
    quest->set_scroll_active(false);
    quest->set_font_size(14);
    quest->append_text("[color=gold][b]Quest:[/b][/color] bring [color=#ff8c7a]3 red gems[/color] to the smith "
                       "in [u]Lowmarsh[/u] before nightfall.");

    // ---- column 3: tabs with chat, bag and a scrolling list ----
    auto* tabs = cols->add<TabContainer>();
    // The first two columns have just a minimum width, so this one takes the space that is left.
    tabs->size_flags_h = size_flags::EXPAND_FILL;

    auto* chat = tabs->add_tab<VBox>("Chat");
    auto* log = chat->add<RichTextLabel>();
    log->size_flags_v = size_flags::EXPAND_FILL;
    log->set_font_size(15);
    // Keeps the newest line in view as messages are added.
    log->scroll_following = true;
    log->append_text("[color=#f2d27a]Welcome to Pelwyn.[/color]\n");
    log->append_text("[color=#9fd0ff]Aria whispers:[/color] meet me at the [b]north gate[/b].\n");
    log->append_text("[color=#ff8c7a]You are hit for 12 damage.[/color]\n");
    log->append_text("[color=#b0e57c]Group:[/color] [i]ready when you are[/i]\n");
    // Only the inner text is escaped. The outer colour tags must stay outside the call, or they
    // would be printed too.
    log->append_text("[color=#ffffff]" + RichTextLabel::escape("Server text stays literal: [color=red]not red[/color] [b]") +
                     "[/color]\n");
    log->append_text("[color=#c8c8c8]Visit [url=https://example.org]the guide[/url] for help.[/color]\n");
    auto* chat_row = chat->add<HBox>();
    auto* chat_field = chat_row->add<LineEdit>();
    chat_field->set_placeholder("Type a message");
    chat_field->size_flags_h = size_flags::EXPAND_FILL;
    auto* send = chat_row->add<Button>("Send");
    // Pressing Send doesn't take the focus from the message field, so typing can go on.
    send->focus_mode = FocusMode::None;
    // One action for both Enter and the button. It captures two pointers by copy, so the copies
    // held by the two signals act on the same field and log.
    auto send_line = [log, chat_field] {
        // Stops an empty line from being logged; a message of spaces still goes through.
        if (chat_field->text().empty()) return;
        // Escaping makes typed tags appear as text: "[b]hi" shows as typed and doesn't turn the
        // log bold.
        log->append_text("[color=#ffe9bf]" + RichTextLabel::escape("You: " + chat_field->text()) + "[/color]\n");
        chat_field->clear();
    };
    chat_field->text_submitted.connect([send_line](const std::string&) { send_line(); });
    send->pressed.connect(send_line);

    auto* bag = tabs->add_tab<VBox>("Bag");
    small(bag, "Drag a gem onto another cell.");
    auto* grid = bag->add<GridContainer>();
    grid->set_columns(6);
    grid->set_separation(4, 4);
    const Color gems[] = {Color(0.9f, 0.3f, 0.3f), Color(0.3f, 0.6f, 1), Color(0.3f, 0.9f, 0.45f), Color(0.95f, 0.8f, 0.3f),
                          Color(0.8f, 0.4f, 0.95f)};
    // Every third cell gets a gem: 0, 3, 6, 9, 12 and 15, with colours 0 to 4 and then 0 again.
    // The modulo keeps the index within the five colours.
    for (int i = 0; i < 18; ++i) grid->add<Slot>(i, i % 3 == 0 ? gem(gems[(i / 3) % 5], 48) : nullptr);
    // Cells 1, 5 and 9 get colours 3, 2 and 1. Belt and bag use the same Slot class, so gems can
    // be dragged between them. Numbers from 100 up keep the belt's cells apart from the bag's.
    for (int i = 0; i < 10; ++i) belt->add<Slot>(100 + i, i % 4 == 1 ? gem(gems[(i + 2) % 5], 48) : nullptr);

    auto* list_page = tabs->add_tab<ScrollContainer>("List");
    auto* list = list_page->add<VBox>();
    list->set_separation(6);
    list->size_flags_h = size_flags::EXPAND_FILL;
    const char* heroes[] = {"Aria", "Borin", "Cael", "Dara", "Eryn", "Fenn", "Gwyn", "Hale", "Isolde", "Joren",
                            "Kestra", "Lune"};
    // Goes through the twelve names twice, with the suffix telling the second round apart. Levels
    // rise from 10 to 79.
    for (int i = 0; i < 24; ++i) {
        auto* row = list->add<HBox>();
        std::string hero = heroes[i % 12];
        if (i >= 12) hero += " the Younger";
        auto* n = row->add<Button>(hero);
        n->set_text_align(HAlign::Left);
        n->size_flags_h = size_flags::EXPAND_FILL;
        auto* lv = row->add<Label>("Lv " + std::to_string(10 + i * 3));
        lv->set_custom_minimum_size({60, 0});
    }
    // Done after the three tabs exist. The upper limit of 2 must grow if a tab is added.
    tabs->set_current_tab(std::clamp(opt.tab, 0, 2));

    // ---- bottom: a blinking hint ----
    auto* foot = outer->add<HBox>();
    auto* blink = foot->add<Label>("Tap anywhere to continue");
    blink->set_font_size(20);
    blink->set_color(UiGaya::KRIM);
    blink->set_outline(3, Color(0.1f, 0.05f, 0.0f, 0.9f));
    blink->set_shadow(Color(0, 0, 0, 0.6f), {2, 2});
    blink->size_flags_h = size_flags::EXPAND_FILL;
    blink->set_align(HAlign::Center);
    // Two steps of 0.9 seconds, down to 0.35 and back to full, make a 1.8 second cycle. Ending at
    // the starting opacity avoids a jump at the repeat.
    ui.create_tween()
        ->set_loops(0)
        .tween_property(blink, TweenProperty::Opacity, 0.35f, 0.9)
        .tween_property(blink, TweenProperty::Opacity, 1.0f, 0.9);

    // Judged once from the requested size: 800 by 360 counts as a phone, 1280 by 720 doesn't.
    // Resizing the window later doesn't change it.
    const bool hp = std::min(opt.w, opt.h) < 600;
    HalamanGaya gaya = build_game_look(root, hp);
    // Switches between page 0 and page 1. Just the second page on a phone is magnified, so the
    // scale must be set back for the first. Both menus are closed because one left open would
    // belong to a button that is no longer shown.
    auto show_page = [frame, menu, &gaya, &app, hp](int n) {
        app.set_content_scale(hp && n == 1 ? HP_SCALE : 1.0f);
        frame->set_visible(n == 0);
        gaya.page->set_visible(n == 1);
        menu->close();
        gaya.menu->close();
    };
    more->pressed.connect([show_page] { show_page(1); });
    gaya.back->pressed.connect([show_page] { show_page(0); });
    // Sets the starting state, since both pages were built without choosing which one is visible.
    show_page(std::clamp(opt.page, 0, 1));

    // The version notice, as the front screen shows it.
    auto* versi = root.add<ui::CekVersi>();
    versi->lanjut.connect([] { log_line("[galeri] version check: go on"); });

    // Scripted states for looking at screenshots.
    Timers::main().after(0.2, [&] {
        if (opt.versi) {
            unduh::Pemberitahuan p;
            p.judul = "Update Available";
            p.pesan = "A new version of Pelwyn is available.";
            p.info = "Your version: ";
            p.info += unduh::PeriksaVersi::versi_aplikasi();
            p.info += "   •   Latest version: 9.9";
            p.url = "https://example.org/pelwyn";
            p.terbaru = "9.9";
            versi->tampilkan(p);
        }
        // Emits the signal itself, so the menu opens through the same handler as a real press, on
        // the button of the chosen page.
        if (opt.menu) (opt.page == 1 ? gaya.menu_button : menu_button)->pressed.emit();
        if (opt.panel && opt.page == 1) gaya.panel_layer->show();
        if (opt.hold && opt.page == 1) {
            // Two fingers, as a player walking with either control would.
            InputEvent t;
            t.type = InputType::TouchDown;
            // Different index values make these two separate fingers. Only the touch-down events
            // are sent, so both controls stay held for the screenshots.
            t.index = 0;
            // The offset is given in the joystick's own coordinates, and to_global converts it
            // with whatever scale the control has. From the centre, 60 up and 14 to the right
            // reads as up.
            t.pos = gaya.joy->to_global(gaya.joy->size() * 0.5f + Vec2{14, -60});
            ui.handle_input(t);
            t.index = 1;
            // 60 to the right of the centre lands on the right arm.
            t.pos = gaya.pad->to_global(gaya.pad->size() * 0.5f + Vec2{60, 4});
            ui.handle_input(t);
        }
        if (opt.tip) {
            // Movement without a button press, so the tooltip can appear while Attack stays
            // unpressed.
            InputEvent move;
            move.type = InputType::MouseMotion;
            move.pos = attack->global_rect().center();
            ui.handle_input(move);
        }
        if (!opt.type.empty()) {
            // Focus comes first because the text event carries no position and goes to the focused
            // field.
            name->grab_focus();
            InputEvent text;
            text.type = InputType::Text;
            text.text = opt.type;
            ui.handle_input(text);
        }
    });
    // The timers are set before run(), which doesn't return until the app quits; the last shot is
    // what ends it.
    schedule_shots(app, opt);
    return app.run();
}
