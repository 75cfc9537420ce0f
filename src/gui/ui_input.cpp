// Routing input: pre-input listeners, keys to the focus, pointer capture,
// drag and drop; what no control takes goes on to unhandled_input.
#include "gui/control.h"

#include <algorithm>

namespace gui {

using namespace mesin;

namespace {
// Magnify isn't counted here, so a pinch doesn't move the stored mouse position.
bool is_mouse(const InputEvent& e) {
    return e.type == InputType::MouseButton || e.type == InputType::MouseMotion || e.type == InputType::MouseWheel;
}
bool has_position(const InputEvent& e) { return e.type != InputType::Key && e.type != InputType::Text; }
}  // namespace

// Returns true when something in the tree took the event. At scale 2 a press at (200, 100) is
// routed as (100, 50); _unhandled() converts it back before passing it on. Layout is updated first
// so that hit tests use current rectangles.
bool Ui::handle_input(const InputEvent& event) {
    // Positions in the tree's own units when it is magnified.
    InputEvent scaled;
    if (_scale != 1.0f && has_position(event)) {
        scaled = event;
        scaled.pos = event.pos / _scale;
        scaled.relative = event.relative / _scale;
    }
    const InputEvent& ev = _scale != 1.0f && has_position(event) ? scaled : event;
    update_layout();
    // The counter avoids walking the whole tree for each event when no control listens for
    // pre-input.
    if (_input_listeners > 0) {
        for (size_t i = _top_levels.size(); i-- > 0;) {
            // A listener may have removed controls during the previous turn, leaving the index
            // beyond the end.
            if (i >= _top_levels.size()) continue;
            Control* t = _top_levels[i];
            if (t->is_visible_in_tree() && _pre_input(*t, ev)) return true;
        }
        if (_pre_input(*_root, ev)) return true;
    }
    if (ev.type == InputType::Key || ev.type == InputType::Text) return _deliver_keys(ev);
    return _route_pointer(ev);
}

// Children are asked before their parent and later siblings before earlier ones, so the topmost
// listener gets the first chance. Hidden subtrees are left out.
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

// Offers the event to c and then to its ancestors until one takes it or a Stop control ends the
// climb. The position is converted from the original event for each control, so no rounding builds
// up on the way.
bool Ui::_deliver(Control* c, const InputEvent& ev) {
    InputEvent local = ev;
    // Wheel and pinch go up to the first control that takes them (a list
    // scrolls under its buttons); a Stop control on the way still keeps them
    // from the world.
    const bool bubbles = ev.type == InputType::MouseWheel || ev.type == InputType::Magnify;
    bool stopped = false;
    for (Control* cur = c; cur; cur = cur->_parent) {
        // Counts as handled, so an event whose handler removed the control isn't passed on to
        // unhandled_input as well.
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
        // The capture stays active with no control, so later moves are swallowed by
        // _pointer_moved(). The count of 1 lets the eventual release bring it to zero and free the
        // pointer.
        Capture& cap = _capture(_drag.pointer);
        cap = Capture{};
        cap.active = true;  // the rest of this press goes nowhere
        cap.buttons = 1;
        _finish_drag(_drag.pos, false);  // Escape drops nothing
        return true;
    }
    // Keys climb from the focused control regardless of mouse_filter, so an Ignore or Stop
    // ancestor neither misses nor blocks them.
    for (Control* cur = _focus; cur; cur = cur->_parent) {
        if (cur->_ui != this) break;
        if (cur->on_gui_input && cur->on_gui_input(ev)) return true;
        if (cur->_gui_input(ev)) return true;
    }
    // Tab moves the focus only after the focus chain has declined it, so a text field can keep it.
    // If the focus doesn't change, for instance with a single focusable control, the key goes on
    // as unhandled.
    if (ev.type == InputType::Key && ev.pressed && ev.keycode == key::TAB && !(ev.mods & (keymod::CTRL | keymod::ALT))) {
        Control* before = _focus;
        focus_next((ev.mods & keymod::SHIFT) != 0);
        if (_focus != before) return true;
    }
    return _unhandled(ev);
}

bool Ui::_route_pointer(const InputEvent& ev) {
    if (is_mouse(ev)) _mouse = ev.pos;
    // Wheel and pinch go to what lies under the pointer, even while another control holds the
    // press.
    if (ev.type == InputType::MouseWheel || ev.type == InputType::Magnify) {
        _hide_tooltip();
        return _to_pointer_target(ev);
    }
    if ((ev.type == InputType::MouseButton && ev.pressed) || ev.type == InputType::TouchDown) return _pointer_pressed(ev);
    if ((ev.type == InputType::MouseButton && !ev.pressed) || ev.type == InputType::TouchUp) return _pointer_released(ev);
    return _pointer_moved(ev);
}

// Always returns false, so callers can end with it to report that no control took the event.
// Positions are multiplied back to the app's units: (100, 50) at scale 2 leaves as (200, 100).
bool Ui::_unhandled(const InputEvent& ev) {
    if (_scale != 1.0f && has_position(ev)) {
        InputEvent logical = ev;
        logical.pos = ev.pos * _scale;
        logical.relative = ev.relative * _scale;
        unhandled_input.emit(logical);
        return false;
    }
    unhandled_input.emit(ev);
    return false;
}

bool Ui::_to_pointer_target(const InputEvent& ev) {
    Control* hit = control_at(ev.pos);
    return (hit && _deliver(hit, ev)) || _unhandled(ev);
}

// A world press keeps going to unhandled_input even over controls. A capture whose control is
// null, because it was removed or the press was used up, swallows the event.
bool Ui::_to_capture(const Capture& cap, const InputEvent& ev) {
    if (cap.world) return _unhandled(ev);
    return cap.control ? (_deliver(cap.control, ev) || _unhandled(ev)) : true;
}

// The press focuses the first control up from the hit one that takes the
// focus, unless a Stop control comes first.
void Ui::_focus_on_press(Control* hit) {
    for (Control* c = hit; c; c = c->_parent) {
        if (c->mouse_filter == MouseFilter::Ignore) continue;
        if (c->focus_mode != FocusMode::None) {
            c->grab_focus();
            return;
        }
        if (c->mouse_filter == MouseFilter::Stop) return;
    }
}

bool Ui::_pointer_pressed(const InputEvent& ev) {
    const bool mouse = is_mouse(ev);
    Capture& cap = _capture(pointer_id(ev));
    _hide_tooltip();
    // Buttons are counted so that the capture lasts until the last one is up: left down 1, right
    // down 2, left up 1, right up 0. Hit testing and focus are done only for the first press.
    if (cap.active) {  // another mouse button while one is held
        cap.buttons++;
        return _to_capture(cap, ev);
    }
    Control* hit = control_at(ev.pos);
    if (!_popups.empty()) {
        Control* top = _popups.back();
        // Only the last opened popup counts. A press anywhere else, including in a popup below it,
        // closes them all. The empty capture set here then swallows the moves and release that
        // belong to this press.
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
        // Emulated mouse presses leave the focus alone; real mouse presses and touches may change
        // it.
        if (release_focus_on_world_press && !(mouse && ev.emulated)) release_focus();
        return _unhandled(ev);
    }
    cap.control = hit;
    if (!(mouse && ev.emulated)) _focus_on_press(hit);
    if (mouse) _set_hover(hit);
    return _deliver(hit, ev) || _unhandled(ev);
}

bool Ui::_pointer_released(const InputEvent& ev) {
    const int pointer = pointer_id(ev);
    Capture& cap = _capture(pointer);
    if (_drag.active && _drag.pointer == pointer) {
        // The release ends the drag and isn't delivered to the control that was pressed, which
        // already got its release when the drag began.
        cap = Capture{};
        _finish_drag(ev.pos, true);
        return true;
    }
    // A release without a recorded press goes to whatever is under the pointer.
    if (!cap.active) return _to_pointer_target(ev);
    if (--cap.buttons > 0) return _to_capture(cap, ev);
    // The capture is copied and cleared before delivery, so a handler already finds the pointer
    // free.
    Capture c = cap;
    cap = Capture{};
    if (c.world) return _unhandled(ev);
    if (!c.control) return true;
    bool handled = _deliver(c.control, ev);
    // During the press hover was limited to the captured control, so it is worked out again for
    // the place where the pointer was let go.
    if (is_mouse(ev)) _set_hover(control_at(ev.pos));
    return handled || _unhandled(ev);
}

bool Ui::_pointer_moved(const InputEvent& ev) {
    const bool mouse = is_mouse(ev);
    const int pointer = pointer_id(ev);
    Capture& cap = _capture(pointer);
    if (_drag.active && _drag.pointer == pointer) {
        _update_drag(ev.pos);
        return true;
    }
    if (cap.active) {
        if (cap.world) return _unhandled(ev);
        if (!cap.control) return true;
        // A drag is considered once per press, after the pointer has moved DRAG_THRESHOLD from
        // where it went down; shorter movement stays an ordinary press.
        if (!cap.drag_tried && !(mouse && ev.emulated) && (ev.pos - cap.press_pos).length() >= Control::DRAG_THRESHOLD) {
            if (_try_start_drag(cap, pointer, ev.pos)) return true;
        }
        // While held, hover is either the captured control or nothing, so dragging off a button
        // doesn't light up its neighbours.
        if (mouse) _set_hover(control_at(ev.pos) == cap.control ? cap.control : nullptr);
        return _deliver(cap.control, ev) || _unhandled(ev);
    }
    if (mouse) {
        Control* hit = control_at(ev.pos);
        _set_hover(hit);
        if (!ev.emulated) _update_tooltip_target(ev.pos);
        return (hit && _deliver(hit, ev)) || _unhandled(ev);
    }
    return _to_pointer_target(ev);
}

// Ends a press by sending its control a made-up release far outside, so it can drop its pressed
// state without the release landing on it. Negative ids stand for the mouse. The capture is
// cleared first, so the real release later finds none.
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
    // Set before asking, so a refusal isn't followed by the same question on each further move.
    cap.drag_tried = true;
    for (Control* cur = cap.control; cur; cur = cur->_parent) {
        if (cur->mouse_filter == MouseFilter::Ignore) continue;
        // The question uses the press position, so the item picked up is the one pressed and not
        // the one the pointer has since reached.
        Vec2 local = cur->to_local(cap.press_pos);
        _asking_drag = true;
        std::any data = cur->drag_data_fn ? cur->drag_data_fn(local) : cur->_get_drag_data(local);
        _asking_drag = false;
        // Taken over even when no data came back, so a preview set by a control that declined
        // isn't used for the next one asked.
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
                // The position the preview was given becomes its offset from the pointer; ignoring
                // the mouse keeps it from being the hit control.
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

// Searches for the drop target afresh at each position, climbing from the hit control until one
// accepts or a Stop control ends the search. The preview is moved by the next layout pass.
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
    // A cancelled drag goes the same way with no target, so nothing is dropped but drag_ended is
    // still emitted with false.
    Control* target = drop ? _drag.target : nullptr;
    std::any data = std::move(_drag.data);
    Control* source = _drag.source;
    if (_drag.preview) {
        _drag.preview->_set_ui(nullptr);
        // The preview is handed to the graveyard and freed in process(), not in the middle of an
        // input callback.
        _graveyard.push_back(std::move(_drag.preview));
    }
    // Reset before the drop callback, which therefore sees no active drag; the data and source it
    // needs were saved in locals above.
    _drag = Drag{};
    _drag_let_go = drop;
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
