// The control tree: children, placement, minimum size, look, focus and groups.
#include "gui/control.h"

#include <algorithm>
#include <cmath>

#include "gui/ui_detail.h"

namespace gui {

using namespace mesin;

// Keeps a tree of controls in which parents own their children, and pushes a Ui pointer down a
// branch when it is attached or removed. Setters store anchors, offsets or sizes, drop cached
// minimum sizes up the parent chain and mark the Ui for layout; containers then hand out final
// rects through fit_child_in_rect. The Ui holds raw pointers to controls for focus, hover and its
// work lists, so leaving the tree has to go through _set_ui. Controls freed by queue_free are
// parked in the Ui's graveyard, or in this static list when there is no Ui.
std::vector<std::unique_ptr<Control>>& detail::orphans() {
    static std::vector<std::unique_ptr<Control>> v;
    return v;
}

// A left mouse press flagged as emulated is refused, so a touch that is also reported as a mouse
// event counts once.
bool pointer_press(const InputEvent& e) {
    if (e.type == InputType::TouchDown) return true;
    return e.type == InputType::MouseButton && e.pressed && e.button == mouse::LEFT && !e.emulated;
}
bool pointer_release(const InputEvent& e) {
    if (e.type == InputType::TouchUp) return true;
    return e.type == InputType::MouseButton && !e.pressed && e.button == mouse::LEFT && !e.emulated;
}
bool pointer_motion(const InputEvent& e) {
    if (e.type == InputType::TouchMotion) return true;
    return e.type == InputType::MouseMotion && !e.emulated;
}
int pointer_id(const InputEvent& e) {
    // Fingers get ids 0 to 9 and the mouse gets -1, so the two can't collide. A finger index of 12
    // becomes 9 and shares that id.
    if (e.type == InputType::TouchDown || e.type == InputType::TouchUp || e.type == InputType::TouchMotion)
        return std::clamp(e.index, 0, 9);
    return -1;
}

// ======================================================================
// Control
// ======================================================================

Control::Control() = default;

Control::~Control() {
    // Children go first, while this control is still whole and known to the Ui. Left to the member
    // destructors, they would die after this control had been forgotten.
    _children.clear();
    if (_ui) _ui->_forget(this);
}

Control* Control::_attach(std::unique_ptr<Control> child, bool internal) {
    if (!child) return nullptr;
    Control* raw = child.get();
    raw->_parent = this;
    raw->_internal = internal;
    _children.push_back(std::move(child));
    // Parent and list position are set before this call, because it runs _entered_tree and emits
    // control_entered, whose code may look up the tree.
    if (_ui) raw->_set_ui(_ui);
    update_minimum_size();
    return raw;
}

Control* Control::add_child(std::unique_ptr<Control> child) { return _attach(std::move(child), false); }
Control* Control::add_internal(std::unique_ptr<Control> child) { return _attach(std::move(child), true); }

std::unique_ptr<Control> Control::remove_child(Control* child) {
    for (size_t i = 0; i < _children.size(); ++i) {
        if (_children[i].get() != child) continue;
        std::unique_ptr<Control> p = std::move(_children[i]);
        _children.erase(_children.begin() + (long)i);
        // The parent pointer is still set here, so _exiting_tree can walk up the tree even though
        // the child has already left the list. Ownership then passes to the caller.
        p->_set_ui(nullptr);
        p->_parent = nullptr;
        update_minimum_size();
        return p;
    }
    return nullptr;
}

void Control::queue_free() {
    if (_queued) return;
    _queued = true;
    if (!_parent) return;  // not owned by a tree: the owner frees it
    // Saved now because remove_child clears _ui. The control is parked instead of destroyed, so a
    // method of it that is still running can return.
    Ui* ui = _ui;
    std::unique_ptr<Control> self = _parent->remove_child(this);
    if (!self) return;
    if (ui) ui->_graveyard.push_back(std::move(self));
    else detail::orphans().push_back(std::move(self));
}

void Control::queue_free_children() {
    // Runs backwards because queue_free erases from this list. The bound is tested again since
    // _exiting_tree code may remove further children.
    for (size_t i = _children.size(); i-- > 0;)
        if (i < _children.size() && !_children[i]->_internal) _children[i]->queue_free();
}

void Control::move_child(Control* child, int index) {
    auto it = std::find_if(_children.begin(), _children.end(), [&](auto& p) { return p.get() == child; });
    if (it == _children.end()) return;
    std::unique_ptr<Control> p = std::move(*it);
    _children.erase(it);
    // The index counts internal children too, unlike child(), and applies after the removal: in A,
    // B, C, moving A to 1 gives B, A, C. A negative or too large index puts the child last.
    size_t at = index < 0 ? _children.size() : std::min((size_t)index, _children.size());
    _children.insert(_children.begin() + (long)at, std::move(p));
    update_minimum_size();
}

void Control::move_to_front() {
    if (_parent) _parent->move_child(this, -1);
}

size_t Control::child_count() const {
    size_t n = 0;
    for (auto& c : _children) n += c->_internal ? 0 : 1;
    return n;
}

Control* Control::child(size_t i) const {
    for (auto& c : _children) {
        if (c->_internal) continue;
        if (i == 0) return c.get();
        --i;
    }
    return nullptr;
}

bool Control::is_ancestor_of(const Control* c) const {
    for (const Control* p = c ? c->_parent : nullptr; p; p = p->_parent)
        if (p == this) return true;
    return false;
}

// Searches depth first and includes internal children, so a match deep inside one child wins over
// a later sibling of the same name.
Control* Control::find_child(std::string_view n, bool recursive) const {
    for (auto& c : _children) {
        if (c->name == n) return c.get();
        if (recursive)
            if (Control* f = c->find_child(n, true)) return f;
    }
    return nullptr;
}

void Control::_set_ui(Ui* ui) {
    if (_ui != ui) {
        if (_ui) {
            _exiting_tree();
            _ui->_forget(this);
        }
        _ui = ui;
        if (ui) {
            if (_input_on) ui->_input_listeners++;
            if (_process_on) ui->_processing.push_back(this);
            if (_top_level) ui->_top_levels.push_back(this);
            // The cached minimum may rest on the theme, and theme() falls back to the Ui's, so it
            // is measured again under the new Ui.
            _min_valid = false;
            _min_check_pending = true;
            ui->_min_checks.push_back(this);
            ui->_mark_layout();
            _entered_tree();
            // _entered_tree may have removed the control or moved it to another Ui; the signal is
            // then skipped.
            if (_ui == ui) ui->control_entered.emit(this);
        }
    }
    // Parents enter before their children. Indexing is used because the hooks may change the list,
    // which would invalidate iterators.
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->_set_ui(ui);
}

void Control::set_visible(bool v) {
    if (v == _visible) return;
    _visible = v;
    if (_ui && !v) {
        if (_ui->_focus && (_ui->_focus == this || is_ancestor_of(_ui->_focus))) _ui->_set_focus(nullptr);
        if (_ui->_hover && (_ui->_hover == this || is_ancestor_of(_ui->_hover))) _ui->_set_hover(nullptr);
        if (_ui->_tip_target && (_ui->_tip_target == this || is_ancestor_of(_ui->_tip_target))) _ui->_hide_tooltip();
        std::erase(_ui->_popups, this);
    }
    // The parent is measured again on showing as well as hiding, since _is_layout_child leaves out
    // hidden children.
    _parent_layout_changed();
    _layout_changed();
    _visibility_changed();
    visibility_changed.emit();
}

bool Control::is_visible_in_tree() const {
    for (const Control* c = this; c; c = c->_parent)
        if (!c->_visible) return false;
    return true;
}

void Control::_layout_changed() {
    if (_ui) _ui->_mark_layout();
}

void Control::_parent_layout_changed() {
    if (_parent) _parent->update_minimum_size();
    else if (_ui) _ui->_mark_layout();
}

// Anchors are fractions of the parent's size and offsets are pixels added to them, in the order
// left, top, right, bottom. Offsets stay as they are, so changing an anchor moves that edge.
void Control::set_anchors(float l, float t, float r, float b) {
    _anchor = {l, t, r, b};
    _layout_changed();
}

void Control::set_offsets(float l, float t, float r, float b) {
    _offset = {l, t, r, b};
    _layout_changed();
}

void Control::set_anchors_preset(Preset p) {
    float l = 0, t = 0, r = 0, b = 0;
    switch (p) {
        case Preset::TopLeft: break;
        case Preset::TopRight: l = r = 1; break;
        case Preset::BottomLeft: t = b = 1; break;
        case Preset::BottomRight: l = r = t = b = 1; break;
        case Preset::CenterLeft: t = b = 0.5f; break;
        case Preset::CenterTop: l = r = 0.5f; break;
        case Preset::CenterRight: l = r = 1; t = b = 0.5f; break;
        case Preset::CenterBottom: l = r = 0.5f; t = b = 1; break;
        case Preset::Center: l = r = t = b = 0.5f; break;
        case Preset::LeftWide: b = 1; break;
        case Preset::TopWide: r = 1; break;
        case Preset::RightWide: l = r = 1; b = 1; break;
        case Preset::BottomWide: t = b = 1; r = 1; break;
        case Preset::VCenterWide: l = r = 0.5f; b = 1; break;
        case Preset::HCenterWide: t = b = 0.5f; r = 1; break;
        case Preset::FullRect: r = b = 1; break;
    }
    set_anchors(l, t, r, b);
}

void Control::set_anchors_and_offsets_preset(Preset p, float margin, bool keep_size) {
    set_anchors_preset(p);
    Vec2 s = keep_size ? _size : combined_minimum_size();
    auto axis = [&](float a0, float a1, float len, int i0, int i1, GrowDirection& grow) {
        // Exact float comparison works here because the anchors were just set from preset
        // constants. With anchor 1, margin 10 and length 100 the offsets are -110 and -10: in a
        // parent 800 wide the control spans 690 to 790 and grows towards the start.
        if (a0 != a1) {  // stretched: margins on both sides
            _offset[(size_t)i0] = margin;
            _offset[(size_t)i1] = -margin;
            grow = GrowDirection::End;
        } else if (a0 == 0) {
            _offset[(size_t)i0] = margin;
            _offset[(size_t)i1] = margin + len;
            grow = GrowDirection::End;
        } else if (a0 == 1) {
            _offset[(size_t)i0] = -margin - len;
            _offset[(size_t)i1] = -margin;
            grow = GrowDirection::Begin;
        } else {
            _offset[(size_t)i0] = -len * 0.5f;
            _offset[(size_t)i1] = len * 0.5f;
            grow = GrowDirection::Both;
        }
    };
    axis(_anchor[0], _anchor[2], s.x, 0, 2, _grow_h);
    axis(_anchor[1], _anchor[3], s.y, 1, 3, _grow_v);
    _layout_changed();
}

static Vec2 parent_size_of(const Control& c, const Ui* ui) {
    if (c.parent() && !c.is_top_level()) return c.parent()->size();
    return ui ? ui->view_size() : Vec2{};
}

void Control::set_position(Vec2 p) {
    Vec2 ps = parent_size_of(*this, _ui);
    // Solves edge = anchor * parent size + offset for the offset. With a parent 800 wide, both
    // anchors 0.5, x 100 and width 50, the offsets become -300 and -250.
    _offset[0] = p.x - _anchor[0] * ps.x;
    _offset[2] = p.x + _size.x - _anchor[2] * ps.x;
    _offset[1] = p.y - _anchor[1] * ps.y;
    _offset[3] = p.y + _size.y - _anchor[3] * ps.y;
    _pos = p;
    _layout_changed();
}

void Control::set_size(Vec2 s) {
    Vec2 ps = parent_size_of(*this, _ui);
    // The left edge stays and the right offset is derived from it: parent 800, anchors 0 and 1,
    // left offset 10 and width 200 give -590. Offsets keep the requested size, while _size is
    // raised to the minimum.
    _offset[2] = _offset[0] + _anchor[0] * ps.x + s.x - _anchor[2] * ps.x;
    _offset[3] = _offset[1] + _anchor[1] * ps.y + s.y - _anchor[3] * ps.y;
    Vec2 m = combined_minimum_size();
    Vec2 ns{std::max(s.x, m.x), std::max(s.y, m.y)};
    if (!(ns == _size)) {
        _size = ns;
        if (_ui && !_resize_pending) {
            _resize_pending = true;
            _ui->_resized.push_back(this);
        }
    }
    _layout_changed();
}

Transform2D Control::_local_transform() const {
    if (_scale.x == 1 && _scale.y == 1) return Transform2D::translation(_pos.x, _pos.y);
    return Transform2D::translation(_pos.x + _pivot.x, _pos.y + _pivot.y) * Transform2D::scaling(_scale.x, _scale.y) *
           Transform2D::translation(-_pivot.x, -_pivot.y);
}

Vec2 Control::_parent_to_local(Vec2 p) const {
    // A zero scale is replaced by a tiny one to avoid dividing by zero. With position 100, pivot
    // 20 and scale 2, parent x 130 maps to (130 - 120) / 2 + 20 = 25.
    float sx = _scale.x != 0 ? _scale.x : 1e-6f, sy = _scale.y != 0 ? _scale.y : 1e-6f;
    return {(p.x - _pos.x - _pivot.x) / sx + _pivot.x, (p.y - _pos.y - _pivot.y) / sy + _pivot.y};
}

Transform2D Control::global_transform() const {
    Transform2D t = _local_transform();
    if (_top_level) return t;
    for (const Control* c = _parent; c; c = c->_parent) {
        t = c->_local_transform() * t;
        // A top-level ancestor is placed against the view, so transforms above it must not be
        // added.
        if (c->_top_level) break;
    }
    return t;
}

Vec2 Control::to_local(Vec2 global) const { return global_transform().inverse().apply(global); }

Rect Control::global_rect() const {
    Transform2D t = global_transform();
    Vec2 a = t.apply({0, 0}), b = t.apply(_size);
    // A negative scale swaps the corners, hence the minimum and absolute values.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

void Control::set_custom_minimum_size(Vec2 s) {
    if (s == _custom_min) return;
    _custom_min = s;
    update_minimum_size();
}

Vec2 Control::combined_minimum_size() const {
    if (!_min_valid) {
        Vec2 m = _minimum_size();
        // The custom size is a floor on each axis: content 80 by 20 with custom 50 by 40 gives 80
        // by 40.
        _min_cache = {std::max(m.x, _custom_min.x), std::max(m.y, _custom_min.y)};
        _min_valid = true;
    }
    return _min_cache;
}

void Control::update_minimum_size() {
    for (Control* c = this; c; c = c->_parent) {
        c->_min_valid = false;
        // The pending flag keeps a control from being queued twice. The walk ends at a top-level
        // control, which takes no room in its parent.
        if (c->_ui && !c->_min_check_pending) {
            c->_min_check_pending = true;
            c->_ui->_min_checks.push_back(c);
        }
        if (c->_top_level) break;
    }
    if (_ui) _ui->_mark_layout();
}

void Control::set_top_level(bool on) {
    if (on == _top_level) return;
    _top_level = on;
    if (_ui) {
        if (on) _ui->_top_levels.push_back(this);
        else std::erase(_ui->_top_levels, this);
    }
    _parent_layout_changed();
    _layout_changed();
}

const Theme& Control::theme() const {
    for (const Control* c = this; c; c = c->_parent)
        if (c->_theme) return *c->_theme;
    return _ui ? _ui->theme() : Theme::fallback();
}

void Control::set_theme(std::shared_ptr<const Theme> t) {
    _theme = std::move(t);
    update_minimum_size();
}

void Control::queue_redraw() {
    if (_ui) _ui->_redraws++;
}

// The right and bottom edges are excluded, so touching neighbours don't both claim a point on
// their border.
bool Control::has_point(Vec2 p) const { return p.x >= 0 && p.y >= 0 && p.x < _size.x && p.y < _size.y; }

void Control::set_process_input(bool on) {
    if (on == _input_on) return;
    _input_on = on;
    if (_ui) _ui->_input_listeners += on ? 1 : -1;
}

void Control::set_process(bool on) {
    if (on == _process_on) return;
    _process_on = on;
    if (!_ui) return;
    if (on) _ui->_processing.push_back(this);
    else detail::null_out(_ui->_processing, this);
}

void Control::grab_focus() {
    if (focus_mode == FocusMode::None || !_ui || !_can_focus() || !is_visible_in_tree()) return;
    _ui->_set_focus(this);
}

void Control::release_focus() {
    if (_ui && _ui->_focus == this) _ui->_set_focus(nullptr);
}

bool Control::has_focus() const { return _ui && _ui->_focus == this; }
bool Control::is_hovered() const { return _ui && _ui->_hover == this; }

void Control::set_drag_preview(std::unique_ptr<Control> preview) {
    // Outside a drag query the preview is refused and destroyed on return, as this function owns
    // it.
    if (!_ui || !_ui->_asking_drag || !preview) return;
    _ui->_pending_preview = std::move(preview);
}

void Control::add_to_group(std::string_view g) {
    if (!is_in_group(g)) _groups.emplace_back(g);
}
void Control::remove_from_group(std::string_view g) {
    std::erase_if(_groups, [&](const std::string& s) { return s == g; });
}
bool Control::is_in_group(std::string_view g) const {
    for (auto& s : _groups)
        if (s == g) return true;
    return false;
}

void Control::fit_child_in_rect(Control* child, Rect r) {
    Vec2 m = child->combined_minimum_size();
    Rect out = r;
    if (!(child->size_flags_h & size_flags::FILL)) {
        // Limiting to the slot keeps the shrink shift from going negative. In a slot 100 wide, a
        // minimum of 30 shifts by 35 when centred and 70 at the end.
        out.w = std::min(m.x, r.w);
        if (child->size_flags_h & size_flags::SHRINK_CENTER) out.x += std::floor((r.w - out.w) * 0.5f);
        else if (child->size_flags_h & size_flags::SHRINK_END) out.x += r.w - out.w;
    }
    if (!(child->size_flags_v & size_flags::FILL)) {
        out.h = std::min(m.y, r.h);
        if (child->size_flags_v & size_flags::SHRINK_CENTER) out.y += std::floor((r.h - out.h) * 0.5f);
        else if (child->size_flags_v & size_flags::SHRINK_END) out.y += r.h - out.h;
    }
    // The minimum wins over the slot: a child needing 30 in a slot of 20 starts at the slot's
    // start and sticks out by 10.
    out.w = std::max(out.w, m.x);
    out.h = std::max(out.h, m.y);
    child->_set_layout_rect(out);
}

// Leaves offsets alone and doesn't mark the layout, unlike set_position and set_size, so placing
// children doesn't request another pass.
void Control::_set_layout_rect(Rect r) {
    _pos = r.pos();
    Vec2 s = r.size();
    if (!(s == _size)) {
        _size = s;
        if (_ui && !_resize_pending) {
            _resize_pending = true;
            _ui->_resized.push_back(this);
        }
    }
}

void Control::_draw_style(Canvas& c, const StyleBox* s) const {
    if (s) s->draw(c, {0, 0, _size.x, _size.y});
}

bool Control::_is_layout_child(const Control* c) const {
    return c->_visible && !c->_internal && !c->_top_level;
}

}  // namespace gui
