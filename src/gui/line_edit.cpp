/*
 * Holds one line of UTF-8 text with a caret and an anchor, and the selection is whatever lies
 * between the two. _gui_input turns pointer, text and key events into edits through _insert and
 * _erase_selection, or into caret moves through _move. Code that alters _text has to call _touch,
 * which marks the shown string stale and bumps the generation that tells _draw to measure again.
 * User edits then go through _changed to emit text_changed, while set_text, insert_text and
 * set_max_length stay silent.
 */
#include "gui/line_edit.h"

#include <cmath>

#include "gui/widgets.h"
#include "mesin/canvas.h"
#include "mesin/clipboard.h"
#include "mesin/font.h"

namespace gui {

using namespace mesin;

LineEdit::LineEdit() {
    mouse_filter = MouseFilter::Stop;
    focus_mode = FocusMode::All;
}

std::shared_ptr<Font> LineEdit::_font() const { return theme().font(_font_size); }

void LineEdit::set_text(std::string t) {
    // Keep the limit and one line also for text set by code.
    for (char& ch : t)
        if (ch == '\n' || ch == '\r') ch = ' ';
    // The limit counts characters but resize takes bytes, so offset_of converts. With a limit of
    // 3, "añob" is cut at byte 4, after the "o", because "ñ" takes two bytes.
    if (_max_length > 0 && (int)utf8::length(t) > _max_length) t.resize(utf8::offset_of(t, (size_t)_max_length));
    _text = std::move(t);
    _caret = _anchor = _text.size();
    _touch();
}

void LineEdit::set_max_length(int chars) {
    // A negative limit becomes 0, which means no limit.
    _max_length = std::max(0, chars);
    if (_max_length > 0 && (int)utf8::length(_text) > _max_length) {
        _text.resize(utf8::offset_of(_text, (size_t)_max_length));
        // The text was cut on a character boundary, so clamping to its new size keeps both offsets
        // on one too.
        _caret = std::min(_caret, _text.size());
        _anchor = std::min(_anchor, _text.size());
        _touch();
    }
}

int LineEdit::caret() const { return (int)utf8::length(std::string_view(_text).substr(0, _caret)); }

void LineEdit::set_caret(int chars) {
    _caret = _anchor = utf8::offset_of(_text, (size_t)std::max(0, chars));
    _blink = 0;
}

void LineEdit::select(int from, int to) {
    // from becomes the anchor and to the caret, so from may be the larger one; readers of the
    // selection sort the two with min and max.
    _anchor = utf8::offset_of(_text, (size_t)std::max(0, from));
    _caret = utf8::offset_of(_text, (size_t)std::max(0, to));
}

void LineEdit::select_all() {
    _anchor = 0;
    _caret = _text.size();
}

std::string LineEdit::selected_text() const {
    size_t a = std::min(_anchor, _caret), b = std::max(_anchor, _caret);
    return _text.substr(a, b - a);
}

// Returns false with nothing touched when there is no selection, which lets Backspace and Delete
// fall back to removing one character. Otherwise both offsets end at the left edge of the gap.
bool LineEdit::_erase_selection() {
    if (_anchor == _caret) return false;
    size_t a = std::min(_anchor, _caret), b = std::max(_anchor, _caret);
    _text.erase(a, b - a);
    _caret = _anchor = a;
    _touch();
    return true;
}

bool LineEdit::_insert(std::string_view t) {
    std::string clean;
    clean.reserve(t.size());
    for (char ch : t) {
        // Each control character is replaced on its own, so "\r\n" becomes two spaces.
        if (ch == '\n' || ch == '\r' || ch == '\t') clean += ' ';
        else if ((unsigned char)ch >= 32 || (unsigned char)ch >= 0x80) clean += ch;
    }
    // The selection goes before the room is counted, so a full field can still be overwritten.
    // With a limit of 5 and "ell" selected in "hello", inserting "abcd" leaves "ho", has room for
    // 3 and gives "habco".
    bool changed = _erase_selection();
    if (_max_length > 0) {
        size_t have = utf8::length(_text);
        size_t room = have >= (size_t)_max_length ? 0 : (size_t)_max_length - have;
        // When clean is shorter than room, offset_of has to answer its size, or resize would pad
        // the text with zero bytes.
        clean.resize(utf8::offset_of(clean, room));
    }
    // With nothing left to insert, an erased selection still counts as a change.
    if (clean.empty()) return changed;
    _text.insert(_caret, clean);
    _caret += clean.size();
    _anchor = _caret;
    _touch();
    return true;
}

void LineEdit::insert_text(std::string_view t) { _insert(t); }

void LineEdit::_changed() {
    // Restarting the blink keeps the caret visible while typing.
    _blink = 0;
    text_changed.emit(_text);
}

const std::string& LineEdit::_display() const {
    // Rebuilt on demand after _touch; the flag and the string are mutable so that const measuring
    // code can call this.
    if (_display_dirty) {
        _display_dirty = false;
        if (_secret) {
            _display_text.clear();
            size_t n = utf8::length(_text);
            for (size_t i = 0; i < n; ++i) _display_text += _secret_char;
        } else {
            _display_text = _text;
        }
    }
    return _display_text;
}

float LineEdit::_x_of(size_t byte) const {
    auto f = _font();
    if (!f || byte == 0) return 0;
    const std::string& d = _display();
    // A byte offset in _text does not fit the hidden string, so it is converted through the
    // character count. With "aé" and byte 3, two characters precede the position, and a three-byte
    // secret character gives offset 6.
    size_t db = _secret ? utf8::length(std::string_view(_text).substr(0, byte)) * _secret_char.size() : byte;
    db = std::min(db, d.size());
    return f->measure(std::string_view(d).substr(0, db)).x;
}

// Finds the character boundary nearest to x by measuring the text up to each one. With boundaries
// at 0, 10 and 20, x = 14 picks 10; a tie keeps the earlier boundary.
size_t LineEdit::_byte_at_x(float x) const {
    size_t best = 0;
    float best_d = std::fabs(x);
    for (size_t i = utf8::next(_text, 0); i <= _text.size(); i = utf8::next(_text, i)) {
        float d = std::fabs(_x_of(i) - x);
        if (d < best_d) {
            best_d = d;
            best = i;
        }
        // The end itself is a candidate, so the loop condition lets it through and this break is
        // what stops there.
        if (i == _text.size()) break;
    }
    return best;
}

// Falls from the most specific box to the normal one and may return null. A disabled field without
// a disabled box goes on to the focus and normal choices. In a focused field the control's own
// normal box wins over the theme's focus box.
const StyleBox* LineEdit::_style() const {
    const Theme& t = theme();
    if (!editable) {
        if (styles.disabled) return styles.disabled.get();
        if (t.line_edit.disabled) return t.line_edit.disabled.get();
    }
    if (has_focus()) {
        if (styles.focus) return styles.focus.get();
        if (styles.normal) return styles.normal.get();
        if (t.line_edit.focus) return t.line_edit.focus.get();
    }
    return styles.normal ? styles.normal.get() : t.line_edit.normal.get();
}

Vec2 LineEdit::_minimum_size() const {
    auto f = _font();
    float h = f ? (float)f->height() : 16;
    // The normal box is used whatever the state, so gaining focus does not change the minimum
    // size.
    const StyleBox* s = styles.normal ? styles.normal.get() : theme().line_edit.normal.get();
    Vec2 m{_left_margin + 40, h};
    if (s) m = m + s->minimum_size();
    return m;
}

// With extend the anchor stays put and the selection grows or shrinks; without it the selection
// collapses at the new caret.
void LineEdit::_move(size_t to, bool extend) {
    _caret = std::min(to, _text.size());
    if (!extend) _anchor = _caret;
    _blink = 0;
}

void LineEdit::_focus_changed(bool focused) {
    // Processing only drives the caret blink, so it runs just while focused.
    set_process(focused);
    _blink = 0;
    if (ui()) ui()->show_keyboard(focused, keyboard_type);
    if (!focused) deselect();
}

void LineEdit::_process(double dt) {
    _blink += dt;
    // The phase runs over one second; _draw shows the caret below 0.6, so it is on for 0.6 s and
    // off for 0.4 s.
    if (_blink > 1.0) _blink -= 1.0;
}

bool LineEdit::_gui_input(const InputEvent& e) {
    const StyleBox* s = _style();
    // Has to match the left edge that _draw gives the text, or clicks land beside the character
    // aimed at.
    float left = (s ? s->margin(Side::Left) : 0) + _left_margin;
    if (pointer_press(e)) {
        _pointer = pointer_id(e);
        if (!has_focus()) grab_focus();
        bool shift = e.type == InputType::MouseButton && (e.mods & keymod::SHIFT) != 0;
        // Control coordinates become text coordinates: a press at x = 50 with left = 8 and a
        // scroll of 100 is 142 in the text.
        _move(_byte_at_x(e.pos.x - left + _scroll_x), shift);
        if (e.clicks >= 2) select_all();
        return true;
    }
    if (pointer_motion(e) && pointer_id(e) == _pointer) {
        // The anchor stays where the press put it, so dragging selects.
        _move(_byte_at_x(e.pos.x - left + _scroll_x), true);
        return true;
    }
    if (pointer_release(e) && pointer_id(e) == _pointer) {
        _pointer = -2;
        return true;
    }
    if (!has_focus()) return false;
    if (e.type == InputType::Text) {
        // A read-only field still consumes typed text.
        if (!editable) return true;
        if (_insert(e.text)) _changed();
        return true;
    }
    if (e.type != InputType::Key) return false;
    if (!e.pressed) {
        // Releases of the keys handled here stay here.
        return e.keycode != key::ESCAPE && e.keycode != key::TAB;
    }
    const bool shift = (e.mods & keymod::SHIFT) != 0;
    const bool ctrl = (e.mods & keymod::CTRL) != 0;
    switch (e.keycode) {
        case key::RETURN:
        case key::KP_ENTER:
            text_submitted.emit(_text);
            return true;
        case key::BACKSPACE:
            if (!editable) return true;
            if (!_erase_selection()) {
                if (_caret == 0) return true;
                // With Ctrl everything before the caret goes, not just one character.
                size_t p = ctrl ? 0 : utf8::prev(_text, _caret);
                _text.erase(p, _caret - p);
                _caret = _anchor = p;
                _touch();
            }
            _changed();
            return true;
        case key::DELETE:
            if (!editable) return true;
            if (!_erase_selection()) {
                if (_caret >= _text.size()) return true;
                size_t n = utf8::next(_text, _caret);
                _text.erase(_caret, n - _caret);
                _touch();
            }
            _changed();
            return true;
        case key::LEFT:
            // Without Shift an existing selection collapses to its left edge, and the caret takes
            // no further step.
            if (has_selection() && !shift) _move(std::min(_caret, _anchor), false);
            else _move(ctrl ? 0 : utf8::prev(_text, _caret), shift);
            return true;
        case key::RIGHT:
            if (has_selection() && !shift) _move(std::max(_caret, _anchor), false);
            else _move(ctrl ? _text.size() : utf8::next(_text, _caret), shift);
            return true;
        case key::HOME: _move(0, shift); return true;
        case key::END: _move(_text.size(), shift); return true;
        default: break;
    }
    if (ctrl) {
        switch (e.keycode) {
            case 'a': select_all(); return true;
            case 'c':
                // The key is consumed even when nothing is copied, as for hidden text.
                if (!_secret && has_selection()) clipboard::set_text(selected_text());
                return true;
            case 'x':
                if (!_secret && has_selection() && editable) {
                    clipboard::set_text(selected_text());
                    _erase_selection();
                    _changed();
                }
                return true;
            case 'v':
                if (editable && _insert(clipboard::get_text())) _changed();
                return true;
            default: break;
        }
    }
    // Printable keys arrive as text events; keep their key presses here too
    // so that shortcuts do not fire while typing.
    return e.keycode >= 32 && e.keycode < 127 && !(e.mods & (keymod::CTRL | keymod::ALT));
}

void LineEdit::_draw(Canvas& c) {
    const Theme& t = theme();
    Rect r{0, 0, size().x, size().y};
    const StyleBox* s = _style();
    if (s) s->draw(c, r);
    Rect in = s ? s->content_rect(r) : r;
    in.x += _left_margin;
    in.w = std::max(0.0f, in.w - _left_margin);
    auto f = _font();
    if (!f) return;
    float ty = std::floor(in.y + (in.h - (float)f->height()) * 0.5f);
    const bool focused = has_focus();
    // Text positions are measured only when text, caret or selection change.
    if (_x_gen != _gen || _x_caret != _caret || _x_anchor != _anchor) {
        _x_gen = _gen;
        _x_caret = _caret;
        _x_anchor = _anchor;
        _cx = _x_of(_caret);
        _ax = _x_of(_anchor);
        _endx = _x_of(_text.size());
    }
    // Keep the caret in view.
    const float cx = _cx;
    // The 2 is the caret's width. With in.w = 100 and the caret at 150, the scroll becomes 52 and
    // the caret fills the last two pixels.
    if (cx - _scroll_x > in.w - 2) _scroll_x = cx - in.w + 2;
    if (cx - _scroll_x < 0) _scroll_x = cx;
    // After a deletion the text is pulled right again to fill the field. With the end at 120, a
    // scroll of 52 and in.w = 100, the scroll drops to 22.
    if (_scroll_x > 0 && _endx - _scroll_x < in.w - 2) _scroll_x = std::max(0.0f, _endx - in.w + 2);
    ClipScope clip(c, {in.x - 1, r.y, in.w + 2, r.h});
    if (_text.empty()) {
        if (!_placeholder.empty()) c.draw_text(*f, _placeholder, {in.x, ty}, t.placeholder_color);
    } else {
        if (focused && has_selection()) {
            float a = std::min(_ax, _cx), b = std::max(_ax, _cx);
            c.fill_rect({in.x + a - _scroll_x, ty, b - a, (float)f->height()}, t.selection_color);
        }
        c.draw_text(*f, _display(), {in.x - _scroll_x, ty}, has_font_color ? font_color : t.font_color);
    }
    if (focused && editable && _blink < 0.6) c.fill_rect({in.x + cx - _scroll_x, ty, 2, (float)f->height()}, t.caret_color);
}

}  // namespace gui
