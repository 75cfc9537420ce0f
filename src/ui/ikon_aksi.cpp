/*
 * Paints small pictures from filled shapes and strokes whose coordinates all lie on one fixed
 * design grid. _draw puts a shift and a scale on the canvas, chooses a painter by comparing the
 * kind string and takes the transform off again, so the painters never look at the control's size.
 * Later shapes cover earlier ones, which makes the order of calls inside a painter part of the
 * picture. The setters store their value and request a redraw.
 */
#include "ui/ikon_aksi.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "mesin/canvas.h"

namespace ui {

using mesin::Canvas;
using mesin::Color;
using mesin::Vec2;

namespace {

constexpr float PI = std::numbers::pi_v<float>;
using K = IkonAksi;

void garis(Canvas& c, Vec2 a, Vec2 b, Color w, float tebal) {
    const std::array<Vec2, 2> p{a, b};
    c.draw_polyline(p, w, tebal, true);
}

void tangan(Canvas& c) {
    c.fill_rounded_rect({11, 18, 18, 16}, 5, K::KRIM, true);
    // Fingers start at x = 11.5, 16, 20.5 and 25. The outer two begin 3 units lower, at y = 9
    // instead of 6; with a length of 15 they end at 24 and 21, well inside the palm that starts at
    // 18, so no gap shows.
    for (int i = 0; i < 4; ++i) c.fill_rounded_rect({11.5f + (float)i * 4.5f, 6 + (i == 0 || i == 3 ? 3.0f : 0.0f), 3.6f, 15}, 1.8f, K::KRIM, true);
    const std::array<Vec2, 4> jempol{Vec2{11, 24}, Vec2{5, 17}, Vec2{7.5f, 15}, Vec2{13, 20}};
    c.fill_polygon(jempol, K::KRIM);
    c.stroke_rounded_rect({11, 18, 18, 16}, 5, K::EMAS_TUA, 1.2f);
}

void papan(Canvas& c) {
    c.fill_rect({12, 28, 3, 9}, K::KULIT_TUA);
    c.fill_rect({25, 28, 3, 9}, K::KULIT_TUA);
    c.fill_rect({6, 6, 28, 23}, K::KULIT);
    c.stroke_rect({6, 6, 28, 23}, K::EMAS, 2.5f);
    // Lines of writing at y = 11, 16.5 and 22; the last is 13 long instead of 20, like the end of
    // a paragraph.
    for (int i = 0; i < 3; ++i) c.fill_rect({10, 11 + (float)i * 5.5f, i == 2 ? 13.0f : 20.0f, 2}, K::KRIM);
}

void palu(Canvas& c) {
    const std::array<Vec2, 4> gagang{Vec2{12, 34}, Vec2{9, 31}, Vec2{24, 16}, Vec2{27, 19}};
    c.fill_polygon(gagang, K::EMAS);
    const std::array<Vec2, 4> kepala{Vec2{18, 10}, Vec2{26, 4}, Vec2{36, 14}, Vec2{30, 20}};
    c.fill_polygon(kepala, K::KRIM);
    // The first corner is repeated as the fifth point to close the outline.
    c.draw_polyline(std::array<Vec2, 5>{kepala[0], kepala[1], kepala[2], kepala[3], kepala[0]}, K::EMAS_TUA, 1.2f, true);
}

void panah(Canvas& c, float y, bool kanan, Color w) {
    // Pointing right, the shaft covers x = 6 to 26 and the head 26 to 34; pointing left, 14 to 34
    // and 14 to 6. The min and abs in the next call keep the rectangle's width positive in both
    // directions.
    const float ujung = kanan ? 34 : 6, pangkal = kanan ? 6 : 34, dalam = kanan ? 26 : 14;
    c.fill_rect({std::min(pangkal, dalam), y - 2, std::abs(dalam - pangkal), 4}, w);
    const std::array<Vec2, 3> kepala{Vec2{dalam, y - 7}, Vec2{ujung, y}, Vec2{dalam, y + 7}};
    c.fill_polygon(kepala, w);
}

void tukar(Canvas& c) {
    panah(c, 13, true, K::EMAS);
    panah(c, 27, false, K::KRIM);
}

void bintang4(Canvas& c, Vec2 m, float r, Color w) {
    // Walks clockwise from the top, alternating tips at distance r with notches 0.3 r from the
    // centre on both axes; for r = 8 a notch is 2.4 units away in x and in y.
    const std::array<Vec2, 8> p{Vec2{m.x, m.y - r},        Vec2{m.x + r * 0.3f, m.y - r * 0.3f},
                                Vec2{m.x + r, m.y},        Vec2{m.x + r * 0.3f, m.y + r * 0.3f},
                                Vec2{m.x, m.y + r},        Vec2{m.x - r * 0.3f, m.y + r * 0.3f},
                                Vec2{m.x - r, m.y},        Vec2{m.x - r * 0.3f, m.y - r * 0.3f}};
    c.fill_polygon(p, w);
}

void sihir(Canvas& c) {
    const std::array<Vec2, 4> kiri{Vec2{4, 20}, Vec2{20, 23}, Vec2{20, 36}, Vec2{4, 33}};
    const std::array<Vec2, 4> kanan{Vec2{20, 23}, Vec2{36, 20}, Vec2{36, 33}, Vec2{20, 36}};
    c.fill_polygon(kiri, K::KRIM);
    c.fill_polygon(kanan, K::KRIM);
    garis(c, {20, 23}, {20, 36}, K::KULIT_TUA, 1.5f);
    // Two lines of writing per page, dropping 2 units towards the spine at x = 20 so that they
    // follow the slanted pages.
    for (int i = 0; i < 2; ++i) {
        garis(c, {7, 25.5f + (float)i * 4}, {17, 27.5f + (float)i * 4}, K::EMAS_TUA, 1);
        garis(c, {23, 27.5f + (float)i * 4}, {33, 25.5f + (float)i * 4}, K::EMAS_TUA, 1);
    }
    bintang4(c, {20, 10}, 8, K::EMAS);
}

void tas(Canvas& c) {
    c.fill_rounded_rect({8, 10, 24, 26}, 6, K::KULIT, true);
    c.fill_rounded_rect({8, 10, 24, 11}, 5, K::KULIT_TUA, true);
    c.fill_rounded_rect({13, 25, 14, 9}, 2, K::KULIT_TUA, true);
    c.fill_rect({18, 18, 4, 5}, K::EMAS);
    c.draw_arc({20, 10}, 5, PI, 2 * PI, K::KULIT_TUA, 2.5f);
}

void kuda(Canvas& c) {
    const std::array<Vec2, 7> kepala{Vec2{14, 36}, Vec2{12, 20}, Vec2{18, 8}, Vec2{22, 5},
                                     Vec2{34, 22}, Vec2{31, 27}, Vec2{22, 22}};
    c.fill_polygon(kepala, K::KULIT);
    const std::array<Vec2, 5> surai{Vec2{18, 8}, Vec2{10, 12}, Vec2{7, 24}, Vec2{12, 34}, Vec2{13, 20}};
    c.fill_polygon(surai, K::EMAS);
    c.draw_polyline(std::array<Vec2, 3>{Vec2{24, 13}, Vec2{29, 24}, Vec2{21, 21}}, K::EMAS_TUA, 1.8f, true);
    c.fill_circle({23, 13}, 1.6f, K::KULIT_TUA, true);
}

void senyum(Canvas& c) {
    c.stroke_circle({20, 20}, 14, K::EMAS, 2.5f);
    c.fill_circle({15, 16}, 2, K::EMAS, true);
    c.fill_circle({25, 16}, 2, K::EMAS, true);
    // The angles between 0 and PI lie below the centre because y grows downwards, which makes the
    // arc a smile.
    c.draw_arc({20, 20}, 8, 0.15f * PI, 0.85f * PI, K::EMAS, 2.5f);
}

void daftar(Canvas& c) {
    for (int i = 0; i < 4; ++i) {
        // Rows sit at y = 8, 16, 24 and 32; the bar is 4 high and starts 2 above, which centres it
        // on its dot.
        const float y = 8 + (float)i * 8;
        c.fill_circle({8, y}, 2.5f, K::EMAS, true);
        c.fill_rounded_rect({13, y - 2, 20, 4}, 2, K::KRIM, true);
    }
}

void orang(Canvas& c, Vec2 m, float s, Color w) {
    c.fill_circle({m.x, m.y - 8 * s}, 5 * s, w, true);
    // The corner radius is half the body's height, giving round ends. At s = 1 the head ends 3
    // above m and the body starts 1 above it, leaving a gap of 2.
    c.fill_rounded_rect({m.x - 8 * s, m.y - 1 * s, 16 * s, 12 * s}, 6 * s, w, true);
}

void grup(Canvas& c) {
    // The gold figure comes first so that the larger cream one stands in front where they overlap.
    orang(c, {26, 20}, 1.0f, K::EMAS);
    orang(c, {16, 24}, 1.1f, K::KRIM);
}

void pedang(Canvas& c, bool kiri) {
    // Mirrors about x = 20, so x = 31 becomes 9, and one set of numbers serves both of the crossed
    // swords.
    auto t = [&](float x, float y) { return Vec2{kiri ? x : 40 - x, y}; };
    const std::array<Vec2, 4> bilah{t(31, 5), t(34, 6), t(14, 27), t(12, 25)};
    c.fill_polygon(bilah, K::KRIM);
    garis(c, t(9, 22), t(17, 30), K::EMAS, 3);
    garis(c, t(12, 28), t(6, 34), K::KULIT, 3.2f);
}

void cincin(Canvas& c, Vec2 m) {
    // The cross arms reach 8 from the centre and so stick out 3 beyond the ring. Centred at 30,
    // the mark spans 22 to 38 and stays on the grid.
    c.stroke_circle(m, 5, K::MERAH, 1.8f);
    garis(c, {m.x - 8, m.y}, {m.x + 8, m.y}, K::MERAH, 1.4f);
    garis(c, {m.x, m.y - 8}, {m.x, m.y + 8}, K::MERAH, 1.4f);
}

void cari_monster(Canvas& c) {
    const Color merah(0.8f, 0.2f, 0.15f, 1);
    c.fill_circle({17, 19}, 11, merah, true);
    const std::array<Vec2, 3> t1{Vec2{8, 12}, Vec2{6, 2}, Vec2{13, 9}};
    const std::array<Vec2, 3> t2{Vec2{26, 12}, Vec2{28, 2}, Vec2{21, 9}};
    c.fill_polygon(t1, K::KRIM);
    c.fill_polygon(t2, K::KRIM);
    c.fill_circle({13, 18}, 2, K::KRIM, true);
    c.fill_circle({21, 18}, 2, K::KRIM, true);
    cincin(c, {30, 30});
}

void cari_orang(Canvas& c) {
    orang(c, {17, 20}, 1.2f, K::KRIM);
    cincin(c, {30, 30});
}

void bidik(Canvas& c, bool aktif) {
    // The only painter that depends on the active flag; for other kinds set_aktif just repaints
    // the same picture.
    const Color w = aktif ? K::MERAH : K::KRIM;
    c.stroke_circle({20, 20}, 12, w, 2.5f);
    c.fill_circle({20, 20}, 2.5f, w, true);
    // Each of the four strokes crosses the ring, whose edge is 12 from the centre, and stops 8
    // short of the centre to leave the dot free.
    garis(c, {20, 3}, {20, 12}, w, 2.5f);
    garis(c, {20, 28}, {20, 37}, w, 2.5f);
    garis(c, {3, 20}, {12, 20}, w, 2.5f);
    garis(c, {28, 20}, {37, 20}, w, 2.5f);
}

}  // namespace

IkonAksi::IkonAksi(std::string jenis) : _jenis(std::move(jenis)) { mouse_filter = gui::MouseFilter::Ignore; }

void IkonAksi::set_jenis(std::string jenis) {
    _jenis = std::move(jenis);
    queue_redraw();
}

void IkonAksi::set_aktif(bool aktif) {
    _aktif = aktif;
    queue_redraw();
}

void IkonAksi::_draw(Canvas& c) {
    // An 80 x 60 control gives k = 60 / 40 x 0.62 = 0.93, a picture 37.2 wide and a shift of
    // (21.4, 11.4).
    const float k = std::min(size().x, size().y) / 40.0f * SKALA;
    // Written as a negation so that a NaN scale is skipped too, along with an empty control. It
    // returns before the push, which keeps push and pop paired.
    if (!(k > 0)) return;
    // The shift is in the control's own units, so half the grid, 20, has to be multiplied by k as
    // well.
    c.push_transform(mesin::Transform2D::translation(size().x / 2 - 20 * k, size().y / 2 - 20 * k) *
                     mesin::Transform2D::scaling(k, k));
    const std::string& j = _jenis;
    if (j == "tangan") tangan(c);
    else if (j == "papan") papan(c);
    else if (j == "palu") palu(c);
    else if (j == "tukar") tukar(c);
    else if (j == "sihir") sihir(c);
    else if (j == "tas") tas(c);
    else if (j == "kuda") kuda(c);
    else if (j == "senyum") senyum(c);
    else if (j == "daftar") daftar(c);
    else if (j == "grup") grup(c);
    else if (j == "pedang") {
        pedang(c, true);
        pedang(c, false);
    } else if (j == "cari_monster") cari_monster(c);
    else if (j == "cari_orang") cari_orang(c);
    else if (j == "bidik") bidik(c, _aktif);
    // Reached by unknown kinds too; without it the transform would stay on the canvas for whatever
    // is drawn next.
    c.pop_transform();
}

}  // namespace ui
