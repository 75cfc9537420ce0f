#include "gui/control.h"

#include <algorithm>
#include <cmath>

#include "gui/containers.h"
#include "gui/tween.h"
#include "gui/widgets.h"
#include "mesin/app.h"
#include "mesin/canvas.h"

namespace gui {

using namespace mesin;

using namespace mesin;

namespace {
// Controls queued for deletion while in no tree; freed by the next process().
std::vector<std::unique_ptr<Control>>& orphans() {
    static std::vector<std::unique_ptr<Control>> v;
    return v;
}

bool is_mouse(const InputEvent& e) {
    return e.type == InputType::MouseButton || e.type == InputType::MouseMotion || e.type == InputType::MouseWheel;
}

template <class V, class T>
void null_out(V& v, T* p) {
    for (auto& x : v)
        if (x == p) x = nullptr;
}
}  // namespace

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
    if (e.type == InputType::TouchDown || e.type == InputType::TouchUp || e.type == InputType::TouchMotion)
        return std::clamp(e.index, 0, 9);
    return -1;
}

// ======================================================================
// Control
// ======================================================================

Control::Control() = default;

Control::~Control() {
    _children.clear();
    if (_ui) _ui->_forget(this);
}

Control* Control::_attach(std::unique_ptr<Control> child, bool internal) {
    if (!child) return nullptr;
    Control* raw = child.get();
    raw->_parent = this;
    raw->_internal = internal;
    _children.push_back(std::move(child));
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
    Ui* ui = _ui;
    std::unique_ptr<Control> self = _parent->remove_child(this);
    if (!self) return;
    if (ui) ui->_graveyard.push_back(std::move(self));
    else orphans().push_back(std::move(self));
}

void Control::queue_free_children() {
    for (size_t i = _children.size(); i-- > 0;)
        if (i < _children.size() && !_children[i]->_internal) _children[i]->queue_free();
}

void Control::move_child(Control* child, int index) {
    auto it = std::find_if(_children.begin(), _children.end(), [&](auto& p) { return p.get() == child; });
    if (it == _children.end()) return;
    std::unique_ptr<Control> p = std::move(*it);
    _children.erase(it);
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
            _min_valid = false;
            _min_check_pending = true;
            ui->_min_checks.push_back(this);
            ui->_mark_layout();
            _entered_tree();
            if (_ui == ui) ui->control_entered.emit(this);
        }
    }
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
    _offset[0] = p.x - _anchor[0] * ps.x;
    _offset[2] = p.x + _size.x - _anchor[2] * ps.x;
    _offset[1] = p.y - _anchor[1] * ps.y;
    _offset[3] = p.y + _size.y - _anchor[3] * ps.y;
    _pos = p;
    _layout_changed();
}

void Control::set_size(Vec2 s) {
    Vec2 ps = parent_size_of(*this, _ui);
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
    float sx = _scale.x != 0 ? _scale.x : 1e-6f, sy = _scale.y != 0 ? _scale.y : 1e-6f;
    return {(p.x - _pos.x - _pivot.x) / sx + _pivot.x, (p.y - _pos.y - _pivot.y) / sy + _pivot.y};
}

Transform2D Control::global_transform() const {
    Transform2D t = _local_transform();
    if (_top_level) return t;
    for (const Control* c = _parent; c; c = c->_parent) {
        t = c->_local_transform() * t;
        if (c->_top_level) break;
    }
    return t;
}

Vec2 Control::to_local(Vec2 global) const { return global_transform().inverse().apply(global); }

Rect Control::global_rect() const {
    Transform2D t = global_transform();
    Vec2 a = t.apply({0, 0}), b = t.apply(_size);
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
        _min_cache = {std::max(m.x, _custom_min.x), std::max(m.y, _custom_min.y)};
        _min_valid = true;
    }
    return _min_cache;
}

