/*
 * Owns the window and renderer, runs the main loop and turns SDL events into the program's own
 * signals. run and step both go through _frame, which takes input first, then tasks, audio and
 * timers, then emits frame, draws and presents. Pointer positions leave _handle in logical units;
 * view_transform applies the same scale to drawing, so that pointer and picture agree. The current
 * App, the finger table, the injected events and the last mouse position are shared through
 * globals.
 */
#include "mesin/app.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#ifdef __linux__
#include <unistd.h>
#endif

#include "mesin/audio.h"
#include "mesin/canvas.h"
#include "mesin/clock.h"
#include "mesin/log.h"
#include "mesin/memory.h"
#include "mesin/tasks.h"
#include "mesin/timers.h"

namespace mesin {

namespace {
// Set at the very end of the constructor, so an App that failed to start does not block another
// attempt.
App* g_current = nullptr;

// Small stable indices for touch fingers (SDL's finger ids are arbitrary).
struct Fingers {
    // An eleventh finger finds no slot, and its events are dropped.
    static constexpr int MAX = 10;
    SDL_FingerID id[MAX] = {};
    bool used[MAX] = {};
    Vec2 pos[MAX];
    // A freed slot keeps its old id, so used has to be tested as well.
    int find(SDL_FingerID f) const {
        for (int i = 0; i < MAX; ++i)
            if (used[i] && id[i] == f) return i;
        return -1;
    }
    // A finger already known keeps its slot; a new one takes the lowest free slot. With 0 and 1
    // down, lifting 0 makes the next finger 0 again.
    int add(SDL_FingerID f) {
        int i = find(f);
        if (i >= 0) return i;
        for (i = 0; i < MAX; ++i)
            if (!used[i]) { used[i] = true; id[i] = f; return i; }
        return -1;
    }
    int count() const { return (int)std::count(used, used + MAX, true); }
    // The other finger when exactly two are down.
    int other(int i) const {
        // With three or more fingers down there is no single partner, so _handle sends no Magnify.
        if (count() != 2) return -1;
        for (int j = 0; j < MAX; ++j)
            if (used[j] && j != i) return j;
        return -1;
    }
};
Fingers g_fingers;
// Filled by push_sdl_event and handled by the next _frame, after SDL's own queue.
std::vector<SDL_Event> g_injected;
// Wheel events are given this position, the last one a mouse event reported.
Vec2 g_mouse_logical;
}  // namespace

App* App::current() { return g_current; }

App::App(AppConfig config) : _config(std::move(config)) {
    // A second App stops here with neither window nor renderer, and its destructor leaves
    // g_current alone.
    if (g_current) {
        log_line("[mesin] only one App may exist at a time");
        return;
    }
    return_large_blocks();
    // Without a display, run headless on SDL's offscreen driver.
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
#if defined(__linux__) && !defined(__ANDROID__)
        // Has to happen before SDL_InitSubSystem, which reads the variable to choose its driver.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
#endif
    }
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // Otherwise SDL would also report each touch as a mouse event, and one tap would arrive twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Delivers Android's back button as the key SDLK_AC_BACK, which _handle turns into
    // back_requested, instead of letting the system leave the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // Applies to textures created from now on, so it is set before the renderer exists.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        log_line(std::string("[mesin] video could not start: ") + SDL_GetError());
        return;
    }
    // Video drivers without a screen present at once: vsync cannot pace them.
    if (const char* drv = SDL_GetCurrentVideoDriver()) {
        const std::string d = drv;
        _no_screen = d == "offscreen" || d == "dummy";
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    _window = SDL_CreateWindow(_config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(1, _config.width), std::max(1, _config.height), flags);
    if (!_window) {
        log_line(std::string("[mesin] window could not open: ") + SDL_GetError());
        return;
    }
    std::string want = _config.renderer;
    // The configured renderer wins over the environment variable.
    if (want.empty()) {
        if (const char* env = std::getenv("SDL_RENDER_DRIVER")) want = env;
    }
    Uint32 rflags = (_config.vsync && !_config.headless) ? SDL_RENDERER_PRESENTVSYNC : 0;
    // SDL_CreateRenderer wants an index, not a name; -1 lets SDL choose.
    int index = -1;
    if (!want.empty()) {
        for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
            SDL_RendererInfo info;
            if (SDL_GetRenderDriverInfo(i, &info) == 0 && want == info.name) index = i;
        }
        if (index < 0) log_line("[mesin] renderer " + want + " not available; using the default");
    }
    _renderer = SDL_CreateRenderer(_window, index, rflags | (want == "software" ? SDL_RENDERER_SOFTWARE : 0));
    // The software renderer is the last resort, and is asked for without vsync.
    if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    if (!_renderer) {
        log_line(std::string("[mesin] renderer could not start: ") + SDL_GetError());
        SDL_DestroyWindow(_window);
        _window = nullptr;
        return;
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    _canvas = std::make_unique<Canvas>(_renderer);
    g_current = this;
    // Fingers and events left over from an earlier App must not reach this one.
    g_fingers = Fingers{};
    g_injected.clear();
    _last_usec = Clock::usec();
}

