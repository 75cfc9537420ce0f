// Interface controls: the control tree, layout, drawing and input routing,
// on top of the platform layer (mesin: canvas, fonts, input events, App).
//
// Model
// -----
// A Control is a rectangle in its parent's coordinates with children drawn
// after it, in child order (the last child is on top). The tree owns its
// controls: add<T>(args...) makes a child and returns a typed pointer that
// stays valid until the control is removed. A Ui is the root of one tree: the
// app feeds it input, frame time and the canvas (attach(), or handle_input /
// process / draw by hand) and it sends what no control takes on to the world
// (unhandled_input).
//
// Layout
// ------
// Outside containers a control is placed by anchors and offsets: each side is
// anchor x parent size + offset, anchors from 0 to 1 (presets: full rect,
// centre, corners, edges, wide strips). When the result is smaller than the
// control's minimum size it grows in its grow direction (towards the end by
// default, both ways for centred presets). Inside a container the container
// places its children from their minimum sizes and size flags (FILL, EXPAND,
// SHRINK_CENTER, SHRINK_END) and anchors are not used.
//
// The minimum size is max(custom minimum size, content minimum size); the
// content size comes from the widget (a label's text) or, for containers,
// from the children. It is cached; update_minimum_size() (called by every
// setter that changes content) drops the cache of the control and its
// ancestors and marks the layout dirty. The layout pass runs lazily -- before
// input is routed, in process() and before drawing -- only when something
// marked it dirty, so a static tree costs no layout work per frame. After a
// pass the `resized` and `minimum_size_changed` signals of the controls
// concerned are emitted (a listener that changes the tree again causes at
// most a few more passes in the same frame).
//
// Scale (with a pivot) and modulate apply when drawing and hit testing; they
// do not change layout, so a scaled panel keeps its place in its container.
// modulate is inherited by the children, self_modulate is not. clip_contents
// clips the children (drawing and hit testing) to the rectangle.
//
// Input
// -----
// Pointer events (mouse and touch) go to the topmost visible control under the
// pointer whose mouse filter is not Ignore (Ignore controls are skipped, their
// children are still tested). The control gets the event in its own
// coordinates through _gui_input (and the on_gui_input hook first); when it
// does not accept it, a Stop control ends the event there (taken), a Pass
// control hands it on to its parent. An event that ends without being taken
// goes on to unhandled_input: the world. A press captures its pointer (the
// mouse or that finger): motion and the release go to the pressed control,
// also outside it. A press on no control goes to the world and so do the
// motion and release of that pointer. Wheel and magnify events are the
// exception to Stop: they go up to the first control that takes them (so a
// list scrolls under its buttons), and only reach the world when no Stop
// control was on the way.
//
// Touch and mouse: a touch screen gives touch events and, from the system,
// mouse events made from them (InputEvent::emulated). Both are routed;
// the widgets here react to touch and to real mouse events and ignore
// emulated ones (pointer_press() and friends below), so a tap acts once.
//
// Controls that set_process_input(true) see every event first, in global
// coordinates (_input), topmost first; returning true takes the event. Touch
// helpers (scrolling lists by finger) are built on this.
//
// Keyboard: the focused control gets keys and text first, then its
// ancestors; Tab and Shift+Tab move the focus among visible controls with
// focus mode All; the rest goes to unhandled_input. A press takes the focus
// for a control with focus mode Click or All; a press on no control (the
// world) releases it.
//
// Hover: the control under the mouse (while no button is held) is hovered
// and gets mouse_entered / mouse_exited. Its tooltip (tooltip_text of it or
// an ancestor) appears after Ui::tooltip_delay of hovering; never on touch.
//
// Drag and drop: when a captured pointer moves DRAG_THRESHOLD from its press,
// the pressed control (then its Pass ancestors) is asked for drag data
// (_get_drag_data / drag_data_fn); a non-empty value starts a drag. The
// source may set a preview (set_drag_preview) that follows the pointer at its
// own position relative to the pointer. While dragging, the control under
// the pointer (then its Pass ancestors) is asked _can_drop_data; at the
// release the accepting one gets _drop_data. The source then gets
// drag_ended(dropped) and the Ui emits drag_ended(dropped) to everyone.
// Escape ends a drag without a drop.
//
// Removal: queue_free() takes a control out of the tree at once (it is no
// longer drawn, laid out or routed to) and destroys it at the end of the
// Ui's next process(), so a control may free itself or its parent's rows
// from inside one of its own signals. remove_child() hands the control back
// to the caller; never destroy a control from inside its own handlers.
//
// Redraw: the canvas draws the whole tree each frame from cached state
// (texts come from the font cache), so queue_redraw() only raises the tree's
// redraw counter for owners that draw on demand.
//
// Building a panel
// ----------------
//   gui::Ui ui;
//   ui.attach(app);                                   // input, frame, draw
//   ui.unhandled_input.connect([&](const InputEvent& e) { world.input(e); });
//   auto* frame = ui.root().add<PanelContainer>();     // the theme's frame
//   frame->set_anchors_and_offsets_preset(Preset::Center);
//   auto* col = frame->add<VBox>();
//   col->add<Label>("Friends")->set_font_size(22);
//   auto* name = col->add<LineEdit>();
//   name->set_placeholder("Player name");
//   name->set_max_length(16);
//   auto* add = col->add<Button>("Add");
//   add->pressed.connect([name] { ... name->text() ... });
//   frame->hide();                                     // shown when opened
//
// Widgets live in containers.h, widgets.h, line_edit.h, rich_text.h; looks in
// style.h; animation in tween.h.
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/style.h"
#include "mesin/geom.h"
#include "mesin/input.h"
#include "mesin/signal.h"

