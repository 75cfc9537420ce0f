// The emote picker: a small framed grid of the 14 emotes beside the HUD's
// round buttons, without a dimmer (a tap on the map does not close it; the
// usual closing rules do). Picking one sends it and hides the picker.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "ui/panel.h"

namespace gui {
class Button;
class PanelContainer;
}  // namespace gui

namespace ui {

class PanelEmosi : public Panel {
public:
    static constexpr int JUMLAH = 14, KOLOM = 5;
    static constexpr float SISI_TOMBOL = 56;
    // Right of the picker: this far left of the leftmost round HUD button.
    static constexpr float JARAK_PANEL_EMOSI = 8;
    // What the emotes are, for the log and tests; the player sees the grid.
    static constexpr std::array<const char*, JUMLAH> NAMA_EMOSI{
        "Smile", "Cry", "Blush", "Wink", "Yawn", "Sleep", "Surprise",
        "Angry", "Tease", "Kongi", "Pish", "Dance", "Cold", "Kiss"};

    PanelEmosi();

    // Where the round HUD buttons start: the picker's top and the x of the
    // leftmost button, both from the view's top right.
    void set_jangkar(float atas, float kiri_tombol);
    // The HUD's smile button: hides the picker when shown, else opens it.
    void alih();
    void pilih(int nomor);

    std::function<void(int)> emosi_dipilih;
    const std::vector<gui::Button*>& tombol() const { return _tombol; }
    gui::PanelContainer* bingkai() const { return _bingkai; }

private:
    gui::PanelContainer* _bingkai = nullptr;
    std::vector<gui::Button*> _tombol;
};

}  // namespace ui
