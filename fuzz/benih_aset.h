// Seeds and checks shared by the fuzz targets of the data readers: small
// files built in code (archives, EPF images, palettes, WAV sounds, the
// creature pack, scrambled tables) and the bound on the heap that a reader's
// results may hold for an input.
#pragma once

#include <fcntl.h>
#include <sanitizer/allocator_interface.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "aset/acak.h"

namespace benih_aset {

using Bytes = std::vector<uint8_t>;

inline void u16(Bytes& b, uint32_t v) {
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)(v >> 8));
}
inline void u32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((uint8_t)(v >> (8 * i)));
}

// A scrambled table whose 8-byte groups open to the given values.
inline Bytes acak(const std::vector<uint32_t>& nilai) { return aset::KunciAcak().tutup(nilai); }

// A PCM WAV of the given format holding a sine.
inline Bytes wav(int bits, int channels, int samples) {
    Bytes data;
    for (int i = 0; i < samples * channels; ++i) {
        int v = (int)(std::sin(i * 0.2) * (bits == 8 ? 100 : 20000));
        if (bits == 8) data.push_back((uint8_t)(128 + v));
        else u16(data, (uint16_t)(int16_t)v);
    }
    Bytes b = {'R', 'I', 'F', 'F'};
    u32(b, (uint32_t)(36 + data.size()));
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(b, 16);
    u16(b, 1);
    u16(b, (uint32_t)channels);
    u32(b, 11025);
    u32(b, (uint32_t)(11025 * channels * bits / 8));
    u16(b, (uint32_t)(channels * bits / 8));
    u16(b, (uint32_t)bits);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    u32(b, (uint32_t)data.size());
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// An archive of the files in order, with its end marker.
inline Bytes dat(const std::vector<std::pair<std::string, Bytes>>& files) {
    Bytes b;
    const uint32_t n = (uint32_t)files.size() + 1;
    u32(b, n);
    uint32_t pos = 4 + 17 * n;
    for (size_t i = 0; i <= files.size(); ++i) {
        u32(b, pos);
        char nama[13] = {0};
        if (i < files.size()) {
            std::memcpy(nama, files[i].first.data(), std::min<size_t>(13, files[i].first.size()));
            pos += (uint32_t)files[i].second.size();
        }
        b.insert(b.end(), nama, nama + 13);
    }
    for (const auto& f : files) b.insert(b.end(), f.second.begin(), f.second.end());
    return b;
}

// A directory of n entries whose positions alternate between the start and
// the end of the file: every other entry is the whole file.
inline Bytes dat_tumpang(uint32_t n) {
    Bytes b;
    u32(b, n);
    const uint32_t ukuran = 4 + 17 * n;
    for (uint32_t i = 0; i < n; ++i) {
        u32(b, i % 2 == 0 ? 0 : ukuran);
        char nama[13] = {0};
        std::snprintf(nama, sizeof nama, "%03u.wav", i);
        b.insert(b.end(), nama, nama + 13);
    }
    return b;
}

// An EPF of `count` frames of w x h at (-w/2, -h), pixel i = i + frame, each
// row fully opaque in its mask.
inline Bytes epf(int count, int w, int h) {
    Bytes data, tabel;
    for (int f = 0; f < count; ++f) {
        const uint32_t pp = (uint32_t)data.size();
        for (int i = 0; i < w * h; ++i) data.push_back((uint8_t)(i + f));
        const uint32_t pm = (uint32_t)data.size();
        for (int y = 0; y < h; ++y) data.insert(data.end(), {(uint8_t)(128 + w), 0});
        u16(tabel, (uint16_t)(-h));
        u16(tabel, (uint16_t)(-w / 2));
        u16(tabel, 0);
        u16(tabel, (uint16_t)(w - w / 2));
        u32(tabel, pp);
        u32(tabel, pm);
    }
    Bytes b;
    u16(b, (uint32_t)count);
    b.resize(8, 0);
    u32(b, (uint32_t)data.size());
    b.insert(b.end(), data.begin(), data.end());
    b.insert(b.end(), tabel.begin(), tabel.end());
    return b;
}

// One palette record of 256 colours.
inline Bytes pal() {
    Bytes b = {'D', 'L', 'P'};
    b.resize(32, 0);
    for (int i = 0; i < 256; ++i) b.insert(b.end(), {(uint8_t)i, (uint8_t)(255 - i), 40, 0});
    return b;
}

// The compact creature pack: one palette, one model whose chunks 1 to 8
// hold frames k and k + 1 (mod 4), four frames of 6 x 5.
inline Bytes pwmob() {
    Bytes b = {'P', 'W', 'M', 'O', 'B', '1'};
    u16(b, 1);
    for (int i = 0; i < 256; ++i) b.insert(b.end(), {(uint8_t)i, 9, (uint8_t)(255 - i)});
    u16(b, 1);
    u16(b, 0);
    b.push_back(9);
    u16(b, 0);  // chunk 0 is not used
    for (uint32_t c = 1; c <= 8; ++c) {
        u16(b, 2);
        u32(b, c % 4);
        u32(b, (c + 1) % 4);
    }
    u32(b, 4);
    for (uint32_t f = 0; f < 4; ++f) {
        u16(b, (uint16_t)-3);
        u16(b, (uint16_t)-5);
        u16(b, 6);
        u16(b, 5);
        u32(b, f * 30);
    }
    for (int i = 0; i < 120; ++i) b.push_back((uint8_t)i);
    return b;
}

using Benih = std::vector<std::pair<std::string, Bytes>>;

// With "--seed DIR" on the command line: writes the seeds into DIR and exits.
inline void tulis_benih_bila_diminta(int argc, char** argv, Benih (*benih)()) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--seed") != 0) continue;
        const std::filesystem::path dir = argv[i + 1];
        std::filesystem::create_directories(dir);
        const Benih semua = benih();
        for (const auto& [nama, isi] : semua) {
            std::ofstream f(dir / nama, std::ios::binary);
            f.write((const char*)isi.data(), (std::streamsize)isi.size());
        }
        std::printf("[fuzz] %zu seeds written to %s\n", semua.size(), argv[i + 1]);
        std::exit(0);
    }
}

