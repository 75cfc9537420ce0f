// Containers: controls that place their (non-internal, visible) children.
//
// Every container's minimum size follows from its children's minimum sizes,
// so a tree of containers sizes itself from its content. Children get rects
// through their size flags: FILL takes the whole slot, otherwise the child
// keeps its minimum size at the slot's start (SHRINK_CENTER: centre,
// SHRINK_END: end); EXPAND (along a box's axis, or per grid column / row)
// shares the room left over, by stretch_ratio.
#pragma once

#include <string>
#include <vector>

#include "gui/control.h"

namespace gui {

class Container : public Control {
public:
    Container() { mouse_filter = MouseFilter::Pass; }

protected:
    bool _is_container() const override { return true; }
};

enum class BoxAlign : uint8_t { Begin, Center, End };

// Children in a row (HBox) or column (VBox), `separation` apart (a negative
// value takes the theme's).
class BoxContainer : public Container {
public:
    explicit BoxContainer(bool vertical) : _vertical(vertical) {}
    void set_separation(float s) { _separation = s; update_minimum_size(); }
    float separation() const;
    void set_alignment(BoxAlign a) { _align = a; _layout_changed(); }
    bool vertical() const { return _vertical; }

protected:
    mesin::Vec2 _minimum_size() const override;
    void _sort_children() override;

private:
    bool _vertical;
    std::vector<float> _len;    // reused by the layout
    std::vector<uint8_t> _exp;
    float _separation = -1;
    BoxAlign _align = BoxAlign::Begin;
};

class VBox : public BoxContainer {
public:
    VBox() : BoxContainer(true) {}
};

class HBox : public BoxContainer {
public:
    HBox() : BoxContainer(false) {}
};

// Children in rows of `columns` cells; a column is as wide as its widest
// child and a row as high as its highest. Columns (rows) holding a child
// with EXPAND share the room left over.
class GridContainer : public Container {
public:
    void set_columns(int c) { _columns = std::max(1, c); update_minimum_size(); }
    int columns() const { return _columns; }
    void set_separation(float h, float v) { _hsep = h; _vsep = v; update_minimum_size(); }

protected:
    mesin::Vec2 _minimum_size() const override;
    void _sort_children() override;

private:
    void _measure(std::vector<float>& cols, std::vector<float>& rows) const;
    int _columns = 1;
    float _hsep = 4, _vsep = 4;
    mutable std::vector<float> _cols, _rows;
    std::vector<bool> _col_expand, _row_expand;
};

class MarginContainer : public Container {
public:
    void set_margins(float l, float t, float r, float b) { _m = {l, t, r, b}; update_minimum_size(); }
    void set_margin_all(float m) { set_margins(m, m, m, m); }

protected:
    mesin::Vec2 _minimum_size() const override;
    void _sort_children() override;

private:
    std::array<float, 4> _m{0, 0, 0, 0};
};

// Children at their minimum size, centred.
class CenterContainer : public Container {
protected:
    mesin::Vec2 _minimum_size() const override;
    void _sort_children() override;
};

// A style box behind children that fill its content rectangle.
class PanelContainer : public Container {
public:
    enum class Role : uint8_t { Panel, Tooltip, TabPanel };
    PanelContainer() { mouse_filter = MouseFilter::Stop; }
    StyleRef style;             // null: the theme's look for style_role
    Role style_role = Role::Panel;
    void set_style(StyleRef s) { style = std::move(s); update_minimum_size(); }
    const StyleBox* current_style() const;

protected:
    mesin::Vec2 _minimum_size() const override;
    void _sort_children() override;
    void _draw(mesin::Canvas& c) override;
};

// A plain style box (children placed by anchors).
class Panel : public Control {
public:
    StyleRef style;  // null: the theme's panel
    void set_style(StyleRef s) { style = std::move(s); }

protected:
    void _draw(mesin::Canvas& c) override;
};

// Shows one child through a clipped viewport and scrolls it: wheel, scroll
// bar dragging, dragging the content with a finger (or the left mouse) when
// the drag reaches the container, and following the focus.
class ScrollContainer : public Container {
public:
    ScrollContainer();
    bool horizontal_enabled = false;
    bool vertical_enabled = true;
    bool follow_focus = true;
    float wheel_step = 48;
    // Finger movement (mostly along the scroll axis) before a drag on the
    // content scrolls it; the control under the finger then lets go of its
    // press (Ui::cancel_pointer). A huge value switches drag scrolling off.
    float scroll_deadzone = 10;

