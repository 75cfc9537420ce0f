// Readers of the map-phase messages: each takes a whole received frame
// (already deciphered: offsets count from the marker, 3 is the opcode, 5 the
// first data byte, and the frame's end includes the three tail bytes) and
// returns its record. No reader reads past the frame's end: fields beyond it
// are absent or keep their defaults, and lists end early.
//
// QvClient's map handler calls these and raises the events; they are free
// functions so that tests and fuzzers can reach each one alone.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "protokol/qvproto.h"
#include "protokol/rekaman.h"

namespace protokol {

// Player, opcode 51. Absent when the fixed fields (up to offset 55) do not fit.
std::optional<InfoEntitas> baca_pemain(const QvBaca& p);

// The records of an objects message (opcode 7), one at a time: the count at
// 5, records from 7; stops at the first record that does not fit.
class BacaObjek {
public:
    explicit BacaObjek(const QvBaca& p);
    // Fills `out` with the next record (its efek list reuses its storage);
    // false when no record is left.
    bool berikut(InfoEntitas& out);

private:
    const QvBaca& _p;
    size_t _pos = 7;
    uint32_t _sisa = 0;
};

// The looks of a state-and-looks message (opcode 29): absent unless the frame
// is longer than 50 bytes. (Whether they are raised depends on the state.)
std::optional<Penampilan> baca_penampilan(const QvBaca& p);

// Character numbers, opcode 8. Absent without the flags byte.
std::optional<Stats> baca_stats(const QvBaca& p);

// Full status, opcode 57.
StatusPenuh baca_status_penuh(const QvBaca& p);

// Bag item, opcode 15. Absent when slot, icon and colour do not fit.
std::optional<InfoBarang> baca_barang(const QvBaca& p);

// Spell, opcode 23 (the slot is byte 5). Absent when slot and kind do not fit.
std::optional<InfoSihir> baca_sihir(const QvBaca& p);

// Player list, opcode 54: empty for a frame shorter than 10 bytes.
std::vector<EntriPemain> baca_daftar_pemain(const QvBaca& p);

// Group member list, opcode 99 with byte 5 = 2. Absent without the count byte.
std::optional<std::vector<AnggotaGrup>> baca_grup_daftar(const QvBaca& p);

// Player profile, opcode 52, found by searching for the clicked id.
InfoPemain baca_info_pemain(const QvBaca& p, uint32_t klik_terakhir);

// Dialog menu (opcode 47) and dialog message (opcode 48).
InfoDialog baca_dialog_menu(const QvBaca& p);
InfoDialog baca_dialog_pesan(const QvBaca& p);

// Board, opcode 49.
InfoPapan baca_papan(const QvBaca& p);

}  // namespace protokol
