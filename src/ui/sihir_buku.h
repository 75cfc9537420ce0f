// The spell book as the server reports it, kept by the interface root and
// read by every spell view: the spells by slot with the name index, the
// aether cool-downs and the running buffs. No controls here; the clock is
// passed in, so tests run it by hand.
//
// Rules it keeps, whatever the server sends:
// - Slots are 0 to 255 (one byte on the wire); anything else is ignored.
// - The name index maps each spell name to its slot; when two slots hold the
//   same name the higher slot wins (the index is rebuilt in slot order).
// - An aether entry ends at a clock moment; `pangkas` removes the ended
//   ones, so the per-frame tick that shows them stops once none is left.
// - The buff table holds at most BUFF_MAKS names (the oldest goes first); a
//   timed buff keeps its end moment, the quantity buff ("Shield") its amount
//   as a negative number.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "protokol/rekaman.h"

namespace ui {

// The cool-down text of s seconds: "%dh" from an hour, "%dm" from a minute
// (both rounded up), else "%ds".
std::string teks_jeda(int64_t detik);

class BukuSihir {
public:
    static constexpr int SLOT_MAKS = 256;
    static constexpr size_t BUFF_MAKS = 64;
    static constexpr int64_t DETIK_MAKS = 10LL * 365 * 24 * 3600;  // a cool-down or buff longer than this is cut
    static constexpr const char* BUFF_JUMLAH = "Shield";            // shown as an amount, no countdown

    // --- spells -----------------------------------------------------------------
    // Stores (or with none, removes) the spell of a slot; false when nothing changed.
    bool set_sihir(int slot, const std::optional<protokol::InfoSihir>& s);
    const std::map<int, protokol::InfoSihir>& sihir() const { return _sihir; }
    const protokol::InfoSihir* cari(int slot) const;
    // The slot holding a spell of that name; 0 when none.
    int slot_nama(const std::string& nama) const;
    void kosongkan_sihir();

    // --- aether -----------------------------------------------------------------
    // Seconds of cool-down from now; 0 or less removes the entry.
    void set_aether(int slot, int64_t detik, int64_t sekarang_ms);
    // Whole seconds left, rounded up; 0 when none or ended.
    int64_t sisa_aether(int slot, int64_t sekarang_ms) const;
    // Removes the ended entries; true when one was removed.
    bool pangkas_aether(int64_t sekarang_ms);
    bool ada_aether() const { return !_aether.empty(); }
    void kosongkan_aether() { _aether.clear(); }

    // --- buffs ------------------------------------------------------------------
    // A buff's seconds; 0 or less removes it. An empty name is ignored.
    void set_durasi(const std::string& nama, int64_t detik, int64_t sekarang_ms);
    // A buff of that short name (any letter case, suffix ignored) is held or
    // still runs.
    bool buff_aktif(const std::string& nama, int64_t sekarang_ms) const;
    // Name to value, in the order added: a positive end moment, or -amount.
    const std::vector<std::pair<std::string, int64_t>>& buff() const { return _buff; }
    // Removes the timed buffs that ended; true when one was removed.
    bool pangkas_buff(int64_t sekarang_ms);
    void kosongkan_buff() { _buff.clear(); }

private:
    void _bangun_indeks();

    std::map<int, protokol::InfoSihir> _sihir;
    std::map<std::string, int> _slot_nama;
    std::map<int, int64_t> _aether;  // slot -> clock ms at which the cool-down ends
    std::vector<std::pair<std::string, int64_t>> _buff;
};

}  // namespace ui
