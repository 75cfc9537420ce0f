// The disconnect notice: a framed message with "OK" over the world or the
// front screen, raised above every other layer when shown.
#pragma once

#include <string>

#include "ui/panel.h"
#include "ui/ui_gaya.h"

namespace ui {

class PemberitahuanPutus : public Panel {
public:
    static constexpr const char* TEKS_BAWAAN = "Disconnected from Pelwyn.\nPlease log in again.";
    PemberitahuanPutus();
    // Shows the text, or the default two lines when it is empty.
    void tampilkan(const std::string& teks);
    gui::Label* pesan() const { return _pesan; }
    gui::Button* tombol_ok() const { return _ok; }

private:
    BingkaiPanel _b;
    gui::Label* _pesan = nullptr;
    gui::Button* _ok = nullptr;
};

}  // namespace ui
