// The list of players online ("HEROES"): five framed columns by class
// group, sortable by name or rank mark and filterable to hunters; both
// switches rebuild from the last list without asking the server. The
// player's own entry in a game master's colour marks the game master.
//
// A column draws at most BARIS_MAKS rows (a line tells how many more
// there are), so that a very long list stays quick to rebuild and to draw;
// the count line still counts every player shown by the filter.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "protokol/rekaman.h"
#include "ui/panel.h"

namespace gui {
class Button;
class Label;
class VBox;
}  // namespace gui

namespace ui {

class PanelDaftarPemain : public Panel {
public:
    static constexpr int JUMLAH_KOLOM = 5;
    // Class groups, left to right, and their titles.
    static constexpr std::array<int, JUMLAH_KOLOM> KOLOM_HEROES{1, 2, 3, 4, 0};
    static constexpr std::array<const char*, 6> KELOMPOK_PATH{"PEASANT", "WARRIOR", "ROGUE", "MAGE", "POET", "GM"};
    static constexpr int WARNA_GM = 47;
    static constexpr size_t BARIS_MAKS = 200;
    static constexpr mesin::Color WARNA_HUNTER{0.55f, 0.85f, 1.0f, 1};

    using Kolom = std::array<std::vector<const protokol::EntriPemain*>, JUMLAH_KOLOM>;

    PanelDaftarPemain();

    // The entries of each column in their order (pointers into `daftar`).
    static Kolom susun(const std::vector<protokol::EntriPemain>& daftar, bool urut_nama, bool hanya_hunter);
    static mesin::Color warna_nama(int warna);

    // The player's name, for finding the own entry.
    void set_nama_sendiri(const std::string& nama) { _nama_sendiri = nama; }
    void set_daftar(const std::vector<protokol::EntriPemain>& daftar);
    // Toggles the panel; opening asks for the list.
    void alih();
    void alih_urut();
    void alih_hunter();
    void bersihkan_sesi() override;

    std::function<void()> daftar_pemain_minta;
    // The player's own entry carries the game master's colour.
    std::function<void()> gm_terlihat;

    bool urut_nama() const { return _urut_nama; }
    bool hanya_hunter() const { return _hanya_hunter; }
    const std::vector<protokol::EntriPemain>& daftar() const { return _daftar; }
    gui::Label* label_jumlah() const { return _jumlah; }
    gui::VBox* kolom(int i) const { return _kolom[(size_t)i]; }
    gui::Button* tombol_urut() const { return _urut; }
    gui::Button* tombol_hunter() const { return _hunter; }
    gui::Button* tombol_tutup() const { return _tutup; }

private:
    void _segarkan_heroes();

    std::vector<protokol::EntriPemain> _daftar;
    std::string _nama_sendiri;
    bool _urut_nama = false;
    bool _hanya_hunter = false;
    std::array<gui::VBox*, JUMLAH_KOLOM> _kolom{};
    gui::Label* _jumlah = nullptr;
    gui::Button* _urut = nullptr;
    gui::Button* _hunter = nullptr;
    gui::Button* _tutup = nullptr;
};

// Letter case ignored, ASCII only (names travel as ASCII).
bool sama_tanpa_huruf_besar(const std::string& a, const std::string& b);

}  // namespace ui
