// The Ui root: attaching to the app, the per-frame process, queries, focus,
// hover, tooltips, popups and the on-screen keyboard.
#include "gui/control.h"

#include <cmath>

#include <algorithm>

#include "gui/containers.h"
#include "gui/tween.h"
#include "gui/ui_detail.h"
#include "gui/widgets.h"
#include "mesin/app.h"

namespace gui {

using namespace mesin;

// The tooltip panel is owned by the Ui and is no child of _root, so layout, drawing and theme
// changes each have to handle it separately. Both it and its label ignore the mouse, so a tooltip
// never becomes the hit control.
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

// The order matters: signals are disconnected first so the app can't call in again, then _dying
// turns _forget() into a no-op while the controls go. The tree itself is freed last.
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

// Detaching first means a second attach() never leaves two sets of handlers connected. Each
// connection is stored with a number that tells detach() which signal its id belongs to.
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

// The view is the logical size divided by the scale: 1200x800 at scale 2 lays out as 600x400. The
// logical size is stored even when the view stays equal, because set_scale() computes from it
// again.
void Ui::set_view_size(Vec2 s) {
    _logical = s;
    const Vec2 v = s / _scale;
    if (v == _view) return;
    _view = v;
    _mark_layout();
}

void Ui::set_scale(float s) {
    // Written as !(s > 0) so that NaN is caught along with zero and negatives; infinity needs the
    // second test. All of them fall back to 1, since the scale is used as a divisor.
    if (!(s > 0) || !std::isfinite(s)) s = 1.0f;
    if (s == _scale) return;
    _scale = s;
    set_view_size(_logical);
}

// Drops the references the Ui's own lists and state hold to a control. Lists that are walked by
// index while callbacks run get null entries instead of being shortened, so the running loop skips
// nothing; their owners compact them afterwards. Hover is cleared without mouse_exited, whereas
// focus goes through _set_focus() and does emit.
void Ui::_forget(Control* c) {
    if (_dying) return;
    if (c->_input_on) _input_listeners--;
    detail::null_out(_processing, c);
    detail::null_out(_min_checks, c);
    detail::null_out(_resized, c);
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
    // Only marked, not erased: this can run from inside a tween's own step, and process() removes
    // dead tweens after its loop.
    for (auto& t : _tweens)
        if (t->_bound_to(c)) t->_dead = true;
}

// ---- process ----

void Ui::process(double dt) {
    // Layout runs before the callbacks so that they read current rectangles, and again at the end
    // to settle what they changed.
    update_layout();
    for (size_t i = 0; i < _processing.size(); ++i)
        if (Control* c = _processing[i]) c->_process(dt);
    std::erase(_processing, nullptr);
    // The size is read on each turn because a step may call create_tween(); a tween added that way
    // is advanced in this same frame. The Tween objects sit behind unique_ptr, so t stays valid
    // when the vector grows.
    for (size_t i = 0; i < _tweens.size(); ++i) {
        Tween* t = _tweens[i].get();
        if (!t->_dead && !t->_advance(dt)) t->_dead = true;
    }
    std::erase_if(_tweens, [](const std::unique_ptr<Tween>& t) { return t->_dead; });
    // Time only builds up while a target waits for its tooltip. If the text turns out empty,
    // nothing is shown and the question is asked again next frame, as _tip_time is already past
    // the delay.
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
        // The list is swapped into a local before anything is destroyed, so a destructor that
        // queues another control appends to the member and not to the vector being cleared.
        std::vector<std::unique_ptr<Control>> dead;
        dead.swap(_graveyard);
        dead.clear();
    }
    if (!detail::orphans().empty()) {
        std::vector<std::unique_ptr<Control>> dead;
        dead.swap(detail::orphans());
        dead.clear();
    }
}

// The Ui keeps ownership. The returned pointer is good until process() erases the tween after it
// has finished, been killed or lost its bound control, so callers shouldn't keep it past that.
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
    // The far edges are exclusive: at width 100, x = 99.5 is inside and x = 100 is outside.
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

// Top-level controls are drawn after the tree, so they are tested before it, the last one first.
// _hit() skips them inside the tree for that reason.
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
    // Stored before the callbacks run, so code they call already sees the new focus. Those
    // callbacks may move the focus again, hence the repeated _focus == c checks before the new
    // control is told.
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

// Collects the focusable controls in tree order, leaving out hidden subtrees, and wraps at both
// ends. With no current focus in the list it starts at the first, or at the last when going
// backwards.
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
        // The size is added before subtracting because size_t can't go below zero: from index 0 of
        // 3, backwards gives (0 + 3 - 1) % 3 = 2.
        i = backwards ? (cur + list.size() - 1) % list.size() : (cur + 1) % list.size();
    }
    list[i]->grab_focus();
    // Has to come after grab_focus(), since _set_focus() resets the flag on a change.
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

// Climbs from the hovered control to the nearest one that has tooltip text at this point. Moving
// within the same target neither restarts the delay nor hides a shown tooltip.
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
    // Reopening moves the popup to the end instead of listing it twice; _pointer_pressed() treats
    // the last entry as the topmost. Moving it to the end of _top_levels as well makes it draw
    // last and be hit first.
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
        // Removed from the list before it is hidden, so code that runs on the hide no longer finds
        // it among the open popups.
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
    // The screen height the window doesn't fill is taken off the keyboard's height, and the rest
    // is converted to view units. Keyboard 900, screen 2400, window 2300: 900 - 100 = 800, which
    // in a view 1150 high gives 800 * 1150 / 2300 = 400.
    float h = kb - std::max(0.0f, screen_h - win.y);
    if (h <= 0 || win.y <= 0) return 0;
    return h * _view.y / win.y;
}

void Ui::set_theme(std::shared_ptr<const Theme> t) {
    _theme = std::move(t);
    std::function<void(Control&)> walk = [&](Control& c) {
        // Cached minimum sizes may depend on the theme, so they are invalidated in hidden controls
        // too; those would otherwise appear later with old sizes.
        c._min_valid = false;
        for (auto& ch : c._children) walk(*ch);
    };
    walk(*_root);
    _tip_panel->update_minimum_size();
    _tip_label->update_minimum_size();
    _mark_layout();
}

const Theme& Ui::theme() const { return _theme ? *_theme : Theme::fallback(); }

}  // namespace gui
