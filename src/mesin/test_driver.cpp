/*
 * Runs an App on a manual clock and turns calls in logical coordinates into SDL events pushed into
 * it. Mouse positions are converted to window coordinates and touch positions to fractions of the
 * logical size. Only step(), run_for() and click() run frames; the other input calls just push, so
 * the caller steps afterwards. The last mouse and touch positions are remembered to work out
 * relative motion.
 */
#include "mesin/test_driver.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "mesin/clock.h"

namespace mesin {

AppConfig TestDriver::default_config() {
    AppConfig c;
    c.title = "Pelwyn test";
    c.headless = true;
    c.vsync = false;
    c.renderer = "software";
    return c;
}

TestDriver::TestDriver(AppConfig config) {
    // The final 0 keeps a driver already chosen in the environment. Both variables and the manual
    // clock are set before the App is made, so its construction already sees them.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Clock::set_manual(true, 1000000);
    _app = std::make_unique<App>(std::move(config));
}

TestDriver::~TestDriver() {
    // The App goes first, so that it never runs on the real clock.
    _app.reset();
    Clock::set_manual(false);
}

void TestDriver::step(int frames, double dt) {
    for (int i = 0; i < frames && ok(); ++i) _app->step(dt);
}

void TestDriver::run_for(double seconds, double dt) {
    // Rounds to the nearest frame, with at least one: at 60 frames per second, 0.11 s is 6.6
    // frames and runs 7.
    int frames = (int)(seconds / dt + 0.5);
    step(frames < 1 ? 1 : frames, dt);
}

Vec2 TestDriver::_to_window(Vec2 logical) const {
    // Inverse of App::window_to_logical.
    Vec2 one = _app->window_to_logical({1, 1});
    // If one window unit is 0.5 logical units, logical 100 becomes window 200. A zero scale leaves
    // the coordinate as it is.
    return {one.x > 0 ? logical.x / one.x : logical.x, one.y > 0 ? logical.y / one.y : logical.y};
}

void TestDriver::mouse_move(Vec2 pos) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    Vec2 w = _to_window(pos), lw = _to_window(_last_mouse);
    e.motion.x = (int)w.x;
    e.motion.y = (int)w.y;
    e.motion.xrel = (int)(w.x - lw.x);
    e.motion.yrel = (int)(w.y - lw.y);
    // Kept in logical units; button events update it too, so the next motion is relative to the
    // last press or release.
    _last_mouse = pos;
    _app->push_sdl_event(e);
}

static void mouse_button(App& app, Vec2 w, int button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = (Uint8)button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = (int)w.x;
    e.button.y = (int)w.y;
    app.push_sdl_event(e);
}

void TestDriver::mouse_down(Vec2 pos, int button) {
    _last_mouse = pos;
    mouse_button(*_app, _to_window(pos), button, true);
}

void TestDriver::mouse_up(Vec2 pos, int button) {
    _last_mouse = pos;
    mouse_button(*_app, _to_window(pos), button, false);
}

void TestDriver::click(Vec2 pos, int button) {
    mouse_down(pos, button);
    step();
    mouse_up(pos, button);
    step();
}

void TestDriver::wheel(Vec2 pos, float dy, float dx) {
    // The wheel event built below carries no position, so the pointer is moved there first.
    mouse_move(pos);
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // The whole-number fields drop fractions: a dy of 0.5 gives y 0, and only preciseY keeps the
    // 0.5.
    e.wheel.x = (Sint32)dx;
    e.wheel.y = (Sint32)dy;
    e.wheel.preciseX = dx;
    e.wheel.preciseY = dy;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    _app->push_sdl_event(e);
}

void push_touch(App& app, InputType type, int finger, Vec2 pos, Vec2 relative) {
    Vec2 ls = app.logical_size();
    SDL_Event e{};
    e.type = type == InputType::TouchDown ? SDL_FINGERDOWN : type == InputType::TouchUp ? SDL_FINGERUP : SDL_FINGERMOTION;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 100 + finger;
    // SDL finger positions run from 0 to 1 across the window, so x 640 on a width of 1280 is sent
    // as 0.5.
    e.tfinger.x = ls.x > 0 ? pos.x / ls.x : 0;
    e.tfinger.y = ls.y > 0 ? pos.y / ls.y : 0;
    e.tfinger.dx = ls.x > 0 ? relative.x / ls.x : 0;
    e.tfinger.dy = ls.y > 0 ? relative.y / ls.y : 0;
    e.tfinger.pressure = 1;
    app.push_sdl_event(e);
}

void TestDriver::_touch(InputType type, int finger, Vec2 pos) {
    // Sixteen positions are kept, so fingers 1 and 17 share one.
    int slot = finger & 15;
    push_touch(*_app, type, finger, pos, pos - _last_touch[slot]);
    _last_touch[slot] = pos;
}

void TestDriver::touch_down(int finger, Vec2 pos) {
    // Makes the relative motion of a new touch zero instead of a jump from the finger's previous
    // place.
    _last_touch[finger & 15] = pos;
    _touch(InputType::TouchDown, finger, pos);
}
void TestDriver::touch_move(int finger, Vec2 pos) { _touch(InputType::TouchMotion, finger, pos); }
void TestDriver::touch_up(int finger, Vec2 pos) { _touch(InputType::TouchUp, finger, pos); }

void push_key(App& app, int32_t keycode, uint16_t mods, bool down, bool repeat) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = keycode;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(keycode);
    e.key.keysym.mod = mods;
    e.key.repeat = repeat ? 1 : 0;
    app.push_sdl_event(e);
}

void TestDriver::key_down(int32_t keycode, uint16_t mods) { push_key(*_app, keycode, mods, true); }
void TestDriver::key_up(int32_t keycode, uint16_t mods) { push_key(*_app, keycode, mods, false); }
// Both events are pushed with no frame between them, unlike click().
void TestDriver::press_key(int32_t keycode, uint16_t mods) {
    key_down(keycode, mods);
    key_up(keycode, mods);
}

void TestDriver::type_text(const std::string& utf8) { push_text(*_app, utf8); }

void push_text(App& app, const std::string& utf8) {
    // SDL carries at most 31 bytes per text event; split on character boundaries.
    size_t i = 0;
    while (i < utf8.size()) {
        size_t n = 0;
        while (i + n < utf8.size()) {
            size_t len = 1;
            unsigned char c = (unsigned char)utf8[i + n];
            if (c >= 0xF0) len = 4; else if (c >= 0xE0) len = 3; else if (c >= 0xC0) len = 2;
            // With 30 bytes taken, a 2-byte character would make 32, over the limit of 31, so it
            // starts the next event.
            if (n + len > SDL_TEXTINPUTEVENT_TEXT_SIZE - 1) break;
            n += len;
        }
        if (n == 0) break;
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The min stops at the end of the string when its last character is cut short. The zeroed
        // event supplies the closing NUL.
        std::memcpy(e.text.text, utf8.data() + i, std::min(n, utf8.size() - i));
        app.push_sdl_event(e);
        i += n;
    }
}

void TestDriver::back() { key_down(key::AC_BACK); }

}  // namespace mesin
