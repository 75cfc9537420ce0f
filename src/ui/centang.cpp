/*
 * Draws a toggle button as a box at the right edge with its label to the left; the pressed state
 * is the button's own. Measuring and drawing share the 22-pixel box and the 3-pixel gap, so a
 * change to one needs the other.
 */
#include "ui/centang.h"

#include <algorithm>

#include "mesin/canvas.h"
#include "mesin/font.h"

namespace ui {

using namespace mesin;
using namespace gui;

Centang::Centang() {
    set_toggle_mode(true);
    set_flat(true);
    focus_mode = FocusMode::None;
    toggled.connect([this](bool) { queue_redraw(); });
}

Vec2 Centang::_minimum_size() const {
    float w = 22;
    // Without an interface font the label is left out and the box stands alone.
    if (!label.empty())
        if (const auto& f = theme().font(UKURAN_LABEL)) w += f->measure(label).x + 3;
    return {w, 22};
}

void Centang::_draw(Canvas& c) {
    Vec2 sz = size();
    float s = std::min(sz.y, 22.0f);
    // At 65 by 30 the side is 22 and the box starts at x 43, y 4.
    Rect box{sz.x - s, (sz.y - s) * 0.5f, s, s};
    c.fill_rect(box, Color(0.98f, 0.94f, 0.84f, 0.95f));
    c.stroke_rect(box, warna_garis, 2);
    if (is_pressed()) {
        Vec2 tick[3] = {{box.x + 0.2f * s, box.y + 0.52f * s},
                        {box.x + 0.42f * s, box.y + 0.76f * s},
                        {box.x + 0.82f * s, box.y + 0.22f * s}};
        c.draw_polyline(tick, warna_centang, 3, true);
    }
    const auto& f = theme().font(UKURAN_LABEL);
    if (!label.empty() && f) {
        Vec2 t = f->measure(label);
        c.draw_text(*f, label, {box.x - 3 - t.x, box.y + (s - t.y) * 0.5f}, warna_garis);
    }
}

}  // namespace ui