// The readers write a line for every file they cannot read and every data
// folder they open: for every input that is only noise, so standard output
// goes nowhere (libFuzzer reports on standard error).
inline void diamkan_stdout() {
    const int nol = open("/dev/null", O_WRONLY);
    if (nol >= 0) dup2(nol, STDOUT_FILENO);
}

// --- the bound on what a reader holds ----------------------------------------------

// Heap the readers' results may hold per input byte, and a fixed allowance
// (the sanitizer's count of the bytes allocated and not yet freed).
// Measured on a directory of 17-byte entries only: about 4 bytes per input
// byte for a whole archive (its bytes once and a record per entry), 5 with
// the lazy directory beside it, 11 for the sound index (a map node and the
// archive's path per entry). One copy of the file per entry is thousands.
constexpr size_t BATAS_PER_BYTE = 16;
constexpr size_t BATAS_TETAP = 16 * 1024;

inline size_t heap_dipakai() { return __sanitizer_get_current_allocated_bytes(); }

// Aborts when the heap grew by more than the bound since `sebelum`.
inline void cek_batas(const char* pembaca, size_t sebelum, size_t masukan) {
    const size_t sekarang = heap_dipakai();
    const size_t dipakai = sekarang > sebelum ? sekarang - sebelum : 0;
    if (dipakai > BATAS_PER_BYTE * masukan + BATAS_TETAP) {
        std::fprintf(stderr, "[fuzz] %s holds %zu heap bytes for an input of %zu bytes\n", pembaca, dipakai, masukan);
        std::abort();
    }
}

// Whether `bagian` lies inside `semua`.
inline bool di_dalam(std::span<const uint8_t> bagian, std::span<const uint8_t> semua) {
    const auto a = (uintptr_t)bagian.data(), z = a + bagian.size();
    const auto lo = (uintptr_t)semua.data(), hi = lo + semua.size();
    return bagian.empty() || (a >= lo && z <= hi);
}

}  // namespace benih_aset
