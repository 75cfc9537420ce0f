// The app: the window, the renderer, the frame loop and system information.
//
// One App exists at a time. Each frame it: takes the pending system events
// (input, resize, lifecycle, back request), hands back finished worker
// tasks, runs the due timers, emits `frame` with the delta time, runs the
// deferred calls, draws (`draw` with the Canvas, then any after-draw hooks
// such as screenshots) and presents.
//
// Headless: with AppConfig::headless the window is hidden; run with
// SDL_VIDEODRIVER=offscreen where there is no display. The test driver
// (mesin/test_driver.h) steps frames with a controlled clock.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mesin/geom.h"
#include "mesin/input.h"
#include "mesin/signal.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace mesin {

class Canvas;

struct AppConfig {
    std::string title = "Pelwyn";
    int width = 1280;     // window size in screen points
    int height = 720;
    bool headless = false;  // hidden window, frame rate capped without vsync
    bool vsync = true;
    std::string renderer;   // "" (SDL's choice), "software", "opengl", "opengles2"
    int max_fps = 0;        // 0: no cap beyond vsync (headless runs and screenless drivers cap at 60)
    std::vector<std::string> args;  // user arguments of the command line
};

enum class Lifecycle { WillEnterBackground, DidEnterBackground, WillEnterForeground, DidEnterForeground,
                       LowMemory, Terminating };

struct ScreenInfo {
    int width = 0, height = 0;  // pixels of the display the window is on
    float dpi = 0;              // 0 when unknown
};

struct FrameStats {
    int64_t frames = 0;
    double process_usec = 0;  // CPU time of the last frame's own work (no vsync wait)
    int draw_calls = 0;       // draw submissions of the last frame
};

class App {
public:
    // The interface's logical base size.
    static constexpr float BASE_WIDTH = 1280, BASE_HEIGHT = 720;

    explicit App(AppConfig config = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The running app, or null.
    static App* current();
    // False when the window or renderer could not be made (a log line says why).
    bool ok() const { return _window != nullptr && _canvas != nullptr; }

    // Runs frames until quit(); returns the exit code.
    int run();
    // Runs one frame with the given delta time. With the manual clock the
    // clock is moved by dt first.
    void step(double dt);
    void quit(int code = 0);
    bool quitting() const { return _quit; }
    int exit_code() const { return _exit_code; }

    // Events of the loop, delivered on the frame loop.
    Signal<double> frame;                   // delta seconds
    Signal<Canvas&> draw;                   // in logical coordinates
    Signal<const InputEvent&> input;
    Signal<> back_requested;                // the system back request
    Signal<Lifecycle> lifecycle;
    Signal<> resized;                       // window or content scale changed
    // Runs once after the next frame has been drawn, before it is shown.
    void after_next_draw(std::function<void(Canvas&)> fn);

    // While true (the default) a back request also quits the app.
    void set_back_quits(bool quits) { _back_quits = quits; }
    void set_clear_color(Color c) { _clear = c; }
    Color clear_color() const { return _clear; }

    // Sizes: the drawable in pixels, and the logical view the interface
    // lays out in (window / (base scale * content scale)).
    Vec2 pixel_size() const;
    Vec2 window_size() const;  // screen points
    float base_scale() const;  // min(pixels w / 1280, pixels h / 720)
    Vec2 logical_size() const;
    float content_scale() const { return _content_scale; }
    void set_content_scale(float s);
    // Logical coordinates to pixels of the drawable.
    Transform2D view_transform() const;
    // A point in window points to logical coordinates.
    Vec2 window_to_logical(Vec2 p) const;

    Canvas& canvas() { return *_canvas; }
    const FrameStats& stats() const { return _stats; }
    // Saves what the last frame drew as PNG (call from an after-draw hook
    // to get the frame just drawn).
    bool save_screenshot(const std::string& path);

    // System information.
    void set_keep_screen_on(bool on);
    ScreenInfo screen() const;
    static std::string os_name();
    static bool is_mobile();
    static bool is_dev_build();
    // The app's own version text (the project version of the build).
    static std::string version();
    const std::vector<std::string>& user_args() const { return _config.args; }
    void set_window_size(int w, int h);
    // The on-screen keyboard (text input on desktops). SDL gives no height
    // for it, so keyboard_height() is 0 where the system does not say.
    void show_keyboard(bool show);
    bool keyboard_visible() const;
    int keyboard_height() const { return 0; }
    // Resident memory of the process in bytes (0 where unknown).
    static int64_t memory_bytes();

    // Feeds one SDL event through the same path as real ones (test driver).
    void push_sdl_event(const SDL_Event& e);

private:
    void _frame(double dt);
    void _handle(const SDL_Event& e);
    void _emit_input(InputEvent& ev);

    AppConfig _config;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<Canvas> _canvas;
    std::vector<std::function<void(Canvas&)>> _after_draw;
    Color _clear = colors::black;
    float _content_scale = 1.0f;
    bool _back_quits = true;
    bool _quit = false;
    bool _no_screen = false;  // the offscreen or dummy video driver
    int _exit_code = 0;
    FrameStats _stats;
    int64_t _last_usec = 0;
};

}  // namespace mesin
