// The reconnect notice: while the client logs in again by itself after a
// connection lost in the world, "Reconnecting..." with the attempt under way
// and a "Cancel" button (which gives up and goes to the front screen). It
// is not closed by Escape, the back request or a tap beside it: only the
// button or the end of the attempts close it.
#pragma once

#include <functional>

#include "ui/panel.h"
#include "ui/ui_gaya.h"

namespace ui {

class PanelSambungUlang : public Panel {
public:
    PanelSambungUlang();
    // Shows the notice for attempt `coba` of `maks`.
    void tampilkan(int coba, int maks);
    std::function<void()> batal;
    gui::Label* pesan() const { return _pesan; }
    gui::Button* tombol_batal() const { return _batal; }

private:
    BingkaiPanel _b;
    gui::Label* _pesan = nullptr;
    gui::Button* _batal = nullptr;
};

}  // namespace ui