void Control::update_minimum_size() {
    for (Control* c = this; c; c = c->_parent) {
        c->_min_valid = false;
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
    else null_out(_ui->_processing, this);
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
        out.w = std::min(m.x, r.w);
        if (child->size_flags_h & size_flags::SHRINK_CENTER) out.x += std::floor((r.w - out.w) * 0.5f);
        else if (child->size_flags_h & size_flags::SHRINK_END) out.x += r.w - out.w;
    }
    if (!(child->size_flags_v & size_flags::FILL)) {
        out.h = std::min(m.y, r.h);
        if (child->size_flags_v & size_flags::SHRINK_CENTER) out.y += std::floor((r.h - out.h) * 0.5f);
        else if (child->size_flags_v & size_flags::SHRINK_END) out.y += r.h - out.h;
    }
    out.w = std::max(out.w, m.x);
    out.h = std::max(out.h, m.y);
    child->_set_layout_rect(out);
}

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

// ======================================================================
// Ui
// ======================================================================

Ui::Ui() : _root(std::make_unique<Control>()) {
    _root->name = "root";
    _root->mouse_filter = MouseFilter::Ignore;
    _root->_set_ui(this);
    _root->_set_layout_rect({0, 0, _view.x, _view.y});

    _tip_panel = std::make_unique<PanelContainer>();
    _tip_panel->mouse_filter = MouseFilter::Ignore;
    _tip_panel->set_visible(false);
    _tip_panel->style_role = PanelContainer::Role::Tooltip;
    _tip_label = _tip_panel->add<Label>();
    _tip_label->mouse_filter = MouseFilter::Ignore;
    _tip_panel->_set_ui(this);
}

Ui::~Ui() {
    detach();
    _dying = true;
    _tweens.clear();
    _drag.preview.reset();
    _pending_preview.reset();
    _tip_panel.reset();
    _graveyard.clear();
    _root.reset();
}

void Ui::attach(App& app) {
    detach();
    _app = &app;
    _connections.push_back({0, app.input.connect([this](const InputEvent& e) { handle_input(e); })});
    _connections.push_back({1, app.frame.connect([this](double dt) { process(dt); })});
    _connections.push_back({2, app.draw.connect([this](Canvas& c) { draw(c); })});
    _connections.push_back({3, app.back_requested.connect([this] { back_requested.emit(); })});
    _connections.push_back({4, app.resized.connect([this] { if (_app) set_view_size(_app->logical_size()); })});
    set_view_size(app.logical_size());
}

void Ui::detach() {
    if (_app) {
        for (auto& [which, id] : _connections) {
            switch (which) {
                case 0: _app->input.disconnect(id); break;
                case 1: _app->frame.disconnect(id); break;
                case 2: _app->draw.disconnect(id); break;
                case 3: _app->back_requested.disconnect(id); break;
                default: _app->resized.disconnect(id); break;
            }
        }
    }
    _connections.clear();
    _app = nullptr;
}

void Ui::set_view_size(Vec2 s) {
    if (s == _view) return;
    _view = s;
    _mark_layout();
}

void Ui::_forget(Control* c) {
    if (_dying) return;
    if (c->_input_on) _input_listeners--;
    null_out(_processing, c);
    null_out(_min_checks, c);
    null_out(_resized, c);
    c->_min_check_pending = false;
    c->_resize_pending = false;
    std::erase(_top_levels, c);
    std::erase(_popups, c);
    if (_focus == c) _set_focus(nullptr);
    if (_hover == c) _hover = nullptr;
    if (_tip_target == c) _hide_tooltip();
    for (auto& cap : _captures)
        if (cap.control == c) cap.control = nullptr;
    if (_drag.source == c) _drag.source = nullptr;
    if (_drag.target == c) _drag.target = nullptr;
    for (auto& t : _tweens)
        if (t->_bound_to(c)) t->_dead = true;
}

// ---- layout ----

