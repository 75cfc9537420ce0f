/*
 * Arranges and draws the container controls: boxes, grids, margins, centring, panels, scroll areas
 * and tabs. In a container, `_minimum_size` gathers what the children need and `_sort_children`
 * then gives them rectangles within the size the container received. Outside the tab container
 * both steps skip children that `_is_layout_child` rejects, so counts and indexes agree between
 * them. Scroll areas and tab bars also keep pointer state from one event to the next.
 */
#include "gui/containers.h"

#include <cmath>

#include "mesin/canvas.h"
#include "mesin/font.h"

namespace gui {

using namespace mesin;

// ---- BoxContainer ----

float BoxContainer::separation() const { return _separation >= 0 ? _separation : theme().separation; }

// Lengths add up along the box and the largest child decides across it: children of 10 x 20 and 30
// x 5, stacked with separation 4, need 30 x 29.
Vec2 BoxContainer::_minimum_size() const {
    float main = 0, cross = 0;
    int n = 0;
    for (auto& c : all_children()) {
        if (!_is_layout_child(c.get())) continue;
        Vec2 m = c->combined_minimum_size();
        main += _vertical ? m.y : m.x;
        cross = std::max(cross, _vertical ? m.x : m.y);
        ++n;
    }
    if (n > 1) main += separation() * (float)(n - 1);
    return _vertical ? Vec2{cross, main} : Vec2{main, cross};
}

void BoxContainer::_sort_children() {
    // Expanding children share the room so that their sizes follow their
    // stretch ratios; one whose share would be below its minimum keeps the
    // minimum and leaves the sharing (as common engines do).
    const float sep = separation();
    // `_len` and `_exp` hold one entry per layout child in child order; each loop below must apply
    // the same filter for `k` to match them.
    _len.clear();
    _exp.clear();
    float fixed = 0;
    for (auto& c : all_children()) {
        if (!_is_layout_child(c.get())) continue;
        Vec2 m = c->combined_minimum_size();
        float len = _vertical ? m.y : m.x;
        // A stretch ratio of 0 or less makes the child a fixed one, so every ratio summed below is
        // positive.
        bool ex = ((_vertical ? c->size_flags_v : c->size_flags_h) & size_flags::EXPAND) && c->stretch_ratio > 0;
        _len.push_back(len);
        _exp.push_back(ex ? 1 : 0);
        if (!ex) fixed += len;
    }
    const size_t n = _len.size();
    if (n == 0) return;
    const float length = _vertical ? size().y : size().x;
    const float cross = _vertical ? size().x : size().y;
    // What the expanding children share. It turns negative when the box is too small, and they
    // then fall back to their minimum.
    float room = length - sep * (float)(n - 1) - fixed;
    bool any_expand = false;
    // Each repeat takes at least one child out of the sharing, so the loop ends. With 100 to
    // share, equal ratios and minimums 70 and 10, the first would get 50 and keeps 70; the second
    // then gets the remaining 30.
    for (bool again = true; again;) {
        again = false;
        float ratio_sum = 0;
        size_t k = 0;
        for (auto& c : all_children()) {
            if (!_is_layout_child(c.get())) continue;
            if (_exp[k]) ratio_sum += c->stretch_ratio;
            ++k;
        }
        // No child is left to expand: the minimums stand and the alignment below applies.
        if (ratio_sum <= 0) break;
        k = 0;
        for (auto& c : all_children()) {
            if (!_is_layout_child(c.get())) continue;
            if (_exp[k] && room * c->stretch_ratio / ratio_sum < _len[k]) {
                _exp[k] = 0;  // keeps its minimum
                room -= _len[k];
                again = true;
            }
            ++k;
        }
        if (again) continue;
        // Whole pixels; the last expanding child takes what rounding leaves.
        float given = 0;
        size_t last = n;
        for (size_t q = 0; q < n; ++q)
            if (_exp[q]) last = q;
        k = 0;
        for (auto& c : all_children()) {
            if (!_is_layout_child(c.get())) continue;
            if (_exp[k]) {
                // Three equal shares of 100 become 33, 33 and 34, so the row ends exactly at the
                // edge.
                _len[k] = k == last ? room - given : std::floor(room * c->stretch_ratio / ratio_sum);
                given += _len[k];
                any_expand = true;
            }
            ++k;
        }
    }
    float pos = 0;
    // Alignment matters only when nothing expands, since expanding children use up the room.
    // Children longer than the box start at 0 and run past its end.
    if (!any_expand) {
        float used = sep * (float)(n - 1);
        for (float l : _len) used += l;
        float free = std::max(0.0f, length - used);
        if (_align == BoxAlign::Center) pos = std::floor(free * 0.5f);
        else if (_align == BoxAlign::End) pos = free;
    }
    size_t k = 0;
    for (auto& c : all_children()) {
        if (!_is_layout_child(c.get())) continue;
        float len = _len[k++];
        Rect r = _vertical ? Rect{0, pos, cross, len} : Rect{pos, 0, len, cross};
        fit_child_in_rect(c.get(), r);
        pos += len + sep;
    }
}

// ---- GridContainer ----

void GridContainer::_measure(std::vector<float>& cols, std::vector<float>& rows) const {
    // Children fill the grid row by row: with 3 columns the fifth one (i = 4) lands in column 1 of
    // row 1. `_columns` is used as a divisor and must be at least 1.
    cols.assign((size_t)_columns, 0.0f);
    rows.clear();
    int i = 0;
    for (auto& c : all_children()) {
        if (!_is_layout_child(c.get())) continue;
        Vec2 m = c->combined_minimum_size();
        size_t col = (size_t)(i % _columns), row = (size_t)(i / _columns);
        // `i` grows by one per child, so at most one row is missing at a time.
        if (row >= rows.size()) rows.push_back(0);
        cols[col] = std::max(cols[col], m.x);
        rows[row] = std::max(rows[row], m.y);
        ++i;
    }
    // Columns that no child reaches are removed, so they cost neither width nor a gap: 2 children
    // in 5 columns count as 2 columns with one gap.
    if (i < _columns) cols.resize((size_t)std::max(i, 0));
}

Vec2 GridContainer::_minimum_size() const {
    _measure(_cols, _rows);
    float w = 0, h = 0;
    for (float c : _cols) w += c;
    for (float r : _rows) h += r;
    if (_cols.size() > 1) w += _hsep * (float)(_cols.size() - 1);
    if (_rows.size() > 1) h += _vsep * (float)(_rows.size() - 1);
    return {w, h};
}

void GridContainer::_sort_children() {
    // Measured anew because the spreading below enlarges these same lists.
    _measure(_cols, _rows);
    // Without children there are no columns, and the unsigned `size() - 1` below would wrap
    // around.
    if (_cols.empty()) return;
    _col_expand.assign(_cols.size(), false);
    _row_expand.assign(_rows.size(), false);
    int i = 0;
    for (auto& c : all_children()) {
        if (!_is_layout_child(c.get())) continue;
        // One expanding child is enough to make its whole column or row expand.
        if (c->size_flags_h & size_flags::EXPAND) _col_expand[(size_t)(i % _columns)] = true;
        if (c->size_flags_v & size_flags::EXPAND) _row_expand[(size_t)(i / _columns)] = true;
        ++i;
    }
    // Adds equal parts of the free room on top of the minimums; stretch ratios play no part here,
    // unlike in the box. Too little room leaves the minimums as they are.
    auto spread = [](std::vector<float>& v, const std::vector<bool>& ex, float room) {
        float used = 0;
        int n = 0;
        for (size_t k = 0; k < v.size(); ++k) {
            used += v[k];
            n += ex[k] ? 1 : 0;
        }
        float free = room - used;
        if (n == 0 || free <= 0) return;
        float each = std::floor(free / (float)n), last = free - each * (float)(n - 1);
        // `n` counts down to find the last expanding entry, which takes the rounding rest: 10 free
        // over 3 columns adds 3, 3 and 4.
        for (size_t k = 0; k < v.size(); ++k)
            if (ex[k]) v[k] += --n == 0 ? last : each;
    };
    spread(_cols, _col_expand, size().x - _hsep * (float)(_cols.size() - 1));
    spread(_rows, _row_expand, size().y - _vsep * (float)(_rows.size() > 0 ? _rows.size() - 1 : 0));
    i = 0;
    float y = 0;
    size_t row = 0;
    float x = 0;
    for (auto& c : all_children()) {
        if (!_is_layout_child(c.get())) continue;
        size_t col = (size_t)(i % _columns);
        size_t r = (size_t)(i / _columns);
        if (r != row) {
            // Moves down by the height of the row just finished, before `row` changes.
            y += _rows[row] + _vsep;
            row = r;
        }
        if (col == 0) x = 0;
        fit_child_in_rect(c.get(), {x, y, _cols[col], _rows[r]});
        x += _cols[col] + _hsep;
        ++i;
    }
}

// ---- MarginContainer ----

Vec2 MarginContainer::_minimum_size() const {
    Vec2 m;
    for (auto& c : all_children()) {
        if (!_is_layout_child(c.get())) continue;
        Vec2 cm = c->combined_minimum_size();
        m = {std::max(m.x, cm.x), std::max(m.y, cm.y)};
    }
    // The margins are stored as left, top, right, bottom.
    return {m.x + _m[0] + _m[2], m.y + _m[1] + _m[3]};
}

void MarginContainer::_sort_children() {
    // Margins wider than the container leave a size of 0, never a negative one. All children get
    // the same rectangle and lie over each other.
    Rect r{_m[0], _m[1], std::max(0.0f, size().x - _m[0] - _m[2]), std::max(0.0f, size().y - _m[1] - _m[3])};
    for (auto& c : all_children())
        if (_is_layout_child(c.get())) fit_child_in_rect(c.get(), r);
}

// ---- CenterContainer ----

Vec2 CenterContainer::_minimum_size() const {
    Vec2 m;
    for (auto& c : all_children()) {
        if (!_is_layout_child(c.get())) continue;
        Vec2 cm = c->combined_minimum_size();
        m = {std::max(m.x, cm.x), std::max(m.y, cm.y)};
    }
    return m;
}

void CenterContainer::_sort_children() {
    for (auto& c : all_children()) {
        if (!_is_layout_child(c.get())) continue;
        Vec2 m = c->combined_minimum_size();
        // The child keeps its minimum size and is not stretched. One larger than the container
        // gets a negative offset and sticks out on both sides; rounding down keeps it on whole
        // pixels.
        c->_set_layout_rect({std::floor((size().x - m.x) * 0.5f), std::floor((size().y - m.y) * 0.5f), m.x, m.y});
    }
}

// ---- PanelContainer / Panel ----

const StyleBox* PanelContainer::current_style() const {
    // The control's own style wins over the theme's. The result can be null, which the size and
    // layout methods check.
    if (style) return style.get();
    const Theme& t = theme();
    switch (style_role) {
        case Role::Tooltip: return t.tooltip.get();
        case Role::TabPanel: return t.tab_panel.get();
        default: return t.panel.get();
    }
}

Vec2 PanelContainer::_minimum_size() const {
    Vec2 m;
    for (auto& c : all_children()) {
        if (!_is_layout_child(c.get())) continue;
        Vec2 cm = c->combined_minimum_size();
        m = {std::max(m.x, cm.x), std::max(m.y, cm.y)};
    }
    const StyleBox* s = current_style();
    // The style's minimum added here makes up for the space `content_rect` takes in
    // `_sort_children`; both have to use the same style.
    return s ? m + s->minimum_size() : m;
}

void PanelContainer::_sort_children() {
    const StyleBox* s = current_style();
    Rect r{0, 0, size().x, size().y};
    if (s) r = s->content_rect(r);
    for (auto& c : all_children())
        if (_is_layout_child(c.get())) fit_child_in_rect(c.get(), r);
}

void PanelContainer::_draw(Canvas& c) { _draw_style(c, current_style()); }

void Panel::_draw(Canvas& c) { _draw_style(c, style ? style.get() : theme().panel.get()); }

// ---- ScrollContainer ----

ScrollContainer::ScrollContainer() {
    // Scrolling moves the content beyond the container's edges, where it has to be cut off.
    clip_contents = true;
    mouse_filter = MouseFilter::Stop;
    set_process_input(true);
}

// Follows one finger at a time, with `_touch` at -1 when there is none. The touch down is only
// noted and reported as not taken, so a child can still receive it as a press.
bool ScrollContainer::_input(const InputEvent& e) {
    if (e.type == InputType::TouchDown) {
        if (_touch < 0 && max_scroll().y > 0 && global_rect().has_point(e.pos)) {
            _touch = e.index;
            _touch_scrolling = false;
            _touch_start = _touch_last = e.pos;
        }
        return false;
    }
    if (e.index != _touch) return false;
    if (e.type == InputType::TouchUp) {
        bool was = _touch_scrolling;
        _touch = -1;
        _touch_scrolling = false;
        return was;  // a release that ends a scroll clicks nothing
    }
    if (e.type != InputType::TouchMotion) return false;
    if (!_touch_scrolling) {
        Vec2 d = e.pos - _touch_start;
        // Scrolling starts once the finger has moved past the dead zone and at least as far
        // vertically as sideways; until then the motion is left to others.
        if (std::fabs(d.y) < scroll_deadzone || std::fabs(d.y) < std::fabs(d.x)) return false;
        _touch_scrolling = true;
        // The press that began with this finger is cancelled, since from here on its motions
        // belong to the scroll.
        if (ui()) ui()->cancel_pointer(_touch);
        // The content follows the finger from where it went down.
    }
    // At a scale of 2, a finger moving up 10 on the screen scrolls by 5. The lower bound prevents
    // a division by zero.
    float k = std::max(1e-6f, global_transform().d);  // screen units to own units
    set_scroll({_scroll.x, _scroll.y - (e.pos.y - _touch_last.y) / k});
    _touch_last = e.pos;
    return true;
}

// Only the first layout child is scrolled.
Control* ScrollContainer::content() const {
    for (auto& c : all_children())
        if (_is_layout_child(c.get())) return c.get();
    return nullptr;
}

Vec2 ScrollContainer::_minimum_size() const {
    Control* c = content();
    if (!c) return {};
    Vec2 m = c->combined_minimum_size();
    // A scrolling axis asks for no room, as its content may be larger than the view. Otherwise the
    // bar's width is always included, so the content still fits when the bar appears.
    return {horizontal_enabled ? 0.0f : m.x + (vertical_enabled ? theme().scroll_bar_width + 2 : 0.0f),
            vertical_enabled ? 0.0f : m.y};
}

Vec2 ScrollContainer::max_scroll() const {
    // Depends on `_bar_shown` and `_content_size` from the last layout, so `_sort_children` sets
    // both before it calls this.
    float bar = _bar_shown ? theme().scroll_bar_width + 2 : 0.0f;
    return {std::max(0.0f, _content_size.x - (size().x - bar)), std::max(0.0f, _content_size.y - size().y)};
}

void ScrollContainer::_sort_children() {
    Control* c = content();
    if (!c) {
        _content_size = {};
        return;
    }
    Vec2 m = c->combined_minimum_size();
    float bw = theme().scroll_bar_width + 2;
    // The bar is decided first because it narrows the view, and the content's width follows from
    // that.
    _bar_shown = vertical_enabled && m.y > size().y;
    float view_w = size().x - (_bar_shown ? bw : 0.0f);
    _content_size = {horizontal_enabled ? std::max(m.x, view_w) : view_w,
                     vertical_enabled ? std::max(m.y, size().y) : size().y};
    Vec2 mx = max_scroll();
    // A smaller content or larger container can leave the old position out of range. It is
    // corrected here without emitting `scrolled`.
    _scroll = {std::clamp(_scroll.x, 0.0f, mx.x), std::clamp(_scroll.y, 0.0f, mx.y)};
    _set_child_rect(c);
}

void ScrollContainer::_set_child_rect(Control* c) {
    // Only the child's position is rounded; `_scroll` keeps its fraction, so small steps still add
    // up.
    Rect r{-std::round(_scroll.x), -std::round(_scroll.y), _content_size.x, _content_size.y};
    fit_child_in_rect(c, r);
}

void ScrollContainer::set_scroll(Vec2 s) {
    Vec2 mx = max_scroll();
    Vec2 ns{std::clamp(s.x, 0.0f, mx.x), std::clamp(s.y, 0.0f, mx.y)};
    // At either end the limits give back the old position, and then no signal is sent.
    if (ns == _scroll) return;
    _scroll = ns;
    // Moves the child directly, as sizes do not change and no full layout is needed.
    if (Control* c = content()) _set_child_rect(c);
    scrolled.emit();
}

void ScrollContainer::ensure_control_visible(const Control* c) {
    if (!c || !is_ancestor_of(c)) return;
    Rect mine = global_rect(), r = c->global_rect();
    float top = r.y - mine.y, bottom = r.y + r.h - mine.y;
    float s = _scroll.y;
    // Scrolls down by the overhang, but never so far that the control's top leaves the view. In a
    // box 100 high, a control 150 high at 80 overhangs by 130 and scrolls by only 80.
    if (top < 0) s += top;
    else if (bottom > mine.h) s += std::min(bottom - mine.h, top);
    set_scroll({_scroll.x, s});
}

void ScrollContainer::_child_focused(Control* c) {
    if (follow_focus) ensure_control_visible(c);
}

Rect ScrollContainer::_bar_rect() const {
    float bw = theme().scroll_bar_width;
    // The bar keeps one unit free on each side, which is the `+ 2` in the width calculations.
    return {size().x - bw - 1, 1, bw, std::max(0.0f, size().y - 2)};
}

Rect ScrollContainer::_grabber_rect() const {
    Rect bar = _bar_rect();
    float total = std::max(1.0f, _content_size.y);
    // The grabber covers the visible share of the track: a view of 200 on content of 800 gives 198
    // * 200 / 800 = 49.5. It stays at least 24 high, unless the bar itself is shorter.
    float h = std::max(24.0f, bar.h * size().y / total);
    h = std::min(h, bar.h);
    Vec2 mx = max_scroll();
    float t = mx.y > 0 ? _scroll.y / mx.y : 0;
    return {bar.x, bar.y + (bar.h - h) * t, bar.w, h};
}

void ScrollContainer::_draw_after(Canvas& c) {
    if (!_bar_shown) return;
    const Theme& t = theme();
    if (t.scroll_track) t.scroll_track->draw(c, _bar_rect());
    if (t.scroll_grabber) t.scroll_grabber->draw(c, _grabber_rect());
}

bool ScrollContainer::_gui_input(const InputEvent& e) {
    if (e.type == InputType::MouseWheel) {
        Vec2 before = _scroll;
        if (vertical_enabled && e.wheel.y != 0) set_scroll({_scroll.x, _scroll.y - e.wheel.y * wheel_step});
        if (horizontal_enabled && e.wheel.x != 0) set_scroll({_scroll.x - e.wheel.x * wheel_step, _scroll.y});
        // The wheel counts as handled whenever there is vertical room to scroll, even at an end
        // where the position did not change.
        return !(before == _scroll) || max_scroll().y > 0;
    }
    if (pointer_press(e)) {
        // The area that reacts is 2 wider on every side than the bar that is drawn.
        if (_bar_shown && _bar_rect().grown(2).has_point(e.pos)) {
            Rect g = _grabber_rect();
            if (!g.has_point(e.pos)) {  // page towards the press
                set_scroll({_scroll.x, _scroll.y + (e.pos.y < g.y ? -size().y : size().y)});
                // Paging has moved the grabber, so it is read again before the grab offset is
                // taken.
                g = _grabber_rect();
            }
            _dragging_bar = true;
            // The offset of the press inside the grabber is kept, so the grabber does not jump to
            // the pointer when dragging starts.
            _bar_grab = e.pos.y - g.y;
        } else {
            _drag_scrolling = false;
        }
        _drag_pointer = pointer_id(e);
        _drag_start = _drag_last = e.pos;
        return true;
    }
    if (pointer_motion(e) && pointer_id(e) == _drag_pointer) {
        if (_dragging_bar) {
            Rect bar = _bar_rect(), g = _grabber_rect();
            float room = bar.h - g.h;
            // Reverses the position formula of `_grabber_rect`; a grabber that fills the bar has
            // no room to move and stays at 0.
            float t = room > 0 ? (e.pos.y - _bar_grab - bar.y) / room : 0;
            set_scroll({_scroll.x, std::clamp(t, 0.0f, 1.0f) * max_scroll().y});
        } else {
            // Positions here are in the container's own units, so no scale is applied.
            // `_drag_last` advances even inside the dead zone, so that first stretch is not made
            // up when scrolling begins.
            if (!_drag_scrolling && (e.pos - _drag_start).length() >= scroll_deadzone) _drag_scrolling = true;
            if (_drag_scrolling) set_scroll(_scroll - (e.pos - _drag_last));
        }
        _drag_last = e.pos;
        return true;
    }
    if (pointer_release(e) && pointer_id(e) == _drag_pointer) {
        // Marks that no pointer is being followed, so later motions are not matched to the
        // finished drag.
        _drag_pointer = -2;
        _dragging_bar = false;
        _drag_scrolling = false;
        return true;
    }
    return false;
}

// ---- TabBar ----

TabBar::TabBar() {
    mouse_filter = MouseFilter::Stop;
    focus_mode = FocusMode::None;
}

void TabBar::add_tab(std::string title) {
    // The text width stays 0 until `_minimum_size` measures the title.
    _tabs.push_back({std::move(title), 0});
    // The first tab becomes the current one without emitting `tab_changed`.
    if (_current < 0) _current = 0;
    update_minimum_size();
}

void TabBar::set_tab_title(int i, std::string title) {
    // `_sync_tabs` passes every title again at each layout; leaving early on an equal one avoids
    // asking for a new minimum size each time.
    if (i < 0 || i >= (int)_tabs.size() || _tabs[(size_t)i].title == title) return;
    _tabs[(size_t)i].title = std::move(title);
    update_minimum_size();
}

const std::string& TabBar::tab_title(int i) const {
    // The method returns a reference, so an invalid index needs a string that outlives the call.
    static const std::string none;
    return i >= 0 && i < (int)_tabs.size() ? _tabs[(size_t)i].title : none;
}

void TabBar::clear_tabs() {
    _tabs.clear();
    _current = -1;
    update_minimum_size();
}

void TabBar::set_current_tab(int i) {
    // Choosing the current tab again emits nothing.
    if (i < 0 || i >= (int)_tabs.size() || i == _current) return;
    _current = i;
    tab_changed.emit(i);
}

float TabBar::_tab_width(int i) const {
    const Theme& t = theme();
    const StyleBox* s = t.tab_selected.get();
    float m = s ? s->minimum_size().x : 12;
    // Uses the title width stored by `_minimum_size`, which must have run first; the fallback of
    // 12 has to match the one there.
    return _tabs[(size_t)i].text_w + m;
}

Vec2 TabBar::_minimum_size() const {
    const auto& font = theme().font(font_size);
    const StyleBox* s = theme().tab_selected.get();
    float w = 0;
    for (auto& tab : _tabs) {
        tab.text_w = font ? font->measure(tab.title).x : 0;
        w += tab.text_w + (s ? s->minimum_size().x : 12);
    }
    float h = (font ? (float)font->height() : 16) + (s ? s->minimum_size().y : 8);
    return {w, h};
}

Rect TabBar::tab_rect(int i) const {
    combined_minimum_size();  // measures the titles
    float x = 0;
    for (int k = 0; k < (int)_tabs.size(); ++k) {
        float w = _tab_width(k);
        if (k == i) return {x, 0, w, size().y};
        x += w;
    }
    return {};
}

int TabBar::_tab_at(Vec2 p) const {
    if (p.y < 0 || p.y >= size().y) return -1;
    float x = 0;
    for (int i = 0; i < (int)_tabs.size(); ++i) {
        float w = _tab_width(i);
        // The right edge belongs to the next tab, so a point on the border hits just one.
        if (p.x >= x && p.x < x + w) return i;
        x += w;
    }
    return -1;
}

void TabBar::_draw(Canvas& c) {
    const Theme& t = theme();
    auto font = t.font(font_size);
    float x = 0;
    for (int i = 0; i < (int)_tabs.size(); ++i) {
        float w = _tab_width(i);
        // Drawn 2 narrower to leave a gap, although the full width still reacts to the pointer.
        Rect r{x, 0, w - 2, size().y};
        const StyleBox* s = i == _current ? t.tab_selected.get() : (i == _hover_tab ? t.tab_hover.get() : t.tab_unselected.get());
        if (s) s->draw(c, r);
        if (font) {
            Vec2 ts{_tabs[(size_t)i].text_w, (float)font->height()};
            Color col = i == _current ? t.font_color : t.font_color.with_alpha(0.7f);
            c.draw_text(*font, _tabs[(size_t)i].title, {std::floor(r.x + (r.w - ts.x) * 0.5f), std::floor((r.h - ts.y) * 0.5f)},
                        col);
        }
        x += w;
    }
}

bool TabBar::_gui_input(const InputEvent& e) {
    if (e.type == InputType::MouseMotion) {
        _hover_tab = _tab_at(e.pos);
        return false;
    }
    if (pointer_press(e)) {
        _pressed_tab = _tab_at(e.pos);
        return true;
    }
    if (pointer_release(e)) {
        int i = _tab_at(e.pos);
        // A tab is chosen only when press and release hit the same one; sliding off before the
        // release cancels.
        if (i >= 0 && i == _pressed_tab) set_current_tab(i);
        _pressed_tab = -1;
        return true;
    }
    return false;
}

// ---- TabContainer ----

TabContainer::TabContainer() {
    mouse_filter = MouseFilter::Stop;
    auto bar = std::make_unique<TabBar>();
    // The raw pointer stays usable because ownership of the bar moves to this container on the
    // next line.
    _bar = bar.get();
    add_internal(std::move(bar));
    _bar->set_anchors_and_offsets_preset(Preset::TopWide);
    // The visible page is switched in `_sort_children`, so a tab change has to request a layout
    // before it is passed on.
    _bar->tab_changed.connect([this](int i) {
        _layout_changed();
        update_minimum_size();
        tab_changed.emit(i);
    });
}

void TabContainer::set_tab_title(int i, std::string title) {
    if (i < 0) return;
    // A title may be set before its child exists; the gaps stay empty and fall back to the child's
    // name.
    if ((size_t)i >= _titles.size()) _titles.resize((size_t)i + 1);
    _titles[(size_t)i] = std::move(title);
    update_minimum_size();
}

void TabContainer::set_current_tab(int i) {
    // The bar ignores indexes it does not have, so tabs for newly added children must exist first.
    _sync_tabs();
    _bar->set_current_tab(i);
}

void TabContainer::_sync_tabs() const {
    int n = (int)child_count();
    // Clearing brings the count to 0, so this runs at most once, and the loop below adds all tabs
    // again.
    while (_bar->tab_count() > n) {  // rebuild when tabs were removed
        _bar->clear_tabs();
    }
    for (int i = 0; i < n; ++i) {
        const std::string& title = (size_t)i < _titles.size() && !_titles[(size_t)i].empty() ? _titles[(size_t)i] : child((size_t)i)->name;
        if (i < _bar->tab_count()) _bar->set_tab_title(i, title);
        else _bar->add_tab(title);
    }
}

const StyleBox* TabContainer::_panel() const { return panel_style ? panel_style.get() : theme().tab_panel.get(); }

Vec2 TabContainer::_minimum_size() const {
    _sync_tabs();
    Vec2 m;
    // Hidden pages count as well, so the container's minimum does not depend on which tab is open.
    for (size_t i = 0; i < child_count(); ++i) {
        Vec2 cm = child(i)->combined_minimum_size();
        m = {std::max(m.x, cm.x), std::max(m.y, cm.y)};
    }
    const StyleBox* p = _panel();
    if (p) m = m + p->minimum_size();
    Vec2 b = _bar->combined_minimum_size();
    return {std::max(m.x, b.x), m.y + b.y};
}

void TabContainer::_sort_children() {
    _sync_tabs();
    Vec2 b = _bar->combined_minimum_size();
    // The bar takes its minimum height across the full width, and the body gets what is left, at
    // least 0.
    _bar->_set_layout_rect({0, 0, size().x, b.y});
    Rect body{0, b.y, size().x, std::max(0.0f, size().y - b.y)};
    const StyleBox* p = _panel();
    Rect inner = p ? p->content_rect(body) : body;
    int cur = _bar->current_tab();
    for (size_t i = 0; i < child_count(); ++i) {
        Control* c = child(i);
        bool show = (int)i == cur;
        // Visibility is touched only where it differs, so a repeated layout changes nothing.
        if (c->visible() != show) c->set_visible(show);
        if (show) fit_child_in_rect(c, inner);
    }
}

void TabContainer::_draw(Canvas& c) {
    // The panel begins below the bar, using the height the last layout gave it.
    float top = _bar->size().y;
    if (const StyleBox* p = _panel()) p->draw(c, {0, top, size().x, std::max(0.0f, size().y - top)});
}

}  // namespace gui
