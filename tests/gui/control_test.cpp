// The control tree without a window: layout, minimum sizes, scale, the lazy
// layout pass, removal, groups, tweens and the rich-text markup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/containers.h"
#include "gui/control.h"
#include "gui/rich_text.h"
#include "gui/tween.h"
#include "gui/widgets.h"
#include "mesin/font.h"

using namespace mesin;
using namespace gui;

namespace {

Control* sized(Control* parent, Vec2 min, int hflags = size_flags::FILL, int vflags = size_flags::FILL) {
    auto* c = parent->add<Control>();
    c->set_custom_minimum_size(min);
    c->size_flags_h = hflags;
    c->size_flags_v = vflags;
    return c;
}

void expect_rect(const Control* c, Rect want) {
    Rect r = c->global_rect();
    EXPECT_NEAR(r.x, want.x, 0.01) << c->name;
    EXPECT_NEAR(r.y, want.y, 0.01) << c->name;
    EXPECT_NEAR(r.w, want.w, 0.01) << c->name;
    EXPECT_NEAR(r.h, want.h, 0.01) << c->name;
}

InputEvent press(Vec2 p, bool down) {
    InputEvent e;
    e.type = InputType::MouseButton;
    e.button = mouse::LEFT;
    e.pressed = down;
    e.pos = p;
    return e;
}

}  // namespace

TEST(ControlLayout, NestedBoxGridMarginMatchesHandComputedRects) {
    Ui ui;
    ui.set_view_size({800, 600});
    // margin (10 all round) at the top-left, holding a column (spacing 4) of:
    //   a 100 x 20 bar, a row (spacing 6) of [50 x 30, expanding, 40 x 10 centred], a 2-column grid.
    auto* margin = ui.root().add<MarginContainer>();
    margin->set_margin_all(10);
    margin->set_position({20, 30});
    margin->set_size({400, 0});  // height from the content
    auto* col = margin->add<VBox>();
    col->set_separation(4);
    auto* bar = sized(col, {100, 20});
    auto* row = col->add<HBox>();
    row->set_separation(6);
    auto* a = sized(row, {50, 30});
    auto* b = sized(row, {0, 0}, size_flags::EXPAND_FILL);
    auto* c = sized(row, {40, 10}, size_flags::FILL, size_flags::SHRINK_CENTER);
    auto* grid = col->add<GridContainer>();
    grid->set_columns(2);
    grid->set_separation(8, 2);
    auto* g0 = sized(grid, {60, 12});
    auto* g1 = sized(grid, {30, 25});
    auto* g2 = sized(grid, {10, 5});
    const char* names[] = {"margin", "col", "bar", "row", "a", "b", "c", "grid", "g0", "g1", "g2"};
    Control* all[] = {margin, col, bar, row, a, b, c, grid, g0, g1, g2};
    for (int i = 0; i < 11; ++i) all[i]->name = names[i];
    ui.update_layout();

    // Column: x 30, y 40, width 400 - 20 = 380; height 20 + 4 + 30 + 4 + (25 + 2 + 5) = 90;
    // its minimum width is the row's 50 + 0 + 40 + 2 x 6 = 102.
    EXPECT_EQ(margin->combined_minimum_size(), Vec2(102 + 20, 90 + 20));
    expect_rect(margin, {20, 30, 400, 110});
    expect_rect(col, {30, 40, 380, 90});
    expect_rect(bar, {30, 40, 380, 20});
    expect_rect(row, {30, 64, 380, 30});
    expect_rect(a, {30, 64, 50, 30});
    expect_rect(b, {86, 64, 380 - 50 - 40 - 12, 30});
    expect_rect(c, {30 + 380 - 40, 64 + 10, 40, 10});
    // Grid: columns 60 and 30 wide, rows 25 and 5 high.
    expect_rect(grid, {30, 98, 380, 32});
    expect_rect(g0, {30, 98, 60, 25});
    expect_rect(g1, {30 + 68, 98, 30, 25});
    expect_rect(g2, {30, 98 + 27, 60, 5});

    // Hiding a row member gives its room to the others.
    a->hide();
    ui.update_layout();
    expect_rect(b, {30, 64, 380 - 40 - 6, 10});  // the row is as high as c now
}

