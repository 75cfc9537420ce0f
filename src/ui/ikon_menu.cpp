#include "ui/ikon_menu.h"

#include <array>
#include <cmath>
#include <span>

#include "mesin/canvas.h"

namespace ui {

using mesin::Color;
using mesin::Vec2;

namespace {

constexpr Color EMAS{0.92f, 0.74f, 0.34f, 1};
constexpr Color COKELAT{0.24f, 0.14f, 0.06f, 1};
constexpr Color KRIM{1, 0.93f, 0.75f, 1};

void orang(mesin::Canvas& c) {
    c.fill_circle({16, 11}, 6.5f, COKELAT, true);
    c.fill_circle({16, 11}, 5, EMAS, true);
    c.fill_rounded_rect({5, 20, 22, 16}, 8, COKELAT, true);
    c.fill_rounded_rect({6.5f, 21.5f, 19, 13}, 6.5f, EMAS, true);
    c.fill_rect({29, 14, 4, 14}, COKELAT);
    c.fill_rect({24, 19, 14, 4}, COKELAT);
    c.fill_rect({30, 15, 2, 12}, KRIM);
    c.fill_rect({25, 20, 12, 2}, KRIM);
}

void bintang(mesin::Canvas& c) {
    std::array<Vec2, 10> p;
    for (int i = 0; i < 10; ++i) {
        const float a = -1.5707963f + (float)i * 0.6283185f;
        const float r = i % 2 ? 7.5f : 17.0f;
        p[(size_t)i] = {20 + r * std::cos(a), 21 + r * std::sin(a)};
    }
    c.fill_polygon(p, EMAS);
    c.draw_polyline(p, COKELAT, 2, true, true);
}

void perisai(mesin::Canvas& c) {
    const std::array<Vec2, 5> luar{{{6, 6}, {34, 6}, {34, 20}, {20, 36}, {6, 20}}};
    const std::array<Vec2, 5> dalam{{{9, 9}, {31, 9}, {31, 19}, {20, 32}, {9, 19}}};
    c.fill_polygon(luar, EMAS);
    c.fill_polygon(dalam, Color(0.2f, 0.38f, 0.78f));
    c.draw_polyline(luar, COKELAT, 2, true, true);
    c.fill_circle({20, 17}, 3.5f, EMAS, true);
    c.fill_rect({18.5f, 18, 3, 8}, EMAS);
}

void gembok(mesin::Canvas& c) {
    c.draw_arc({20, 17}, 8, 3.1415926f, 6.2831853f, COKELAT, 5);
    c.draw_arc({20, 17}, 8, 3.1415926f, 6.2831853f, EMAS, 3);
    c.fill_rect({10.5f, 17, 3, 3}, EMAS);
    c.fill_rect({26.5f, 17, 3, 3}, EMAS);
    c.fill_rounded_rect({7, 19, 26, 18}, 3, COKELAT, true);
    c.fill_rounded_rect({9, 21, 22, 14}, 2, EMAS, true);
    c.fill_circle({20, 26}, 2.5f, COKELAT, true);
    c.fill_rect({19, 27, 2, 5}, COKELAT);
}

void buku(mesin::Canvas& c) {
    c.fill_rounded_rect({6, 6, 26, 30}, 3, COKELAT, true);
    c.fill_rounded_rect({8, 8, 22, 26}, 2, Color(0.72f, 0.16f, 0.14f), true);
    c.fill_rect({30, 10, 4, 24}, KRIM);
    c.fill_rect({12, 13, 14, 3}, EMAS);
    c.fill_rect({12, 18, 10, 2}, EMAS);
    const std::array<Vec2, 5> pita{{{22, 4}, {27, 4}, {27, 16}, {24.5f, 13}, {22, 16}}};
    c.fill_polygon(pita, EMAS);
}

void pintu(mesin::Canvas& c) {
    c.fill_rect({5, 4, 20, 33}, COKELAT);
    c.fill_rect({7, 6, 16, 29}, EMAS);
    c.fill_rect({9, 8, 12, 11}, Color(0.62f, 0.46f, 0.2f));
    c.fill_rect({9, 22, 12, 11}, Color(0.62f, 0.46f, 0.2f));
    c.fill_circle({19, 21}, 1.6f, COKELAT, true);
    c.fill_rect({24, 18, 10, 5}, COKELAT);
    const std::array<Vec2, 3> panah{{{32, 13}, {39, 20.5f}, {32, 28}}};
    c.fill_polygon(panah, COKELAT);
    c.fill_rect({25, 19.5f, 8, 2}, KRIM);
}

}  // namespace

IkonMenu::IkonMenu(std::string jenis) : _jenis(std::move(jenis)) {
    mouse_filter = gui::MouseFilter::Ignore;
    name = "IkonMenu";
}

void IkonMenu::_draw(mesin::Canvas& c) {
    // Drawn in the icon's own 40 x 40 units, whatever size it was given.
    const Vec2 s = size();
    c.push_transform(mesin::Transform2D::scaling(s.x / UKURAN, s.y / UKURAN));
    if (_jenis == "orang") orang(c);
    else if (_jenis == "special") bintang(c);
    else if (_jenis == "perisai") perisai(c);
    else if (_jenis == "gembok") gembok(c);
    else if (_jenis == "buku") buku(c);
    else if (_jenis == "pintu") pintu(c);
    c.pop_transform();
}

}  // namespace ui
