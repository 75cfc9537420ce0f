/*
 * Loads the base palette, the super palettes and the hair offsets from three archives into one
 * shared state, and recolours palettes from it. siapkan has to run before palet and warna_rambut
 * can use that data. An absent archive or entry leaves its field empty, and the recolouring then
 * falls back to the caller's own palette or colour.
 */
#include "aset/qvwarna.h"

#include <string>

#include "aset/pembaca.h"
#include "aset/qvassets.h"
#include "mesin/log.h"

namespace aset {

namespace {

struct Keadaan {
    bool siap = false;
    Palet bawaan;
    std::vector<Palet> super_;  // super palette s at index s - 1 (empty when missing)
    std::vector<int> rambut;
};

Keadaan& keadaan() {
    static Keadaan k;
    return k;
}

// Palette entries that repeat the source's colours 32 to 39, in this order: entry 2 takes 32,
// entry 14 takes 39.
constexpr int KHUSUS[8] = {2, 4, 5, 7, 10, 12, 13, 14};

}  // namespace

std::vector<int> QvWarna::baca_haircol(std::span<const uint8_t> data) {
    std::vector<int> hasil;
    std::string baris;
    auto selesai_baris = [&]() {
        size_t a = baris.find_first_not_of(" \t\r\v\f");
        if (a != std::string::npos) {
            size_t b = baris.find_last_not_of(" \t\r\v\f");
            std::string t = baris.substr(a, b - a + 1);
            // A line that is not a whole number counts as 0, so later models keep their place.
            long long v = 0;
            size_t i = 0;
            bool neg = false;
            if (i < t.size() && (t[i] == '-' || t[i] == '+')) neg = t[i++] == '-';
            bool angka = i < t.size();
            // v last grows from 99,999,999 at most, so it ends no higher than 999,999,999 and fits
            // an int.
            for (; i < t.size() && angka; ++i) {
                if (t[i] < '0' || t[i] > '9') angka = false;
                else if (v < 100000000) v = v * 10 + (t[i] - '0');
            }
            hasil.push_back(angka ? (int)(neg ? -v : v) : 0);
        }
        baris.clear();
    };
    for (uint8_t c : data) {
        if (c == '\n') selesai_baris();
        else baris += (char)c;
    }
    // The last line may lack a newline; after a final newline this call sees a blank line and adds
    // nothing.
    selesai_baris();
    return hasil;
}

namespace {

mesin::Rgba ambil(const Palet& p, int64_t i) { return i >= 0 && i < (int64_t)p.size() ? p[i] : mesin::Rgba{}; }

}  // namespace

void QvWarna::siapkan(const std::filesystem::path& folder) {
    Keadaan& k = keadaan();
    if (k.siap) return;
    // Set before reading, so an absent archive is not looked for again until lupakan.
    k.siap = true;
    if (mesin::exists(folder / "bint0.dat")) {
        ArsipDat a = QvAssets::read_dat(folder / "bint0.dat");
        if (auto b = a.cari("lusan.pal")) {
            auto pal = baca_palet(*b);
            if (!pal.empty()) k.bawaan = std::move(pal.front());
        }
    }
    if (mesin::exists(folder / "misc.dat")) {
        ArsipDat a = QvAssets::read_dat(folder / "misc.dat");
        k.super_.assign(JUMLAH_SUPER, Palet());
        for (int s = 0; s < JUMLAH_SUPER; ++s) {
            std::string nama = "super";
            nama += std::to_string(s);
            nama += ".pal";
            if (auto b = a.cari(nama)) {
                auto pal = baca_palet(*b);
                if (!pal.empty()) k.super_[s] = std::move(pal.front());
            }
        }
    }
    if (mesin::exists(folder / "char.dat")) {
        ArsipDat a = QvAssets::read_dat(folder / "char.dat");
        if (auto b = a.cari("haircol.tbl")) k.rambut = baca_haircol(*b);
    }
    mesin::log_line(mesin::strf("[warna] lusan %d, super %d, haircol %d", (int)k.bawaan.size(), jumlah_super(),
                                (int)k.rambut.size()));
}

const Palet& QvWarna::palet_bawaan() { return keadaan().bawaan; }

int QvWarna::jumlah_super() {
    int n = 0;
    for (const auto& p : keadaan().super_) n += !p.empty();
    return n;
}

int QvWarna::jumlah_rambut() { return (int)keadaan().rambut.size(); }
bool QvWarna::sudah_siap() { return keadaan().siap; }

void QvWarna::lupakan() { keadaan() = Keadaan(); }

int QvWarna::warna_rambut(int model, int warna) {
    const auto& r = keadaan().rambut;
    if (model < 0 || model >= (int)r.size()) return warna;
    int64_t w = warna;
    // The offset wraps inside the colour's own block of 32, which keeps the super palette that
    // palet picks: colour 40 with offset 30 gives 32 + 70 mod 32 = 38.
    return (int)((w / 32) * 32 + mod_positif(w + r[model], 32));
}

Palet QvWarna::palet(const Palet& p, int warna, int kulit, bool boleh_super) {
    if (warna == 0 && kulit == 0) return p;
    const Keadaan& k = keadaan();
    int s = warna / 32;
    const Palet* sumber = &p;
    // Colours 32 to 63 use index 0, read from super0.pal; a palette without exactly 256 entries is
    // passed over.
    if (boleh_super && s >= 1 && s <= (int)k.super_.size() && k.super_[s - 1].size() == 256) sumber = &k.super_[s - 1];
    Palet hasil = *sumber;
    if (hasil.size() < 256) hasil.resize(256);
    // Reads the source, not hasil, because the next step overwrites 32 to 39 with skin tones.
    for (int i = 0; i < 8; ++i) hasil[KHUSUS[i]] = ambil(*sumber, 32 + i);
    if (k.bawaan.size() == 256)
        for (int i = 32; i <= 39; ++i) hasil[i] = k.bawaan[mod_positif(i + 8 * (int64_t)kulit, 256)];
    // Each colour step shifts by 8 entries and wraps: with colour 1, entry 48 takes 56 and entry
    // 250 takes 2.
    for (int i = 48; i < 256; ++i) hasil[i] = ambil(*sumber, mod_positif(i + 8 * (int64_t)warna, 256));
    return hasil;
}

}  // namespace aset