namespace mesin {
class App;
class Canvas;
}  // namespace mesin

namespace gui {
}  // namespace gui

namespace gui {

class Control;
class Label;
class PanelContainer;
class Tween;
class Ui;

enum class MouseFilter : uint8_t { Stop, Pass, Ignore };
enum class FocusMode : uint8_t { None, Click, All };
enum class GrowDirection : uint8_t { Begin, End, Both };

namespace size_flags {
inline constexpr int SHRINK_BEGIN = 0;
inline constexpr int FILL = 1;
inline constexpr int EXPAND = 2;
inline constexpr int EXPAND_FILL = 3;
inline constexpr int SHRINK_CENTER = 4;
inline constexpr int SHRINK_END = 8;
}  // namespace size_flags

enum class Preset : uint8_t {
    TopLeft, TopRight, BottomLeft, BottomRight,
    CenterLeft, CenterTop, CenterRight, CenterBottom, Center,
    LeftWide, TopWide, RightWide, BottomWide, VCenterWide, HCenterWide,
    FullRect,
};

enum class KeyboardType : uint8_t { Default, Number };

// Pointer helpers for widgets: a left button press / release / motion of a
// real mouse, or the same of a finger. Emulated mouse events are not
// pointer events here (their touch events are).
bool pointer_press(const mesin::InputEvent& e);
bool pointer_release(const mesin::InputEvent& e);
bool pointer_motion(const mesin::InputEvent& e);
// -1 for the mouse, the finger index for touch.
int pointer_id(const mesin::InputEvent& e);

class Control {
public:
    static constexpr float DRAG_THRESHOLD = 10.0f;

    Control();
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // ---- tree ----
    template <class T, class... A>
    T* add(A&&... args) {
        auto p = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = p.get();
        add_child(std::move(p));
        return raw;
    }
    // Appends (on top). Returns the child.
    Control* add_child(std::unique_ptr<Control> child);
    // An internal child: drawn and routed like the others, but containers do
    // not lay it out and it is not counted in child_count() / child().
    Control* add_internal(std::unique_ptr<Control> child);
    // Detaches a child and hands it back (null when it is not a child).
    std::unique_ptr<Control> remove_child(Control* child);
    // Takes the control out of the tree now and destroys it later (above).
    void queue_free();
    void queue_free_children();  // every non-internal child
    bool is_queued_for_deletion() const { return _queued; }
    void move_child(Control* child, int index);  // index among all children; -1: last
    void move_to_front();                       // last among its parent's children
    Control* parent() const { return _parent; }
    // Non-internal children.
    size_t child_count() const;
    Control* child(size_t i) const;
    // All children, internal ones included, in draw order.
    const std::vector<std::unique_ptr<Control>>& all_children() const { return _children; }
    bool is_internal() const { return _internal; }
    bool is_ancestor_of(const Control* c) const;
    Control* find_child(std::string_view name, bool recursive = true) const;
    Ui* ui() const { return _ui; }
    std::string name;

