// Raises a bottom-anchored control above the on-screen keyboard while one of
// its fields has the focus (the login card): its top and bottom
// offsets are captured once as its base; the rise is the keyboard's height
// in view units plus a small gap plus the base bottom offset (never below 0),
// so the control's bottom edge ends just above the keyboard, and it goes back
// to its base when the focus leaves or the keyboard hides. Added as an
// internal child of any control of the tree; it checks once per frame.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "gui/control.h"

namespace gui {
class LineEdit;
}

namespace ui {

class AngkatPapanKetik : public gui::Control {
public:
    static constexpr float JARAK = 6.0f;

    AngkatPapanKetik(gui::Control* sasaran, std::vector<gui::LineEdit*> isian);
    // Height of the on-screen keyboard in view units (the tree's by default).
    std::function<float()> tinggi_papan_ketik;
    bool terangkat() const { return _naik; }
    // Forgets the base (after the target's layout changed on purpose).
    void lupakan_dasar();

protected:
    void _process(double) override;

private:
    gui::Control* _sasaran;
    std::vector<gui::LineEdit*> _isian;
    std::optional<std::pair<float, float>> _dasar;  // top and bottom offsets
    bool _naik = false;
};

}  // namespace ui
