// Drawing the tree: modulate, clip, top-level controls, drag preview and tooltip last.
#include "gui/control.h"

#include "gui/containers.h"
#include "mesin/canvas.h"

namespace gui {

using namespace mesin;

void Ui::draw(Canvas& canvas) {
    update_layout();
    TransformScope skala(canvas, Transform2D::scaling(_scale, _scale));
    _draw_control(*_root, canvas, true);
    // Draw handlers may change _top_levels, so the loop walks a copy; keeping it in a member
    // reuses its storage between frames.
    _top_draw.assign(_top_levels.begin(), _top_levels.end());
    for (Control* t : _top_draw)
        if (t->_parent && t->_parent->is_visible_in_tree()) _draw_control(*t, canvas, true);
    if (_drag.preview) _draw_control(*_drag.preview, canvas, true);
    if (_tip_panel->visible()) _draw_control(*_tip_panel, canvas, true);
}

void Ui::_draw_control(Control& c, Canvas& canvas, bool top) {
    if (!c._visible || (c._top_level && !top)) return;
    // A fully transparent control skips its whole subtree, yet _hit() doesn't look at alpha, so it
    // can still receive the pointer.
    if (c._modulate.a <= 0.0f) return;
    TransformScope ts(canvas, c._local_transform());
    bool mod = !(c._modulate == colors::white);
    if (mod) canvas.push_modulate(c._modulate);
    bool smod = !(c._self_modulate == colors::white);
    if (smod) canvas.push_modulate(c._self_modulate);
    c._draw(canvas);
    c.draw.emit(canvas);
    // Popped before the children are drawn, which limits self_modulate to the control itself.
    if (smod) canvas.pop_modulate();
    // Clipping starts after the control's own drawing, so it affects only the children;
    // _draw_after() then paints over them, unclipped by this control.
    if (c.clip_contents) canvas.push_clip({0, 0, c._size.x, c._size.y});
    // Passing false leaves out nested top-level controls, which draw() paints in its own loop;
    // otherwise they would appear twice.
    for (size_t i = 0; i < c._children.size(); ++i) _draw_control(*c._children[i], canvas, false);
    if (c.clip_contents) canvas.pop_clip();
    c._draw_after(canvas);
    if (mod) canvas.pop_modulate();
}

}  // namespace gui
