// The shared look with injected input: phone fitting of framed panels,
// touch scrolling attached to every scrolling element, the check box and
// the welcome overlay.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "gui/containers.h"
#include "gui/rich_text.h"
#include "kontrol/gulir_sentuh.h"
#include "mesin/canvas.h"
#include "mesin/font.h"
#include "mesin/test_driver.h"
#include "ui/centang.h"
#include "ui/ui_gaya.h"

using namespace mesin;
using namespace gui;
using ui::UiGaya;

namespace {

// Stands in for the interface layer: the owner of the display mode.
class Layar : public Control, public ui::PemilikMode {
public:
    ui::ModeTampilan mode = ui::ModeTampilan::HP;
    ui::ModeTampilan mode_tampilan() const override { return mode; }
};

struct Fixture {
    TestDriver d;
    Ui ui;
    Fixture() { ui.attach(d.app()); }
    // The colour at a point after the next frame's drawing.
    Rgba colour_at(Vec2 p) {
        // Steps a frame so that pending input and layout are applied, then draws the tree once
        // more into a fresh canvas of its own and reads one pixel; fractions of the point are cut
        // off.
        d.step();
        auto canvas = Canvas::create_offscreen(1280, 720);
        canvas->begin_frame();
        ui.draw(*canvas);
        return canvas->read_pixels().get_pixel((int)p.x, (int)p.y);
    }
};

// No interface font can be found while it lives (as on a system without one).
struct TanpaFont {
    TanpaFont() { Font::set_interface_font_path("/nonexistent/pelwyn-tanpa-font.ttf"); }
    ~TanpaFont() { Font::set_interface_font_path(""); }
};

// Compares global rectangles, which include the scale, so a shrunken frame must be centred by its
// visible size. Half a pixel of rounding is allowed.
void expect_centred(Control* frame, Control* layer) {
    Rect g = frame->global_rect(), l = layer->global_rect();
    EXPECT_NEAR(g.center().x, l.center().x, 0.5f);
    EXPECT_NEAR(g.center().y, l.center().y, 0.5f);
}

}  // namespace

TEST(GfxGaya, FramedPanelShrinksToFitAPhoneAndComesBackOnTablet) {
    Fixture f;
    auto* layar = f.ui.root().add<Layar>();
    layar->set_position({40, 30});
    layar->set_size({400, 300});
    ui::BingkaiPanel p = UiGaya::bingkai_panel(layar, 600, 400);
    f.d.step();
    EXPECT_FALSE(p.layer->visible());
    EXPECT_EQ(p.bingkai->scale(), (Vec2{1, 1})) << "nothing happens while hidden";
    p.layer->show();
    f.d.step();
    // 384 and 284 are the layer's 400 x 300 less 8 on every side. The ratios are 0.64 and 0.71;
    // the smaller one is used on both axes, so the 600 x 400 frame shows as 384 x 256 and keeps
    // its shape.
    float s = std::min(384.0f / 600, 284.0f / 400);
    EXPECT_NEAR(p.bingkai->scale().x, s, 1e-4f);
    EXPECT_NEAR(p.bingkai->scale().y, s, 1e-4f);
    expect_centred(p.bingkai, p.layer);
    Rect g = p.bingkai->global_rect();
    EXPECT_GE(g.x, 40 + UiGaya::TEPI_PANEL_HP - 0.5f);
    EXPECT_LE(g.x + g.w, 440 - UiGaya::TEPI_PANEL_HP + 0.5f);

    // Content that grows the frame refits it.
    p.kolom->add<Control>()->set_custom_minimum_size({800, 10});
    // Two frames leave time for the new minimum to reach the frame and then the scale. The
    // expected value reads the frame's own minimum because it may exceed the content's 800; the
    // scale is thus at most 384 / 800 = 0.48.
    f.d.step(2);
    EXPECT_NEAR(p.bingkai->scale().x, 384.0f / p.bingkai->combined_minimum_size().x, 1e-4f);
    expect_centred(p.bingkai, p.layer);

    layar->mode = ui::ModeTampilan::TABLET;
    // mode is a plain field whose change notifies nobody, so the panels below the root have to be
    // told to read it again.
    UiGaya::muat_ulang_hp(f.ui.root());
    f.d.step();
    EXPECT_EQ(p.bingkai->scale(), (Vec2{1, 1}));
    expect_centred(p.bingkai, p.layer);

    // A panel that fits already keeps scale 1 in phone mode.
    layar->mode = ui::ModeTampilan::HP;
    // 200 x 100 would fit 1.92 times into 384 x 284, but the scale is capped at 1: panels shrink
    // and are not enlarged.
    ui::BingkaiPanel kecil = UiGaya::bingkai_panel(layar, 200, 100);
    kecil.layer->show();
    f.d.step();
    EXPECT_EQ(kecil.bingkai->scale(), (Vec2{1, 1}));
}