void Ui::update_layout() {
    for (int guard = 0; _layout_dirty && guard < 8; ++guard) {
        _layout_dirty = false;
        ++_layout_passes;
        _root->_set_layout_rect({0, 0, _view.x, _view.y});
        _layout(*_root);
        for (size_t i = 0; i < _top_levels.size(); ++i) {
            Control* t = _top_levels[i];
            if (!t->is_visible_in_tree()) continue;
            _place_by_anchors(*t, _view);
            _layout(*t);
        }
        if (_tip_panel->visible()) {
            Vec2 m = _tip_panel->combined_minimum_size();
            Vec2 p = _tip_panel->position();
            p.x = std::clamp(p.x, 0.0f, std::max(0.0f, _view.x - m.x));
            p.y = std::clamp(p.y, 0.0f, std::max(0.0f, _view.y - m.y));
            _tip_panel->_set_layout_rect({p.x, p.y, m.x, m.y});
            _layout(*_tip_panel);
        }
        if (_drag.preview) {
            Control& pv = *_drag.preview;
            Vec2 m = pv.combined_minimum_size();
            Vec2 s{std::max(pv._size.x, m.x), std::max(pv._size.y, m.y)};
            pv._set_layout_rect({_drag.pos.x + _drag.preview_offset.x, _drag.pos.y + _drag.preview_offset.y, s.x, s.y});
            _layout(pv);
        }
        // Signals after the pass (listeners may change the tree again).
        for (size_t i = 0; i < _min_checks.size(); ++i) {
            Control* c = _min_checks[i];
            if (!c) continue;
            c->_min_check_pending = false;
            Vec2 m = c->combined_minimum_size();
            if (!(m == c->_reported_min)) {
                c->_reported_min = m;
                c->minimum_size_changed.emit();
            }
        }
        _min_checks.clear();
        for (size_t i = 0; i < _resized.size(); ++i) {
            Control* c = _resized[i];
            if (!c) continue;
            c->_resize_pending = false;
            c->resized.emit();
        }
        _resized.clear();
    }
}

void Ui::_layout(Control& c) {
    if (!c._visible) return;
    if (c._is_container()) c._sort_children();
    for (size_t i = 0; i < c._children.size(); ++i) {
        Control& ch = *c._children[i];
        if (ch._top_level) continue;
        if (!c._is_container() || ch._internal) _place_by_anchors(ch, c._size);
    }
    for (size_t i = 0; i < c._children.size(); ++i) {
        Control& ch = *c._children[i];
        if (!ch._top_level) _layout(ch);
    }
}

void Ui::_place_by_anchors(Control& c, Vec2 ps) {
    float l = c._anchor[0] * ps.x + c._offset[0], r = c._anchor[2] * ps.x + c._offset[2];
    float t = c._anchor[1] * ps.y + c._offset[1], b = c._anchor[3] * ps.y + c._offset[3];
    Vec2 m = c.combined_minimum_size();
    auto grow = [](float& a, float& z, float min, GrowDirection g) {
        if (z - a >= min) return;
        switch (g) {
            case GrowDirection::End: z = a + min; break;
            case GrowDirection::Begin: a = z - min; break;
            case GrowDirection::Both: {
                float mid = (a + z) * 0.5f;
                a = mid - min * 0.5f;
                z = a + min;
                break;
            }
        }
    };
    grow(l, r, m.x, c._grow_h);
    grow(t, b, m.y, c._grow_v);
    c._set_layout_rect({l, t, r - l, b - t});
}

// ---- drawing ----

void Ui::draw(Canvas& canvas) {
    update_layout();
    _draw_control(*_root, canvas, true);
    _top_draw.assign(_top_levels.begin(), _top_levels.end());
    for (Control* t : _top_draw)
        if (t->_parent && t->_parent->is_visible_in_tree()) _draw_control(*t, canvas, true);
    if (_drag.preview) _draw_control(*_drag.preview, canvas, true);
    if (_tip_panel->visible()) _draw_control(*_tip_panel, canvas, true);
}

void Ui::_draw_control(Control& c, Canvas& canvas, bool top) {
    if (!c._visible || (c._top_level && !top)) return;
    if (c._modulate.a <= 0.0f) return;
    TransformScope ts(canvas, c._local_transform());
    bool mod = !(c._modulate == colors::white);
    if (mod) canvas.push_modulate(c._modulate);
    bool smod = !(c._self_modulate == colors::white);
    if (smod) canvas.push_modulate(c._self_modulate);
    c._draw(canvas);
    c.draw.emit(canvas);
    if (smod) canvas.pop_modulate();
    if (c.clip_contents) canvas.push_clip({0, 0, c._size.x, c._size.y});
    for (size_t i = 0; i < c._children.size(); ++i) _draw_control(*c._children[i], canvas, false);
    if (c.clip_contents) canvas.pop_clip();
    c._draw_after(canvas);
    if (mod) canvas.pop_modulate();
}

// ---- process ----

