// Looks of controls: flat style boxes and the theme.
//
// A StyleBox is a flat panel: a fill, a corner radius per corner, a border
// width per side with one border colour, a soft shadow and the content
// margins that containers and widgets keep inside it. Borders lie inside the
// box's rectangle. When all four border widths are equal the border is drawn
// as a ring and the fill only covers what lies inside it, so translucent
// fills and borders look right; sides of different widths are drawn as the
// border shape with the fill shape over it (exact for opaque fills).
//
// StateStyles holds the five looks a widget chooses from (normal, hover,
// pressed, focus, disabled); an empty slot falls back to the normal look, and
// a widget's own slots fall back to its theme's. A button draws its focus
// look over the state's look (as a frame), and only while the focus came from
// the keyboard (Ui::focus_visible), so taps leave no frame behind; a line edit
// uses its focus look instead of the normal one while focused.
//
// The Theme gives the default font, font size and colours and the default
// looks of every widget. A control uses the theme of its nearest ancestor
// that has one, else the tree's, else Theme::fallback().
#pragma once

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "mesin/geom.h"

namespace mesin {
class Canvas;
class Font;
}  // namespace mesin

namespace gui {
}  // namespace gui

namespace gui {

enum class Side : int { Left = 0, Top = 1, Right = 2, Bottom = 3 };
enum class Corner : int { TopLeft = 0, TopRight = 1, BottomRight = 2, BottomLeft = 3 };

struct StyleBox {
    mesin::Color bg = mesin::Color(0.1f, 0.1f, 0.1f, 0.9f);
    bool draw_center = true;
    std::array<float, 4> radius{0, 0, 0, 0};        // by Corner
    std::array<float, 4> border{0, 0, 0, 0};        // by Side
    mesin::Color border_color = mesin::Color(0.8f, 0.8f, 0.8f, 1);
    std::array<float, 4> content_margin{4, 4, 4, 4};  // by Side
    mesin::Color shadow_color = mesin::Color(0, 0, 0, 0.4f);
    float shadow_size = 0;  // 0: no shadow
    mesin::Vec2 shadow_offset;
    bool antialiased = true;

    // ---- builders (return *this for chaining) ----
    StyleBox& set_bg(mesin::Color c) { bg = c; return *this; }
    StyleBox& set_radius_all(float r) { radius = {r, r, r, r}; return *this; }
    StyleBox& set_border_all(float w, mesin::Color c) { border = {w, w, w, w}; border_color = c; return *this; }
    StyleBox& set_margin_all(float m) { content_margin = {m, m, m, m}; return *this; }
    StyleBox& set_margins(float h, float v) { content_margin = {h, v, h, v}; return *this; }
    StyleBox& set_shadow(mesin::Color c, float size, mesin::Vec2 offset = {}) {
        shadow_color = c; shadow_size = size; shadow_offset = offset; return *this;
    }

    float margin(Side s) const { return content_margin[(int)s]; }
    // Size taken by the content margins.
    mesin::Vec2 minimum_size() const {
        return {content_margin[0] + content_margin[2], content_margin[1] + content_margin[3]};
    }
    // The rectangle left for content inside `r`.
    mesin::Rect content_rect(mesin::Rect r) const {
        return {r.x + content_margin[0], r.y + content_margin[1],
                std::max(0.0f, r.w - content_margin[0] - content_margin[2]),
                std::max(0.0f, r.h - content_margin[1] - content_margin[3])};
    }
    void draw(mesin::Canvas& c, mesin::Rect r) const;
};

using StyleRef = std::shared_ptr<const StyleBox>;
inline StyleRef make_style(const StyleBox& s) { return std::make_shared<const StyleBox>(s); }

// The framed-panel look: dark fill, rounded gold border, 16 px inside. The
// default theme's panel is this with a drop shadow.
StyleBox panel_frame();

enum class DrawState { Normal, Hover, Pressed, Disabled };

struct StateStyles {
    StyleRef normal, hover, pressed, focus, disabled;
    // The look for a state (falls back to normal); null when none is set.
    const StyleBox* get(DrawState s) const {
        const StyleRef* r = &normal;
        switch (s) {
            case DrawState::Hover: r = hover ? &hover : &normal; break;
            case DrawState::Pressed: r = pressed ? &pressed : &normal; break;
            case DrawState::Disabled: r = disabled ? &disabled : &normal; break;
            default: break;
        }
        return r->get();
    }
    void set_all(const StyleRef& s) { normal = hover = pressed = focus = disabled = s; }
    bool empty() const { return !normal && !hover && !pressed && !focus && !disabled; }
};

// Font colours of a text widget for each state.
struct StateColors {
    mesin::Color normal = mesin::Color(1, 1, 1, 1);
    mesin::Color hover = mesin::Color(1, 1, 1, 1);
    mesin::Color pressed = mesin::Color(1, 1, 1, 1);
    mesin::Color disabled = mesin::Color(1, 1, 1, 0.4f);
    mesin::Color get(DrawState s) const {
        switch (s) {
            case DrawState::Hover: return hover;
            case DrawState::Pressed: return pressed;
            case DrawState::Disabled: return disabled;
            default: return normal;
        }
    }
    void set_all(mesin::Color c) { normal = hover = pressed = c; disabled = c.with_alpha(c.a * 0.45f); }
};

struct Theme {
    int font_size = 16;
    mesin::Color font_color = mesin::Color(1, 1, 1, 1);
    mesin::Color font_outline_color = mesin::Color(0, 0, 0, 1);
    mesin::Color placeholder_color = mesin::Color(1, 1, 1, 0.45f);
    mesin::Color selection_color = mesin::Color(0.35f, 0.5f, 0.9f, 0.5f);
    mesin::Color caret_color = mesin::Color(1, 1, 1, 1);
    mesin::Color accent = mesin::Color(0.4f, 0.6f, 1, 1);

    StateColors button_font;
    StateStyles button;
    StyleRef panel;          // Panel, PanelContainer, popup menus, the tooltip
    StateStyles line_edit;   // normal, focus, disabled
    StyleRef progress_bg, progress_fill;
    StyleRef slider_track, slider_fill, slider_grabber, slider_grabber_hover;
    StyleRef scroll_track, scroll_grabber;
    StyleRef tab_selected, tab_unselected, tab_hover, tab_panel;
    StyleRef popup_hover;
    StyleRef tooltip;
    StyleRef check_box;      // the box of a CheckBox
    mesin::Color check_mark = mesin::Color(1, 1, 1, 1);
    float scroll_bar_width = 8;
    float separation = 4;    // default box container spacing

    // The default font at a size (0: font_size). Looked up once per size and
    // then kept here, so widgets may ask for it every frame.
    const std::shared_ptr<mesin::Font>& font(int size = 0) const;
    const std::shared_ptr<mesin::Font>& bold_font(int size = 0) const;

    // A plain neutral theme, used when a tree has none.
    static const Theme& fallback();
    static Theme make_default();

private:
    mutable std::vector<std::pair<int, std::shared_ptr<mesin::Font>>> _fonts, _bold_fonts;
};

}  // namespace gui
