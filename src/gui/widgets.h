// Widgets: label, button, check box, texture and colour rectangles,
// progress bar, slider and popup menu.
//
// Text widgets take their font from the theme at their font_size (0: the
// theme's size) and measure text only when it changes; drawing goes through
// the font's cache of rendered text, so a static widget renders nothing per
// frame. Widgets react to touch and to real mouse input (see control.h).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/control.h"

namespace mesin {
class Font;
class Texture;
}  // namespace mesin

namespace gui {
}  // namespace gui

namespace gui {

// UTF-8 stepping on character boundaries (never past the text's ends).
namespace utf8 {
inline bool is_cont(unsigned char c) { return (c & 0xC0) == 0x80; }
inline size_t next(std::string_view s, size_t i) {
    if (i >= s.size()) return s.size();
    ++i;
    while (i < s.size() && is_cont((unsigned char)s[i])) ++i;
    return i;
}
inline size_t prev(std::string_view s, size_t i) {
    if (i == 0) return 0;
    i = std::min(i, s.size()) - 1;
    while (i > 0 && is_cont((unsigned char)s[i])) --i;
    return i;
}
inline size_t length(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s) n += is_cont(c) ? 0 : 1;
    return n;
}
// Byte offset of the n-th character (the size when there are fewer).
inline size_t offset_of(std::string_view s, size_t n) {
    size_t i = 0;
    while (n-- > 0 && i < s.size()) i = next(s, i);
    return i;
}
}  // namespace utf8

enum class HAlign : uint8_t { Left, Center, Right };
enum class VAlign : uint8_t { Top, Center, Bottom };

// Text in one or more lines ('\n' breaks), with outline and shadow.
// autowrap breaks lines at spaces to fit the width (the height then follows
// the width); ellipsis keeps one line and cuts it with "…" to fit.
class Label : public Control {
public:
    Label() { mouse_filter = MouseFilter::Ignore; }
    explicit Label(std::string text) : Label() { set_text(std::move(text)); }

    void set_text(std::string t);
    const std::string& text() const { return _text; }
    void set_font_size(int px) { _font_size = px; _invalidate(); }
    int font_size() const { return _font_size; }
    void set_bold(bool b) { _bold = b; _invalidate(); }
    // A font of its own (a monospace table, a system font); null: the theme's.
    void set_font(std::shared_ptr<mesin::Font> f) { _own_font = std::move(f); _font_cache.reset(); _invalidate(); }
    // Colour of the text (unset: the theme's font colour).
    void set_color(mesin::Color c) { _color = c; _has_color = true; }
    mesin::Color color() const { return _has_color ? _color : theme().font_color; }
    void set_outline(float px, mesin::Color c = mesin::colors::black) { _outline = px; _outline_color = c; _invalidate(); }
    void set_shadow(mesin::Color c, mesin::Vec2 offset = {1, 2}) { _shadow = c; _shadow_offset = offset; }
    void set_align(HAlign h, VAlign v = VAlign::Center) { _halign = h; _valign = v; }
    void set_autowrap(bool on) { _wrap = on; _invalidate(); }
    void set_ellipsis(bool on) { _ellipsis = on; _invalidate(); }
    bool is_cut() const { _relayout(); return _cut; }  // ellipsis applied at the current width
    // Lines as they are drawn at the current width.
    const std::vector<std::string>& lines() const;

protected:
    mesin::Vec2 _minimum_size() const override;
    void _draw(mesin::Canvas& c) override;

private:
    void _invalidate();
    std::shared_ptr<mesin::Font> _font() const;
    void _relayout() const;
    std::string _text;
    int _font_size = 0;
    bool _bold = false;
    mesin::Color _color;
    bool _has_color = false;
    float _outline = 0;
    mesin::Color _outline_color = mesin::colors::black;
    mesin::Color _shadow = mesin::colors::transparent;
    mesin::Vec2 _shadow_offset{1, 2};
    HAlign _halign = HAlign::Left;
    VAlign _valign = VAlign::Center;
    bool _wrap = false, _ellipsis = false;
    mutable bool _cut = false;
    mutable std::vector<std::string> _lines;
    mutable std::vector<float> _widths;
    mutable float _lines_for_width = -1;
    mutable bool _lines_valid = false;
    mutable std::shared_ptr<mesin::Font> _font_cache;
    mutable int _font_cache_size = -1;
    std::shared_ptr<mesin::Font> _own_font;
};

