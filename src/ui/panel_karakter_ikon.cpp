/*
 * Draws each silhouette through a table that pairs a kind's name with a plain drawing function.
 * `_draw` looks the function up with `cari`, builds a `Peta` for the control's current size and
 * hands both over. `Peta` converts points only, so the drawings multiply lengths, radii and line
 * widths by `t.s` themselves. `dikenal` asks the same table, so its answer matches what `_draw`
 * can draw.
 */
#include "ui/panel_karakter_ikon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string_view>

#include "mesin/canvas.h"

namespace ui {

using mesin::Canvas;
using mesin::Color;
using mesin::Vec2;

namespace {

constexpr Color W = IkonSlot::WARNA;
constexpr float PI = std::numbers::pi_v<float>;

// Each drawing works in the 40 x 40 grid; `t` maps a grid point to the box.
struct Peta {
    // `o` is where grid point (0, 0) lands in the control, `s` the size of one grid unit there.
    Vec2 o;
    float s;
    Vec2 operator()(float x, float y) const { return {o.x + x * s, o.y + y * s}; }
};

// Fills one polygon given in grid points. They must follow the outline in order, since neighbours
// are joined.
template <size_t N>
void isi(Canvas& c, const Peta& t, const std::array<Vec2, N>& p) {
    std::array<Vec2, N> q;
    for (size_t i = 0; i < N; ++i) q[i] = t(p[i].x, p[i].y);
    c.fill_polygon(q, W);
}

template <size_t N>
void garis(Canvas& c, const Peta& t, const std::array<Vec2, N>& p, float lebar, bool tutup = false) {
    std::array<Vec2, N> q;
    for (size_t i = 0; i < N; ++i) q[i] = t(p[i].x, p[i].y);
    c.draw_polyline(q, W, lebar * t.s, true, tutup);
}

void wajah(Canvas& c, const Peta& t) {
    c.draw_arc(t(20, 20), 14 * t.s, 0, 2 * PI, W, 2.5f * t.s, 32);
    c.fill_circle(t(14, 17), 2.2f * t.s, W, true);
    c.fill_circle(t(26, 17), 2.2f * t.s, W, true);
    c.fill_circle(t(11, 25), 2 * t.s, Color(W.r, W.g, W.b, 0.4f), true);
    c.fill_circle(t(29, 25), 2 * t.s, Color(W.r, W.g, W.b, 0.4f), true);
    c.draw_arc(t(20, 24), 6 * t.s, 0.2f * PI, 0.8f * PI, W, 2 * t.s);
}

void helm(Canvas& c, const Peta& t) {
    c.draw_arc(t(20, 22), 14 * t.s, PI, 2 * PI, W, 5 * t.s);
    isi(c, t, std::array<Vec2, 4>{Vec2{6, 22}, Vec2{34, 22}, Vec2{34, 32}, Vec2{6, 32}});
    // A rect takes a corner and a size: only the corner goes through `t`, because the size must
    // not get the origin added.
    c.fill_rect({t(18, 22).x, t(18, 22).y, 4 * t.s, 14 * t.s}, W);
}

void mahkota(Canvas& c, const Peta& t) {
    isi(c, t, std::array<Vec2, 7>{Vec2{6, 30}, Vec2{6, 12}, Vec2{13, 22}, Vec2{20, 8}, Vec2{27, 22}, Vec2{34, 12},
                                  Vec2{34, 30}});
}

void pedang(Canvas& c, const Peta& t) {
    isi(c, t, std::array<Vec2, 5>{Vec2{18, 26}, Vec2{18, 8}, Vec2{20, 3}, Vec2{22, 8}, Vec2{22, 26}});
    c.fill_rect({t(11, 26).x, t(11, 26).y, 18 * t.s, 3 * t.s}, W);
    c.fill_rect({t(18.5f, 29).x, t(18.5f, 29).y, 3 * t.s, 7 * t.s}, W);
    c.fill_circle(t(20, 37), 2 * t.s, W, true);
}

void baju(Canvas& c, const Peta& t) {
    isi(c, t, std::array<Vec2, 8>{Vec2{14, 6}, Vec2{26, 6}, Vec2{36, 14}, Vec2{31, 19}, Vec2{29, 17}, Vec2{29, 35},
                                  Vec2{11, 35}, Vec2{11, 17}});
    // The left sleeve is a polygon of its own that shares the edge (14, 6) to (11, 17) with the
    // body. `W` is translucent, so an overlap would come out darker.
    isi(c, t, std::array<Vec2, 4>{Vec2{14, 6}, Vec2{11, 17}, Vec2{9, 19}, Vec2{4, 14}});
}

void perisai(Canvas& c, const Peta& t) {
    isi(c, t, std::array<Vec2, 5>{Vec2{8, 6}, Vec2{32, 6}, Vec2{32, 18}, Vec2{20, 36}, Vec2{8, 18}});
    c.fill_rect({t(19.2f, 8).x, t(19.2f, 8).y, 1.6f * t.s, 24 * t.s}, Color(0.95f, 0.85f, 0.6f, 0.6f));
}

void sarung(Canvas& c, const Peta& t) {
    c.fill_rounded_rect({t(11, 16).x, t(11, 16).y, 18 * t.s, 16 * t.s}, 4 * t.s, W, true);
    // Fingers start at x = 11, 15.6, 20.2 and 24.8; the last ends at 28.4, inside the palm's right
    // edge at 29. The mapped y does not depend on x, so `t(0, 6)` serves all four.
    for (int i = 0; i < 4; ++i) c.fill_rounded_rect({t(11 + 4.6f * (float)i, 6).x, t(0, 6).y, 3.6f * t.s, 12 * t.s},
                                                    1.8f * t.s, W, true);
    c.fill_rounded_rect({t(5, 18).x, t(5, 18).y, 8 * t.s, 4 * t.s}, 2 * t.s, W, true);
    c.fill_rect({t(12, 32).x, t(12, 32).y, 16 * t.s, 5 * t.s}, W);
}

void bintang(Canvas& c, const Peta& t) {
    // The centre is already mapped, so the points below are in control coordinates and go straight
    // to `fill_polygon`; `isi` would map them a second time.
    const Vec2 m = t(20, 21);
    std::array<Vec2, 10> p;
    for (int i = 0; i < 10; ++i) {
        const float r = (i % 2 == 0 ? 16.0f : 6.5f) * t.s;
        // Starts straight up and steps by 36 degrees, with even points on the outer radius and odd
        // ones on the inner. Point 0 lies at grid (20, 5).
        const float a = -PI / 2 + (float)i * PI / 5;
        p[(size_t)i] = {m.x + r * std::cos(a), m.y + r * std::sin(a)};
    }
    c.fill_polygon(p, W);
}

void mantel(Canvas& c, const Peta& t) {
    isi(c, t, std::array<Vec2, 6>{Vec2{13, 5}, Vec2{27, 5}, Vec2{34, 12}, Vec2{32, 36}, Vec2{8, 36}, Vec2{6, 12}});
    const Color g(0.95f, 0.85f, 0.6f, 0.55f);
    // The two paler strokes cross near grid (20, 21.7).
    c.draw_polyline(std::array<Vec2, 2>{t(13, 5), t(26, 36)}, g, 1.5f * t.s, true);
    c.draw_polyline(std::array<Vec2, 2>{t(27, 5), t(14, 36)}, g, 1.5f * t.s, true);
}

void jubah(Canvas& c, const Peta& t) {
    c.draw_arc(t(20, 12), 8 * t.s, PI, 2 * PI, W, 3 * t.s);
    isi(c, t, std::array<Vec2, 5>{Vec2{12, 12}, Vec2{28, 12}, Vec2{35, 36}, Vec2{5, 36}, Vec2{9, 22}});
}

void kalung(Canvas& c, const Peta& t) {
    for (int i = 0; i <= 10; ++i) {
        // Runs from 18 to 162 degrees, where the sine is positive, so the beads hang below y = 10.
        // Bead 5 sits at (20, 26), just above the pendant's tip at (20, 27).
        const float a = PI * 0.1f + PI * 0.8f * (float)i / 10;
        c.fill_circle(t(20 + 13 * std::cos(a), 10 + 16 * std::sin(a)), 1.8f * t.s, W, true);
    }
    isi(c, t, std::array<Vec2, 4>{Vec2{20, 27}, Vec2{25, 32}, Vec2{20, 38}, Vec2{15, 32}});
}

void sepatu(Canvas& c, const Peta& t) {
    // The same outline twice, 17 units apart: the boots span x 6 to 19 and 23 to 36.
    for (float x : {4.0f, 21.0f}) {
        isi(c, t, std::array<Vec2, 6>{Vec2{x + 2, 8}, Vec2{x + 9, 8}, Vec2{x + 9, 26}, Vec2{x + 15, 30},
                                      Vec2{x + 15, 34}, Vec2{x + 2, 34}});
    }
}

using Gambar = void (*)(Canvas&, const Peta&);
struct Jenis {
    std::string_view nama;
    Gambar gambar;
};
// The size is written out: one more entry without raising it does not compile, and a size too
// large leaves entries with a null function.
constexpr std::array<Jenis, 12> JENIS{{{"wajah", wajah},
                                       {"helm", helm},
                                       {"mahkota", mahkota},
                                       {"pedang", pedang},
                                       {"baju", baju},
                                       {"perisai", perisai},
                                       {"sarung", sarung},
                                       {"bintang", bintang},
                                       {"mantel", mantel},
                                       {"jubah", jubah},
                                       {"kalung", kalung},
                                       {"sepatu", sepatu}}};

// Exact, case-sensitive match; null for an unknown kind, which both callers test for.
Gambar cari(std::string_view jenis) {
    for (const Jenis& j : JENIS)
        if (j.nama == jenis) return j.gambar;
    return nullptr;
}

}  // namespace

IkonSlot::IkonSlot(std::string jenis) : _jenis(std::move(jenis)) {
    name = "IkonSlot";
    // The silhouette takes no mouse input, so a press on it is left to the other controls of the
    // box.
    mouse_filter = gui::MouseFilter::Ignore;
}

bool IkonSlot::dikenal(const std::string& jenis) { return cari(jenis) != nullptr; }

void IkonSlot::_draw(Canvas& c) {
    const Gambar g = cari(_jenis);
    if (!g) return;
    const mesin::Vec2 sz = size();
    // The shorter side sets the scale, so a box that is not square keeps the proportions. For 62 x
    // 62, `s` is 62 / 40 x 0.7 = 1.085, the grid covers 43.4 and the origin is 9.3 on both axes,
    // which puts grid point (20, 20) at the centre, 31.
    const float s = std::min(sz.x, sz.y) / GRID * SKALA;
    g(c, Peta{{(sz.x - GRID * s) * 0.5f, (sz.y - GRID * s) * 0.5f}, s});
}

}  // namespace ui
