/*
 * Plays a list of steps that change a control's property or call a function over time. The builder
 * calls append steps, and a step marked parallel joins the group of the one before it. _advance()
 * feeds elapsed time to one group after another and returns true while there is more to play.
 * Outside code runs in the middle of that, so _dead is checked again after each step's call.
 */
#include "gui/tween.h"

#include <algorithm>
#include <cmath>

#include "gui/control.h"

namespace gui {

using namespace mesin;

// Every curve maps 0 to 0 and 1 to 1. At t = 0.25, In gives 0.0625, Out 0.4375 and InOut 0.125;
// the two InOut halves meet at 0.5.
float ease_value(Ease e, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (e) {
        case Ease::In: return t * t;
        case Ease::Out: return 1 - (1 - t) * (1 - t);
        case Ease::InOut: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        default: return t;
    }
}

float Tween::get_property(const Control* c, TweenProperty p) {
    switch (p) {
        case TweenProperty::Opacity: return c->modulate().a;
        case TweenProperty::SelfOpacity: return c->self_modulate().a;
        case TweenProperty::Scale: return c->scale().x;
        case TweenProperty::PositionX: return c->position().x;
        case TweenProperty::PositionY: return c->position().y;
    }
    return 0;
}

// Replaces one component and rereads the rest, so parallel tweens of X and Y, or of alpha and a
// colour set elsewhere, do not undo each other.
void Tween::set_property(Control* c, TweenProperty p, float v) {
    switch (p) {
        case TweenProperty::Opacity: c->set_modulate(c->modulate().with_alpha(v)); break;
        case TweenProperty::SelfOpacity: c->set_self_modulate(c->self_modulate().with_alpha(v)); break;
        case TweenProperty::Scale: c->set_scale(v); break;
        case TweenProperty::PositionX: c->set_position({v, c->position().y}); break;
        case TweenProperty::PositionY: c->set_position({c->position().x, v}); break;
    }
}

Tween& Tween::tween_method(std::function<void(float)> set, float from, float to, double duration) {
    Step s;
    s.set = std::move(set);
    s.from = from;
    s.to = to;
    s.duration = std::max(0.0, duration);
    // The parallel mark is used up by one step.
    s.with_previous = _parallel_next;
    _parallel_next = false;
    _steps.push_back(std::move(s));
    return *this;
}

// The start value is read when the step begins, not here, so a chained step continues from
// wherever the control is by then. A null control adds no step.
Tween& Tween::tween_property(Control* c, TweenProperty p, float to, double duration) {
    if (!c) return *this;
    Step s;
    s.target = c;
    s.prop = p;
    s.to = to;
    s.from_current = true;
    s.duration = std::max(0.0, duration);
    s.with_previous = _parallel_next;
    _parallel_next = false;
    _steps.push_back(std::move(s));
    if (!_bound_to(c)) _bound.push_back(c);
    return *this;
}

// A setter that does nothing, kept only for its duration.
Tween& Tween::tween_interval(double duration) {
    return tween_method([](float) {}, 0, 0, duration);
}

Tween& Tween::tween_callback(std::function<void()> fn) {
    Step s;
    s.callback = std::move(fn);
    s.with_previous = _parallel_next;
    _parallel_next = false;
    _steps.push_back(std::move(s));
    return *this;
}

// Has no effect on the very first step, which opens a group anyway.
Tween& Tween::parallel() {
    _parallel_next = true;
    return *this;
}

// Applies to the step added last, so call it right after that step.
Tween& Tween::set_ease(Ease e) {
    if (!_steps.empty()) _steps.back().ease = e;
    return *this;
}

// 0 means endless; negative counts become 0.
Tween& Tween::set_loops(int loops) {
    _loops = std::max(0, loops);
    return *this;
}

bool Tween::_bound_to(const Control* c) const { return std::find(_bound.begin(), _bound.end(), c) != _bound.end(); }

bool Tween::_advance(double dt) {
    if (_dead || _done) return false;
    if (_steps.empty()) {
        _done = true;
        finished.emit();
        return false;
    }
    double left = dt;
    // Each round runs one group (a step and the steps parallel to it).
    for (int guard = 0; guard < 10000; ++guard) {
        size_t end = _group + 1;
        while (end < _steps.size() && _steps[end].with_previous) ++end;
        _time += left;
        bool all_done = true;
        double longest = 0;
        for (size_t i = _group; i < end; ++i) {
            Step& s = _steps[i];
            // Counted before ended steps are skipped, as the carried time depends on the longest
            // step of the whole group.
            longest = std::max(longest, s.duration);
            if (s.ended) continue;
            if (!s.started) {
                s.started = true;
                s.start = s.from_current && s.target ? get_property(s.target, s.prop) : s.from;
            }
            if (s.callback) {
                // Marked before the call so the callback runs once per pass.
                s.ended = true;
                s.callback();
                if (_dead) return false;
                continue;
            }
            // A zero duration jumps straight to the end value.
            double t = s.duration > 0 ? std::min(1.0, _time / s.duration) : 1.0;
            float v = s.start + (s.to - s.start) * ease_value(s.ease, (float)t);
            if (s.target) set_property(s.target, s.prop, v);
            else if (s.set) s.set(v);
            if (_dead) return false;
            if (t >= 1.0) s.ended = true;
            else all_done = false;
        }
        if (!all_done) return true;
        // Group over: carry the extra time into the next one.
        left = std::max(0.0, _time - longest);
        // With steps of 0.5 and 0.2 s and 0.6 s elapsed, 0.1 s carries over to the next group.
        _time = 0;
        _group = end;
        if (_group >= _steps.size()) {
            ++_loop_done;
            if (_loops != 0 && _loop_done >= _loops) {
                _done = true;
                finished.emit();
                return false;
            }
            _group = 0;
            // Clearing started makes property steps read their start value afresh on each pass.
            for (auto& s : _steps) s.started = s.ended = false;
            bool any_time = false;
            for (auto& s : _steps) any_time |= s.duration > 0;
            if (!any_time) return true;  // a loop of instant steps runs once per frame
        }
        if (left <= 0) return true;
    }
    // Reached when one call has run 10000 groups; playing resumes on the next call.
    return true;
}

}  // namespace gui
