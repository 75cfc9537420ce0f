// Fuzz target for the readers that meet archives as files in the data
// folder. Each input is written to a data folder of this process's own and
// read there as the first effect frame archive "efx0.dat" (beside a fixed
// "efx.dat" whose effects show its frames 0 to 7), as the sound archive
// "snd.dat" (its index, and the first entries as sounds and playlists), as
// the first creature archive "mon0.dat" (beside a fixed "mon.dat" whose two
// models show its frames 0 to 7) and as the creature pack "monsters.pwmob".
// The sound index must stay within a small multiple of the input however
// the directory lays its entries over the file: the target aborts when the
// heap it holds grows beyond that.
//
//   fuzz_arsip --seed DIR   writes the seed corpus (archives and a pack
//                           built here) into DIR and exits.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "aset/acak.h"
#include "aset/qvefek.h"
#include "aset/qvmob.h"
#include "aset/qvmobpack.h"
#include "aset/qvsuara.h"
#include "benih_aset.h"
#include "mesin/files.h"

namespace {

using namespace benih_aset;

size_t g_jumlah = 0;

// --- the seed corpus -----------------------------------------------------------

Benih benih() {
    Benih out;
    // A frame archive of eight masked frames (the creature frames too), a
    // sound archive with a sound, a playlist and a track, a directory where
    // every other entry is the whole file, and a creature pack.
    out.emplace_back("arsip_epf", dat({{"efx0.epf", epf(8, 7, 6)}}));
    std::string lst = "Daftar\n1\n x \n2\n";
    out.emplace_back("arsip_suara", dat({{"001.wav", wav(8, 1, 64)},
                                         {"00000001.lst", Bytes(lst.begin(), lst.end())},
                                         {"00000001.mp3", Bytes{0xff, 0xfb, 0x90, 0x00}}}));
    out.emplace_back("arsip_tumpang", dat_tumpang(2001));
    out.emplace_back("pwmob", pwmob());
    return out;
}

// --- the data folder of this process ----------------------------------------------

// "efx.dat": palettes, every frame on palette 0, and two effects of four
// frames each (frames 0 to 3 and 4 to 7) that loop over all of them.
Bytes efx_dat() {
    Bytes frm;
    u32(frm, 8);
    for (int i = 0; i < 8; ++i) u32(frm, 0);
    std::vector<uint32_t> tbl = {2};
    for (uint32_t e = 0; e < 2; ++e) {
        tbl.insert(tbl.end(), {e, 4, 0, 3, 0, 0, 0});
        for (uint32_t k = 0; k < 4; ++k) tbl.insert(tbl.end(), {4 * e + k, 100, 0, 0});
    }
    return dat({{"effect.frm", frm}, {"effect.pal", pal()}, {"effect.tbl", acak(tbl)}});
}

// "mon.dat": one palette and two models (first frames 0 and 4) whose chunks
// 1 to 8 show two frames each.
Bytes mon_dat() {
    Bytes dna;
    u32(dna, 2);
    for (uint32_t m = 0; m < 2; ++m) {
        u32(dna, 4 * m);
        dna.push_back(9);
        dna.push_back(0);
        u16(dna, 0);
        u16(dna, 0);  // chunk 0 is not used
        for (uint32_t c = 1; c <= 8; ++c) {
            u16(dna, 2);
            for (uint32_t k : {c % 4, (c + 1) % 4}) {
                u16(dna, k);
                u16(dna, 100 * k);
                dna.resize(dna.size() + 5, 0);
            }
        }
    }
    return dat({{"monster.pal", pal()}, {"monster.dna", dna}});
}

struct FolderData {
    std::filesystem::path dir;
    std::filesystem::path masukan;  // the input, under every name below
};
FolderData* g_folder = nullptr;

void tulis_berkas(const std::filesystem::path& p, std::span<const uint8_t> b) {
    std::FILE* f = std::fopen(p.c_str(), "wb");
    if (!f) std::abort();
    if (!b.empty() && std::fwrite(b.data(), 1, b.size(), f) != b.size()) std::abort();
    std::fclose(f);
}

void siapkan_folder() {
    static FolderData folder;
    char templat[] = "/tmp/pelwyn-fuzz-arsip-XXXXXX";
    if (!mkdtemp(templat)) std::abort();
    folder.dir = templat;
    folder.masukan = folder.dir / "masukan.dat";
    tulis_berkas(folder.masukan, {});
    for (const char* nama : {"efx0.dat", "snd.dat", "mon0.dat", "monsters.pwmob"})
        std::filesystem::create_symlink("masukan.dat", folder.dir / nama);
    tulis_berkas(folder.dir / "efx.dat", efx_dat());
    tulis_berkas(folder.dir / "mon.dat", mon_dat());
    g_folder = &folder;
    std::atexit([] { std::filesystem::remove_all(g_folder->dir); });
}

// The input as the files of a data folder.
void arsip_berkas(std::span<const uint8_t> b) {
    static const aset::KunciAcak kunci;
    tulis_berkas(g_folder->masukan, b);
    const std::filesystem::path& dir = g_folder->dir;

    const size_t sebelum = heap_dipakai();
    auto indeks = aset::QvSuara::indeks_arsip(dir / "snd.dat");
    cek_batas("QvSuara::indeks_arsip", sebelum, b.size());
    mesin::File f;
    if (f.open(dir / "snd.dat")) {
        int n = 0;
        for (const auto& [nama, lokasi] : indeks) {
            if (++n > 4) break;
            auto isi = f.read_at(lokasi.awal, lokasi.panjang);
            if (auto pcm = aset::QvSuara::baca_wav(isi)) g_jumlah += pcm->data.size();
            g_jumlah += aset::QvSuara::baca_daftar_putar(isi).size();
        }
    }

    aset::QvEfek efek(dir, kunci);
    for (int e = 1; e <= efek.jumlah_efek() && e <= 2; ++e) {
        for (int k = 0; k < efek.jumlah_langkah(e) && k < 4; ++k) g_jumlah += (size_t)efek.gambar(e, k).terisi;
        g_jumlah += (size_t)(efek.langkah_ikon(e) + 1);
    }

    aset::QvMob mob(dir);
    for (int model = 0; model < 2; ++model)
        for (int arah = 0; arah < 4; ++arah) {
            g_jumlah += mob.sprite(model, arah, arah, 0, arah % 2 == 0).kosong() ? 0 : 1;
            g_jumlah += (size_t)mob.langkah_diam(model, arah, 0.25 * arah);
        }
    aset::QvMobPack pack(dir / "monsters.pwmob");
    for (int arah = 0; arah < 4; ++arah) g_jumlah += pack.sprite(0, arah, arah, 0, arah % 2 == 0).kosong() ? 0 : 1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    tulis_benih_bila_diminta(*argc, *argv, benih);
    diamkan_stdout();
    siapkan_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    arsip_berkas(std::span<const uint8_t>(data, size));
    return 0;
}
