// Finger scrolling of a list of buttons: the threshold that separates a tap
// from a scroll, sideways drags, the fling and its stop, and drag handles.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gui/containers.h"
#include "gui/widgets.h"
#include "kontrol/gulir_sentuh.h"
#include "mesin/test_driver.h"

using namespace mesin;
using namespace gui;
using namespace kontrol;

namespace {

// Twenty rows at least 60 high need 1200 pixels or more in a list 300 high, so there is plenty to
// scroll. The list covers 100 to 400 on both axes, and the drags start inside it.
struct Fixture {
    TestDriver d;
    Ui ui;
    ScrollContainer* list;
    GulirSentuh* g;
    std::vector<Button*> rows;
    int pressed = 0;
    Fixture() {
        ui.attach(d.app());
        list = ui.root().add<ScrollContainer>();
        list->set_position({100, 100});
        list->set_size({300, 300});
        auto* col = list->add<VBox>();
        col->size_flags_h = size_flags::EXPAND_FILL;
        for (int i = 0; i < 20; ++i) {
            auto* b = col->add<Button>("row");
            b->set_custom_minimum_size({0, 60});
            b->pressed.connect([this] { ++pressed; });
            rows.push_back(b);
        }
        // The list takes over the unique_ptr; g only borrows the object and must not be used after
        // the list is gone.
        g = static_cast<GulirSentuh*>(list->add_internal(std::make_unique<GulirSentuh>()));
        d.step();
    }
    // Finger 0 down at p, moved by each offset in turn (one frame each).
    Vec2 drag(Vec2 p, std::initializer_list<Vec2> steps, bool lift = true) {
        // Each event gets its own frame, so the moves arrive one after another with time between
        // them instead of as one jump.
        d.touch_down(0, p);
        d.step();
        for (Vec2 s : steps) {
            p = p + s;
            d.touch_move(0, p);
            d.step();
        }
        if (lift) {
            d.touch_up(0, p);
            d.step();
        }
        // With lift false the finger is still down, and the caller needs this point to lift it at
        // the right place.
        return p;
    }
};

}  // namespace

TEST(GulirSentuh, TapBelowTheThresholdClicksAboveItScrolls) {
    {
        Fixture f;
        // No drag here comes near this distance, so only one of the two scrollers ever moves the
        // list.
        EXPECT_EQ(f.list->scroll_deadzone, 100000) << "the list's own drag scrolling is off";
        f.drag({250, 130}, {{0, 9}});
        EXPECT_EQ(f.pressed, 1) << "9 pixels is still a tap";
        EXPECT_EQ(f.list->v_scroll(), 0);
    }
    Fixture f;
    // The move that crosses the threshold scrolls nothing itself: the finger travels 76 pixels,
    // but only the later 40 + 25 = 65 count.
    Vec2 end = f.drag({250, 330}, {{0, -11}, {0, -40}, {0, -25}}, false);
    EXPECT_FLOAT_EQ(f.list->v_scroll(), 65) << "the list follows the finger after the threshold";
    for (Button* r : f.rows) EXPECT_FALSE(r->is_down()) << "the pending press was cancelled";
    f.d.touch_up(0, end);
    f.d.step();
    EXPECT_EQ(f.pressed, 0) << "a scroll clicks nothing";
    // The glide has to be over before the position is read, or it would add to the mouse drag
    // measured below.
    f.d.run_for(2);  // the fling's glide
    float glided = f.list->v_scroll();
    // The mouse works the same way.
    f.d.mouse_down({250, 300});
    f.d.step();
    // 300 to 288 is 12 pixels and only crosses the threshold; 288 to 270 gives the 18 that are
    // scrolled.
    for (float y : {288.0f, 270.0f}) {
        f.d.mouse_move({250, y});
        f.d.step();
    }
    EXPECT_FLOAT_EQ(f.list->v_scroll(), glided + 18);
    f.d.mouse_up({250, 270});
    f.d.step();
    EXPECT_EQ(f.pressed, 0);
}