    // ---- visibility ----
    void set_visible(bool v);
    bool visible() const { return _visible; }
    void show() { set_visible(true); }
    void hide() { set_visible(false); }
    bool is_visible_in_tree() const;
    mesin::Signal<> visibility_changed;

    // ---- placement ----
    void set_anchor(Side s, float a) { _anchor[(int)s] = a; _layout_changed(); }
    void set_offset(Side s, float o) { _offset[(int)s] = o; _layout_changed(); }
    float anchor(Side s) const { return _anchor[(int)s]; }
    float offset(Side s) const { return _offset[(int)s]; }
    void set_anchors(float l, float t, float r, float b);
    void set_offsets(float l, float t, float r, float b);
    // Anchors of a preset (offsets kept).
    void set_anchors_preset(Preset p);
    // Anchors and offsets of a preset: the control at its minimum size (or
    // its current size when keep_size), `margin` from the anchored edges.
    void set_anchors_and_offsets_preset(Preset p, float margin = 0, bool keep_size = false);
    void set_grow(GrowDirection h, GrowDirection v) { _grow_h = h; _grow_v = v; _layout_changed(); }
    // Position and size in the parent (offsets are adjusted, anchors kept).
    void set_position(mesin::Vec2 p);
    void set_size(mesin::Vec2 s);
    void set_rect(mesin::Rect r) { set_position(r.pos()); set_size(r.size()); }
    mesin::Vec2 position() const { return _pos; }
    mesin::Vec2 size() const { return _size; }
    mesin::Rect rect() const { return {_pos.x, _pos.y, _size.x, _size.y}; }
    // Own coordinates -> root coordinates (scales of this and every ancestor).
    mesin::Transform2D global_transform() const;
    mesin::Vec2 to_local(mesin::Vec2 global) const;
    mesin::Vec2 to_global(mesin::Vec2 local) const { return global_transform().apply(local); }
    // The rectangle on screen (root coordinates).
    mesin::Rect global_rect() const;

    // ---- minimum size and size flags ----
    void set_custom_minimum_size(mesin::Vec2 s);
    mesin::Vec2 custom_minimum_size() const { return _custom_min; }
    mesin::Vec2 combined_minimum_size() const;
    // Call when the content minimum size may have changed.
    void update_minimum_size();
    mesin::Signal<> minimum_size_changed;
    mesin::Signal<> resized;
    int size_flags_h = size_flags::FILL;
    int size_flags_v = size_flags::FILL;
    float stretch_ratio = 1;
    void set_size_flags(int h, int v) { size_flags_h = h; size_flags_v = v; _parent_layout_changed(); }

    // ---- look ----
    void set_scale(mesin::Vec2 s) { _scale = s; }
    void set_scale(float s) { _scale = {s, s}; }
    mesin::Vec2 scale() const { return _scale; }
    void set_pivot_offset(mesin::Vec2 p) { _pivot = p; }
    mesin::Vec2 pivot_offset() const { return _pivot; }
    void set_modulate(mesin::Color c) { _modulate = c; }
    mesin::Color modulate() const { return _modulate; }
    void set_self_modulate(mesin::Color c) { _self_modulate = c; }
    mesin::Color self_modulate() const { return _self_modulate; }
    bool clip_contents = false;
    // Drawn and hit-tested above the whole tree, placed in root coordinates
    // (anchors against the view), without the parents' scale or clip.
    void set_top_level(bool on);
    bool is_top_level() const { return _top_level; }
    // Nearest theme from here up (the tree's, else the fallback).
    const Theme& theme() const;
    void set_theme(std::shared_ptr<const Theme> t);
    // Drawing hook: after _draw, before the children, in own coordinates.
    mesin::Signal<mesin::Canvas&> draw;
    void queue_redraw();

    // ---- input ----
    MouseFilter mouse_filter = MouseFilter::Stop;
    FocusMode focus_mode = FocusMode::None;
    // Called before _gui_input with the event in own coordinates; true takes it.
    std::function<bool(const mesin::InputEvent&)> on_gui_input;
    virtual bool has_point(mesin::Vec2 local) const;
    void set_process_input(bool on);
    void set_process(bool on);

