// The shared colours of characters and creatures: the base palette (skin
// tones), the seven super palettes and the hair colour offsets, read once
// per run, and the recolouring of a palette for a dye colour and skin tone.
#pragma once

#include <filesystem>
#include <span>
#include <vector>

#include "aset/palet.h"

namespace aset {

class QvWarna {
public:
    static constexpr int JUMLAH_SUPER = 7;

    // Reads the colours from the data folder on the first call of the run;
    // later calls do nothing, whatever folder they name.
    static void siapkan(const std::filesystem::path& folder);
    static const Palet& palet_bawaan();
    // The colour to use for a hair model (its own ramp offset added).
    static int warna_rambut(int model, int warna);
    // The palette p recoloured for dye colour `warna` and skin tone `kulit`.
    static Palet palet(const Palet& p, int warna, int kulit = 0, bool boleh_super = true);

    // The hair table: one whole number per line (blank lines skipped; a
    // line that is not a number counts as 0).
    static std::vector<int> baca_haircol(std::span<const uint8_t> data);

    static int jumlah_super();
    static int jumlah_rambut();
    static bool sudah_siap();
    // Forgets what siapkan read, so that the next call reads again (tests).
    static void lupakan();
};

}  // namespace aset