TEST(GulirSentuh, SidewaysDragsAndDragHandlesNeverScroll) {
    Fixture f;
    // The first move is mostly sideways, 20 against 3, and the steps add up to (210, 208), where
    // the finger is lifted below.
    f.drag({150, 200}, {{20, 3}, {40, 5}}, false);
    EXPECT_FALSE(f.g->menggulir());
    f.d.touch_up(0, {210, 208});
    f.d.step();
    EXPECT_EQ(f.list->v_scroll(), 0);
    // Group membership alone marks the row as a handle; the same upward drag on a plain row would
    // scroll.
    f.rows[2]->add_to_group("pegangan_seret");
    Vec2 on_handle = f.rows[2]->global_rect().center();
    f.drag(on_handle, {{0, -30}, {0, -30}});
    EXPECT_EQ(f.list->v_scroll(), 0);
}

TEST(GulirSentuh, HoldHandleGivesTheDragAwayOnlyAfterTheHold) {
    Fixture f;
    f.rows[1]->add_to_group("pegangan_tahan");
    Vec2 p = f.rows[1]->global_rect().center();
    // Moved at once: the list scrolls as usual.
    Vec2 end = f.drag(p, {{0, -15}, {0, -20}}, false);
    EXPECT_TRUE(f.g->menggulir());
    f.d.touch_up(0, end);
    // Lets any fling run out first, since a glide still going would move the list away from the 0
    // set next.
    f.d.run_for(2);
    f.list->set_v_scroll(0);
    f.d.step();
    // Held for the hold time first: the handle keeps the drag.
    p = f.rows[1]->global_rect().center();
    f.d.touch_down(0, p);
    // The extra 0.05 seconds keeps the hold clearly past TAHAN, whatever the frame length.
    f.d.run_for(GulirSentuh::TAHAN + 0.05);
    for (float dy : {-15.0f, -35.0f}) {
        f.d.touch_move(0, p + Vec2{0, dy});
        f.d.step();
    }
    EXPECT_FALSE(f.g->menggulir());
    EXPECT_EQ(f.list->v_scroll(), 0);
    f.d.touch_up(0, p + Vec2{0, -35});
    f.d.step();
}

TEST(GulirSentuh, FlingGlidesToAStopAndStopsAtTheEnd) {
    Fixture f;
    f.drag({250, 330}, {{0, -12}, {0, -30}, {0, -30}, {0, -30}});
    float at_release = f.list->v_scroll();
    EXPECT_TRUE(f.g->meluncur());
    float v0 = f.g->kecepatan();
    EXPECT_GT(v0, GulirSentuh::LUNCUR_MIN);
    f.d.step(10);
    EXPECT_GT(f.list->v_scroll(), at_release) << "it glides on after the release";
    EXPECT_LT(f.g->kecepatan(), v0) << "and slows down";
    f.d.run_for(3);
    EXPECT_FALSE(f.g->meluncur());
    float stopped = f.list->v_scroll();
    // Short of the end, so it was the slowing down that stopped the glide and not the edge of the
    // list.
    EXPECT_LT(stopped, f.list->max_scroll().y);
    f.d.run_for(0.5);
    EXPECT_EQ(f.list->v_scroll(), stopped);

    // Near the end a fling stops at the end at once.
    f.list->set_v_scroll(f.list->max_scroll().y - 20);
    f.d.step();
    // The drag asks for 90 pixels where 20 are left, so the list is at its end before the finger
    // lifts and there is nothing to glide over.
    f.drag({250, 330}, {{0, -12}, {0, -30}, {0, -30}, {0, -30}});
    EXPECT_EQ(f.list->v_scroll(), f.list->max_scroll().y);
    EXPECT_FALSE(f.g->meluncur());
    EXPECT_EQ(f.g->kecepatan(), 0);
}

TEST(GulirSentuh, IgnoresInputWhileTheListIsHidden) {
    Fixture f;
    f.list->hide();
    f.d.step();
    // On a visible list this would scroll 40 pixels and could start a fling; both are checked only
    // after the list is shown again.
    f.drag({250, 330}, {{0, -12}, {0, -40}});
    f.list->show();
    f.d.step();
    EXPECT_EQ(f.list->v_scroll(), 0);
    EXPECT_FALSE(f.g->meluncur());
}