    void grab_focus();
    void release_focus();
    bool has_focus() const;
    mesin::Signal<> focus_entered;
    mesin::Signal<> focus_exited;
    bool is_hovered() const;
    mesin::Signal<> mouse_entered;
    mesin::Signal<> mouse_exited;
    std::string tooltip_text;

    // Sets the laid-out rectangle directly (containers and the Ui use this;
    // the next layout pass places the control again).
    void _set_layout_rect(mesin::Rect r);

    // ---- drag and drop ----
    std::function<std::any(mesin::Vec2 local)> drag_data_fn;
    std::function<bool(mesin::Vec2 local, const std::any& data)> can_drop_fn;
    std::function<void(mesin::Vec2 local, const std::any& data)> drop_fn;
    // During _get_drag_data / drag_data_fn: the control that follows the pointer.
    void set_drag_preview(std::unique_ptr<Control> preview);
    mesin::Signal<bool> drag_ended;  // on the source: true when a control took the drop

    // ---- groups ----
    void add_to_group(std::string_view group);
    void remove_from_group(std::string_view group);
    bool is_in_group(std::string_view group) const;
    const std::vector<std::string>& groups() const { return _groups; }

protected:
    // Content minimum size (without the custom minimum).
    virtual mesin::Vec2 _minimum_size() const { return {}; }
    virtual void _draw(mesin::Canvas&) {}
    // After the children (outside the clip).
    virtual void _draw_after(mesin::Canvas&) {}
    // A descendant took the focus.
    virtual void _child_focused(Control*) {}
    // Event in own coordinates; true takes it.
    virtual bool _gui_input(const mesin::InputEvent&) { return false; }
    // Every event first, in root coordinates (after set_process_input(true)).
    virtual bool _input(const mesin::InputEvent&) { return false; }
    virtual void _process(double) {}
    virtual std::any _get_drag_data(mesin::Vec2) { return {}; }
    virtual bool _can_drop_data(mesin::Vec2, const std::any&) { return false; }
    virtual void _drop_data(mesin::Vec2, const std::any&) {}
    // Text of the tooltip at a point (tooltip_text by default).
    virtual std::string_view _tooltip(mesin::Vec2) const { return tooltip_text; }
    virtual void _focus_changed(bool) {}
    // False while the control may not take the focus (a disabled button).
    virtual bool _can_focus() const { return true; }
    virtual void _hover_changed(bool) {}
    virtual void _visibility_changed() {}
    virtual void _entered_tree() {}
    virtual void _exiting_tree() {}
    // Containers place their children here.
    virtual bool _is_container() const { return false; }
    virtual void _sort_children() {}
    // Places a child inside `r` by its size flags (containers use this).
    void fit_child_in_rect(Control* child, mesin::Rect r);
    void _layout_changed();         // own placement changed
    void _parent_layout_changed();  // parent must lay out again
    // Draws a StyleBox over the whole rectangle (helper for widgets).
    void _draw_style(mesin::Canvas& c, const StyleBox* s) const;
    // Children that containers lay out: visible, not internal, not top level.
    bool _is_layout_child(const Control* c) const;

private:
    friend class Ui;
    Control* _attach(std::unique_ptr<Control> child, bool internal);
    void _set_ui(Ui* ui);
    mesin::Transform2D _local_transform() const;
    mesin::Vec2 _parent_to_local(mesin::Vec2 p) const;

    Control* _parent = nullptr;
    Ui* _ui = nullptr;
    std::vector<std::unique_ptr<Control>> _children;
    std::vector<std::string> _groups;
    std::array<float, 4> _anchor{0, 0, 0, 0};
    std::array<float, 4> _offset{0, 0, 0, 0};
    GrowDirection _grow_h = GrowDirection::End, _grow_v = GrowDirection::End;
    mesin::Vec2 _pos, _size;
    mesin::Vec2 _custom_min;
    mutable mesin::Vec2 _min_cache;
    mutable bool _min_valid = false;
    mesin::Vec2 _reported_min;
    mesin::Vec2 _scale{1, 1}, _pivot;
    mesin::Color _modulate = mesin::colors::white, _self_modulate = mesin::colors::white;
    std::shared_ptr<const Theme> _theme;
    bool _visible = true;
    bool _internal = false;
    bool _queued = false;
    bool _top_level = false;
    bool _input_on = false;
    bool _process_on = false;
    bool _min_check_pending = false;
    bool _resize_pending = false;
};

// The root of a control tree.
class Ui {
public:
    Ui();
    ~Ui();
    Ui(const Ui&) = delete;
    Ui& operator=(const Ui&) = delete;

