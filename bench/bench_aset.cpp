// Data reader costs, each next to its baseline measured in the same run:
//   gambar_indeks of a 640 x 480 frame   vs  a plain copy of as many 32-bit pixels
//                                            into a new image of the same size
//   QvPeta::susun of a 500 x 500 map     vs  zlib's inflate of the same map alone
// Prints for each
//   ratio NAME VALUE
//   time NAME_A X us
//   time NAME_B Y us
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "aset/qvassets.h"
#include "aset/qvpeta.h"
#include "mesin/digest.h"
#include "bench_bantu.h"
#include "mesin/image.h"

namespace {


uint32_t acak(uint32_t& s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}

volatile uint64_t g_jejak = 0;  // keeps results alive

void bench_gambar_indeks(int frames) {
    const int w = 640, h = 480;
    const size_t n = (size_t)w * h;
    uint32_t s = 12345;
    std::vector<uint8_t> piksel(n);
    for (auto& p : piksel) p = (uint8_t)acak(s);
    aset::Palet palet(256);
    for (int i = 0; i < 256; ++i) palet[i] = {(uint8_t)i, (uint8_t)(255 - i), (uint8_t)(i * 3), 255};
    std::vector<uint8_t> rgba(n * 4);
    for (auto& b : rgba) b = (uint8_t)acak(s);

    bandingkan(
        "aset_gambar_indeks", "aset_gambar_indeks_640x480",
        [&] {
            mesin::Image img = aset::QvAssets::gambar_indeks(piksel, w, h, palet);
            g_jejak = g_jejak + img.data()[n * 2];
        },
        "aset_salin_piksel_640x480",
        [&] {
            mesin::Image img(w, h);
            std::memcpy(img.data(), rgba.data(), n * 4);
            g_jejak = g_jejak + img.data()[n * 2];
        },
        std::max(20, frames));
}

void bench_susun(int frames) {
    const int w = 500, h = 500;
    uint32_t s = 777;
    std::vector<uint8_t> isi;
    isi.reserve((size_t)w * h * 6);
    // Floors in patches, walls and objects here and there, as maps have.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t r = acak(s);
            int lantai = 100 + ((x / 7 + y / 5) % 12) + (r % 16 == 0 ? (int)(r >> 8) % 40 : 0);
            int lewat = (r >> 4) % 9 == 0 ? 1 : 0;
            int objek = lewat && (r >> 12) % 3 == 0 ? 1 + (int)(r >> 16) % 3000 : 0;
            for (int v : {lantai, lewat, objek}) {
                isi.push_back((uint8_t)(v >> 8));
                isi.push_back((uint8_t)v);
            }
        }
    std::vector<uint8_t> kempa = mesin::zlib_deflate(isi);
    size_t ukuran = isi.size();

    bandingkan(
        "aset_susun", "aset_susun_500x500",
        [&] {
            aset::SusunanPeta p = aset::QvPeta::susun(isi, w, h);
            g_jejak = g_jejak + (uint64_t)p.validasi.back().checksum;
        },
        "aset_inflate_500x500",
        [&] {
            auto out = mesin::zlib_inflate(kempa, ukuran);
            g_jejak = g_jejak + (out ? out->size() : 0);
        },
        std::max(5, frames / 10));
}

}  // namespace

// Both reader benchmarks; `frames` scales the number of runs per measurement.
void bench_aset(int frames) {
    bench_gambar_indeks(frames);
    bench_susun(frames);
}
