// The Ui's layout pass: anchors and offsets, containers, deferred signals.
#include "gui/control.h"

#include <algorithm>

#include "gui/containers.h"
#include "gui/widgets.h"

namespace gui {

using namespace mesin;

// Repeats while listeners mark the layout dirty again, for at most 8 passes, so two controls that
// keep changing each other can't hang the frame. What is still dirty then waits for the next call.
void Ui::update_layout() {
    for (int guard = 0; _layout_dirty && guard < 8; ++guard) {
        // Cleared before the work, so a change made during the pass isn't lost and causes another
        // one.
        _layout_dirty = false;
        ++_layout_passes;
        _root->_set_layout_rect({0, 0, _view.x, _view.y});
        _layout(*_root);
        for (size_t i = 0; i < _top_levels.size(); ++i) {
            Control* t = _top_levels[i];
            if (!t->is_visible_in_tree()) continue;
            // Top-level controls are anchored to the whole view, not to their parent.
            _place_by_anchors(*t, _view);
            _layout(*t);
        }
        if (_tip_panel->visible()) {
            Vec2 m = _tip_panel->combined_minimum_size();
            Vec2 p = _tip_panel->position();
            // Keeps the tooltip in view: width 120 at x = 350 in a view of 400 moves to 280. The
            // inner max stops the upper bound going negative when the tooltip is wider than the
            // view, which clamp doesn't allow.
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
            // Cleared before emitting, so a listener can queue the same control again.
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

// Works from parent to child, since each child's rectangle depends on its parent's final size.
void Ui::_layout(Control& c) {
    if (!c._visible) return;
    if (c._is_container()) c._sort_children();
    for (size_t i = 0; i < c._children.size(); ++i) {
        Control& ch = *c._children[i];
        if (ch._top_level) continue;
        // Containers position their own children; only their internal ones still follow anchors.
        if (!c._is_container() || ch._internal) _place_by_anchors(ch, c._size);
    }
    for (size_t i = 0; i < c._children.size(); ++i) {
        Control& ch = *c._children[i];
        if (!ch._top_level) _layout(ch);
    }
}

// Each edge is anchor times parent size plus offset. With parent width 200, anchors 0.5 and
// offsets -50 and 50, the edges are 50 and 150. If the minimum is 120, Both keeps the middle at
// 100 and gives 40 to 160, End gives 50 to 170 and Begin 30 to 150.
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

}  // namespace gui
