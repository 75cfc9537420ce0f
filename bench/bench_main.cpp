// pelwyn_bench: drawing costs of the platform layer, each figure next to
// the same work done straight through SDL on the same renderer.
//
// Each bench in kBenches prints one or more lines
//   ratio NAME VALUE
//   time NAME VALUE ms/frame
// To add a figure, write a function taking BenchEnv& and list it in
// kBenches; compare() runs two frame functions interleaved and prints the
// ratio of their median times.
//
// Options: --renderer NAME (default opengl, else software), --frames N per
// measurement (60), --reps N interleaved pairs (11), --only TEXT (benches
// whose name contains TEXT). llvmpipe's thread count is fixed for the run
// (LP_NUM_THREADS, 4 unless set): its rasteriser threads are most of a
// frame's CPU time, and a pool sized by the machine swings with its load.
#include <SDL.h>

// Data reader benchmarks (bench_aset.cpp).
void bench_aset(int frames);
// The client as a program (bench_program.cpp).
void bench_program(int reps);
void bench_minimap(int reps);
int jendela_kosong();
// Path search and exploration (bench_jelajah.cpp).
void bench_jelajah(int reps);

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_bantu.h"
#include "mesin/canvas.h"
#include "mesin/image.h"
#include "mesin/memory.h"
#include "mesin/texture.h"

// The map drawing (bench_dunia.cpp), in the town, the field and at 1920 x 1080.
void bench_dunia(mesin::Canvas& canvas, SDL_Renderer* r, int frames, int reps);

// Text churn: names and damage numbers coming and going (bench_dunia.cpp).
void bench_churn(mesin::Canvas& canvas);
// The floods (bench_banjir.cpp).
void bench_banjir(mesin::Canvas& canvas, const std::function<void()>& sync, int frames, int pairs);

using namespace mesin;

namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct BenchEnv {
    Canvas& canvas;
    SDL_Renderer* r;
    int frames;
    int reps;
};

// Waits for the renderer to finish what it was given (reading one pixel
// cannot complete before the drawing does).
void sync(SDL_Renderer* r) {
    uint32_t px = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
}

// Runs a and b as interleaved pairs after a warm-up of each, and prints the
// median of the per-pair ratios a / b (wall and CPU time per frame).
void compare(BenchEnv& env, const char* ratio_name, const char* a_name, const std::function<void()>& a,
             const char* b_name, const std::function<void()>& b) {
    const int warm = std::max(10, env.frames / 10);
    auto s = [&env] { sync(env.r); };
    ukur(a, warm, s);
    ukur(b, warm, s);
    const HasilPasangan h = pasangkan([&] { return ukur(a, env.frames, s); }, [&] { return ukur(b, env.frames, s); },
                                      env.reps);
    cetak_pasangan(ratio_name, a_name, b_name, "ms/frame", h);
}

// ---- textured quads ----

struct Quad {
    float x, y;
    int tex;
    Color color;
    float angle;
};

// 2,000 48x48 quads over 1280x720 from four textures, in runs of 50 quads
// per texture, as sprites of a few sheets come.
struct QuadScene {
    std::vector<std::shared_ptr<Texture>> textures;
    std::vector<SDL_Texture*> sdl;
    std::vector<Quad> quads;

    explicit QuadScene(SDL_Renderer* r, Canvas& canvas) {
        for (int t = 0; t < 4; ++t) {
            Image img(48, 48, {0, 0, 0, 0});
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 48; ++x) {
                    int dx = x - 24, dy = y - 24;
                    if (dx * dx + dy * dy < 23 * 23)
                        img.set_pixel(x, y, {(uint8_t)(60 * t + 40), (uint8_t)(x * 5), (uint8_t)(y * 5), 255});
                }
            auto tex = Texture::from_image(img);
            canvas.upload(*tex);
            sdl.push_back(tex->sdl_texture(r));
            textures.push_back(std::move(tex));
        }
        std::mt19937 rng(1234);
        std::uniform_real_distribution<float> px(0, kWidth - 48), py(0, kHeight - 48), unit(0, 1);
        for (int i = 0; i < 2000; ++i) {
            Quad q{std::floor(px(rng)), std::floor(py(rng)), (i / 50) % 4, {}, unit(rng) * 6.28f};
            float k = (float)(i % 8) / 8.0f;
            q.color = {1.0f - 0.5f * k, 0.5f + 0.5f * k, 1.0f, 0.4f + 0.6f * (float)(i % 5) / 4.0f};
            quads.push_back(q);
        }
    }
};

const Color kClear{0.1f, 0.1f, 0.12f, 1};

void sdl_clear(SDL_Renderer* r) {
    SDL_SetRenderTarget(r, nullptr);
    SDL_SetRenderDrawColor(r, 26, 26, 31, 255);
    SDL_RenderClear(r);
}


void bench_quads(BenchEnv& env) {
    // The SDL side draws its own copies: the canvas keeps track of the
    // modulation it set on its textures.
    QuadScene s(env.r, env.canvas), raw(env.r, env.canvas);
    compare(
        env, "canvas_quads_vs_sdl", "canvas_quads_2000",
        [&] {
            env.canvas.begin_frame({}, kClear);
            for (const Quad& q : s.quads) env.canvas.draw_texture(*s.textures[q.tex], {q.x, q.y});
            env.canvas.end_frame();
            env.canvas.present();
        },
        "sdl_quads_2000",
        [&] {
            sdl_clear(env.r);
            for (const Quad& q : s.quads) {
                SDL_FRect d{q.x, q.y, 48, 48};
                SDL_RenderCopyF(env.r, raw.sdl[q.tex], nullptr, &d);
            }
            SDL_RenderPresent(env.r);
        });
}

