// Drives an App frame by frame for tests: a headless window, the manual
// clock, and mouse, touch and key events fed through the same path as the
// system's. Positions are in logical coordinates.
#pragma once

#include <memory>
#include <string>

#include "mesin/app.h"
#include "mesin/input.h"

namespace mesin {

// A touch event fed through the same path as the system's: type is
// TouchDown, TouchMotion or TouchUp, pos and relative in logical
// coordinates. The test driver and the client's scripted touch use it.
void push_touch(App& app, InputType type, int finger, Vec2 pos, Vec2 relative = {});
// A key press or release, and typed text, through the same path.
// A held key's repeats carry `repeat` (the system's auto-repeat).
void push_key(App& app, int32_t keycode, uint16_t mods, bool down, bool repeat = false);
void push_text(App& app, const std::string& utf8);

class TestDriver {
public:
    // Default: a 1280 x 720 headless window on the software renderer.
    explicit TestDriver(AppConfig config = default_config());
    ~TestDriver();

    static AppConfig default_config();

    App& app() { return *_app; }
    bool ok() const { return _app && _app->ok(); }

    // Runs frames of dt seconds each; the manual clock moves with them.
    void step(int frames = 1, double dt = 1.0 / 60.0);
    // Runs frames until `seconds` have passed.
    void run_for(double seconds, double dt = 1.0 / 60.0);

    void mouse_move(Vec2 pos);
    void mouse_down(Vec2 pos, int button = mouse::LEFT);
    void mouse_up(Vec2 pos, int button = mouse::LEFT);
    void click(Vec2 pos, int button = mouse::LEFT);  // down and up, each in its own frame
    void wheel(Vec2 pos, float dy, float dx = 0);
    void touch_down(int finger, Vec2 pos);
    void touch_move(int finger, Vec2 pos);
    void touch_up(int finger, Vec2 pos);
    void key_down(int32_t keycode, uint16_t mods = 0);
    void key_up(int32_t keycode, uint16_t mods = 0);
    void press_key(int32_t keycode, uint16_t mods = 0);  // down and up
    void type_text(const std::string& utf8);
    void back();  // the system back request

private:
    Vec2 _to_window(Vec2 logical) const;
    void _touch(InputType type, int finger, Vec2 pos);

    std::unique_ptr<App> _app;
    Vec2 _last_mouse;
    Vec2 _last_touch[16];
};

}  // namespace mesin
