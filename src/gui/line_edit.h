// A one-line text field.
//
// Typing inserts at the caret (replacing the selection); Backspace and Delete
// remove a character or the selection; Left/Right/Home/End move the caret,
// with Shift they select; Ctrl+A selects all, Ctrl+C / Ctrl+X / Ctrl+V use
// the system clipboard; Enter emits text_submitted. The length limit counts
// characters (UTF-8); typed or pasted text that would pass it is cut. Line
// breaks in pasted text become spaces. Hidden text shows one secret
// character per character and never lets its text reach the clipboard.
//
// Taking the focus shows the platform's on-screen keyboard (standard or
// numeric) through the Ui; losing it hides the keyboard.
#pragma once

#include <memory>
#include <string>

#include "gui/control.h"

namespace mesin {
class Font;
}  // namespace mesin

namespace gui {
}  // namespace gui

namespace gui {

class LineEdit : public Control {
public:
    LineEdit();

    void set_text(std::string t);  // no text_changed; the caret goes to the end
    const std::string& text() const { return _text; }
    void clear() { set_text(""); }
    void set_placeholder(std::string p) { _placeholder = std::move(p); update_minimum_size(); }
    const std::string& placeholder() const { return _placeholder; }
    void set_secret(bool on) { _secret = on; _touch(); }
    bool secret() const { return _secret; }
    void set_secret_character(std::string c) { _secret_char = std::move(c); _touch(); }
    // 0: no limit.
    void set_max_length(int chars);
    int max_length() const { return _max_length; }
    bool editable = true;
    KeyboardType keyboard_type = KeyboardType::Default;
    void set_font_size(int px) { _font_size = px; _touch(); update_minimum_size(); }
    // Extra room kept at the left of the text (for a prefix drawn over the field).
    void set_left_margin(float px) { _left_margin = px; update_minimum_size(); }

    // Caret and selection as character indices.
    void set_caret(int chars);
    int caret() const;
    void select(int from_chars, int to_chars);
    void select_all();
    void deselect() { _anchor = _caret; }
    bool has_selection() const { return _anchor != _caret; }
    std::string selected_text() const;
    // Inserts at the caret as if typed (limit applied, no text_changed).
    void insert_text(std::string_view t);

    StateStyles styles;  // normal, focus, disabled (empty: the theme's)
    bool has_font_color = false;
    mesin::Color font_color;

    mesin::Signal<const std::string&> text_changed;
    mesin::Signal<const std::string&> text_submitted;

protected:
    mesin::Vec2 _minimum_size() const override;
    void _draw(mesin::Canvas& c) override;
    bool _gui_input(const mesin::InputEvent& e) override;
    void _focus_changed(bool focused) override;
    void _process(double dt) override;

private:
    bool _insert(std::string_view t);  // true when anything changed
    bool _erase_selection();
    void _changed();
    std::shared_ptr<mesin::Font> _font() const;
    const std::string& _display() const;
    float _x_of(size_t byte) const;       // x of a text position in the shown text
    size_t _byte_at_x(float x) const;
    const StyleBox* _style() const;
    void _move(size_t to, bool extend);

    std::string _text, _placeholder;
    std::string _secret_char = "\xE2\x80\xA2";  // •
    size_t _caret = 0, _anchor = 0;  // byte offsets on character boundaries
    int _max_length = 0;
    bool _secret = false;
    int _font_size = 0;
    float _left_margin = 0;
    float _scroll_x = 0;
    double _blink = 0;
    int _pointer = -2;
    mutable std::string _display_text;
    mutable bool _display_dirty = true;
    void _touch() { _display_dirty = true; ++_gen; }
    uint64_t _gen = 0, _x_gen = ~0ull;
    size_t _x_caret = 0, _x_anchor = 0;
    float _cx = 0, _ax = 0, _endx = 0;
};

}  // namespace gui