    // Connects to the app's input, frame, draw, back request and resize, and
    // sizes the root to the logical view. Disconnects on detach or
    // destruction (so a Ui attached to an app goes before the app does).
    void attach(mesin::App& app);
    void detach();
    mesin::App* app() const { return _app; }

    // The root control (full view; mouse filter Ignore).
    Control& root() { return *_root; }
    // The view the tree is drawn into, in the app's logical units; the tree
    // itself lays out in view units (the logical size over the scale).
    void set_view_size(mesin::Vec2 s);
    mesin::Vec2 view_size() const { return _view; }
    // The tree's own magnification (1 by default): it is laid out in a view
    // that many times smaller and drawn that many times larger; pointer
    // positions come in divided by it, and what no control takes goes on
    // in the app's logical units again.
    void set_scale(float s);
    float scale() const { return _scale; }

    // Feeding by hand (attach() does this).
    bool handle_input(const mesin::InputEvent& ev);  // true when a control took it
    void process(double dt);
    void draw(mesin::Canvas& c);
    // Runs the layout pass now when something is dirty.
    void update_layout();
    bool layout_dirty() const { return _layout_dirty; }
    int64_t layout_passes() const { return _layout_passes; }
    int64_t redraw_requests() const { return _redraws; }

    // Input no control took (pointer, wheel, keys, text, magnify).
    mesin::Signal<const mesin::InputEvent&> unhandled_input;
    mesin::Signal<> back_requested;  // the system back request, passed on
    // A control joined the tree (after its own _entered_tree; its children
    // follow one by one). Touch helpers attach themselves to new lists here.
    mesin::Signal<Control*> control_entered;

    // ---- queries ----
    Control* control_at(mesin::Vec2 global) const;
    Control* focus_owner() const { return _focus; }
    // True when the focus came from the keyboard (Tab): focus frames show then.
    bool focus_visible() const { return _focus && _focus_by_key; }
    void release_focus();
    Control* hovered() const { return _hover; }
    // Members of a group in tree order (visible or not).
    std::vector<Control*> group_members(std::string_view group) const;
    // Moves the focus to the next (or previous) control with focus mode All.
    void focus_next(bool backwards = false);
    // Ends the capture of a pointer: its control gets an emulated release far
    // outside itself (so nothing is clicked) and the pointer's next events
    // are routed afresh.
    void cancel_pointer(int pointer);

    // ---- drag and drop ----
    bool is_dragging() const { return _drag.active; }
    const std::any* drag_data() const { return _drag.active ? &_drag.data : nullptr; }
    Control* drag_preview() const { return _drag.preview.get(); }
    mesin::Signal<> drag_started;
    mesin::Signal<bool> drag_ended;
    // While drag_ended runs: the pointer was let go (false when Escape
    // cancelled the drag), whether or not a control took the drop.
    bool drag_let_go() const { return _drag_let_go; }

    // ---- tooltips ----
    double tooltip_delay = 0.5;
    Control* tooltip() const;  // the shown tooltip panel, or null

    // ---- popups (closed by a press outside them) ----
    void open_popup(Control* popup);
    void close_popups();
    bool has_open_popup() const { return !_popups.empty(); }

    // ---- tweens ----
    // A tween run by process(); it ends with `bound` when given.
    Tween* create_tween(Control* bound = nullptr);
    size_t tween_count() const { return _tweens.size(); }

    // ---- on-screen keyboard and theme ----
    // Show or hide the keyboard (default: the attached app's).
    std::function<void(bool show, KeyboardType type)> keyboard_handler;
    void show_keyboard(bool show, KeyboardType type = KeyboardType::Default);
    // Height of the on-screen keyboard in view units (0 without one).
    float keyboard_height() const;
    // When true (default) a press on no control releases the focus.
    bool release_focus_on_world_press = true;

