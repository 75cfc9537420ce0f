// What the three hotbars hold: ten spell names each, by name rather than by
// slot (a spell keeps its cell when the server moves it), stored per
// character in the settings file (section "hotbar", key "isi_" + the
// lower-cased character name, so "Demo" and "demo" share one set) and the
// shown hotbar in "aktif", shared by all characters. No controls here.
//
// Until the player edits a hotbar the contents are derived from the spell
// slots (slots 1-10 on hotbar 1, 11-20 on 2, 21-30 on 3); the first edit
// keeps them as they are from then on.
//
// A saved value is used only when it is a list of exactly three rows; of
// each row the first ten texts count (a name longer than PANJANG_NAMA, or
// anything that is not a text, is an empty cell).
#pragma once

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>

#include "kontrol/kotak_seret.h"
#include "protokol/rekaman.h"

namespace ui {

class IsiHotbar {
public:
    static constexpr int JUMLAH_HOTBAR = 3;
    static constexpr int SLOT_HOTBAR = 10;
    static constexpr size_t PANJANG_NAMA = 255;  // a spell name travels with a one-byte length
    static constexpr const char* BAGIAN = "hotbar";
    static constexpr const char* ASAL_HOTBAR = "hotbar";
    using Baris = std::array<std::string, SLOT_HOTBAR>;

    // Reads "aktif" (clamped to 0..2).
    void muat_aktif();
    // Loads a character's contents; `sihir` offers the spells already known
    // to the first-time fill when nothing usable is saved.
    void muat(const std::string& nama, const std::map<int, protokol::InfoSihir>& sihir);
    // The first-time fill of one spell slot (none: the cell empties).
    void isi_awal(int slot, const protokol::InfoSihir* info);

    // The shown hotbar (clamped) becomes n, saved as "aktif".
    void pilih(int n);
    int aktif() const { return _aktif; }
    const std::string& pemilik() const { return _pemilik; }
    bool dimuat() const { return !_pemilik.empty(); }
    bool awal() const { return _awal; }
    // Cell i of the shown hotbar ("" outside 0..9).
    const std::string& nama(int i) const;
    const Baris& baris(int n) const { return _isi[(size_t)std::clamp(n, 0, JUMLAH_HOTBAR - 1)]; }
    // "1-3, 2-7": every hotbar-cell position holding the name.
    std::string tanda(const std::string& nama) const;

    // Edits by the player (each one saves and ends the first-time fill).
    // Cell i of hotbar n becomes the name ("" empties it).
    void pasang(int n, int i, const std::string& nama);
    // Swaps two cells of hotbar n; false (nothing done) when any index is out of range.
    bool tukar(int hotbar, int i, int j);

    // The settings key of a character's contents.
    static std::string kunci(const std::string& nama);

private:
    void _simpan();

    std::array<Baris, JUMLAH_HOTBAR> _isi{};
    int _aktif = 0;
    std::string _pemilik;
    bool _awal = false;
};

// What dropping a payload onto hotbar cell i of hotbar n does.
struct JatuhHotbar {
    enum class Jenis : uint8_t { TOLAK, TUKAR, PASANG } jenis = Jenis::TOLAK;
    int dari = 0;  // TUKAR: the other cell
    int slot = 0;  // PASANG: the spell slot whose name the cell takes
};
// The drop rule of hotbar cell i while hotbar n shows: a spell payload
// ("sihir", slot above 0) from elsewhere sets the cell; one from another
// cell of the same hotbar swaps (a payload from another hotbar, from the
// same cell or naming a cell outside 0..9 is refused).
JatuhHotbar aturan_jatuh_hotbar(const kontrol::Muatan& m, int i, int n);

}  // namespace ui