App::~App() {
    if (g_current == this) g_current = nullptr;
    // Taken down in reverse order of creation: the canvas draws through the renderer, and the
    // renderer belongs to the window.
    _canvas.reset();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
    if (_window || _renderer) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    SDL_StopTextInput();
}

int App::run() {
    if (!ok()) return 1;
    // Reset here so that the time between construction and run does not count towards the first
    // frame.
    _last_usec = Clock::usec();
    // An explicit limit wins. Without one, 60 is used where vsync does not pace the loop, and 0
    // leaves the pacing to vsync.
    int cap = _config.max_fps > 0 ? _config.max_fps : (_config.headless || !_config.vsync || _no_screen ? 60 : 0);
    while (!_quit) {
        int64_t start = Clock::usec();
        double dt = (start - _last_usec) / 1e6;
        _last_usec = start;
        // After a long stall, say 40 s with the app suspended, listeners are told of 1 s at most.
        _frame(std::clamp(dt, 0.0, 1.0));
        if (cap > 0 && !_quit) {
            // At 60 frames per second the budget is 16666 microseconds, so a frame that took 5000
            // sleeps for 11666. A frame that overruns is followed at once by the next.
            int64_t budget = 1000000 / cap;
            int64_t spent = Clock::usec() - start;
            if (spent < budget) std::this_thread::sleep_for(std::chrono::microseconds(budget - spent));
        }
    }
    Tasks::main().wait_idle();
    return _exit_code;
}

// Runs a single frame with the caller's dt, neither clamped nor paced. A manual clock is advanced
// first because the timers in _frame compare against Clock::usec().
void App::step(double dt) {
    if (!ok()) return;
    if (Clock::is_manual()) Clock::advance(dt);
    _frame(dt);
}

void App::quit(int code) {
    // Only marks the end: a frame in progress is still drawn and presented before run leaves its
    // loop.
    _quit = true;
    _exit_code = code;
}

void App::after_next_draw(std::function<void(Canvas&)> fn) { _after_draw.push_back(std::move(fn)); }

void App::push_sdl_event(const SDL_Event& e) { g_injected.push_back(e); }

void App::_frame(double dt) {
    int64_t t0 = Clock::usec();
    SDL_Event e;
    while (SDL_PollEvent(&e)) _handle(e);
    if (!g_injected.empty()) {
        std::vector<SDL_Event> batch;
        // Swapped out first, because a handler may push another event, and growing the vector
        // being walked would invalidate the loop. Such an event waits for the next frame.
        batch.swap(g_injected);
        for (auto& ev : batch) _handle(ev);
    }
    Tasks::main().pump();
    AudioDevice::pump();
    Timers::main().run_due(Clock::usec());
    frame.emit(dt);
    // Runs after the frame listeners and before drawing, so the effects of deferred calls show in
    // this frame's picture.
    Timers::main().flush_deferred();

    _canvas->begin_frame(view_transform(), _clear);
    draw.emit(*_canvas);
    _canvas->end_frame();
    if (!_after_draw.empty()) {
        std::vector<std::function<void(Canvas&)>> hooks;
        // The hooks run before SDL_RenderPresent, after which the drawn pixels can no longer be
        // relied on. A hook that registers another one has it called in the next frame.
        hooks.swap(_after_draw);
        for (auto& h : hooks) h(*_canvas);
    }
    _stats.frames++;
    _stats.draw_calls = _canvas->draw_calls();
    // Taken before presenting, so waiting for vsync is not counted.
    _stats.process_usec = (double)(Clock::usec() - t0);
    SDL_RenderPresent(_renderer);
}

void App::_emit_input(InputEvent& ev) { input.emit(ev); }