    void set_theme(std::shared_ptr<const Theme> t);
    const Theme& theme() const;

private:
    friend class Control;
    struct Drag {
        bool active = false;
        std::any data;
        Control* source = nullptr;
        Control* target = nullptr;  // accepting the drop at the last position
        std::unique_ptr<Control> preview;
        mesin::Vec2 preview_offset;
        int pointer = -2;
        mesin::Vec2 pos;
    };
    struct Capture {
        Control* control = nullptr;
        bool world = false;       // the press went to the world
        bool active = false;
        bool drag_tried = false;
        int buttons = 0;          // mouse buttons held
        mesin::Vec2 press_pos;
    };
    static constexpr int MAX_POINTERS = 11;  // mouse + 10 fingers

    void _forget(Control* c);
    void _mark_layout() { _layout_dirty = true; }
    void _layout(Control& c);
    void _place_by_anchors(Control& c, mesin::Vec2 parent_size);
    bool _deliver(Control* c, const mesin::InputEvent& global);
    bool _deliver_keys(const mesin::InputEvent& ev);
    bool _route_pointer(const mesin::InputEvent& ev);
    bool _pointer_pressed(const mesin::InputEvent& ev);
    bool _pointer_released(const mesin::InputEvent& ev);
    bool _pointer_moved(const mesin::InputEvent& ev);
    // To the control under the pointer, else to the world.
    bool _to_pointer_target(const mesin::InputEvent& ev);
    // To where the held press went (the world, a control, or nowhere).
    bool _to_capture(const Capture& cap, const mesin::InputEvent& ev);
    // Emits unhandled_input; false (the event was not taken).
    bool _unhandled(const mesin::InputEvent& ev);
    void _focus_on_press(Control* hit);
    bool _pre_input(Control& c, const mesin::InputEvent& ev);
    Control* _hit(Control& c, mesin::Vec2 p) const;
    void _set_hover(Control* c);
    void _update_drag(mesin::Vec2 pos);
    void _finish_drag(mesin::Vec2 pos, bool drop);
    bool _try_start_drag(Capture& cap, int pointer, mesin::Vec2 pos);
    void _draw_control(Control& c, mesin::Canvas& canvas, bool top);
    void _collect_top_levels(Control& c);
    void _set_focus(Control* c);
    void _update_tooltip_target(mesin::Vec2 pos);
    void _hide_tooltip();
    void _flush_graveyard();
    bool _ui_has(const Control* c) const;
    Capture& _capture(int pointer) { return _captures[(size_t)std::clamp(pointer + 1, 0, MAX_POINTERS - 1)]; }

    std::unique_ptr<Control> _root;
    mesin::Vec2 _view{1280, 720};
    mesin::Vec2 _logical{1280, 720};
    float _scale = 1.0f;
    mesin::App* _app = nullptr;
    std::vector<std::pair<int, mesin::ConnectionId>> _connections;
    bool _layout_dirty = true;
    int64_t _layout_passes = 0;
    int64_t _redraws = 0;
    std::vector<Control*> _min_checks;
    std::vector<Control*> _resized;
    std::vector<Control*> _top_levels;    // registered top-level controls
    std::vector<Control*> _top_draw;      // reused per frame
    int _input_listeners = 0;
    std::vector<Control*> _processing;
    std::vector<Control*> _popups;
    std::vector<std::unique_ptr<Control>> _graveyard;
    std::vector<std::unique_ptr<Tween>> _tweens;
    std::shared_ptr<const Theme> _theme;

    Control* _focus = nullptr;
    Control* _hover = nullptr;
    mesin::Vec2 _mouse;
    std::array<Capture, MAX_POINTERS> _captures{};
    Drag _drag;
    bool _asking_drag = false;
    bool _drag_let_go = false;
    std::unique_ptr<Control> _pending_preview;
    bool _dying = false;
    bool _focus_by_key = false;

    Control* _tip_target = nullptr;
    double _tip_time = 0;
    bool _tip_shown = false;
    std::unique_ptr<PanelContainer> _tip_panel;
    Label* _tip_label = nullptr;
};

}  // namespace gui
