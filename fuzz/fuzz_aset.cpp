// Fuzz target for the table and sound readers of the data folder. Each input
// is handed, as a whole file, to the effect table (scrambled, and as an
// already opened table), the effect frame-to-palette table, the item palette
// table, the WAV decoder, the playlist reader, the spell icon map and the
// archive reader (whole and directory only); its first two bytes also size a
// frame that the rest of the input fills as pixels and as a mask. What the
// archive reader hands out must stay within a small multiple of the input
// however the directory lays its entries over the file: the target aborts
// when the heap it holds grows beyond that, or when an entry is not a view
// into the archive's one copy of the file.
//
//   fuzz_aset --seed DIR   writes the seed corpus (tables, sounds and an
//                          archive built here) into DIR and exits.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "aset/acak.h"
#include "aset/qvassets.h"
#include "aset/qvefek.h"
#include "aset/qvikonsihir.h"
#include "aset/qvitem.h"
#include "aset/qvsuara.h"
#include "benih_aset.h"

namespace {

using namespace benih_aset;

size_t g_jumlah = 0;

// --- the seed corpus -----------------------------------------------------------

uint32_t bit_float(float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    return v;
}

Benih benih() {
    const uint32_t M1 = (uint32_t)-1;
    Benih out;
    // Two effects: three frames with loop [1, 1]; one frame in the form whose
    // count field is 0 and whose real count follows.
    out.emplace_back("effect_tbl", acak({2,
                                         0, 3, 1, 1, 0, 0, 0,
                                         10, 100, 0, 0,
                                         11, 0, bit_float(0.25f), 0,
                                         12, 50, bit_float(1.5f), 0,
                                         1, 0, 0, 0, 1, 0, 0,
                                         13, 80, 0, 0}));
    // The scan form: a -1 entry, skipped entries, a frame, then the next record's index.
    out.emplace_back("effect_tbl_scan", acak({2,
                                              0, 1, M1, M1, 0, 0, 0,
                                              M1, 0, 0, 0,
                                              7, 100, 0, 0,
                                              M1, 0, 0, 0,
                                              1, 1, 0, 0, 0, 0, 0,
                                              5, 100, 0, 0}));
    // "effect.frm": three palette numbers; also a frame of 4 x 2 (first two
    // bytes) with its pixels and a mask row of 130, 3, 129, 0.
    Bytes frm;
    u32(frm, 3);
    for (uint32_t p : {0u, 1u, 7u}) u32(frm, p);
    out.emplace_back("effect_frm", frm);
    out.emplace_back("frame", Bytes{3, 1, 130, 3, 129, 0, 132, 0, 9, 9});
    // "item.tbl": three records of 40 bytes with palettes 0, 2 and 5.
    std::vector<uint32_t> item = {3};
    for (uint32_t p : {0u, 2u, 5u}) item.insert(item.end(), {0, p, 0, 0, 0});
    out.emplace_back("item_tbl", acak(item));
    out.emplace_back("wav8", wav(8, 1, 64));
    out.emplace_back("wav16", wav(16, 2, 32));
    std::string peta = R"j({"sihir": {"flame burst": 1, "Heal (II)": 7, "x": "y"}})j";
    out.emplace_back("ikon_sihir_json", Bytes(peta.begin(), peta.end()));
    std::string lst = "Daftar\n1\n x \n2\n";
    out.emplace_back("lst", Bytes(lst.begin(), lst.end()));
    // 2001 directory entries, every other one the whole file.
    out.emplace_back("arsip_tumpang", dat_tumpang(2001));
    return out;
}

// The input as an archive, whole and directory only.
void arsip_utuh(std::span<const uint8_t> b) {
    const size_t sebelum = heap_dipakai();
    aset::ArsipDat arsip = aset::QvAssets::parse_dat(b);
    cek_batas("QvAssets::parse_dat", sebelum, b.size());
    // Every entry is a view into the one copy of the file.
    if (!arsip.empty() && arsip.berkas().size() != b.size()) std::abort();
    for (const auto& e : arsip.entri()) {
        if (!di_dalam(e.isi, arsip.berkas())) std::abort();
        if (!arsip.cari(e.nama)) std::abort();
    }
    auto dir = aset::QvAssets::parse_direktori_dat(b, b.size());
    cek_batas("QvAssets::parse_direktori_dat", sebelum, b.size());
    g_jumlah += dir.size();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    tulis_benih_bila_diminta(*argc, *argv, benih);
    diamkan_stdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const aset::KunciAcak kunci;
    const std::span<const uint8_t> b(data, size);

    for (const auto& e : aset::QvEfek::parse_tbl(aset::QvEfek::buka_tbl(b, kunci))) g_jumlah += e.langkah.size();
    for (const auto& e : aset::QvEfek::parse_tbl(b)) g_jumlah += e.langkah.size() + (e.putaran ? 1 : 0);
    g_jumlah += aset::QvEfek::baca_frm(b).size();
    g_jumlah += aset::QvItem::baca_tbl(b, kunci).size();
    if (auto pcm = aset::QvSuara::baca_wav(b)) g_jumlah += (size_t)pcm->channels;
    g_jumlah += aset::QvSuara::baca_daftar_putar(b).size();
    g_jumlah += aset::QvIkonSihir::baca_peta(std::string_view((const char*)data, size)).size();

    if (size >= 2) {
        static const aset::Palet palet(256, mesin::Rgba{1, 2, 3, 255});
        int w = data[0] % 48 + 1, h = data[1] % 48 + 1;
        auto rest = b.subspan(2);
        auto g = aset::QvEfek::bangun_gambar(rest, rest, w, h, palet);
        g_jumlah += (size_t)g.terisi + (size_t)g.warna;
        auto penuh = aset::QvEfek::bangun_gambar(Bytes((size_t)w * h, 5), rest, w, h, palet);
        g_jumlah += (size_t)penuh.terisi;
    }
    arsip_utuh(b);
    return 0;
}
