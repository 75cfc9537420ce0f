// Widget gallery: every interface control on one screen, in the game's look,
// usable with mouse, keyboard and touch.
//
//   pelwyn-galeri [--size WxH] [--shot PATH --wait S --shots N]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "mesin/app.h"
#include "mesin/canvas.h"
#include "mesin/containers.h"
#include "mesin/control.h"
#include "mesin/image.h"
#include "mesin/line_edit.h"
#include "mesin/log.h"
#include "mesin/rich_text.h"
#include "mesin/texture.h"
#include "mesin/timers.h"
#include "mesin/tween.h"
#include "mesin/widgets.h"

using namespace mesin;

namespace {

const Color GOLD(0.85f, 0.68f, 0.32f);
const Color CREAM(1, 0.93f, 0.75f);
const Color TITLE(0.95f, 0.82f, 0.45f);

void usage() {
    std::puts(
        "pelwyn-galeri [options]\n"
        "  --size WxH    window size in screen points (e.g. 800x360 for a phone)\n"
        "  --shot PATH   save a screenshot (PNG) after --wait seconds, then quit\n"
        "  --wait S      seconds before the first screenshot (default 1.0)\n"
        "  --shots N     number of screenshots, 0.09 s apart (default 1)\n"
        "  --tab N       show tab N of the right column (0 chat, 1 bag, 2 list)\n"
        "  --menu        open the chat mode menu\n"
        "  --tip         hover the Attack button until its tooltip shows\n"
        "  --type TEXT   type TEXT into the name field (focused)\n"
        "  --help        this text");
}

struct Options {
    int w = 1280, h = 720;
    std::string shot;
    double wait = 1.0;
    int shots = 1;
    int tab = 0;
    bool menu = false, tip = false;
    std::string type;
};

Options parse(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool more = i + 1 < args.size();
        if (a == "--size" && more) {
            int w = 0, h = 0;
            if (std::sscanf(args[++i].c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
                o.w = w;
                o.h = h;
            }
        } else if (a == "--shot" && more) {
            o.shot = args[++i];
        } else if (a == "--wait" && more) {
            o.wait = std::max(0.0, std::atof(args[++i].c_str()));
        } else if (a == "--shots" && more) {
            o.shots = std::max(1, std::atoi(args[++i].c_str()));
        } else if (a == "--tab" && more) {
            o.tab = std::atoi(args[++i].c_str());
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

std::string shot_path(const std::string& path, int n, int k) {
    if (n == 1) return path;
    std::string base = path;
    if (base.size() >= 4 && base.compare(base.size() - 4, 4, ".png") == 0) base.resize(base.size() - 4);
    base += "_";
    base += std::to_string(k);
    base += ".png";
    return base;
}

void schedule_shots(App& app, const Options& o) {
    if (o.shot.empty()) return;
    for (int k = 0; k < o.shots; ++k) {
        Timers::main().after(o.wait + 0.09 * k, [&app, o, k] {
            app.after_next_draw([&app, o, k](Canvas&) {
                std::string p = shot_path(o.shot, o.shots, k);
                if (app.save_screenshot(p)) log_line("[shot] disimpan ke " + p);
                if (k == o.shots - 1) app.quit(0);
            });
        });
    }
}

// A small picture drawn in code: a gem of the given colour.
std::shared_ptr<Texture> gem(Color c, int size = 40) {
    Image img(size, size);
    float r = size * 0.42f, cx = size * 0.5f, cy = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = (x + 0.5f - cx) / r, dy = (y + 0.5f - cy) / r;
            float d = std::fabs(dx) + std::fabs(dy);  // a diamond
            if (d > 1) continue;
            float light = 0.55f + 0.45f * (1 - d) + (dx < 0 && dy < 0 ? 0.25f : 0.0f);
            img.set_pixel(x, y, {Color::to8(c.r * light), Color::to8(c.g * light), Color::to8(c.b * light),
                                 (uint8_t)(d > 0.93f ? 160 : 255)});
        }
    return Texture::from_image(std::move(img), {.linear = true});
}

Label* title(Control* parent, const std::string& text, int size = 20) {
    auto* l = parent->add<Label>(text);
    l->set_font_size(size);
    l->set_color(TITLE);
    l->set_outline(2, Color(0, 0, 0, 0.8f));
    return l;
}

Label* small(Control* parent, const std::string& text) {
    auto* l = parent->add<Label>(text);
    l->set_font_size(13);
    l->set_color(Color(0.68f, 0.68f, 0.68f));
    return l;
}

// An inset frame holding `content` (returns the frame).
PanelContainer* inset(Control* parent) {
    auto* p = parent->add<PanelContainer>();
    StyleBox s;
    s.set_bg(Color(0.13f, 0.11f, 0.09f, 0.95f)).set_radius_all(6).set_border_all(2, Color(0.8f, 0.65f, 0.35f, 0.55f))
        .set_margin_all(10);
    p->set_style(make_style(s));
    return p;
}

// The HUD's round translucent button.
void hud_style(Button* b, float radius) {
    StyleBox s;
    s.set_bg(Color(0, 0, 0, 0.45f)).set_radius_all(radius).set_border_all(2, Color(1, 1, 1, 0.25f)).set_margin_all(4);
    StyleBox p = s;
    p.set_bg(Color(0, 0, 0, 0.75f));
    b->styles.set_all(make_style(s));
    b->styles.pressed = make_style(p);
    b->styles.focus = nullptr;
    b->has_font_colors = true;
    b->font_colors.set_all(Color(1, 1, 1, 0.9f));
}

// A bag cell that can be dragged onto another cell.
class Slot : public PanelContainer {
public:
    Slot(int index, std::shared_ptr<Texture> icon) : _index(index) {
        set_custom_minimum_size({54, 54});
        StyleBox s;
        s.set_bg(Color(0.16f, 0.12f, 0.08f, 0.92f)).set_radius_all(6).set_border_all(1, Color(1, 1, 1, 0.18f))
            .set_margin_all(5);
        set_style(make_style(s));
        _pic = add<TextureRect>();
        _pic->set_expand(true);
        _pic->mouse_filter = MouseFilter::Ignore;
        _pic->set_texture(std::move(icon));
        tooltip_text = _pic->texture() ? "A gem (drag it to another cell)" : "";
        drag_ended.connect([this](bool) { _pic->set_modulate(colors::white); });
    }

protected:
    std::any _get_drag_data(Vec2) override {
        if (!_pic->texture()) return {};
        auto pv = std::make_unique<TextureRect>();
        pv->set_expand(true);
        pv->set_texture(_pic->texture());
        pv->set_size({54, 54});
        pv->set_position({-27, -27});
        pv->set_modulate(Color(1, 1, 1, 0.75f));
        set_drag_preview(std::move(pv));
        _pic->set_modulate(Color(1, 1, 1, 0.3f));
        return std::any(this);
    }
    bool _can_drop_data(Vec2, const std::any& d) override {
        auto* from = std::any_cast<Slot*>(&d);
        bool ok = from && *from != this;
        set_self_modulate(ok ? Color(1.45f, 1.4f, 1.05f) : colors::white);
        _lit = ok ? 0.12 : 0;
        set_process(ok);
        return ok;
    }
    void _drop_data(Vec2, const std::any& d) override {
        Slot* from = std::any_cast<Slot*>(d);
        auto a = _pic->texture();
        _pic->set_texture(from->_pic->texture());
        from->_pic->set_texture(a);
        tooltip_text = _pic->texture() ? "A gem (drag it to another cell)" : "";
        from->tooltip_text = from->_pic->texture() ? "A gem (drag it to another cell)" : "";
        set_self_modulate(colors::white);
    }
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
    double _lit = 0;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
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
            float t = (float)i / (bands - 1);
            c.fill_rect({0, s.y * i / bands, s.x, s.y / bands + 1},
                        Color(0.16f - 0.1f * t, 0.11f - 0.07f * t, 0.08f - 0.05f * t));
        }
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

    auto* cols = outer->add<HBox>();
    cols->set_separation(16);
    cols->size_flags_v = size_flags::EXPAND_FILL;

    // ---- column 1: buttons and toggles ----
    auto* c1frame = inset(cols);
    c1frame->set_custom_minimum_size({330, 0});
    auto* c1 = c1frame->add<VBox>();
    c1->set_separation(10);
    title(c1, "Buttons");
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
    flat->font_colors.set_all(GOLD);
    flat->font_colors.hover = CREAM;
    flat->set_text_align(HAlign::Left);

    auto* names = c1->add<CheckBox>("Show player names");
    names->set_pressed(true, true);
    c1->add<CheckBox>("Sound effects");

    small(c1, "HUD buttons");
    auto* hud = c1->add<HBox>();
    hud->set_separation(10);
    const char* hud_text[] = {"B", "S", "M", "?"};
    const char* hud_tip[] = {"Bag", "Spells", "Map", "Help"};
    for (int i = 0; i < 4; ++i) {
        auto* b = hud->add<Button>(hud_text[i]);
        b->set_custom_minimum_size({56, 56});
        b->set_font_size(22);
        b->focus_mode = FocusMode::None;
        b->tooltip_text = hud_tip[i];
        hud_style(b, 28);
    }
    auto* menu_button = c1->add<Button>("Chat mode  ▾");
    auto* menu = root.add<PopupMenu>();
    for (const char* m : {"Talk", "Shout", "Group", "Clan", "Whisper"}) menu->add_item(m);
    menu->id_pressed.connect([menu_button, menu](int id) { menu_button->set_text(menu->item_text(id) + "  ▾"); });
    menu_button->pressed.connect([menu_button, menu] {
        Rect r = menu_button->global_rect();
        menu->popup({r.x, r.y + r.h + 4});
    });

    small(c1, "Belt (drag a gem onto another cell)");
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
    name_label->set_color(CREAM);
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
        f.set_bg(colors::white).set_radius_all(5).set_margin_all(0);
        bar->fill = make_style(f);
    }
    auto* cut = c2->add<Label>("A very long item name that is cut with an ellipsis at the end");
    cut->set_ellipsis(true);
    cut->tooltip_text = cut->text();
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
    tabs->size_flags_h = size_flags::EXPAND_FILL;

    auto* chat = tabs->add_tab<VBox>("Chat");
    auto* log = chat->add<RichTextLabel>();
    log->size_flags_v = size_flags::EXPAND_FILL;
    log->set_font_size(15);
    log->scroll_following = true;
    log->append_text("[color=#f2d27a]Welcome to Pelwyn.[/color]\n");
    log->append_text("[color=#9fd0ff]Aria whispers:[/color] meet me at the [b]north gate[/b].\n");
    log->append_text("[color=#ff8c7a]You are hit for 12 damage.[/color]\n");
    log->append_text("[color=#b0e57c]Group:[/color] [i]ready when you are[/i]\n");
    log->append_text("[color=#ffffff]" + RichTextLabel::escape("Server text stays literal: [color=red]not red[/color] [b]") +
                     "[/color]\n");
    log->append_text("[color=#c8c8c8]Visit [url=https://example.org]the guide[/url] for help.[/color]\n");
    auto* chat_row = chat->add<HBox>();
    auto* chat_field = chat_row->add<LineEdit>();
    chat_field->set_placeholder("Type a message");
    chat_field->size_flags_h = size_flags::EXPAND_FILL;
    auto* send = chat_row->add<Button>("Send");
    send->focus_mode = FocusMode::None;
    auto send_line = [log, chat_field] {
        if (chat_field->text().empty()) return;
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
    for (int i = 0; i < 18; ++i) grid->add<Slot>(i, i % 3 == 0 ? gem(gems[(i / 3) % 5], 48) : nullptr);
    for (int i = 0; i < 10; ++i) belt->add<Slot>(100 + i, i % 4 == 1 ? gem(gems[(i + 2) % 5], 48) : nullptr);

    auto* list_page = tabs->add_tab<ScrollContainer>("List");
    auto* list = list_page->add<VBox>();
    list->set_separation(6);
    list->size_flags_h = size_flags::EXPAND_FILL;
    const char* heroes[] = {"Aria", "Borin", "Cael", "Dara", "Eryn", "Fenn", "Gwyn", "Hale", "Isolde", "Joren",
                            "Kestra", "Lune"};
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
    tabs->set_current_tab(std::clamp(opt.tab, 0, 2));

    // ---- bottom: a blinking hint ----
    auto* foot = outer->add<HBox>();
    auto* blink = foot->add<Label>("Tap anywhere to continue");
    blink->set_font_size(20);
    blink->set_color(CREAM);
    blink->set_outline(3, Color(0.1f, 0.05f, 0.0f, 0.9f));
    blink->set_shadow(Color(0, 0, 0, 0.6f), {2, 2});
    blink->size_flags_h = size_flags::EXPAND_FILL;
    blink->set_align(HAlign::Center);
    ui.create_tween()
        ->set_loops(0)
        .tween_property(blink, TweenProperty::Opacity, 0.35f, 0.9)
        .tween_property(blink, TweenProperty::Opacity, 1.0f, 0.9);

    // Scripted states for looking at screenshots.
    Timers::main().after(0.2, [&] {
        if (opt.menu) menu_button->pressed.emit();
        if (opt.tip) {
            InputEvent move;
            move.type = InputType::MouseMotion;
            move.pos = attack->global_rect().center();
            ui.handle_input(move);
        }
        if (!opt.type.empty()) {
            name->grab_focus();
            InputEvent text;
            text.type = InputType::Text;
            text.text = opt.type;
            ui.handle_input(text);
        }
    });
    schedule_shots(app, opt);
    return app.run();
}
