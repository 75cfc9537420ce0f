// The target bar: a pill at the top centre of the HUD naming the selected
// player, with "CLICK", which clicks that player (the server then answers,
// for a player, with the profile). Opened and closed by the targeting; it
// is not closed by Escape or by "close all" (the selection stays).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ui/panel.h"

namespace gui {
class Button;
class Label;
class PanelContainer;
}  // namespace gui

namespace ui {

class BarSasaran : public Panel {
public:
    static constexpr float ATAS = 16;
    static constexpr float LEBAR_NAMA_MIN = 150;
    static constexpr mesin::Color HIJAU{0.2f, 0.62f, 0.3f, 1};

    BarSasaran();

    // Stores the id and shows the bar with the name ("?" when empty).
    void buka_sasaran(const std::string& nama, uint32_t id);
    // Id 0, bar hidden.
    void tutup_sasaran();
    // "CLICK": raises `klik_sasaran` with the id unless it is 0.
    void klik();
    uint32_t id_sasaran() const { return _id_sasaran; }
    void bersihkan_sesi() override { tutup_sasaran(); }

    std::function<void(uint32_t)> klik_sasaran;

    gui::Label* label_nama() const { return _nama; }
    gui::Button* tombol_klik() const { return _klik; }

private:
    gui::PanelContainer* _pil = nullptr;
    gui::Label* _nama = nullptr;
    gui::Button* _klik = nullptr;
    uint32_t _id_sasaran = 0;
};

}  // namespace ui
