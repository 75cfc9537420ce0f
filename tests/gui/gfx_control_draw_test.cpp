// The control tree drawn on an off-screen canvas (software renderer, exact):
// draw order, inherited modulate, self modulate, clipping, scale with pivot,
// top-level controls and the draw hook; plus the magnify and back events.
#include <gtest/gtest.h>

#include <cstdlib>

#include "gui/containers.h"
#include "gui/control.h"
#include "gui/widgets.h"
#include "mesin/canvas.h"
#include "mesin/test_driver.h"

using namespace mesin;
using namespace gui;

namespace {

int diff(Rgba a, Rgba b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }

ColorRect* rect(Control* parent, Rect r, Color c) {
    auto* x = parent->add<ColorRect>(c);
    x->set_position(r.pos());
    x->set_size(r.size());
    return x;
}

}  // namespace

TEST(ControlDraw, OrderModulateClipScaleAndTopLevel) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto canvas = Canvas::create_offscreen(200, 100, "software");
    ASSERT_TRUE(canvas);
    Ui ui;
    ui.set_view_size({200, 100});
    // Later children draw on top.
    rect(&ui.root(), {0, 0, 40, 40}, Color(1, 0, 0));
    rect(&ui.root(), {20, 0, 40, 40}, Color(0, 0, 1));
    // A half-opaque parent: its child is drawn at half opacity too; self
    // modulate of the parent does not reach the child.
    auto* faded = rect(&ui.root(), {100, 0, 40, 40}, Color(1, 1, 1));
    faded->set_modulate(Color(1, 1, 1, 0.5f));
    faded->set_self_modulate(Color(0, 0, 0, 1));
    rect(faded, {20, 0, 20, 20}, Color(0, 1, 0));
    // Clipping: the child sticks out of its parent and is cut.
    auto* clip = rect(&ui.root(), {0, 60, 20, 20}, Color(0, 0, 0));
    clip->clip_contents = true;
    rect(clip, {10, 10, 30, 30}, Color(1, 1, 0));
    // Scale about the centre: a 40 x 40 square drawn as 20 x 20 at (160, 60).
    auto* scaled = rect(&ui.root(), {150, 50, 40, 40}, Color(0, 1, 1));
    scaled->set_pivot_offset({20, 20});
    scaled->set_scale(0.5f);
    // A top-level child of a hidden-clip parent is drawn above everything, unclipped.
    auto* top = rect(clip, {50, 50, 10, 10}, Color(1, 0, 1));
    top->set_top_level(true);
    // The draw hook, in own coordinates.
    auto* hooked = ui.root().add<Control>();
    hooked->set_position({80, 80});
    hooked->draw.connect([](Canvas& c) { c.fill_rect({0, 0, 4, 4}, Color(1, 1, 1)); });

    canvas->begin_frame({}, Color(0, 0, 0));
    ui.draw(*canvas);
    Image img = canvas->read_pixels();
    canvas->end_frame();
    ASSERT_FALSE(img.empty());
    auto px = [&](int x, int y) { return img.get_pixel(x, y); };
    EXPECT_EQ(diff(px(10, 10), {255, 0, 0, 255}), 0);
    EXPECT_EQ(diff(px(30, 10), {0, 0, 255, 255}), 0);     // overlap: the later child
    EXPECT_LE(diff(px(105, 5), {0, 0, 0, 255}), 1);       // parent: self modulate black, half
    EXPECT_LE(diff(px(130, 5), {0, 128, 0, 255}), 1);     // child: half green, not black
    EXPECT_EQ(diff(px(15, 75), {255, 255, 0, 255}), 0);   // inside the clip
    EXPECT_EQ(diff(px(25, 75), {0, 0, 0, 255}), 0);       // outside: cut
    EXPECT_EQ(diff(px(165, 65), {0, 255, 255, 255}), 0);  // scaled square
    EXPECT_EQ(diff(px(155, 55), {0, 0, 0, 255}), 0);      // its unscaled corner
    EXPECT_EQ(diff(px(55, 55), {255, 0, 255, 255}), 0);   // top level, unclipped
    EXPECT_EQ(diff(px(81, 81), {255, 255, 255, 255}), 0);
}

TEST(ControlDraw, MagnifyWheelAndBackReachTheirHandlers) {
    TestDriver d;
    ASSERT_TRUE(d.ok());
    Ui ui;
    ui.attach(d.app());
    d.app().set_back_quits(false);
    // A map control that takes pinches and a panel that takes nothing.
    struct Map : Control {
        float factor = 1;
        bool _gui_input(const InputEvent& e) override {
            if (e.type != InputType::Magnify) return false;
            factor *= e.factor;
            return true;
        }
    };
    auto* map = ui.root().add<Map>();
    map->set_position({0, 0});
    map->set_size({600, 720});
    auto* panel = ui.root().add<Panel>();
    panel->set_position({700, 0});
    panel->set_size({300, 300});
    int world_wheel = 0, world_magnify = 0, backs = 0;
    ui.unhandled_input.connect([&](const InputEvent& e) {
        world_wheel += e.type == InputType::MouseWheel;
        world_magnify += e.type == InputType::Magnify;
    });
    ui.back_requested.connect([&] { ++backs; });
    d.step();
    d.touch_down(0, {200, 300});
    d.touch_down(1, {300, 300});
    d.touch_move(1, {350, 300});  // 100 apart -> 150 apart
    d.step();
    EXPECT_NEAR(map->factor, 1.5f, 0.01f);
    EXPECT_EQ(world_magnify, 0);
    d.touch_up(0, {200, 300});
    d.touch_up(1, {350, 300});
    d.wheel({800, 100}, 1);  // over the panel: kept from the world
    d.wheel({1100, 600}, 1);  // over nothing: the world's
    d.back();
    d.step();
    EXPECT_EQ(world_wheel, 1);
    EXPECT_EQ(backs, 1);
}
