// The in-game menu (from the HUD's menu button): the list of entries
// ("Status (F1)", "Setting", "Log out") and the settings box that takes the
// list's place: the switches, the movement control, the button opacity and
// the button editor. The panel only shows and reports; the interface root
// owns the values, saves them and applies them (its hooks below).
//
// Refreshing the switches (`segarkan`) sets them without raising their
// actions, so showing the box changes nothing by itself.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ui/hud.h"
#include "ui/panel.h"
#include "ui/ui_gaya.h"

namespace gui {
class Button;
class VBox;
}  // namespace gui

namespace ui {

// The switches of the settings box, in their row order.
enum class Saklar : uint8_t { ANIMASI_SIHIR, BANGUNAN, TANDA_WARP, SUARA, MUSIK };
inline constexpr int JUMLAH_SAKLAR = 5;

// What the box shows.
struct NilaiSetting {
    std::array<bool, JUMLAH_SAKLAR> saklar{true, false, true, true, true};
    KontrolGerak gerak = KontrolGerak::JOYSTICK;
    float alfa_tombol = 0.75f;
    float skala_antarmuka = 1.0f;
};

class PanelMenu : public Panel {
public:
    static constexpr std::array<float, 4> PILIHAN_ALFA_TOMBOL{0.25f, 0.5f, 0.75f, 1.0f};
    // The interface's own magnification, for players who need larger text.
    static constexpr std::array<float, 5> PILIHAN_SKALA{0.75f, 1.0f, 1.25f, 1.5f, 2.0f};
    static constexpr float LEBAR_SETTING = 400, TINGGI_SETTING = 554;
    static constexpr float TINGGI_ENTRI = 52;
    static constexpr mesin::Color WARNA_KELUAR{1, 0.75f, 0.7f, 1};

    PanelMenu();

    // The main list (the menu button): the settings box hides.
    void tampilkan_daftar();
    // The settings box in the list's place, with these values.
    void tampilkan_setting(const NilaiSetting& nilai);
    // Sets every control from the values without raising any action.
    void segarkan(const NilaiSetting& nilai);
    void tata_letak(ModeTampilan mode) override;
    bool setting_tampil() const;

    std::function<void()> status;                   // "Status (F1)"
    std::function<void()> keluar;                   // "Log out"
    std::function<void()> setting;                  // "Setting" (the root refreshes and shows the box)
    std::function<void()> edit_tombol;              // "Edit Buttons"
    std::function<void(Saklar, bool)> saklar_diubah;
    std::function<void(KontrolGerak)> gerak_dipilih;
    std::function<void(float)> alfa_dipilih;
    std::function<void(float)> skala_dipilih;

    gui::Button* tombol_saklar(Saklar s) const { return _saklar[(size_t)s]; }
    gui::Button* tombol_gerak(KontrolGerak k) const { return _gerak[(size_t)k]; }
    const std::vector<gui::Button*>& tombol_alfa() const { return _alfa; }
    const std::vector<gui::Button*>& tombol_skala() const { return _skala; }
    gui::Button* entri(const std::string& teks) const;
    gui::Button* tombol_edit() const { return _edit; }
    gui::Button* tombol_kembali() const { return _kembali; }
    gui::VBox* kotak_setting() const { return _kotak; }
    gui::VBox* daftar() const { return _daftar; }

private:
    gui::Button* _entri(const std::string& teks, const std::string& ikon, std::function<void()> aksi);
    gui::VBox* _daftar = nullptr;
    gui::VBox* _kotak = nullptr;
    std::array<gui::Button*, JUMLAH_SAKLAR> _saklar{};
    std::array<gui::Button*, 2> _gerak{};
    std::vector<gui::Button*> _alfa;
    std::vector<gui::Button*> _skala;
    std::vector<gui::Button*> _entri_daftar;
    gui::Button* _edit = nullptr;
    gui::Button* _kembali = nullptr;
};

}  // namespace ui
