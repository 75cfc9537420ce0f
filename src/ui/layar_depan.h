// The front screen: the backdrop with the falling petals that lies behind
// every front-screen panel (`LatarDepan`), the front panel with its row of
// five buttons, the display button and the version label (`LayarDepan`),
// the welcome overlay of each start, and the display-mode chooser
// (`PilihTampilan`).
//
// Backdrop: "masuk.webp" of the app's resources. On a view wider than the
// picture (by more than 0.01 in aspect) the picture is shown whole and
// centred over a blurred, darkened copy that covers the view; otherwise the
// picture covers the view. The blur is made once, when the picture loads.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "dunia/antarmuka.h"
#include "gui/control.h"
#include "ui/panel.h"
#include "ui/ui_gaya.h"

namespace mesin {
class Texture;
}

namespace ui {

class LatarDepan : public gui::Control {
public:
    LatarDepan();
    bool ada_gambar() const { return (bool)_gambar; }
    // Whether the last layout shows the blurred copy beside the picture.
    bool pakai_kabur() const;

protected:
    void _draw(mesin::Canvas& c) override;

private:
    std::shared_ptr<mesin::Texture> _gambar;
    std::shared_ptr<mesin::Texture> _kabur;  // made at the first draw that shows it
    std::shared_ptr<bool> _hidup = std::make_shared<bool>(true);  // the decode's hand-back checks it
};

class LayarDepan : public Panel {
public:
    static constexpr float LEBAR_TOMBOL = 210, TINGGI_TOMBOL = 62;
    LayarDepan();
    // The row's buttons: a front-screen panel to show, or the exit.
    std::function<void(dunia::JenisPanel)> buka;
    std::function<void()> keluar;
    // The display button and the welcome overlay's end ask for the chooser.
    std::function<void()> pilih_tampilan;

    // Puts the welcome overlay up (the row and the display button hide).
    void sambut();
    bool sambutan_tampil() const { return _sambutan != nullptr; }
    // The chooser was used: the row (and the display button) come back when
    // the welcome overlay led there.
    void tampilan_dipilih();
    void tata_letak(ModeTampilan mode) override;

    gui::HBox* baris() const { return _baris; }
    gui::Button* tombol(int i) const { return _tombol[(size_t)i]; }
    gui::Button* tombol_tampilan() const { return _tampilan; }
    gui::Label* label_versi() const { return _versi; }
    gui::Control* sambutan() const { return _sambutan; }

private:
    void _tata();
    gui::HBox* _baris = nullptr;
    std::array<gui::Button*, 5> _tombol{};
    gui::Button* _tampilan = nullptr;
    gui::Label* _versi = nullptr;
    gui::Control* _sambutan = nullptr;
    bool _tampilan_awal = false;
    ModeTampilan _mode = ModeTampilan::TABLET;
};

class PilihTampilan : public Panel {
public:
    PilihTampilan();
    std::function<void(ModeTampilan)> pilih;
    // The device's default mode gets the "Recommended" mark; the current one
    // is highlighted.
    void set_mode(ModeTampilan sekarang, ModeTampilan bawaan);
    gui::Button* tombol(ModeTampilan m) const { return _tombol[m == ModeTampilan::HP ? 0 : 1]; }

private:
    std::array<gui::Button*, 2> _tombol{};
    std::array<gui::Label*, 2> _saran{};
};

}  // namespace ui
