// Tweens: animate values over time on the frame loop.
//
// A tween is a list of steps run one after another (a step added after
// parallel() runs together with the step before it). Each step moves a value
// from its start to its end over a duration with an easing; a property step
// reads its start value from the control when the step begins, so a looping
// fade "to 0.35, then to 1" goes back and forth. set_loops(0) loops for
// ever. Tweens are made by Ui::create_tween() and run by Ui::process(); a
// tween that animates a control ends when that control leaves the tree.
//
//   ui.create_tween()->set_loops(0)
//       .tween_property(label, TweenProperty::Opacity, 0.35f, 0.9)
//       .tween_property(label, TweenProperty::Opacity, 1.0f, 0.9);
#pragma once

#include <functional>
#include <vector>

#include "mesin/signal.h"

namespace gui {

class Control;
class Ui;

enum class Ease : uint8_t { Linear, In, Out, InOut };
enum class TweenProperty : uint8_t {
    Opacity,      // modulate alpha (inherited by the children)
    SelfOpacity,  // self_modulate alpha
    Scale,        // uniform scale
    PositionX,
    PositionY,
};

float ease_value(Ease e, float t);

class Tween {
public:
    Tween& tween_method(std::function<void(float)> set, float from, float to, double duration);
    Tween& tween_property(Control* c, TweenProperty p, float to, double duration);
    Tween& tween_interval(double duration);
    Tween& tween_callback(std::function<void()> fn);
    // The next step starts together with the previous one.
    Tween& parallel();
    // Easing of the last step added.
    Tween& set_ease(Ease e);
    // Number of runs through the steps; 0 repeats for ever.
    Tween& set_loops(int loops);
    // Ends the tween where it is (no further steps, `finished` not emitted).
    void kill() { _dead = true; }
    bool is_running() const { return !_dead && !_done; }
    // Emitted once when the last run ends.
    mesin::Signal<> finished;

    static float get_property(const Control* c, TweenProperty p);
    static void set_property(Control* c, TweenProperty p, float v);

private:
    friend class Ui;
    struct Step {
        std::function<void(float)> set;
        std::function<void()> callback;
        Control* target = nullptr;
        TweenProperty prop = TweenProperty::Opacity;
        float from = 0, to = 0;
        bool from_current = false;
        double duration = 0;
        Ease ease = Ease::Linear;
        bool with_previous = false;
        // run state
        float start = 0;
        bool started = false;
        bool ended = false;
    };
    // Advances; false when the tween is over.
    bool _advance(double dt);
    bool _bound_to(const Control* c) const;
    void _begin_group();

    std::vector<Step> _steps;
    std::vector<Control*> _bound;
    size_t _group = 0;       // first step of the running group
    double _time = 0;        // time in the running group
    int _loops = 1;
    int _loop_done = 0;
    bool _parallel_next = false;
    bool _dead = false;
    bool _done = false;
};

}  // namespace gui