    void set_scroll(mesin::Vec2 s);
    mesin::Vec2 scroll() const { return _scroll; }
    void set_v_scroll(float v) { set_scroll({_scroll.x, v}); }
    float v_scroll() const { return _scroll.y; }
    // Largest scroll position on each axis.
    mesin::Vec2 max_scroll() const;
    void scroll_to_end() { set_scroll({_scroll.x, 1e30f}); }
    void ensure_control_visible(const Control* c);
    Control* content() const;
    mesin::Signal<> scrolled;

protected:
    mesin::Vec2 _minimum_size() const override;
    void _sort_children() override;
    void _draw(mesin::Canvas&) override {}
    bool _gui_input(const mesin::InputEvent& e) override;
    bool _input(const mesin::InputEvent& e) override;
    void _child_focused(Control* c) override;
    void _draw_after(mesin::Canvas& c) override;

private:
    void _set_child_rect(Control* c);
    mesin::Rect _bar_rect() const;
    mesin::Rect _grabber_rect() const;
    mesin::Vec2 _scroll;
    mesin::Vec2 _content_size;
    int _drag_pointer = -2;
    bool _dragging_bar = false;
    bool _drag_scrolling = false;
    mesin::Vec2 _drag_start, _drag_last;
    float _bar_grab = 0;
    bool _bar_shown = false;
    int _touch = -1;           // finger tracked for drag scrolling
    bool _touch_scrolling = false;
    mesin::Vec2 _touch_start, _touch_last;
};

// A row of tabs; one is current.
class TabBar : public Control {
public:
    TabBar();
    void add_tab(std::string title);
    void set_tab_title(int i, std::string title);
    const std::string& tab_title(int i) const;
    int tab_count() const { return (int)_tabs.size(); }
    void clear_tabs();
    void set_current_tab(int i);
    int current_tab() const { return _current; }
    // The tab's rectangle in the bar's coordinates.
    mesin::Rect tab_rect(int i) const;
    int font_size = 0;
    mesin::Signal<int> tab_changed;

protected:
    mesin::Vec2 _minimum_size() const override;
    void _draw(mesin::Canvas& c) override;
    bool _gui_input(const mesin::InputEvent& e) override;
    void _hover_changed(bool) override { _hover_tab = -1; }

private:
    int _tab_at(mesin::Vec2 p) const;
    float _tab_width(int i) const;
    struct Tab {
        std::string title;
        float text_w = 0;
    };
    mutable std::vector<Tab> _tabs;
    int _current = -1;
    int _hover_tab = -1;
    int _pressed_tab = -1;
};

// Tabs over a panel; the current child is shown in the panel. Each
// non-internal child is a tab titled by set_tab_title (or by its name).
class TabContainer : public Container {
public:
    TabContainer();
    template <class T, class... A>
    T* add_tab(std::string title, A&&... args) {
        T* c = add<T>(std::forward<A>(args)...);
        set_tab_title((int)child_count() - 1, std::move(title));
        return c;
    }
    void set_tab_title(int i, std::string title);
    void set_current_tab(int i);
    int current_tab() const { return _bar->current_tab(); }
    TabBar* tab_bar() const { return _bar; }
    StyleRef panel_style;
    mesin::Signal<int> tab_changed;

protected:
    mesin::Vec2 _minimum_size() const override;
    void _sort_children() override;
    void _draw(mesin::Canvas& c) override;

private:
    void _sync_tabs() const;
    const StyleBox* _panel() const;
    TabBar* _bar;
    mutable std::vector<std::string> _titles;
};

}  // namespace gui