// Every quad with its own colour and opacity.
void bench_modulated_quads(BenchEnv& env) {
    QuadScene s(env.r, env.canvas), raw(env.r, env.canvas);
    compare(
        env, "canvas_modulated_quads_vs_sdl", "canvas_modulated_quads_2000",
        [&] {
            env.canvas.begin_frame({}, kClear);
            for (const Quad& q : s.quads) env.canvas.draw_texture(*s.textures[q.tex], {q.x, q.y}, q.color);
            env.canvas.end_frame();
            env.canvas.present();
        },
        "sdl_modulated_quads_2000",
        [&] {
            sdl_clear(env.r);
            for (const Quad& q : s.quads) {
                SDL_Texture* t = raw.sdl[q.tex];
                SDL_SetTextureColorMod(t, Color::to8(q.color.r), Color::to8(q.color.g), Color::to8(q.color.b));
                SDL_SetTextureAlphaMod(t, Color::to8(q.color.a));
                SDL_FRect d{q.x, q.y, 48, 48};
                SDL_RenderCopyF(env.r, t, nullptr, &d);
            }
            SDL_RenderPresent(env.r);
        });
}

// Rotated quads: the canvas's textured-quad path against SDL_RenderGeometry.
void bench_rotated_quads(BenchEnv& env) {
    // The SDL side draws its own copies: the canvas keeps track of the
    // modulation it set on its textures.
    QuadScene s(env.r, env.canvas), raw(env.r, env.canvas);
    compare(
        env, "canvas_rotated_quads_vs_sdl", "canvas_rotated_quads_2000",
        [&] {
            env.canvas.begin_frame({}, kClear);
            for (const Quad& q : s.quads) {
                env.canvas.push_transform(Transform2D::translation(q.x + 24, q.y + 24) * Transform2D::rotation(q.angle));
                env.canvas.draw_texture(*s.textures[q.tex], {-24, -24});
                env.canvas.pop_transform();
            }
            env.canvas.end_frame();
            env.canvas.present();
        },
        "sdl_rotated_quads_2000",
        [&] {
            sdl_clear(env.r);
            static constexpr int idx[6] = {0, 1, 2, 0, 2, 3};
            for (const Quad& q : s.quads) {
                float cs = std::cos(q.angle), sn = std::sin(q.angle);
                auto at = [&](float x, float y) {
                    return SDL_FPoint{q.x + 24 + cs * x - sn * y, q.y + 24 + sn * x + cs * y};
                };
                SDL_Color w{255, 255, 255, 255};
                SDL_Vertex v[4] = {{at(-24, -24), w, {0, 0}}, {at(24, -24), w, {1, 0}},
                                   {at(24, 24), w, {1, 1}}, {at(-24, 24), w, {0, 1}}};
                SDL_RenderGeometry(env.r, raw.sdl[q.tex], v, 4, idx, 6);
            }
            SDL_RenderPresent(env.r);
        });
}

void bench_readers(BenchEnv& env) { bench_aset(env.frames); }

struct BenchEntry {
    const char* name;
    void (*run)(BenchEnv&);
};

const BenchEntry kBenches[] = {
    {"quads", bench_quads},
    {"modulated_quads", bench_modulated_quads},
    {"rotated_quads", bench_rotated_quads},
    {"aset", bench_readers},
    {"program", [](BenchEnv& env) { bench_program(env.reps); }},
    {"jelajah", [](BenchEnv& env) { bench_jelajah(env.reps); }},
    {"minimap", [](BenchEnv& env) { bench_minimap(env.reps); }},
    {"dunia", [](BenchEnv& env) { bench_dunia(env.canvas, env.r, env.frames, env.reps); }},
    {"churn", [](BenchEnv& env) { bench_churn(env.canvas); }},
    {"banjir", [](BenchEnv& env) { bench_banjir(env.canvas, [&env] { sync(env.r); }, env.frames, env.reps); }},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--jendela-kosong") == 0) return jendela_kosong();
    // As the client does (the empty window above is plain SDL).
    mesin::return_large_blocks();
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Before any renderer exists; the programs started by the bench inherit it.
    setenv("LP_NUM_THREADS", std::to_string(std::min(4, std::max(1, cores()))).c_str(), 0);

    std::string renderer, only;
    int frames = 60, reps = 11;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool has_value = i + 1 < argc;
        if (a == "--renderer" && has_value) renderer = argv[++i];
        else if (a == "--frames" && has_value) frames = std::max(1, std::atoi(argv[++i]));
        else if (a == "--reps" && has_value) reps = std::max(1, std::atoi(argv[++i]));
        else if (a == "--only" && has_value) only = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s [--renderer NAME] [--frames N] [--reps N] [--only TEXT]\n", argv[0]);
            return 2;
        }
    }

    std::unique_ptr<Canvas> canvas;
    if (!renderer.empty()) {
        canvas = Canvas::create_offscreen(kWidth, kHeight, renderer);
    } else {
        canvas = Canvas::create_offscreen(kWidth, kHeight, "opengl");
        if (!canvas) canvas = Canvas::create_offscreen(kWidth, kHeight, "software");
    }
    if (!canvas) {
        std::fprintf(stderr, "pelwyn_bench: no renderer\n");
        return 1;
    }
    std::printf("renderer %s %dx%d frames %d pairs %d cores %d lp_threads %s\n", canvas->renderer_name().c_str(),
                kWidth, kHeight, frames, reps, cores(), lp_threads());
    BenchEnv env{*canvas, canvas->sdl_renderer(), frames, reps};
    for (const BenchEntry& b : kBenches) {
        if (!only.empty() && std::string(b.name).find(only) == std::string::npos) continue;
        b.run(env);
    }
    return 0;
}