void Ui::process(double dt) {
    update_layout();
    for (size_t i = 0; i < _processing.size(); ++i)
        if (Control* c = _processing[i]) c->_process(dt);
    std::erase(_processing, nullptr);
    for (size_t i = 0; i < _tweens.size(); ++i) {
        Tween* t = _tweens[i].get();
        if (!t->_dead && !t->_advance(dt)) t->_dead = true;
    }
    std::erase_if(_tweens, [](const std::unique_ptr<Tween>& t) { return t->_dead; });
    if (_tip_target && !_tip_shown) {
        _tip_time += dt;
        if (_tip_time >= tooltip_delay) {
            std::string_view text = _tip_target->_tooltip(_tip_target->to_local(_mouse));
            if (!text.empty()) {
                _tip_label->set_text(std::string(text));
                _tip_panel->_pos = {_mouse.x + 12, _mouse.y + 20};
                _tip_panel->set_visible(true);
                _tip_shown = true;
            }
        }
    }
    _flush_graveyard();
    update_layout();
}

void Ui::_flush_graveyard() {
    if (!_graveyard.empty()) {
        std::vector<std::unique_ptr<Control>> dead;
        dead.swap(_graveyard);
        dead.clear();
    }
    if (!orphans().empty()) {
        std::vector<std::unique_ptr<Control>> dead;
        dead.swap(orphans());
        dead.clear();
    }
}

Tween* Ui::create_tween(Control* bound) {
    _tweens.push_back(std::make_unique<Tween>());
    Tween* t = _tweens.back().get();
    if (bound) t->_bound.push_back(bound);
    return t;
}

// ---- queries ----

Control* Ui::_hit(Control& c, Vec2 p) const {
    if (!c._visible) return nullptr;
    Vec2 local = c._parent_to_local(p);
    if (c.clip_contents && !(local.x >= 0 && local.y >= 0 && local.x < c._size.x && local.y < c._size.y))
        return nullptr;
    for (size_t i = c._children.size(); i-- > 0;) {
        Control& ch = *c._children[i];
        if (ch._top_level) continue;
        if (Control* h = _hit(ch, local)) return h;
    }
    if (c.mouse_filter != MouseFilter::Ignore && c.has_point(local)) return &c;
    return nullptr;
}

Control* Ui::control_at(Vec2 p) const {
    for (size_t i = _top_levels.size(); i-- > 0;) {
        Control* t = _top_levels[i];
        if (!t->is_visible_in_tree()) continue;
        if (Control* h = _hit(*t, p)) return h;
    }
    return _hit(*_root, p);
}

std::vector<Control*> Ui::group_members(std::string_view g) const {
    std::vector<Control*> out;
    std::function<void(Control&)> walk = [&](Control& c) {
        if (c.is_in_group(g)) out.push_back(&c);
        for (auto& ch : c._children) walk(*ch);
    };
    walk(*_root);
    return out;
}

void Ui::release_focus() { _set_focus(nullptr); }

void Ui::_set_focus(Control* c) {
    if (c == _focus) return;
    Control* old = _focus;
    _focus = c;
    if (old) {
        old->_focus_changed(false);
        old->focus_exited.emit();
    }
    _focus_by_key = false;
    if (c && _focus == c) {
        c->_focus_changed(true);
        for (Control* p = c->_parent; p; p = p->_parent) p->_child_focused(c);
        if (_focus == c) c->focus_entered.emit();
    }
}

void Ui::focus_next(bool backwards) {
    std::vector<Control*> list;
    std::function<void(Control&)> walk = [&](Control& c) {
        if (!c._visible) return;
        if (c.focus_mode == FocusMode::All && c._can_focus()) list.push_back(&c);
        for (auto& ch : c._children) walk(*ch);
    };
    walk(*_root);
    if (list.empty()) return;
    auto it = std::find(list.begin(), list.end(), _focus);
    size_t i;
    if (it == list.end()) i = backwards ? list.size() - 1 : 0;
    else {
        size_t cur = (size_t)(it - list.begin());
        i = backwards ? (cur + list.size() - 1) % list.size() : (cur + 1) % list.size();
    }
    list[i]->grab_focus();
    if (_focus == list[i]) _focus_by_key = true;
}