void App::_handle(const SDL_Event& e) {
    InputEvent ev;
    switch (e.type) {
        case SDL_QUIT:
            quit(0);
            return;
        case SDL_APP_TERMINATING: lifecycle.emit(Lifecycle::Terminating); return;
        case SDL_APP_LOWMEMORY: lifecycle.emit(Lifecycle::LowMemory); return;
        case SDL_APP_WILLENTERBACKGROUND: lifecycle.emit(Lifecycle::WillEnterBackground); return;
        case SDL_APP_DIDENTERBACKGROUND: lifecycle.emit(Lifecycle::DidEnterBackground); return;
        case SDL_APP_WILLENTERFOREGROUND: lifecycle.emit(Lifecycle::WillEnterForeground); return;
        case SDL_APP_DIDENTERFOREGROUND: lifecycle.emit(Lifecycle::DidEnterForeground); return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resized.emit();
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            ev.type = InputType::MouseButton;
            ev.pos = window_to_logical({(float)e.button.x, (float)e.button.y});
            ev.button = e.button.button;
            ev.pressed = e.type == SDL_MOUSEBUTTONDOWN;
            ev.clicks = e.button.clicks;
            ev.mods = (uint16_t)SDL_GetModState();
            ev.emulated = e.button.which == SDL_TOUCH_MOUSEID;
            g_mouse_logical = ev.pos;
            break;
        case SDL_MOUSEMOTION: {
            ev.type = InputType::MouseMotion;
            ev.pos = window_to_logical({(float)e.motion.x, (float)e.motion.y});
            Vec2 o = window_to_logical({0, 0});
            // A movement is the difference of two mapped points, so that an offset in the mapping
            // could not distort it.
            ev.relative = window_to_logical({(float)e.motion.xrel, (float)e.motion.yrel}) - o;
            ev.emulated = e.motion.which == SDL_TOUCH_MOUSEID;
            // Marks a motion with the left button held, so listeners can tell a drag from a hover.
            if (e.motion.state & SDL_BUTTON_LMASK) ev.button = mouse::LEFT;
            g_mouse_logical = ev.pos;
            break;
        }
        case SDL_MOUSEWHEEL:
            ev.type = InputType::MouseWheel;
            ev.pos = g_mouse_logical;
            ev.wheel = {e.wheel.preciseX, e.wheel.preciseY};
            // A flipped wheel reports opposite signs; turning them back gives one meaning on all
            // systems.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) ev.wheel = ev.wheel * -1.0f;
            ev.emulated = e.wheel.which == SDL_TOUCH_MOUSEID;
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            Vec2 ls = logical_size();
            // SDL gives finger positions as fractions of the window, so no pixel conversion is
            // needed: 0.5 across a logical width of 800 is 400.
            Vec2 p{e.tfinger.x * ls.x, e.tfinger.y * ls.y};
            // Only a press may claim a slot; motion or release of an unknown finger yields -1 and
            // is ignored.
            int idx = e.type == SDL_FINGERDOWN ? g_fingers.add(e.tfinger.fingerId) : g_fingers.find(e.tfinger.fingerId);
            if (idx < 0) return;
            ev.index = idx;
            ev.pos = p;
            if (e.type == SDL_FINGERMOTION) {
                ev.type = InputType::TouchMotion;
                ev.relative = {e.tfinger.dx * ls.x, e.tfinger.dy * ls.y};
                int j = g_fingers.other(idx);
                if (j >= 0) {
                    // The table still holds the finger's previous position here. If the distance
                    // to the other finger goes from 100 to 110, the factor is 1.1. Distances of 1
                    // or less before the move are left out, as their ratio would be erratic.
                    float before = (g_fingers.pos[idx] - g_fingers.pos[j]).length();
                    float after = (p - g_fingers.pos[j]).length();
                    if (before > 1.0f && after > 0.0f) {
                        InputEvent mg;
                        mg.type = InputType::Magnify;
                        mg.pos = (p + g_fingers.pos[j]) * 0.5f;
                        mg.factor = after / before;
                        // Stored here because this path returns before the common store below;
                        // without it the next factor would be measured from an outdated position.
                        g_fingers.pos[idx] = p;
                        _emit_input(ev);
                        _emit_input(mg);
                        return;
                    }
                }
            } else {
                ev.type = e.type == SDL_FINGERDOWN ? InputType::TouchDown : InputType::TouchUp;
                ev.pressed = e.type == SDL_FINGERDOWN;
            }
            g_fingers.pos[idx] = p;
            // Freed after its last use; the event already carries the index, so listeners can
            // still match the release to the press.
            if (e.type == SDL_FINGERUP) g_fingers.used[idx] = false;
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            ev.type = InputType::Key;
            ev.keycode = e.key.keysym.sym;
            ev.mods = e.key.keysym.mod;
            ev.pressed = e.type == SDL_KEYDOWN;
            ev.repeat = e.key.repeat != 0;
            // Only the first press becomes back_requested; repeats and the release go on as
            // ordinary key events.
            if (ev.keycode == SDLK_AC_BACK && ev.pressed && !ev.repeat) {
                back_requested.emit();
                // Read after the signal, so a listener can still change whether this press quits.
                if (_back_quits) quit(0);
                return;
            }
            break;
        case SDL_TEXTINPUT:
            ev.type = InputType::Text;
            ev.text = e.text.text;
            break;
        default:
            return;
    }
    _emit_input(ev);
}