TEST(GfxGaya, TouchScrollingGoesOnEveryScrollingElementAlsoLater) {
    Fixture f;
    Control& root = f.ui.root();
    auto* list = root.add<ScrollContainer>();
    auto* rich = root.add<RichTextLabel>();
    auto* still = root.add<RichTextLabel>();
    still->set_scroll_active(false);
    UiGaya::pasang_gulir_sentuh(root);
    EXPECT_NE(kontrol::GulirSentuh::milik(list), nullptr);
    EXPECT_NE(kontrol::GulirSentuh::milik(rich), nullptr);
    EXPECT_EQ(kontrol::GulirSentuh::milik(still), nullptr) << "scrolling off: no helper";
    // Attaching twice to the same root must change nothing. The helper is a child of the list it
    // serves, so the loop counts children of that type.
    UiGaya::pasang_gulir_sentuh(root);
    int helpers = 0;
    for (const auto& c : list->all_children()) helpers += dynamic_cast<kontrol::GulirSentuh*>(c.get()) != nullptr;
    EXPECT_EQ(helpers, 1) << "never a second helper";

    // The new list sits one level down, inside a box, and attaching is not called again, so the
    // earlier call must keep watching the whole tree.
    auto* box = root.add<VBox>();
    auto* later = box->add<ScrollContainer>();
    EXPECT_EQ(kontrol::GulirSentuh::milik(later), nullptr);
    f.d.step();
    EXPECT_NE(kontrol::GulirSentuh::milik(later), nullptr) << "a list added later gets one a frame later";
}

TEST(GfxGaya, CentangTogglesByTapAndDrawsItsTick) {
    Fixture f;
    auto* c = f.ui.root().add<ui::Centang>("Sound");
    c->set_position({100, 100});
    c->set_size({120, 30});
    f.d.step();
    EXPECT_EQ(c->focus_mode, FocusMode::None);
    EXPECT_TRUE(c->flat());
    // The control spans 100 to 220 by 100 to 130. Its box is 22 px, flush right and centred in
    // height, so it covers 198 to 220 by 104 to 126, with its centre at (209, 115).
    Vec2 box_centre{100 + 120 - 11, 115};
    // The tick passes through (0.42 s, 0.76 s) of the box.
    Vec2 on_tick{100 + 120 - 22 + 0.42f * 22, 104 + 0.76f * 22};
    Rgba before = f.colour_at(on_tick);
    EXPECT_GT(before.r, 200) << "cream box";
    // Press and release go into separate frames, as a real tap would.
    f.d.touch_down(0, box_centre);
    f.d.step();
    f.d.touch_up(0, box_centre);
    f.d.step();
    EXPECT_TRUE(c->is_pressed());
    Rgba after = f.colour_at(on_tick);
    // Green tells the two states apart: cream and the tick are both strong in red, but only cream
    // is strong in green.
    EXPECT_LT(after.g, 100) << "the red tick";
    EXPECT_GT(after.r, after.g);
}

