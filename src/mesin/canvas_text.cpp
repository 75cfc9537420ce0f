// Canvas::draw_text: text through the font's texture cache, so a label drawn
// every frame costs a lookup and one or two texture copies; and
// draw_glyph_text: changing numbers from the cached single characters.
#include <algorithm>
#include <cmath>

#include "mesin/canvas.h"
#include "mesin/font.h"

namespace mesin {

namespace {
// A cached texture uploaded to an earlier renderer has dropped its pixels and
// cannot be drawn on this one; the text must be rendered again.
bool stale(const std::shared_ptr<Texture>& t, SDL_Renderer* r) {
    return t && !t->level_for(r) && !t->image();
}

// Calls f(character) for each UTF-8 character of the text (a broken
// sequence goes as far as its lead byte claims, within the text).
template <class F>
void each_char(std::string_view text, F&& f) {
    for (size_t i = 0; i < text.size();) {
        const auto b = (unsigned char)text[i];
        const size_t n = b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        const size_t len = std::min(n, text.size() - i);
        f(text.substr(i, len));
        i += len;
    }
}

// The cached rendering, made again when it cannot be drawn on `r`.
const RenderedText& fresh(const Font& font, std::string_view text, int outline_px, SDL_Renderer* r) {
    const RenderedText* rt = &font.cached(text, outline_px);
    if (stale(rt->fill, r) || stale(rt->outline, r)) {
        font.evict(text, outline_px);
        rt = &font.cached(text, outline_px);
    }
    return *rt;
}

int outline_pixels(float outline) { return outline > 0 ? std::max(1, (int)std::lround(outline)) : 0; }
}  // namespace

void Canvas::draw_text(const Font& font, std::string_view text, Vec2 pos, Color color, float outline,
                       Color outline_color) {
    if (text.empty()) return;
    int outline_px = outline_pixels(outline);
    bool draw_outline = outline_px > 0 && outline_color.a > 0;
    if (!draw_outline) outline_px = 0;  // the plain entry: no outline rendering needed
    if (color.a <= 0 && !draw_outline) return;
    const RenderedText* rt = &fresh(font, text, outline_px, _r);
    if (draw_outline && rt->outline) draw_texture(*rt->outline, pos - rt->fill_offset, outline_color);
    if (rt->fill && color.a > 0) draw_texture(*rt->fill, pos, color);
}

float Canvas::glyph_text_width(const Font& font, std::string_view text) {
    float w = 0;
    each_char(text, [&](std::string_view ch) { w += font.cached(ch, 0).size.x; });
    return w;
}

void Canvas::draw_glyph_text(const Font& font, std::string_view text, Vec2 pos, Color color, float outline,
                             Color outline_color) {
    if (text.empty() || text.find('\n') != std::string_view::npos) {
        draw_text(font, text, pos, color, outline, outline_color);
        return;
    }
    const int outline_px = outline_color.a > 0 ? outline_pixels(outline) : 0;
    if (outline_px > 0) {
        float x = 0;
        each_char(text, [&](std::string_view ch) {
            const RenderedText& rt = fresh(font, ch, outline_px, _r);
            if (rt.outline) draw_texture(*rt.outline, pos + Vec2{x, 0} - rt.fill_offset, outline_color);
            x += rt.size.x;
        });
    }
    if (color.a <= 0) return;
    float x = 0;
    each_char(text, [&](std::string_view ch) {
        const RenderedText& rt = fresh(font, ch, outline_px, _r);
        if (rt.fill) draw_texture(*rt.fill, pos + Vec2{x, 0}, color);
        x += rt.size.x;
    });
}

}  // namespace mesin