TEST(ControlLayout, ExpandSharesByRatioAndRespectsMinimums) {
    struct Case {
        const char* what;
        float min_a, ratio_a, min_b, ratio_b;
        float want_a, want_b;
    };
    // A 300 wide row, no spacing, two expanding children.
    const Case cases[] = {
        {"equal ratios give equal sizes whatever the minimums", 10, 1, 100, 1, 150, 150},
        {"ratios 1:2", 0, 1, 0, 2, 100, 200},
        {"a minimum above its share is kept, the other takes the rest", 250, 1, 0, 1, 250, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ui ui;
        auto* row = ui.root().add<HBox>();
        row->set_separation(0);
        row->set_size({300, 10});
        auto* a = sized(row, {c.min_a, 10}, size_flags::EXPAND_FILL);
        a->stretch_ratio = c.ratio_a;
        auto* b = sized(row, {c.min_b, 10}, size_flags::EXPAND_FILL);
        b->stretch_ratio = c.ratio_b;
        ui.update_layout();
        EXPECT_EQ(a->size().x, c.want_a);
        EXPECT_EQ(b->size().x, c.want_b);
        EXPECT_EQ(b->position().x, c.want_a);
    }
}

TEST(ControlLayout, MinimumSizeFromContentAndItsSignal) {
    Ui ui;
    auto font = Font::interface_font(16);
    ASSERT_TRUE(font);
    auto* panel = ui.root().add<PanelContainer>();
    StyleBox s;
    s.set_margin_all(8);
    panel->set_style(make_style(s));
    auto* label = panel->add<Label>("Hello");
    int changes = 0;
    panel->minimum_size_changed.connect([&] { ++changes; });
    ui.update_layout();
    Vec2 text = font->measure("Hello");
    EXPECT_EQ(panel->combined_minimum_size(), Vec2(text.x + 16, text.y + 16));
    EXPECT_EQ(panel->size(), panel->combined_minimum_size());
    changes = 0;
    label->set_text("Hello, traveller");
    ui.update_layout();
    EXPECT_EQ(changes, 1);
    EXPECT_NEAR(panel->size().x, font->measure("Hello, traveller").x + 16, 0.01);
    // A custom minimum size larger than the content wins.
    label->set_custom_minimum_size({400, 0});
    ui.update_layout();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(panel->size().x, 416);
    // Setting the same text again changes nothing.
    label->set_text("Hello, traveller");
    ui.update_layout();
    EXPECT_EQ(changes, 2);
}

TEST(ControlLayout, AnchorPresetsAndGrowth) {
    struct Case {
        Preset p;
        Rect want;  // in a 800 x 600 view, a 100 x 50 control, margin 10
    };
    const Case cases[] = {
        {Preset::TopLeft, {10, 10, 100, 50}},        {Preset::TopRight, {690, 10, 100, 50}},
        {Preset::BottomLeft, {10, 540, 100, 50}},    {Preset::BottomRight, {690, 540, 100, 50}},
        {Preset::Center, {350, 275, 100, 50}},       {Preset::CenterBottom, {350, 540, 100, 50}},
        {Preset::FullRect, {10, 10, 780, 580}},      {Preset::TopWide, {10, 10, 780, 50}},
        {Preset::RightWide, {690, 10, 100, 580}},
    };
    for (const Case& c : cases) {
        Ui ui;
        ui.set_view_size({800, 600});
        auto* x = ui.root().add<Control>();
        x->set_custom_minimum_size({100, 50});
        x->set_anchors_and_offsets_preset(c.p, 10);
        ui.update_layout();
        SCOPED_TRACE((int)c.p);
        expect_rect(x, c.want);
    }
    // A centred control grows both ways when its content grows; a right-anchored one to the left.
    Ui ui;
    ui.set_view_size({800, 600});
    auto* mid = ui.root().add<Control>();
    mid->set_custom_minimum_size({100, 50});
    mid->set_anchors_and_offsets_preset(Preset::Center);
    auto* right = ui.root().add<Control>();
    right->set_custom_minimum_size({100, 50});
    right->set_anchors_and_offsets_preset(Preset::TopRight);
    ui.update_layout();
    mid->set_custom_minimum_size({200, 50});
    right->set_custom_minimum_size({200, 50});
    ui.update_layout();
    expect_rect(mid, {300, 275, 200, 50});
    expect_rect(right, {600, 0, 200, 50});
    // The view resizing moves anchored controls.
    ui.set_view_size({1000, 600});
    ui.update_layout();
    expect_rect(mid, {400, 275, 200, 50});
}

TEST(ControlLayout, ScaleWithPivotAppliesToDrawingAndHitTestNotLayout) {
    Ui ui;
    ui.set_view_size({800, 600});
    auto* col = ui.root().add<VBox>();
    col->set_separation(0);
    auto* big = sized(col, {200, 100});
    auto* next = sized(col, {200, 40});
    big->set_pivot_offset({100, 50});  // its centre
    big->set_scale(0.5f);
    auto* inner = big->add<Control>();  // covers the right half of `big`
    inner->set_anchors(0.5f, 0, 1, 1);
    ui.update_layout();
    // Layout is unchanged by the scale...
    EXPECT_EQ(next->position().y, 100);
    // ...the rectangle on screen shrinks about the centre, children with it.
    expect_rect(big, {50, 25, 100, 50});
    expect_rect(inner, {100, 25, 50, 50});
    EXPECT_EQ(ui.control_at({120, 40}), inner);
    EXPECT_EQ(ui.control_at({60, 40}), big);
    EXPECT_EQ(ui.control_at({20, 10}), col);  // inside big's unscaled rect only
    // A scaled parent scales what is inside it, all the way down.
    col->set_scale(2.0f);
    ui.update_layout();
    expect_rect(inner, {200, 50, 100, 100});
}

TEST(ControlLayout, StaticTreeLaysOutOnlyWhenSomethingChanges) {
    Ui ui;
    auto* col = ui.root().add<VBox>();
    for (int i = 0; i < 50; ++i) col->add<Label>("row " + std::to_string(i));
    ui.process(0.016);
    int64_t passes = ui.layout_passes();
    for (int i = 0; i < 30; ++i) ui.process(0.016);
    EXPECT_EQ(ui.layout_passes(), passes);
    static_cast<Label*>(col->child(3))->set_text("changed");
    ui.process(0.016);
    EXPECT_EQ(ui.layout_passes(), passes + 1);
}

TEST(ControlTree, VisibilityGroupsAndDeferredRemoval) {
    Ui ui;
    auto* panel = ui.root().add<Control>();
    int vis = 0;
    panel->visibility_changed.connect([&] { ++vis; });
    panel->hide();
    panel->hide();
    panel->show();
    EXPECT_EQ(vis, 2);

    std::vector<Control*> entered;
    ui.control_entered.connect([&](Control* c) { entered.push_back(c); });
    auto* a = panel->add<Control>();
    auto* b = panel->add<Control>();
    EXPECT_EQ(entered, (std::vector<Control*>{a, b}));
    a->add_to_group("pegangan_seret");
    b->add_to_group("pegangan_seret");
    b->add_to_group("other");
    EXPECT_EQ(ui.group_members("pegangan_seret"), (std::vector<Control*>{a, b}));
    a->remove_from_group("pegangan_seret");
    EXPECT_EQ(ui.group_members("pegangan_seret"), std::vector<Control*>{b});

    // A button that frees itself (and its row) from inside its own signal.
    auto* row = ui.root().add<HBox>();
    row->set_position({0, 300});
    auto* btn = row->add<Button>("Remove");
    btn->focus_mode = FocusMode::All;
    int pressed = 0;
    btn->pressed.connect([&] {
        ++pressed;
        row->queue_free();
    });
    ui.update_layout();
    Vec2 at = btn->global_rect().center();
    btn->grab_focus();
    ui.handle_input(press(at, true));
    ui.handle_input(press(at, false));
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(ui.root().child_count(), 1u);  // gone from the tree at once
    EXPECT_EQ(ui.focus_owner(), nullptr);
    EXPECT_EQ(ui.control_at(at), nullptr);
    ui.process(0.016);  // and destroyed here; nothing refers to it any more
    ui.handle_input(press(at, true));
    ui.handle_input(press(at, false));
    EXPECT_EQ(pressed, 1);
}

TEST(ControlTween, LoopingFadeGoesBackAndForth) {
    Ui ui;
    auto* label = ui.root().add<Label>("Tap anywhere to continue");
    Tween* t = ui.create_tween();
    t->set_loops(0).tween_property(label, TweenProperty::Opacity, 0.35f, 0.9).tween_property(label, TweenProperty::Opacity,
                                                                                           1.0f, 0.9);
    struct Sample {
        double at;
        float alpha;
    };
    const Sample samples[] = {{0.45, 0.675f}, {0.9, 0.35f}, {1.35, 0.675f}, {1.8, 1.0f}, {2.25, 0.675f}, {2.7, 0.35f}};
    double now = 0;
    for (const Sample& s : samples) {
        while (now < s.at - 1e-9) {
            ui.process(0.05);
            now += 0.05;
        }
        EXPECT_NEAR(label->modulate().a, s.alpha, 0.02) << s.at;
    }
    // The tween ends with its control.
    EXPECT_EQ(ui.tween_count(), 1u);
    label->queue_free();
    ui.process(0.05);
    EXPECT_EQ(ui.tween_count(), 0u);

    // A finite tween emits finished once.
    float v = 0;
    int done = 0;
    Tween* f = ui.create_tween();
    f->tween_method([&](float x) { v = x; }, 0, 10, 0.2).tween_callback([&] { v += 100; });
    f->finished.connect([&] { ++done; });
    for (int i = 0; i < 10; ++i) ui.process(0.05);
    EXPECT_FLOAT_EQ(v, 110);
    EXPECT_EQ(done, 1);
}

TEST(RichText, ServerTextIsShownLiterally) {
    const char* hostile[] = {
        "[color=red]red?[/color]",
        "[b]bold?[/b] [i]x[/i] [u]y[/u] [url=http://evil]click[/url]",
        "[lb] [rb] [/color] [color=#ff0000]",
        "[[color=red]]",
        "unclosed [color=red",
        "]]][[[",
        "[color=red][lb]",
    };
    for (const char* text : hostile) {
        SCOPED_TRACE(text);
        RichTextLabel r;
        r.append_text("[color=#00ff00]" + RichTextLabel::escape(text) + "[/color]");
        EXPECT_EQ(r.get_parsed_text(), text);
        ASSERT_EQ(r.paragraph_count(), 1u);
        // One run, in the line's own colour, with no style from the text.
        ASSERT_EQ(r.paragraph(0).size(), 1u);
        const auto& run = r.paragraph(0)[0];
        EXPECT_EQ(run.color, Color(0, 1, 0));
        EXPECT_FALSE(run.bold || run.italic || run.underline);
        EXPECT_EQ(run.url, -1);
        // The plain path takes no markup at all.
        RichTextLabel p;
        p.append_text_plain(text);
        EXPECT_EQ(p.get_parsed_text(), text);
    }
}

TEST(RichText, MarkupRunsAndLimits) {
    RichTextLabel r;
    r.append_text("a[color=red]b[b]c[/b][/color][i]d[/i] [foo]e\n[color=#80ff0040]f[/color] [color=nope]g");
    ASSERT_EQ(r.paragraph_count(), 2u);
    const auto& p0 = r.paragraph(0);
    ASSERT_EQ(p0.size(), 5u);
    EXPECT_EQ(p0[0].text, "a");
    EXPECT_EQ(p0[1].text, "b");
    EXPECT_EQ(p0[1].color, Color(1, 0.25f, 0.25f));
    EXPECT_TRUE(p0[2].bold);
    EXPECT_EQ(p0[2].text, "c");
    EXPECT_TRUE(p0[3].italic);
    EXPECT_EQ(p0[4].text, " [foo]e");
    // Unknown tags and bad values show as typed (with the text after them).
    EXPECT_EQ(r.get_parsed_text(), "abcd [foo]e\nf [color=nope]g");
    EXPECT_NEAR(r.paragraph(1)[0].color.a, 64 / 255.0, 1e-6);
    // A tag left open ends with its call.
    r.clear();
    r.append_text("[color=red][b]open");
    r.append_text(" next");
    ASSERT_EQ(r.paragraph(0).size(), 2u);
    EXPECT_EQ(r.paragraph(0)[1].color, colors::white);
    EXPECT_FALSE(r.paragraph(0)[1].bold);
    // Paragraph limit drops the oldest.
    r.clear();
    r.set_max_paragraphs(3);
    for (int i = 0; i < 5; ++i) r.append_text("line " + std::to_string(i) + "\n");
    EXPECT_EQ(r.get_parsed_text(), "line 2\nline 3\nline 4");
    EXPECT_EQ(RichTextLabel::strip_markup("[color=red]Fire[/color] [lb]x]"), "Fire [x]");
}

TEST(RichText, WrapsAndScrollsToTheEnd) {
    Ui ui;
    auto* r = ui.root().add<RichTextLabel>();
    r->set_position({0, 0});
    r->set_size({200, 60});
    r->set_font_size(16);
    for (int i = 0; i < 20; ++i) r->append_text("a fairly long line of chat that has to wrap\n");
    ui.update_layout();
    auto font = Font::interface_font(16);
    ASSERT_TRUE(font);
    EXPECT_GT(r->content_height(), 20 * 2 * font->line_height() - 1);  // every line wrapped at least once
    r->scroll_to_end();
    EXPECT_NEAR(r->v_scroll(), r->max_v_scroll(), 0.01);
    EXPECT_GT(r->v_scroll(), 0);
    // Scrolling off: the text's height is the minimum height.
    r->set_scroll_active(false);
    ui.update_layout();
    EXPECT_NEAR(r->combined_minimum_size().y, r->content_height(), 0.01);
}

TEST(Label, EllipsisAndWrap) {
    Ui ui;
    auto* l = ui.root().add<Label>("Sword of the northern winds");
    l->set_ellipsis(true);
    l->set_size({80, 20});
    ui.update_layout();
    ASSERT_EQ(l->lines().size(), 1u);
    EXPECT_TRUE(l->is_cut());
    const std::string& shown = l->lines()[0];
    EXPECT_EQ(shown.substr(shown.size() - 3), "\xE2\x80\xA6");
    auto font = Font::interface_font(ui.theme().font_size);
    EXPECT_LE(font->measure(shown).x, 80);
    l->set_size({1000, 20});
    ui.update_layout();
    EXPECT_FALSE(l->is_cut());
    EXPECT_EQ(l->lines()[0], "Sword of the northern winds");

    auto* w = ui.root().add<Label>("one two three four five six seven");
    w->set_autowrap(true);
    w->set_size({90, 0});
    ui.update_layout();
    ASSERT_GT(w->lines().size(), 1u);
    std::string joined;
    for (auto& line : w->lines()) {
        EXPECT_LE(font->measure(line).x, 90) << line;
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, "one two three four five six seven");
}