TEST(GfxGaya, CentangWithoutAFontLeavesOutItsLabelButDrawsItsBox) {
    // Declared before the fixture, so the font is already out of reach when the interface is
    // built, and the path is set again only after the interface is gone.
    TanpaFont tanpa;
    Fixture f;
    // A theme of its own, so that no font looked up by an earlier test is kept.
    f.ui.set_theme(std::make_shared<const Theme>(Theme::make_default()));
    auto* c = f.ui.root().add<ui::Centang>("Sound");
    c->set_position({100, 100});
    c->set_size({120, 30});
    c->set_pressed(true, true);
    EXPECT_EQ(c->combined_minimum_size(), (Vec2{22, 22})) << "room for the box alone";
    // Pixel (201, 108) is 3 px in from the box's left edge and 4 below its top, clear of the tick
    // even though the box is checked.
    Rgba box = f.colour_at({100 + 120 - 19, 108});
    EXPECT_GT(box.r, 200) << "cream box";
    EXPECT_GT(box.b, 180);
    Rgba tick = f.colour_at({100 + 120 - 22 + 0.42f * 22, 104 + 0.76f * 22});
    EXPECT_LT(tick.g, 100) << "the red tick";
}

TEST(GfxGaya, WelcomeOverlayWaitsForTheFirstPress) {
    Fixture f;
    auto* row = f.ui.root().add<HBox>();
    int lanjut = 0;
    // The call hides the row at once and returns the overlay, whose first child is the hint label.
    Control* layer = UiGaya::buat_sambutan(&f.ui.root(), row, [&] { ++lanjut; });
    f.d.step();
    EXPECT_FALSE(row->visible());
    auto* label = dynamic_cast<Label*>(layer->child(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Tap anywhere to continue");
    EXPECT_NEAR(label->global_rect().y + label->size().y, 720 - 110, 0.5f);
    f.d.run_for(0.9);
    EXPECT_LT(label->modulate().a, 0.5f) << "blinking";
    f.d.touch_down(0, {600, 300});
    f.d.step();
    f.d.touch_up(0, {600, 300});
    f.d.step();
    EXPECT_EQ(lanjut, 1);
    // Row and overlay were both children of the root, so a count of 1 means the overlay was
    // removed and not merely hidden.
    EXPECT_EQ(f.ui.root().child_count(), 1u) << "the overlay is gone";
    EXPECT_FALSE(row->visible()) << "the continuation shows what comes next";

    // Without a continuation the row comes back.
    UiGaya::buat_sambutan(&f.ui.root(), row);
    f.d.step();
    // A mouse click at a corner does the same as the tap above: the whole screen counts as the
    // overlay.
    f.d.click({10, 10});
    f.d.step();
    EXPECT_TRUE(row->visible());
}

TEST(GfxGaya, IconGridCallsTheActionOfTheTappedButton) {
    Fixture f;
    std::vector<Button*> list;
    std::vector<int> calls;
    auto grid = UiGaya::kisi(7, 3, [&](int i) { calls.push_back(i); }, list);
    // The raw pointer is taken before the move, after which grid is empty and the tree owns the
    // container.
    GridContainer* g = grid.get();
    f.ui.root().add_child(std::move(grid));
    g->set_position({100, 100});
    f.d.step();
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(g->columns(), 3);
    EXPECT_EQ(list[4]->size(), (Vec2{46, 46}));
    // Index 4 in three columns is row 1, column 1, one step of 46 + 4 = 50 from the grid's corner
    // both ways.
    EXPECT_EQ(list[4]->global_rect().pos(), (Vec2{100 + 50, 100 + 50})) << "46 wide with 4 between";
    f.d.touch_down(0, list[5]->global_rect().center());
    f.d.step();
    f.d.touch_up(0, list[5]->global_rect().center());
    f.d.step();
    EXPECT_EQ(calls, (std::vector<int>{5}));
}
