// A yes-or-cancel question over the world (the logout question of the
// keyboard): a framed message with the yes button and "Cancel"; the yes
// button runs the action, both close it. Escape closes it as "Cancel".
#pragma once

#include <functional>
#include <string>

#include "ui/panel.h"
#include "ui/ui_gaya.h"

namespace ui {

class PanelKonfirmasi : public Panel {
public:
    PanelKonfirmasi();
    void tanya(const std::string& pesan, const std::string& ya, std::function<void()> aksi);
    gui::Label* pesan() const { return _pesan; }
    gui::Button* tombol_ya() const { return _ya; }
    gui::Button* tombol_batal() const { return _batal; }
    void bersihkan_sesi() override { _aksi = nullptr; }

private:
    BingkaiPanel _b;
    gui::Label* _pesan = nullptr;
    gui::Button* _ya = nullptr;
    gui::Button* _batal = nullptr;
    std::function<void()> _aksi;
};

}  // namespace ui
