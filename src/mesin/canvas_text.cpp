// Canvas::draw_text: text through the font's texture cache, so a label drawn
// every frame costs a lookup and one or two texture copies.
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
}  // namespace

void Canvas::draw_text(const Font& font, std::string_view text, Vec2 pos, Color color, float outline,
                       Color outline_color) {
    if (text.empty()) return;
    int outline_px = outline > 0 ? std::max(1, (int)std::lround(outline)) : 0;
    bool draw_outline = outline_px > 0 && outline_color.a > 0;
    if (!draw_outline) outline_px = 0;  // the plain entry: no outline rendering needed
    if (color.a <= 0 && !draw_outline) return;
    const RenderedText* rt = &font.cached(text, outline_px);
    if (stale(rt->fill, _r) || stale(rt->outline, _r)) {
        font.evict(text, outline_px);
        rt = &font.cached(text, outline_px);
    }
    if (draw_outline && rt->outline) draw_texture(*rt->outline, pos - rt->fill_offset, outline_color);
    if (rt->fill && color.a > 0) draw_texture(*rt->fill, pos, color);
}

}  // namespace mesin
