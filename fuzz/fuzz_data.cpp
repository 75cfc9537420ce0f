// Fuzz target for the readers of the game's picture files and packs: every
// input goes, as a whole file, to the archive reader (whole and directory
// only), the EPF reader with every frame turned into pixels with and without
// its mask, the palette readers, the tile tables, the character model,
// motion and hair tables, the creature models, the creature pack and the
// map pack (each listed map expanded).
//
//   fuzz_data --seed DIR   writes a few well-formed files into DIR and exits.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "aset/palet.h"
#include "aset/qvassets.h"
#include "aset/qvchar.h"
#include "aset/qvmob.h"
#include "aset/qvmobpack.h"
#include "aset/qvpeta.h"
#include "aset/qvwarna.h"
#include "mesin/digest.h"

namespace {

using Bytes = std::vector<uint8_t>;

void u16(Bytes& b, uint32_t v) {
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)(v >> 8));
}
void u32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((uint8_t)(v >> (8 * i)));
}

Bytes arsip() {
    Bytes b;
    u32(b, 3);
    uint32_t pos = 4 + 17 * 3;
    const char* names[] = {"a.epf", "b.pal", ""};
    uint32_t sizes[] = {5, 7, 0};
    for (int i = 0; i < 3; ++i) {
        u32(b, pos);
        char n[13] = {0};
        std::memcpy(n, names[i], std::strlen(names[i]));
        b.insert(b.end(), n, n + 13);
        pos += sizes[i];
    }
    for (int i = 0; i < 12; ++i) b.push_back((uint8_t)i);
    return b;
}

Bytes palet() {
    Bytes b = {'D', 'L', 'P'};
    b.resize(24, 0);
    b.push_back(1);  // one cycling range
    b.resize(32, 0);
    b.push_back(10);
    b.push_back(13);
    for (int i = 0; i < 256; ++i) {
        b.push_back((uint8_t)i);
        b.push_back((uint8_t)(255 - i));
        b.push_back((uint8_t)(i * 3));
        b.push_back(0);
    }
    return b;
}

Bytes epf() {
    // Two frames of 4 x 2 pixels: header, data area, frame table.
    Bytes b;
    u16(b, 2);
    b.resize(8, 0);
    Bytes data;
    for (int i = 0; i < 16; ++i) data.push_back((uint8_t)(i + 1));
    u32(b, (uint32_t)data.size());
    b.insert(b.end(), data.begin(), data.end());
    for (int f = 0; f < 2; ++f) {
        u16(b, 0);
        u16(b, 0);
        u16(b, 4);
        u16(b, 2);
        u32(b, (uint32_t)(f * 8));
        u32(b, (uint32_t)(f * 8 + 8));
    }
    return b;
}

void u16be(Bytes& b, uint32_t v) {
    b.push_back((uint8_t)(v >> 8));
    b.push_back((uint8_t)v);
}
void u32be(Bytes& b, uint32_t v) {
    for (int i = 3; i >= 0; --i) b.push_back((uint8_t)(v >> (8 * i)));
}

Bytes peta_pack() {
    // One 2 x 1 map: magic, count, one 14-byte entry, the zlib data.
    std::vector<uint8_t> cells = {0, 1, 0, 0, 0, 2, 0, 3, 0, 0, 0, 4};
    Bytes z = mesin::zlib_deflate(cells);
    Bytes b = {'P', 'W', 'P', 'E', 'T', 'A', '1', 0};
    u32be(b, 1);
    u16be(b, 7);
    u16be(b, 2);
    u16be(b, 1);
    u32be(b, 12 + 14);
    u32be(b, (uint32_t)z.size());
    b.insert(b.end(), z.begin(), z.end());
    return b;
}

void tulis(const std::filesystem::path& dir, const char* name, const Bytes& b) {
    std::ofstream(dir / name, std::ios::binary).write((const char*)b.data(), (std::streamsize)b.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (int i = 1; i + 1 < *argc; ++i) {
        if (std::string((*argv)[i]) == "--seed") {
            std::filesystem::path dir = (*argv)[i + 1];
            std::filesystem::create_directories(dir);
            tulis(dir, "arsip", arsip());
            tulis(dir, "palet", palet());
            tulis(dir, "epf", epf());
            tulis(dir, "peta", peta_pack());
            std::exit(0);
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;  // larger inputs only slow the search down
    std::span<const uint8_t> in(data, size);
    Bytes bytes(data, data + size);

    auto dat = aset::QvAssets::parse_dat(in);
    for (const auto& e : dat.entri()) (void)e.isi.size();
    (void)aset::QvAssets::parse_direktori_dat(in, size);

    auto palettes = aset::baca_palet(in);
    aset::Palet pal = palettes.empty() ? aset::Palet(256, mesin::Rgba{9, 9, 9, 255}) : palettes.front();
    (void)aset::QvAssets::read_pal_tile(in);
    (void)aset::QvAssets::baca_tbl(in);
    (void)aset::QvAssets::baca_sobj(in);

    aset::QvAssets::Epf e(bytes);
    int frames = std::min<int>(e.count, 8);
    for (int i = 0; i < frames; ++i) {
        for (bool bertanda : {false, true}) {
            aset::FrameEpf f = bertanda ? e.frame_signed(i) : e.frame(i);
            if (f.kosong()) continue;
            int64_t px = (int64_t)f.width * f.height;
            if (px > (1 << 16)) continue;  // large frames only cost time here
            auto topeng = e.topeng(i, f.width, f.height);
            (void)aset::QvAssets::gambar_indeks(f.piksel, f.width, f.height, pal);
            (void)aset::QvAssets::gambar_indeks(f.piksel, f.width, f.height, pal, std::span<const uint8_t>(topeng));
        }
    }

    (void)aset::QvChar::parse_dsc(in);
    (void)aset::QvChar::baca_motion(in);
    (void)aset::QvWarna::baca_haircol(in);
    (void)aset::QvMob::baca_dna(in);

    aset::QvMobPack pack(bytes);
    for (int look = 0; look < 3; ++look)
        for (int arah = 0; arah < 4; ++arah) (void)pack.sprite(look, arah, 0, 0, arah % 2 == 0);

    if (auto peta = aset::QvPeta::dari_bytes(bytes)) {
        int n = 0;
        for (const auto& [id, entri] : peta->indeks()) {
            if (++n > 4) break;
            if ((int64_t)entri.lebar * entri.tinggi > (1 << 16)) continue;
            auto isi = peta->isi(id, entri.lebar, entri.tinggi);
            if (!isi.empty()) (void)aset::QvPeta::susun(isi, entri.lebar, entri.tinggi);
        }
    }
    (void)aset::QvPeta::susun(in, 7, 5);
    return 0;
}
