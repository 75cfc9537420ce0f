/*
 * Paints fixed-size pictures without any canvas transform: _draw works out the top left corner o
 * of the picture's square, and the painter chosen by the kind string adds o to each coordinate.
 * The picture never scales. In a control smaller than the square o turns negative and the picture
 * reaches past the edges evenly on both sides.
 */
#include "ui/ikon_menu.h"

#include <array>
#include <cmath>
#include <numbers>

#include "mesin/canvas.h"

namespace ui {

using mesin::Color;
using mesin::Rect;
using mesin::Vec2;

namespace {

void orang(mesin::Canvas& c, Vec2 o) {
    c.fill_circle({o.x + 16, o.y + 12}, 7, IkonMenu::EMAS, true);
    c.fill_rounded_rect({o.x + 5, o.y + 21, 22, 15}, 7, IkonMenu::EMAS, true);
    // Two bars of 12 x 4 and 4 x 12 share the centre (33, 20) and form the plus.
    c.fill_rect({o.x + 27, o.y + 18, 12, 4}, IkonMenu::COKLAT);
    c.fill_rect({o.x + 31, o.y + 14, 4, 12}, IkonMenu::COKLAT);
}

void bintang(mesin::Canvas& c, Vec2 o) {
    std::array<Vec2, 10> p;
    const Vec2 m{o.x + 20, o.y + 21};
    for (int i = 0; i < 10; ++i) {
        const float r = i % 2 == 0 ? 18.0f : 7.5f;
        // Starts straight up and steps by 36 degrees. Even points are tips and odd ones notches:
        // point 0 lands at (20, 3), point 5 at (20, 28.5), relative to o.
        const float a = -std::numbers::pi_v<float> / 2 + (float)i * std::numbers::pi_v<float> / 5;
        p[(size_t)i] = {m.x + r * std::cos(a), m.y + r * std::sin(a)};
    }
    // Fan from the centre: the star is not convex.
    for (int i = 0; i < 10; ++i) {
        // The modulo joins point 9 back to point 0; without it the last triangle would read past
        // the array.
        const std::array<Vec2, 3> t{m, p[(size_t)i], p[(size_t)((i + 1) % 10)]};
        c.fill_polygon(t, IkonMenu::EMAS);
    }
    c.draw_polyline(p, IkonMenu::COKLAT, 1.5f, true, true);
}

void perisai(mesin::Canvas& c, Vec2 o) {
    const std::array<Vec2, 6> p{Vec2{o.x + 6, o.y + 5}, Vec2{o.x + 34, o.y + 5}, Vec2{o.x + 34, o.y + 20},
                                Vec2{o.x + 20, o.y + 37}, Vec2{o.x + 6, o.y + 20}, Vec2{o.x + 6, o.y + 5}};
    // The outline repeats its first corner to close itself; the fill takes the five distinct
    // corners only.
    const std::array<Vec2, 5> isi{p[0], p[1], p[2], p[3], p[4]};
    c.fill_polygon(isi, Color(0.22f, 0.42f, 0.8f));
    c.draw_polyline(p, IkonMenu::EMAS, 2.5f, true);
    c.fill_circle({o.x + 20, o.y + 16}, 4, IkonMenu::EMAS, true);
    c.fill_rect({o.x + 18.5f, o.y + 18, 3, 9}, IkonMenu::EMAS);
}

void gembok(mesin::Canvas& c, Vec2 o) {
    c.draw_arc({o.x + 20, o.y + 17}, 9, std::numbers::pi_v<float>, 2 * std::numbers::pi_v<float>, IkonMenu::COKLAT,
               4);
    // The arc ends at x = 11 and 29, y = 17. These bars are centred on those ends and reach y =
    // 20, one unit into the body, so the shackle joins it.
    c.fill_rect({o.x + 9, o.y + 16, 4, 4}, IkonMenu::COKLAT);
    c.fill_rect({o.x + 27, o.y + 16, 4, 4}, IkonMenu::COKLAT);
    c.fill_rounded_rect({o.x + 6, o.y + 19, 28, 18}, 4, IkonMenu::EMAS, true);
    c.fill_circle({o.x + 20, o.y + 26}, 3, IkonMenu::COKLAT, true);
    c.fill_rect({o.x + 19, o.y + 27, 2, 6}, IkonMenu::COKLAT);
}

void buku(mesin::Canvas& c, Vec2 o) {
    c.fill_rounded_rect({o.x + 7, o.y + 5, 26, 31}, 3, Color(0.72f, 0.14f, 0.12f), true);
    c.fill_rect({o.x + 11, o.y + 31, 22, 4}, Color(0.98f, 0.93f, 0.8f));
    c.fill_rect({o.x + 10, o.y + 5, 2, 31}, IkonMenu::COKLAT);
    // The middle of the lower edge sits at 13 between corners at 16, which cuts the notch into the
    // ribbon.
    const std::array<Vec2, 5> tanda{Vec2{o.x + 24, o.y + 3}, Vec2{o.x + 29, o.y + 3}, Vec2{o.x + 29, o.y + 16},
                                    Vec2{o.x + 26.5f, o.y + 13}, Vec2{o.x + 24, o.y + 16}};
    c.fill_polygon(tanda, IkonMenu::EMAS);
}

void pintu(mesin::Canvas& c, Vec2 o) {
    c.fill_rect({o.x + 6, o.y + 4, 18, 32}, IkonMenu::COKLAT);
    c.stroke_rect({o.x + 6, o.y + 4, 18, 32}, IkonMenu::EMAS, 2);
    c.fill_circle({o.x + 20, o.y + 21}, 1.8f, IkonMenu::EMAS, true);
    // The shaft runs to x = 32, two units into the head that starts at 30, so no seam shows.
    c.fill_rect({o.x + 19, o.y + 18.5f, 13, 4}, IkonMenu::EMAS);
    const std::array<Vec2, 3> panah{Vec2{o.x + 30, o.y + 13}, Vec2{o.x + 38, o.y + 20.5f},
                                    Vec2{o.x + 30, o.y + 28}};
    c.fill_polygon(panah, IkonMenu::EMAS);
}

}  // namespace

IkonMenu::IkonMenu(std::string jenis) : _jenis(std::move(jenis)) {
    mouse_filter = gui::MouseFilter::Ignore;
    update_minimum_size();
}

void IkonMenu::_draw(mesin::Canvas& c) {
    // Drawn in a 40 x 40 square centred in the control.
    const Vec2 o{(size().x - UKURAN) * 0.5f, (size().y - UKURAN) * 0.5f};
    if (_jenis == "orang") orang(c, o);
    else if (_jenis == "special") bintang(c, o);
    else if (_jenis == "perisai") perisai(c, o);
    else if (_jenis == "gembok") gembok(c, o);
    else if (_jenis == "buku") buku(c, o);
    else if (_jenis == "pintu") pintu(c, o);
}

}  // namespace ui
