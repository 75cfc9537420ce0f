/*
 * Measures, paints and handles input for the widgets. Setters store a value and call
 * update_minimum_size() where the layout may depend on it; _minimum_size() measures the content,
 * and Button and CheckBox then paint from the _text_size it left behind. Label instead keeps its
 * broken lines in a mutable cache that _relayout() renews. Button and Slider follow one pointer by
 * its id from press to release, with -2 meaning none; CheckBox keeps Button's input handling and
 * replaces measuring and painting. In PopupMenu, measuring, hit testing and painting walk the rows
 * with the same heights and must stay in step.
 */
#include "gui/widgets.h"

#include <cmath>

#include "mesin/canvas.h"
#include "mesin/font.h"
#include "mesin/texture.h"

namespace gui {

using namespace mesin;

namespace {
constexpr std::string_view ELLIPSIS = "\xE2\x80\xA6";  // …

// Splits `text` into lines that fit `width` (breaking at spaces, or inside a
// word that is wider than the line).
void wrap_text(const Font& f, std::string_view text, float width, std::vector<std::string>& out) {
    size_t start = 0;
    // The test is <= so that empty text still gives one empty line, and a '\n' at the very end
    // gives an empty last line.
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        std::string line;
        size_t i = 0;
        while (i < para.size()) {
            size_t sp = para.find(' ', i);
            size_t end = sp == std::string_view::npos ? para.size() : sp;
            std::string_view word = para.substr(i, end - i);
            // Two spaces in a row yield an empty word, which adds one more space to the line.
            // Spaces at the start of a paragraph vanish, because no space is added while the line
            // is empty.
            std::string cand = line;
            if (!cand.empty()) cand += ' ';
            cand += word;
            if (line.empty() || f.measure(cand).x <= width) {
                line = std::move(cand);
            } else {
                out.push_back(std::move(line));
                line = std::string(word);
            }
            // A single word wider than the line is cut by characters.
            while (f.measure(line).x > width && utf8::length(line) > 1) {
                // Steps back from the end one character at a time until the head fits. The tail
                // stays in `line`, so the next word can still join it.
                size_t cut = line.size();
                while (cut > 0 && f.measure(std::string_view(line).substr(0, cut)).x > width) cut = utf8::prev(line, cut);
                // Not even one character fits: take one anyway, or nothing would be erased and the
                // loop would not end.
                if (cut == 0) cut = utf8::next(line, 0);
                out.push_back(line.substr(0, cut));
                line.erase(0, cut);
            }
            i = end + (sp == std::string_view::npos ? 0 : 1);
        }
        out.push_back(std::move(line));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
}
}  // namespace

// ---- Label ----

void Label::set_text(std::string t) {
    if (t == _text) return;
    _text = std::move(t);
    _invalidate();
}

// Both steps are needed: the flag makes the next _relayout() rebuild the lines, and the size
// request lets the layout follow the new text or look.
void Label::_invalidate() {
    _lines_valid = false;
    update_minimum_size();
}

// An own font wins and bypasses the cache. Otherwise the theme is asked again only when the pixel
// size differs from the cached one.
std::shared_ptr<Font> Label::_font() const {
    if (_own_font) return _own_font;
    int px = _font_size > 0 ? _font_size : theme().font_size;
    if (!_font_cache || _font_cache_size != px) {
        _font_cache = _bold ? theme().bold_font(px) : theme().font(px);
        _font_cache_size = px;
    }
    return _font_cache;
}

void Label::_relayout() const {
    float width = size().x;
    // The width matters only when wrapping or cutting; plainly split lines stay valid at whatever
    // width the label gets.
    if (_lines_valid && (!(_wrap || _ellipsis) || width == _lines_for_width)) return;
    _lines_valid = true;
    _lines_for_width = width;
    _lines.clear();
    _widths.clear();
    _cut = false;
    auto f = _font();
    if (!f) return;
    // At width 0, as before the first layout, nothing is wrapped and the text takes one of the
    // branches below.
    if (_wrap && width > 0) {
        wrap_text(*f, _text, width, _lines);
    } else if (_ellipsis) {
        std::string line = _text.substr(0, _text.find('\n'));
        if (width > 0 && f->measure(line).x > width) {
            _cut = true;
            size_t cut = line.size();
            std::string cand;
            while (cut > 0) {
                // Drops one more character per round, then trailing spaces, so that "Hello world"
                // cut after "Hello " reads "Hello…" and not "Hello …". The whole candidate is
                // measured again because the ellipsis takes room too.
                cut = utf8::prev(line, cut);
                cand.assign(line, 0, cut);
                while (!cand.empty() && cand.back() == ' ') cand.pop_back();
                cand += ELLIPSIS;
                if (f->measure(cand).x <= width) break;
            }
            // When no character fits beside it, the ellipsis stands alone, even if it is wider
            // than the label.
            line = cut > 0 ? cand : std::string(ELLIPSIS);
        }
        _lines.push_back(std::move(line));
    } else {
        size_t start = 0;
        while (true) {
            size_t nl = _text.find('\n', start);
            _lines.push_back(_text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
            if (nl == std::string::npos) break;
            start = nl + 1;
        }
    }
    // Widths are kept parallel to _lines, one per line, so that _draw() can align without
    // measuring.
    for (auto& l : _lines) _widths.push_back(f->measure(l).x);
}

const std::vector<std::string>& Label::lines() const {
    _relayout();
    return _lines;
}

Vec2 Label::_minimum_size() const {
    auto f = _font();
    if (!f) return {};
    float pad = _outline * 2;
    float lh = (float)f->line_height();
    // The width asked for is 0, so a container may make the label narrower than its text; that is
    // what brings the cutting into play. Wrapping takes precedence when both are set.
    if (_ellipsis && !_wrap) return {0, (float)f->height() + pad};
    if (_wrap) {
        _relayout();
        float n = (float)std::max<size_t>(1, _lines.size());
        // The first line counts with the font height and each further one with the line height:
        // height 16, line height 20 and 3 lines give 16 + 40 = 56, plus the outline on both sides.
        return {1, (float)f->height() + lh * (n - 1) + pad};
    }
    Vec2 m = f->measure(_text);
    if (_text.empty()) m.x = 0;
    return {m.x + pad, m.y + pad};
}

void Label::_draw(Canvas& c) {
    // Taken before _relayout() overwrites them. A new width can change the number of lines and so
    // the height the label needs, which becomes known only here; comparing the counts avoids
    // asking for a new layout on each draw.
    bool was_valid = _lines_valid;
    size_t had = _lines.size();
    _relayout();
    if (_wrap && (!was_valid || had != _lines.size())) update_minimum_size();  // height follows the width
    auto f = _font();
    if (!f || _text.empty()) return;
    float lh = (float)f->line_height();
    float total = (float)f->height() + lh * (float)(_lines.size() - 1) + _outline * 2;
    float y = 0;
    // Rounding down keeps the offset whole: 101 high with 20 of text gives 40, not 40.5. Text
    // taller than the label gives a negative offset and sticks out at both ends.
    if (_valign == VAlign::Center) y = std::floor((size().y - total) * 0.5f);
    else if (_valign == VAlign::Bottom) y = size().y - total;
    Color col = color();
    for (size_t i = 0; i < _lines.size(); ++i) {
        float w = _widths[i] + _outline * 2;
        float x = 0;
        if (_halign == HAlign::Center) x = std::floor((size().x - w) * 0.5f);
        else if (_halign == HAlign::Right) x = size().x - w;
        Vec2 p{x + _outline, y + _outline + lh * (float)i};
        // An empty line draws nothing but keeps its room, since y is computed from the index.
        if (_lines[i].empty()) continue;
        // Drawn first so that the text covers it. The shadow colour also serves as outline colour,
        // so the shadow has the shape of the outlined text.
        if (_shadow.a > 0) c.draw_text(*f, _lines[i], p + _shadow_offset, _shadow, _outline, _shadow);
        c.draw_text(*f, _lines[i], p, col, _outline, _outline_color);
    }
}

// ---- Button ----

Button::Button() {
    mouse_filter = MouseFilter::Stop;
    focus_mode = FocusMode::All;
}

void Button::set_text(std::string t) {
    if (t == _text) return;
    _text = std::move(t);
    update_minimum_size();
}

void Button::set_icon(std::shared_ptr<Texture> icon) {
    _icon = std::move(icon);
    update_minimum_size();
}

// Drops a press in progress: its later release emits neither button_up nor pressed.
void Button::set_disabled(bool d) {
    if (d == _disabled) return;
    _disabled = d;
    _down = false;
    if (d) release_focus();
}

// The equality test keeps handlers that set each other's state from looping. The state is stored
// before the signal, so a handler reads the new value.
void Button::set_pressed(bool p, bool silent) {
    if (p == _pressed) return;
    _pressed = p;
    queue_redraw();
    if (!silent) toggled.emit(p);
}

// The order sets the precedence: a toggled-on button looks pressed even under the pointer, and a
// held button loses the pressed look while the pointer is off it.
DrawState Button::draw_state() const {
    if (_disabled) return DrawState::Disabled;
    if ((_down && _inside) || (_toggle_mode && _pressed)) return DrawState::Pressed;
    if (is_hovered()) return DrawState::Hover;
    return DrawState::Normal;
}

// An own style is looked up before the flat test, so a flat button still shows the looks given to
// it and only loses the theme's.
const StyleBox* Button::_style(DrawState s) const {
    if (!styles.empty()) {
        if (const StyleBox* b = styles.get(s)) return b;
    }
    if (_flat) return nullptr;
    return theme().button.get(s);
}

Vec2 Button::_icon_size() const {
    if (!_icon || _icon->empty()) return {};
    Vec2 s = _icon->size();
    if (_icon_max > 0) {
        // Scales the longer side to exactly _icon_max, upwards as well: a 16x8 icon with a maximum
        // of 32 becomes 32x16.
        float k = _icon_max / std::max(s.x, s.y);
        s = s * k;
    }
    return s;
}

// Text 40x16 beside an icon 24x24 needs 40 + 24 + 6 = 70 by 24, plus the style's own minimum.
// Stores _text_size for _draw_content(), so a change of text or font must lead here before
// drawing.
Vec2 Button::_minimum_size() const {
    const auto& f = _font();
    // Without text the font height still counts, so a button does not become lower when its text
    // is emptied.
    Vec2 ts = f && !_text.empty() ? f->measure(_text) : Vec2{0, f ? (float)f->height() : 0.0f};
    _text_size = ts;
    Vec2 is = _icon_size();
    Vec2 m{ts.x + is.x + (is.x > 0 && ts.x > 0 ? 6.0f : 0.0f), std::max(ts.y, is.y)};
    const StyleBox* s = _style(DrawState::Normal);
    // A flat button without own styles takes its margins from the theme's normal look; _draw()
    // does the same, so measured and painted content agree.
    if (!s) s = theme().button.normal.get();
    if (s) m = m + s->minimum_size();
    return m;
}

void Button::_draw_content(Canvas& c, Rect r, Color col) {
    Vec2 is = _icon_size();
    float gap = is.x > 0 && !_text.empty() ? 6.0f : 0.0f;
    // Icon, gap and text are placed as one block: in a width of 100, an icon of 24 and text of 40
    // make 70, so the icon starts at 15 and the text at 45.
    float w = _text_size.x + is.x + gap;
    float x = r.x;
    if (_align == HAlign::Center) x = r.x + std::floor((r.w - w) * 0.5f);
    else if (_align == HAlign::Right) x = r.x + r.w - w;
    if (is.x > 0) {
        c.draw_texture_rect(*_icon, {std::floor(x), std::floor(r.y + (r.h - is.y) * 0.5f), is.x, is.y}, col.with_alpha(col.a));
        x += is.x + gap;
    }
    if (!_text.empty()) {
        if (const auto& f = _font())
            c.draw_text(*f, _text, {std::floor(x), std::floor(r.y + (r.h - _text_size.y) * 0.5f)}, col, text_outline,
                        text_outline_color);
    }
}

void Button::_draw(Canvas& c) {
    DrawState st = draw_state();
    const StyleBox* s = _style(st);
    Rect r{0, 0, size().x, size().y};
    if (s) s->draw(c, r);
    const StyleBox* content = s ? s : theme().button.normal.get();
    Rect inner = content ? content->content_rect(r) : r;
    Color col = has_font_colors ? font_colors.get(st) : theme().button_font.get(st);
    _draw_content(c, inner, col);
    // Painted last so that the focus look lies over the content.
    if (has_focus() && ui() && ui()->focus_visible()) {
        const StyleBox* f = styles.focus ? styles.focus.get() : theme().button.focus.get();
        if (f) f->draw(c, r);
    }
}

// The toggle comes first, so toggled is emitted before pressed and a handler of pressed already
// sees the new state.
void Button::_activate() {
    if (_toggle_mode) set_pressed(!_pressed);
    pressed.emit();
}

bool Button::_gui_input(const InputEvent& e) {
    // A disabled button still consumes presses and releases, but does nothing with them.
    if (_disabled) return pointer_press(e) || pointer_release(e);
    if (pointer_press(e)) {
        // A second finger is consumed without taking over; the first pointer keeps the press.
        if (_down) return true;
        _down = true;
        _inside = true;
        _pointer = pointer_id(e);
        button_down.emit();
        return true;
    }
    if (pointer_motion(e) && _down && pointer_id(e) == _pointer) {
        // Leaving the button does not end the press: coming back before the release restores the
        // pressed look.
        _inside = has_point(e.pos);
        return true;
    }
    if (pointer_release(e) && _down && pointer_id(e) == _pointer) {
        // The press is cleared before the signals, so their handlers find the button already up.
        // The release position decides: letting go outside emits button_up only.
        _down = false;
        _pointer = -2;
        bool inside = has_point(e.pos);
        button_up.emit();
        if (inside) _activate();
        return true;
    }
    // Repeats are ignored, so holding the key activates once. This way emits no button_down or
    // button_up.
    if (e.type == InputType::Key && e.pressed && !e.repeat && has_focus() &&
        (e.keycode == key::RETURN || e.keycode == key::KP_ENTER || e.keycode == key::SPACE)) {
        _activate();
        return true;
    }
    return false;
}

// ---- CheckBox ----

CheckBox::CheckBox() {
    // Makes Button's _activate() flip _pressed, which is the state the tick shows.
    _toggle_mode = true;
    _flat = true;
    _align = HAlign::Left;
    focus_mode = FocusMode::Click;
}

// Text 60 wide beside a box of 22 asks for 22 + 8 + 60 = 90; without text the gap is dropped too.
Vec2 CheckBox::_minimum_size() const {
    const auto& f = _font();
    Vec2 ts = f && !_text.empty() ? f->measure(_text) : Vec2{};
    _text_size = ts;
    return {box_size + (ts.x > 0 ? 8 + ts.x : 0.0f), std::max(box_size, ts.y) + 4};
}

void CheckBox::_draw(Canvas& c) {
    const Theme& t = theme();
    DrawState st = draw_state();
    // The box shrinks with a low control, so it never sticks out above or below.
    float s = std::min(box_size, size().y);
    Rect box{0, std::floor((size().y - s) * 0.5f), s, s};
    if (const StyleBox* b = !styles.empty() && styles.normal ? styles.normal.get() : t.check_box.get()) b->draw(c, box);
    // A ticked box is in the Pressed state, so this tint shows on unticked ones only.
    if (st == DrawState::Hover) c.fill_rounded_rect(box.grown(-2), 3, Color(1, 1, 1, 0.08f));
    if (_pressed) {
        // The tick's corners are fractions of the box side and scale with it; with a side of 22
        // the lowest one lies 9.24 right and 16.72 down.
        Vec2 pts[3] = {{box.x + 0.2f * s, box.y + 0.52f * s}, {box.x + 0.42f * s, box.y + 0.76f * s},
                       {box.x + 0.82f * s, box.y + 0.24f * s}};
        c.draw_polyline(pts, t.check_mark, 3, true);
    }
    if (!_text.empty()) {
        Color col = has_font_colors ? font_colors.get(st) : t.button_font.get(st);
        _draw_content(c, {s + 8, 0, std::max(0.0f, size().x - s - 8), size().y}, col);
    }
}

// ---- TextureRect ----

void TextureRect::set_texture(std::shared_ptr<Texture> t) {
    _tex = std::move(t);
    update_minimum_size();
}

Vec2 TextureRect::_minimum_size() const {
    if (_expand || !_tex) return {};
    return _tex->size();
}

Rect TextureRect::draw_rect() const {
    // Also keeps the divisions below from running on an empty texture.
    if (!_tex || _tex->empty()) return {};
    Vec2 ts = _tex->size(), s = size();
    switch (stretch) {
        case StretchMode::Scale: return {0, 0, s.x, s.y};
        case StretchMode::Keep: return {0, 0, ts.x, ts.y};
        case StretchMode::KeepCentered:
            return {std::floor((s.x - ts.x) * 0.5f), std::floor((s.y - ts.y) * 0.5f), ts.x, ts.y};
        case StretchMode::KeepAspectCentered:
        case StretchMode::KeepAspectCovered: {
            float kx = s.x / ts.x, ky = s.y / ts.y;
            // A 200x100 texture in a 100x100 control has factors 0.5 and 1. The smaller gives
            // 100x50 at y 25, all visible; the larger gives 200x100 at x -50, with both sides
            // outside.
            float k = stretch == StretchMode::KeepAspectCentered ? std::min(kx, ky) : std::max(kx, ky);
            Vec2 d = ts * k;
            return {(s.x - d.x) * 0.5f, (s.y - d.y) * 0.5f, d.x, d.y};
        }
    }
    return {};
}

void TextureRect::_draw(Canvas& c) {
    if (!_tex || _tex->empty()) return;
    Rect r = draw_rect();
    if (stretch == StretchMode::KeepAspectCovered) {
        // Covering may reach past the control's edges, and the clip cuts that part off.
        ClipScope clip(c, {0, 0, size().x, size().y});
        c.draw_texture_rect(*_tex, r);
    } else {
        c.draw_texture_rect(*_tex, r);
    }
}

// ---- ColorRect ----

void ColorRect::_draw(Canvas& c) {
    if (radius > 0) c.fill_rounded_rect({0, 0, size().x, size().y}, radius, color, true);
    else c.fill_rect({0, 0, size().x, size().y}, color);
}

// ---- ProgressBar ----

void ProgressBar::set_range(double mn, double mx) {
    _min = mn;
    // A maximum below the minimum is raised to it; the range is then empty and ratio() returns 0
    // instead of dividing by zero.
    _max = std::max(mn, mx);
    // Clamps the old value into the new range and rebuilds the percentage, which can change while
    // the value does not: 50 is 50% of 0..100 but 25% of 0..200.
    set_value(_value);
}

double ProgressBar::ratio() const { return _max > _min ? (_value - _min) / (_max - _min) : 0.0; }

void ProgressBar::set_value(double v) {
    // Needed before the clamp, which would let NaN through.
    if (!std::isfinite(v)) v = _min;
    v = std::clamp(v, _min, _max);
    double old = _value;
    _value = v;
    // Rounds down, so 99.9 still reads 99%. The small addend makes up for binary fractions: 0.29 *
    // 100 comes out just below 29 and would otherwise show 28.
    int pct = (int)std::floor(ratio() * 100.0 + 1e-9);
    _pct_text = std::to_string(pct);
    _pct_text += '%';
    // Marks the measured size as stale; _draw() measures again when it next needs it.
    _pct_size_px = -1;
    if (v != old) value_changed.emit(v);
}

Vec2 ProgressBar::_minimum_size() const {
    // The width asked for is 0 in both cases, so a change from "9%" to "10%" does not move the
    // layout.
    if (!_show_pct) return {0, 6};
    const auto& f = theme().font(font_size > 0 ? font_size : 13);
    return {0, f ? (float)f->height() + 2 : 16.0f};
}

void ProgressBar::_draw(Canvas& c) {
    const Theme& t = theme();
    Rect r{0, 0, size().x, size().y};
    const StyleBox* bg = background ? background.get() : t.progress_bg.get();
    const StyleBox* fl = fill ? fill.get() : t.progress_fill.get();
    if (bg) bg->draw(c, r);
    float w = std::round(r.w * (float)ratio());
    if (fl && w > 0) {
        // The look is drawn at full width and clipped to the filled part, so its shape is cut, not
        // squeezed, at low values. Both scopes end before the text, which is neither tinted nor
        // clipped.
        ModulateScope m(c, fill_color);
        ClipScope clip(c, {0, 0, w, r.h});
        fl->draw(c, r);
    }
    if (_show_pct) {
        int px = font_size > 0 ? font_size : 13;
        if (const auto& f = t.font(px)) {
            if (_pct_size_px != px) {
                _pct_size = f->measure(_pct_text);
                _pct_size_px = px;
            }
            Vec2 ts = _pct_size;
            c.draw_text(*f, _pct_text, {std::floor((r.w - ts.x) * 0.5f), std::floor((r.h - ts.y) * 0.5f)}, t.font_color, 2,
                        Color(0, 0, 0, 0.8f));
        }
    }
}

// ---- Slider ----

Slider::Slider() {
    mouse_filter = MouseFilter::Stop;
    focus_mode = FocusMode::All;
}

void Slider::set_range(double mn, double mx, double step) {
    _min = mn;
    _max = std::max(mn, mx);
    _step = step;
    set_value(_value);
}

void Slider::set_value(double v) {
    if (!std::isfinite(v)) v = _min;
    // Steps count from the minimum: with a minimum of 1 and a step of 2 the values are 1, 3, 5.
    // Clamping must come after, as rounding can overshoot: in 0..10 with a step of 4, 10 rounds to
    // 12 and is brought back to 10.
    if (_step > 0) v = _min + std::round((v - _min) / _step) * _step;
    v = std::clamp(v, _min, _max);
    if (v == _value) return;
    _value = v;
    value_changed.emit(v);
}

Vec2 Slider::_minimum_size() const { return {grabber_size * 3, grabber_size + 4}; }

// The grabber's centre travels from half a grabber inside the left edge to half a grabber inside
// the right. At width 220 and grabber 20, x 60 gives (60 - 10) / 200 = 0.25, which is 25 in
// 0..100. _draw() applies the reverse and must match.
void Slider::_set_from_x(float x) {
    float g = grabber_size;
    // Keeps the divisor positive when the slider is no wider than its grabber.
    float span = std::max(1.0f, size().x - g);
    double t = std::clamp((x - g * 0.5f) / span, 0.0f, 1.0f);
    set_value(_min + t * (_max - _min));
}

void Slider::_draw(Canvas& c) {
    const Theme& t = theme();
    float g = grabber_size;
    float cy = size().y * 0.5f;
    Rect track{g * 0.5f, cy - 3, std::max(0.0f, size().x - g), 6};
    if (t.slider_track) t.slider_track->draw(c, track);
    double ratio = _max > _min ? (_value - _min) / (_max - _min) : 0.0;
    float gx = g * 0.5f + (float)ratio * track.w;
    if (t.slider_fill && gx > track.x) t.slider_fill->draw(c, {track.x, track.y, gx - track.x, track.h});
    // A drag keeps the hover look even when the pointer has left the slider.
    const StyleBox* gs = (is_hovered() || _pointer != -2) && t.slider_grabber_hover ? t.slider_grabber_hover.get()
                                                                                   : t.slider_grabber.get();
    if (gs) gs->draw(c, {gx - g * 0.5f, cy - g * 0.5f, g, g});
    if (has_focus() && ui() && ui()->focus_visible())
        c.stroke_rounded_rect({gx - g * 0.5f - 3, cy - g * 0.5f - 3, g + 6, g + 6}, g * 0.5f + 3, t.font_color, 2);
}

bool Slider::_gui_input(const InputEvent& e) {
    // Unlike a disabled Button, a slider that is not editable leaves events unhandled.
    if (!editable) return false;
    if (pointer_press(e)) {
        // A new press takes the drag over from another pointer. The value jumps to the pressed
        // spot first, so value_changed can arrive before drag_changed(true).
        _pointer = pointer_id(e);
        _set_from_x(e.pos.x);
        drag_changed.emit(true);
        return true;
    }
    if (pointer_motion(e) && pointer_id(e) == _pointer) {
        _set_from_x(e.pos.x);
        return true;
    }
    if (pointer_release(e) && pointer_id(e) == _pointer) {
        _pointer = -2;
        drag_changed.emit(false);
        return true;
    }
    if (e.type == InputType::MouseWheel) {
        // Without a step, one notch moves a twentieth of the range: 5 in 0..100.
        double st = _step > 0 ? _step : (_max - _min) / 20.0;
        set_value(_value + (e.wheel.y > 0 ? st : -st));
        return true;
    }
    // Key repeats are accepted here, so holding the key keeps moving the value.
    if (e.type == InputType::Key && e.pressed && has_focus() && (e.keycode == key::LEFT || e.keycode == key::RIGHT)) {
        double st = _step > 0 ? _step : (_max - _min) / 20.0;
        set_value(_value + (e.keycode == key::RIGHT ? st : -st));
        return true;
    }
    return false;
}

// ---- PopupMenu ----

PopupMenu::PopupMenu() {
    mouse_filter = MouseFilter::Stop;
    set_top_level(true);
    set_visible(false);
}

// The default id is the index at the time of adding, and separators count: an item added after one
// item and a separator gets id 2.
void PopupMenu::add_item(std::string text, int id) {
    _items.push_back({std::move(text), id < 0 ? (int)_items.size() : id, false, false});
    update_minimum_size();
}

void PopupMenu::add_separator() {
    _items.push_back({"", -1, true, true});
    update_minimum_size();
}

void PopupMenu::set_item_disabled(int i, bool d) {
    if (i >= 0 && i < (int)_items.size()) _items[(size_t)i].disabled = d;
}

void PopupMenu::clear() {
    _items.clear();
    // Both are indices into _items and would point at removed entries.
    _hover = _pressed = -1;
    update_minimum_size();
}

const std::string& PopupMenu::item_text(int i) const {
    // The result is a reference, so the empty text for a bad index must outlive the call.
    static const std::string none;
    return i >= 0 && i < (int)_items.size() ? _items[(size_t)i].text : none;
}

float PopupMenu::_item_h() const {
    const auto& f = theme().font(font_size);
    return (f ? (float)f->height() : 16.0f) + 16;
}

// Two items 32 high and a separator make 32 + 32 + 9 = 73, plus 8 for the panel's edges of 4 on
// each side. The 32 added to a text's width is 16 left and 16 right.
Vec2 PopupMenu::_minimum_size() const {
    const auto& f = theme().font(font_size);
    const StyleBox* s = theme().panel.get();
    float w = 120, h = 0;
    for (auto& it : _items) {
        if (it.separator) {
            h += 9;
            continue;
        }
        if (f) w = std::max(w, f->measure(it.text).x + 32);
        h += _item_h();
    }
    Vec2 m{w, h};
    if (s) m = m + Vec2{8, 8};
    return m;
}

void PopupMenu::popup(Vec2 p) {
    Vec2 m = combined_minimum_size();
    Vec2 view = ui() ? ui()->view_size() : Vec2{1e9f, 1e9f};
    // In a view 800 wide, a menu of 120 asked for at 750 opens at 680. The inner max keeps the
    // upper bound from falling below 0 when the menu is larger than the view; it then starts at
    // the edge.
    p.x = std::clamp(p.x, 0.0f, std::max(0.0f, view.x - m.x));
    p.y = std::clamp(p.y, 0.0f, std::max(0.0f, view.y - m.y));
    set_anchors(0, 0, 0, 0);
    set_offsets(p.x, p.y, p.x + m.x, p.y + m.y);
    _hover = _pressed = -1;
    if (ui()) ui()->open_popup(this);
    else set_visible(true);
}

void PopupMenu::close() { set_visible(false); }

void PopupMenu::_visibility_changed() {
    // The signal hangs on the change of visibility and not on close(), so hiding the menu need not
    // go through close().
    if (!visible()) popup_hide.emit();
}

// Separators and disabled items give -1, so callers need no check of their own. The ranges are
// half open: with rows 32 high starting at 4, y 36 belongs to the second row alone.
int PopupMenu::_item_at(Vec2 p) const {
    if (p.x < 0 || p.x >= size().x) return -1;
    float y = 4;
    for (int i = 0; i < (int)_items.size(); ++i) {
        float h = _items[(size_t)i].separator ? 9 : _item_h();
        if (p.y >= y && p.y < y + h) return _items[(size_t)i].separator || _items[(size_t)i].disabled ? -1 : i;
        y += h;
    }
    return -1;
}

void PopupMenu::_draw(Canvas& c) {
    const Theme& t = theme();
    if (t.panel) {
        // Works on a copy, so the rounder corners do not change the theme's panel for other users.
        StyleBox s = *t.panel;
        s.set_radius_all(8);
        s.draw(c, {0, 0, size().x, size().y});
    }
    const auto& f = t.font(font_size);
    float y = 4, ih = _item_h();
    for (int i = 0; i < (int)_items.size(); ++i) {
        const Item& it = _items[(size_t)i];
        if (it.separator) {
            // The line sits in the middle of the separator's 9 pixels, with 4 above and 4 below.
            c.fill_rect({10, y + 4, size().x - 20, 1}, t.accent.with_alpha(0.4f));
            y += 9;
            continue;
        }
        if (i == _hover && t.popup_hover) t.popup_hover->draw(c, {4, y, size().x - 8, ih});
        if (f) {
            Color col = it.disabled ? t.font_color.with_alpha(0.4f) : t.font_color;
            c.draw_text(*f, it.text, {16, std::floor(y + (ih - (float)f->height()) * 0.5f)}, col);
        }
        y += ih;
    }
}

bool PopupMenu::_gui_input(const InputEvent& e) {
    if (e.type == InputType::MouseMotion || e.type == InputType::TouchMotion) {
        _hover = _item_at(e.pos);
        return true;
    }
    if (pointer_press(e)) {
        _pressed = _hover = _item_at(e.pos);
        return true;
    }
    if (pointer_release(e)) {
        int i = _item_at(e.pos);
        // An item is chosen only when press and release hit the same one. The test for i >= 0
        // matters because -1 would equal an unset _pressed; popup() clears it, so the release of
        // the press that opened the menu chooses nothing.
        if (i >= 0 && i == _pressed) {
            // Copied before close() and the signals, so a handler that changes the items cannot
            // alter the id reported.
            int id = _items[(size_t)i].id;
            close();
            index_pressed.emit(i);
            id_pressed.emit(id);
        }
        _pressed = -1;
        return true;
    }
    // Other mouse buttons and the wheel are consumed as well, though they do nothing here.
    return e.type == InputType::MouseButton || e.type == InputType::MouseWheel;
}

}  // namespace gui