void Ui::_set_hover(Control* c) {
    if (c == _hover) return;
    Control* old = _hover;
    _hover = c;
    if (old) {
        old->_hover_changed(false);
        old->mouse_exited.emit();
    }
    if (c && _hover == c) {
        c->_hover_changed(true);
        c->mouse_entered.emit();
    }
}

Control* Ui::tooltip() const { return _tip_shown ? _tip_panel.get() : nullptr; }

void Ui::_update_tooltip_target(Vec2 pos) {
    Control* c = _hover;
    for (; c; c = c->_parent)
        if (!c->_tooltip(c->to_local(pos)).empty()) break;
    if (c != _tip_target) {
        _hide_tooltip();
        _tip_target = c;
        _tip_time = 0;
    }
}

void Ui::_hide_tooltip() {
    _tip_target = nullptr;
    _tip_time = 0;
    if (_tip_shown) {
        _tip_shown = false;
        _tip_panel->set_visible(false);
    }
}

void Ui::open_popup(Control* p) {
    if (!p) return;
    std::erase(_popups, p);
    _popups.push_back(p);
    if (p->_top_level && _ui_has(p)) {
        std::erase(_top_levels, p);
        _top_levels.push_back(p);
    }
    p->set_visible(true);
}

bool Ui::_ui_has(const Control* c) const { return c && c->_ui == this; }

void Ui::close_popups() {
    while (!_popups.empty()) {
        Control* p = _popups.back();
        _popups.pop_back();
        p->set_visible(false);
    }
}

void Ui::show_keyboard(bool show, KeyboardType type) {
    if (keyboard_handler) keyboard_handler(show, type);
    else if (_app) _app->show_keyboard(show);
}

float Ui::keyboard_height() const {
    if (!_app) return 0;
    float kb = (float)_app->keyboard_height();
    if (kb <= 0) return 0;
    Vec2 win = _app->window_size();
    float screen_h = (float)_app->screen().height;
    float h = kb - std::max(0.0f, screen_h - win.y);
    if (h <= 0 || win.y <= 0) return 0;
    return h * _view.y / win.y;
}

void Ui::set_theme(std::shared_ptr<const Theme> t) {
    _theme = std::move(t);
    std::function<void(Control&)> walk = [&](Control& c) {
        c._min_valid = false;
        for (auto& ch : c._children) walk(*ch);
    };
    walk(*_root);
    _tip_panel->update_minimum_size();
    _tip_label->update_minimum_size();
    _mark_layout();
}

const Theme& Ui::theme() const { return _theme ? *_theme : Theme::fallback(); }

// ---- input ----

bool Ui::handle_input(const InputEvent& ev) {
    update_layout();
    if (_input_listeners > 0) {
        for (size_t i = _top_levels.size(); i-- > 0;) {
            if (i >= _top_levels.size()) continue;
            Control* t = _top_levels[i];
            if (t->is_visible_in_tree() && _pre_input(*t, ev)) return true;
        }
        if (_pre_input(*_root, ev)) return true;
    }
    if (ev.type == InputType::Key || ev.type == InputType::Text) return _deliver_keys(ev);
    return _route_pointer(ev);
}

bool Ui::_pre_input(Control& c, const InputEvent& ev) {
    if (!c._visible) return false;
    for (size_t i = c._children.size(); i-- > 0;) {
        if (i >= c._children.size()) continue;
        Control& ch = *c._children[i];
        if (ch._top_level) continue;
        if (_pre_input(ch, ev)) return true;
    }
    return c._input_on && c._input(ev);
}

bool Ui::_deliver(Control* c, const InputEvent& ev) {
    InputEvent local = ev;
    // Wheel and pinch go up to the first control that takes them (a list
    // scrolls under its buttons); a Stop control on the way still keeps them
    // from the world.
    const bool bubbles = ev.type == InputType::MouseWheel || ev.type == InputType::Magnify;
    bool stopped = false;
    for (Control* cur = c; cur; cur = cur->_parent) {
        if (cur->_ui != this) return true;  // left the tree meanwhile
        if (cur->mouse_filter == MouseFilter::Ignore) continue;
        Transform2D inv = cur->global_transform().inverse();
        local.pos = inv.apply(ev.pos);
        local.relative = inv.apply_vector(ev.relative);
        if (cur->on_gui_input && cur->on_gui_input(local)) return true;
        if (cur->_gui_input(local)) return true;
        if (cur->mouse_filter == MouseFilter::Stop) {
            if (!bubbles) return true;
            stopped = true;
        }
    }
    return stopped;
}

