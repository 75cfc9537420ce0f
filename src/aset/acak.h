// Scrambled 32-bit numbers of the item and effect tables ("item.tbl",
// "effect.tbl"). Each value sits in an 8-byte group; the key that opens it
// depends on the group's position in the file. The table, the start
// constant S and the selection mask M must agree with the data files; they
// are settings (section "protokol": "acak_tabel", "acak_s", "acak_m") whose
// defaults are the project's values.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace aset {

class KunciAcak {
public:
    static constexpr int PANJANG = 27;
    static constexpr std::array<uint8_t, PANJANG> TABEL_BAWAAN = {85,  128, 109, 120, 63,  17,  180, 23,  38,
                                                                  83,  50,  232, 214, 194, 205, 147, 63,  58,
                                                                  215, 105, 200, 3,   1,   250, 128, 230, 112};
    static constexpr uint32_t S_BAWAAN = 0x935592D8u;
    static constexpr uint32_t M_BAWAAN = 0x2C6FEA20u;

    // The built-in values.
    KunciAcak() : KunciAcak(TABEL_BAWAAN, S_BAWAAN, M_BAWAAN) {}
    KunciAcak(const std::array<uint8_t, PANJANG>& tabel, uint32_t s, uint32_t m);
    // The values from the settings file; each one that is missing or not
    // usable (a table that is not 27 whole numbers 0..255) keeps its default.
    static KunciAcak dari_pengaturan();

    // The value of the 8-byte group at byte position pos of the table file;
    // none when the group does not lie wholly inside the file.
    std::optional<uint32_t> buka(std::span<const uint8_t> berkas, size_t pos) const;
    // The same for 8 bytes already cut out of the file at position pos.
    uint32_t buka_grup(const uint8_t grup[8], size_t pos) const;

    // The other way (for files we write): the 8 bytes at position pos that
    // open to c's bits inside M and a's bits outside it.
    void tutup_grup(uint32_t a, uint32_t c, size_t pos, uint8_t out[8]) const;
    // A whole table whose groups open to the values in turn (each value in
    // both words, so the mask does not matter).
    std::vector<uint8_t> tutup(std::span<const uint32_t> nilai) const;

    const std::array<uint8_t, PANJANG>& kunci() const { return _kunci; }

private:
    std::array<uint8_t, PANJANG> _kunci{};
    uint32_t _s = 0;
    uint32_t _m = 0;
};

}  // namespace aset
