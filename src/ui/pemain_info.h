// The profile of a clicked player: title, clan and rank, the visible
// equipment and the legend marks on two tabs, and shortcuts to trade with
// the player and to invite them to the group. Rebuilt from the whole
// profile on every opening.
//
// TRADE goes to the player of the profile (its own id): a profile that came
// without an id cannot start a trade and says so, rather than starting one
// with whoever the target bar happens to hold.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "protokol/rekaman.h"
#include "ui/panel.h"

namespace gui {
class Button;
class Label;
class VBox;
}  // namespace gui

namespace ui {

class PanelInfoPemain : public Panel {
public:
    static constexpr int JUMLAH_SLOT = 14;
    static constexpr mesin::Color SOROT{0.95f, 0.76f, 0.2f, 1};

    PanelInfoPemain();

    // The player's own name (GROUP then leaves the name field alone).
    void set_nama_sendiri(const std::string& nama) { _nama_sendiri = nama; }
    void buka_info(const protokol::InfoPemain& info);
    void pilih_tab(bool legenda);
    void tukar();
    void grup();
    void bersihkan_sesi() override;

    // The name of an equipment slot, "" outside 0 to 13.
    static const char* nama_slot(int slot);

    std::function<void(uint32_t)> tukar_diminta;
    std::function<void(const std::string&)> minitext;
    // Opens the group panel, with the name for its invite field ("" none).
    std::function<void(const std::string&)> buka_grup;

    const protokol::InfoPemain& info() const { return _info; }
    gui::Label* judul() const { return _judul; }
    gui::Button* tombol_tukar() const { return _tukar; }
    gui::Button* tombol_grup() const { return _grup; }
    gui::Button* tab_perlengkapan() const { return _tab_pakai; }
    gui::Button* tab_legenda() const { return _tab_legenda; }
    gui::VBox* isi() const { return _isi; }

private:
    void _isi_detail();
    void _isi_tab();

    protokol::InfoPemain _info;
    std::string _nama_sendiri;
    bool _tab_legenda_dipilih = false;
    gui::Label* _judul = nullptr;
    gui::VBox* _detail = nullptr;
    gui::VBox* _isi = nullptr;
    gui::Button* _tab_pakai = nullptr;
    gui::Button* _tab_legenda = nullptr;
    gui::Button* _tukar = nullptr;
    gui::Button* _grup = nullptr;
};

}  // namespace ui