// A push button: text and/or icon on a style box of its state.
class Button : public Control {
public:
    Button();
    explicit Button(std::string text) : Button() { set_text(std::move(text)); }

    void set_text(std::string t);
    const std::string& text() const { return _text; }
    void set_icon(std::shared_ptr<mesin::Texture> icon);
    const std::shared_ptr<mesin::Texture>& icon() const { return _icon; }
    // Largest icon side (0: the icon's own size); the icon keeps its aspect.
    void set_icon_max(float px) { _icon_max = px; update_minimum_size(); }
    void set_font_size(int px) { _font_size = px; update_minimum_size(); }
    // A font of its own; null: the theme's at font size.
    void set_font(std::shared_ptr<mesin::Font> f) { _own_font = std::move(f); update_minimum_size(); }
    void set_flat(bool f) { _flat = f; }
    bool flat() const { return _flat; }
    void set_disabled(bool d);
    bool disabled() const { return _disabled; }
    void set_toggle_mode(bool t) { _toggle_mode = t; }
    bool toggle_mode() const { return _toggle_mode; }
    // The toggled state; emits toggled when it changes (unless silent).
    void set_pressed(bool p, bool silent = false);
    bool is_pressed() const { return _pressed; }
    // True while held down with the pointer over it.
    bool is_down() const { return _down && _inside; }
    void set_text_align(HAlign a) { _align = a; }
    DrawState draw_state() const;

    StateStyles styles;    // own looks (empty slots: the theme's)
    bool has_font_colors = false;
    StateColors font_colors;  // used when has_font_colors
    float text_outline = 0;
    mesin::Color text_outline_color = mesin::colors::black;

    mesin::Signal<> pressed;
    mesin::Signal<bool> toggled;
    mesin::Signal<> button_down;
    mesin::Signal<> button_up;

protected:
    mesin::Vec2 _minimum_size() const override;
    void _draw(mesin::Canvas& c) override;
    bool _gui_input(const mesin::InputEvent& e) override;
    // Draws icon and text inside `r` (a subclass may draw more around them).
    void _draw_content(mesin::Canvas& c, mesin::Rect r, mesin::Color col);
    const StyleBox* _style(DrawState s) const;
    bool _can_focus() const override { return !_disabled; }
    void _activate();
    mesin::Vec2 _icon_size() const;
    const std::shared_ptr<mesin::Font>& _font() const { return _own_font ? _own_font : theme().font(_font_size); }
    std::shared_ptr<mesin::Font> _own_font;

    std::string _text;
    mutable mesin::Vec2 _text_size;
    std::shared_ptr<mesin::Texture> _icon;
    float _icon_max = 0;
    int _font_size = 0;
    bool _flat = false, _disabled = false, _toggle_mode = false, _pressed = false;
    bool _down = false, _inside = false;
    int _pointer = -2;
    HAlign _align = HAlign::Center;
};

// A toggle with a drawn box and tick before its text.
class CheckBox : public Button {
public:
    CheckBox();
    explicit CheckBox(std::string text) : CheckBox() { set_text(std::move(text)); }
    float box_size = 22;

protected:
    mesin::Vec2 _minimum_size() const override;
    void _draw(mesin::Canvas& c) override;
};

enum class StretchMode : uint8_t {
    Scale,               // fill the rectangle
    Keep,                // own size at the top-left
    KeepCentered,        // own size, centred
    KeepAspectCentered,  // as large as fits, aspect kept, centred
    KeepAspectCovered,   // covers the rectangle, aspect kept, cut
};