bool Ui::_deliver_keys(const InputEvent& ev) {
    _hide_tooltip();
    if (_drag.active && ev.type == InputType::Key && ev.pressed && ev.keycode == key::ESCAPE) {
        Capture& cap = _capture(_drag.pointer);
        cap = Capture{};
        cap.active = true;  // the rest of this press goes nowhere
        cap.buttons = 1;
        _finish_drag(_drag.pos, false);  // Escape drops nothing
        return true;
    }
    for (Control* cur = _focus; cur; cur = cur->_parent) {
        if (cur->_ui != this) break;
        if (cur->on_gui_input && cur->on_gui_input(ev)) return true;
        if (cur->_gui_input(ev)) return true;
    }
    if (ev.type == InputType::Key && ev.pressed && ev.keycode == key::TAB && !(ev.mods & (keymod::CTRL | keymod::ALT))) {
        Control* before = _focus;
        focus_next((ev.mods & keymod::SHIFT) != 0);
        if (_focus != before) return true;
    }
    unhandled_input.emit(ev);
    return false;
}

bool Ui::_route_pointer(const InputEvent& ev) {
    const bool mouse = is_mouse(ev);
    if (mouse) _mouse = ev.pos;
    auto unhandled = [&]() {
        unhandled_input.emit(ev);
        return false;
    };
    auto to_hit = [&](Vec2 p) {
        Control* hit = control_at(p);
        bool handled = hit && _deliver(hit, ev);
        return handled ? true : unhandled();
    };

    if (ev.type == InputType::MouseWheel || ev.type == InputType::Magnify) {
        _hide_tooltip();
        return to_hit(ev.pos);
    }
    const int pointer = pointer_id(ev);
    const bool press = (ev.type == InputType::MouseButton && ev.pressed) || ev.type == InputType::TouchDown;
    const bool release = (ev.type == InputType::MouseButton && !ev.pressed) || ev.type == InputType::TouchUp;
    Capture& cap = _capture(pointer);

    if (press) {
        _hide_tooltip();
        if (cap.active) {  // another mouse button while one is held
            cap.buttons++;
            if (cap.world) return unhandled();
            return cap.control ? (_deliver(cap.control, ev) || unhandled()) : true;
        }
        Control* hit = control_at(ev.pos);
        if (!_popups.empty()) {
            Control* top = _popups.back();
            if (!(hit && (hit == top || top->is_ancestor_of(hit)))) {
                close_popups();
                cap = Capture{};
                cap.active = true;
                cap.buttons = 1;
                return true;  // the press that closes a popup does nothing else
            }
        }
        cap = Capture{};
        cap.active = true;
        cap.buttons = 1;
        cap.press_pos = ev.pos;
        if (!hit) {
            cap.world = true;
            if (release_focus_on_world_press && !(mouse && ev.emulated)) release_focus();
            return unhandled();
        }
        cap.control = hit;
        if (!(mouse && ev.emulated)) {
            for (Control* c = hit; c; c = c->_parent) {
                if (c->mouse_filter == MouseFilter::Ignore) continue;
                if (c->focus_mode != FocusMode::None) {
                    c->grab_focus();
                    break;
                }
                if (c->mouse_filter == MouseFilter::Stop) break;
            }
        }
        if (mouse) _set_hover(hit);
        return _deliver(hit, ev) || unhandled();
    }

    if (release) {
        if (_drag.active && _drag.pointer == pointer) {
            cap = Capture{};
            _finish_drag(ev.pos, true);
            return true;
        }
        if (!cap.active) return to_hit(ev.pos);
        if (--cap.buttons > 0) {
            if (cap.world) return unhandled();
            return cap.control ? (_deliver(cap.control, ev) || unhandled()) : true;
        }
        Capture c = cap;
        cap = Capture{};
        if (c.world) return unhandled();
        if (!c.control) return true;
        bool handled = _deliver(c.control, ev);
        if (mouse) _set_hover(control_at(ev.pos));
        return handled || unhandled();
    }

    // motion
    if (_drag.active && _drag.pointer == pointer) {
        _update_drag(ev.pos);
        return true;
    }
    if (cap.active) {
        if (cap.world) return unhandled();
        if (!cap.control) return true;
        if (!cap.drag_tried && !(mouse && ev.emulated) && (ev.pos - cap.press_pos).length() >= Control::DRAG_THRESHOLD) {
            if (_try_start_drag(cap, pointer, ev.pos)) return true;
        }
        if (mouse) _set_hover(control_at(ev.pos) == cap.control ? cap.control : nullptr);
        return _deliver(cap.control, ev) || unhandled();
    }
    if (mouse) {
        Control* hit = control_at(ev.pos);
        _set_hover(hit);
        if (!ev.emulated) _update_tooltip_target(ev.pos);
        return (hit && _deliver(hit, ev)) || unhandled();
    }
    return to_hit(ev.pos);
}

