// The two lines drawn over the world: the short centred notice (minitext)
// that disappears after a few seconds, and the lasting screen text at the
// top left under the character board. Both ignore the pointer and stay
// shown whatever panel is open; neither is closable.
#pragma once

#include <string>

#include "ui/panel.h"

namespace gui {
class Label;
}  // namespace gui

namespace ui {

class TeksLayar : public Panel {
public:
    static constexpr double LAMA_MINITEXT = 4.0;  // seconds a minitext stays
    static constexpr float ATAS_MINITEXT = 130;
    static constexpr float KIRI_TEKS_LAYAR = 12;
    // The character board ends here; the screen text starts 4 below it.
    static constexpr float BAWAH_PAPAN_KARAKTER = 128, JARAK_TEKS_LAYAR = 4;
    static constexpr mesin::Color WARNA_MINITEXT{1.0f, 0.95f, 0.6f, 1};
    static constexpr mesin::Color WARNA_TEKS_LAYAR{0.45f, 1.0f, 0.45f, 1};

    TeksLayar();

    // Replaces the notice and shows it for a full LAMA_MINITEXT again.
    void tampilkan_minitext(const std::string& teks);
    void tampilkan_teks_layar(const std::string& teks);
    // Runs the notice's time down (each frame; tests step it by hand).
    void maju(double detik);
    double minitext_sisa() const { return _minitext_sisa; }
    bool minitext_tampil() const;
    const std::string& minitext() const;
    const std::string& teks_layar() const;
    void bersihkan_sesi() override;

protected:
    void _process(double dt) override { maju(dt); }

private:
    gui::Label* _minitext = nullptr;
    gui::Label* _teks_layar = nullptr;
    double _minitext_sisa = 0;
};

}  // namespace ui