class TextureRect : public Control {
public:
    TextureRect() { mouse_filter = MouseFilter::Pass; }
    void set_texture(std::shared_ptr<mesin::Texture> t);
    const std::shared_ptr<mesin::Texture>& texture() const { return _tex; }
    StretchMode stretch = StretchMode::KeepAspectCentered;
    // When true the texture's size is not the minimum size.
    void set_expand(bool e) { _expand = e; update_minimum_size(); }
    // The drawn rectangle at the current size.
    mesin::Rect draw_rect() const;

protected:
    mesin::Vec2 _minimum_size() const override;
    void _draw(mesin::Canvas& c) override;

private:
    std::shared_ptr<mesin::Texture> _tex;
    bool _expand = false;
};

class ColorRect : public Control {
public:
    ColorRect() { mouse_filter = MouseFilter::Pass; }
    explicit ColorRect(mesin::Color c) : ColorRect() { color = c; }
    mesin::Color color = mesin::colors::white;
    float radius = 0;

protected:
    void _draw(mesin::Canvas& c) override;
};

// A bar filled by value between min and max, with "N%" text when asked.
class ProgressBar : public Control {
public:
    ProgressBar() { mouse_filter = MouseFilter::Pass; }
    void set_range(double min, double max);
    void set_value(double v);
    double value() const { return _value; }
    double min_value() const { return _min; }
    double max_value() const { return _max; }
    double ratio() const;
    void set_show_percentage(bool on) { _show_pct = on; update_minimum_size(); }
    bool show_percentage() const { return _show_pct; }
    int font_size = 0;
    StyleRef background, fill;  // null: the theme's
    mesin::Color fill_color = mesin::colors::white;  // tint of the fill look
    mesin::Signal<double> value_changed;

protected:
    mesin::Vec2 _minimum_size() const override;
    void _draw(mesin::Canvas& c) override;

private:
    double _min = 0, _max = 100, _value = 0;
    bool _show_pct = true;
    std::string _pct_text = "0%";
    mutable mesin::Vec2 _pct_size;
    mutable int _pct_size_px = -1;
};

// A horizontal slider (drag, click, wheel, Left/Right when focused).
class Slider : public Control {
public:
    Slider();
    void set_range(double min, double max, double step = 0);
    void set_value(double v);
    double value() const { return _value; }
    double min_value() const { return _min; }
    double max_value() const { return _max; }
    bool editable = true;
    float grabber_size = 20;
    mesin::Signal<double> value_changed;
    mesin::Signal<bool> drag_changed;  // true when a drag starts, false when it ends

protected:
    mesin::Vec2 _minimum_size() const override;
    void _draw(mesin::Canvas& c) override;
    bool _gui_input(const mesin::InputEvent& e) override;

private:
    void _set_from_x(float x);
    double _min = 0, _max = 100, _step = 1, _value = 0;
    int _pointer = -2;
};

// A list of items shown above everything; a press outside closes it.
class PopupMenu : public Control {
public:
    PopupMenu();
    // id -1: the item's index.
    void add_item(std::string text, int id = -1);
    void add_separator();
    void set_item_disabled(int index, bool d);
    void clear();
    int item_count() const { return (int)_items.size(); }
    const std::string& item_text(int index) const;
    // Opens with its top-left at `global_pos` (kept inside the view).
    void popup(mesin::Vec2 global_pos);
    void close();
    int font_size = 0;
    mesin::Signal<int> id_pressed;
    mesin::Signal<int> index_pressed;
    mesin::Signal<> popup_hide;

protected:
    mesin::Vec2 _minimum_size() const override;
    void _draw(mesin::Canvas& c) override;
    bool _gui_input(const mesin::InputEvent& e) override;
    void _visibility_changed() override;

private:
    int _item_at(mesin::Vec2 p) const;
    float _item_h() const;
    struct Item {
        std::string text;
        int id = 0;
        bool disabled = false;
        bool separator = false;
    };
    std::vector<Item> _items;
    int _hover = -1;
    int _pressed = -1;
};

}  // namespace gui
