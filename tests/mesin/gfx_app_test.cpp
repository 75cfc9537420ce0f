// The frame loop and input path, driven headless by the test driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mesin/app.h"
#include "mesin/canvas.h"
#include "mesin/clock.h"
#include "mesin/test_driver.h"
#include "mesin/timers.h"

using namespace mesin;

TEST(App, FrameOrderTimersAndDeferredCalls) {
    TestDriver d;
    ASSERT_TRUE(d.ok());
    std::vector<std::string> log;
    App& app = d.app();
    app.frame.connect([&](double dt) {
        log.push_back("frame");
        EXPECT_NEAR(dt, 0.1, 1e-9);
    });
    app.draw.connect([&](Canvas&) { log.push_back("draw"); });
    // Steps of 0.1 reach 0.1 and then 0.2, so the timer falls due in the second step. There it
    // runs before the frame signal, and the call it defers runs after that signal but before
    // drawing.
    Timers::main().after(0.15, [&] {
        log.push_back("timer");
        Timers::main().defer([&] { log.push_back("deferred"); });
    });
    d.step(1, 0.1);
    d.step(1, 0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"frame", "draw", "timer", "frame", "deferred", "draw"}));
    EXPECT_EQ(app.stats().frames, 2);
}

TEST(App, InputArrivesInLogicalCoordinates) {
    AppConfig cfg = TestDriver::default_config();
    cfg.width = 640;  // half the base size: logical stays 1280 x 720
    cfg.height = 360;
    TestDriver d(cfg);
    ASSERT_TRUE(d.ok());
    // 640 / 1280 = 0.5, so one window pixel covers two logical units. That is why the mouse
    // positions below are allowed to be off by 2.
    EXPECT_FLOAT_EQ(d.app().base_scale(), 0.5f);
    EXPECT_NEAR(d.app().logical_size().x, 1280, 0.01);
    std::vector<InputEvent> got;
    d.app().input.connect([&](const InputEvent& e) { got.push_back(e); });
    d.mouse_down({400, 200});
    d.mouse_up({400, 200});
    d.touch_down(0, {100, 100});
    d.touch_down(1, {300, 100});
    d.touch_move(1, {500, 100});  // fingers twice as far apart
    d.touch_up(0, {100, 100});
    d.press_key('a', keymod::LSHIFT);
    d.type_text("hé");
    // The driver calls above are made before any step; this step lets the app deliver them all in
    // order.
    d.step();
    ASSERT_GE(got.size(), 9u);
    EXPECT_EQ(got[0].type, InputType::MouseButton);
    EXPECT_TRUE(got[0].pressed);
    EXPECT_NEAR(got[0].pos.x, 400, 2);
    EXPECT_NEAR(got[0].pos.y, 200, 2);
    EXPECT_FALSE(got[1].pressed);
    EXPECT_EQ(got[2].type, InputType::TouchDown);
    EXPECT_EQ(got[2].index, 0);
    EXPECT_EQ(got[3].index, 1);
    EXPECT_NEAR(got[3].pos.x, 300, 1);
    EXPECT_EQ(got[4].type, InputType::TouchMotion);
    // The single touch_move gives two events, the motion and then a magnify. The fingers go from
    // 200 to 400 apart, hence the factor 2.
    EXPECT_EQ(got[5].type, InputType::Magnify);
    EXPECT_NEAR(got[5].factor, 2.0, 0.01);
    EXPECT_EQ(got[6].type, InputType::TouchUp);
    EXPECT_EQ(got[6].index, 0);
    EXPECT_EQ(got[7].type, InputType::Key);
    EXPECT_EQ(got[7].keycode, 'a');
    // LSHIFT was pressed, and SHIFT is a mask that includes it.
    EXPECT_TRUE(got[7].mods & keymod::SHIFT);
    EXPECT_EQ(got.back().type, InputType::Text);
    EXPECT_EQ(got.back().text, "hé");
}

TEST(App, BackRequestQuitsUntilTheSceneTakesIt) {
    {
        // The inner scope destroys this driver and its app before the second one is created.
        TestDriver d;
        int backs = 0;
        d.app().back_requested.connect([&] { ++backs; });
        d.back();
        d.step();
        EXPECT_EQ(backs, 1);
        EXPECT_TRUE(d.app().quitting());
    }
    TestDriver d;
    d.app().set_back_quits(false);
    int backs = 0;
    d.app().back_requested.connect([&] { ++backs; });
    d.back();
    d.step();
    EXPECT_EQ(backs, 1);
    // The signal fires under both settings; set_back_quits(false) only stops it from ending the
    // app.
    EXPECT_FALSE(d.app().quitting());
}

TEST(App, AfterDrawHookSeesTheFrameJustDrawn) {
    TestDriver d;
    d.app().set_clear_color(Color(0, 0, 1));
    d.app().draw.connect([](Canvas& c) { c.fill_rect({0, 0, 100, 100}, Color(1, 0, 0)); });
    Image shot;
    // Registered before the step and run after the draw handlers, so read_pixels() sees the red
    // rectangle on the blue clear colour.
    d.app().after_next_draw([&](Canvas& c) { shot = c.read_pixels(); });
    d.step();
    ASSERT_EQ(shot.width(), 1280);
    ASSERT_EQ(shot.height(), 720);
    EXPECT_EQ(shot.get_pixel(10, 10), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(shot.get_pixel(500, 500), (Rgba{0, 0, 255, 255}));
}

TEST(App, ContentScaleShrinksTheLogicalView) {
    TestDriver d;
    int resizes = 0;
    d.app().resized.connect([&] { ++resizes; });
    d.app().set_content_scale(720.0f / 562.0f);
    // The signal is emitted inside set_content_scale() itself; no step has run yet.
    EXPECT_EQ(resizes, 1);
    EXPECT_NEAR(d.app().logical_size().y, 562, 0.01);
    // The scale is about 1.281, so 562 logical units fill the 720 pixels of height.
    EXPECT_NEAR(d.app().view_transform().apply({562, 562}).y, 720, 0.01);
}
