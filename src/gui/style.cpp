/*
 * Paints flat boxes on a canvas and builds the default set of widget looks from them. A box is
 * drawn back to front: shadow, then fill and border. Four equal radii take the rounded-rectangle
 * calls, unequal ones take polygons built by one outline helper. The default theme is made by
 * copying a base box, changing a few fields and freezing each result as a shared const style. Font
 * lookups go through per-size caches that grow inside a const theme.
 */
#include "gui/style.h"

#include <cmath>
#include <vector>

#include "mesin/canvas.h"
#include "mesin/font.h"

namespace gui {

using namespace mesin;

namespace {
// Outline of a rectangle with a radius per corner, clockwise from the top-left.
void rounded_outline(std::vector<Vec2>& out, Rect r, const std::array<float, 4>& rad) {
    out.clear();
    // Half the shorter side is the most a corner may take, so two arcs on one side never overlap:
    // a 40x20 rectangle with radius 30 gets 10.
    const float lim = std::min(r.w, r.h) * 0.5f;
    const float kPi = 3.14159265f;
    struct C { float cx, cy, a0; };
    const float rr[4] = {std::clamp(rad[0], 0.0f, lim), std::clamp(rad[1], 0.0f, lim), std::clamp(rad[2], 0.0f, lim),
                         std::clamp(rad[3], 0.0f, lim)};
    // Arc centres with their start angles. With y pointing down, angle pi is the left end and 1.5
    // pi the top, so each quarter turn runs clockwise and ends where the next side begins.
    const C cs[4] = {{r.x + rr[0], r.y + rr[0], kPi},
                     {r.x + r.w - rr[1], r.y + rr[1], kPi * 1.5f},
                     {r.x + r.w - rr[2], r.y + r.h - rr[2], 0},
                     {r.x + rr[3], r.y + r.h - rr[3], kPi * 0.5f}};
    for (int i = 0; i < 4; ++i) {
        // With no radius the centre is the corner itself, so one point replaces an arc of
        // identical ones.
        if (rr[i] <= 0) {
            out.push_back({cs[i].cx, cs[i].cy});
            continue;
        }
        // Larger arcs get more segments: radius 8 gives 4 + 3 = 7, radius 20 would give 15 and is
        // capped at 12.
        int seg = std::clamp((int)(rr[i] * 0.6f) + 3, 3, 12);
        for (int s = 0; s <= seg; ++s) {
            float a = cs[i].a0 + (kPi * 0.5f) * (float)s / (float)seg;
            out.push_back({cs[i].cx + std::cos(a) * rr[i], cs[i].cy + std::sin(a) * rr[i]});
        }
    }
}
}  // namespace

// An empty rectangle draws nothing, not even its shadow. Each branch below paints the fill before
// a ring, or the border shape before the fill, so the order of calls decides what stays visible.
void StyleBox::draw(Canvas& c, Rect r) const {
    if (r.w <= 0 || r.h <= 0) return;
    const bool same_radius = radius[0] == radius[1] && radius[1] == radius[2] && radius[2] == radius[3];
    const bool same_border = border[0] == border[1] && border[1] == border[2] && border[2] == border[3];
    const float bw = border[0];
    const bool has_border = border_color.a > 0 && (border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0);

    if (shadow_size > 0 && shadow_color.a > 0) {
        float rad = std::max({radius[0], radius[1], radius[2], radius[3]});
        // Three stacked layers, each with a third of the alpha, fade the shadow outwards. A size
        // of 6 grows them by 6, 4 and 2; the radius grows equally to keep the corners concentric.
        for (int i = 3; i >= 1; --i) {
            float g = shadow_size * (float)i / 3.0f;
            Rect sr{r.x + shadow_offset.x - g, r.y + shadow_offset.y - g, r.w + 2 * g, r.h + 2 * g};
            c.fill_rounded_rect(sr, rad + g, shadow_color.with_alpha(shadow_color.a / 3.0f), antialiased);
        }
    }

    if (same_radius) {
        const float rad = radius[0];
        if (has_border && same_border) {
            if (draw_center && bg.a > 0) {
                // The fill reaches half a pixel under the ring so no gap shows at the seam: a
                // border of 2 insets it by 1.5, and the radius shrinks to match.
                float in = std::max(0.0f, bw - 0.5f);
                c.fill_rounded_rect(r.grown(-in), std::max(0.0f, rad - in), bg, antialiased);
            }
            c.stroke_rounded_rect(r, rad, border_color, bw);
            return;
        }
        if (has_border) {
            c.fill_rounded_rect(r, rad, border_color, antialiased);
            Rect in{r.x + border[0], r.y + border[1], r.w - border[0] - border[2], r.h - border[1] - border[3]};
            // The smallest side sets the inner radius: borders 2, 2, 2, 0 with radius 8 keep the
            // inner radius at 8.
            float shrink = std::min({border[0], border[1], border[2], border[3]});
            if (draw_center && bg.a > 0) c.fill_rounded_rect(in, std::max(0.0f, rad - shrink), bg, antialiased);
            return;
        }
        if (draw_center && bg.a > 0) c.fill_rounded_rect(r, rad, bg, antialiased);
        return;
    }

    // A radius per corner: polygons.
    static thread_local std::vector<Vec2> pts;
    if (draw_center && bg.a > 0) {
        float in = has_border ? std::max(0.0f, std::min({border[0], border[1], border[2], border[3]}) - 0.5f) : 0.0f;
        std::array<float, 4> rin{std::max(0.0f, radius[0] - in), std::max(0.0f, radius[1] - in),
                                 std::max(0.0f, radius[2] - in), std::max(0.0f, radius[3] - in)};
        // The point buffer is shared by the fill and the border. The helper clears it each time,
        // so the fill must be drawn before the outline is rebuilt.
        rounded_outline(pts, r.grown(-in), rin);
        c.fill_polygon(pts, bg);
    }
    if (has_border) {
        float w = std::max({border[0], border[1], border[2], border[3]});
        std::array<float, 4> rin{std::max(0.0f, radius[0] - w * 0.5f), std::max(0.0f, radius[1] - w * 0.5f),
                                 std::max(0.0f, radius[2] - w * 0.5f), std::max(0.0f, radius[3] - w * 0.5f)};
        // The path is inset by half the width so the stroke's outer edge lands on the rectangle:
        // width 2 and radius 8 give a path 1 px in with radius 7.
        rounded_outline(pts, r.grown(-w * 0.5f), rin);
        c.draw_polyline(pts, border_color, w, antialiased, true);
    }
}

// A size of 0 or less is resolved to font_size before the search, so both spellings share one
// entry. The returned reference points into the cache vector and holds only until another size is
// added; copy the shared_ptr to keep the font longer.
const std::shared_ptr<Font>& Theme::font(int size) const {
    int px = size > 0 ? size : font_size;
    for (auto& [s, f] : _fonts)
        if (s == px) return f;
    _fonts.emplace_back(px, Font::interface_font(px));
    return _fonts.back().second;
}

// Works like font(), but with its own cache, since entries are keyed by size alone and a bold face
// would otherwise be mistaken for the regular one.
const std::shared_ptr<Font>& Theme::bold_font(int size) const {
    int px = size > 0 ? size : font_size;
    for (auto& [s, f] : _bold_fonts)
        if (s == px) return f;
    _bold_fonts.emplace_back(px, Font::by_family("DejaVu Sans", px, true));
    return _bold_fonts.back().second;
}

StyleBox panel_frame() {
    StyleBox s;
    s.set_bg(Color(0.09f, 0.08f, 0.07f, 0.97f)).set_radius_all(10).set_border_all(2, Color(0.8f, 0.65f, 0.35f, 0.8f))
        .set_margin_all(16);
    return s;
}

// Built on the first call and kept until the program ends, so the reference may be held.
const Theme& Theme::fallback() {
    static const Theme t = make_default();
    return t;
}

// make_style copies its box, so a local can be changed afterwards without touching the look
// already stored. Variants start from such locals, which makes the order of the blocks matter.
Theme Theme::make_default() {
    const Color gold(0.85f, 0.68f, 0.32f);
    const Color cream(1, 0.93f, 0.75f);
    Theme t;
    t.font_size = 16;
    t.font_color = cream;
    t.font_outline_color = Color(0.05f, 0.03f, 0.01f, 1);
    t.placeholder_color = cream.with_alpha(0.45f);
    t.selection_color = Color(0.85f, 0.68f, 0.32f, 0.4f);
    t.caret_color = cream;
    t.accent = gold;

    StyleBox b;
    b.set_bg(Color(0.2f, 0.12f, 0.06f, 0.96f)).set_radius_all(8).set_border_all(2, gold).set_margins(14, 7);
    t.button.normal = make_style(b);
    StyleBox h = b;
    // The setters return the box itself, so the chain can end in a plain assignment that recolours
    // the border and keeps its width.
    h.set_bg(Color(0.27f, 0.17f, 0.08f, 0.97f)).border_color = Color(0.95f, 0.78f, 0.4f);
    t.button.hover = make_style(h);
    StyleBox p = b;
    p.set_bg(Color(0.32f, 0.2f, 0.09f, 0.98f));
    t.button.pressed = make_style(p);
    StyleBox d = b;
    d.set_bg(Color(0.14f, 0.12f, 0.1f, 0.85f)).border_color = Color(0.45f, 0.4f, 0.32f, 0.7f);
    t.button.disabled = make_style(d);
    StyleBox f = b;
    // Only the frame is drawn, so the state's look underneath stays visible.
    f.draw_center = false;
    f.set_border_all(2, cream);
    t.button.focus = make_style(f);
    t.button_font.normal = cream;
    t.button_font.hover = Color(1, 1, 0.9f);
    t.button_font.pressed = cream;
    t.button_font.disabled = Color(0.62f, 0.58f, 0.5f, 0.75f);

    StyleBox panel = panel_frame();
    // The shadow is added here and not in panel_frame(), whose other callers get the frame alone.
    panel.set_shadow(Color(0, 0, 0, 0.45f), 8, {0, 3});
    t.panel = make_style(panel);

    StyleBox le;
    le.set_bg(Color(0.3f, 0.23f, 0.15f)).set_radius_all(8).set_border_all(2, Color(0.65f, 0.52f, 0.28f)).set_margins(12, 6);
    t.line_edit.normal = make_style(le);
    StyleBox lf = le;
    // The border grows from 2 to 3 but the content margins stay, and only those count in
    // minimum_size(), so focusing does not shift the text.
    lf.set_bg(Color(0.36f, 0.28f, 0.18f)).set_border_all(3, gold);
    t.line_edit.focus = make_style(lf);
    StyleBox ld = le;
    ld.set_bg(Color(0.2f, 0.17f, 0.13f, 0.8f)).border_color = Color(0.45f, 0.38f, 0.25f, 0.7f);
    t.line_edit.disabled = make_style(ld);

    StyleBox pb;
    // Margins default to 4 per side; without the zero the bar would ask for at least 8x8.
    pb.set_bg(Color(0, 0, 0, 0.55f)).set_radius_all(5).set_margin_all(0);
    t.progress_bg = make_style(pb);
    StyleBox pf;
    pf.set_bg(gold).set_radius_all(5).set_margin_all(0);
    t.progress_fill = make_style(pf);

    StyleBox st;
    st.set_bg(Color(0, 0, 0, 0.5f)).set_radius_all(3).set_margin_all(0);
    t.slider_track = make_style(st);
    StyleBox sf = st;
    sf.set_bg(gold);
    t.slider_fill = make_style(sf);
    StyleBox sg;
    sg.set_bg(cream).set_radius_all(9).set_border_all(2, gold).set_margin_all(0);
    t.slider_grabber = make_style(sg);
    StyleBox sgh = sg;
    sgh.set_bg(Color(1, 1, 0.92f));
    t.slider_grabber_hover = make_style(sgh);

    StyleBox strk;
    strk.set_bg(Color(0, 0, 0, 0.25f)).set_radius_all(4).set_margin_all(0);
    t.scroll_track = make_style(strk);
    StyleBox sgr = strk;
    sgr.set_bg(gold.with_alpha(0.6f));
    t.scroll_grabber = make_style(sgr);

    StyleBox ts;
    ts.set_bg(Color(0.2f, 0.12f, 0.06f, 0.96f)).set_border_all(2, gold).set_margins(14, 6);
    // Rounded at the top, square at the bottom. Unequal radii send the tabs through the polygon
    // path of draw().
    ts.radius = {8, 8, 0, 0};
    ts.border[(int)Side::Bottom] = 0;
    t.tab_selected = make_style(ts);
    StyleBox tu = ts;
    tu.set_bg(Color(0.12f, 0.1f, 0.08f, 0.9f)).set_border_all(1, Color(0.55f, 0.44f, 0.24f, 0.7f));
    // set_border_all has just rewritten all four widths, so the bottom has to be cleared again.
    tu.border[(int)Side::Bottom] = 0;
    t.tab_unselected = make_style(tu);
    StyleBox th = tu;
    th.set_bg(Color(0.17f, 0.12f, 0.08f, 0.94f));
    t.tab_hover = make_style(th);
    StyleBox tp = panel;
    // A shadow size of 0 is what turns off the shadow inherited from the panel.
    tp.set_radius_all(8).set_margin_all(12).set_shadow(Color(0, 0, 0, 0), 0);
    // Squares the top-left corner; must come after set_radius_all, which would overwrite it.
    tp.radius[0] = 0;
    t.tab_panel = make_style(tp);

    StyleBox ph;
    ph.set_bg(gold.with_alpha(0.28f)).set_radius_all(5).set_margin_all(0);
    t.popup_hover = make_style(ph);

    StyleBox tip;
    tip.set_bg(Color(0.05f, 0.04f, 0.03f, 0.95f)).set_radius_all(6).set_border_all(1, gold).set_margins(9, 5);
    t.tooltip = make_style(tip);

    StyleBox cb;
    cb.set_bg(Color(0.15f, 0.11f, 0.07f, 0.95f)).set_radius_all(4).set_border_all(2, gold).set_margin_all(0);
    t.check_box = make_style(cb);
    t.check_mark = cream;
    t.scroll_bar_width = 8;
    t.separation = 6;
    return t;
}

}  // namespace gui
