// A blurred and darkened copy of what lies behind a control.
//
// Approach: the view behind is read back once (Canvas::read_pixels) at the
// first draw after the control is shown -- at that moment the canvas holds
// exactly what the tree drew before this control -- then blurred on the CPU
// and kept as a texture, drawn over the control's rectangle every frame
// until it is hidden again (or recapture() is called). The blur costs one
// read-back and one pass over the pixels per opening, nothing per frame.
//
// The blur is a box average of taps x taps samples `spacing` pixels apart
// (7 x 7 samples 7 pixels apart by default, a wide soft blur), done as two
// separable passes (taps reads per pixel and pass, independent of the blur
// width), with samples past the edge clamped to it. The result is multiplied
// by `darken` and made opaque.
#pragma once

#include <memory>

#include "gui/control.h"
#include "mesin/image.h"

namespace mesin {
class Texture;
}  // namespace mesin

namespace gui {
}  // namespace gui

namespace gui {

// The blur on its own: a new image of the same size (empty in, empty out).
// taps below 1 count as 1.
mesin::Image blur_box_sparse(const mesin::Image& src, int taps, int spacing, float darken);

class BackdropBlur : public Control {
public:
    BackdropBlur() { mouse_filter = MouseFilter::Ignore; }
    int taps = 7;
    int spacing = 7;
    float darken = 0.55f;
    // Takes a new copy at the next draw.
    void recapture() { _pending = true; }
    bool has_capture() const { return (bool)_tex; }
    const std::shared_ptr<mesin::Texture>& texture() const { return _tex; }

protected:
    void _draw(mesin::Canvas& c) override;
    void _visibility_changed() override;

private:
    std::shared_ptr<mesin::Texture> _tex;
    bool _pending = true;
};

}  // namespace gui