void Ui::cancel_pointer(int pointer) {
    Capture& cap = _capture(pointer);
    Control* c = cap.control;
    cap = Capture{};
    if (!c) return;
    InputEvent rel;
    if (pointer < 0) {
        rel.type = InputType::MouseButton;
        rel.button = mouse::LEFT;
    } else {
        rel.type = InputType::TouchUp;
        rel.index = pointer;
    }
    rel.pressed = false;
    rel.pos = {-10000, -10000};
    _deliver(c, rel);
}

bool Ui::_try_start_drag(Capture& cap, int pointer, Vec2 pos) {
    cap.drag_tried = true;
    for (Control* cur = cap.control; cur; cur = cur->_parent) {
        if (cur->mouse_filter == MouseFilter::Ignore) continue;
        Vec2 local = cur->to_local(cap.press_pos);
        _asking_drag = true;
        std::any data = cur->drag_data_fn ? cur->drag_data_fn(local) : cur->_get_drag_data(local);
        _asking_drag = false;
        std::unique_ptr<Control> preview = std::move(_pending_preview);
        if (data.has_value()) {
            // The pressed control lets go of the press (nothing is clicked).
            cancel_pointer(pointer);
            _drag.active = true;
            _drag.data = std::move(data);
            _drag.source = cur;
            _drag.target = nullptr;
            _drag.pointer = pointer;
            if (preview) {
                _drag.preview_offset = preview->position();
                preview->mouse_filter = MouseFilter::Ignore;
                preview->_set_ui(this);
                _drag.preview = std::move(preview);
            }
            _hide_tooltip();
            _update_drag(pos);
            drag_started.emit();
            return true;
        }
        if (cur->mouse_filter == MouseFilter::Stop) break;
    }
    return false;
}

void Ui::_update_drag(Vec2 pos) {
    _drag.pos = pos;
    if (_drag.preview) _mark_layout();
    _drag.target = nullptr;
    for (Control* cur = control_at(pos); cur; cur = cur->_parent) {
        if (cur->mouse_filter == MouseFilter::Ignore) continue;
        Vec2 local = cur->to_local(pos);
        bool ok = cur->can_drop_fn ? cur->can_drop_fn(local, _drag.data) : cur->_can_drop_data(local, _drag.data);
        if (!_drag.active) return;  // a listener ended it
        if (ok) {
            _drag.target = cur;
            break;
        }
        if (cur->mouse_filter == MouseFilter::Stop) break;
    }
}

void Ui::_finish_drag(Vec2 pos, bool drop) {
    if (!_drag.active) return;
    _update_drag(pos);
    bool dropped = false;
    Control* target = drop ? _drag.target : nullptr;
    std::any data = std::move(_drag.data);
    Control* source = _drag.source;
    if (_drag.preview) {
        _drag.preview->_set_ui(nullptr);
        _graveyard.push_back(std::move(_drag.preview));
    }
    _drag = Drag{};
    if (target) {
        Vec2 local = target->to_local(pos);
        if (target->drop_fn) target->drop_fn(local, data);
        else target->_drop_data(local, data);
        dropped = true;
    }
    // The source may have been removed by the drop.
    if (source && source->_ui == this) source->drag_ended.emit(dropped);
    drag_ended.emit(dropped);
    _mark_layout();
}

}  // namespace gui