Vec2 App::pixel_size() const {
    int w = 0, h = 0;
    if (_renderer) SDL_GetRendererOutputSize(_renderer, &w, &h);
    return {(float)w, (float)h};
}

Vec2 App::window_size() const {
    int w = 0, h = 0;
    if (_window) SDL_GetWindowSize(_window, &w, &h);
    return {(float)w, (float)h};
}

float App::base_scale() const {
    Vec2 px = pixel_size();
    // The smaller ratio keeps the whole base area visible: with ratios of 2 and 1.5 the scale is
    // 1.5, and the wider axis gains logical room.
    return std::min(px.x / BASE_WIDTH, px.y / BASE_HEIGHT);
}

Vec2 App::logical_size() const {
    float s = base_scale() * _content_scale;
    // Without a renderer the pixel size is 0 and so is the scale; the base size stands in to avoid
    // dividing by zero.
    if (s <= 0) return {BASE_WIDTH, BASE_HEIGHT};
    return pixel_size() / s;
}

void App::set_content_scale(float s) {
    // Written as a negation so that NaN is turned away along with zero and negative values.
    if (!(s > 0) || s == _content_scale) return;
    _content_scale = s;
    resized.emit();
}

Transform2D App::view_transform() const {
    float s = base_scale() * _content_scale;
    if (s <= 0) s = 1;
    return Transform2D::scaling(s, s);
}

Vec2 App::window_to_logical(Vec2 p) const {
    Vec2 px = pixel_size(), win = window_size();
    // Mouse positions come in window units, which differ from pixels on high-density screens. With
    // 1600 pixels across a window of 800 and a scale of 2.5, x = 100 becomes 100 * 2 / 2.5 = 80.
    float rx = win.x > 0 ? px.x / win.x : 1, ry = win.y > 0 ? px.y / win.y : 1;
    float s = base_scale() * _content_scale;
    if (s <= 0) s = 1;
    return {p.x * rx / s, p.y * ry / s};
}

bool App::save_screenshot(const std::string& path) {
    Image img = _canvas->read_pixels();
    if (img.empty()) {
        log_line("[shot] gagal membaca layar");
        return false;
    }
    return img.save_png(path);
}

void App::set_keep_screen_on(bool on) {
    if (on) SDL_DisableScreenSaver(); else SDL_EnableScreenSaver();
}

ScreenInfo App::screen() const {
    ScreenInfo info;
    int d = _window ? SDL_GetWindowDisplayIndex(_window) : 0;
    // SDL reports failure as a negative index; the first display is used then.
    if (d < 0) d = 0;
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(d, &mode) == 0) {
        info.width = mode.w;
        info.height = mode.h;
    }
    float ddpi = 0;
    // When the density is unknown, info.dpi keeps its default.
    if (SDL_GetDisplayDPI(d, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) info.dpi = ddpi;
    return info;
}

std::string App::os_name() {
    std::string p = SDL_GetPlatform();
    if (p == "Mac OS X") return "macOS";
    return p;
}

bool App::is_mobile() {
    std::string p = SDL_GetPlatform();
    return p == "Android" || p == "iOS";
}

bool App::is_dev_build() {
#ifdef PELWYN_DEV
    return true;
#else
    return false;
#endif
}

std::string App::version() {
#ifdef PELWYN_VERSION
    return PELWYN_VERSION;
#else
    return "0";
#endif
}

void App::set_window_size(int w, int h) {
    if (_window && w > 0 && h > 0) {
        SDL_SetWindowSize(_window, w, h);
        resized.emit();
    }
}

void App::show_keyboard(bool show) {
    // On a desktop, text input stays on when a field lets go of the focus:
    // the keyboard shortcuts act on typed characters. Only a mobile
    // system's on-screen keyboard is put away.
    if (show || !is_mobile()) SDL_StartTextInput(); else SDL_StopTextInput();
}

bool App::keyboard_visible() const { return _window && SDL_IsScreenKeyboardShown(_window); }

int64_t App::memory_bytes() {
#ifdef __linux__
    std::ifstream f("/proc/self/statm");
    long pages_total = 0, pages_resident = 0;
    // The second field of statm counts resident pages: 5000 pages of 4096 bytes are 20480000
    // bytes. Where the file cannot be read, or on other systems, the result is 0.
    if (f >> pages_total >> pages_resident) return (int64_t)pages_resident * sysconf(_SC_PAGESIZE);
#endif
    return 0;
}

}  // namespace mesin
