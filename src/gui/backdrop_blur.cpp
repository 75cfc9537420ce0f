/*
 * Captures the canvas once, blurs and darkens the copy on the CPU, and draws the piece that
 * belongs under the control. Becoming visible sets `_pending`, the next `_draw` clears it and
 * builds `_tex`, and later draws reuse that texture. The blur runs `pass` over the rows and then,
 * on the averaged result, over the columns.
 */
#include "gui/backdrop_blur.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "mesin/canvas.h"
#include "mesin/texture.h"

namespace gui {

using namespace mesin;

namespace {

// One pass along rows (step 4 bytes) or columns (step 4 * width) of RGB
// sums, from `src` (bytes) to `dst` (sums of taps samples).
void pass(const uint8_t* src, uint32_t* dst, int w, int h, int taps, int spacing, bool rows) {
    int half = taps / 2;
    int len = rows ? w : h, lines = rows ? h : w;
    for (int line = 0; line < lines; ++line) {
        for (int i = 0; i < len; ++i) {
            uint32_t r = 0, g = 0, b = 0;
            // The window covers exactly `taps` samples: -3 to 3 for 7 taps, -2 to 1 for 4.
            for (int k = -half; k < taps - half; ++k) {
                int j = std::clamp(i + k * spacing, 0, len - 1);
                size_t at = rows ? ((size_t)line * w + j) * 4 : ((size_t)j * w + line) * 4;
                r += src[at];
                g += src[at + 1];
                b += src[at + 2];
            }
            // Sums are packed three to a pixel while the source has four bytes; its alpha is not
            // read.
            size_t out = rows ? ((size_t)line * w + i) * 3 : ((size_t)i * w + line) * 3;
            dst[out] = r;
            dst[out + 1] = g;
            dst[out + 2] = b;
        }
    }
}

}  // namespace

Image blur_box_sparse(const Image& src, int taps, int spacing, float darken) {
    if (src.empty()) return {};
    int w = src.width(), h = src.height();
    taps = std::max(1, taps);
    spacing = std::max(1, spacing);
    std::vector<uint32_t> sums((size_t)w * h * 3);
    pass(src.data(), sums.data(), w, h, taps, spacing, true);
    // The horizontal averages back to bytes (rounded), then the columns.
    Image mid(w, h);
    uint8_t* m = mid.data();
    for (size_t i = 0, n = (size_t)w * h; i < n; ++i) {
        // Adding half the divisor rounds to nearest: a sum of 1000 over 7 taps gives 1003 / 7 =
        // 143.
        for (int ch = 0; ch < 3; ++ch) m[i * 4 + ch] = (uint8_t)((sums[i * 3 + ch] + taps / 2) / taps);
        m[i * 4 + 3] = 255;
    }
    pass(mid.data(), sums.data(), w, h, taps, spacing, false);
    Image out(w, h);
    uint8_t* o = out.data();
    // Averaging and darkening share one factor, so the second pass rounds only once: white at 0.55
    // sums to 1785 and ends as 140.
    float k = std::clamp(darken, 0.0f, 1.0f) / (float)taps;
    for (size_t i = 0, n = (size_t)w * h; i < n; ++i) {
        for (int ch = 0; ch < 3; ++ch) o[i * 4 + ch] = (uint8_t)std::min(255.0f, sums[i * 3 + ch] * k + 0.5f);
        o[i * 4 + 3] = 255;
    }
    return out;
}

void BackdropBlur::_visibility_changed() {
    if (is_visible_in_tree()) _pending = true;
}

void BackdropBlur::_draw(Canvas& c) {
    if (_pending) {
        _pending = false;
        // Must come before this control draws anything, or the copy would contain the control
        // itself.
        Image shot = c.read_pixels();
        Image blurred = blur_box_sparse(shot, taps, spacing, darken);
        // An empty capture leaves no texture, and nothing is drawn until another capture is
        // requested.
        _tex = blurred.empty() ? nullptr : Texture::from_image(std::move(blurred), {.linear = true});
    }
    if (!_tex) return;
    // The copy is of the whole target; the control covers the part of it
    // under its own rectangle.
    Rect g = global_rect();
    Vec2 view = ui() ? ui()->view_size() : size();
    // Converts view units to texture pixels: a copy 1600 wide of a view 800 wide gives 2, so a
    // control at x = 100 reads from 200.
    float sx = view.x > 0 ? _tex->width() / view.x : 1, sy = view.y > 0 ? _tex->height() / view.y : 1;
    c.draw_texture_region(*_tex, {0, 0, size().x, size().y}, {g.x * sx, g.y * sy, g.w * sx, g.h * sy});
}

}  // namespace gui
