// Small data files built in code for the reader tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "aset/acak.h"
#include "mesin/image.h"

namespace uji {

using Bytes = std::vector<uint8_t>;

inline void u16le(Bytes& b, uint32_t v) {
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)(v >> 8));
}
inline void u32le(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((uint8_t)(v >> (8 * i)));
}
inline void u16be(Bytes& b, uint32_t v) {
    b.push_back((uint8_t)(v >> 8));
    b.push_back((uint8_t)v);
}
inline void u32be(Bytes& b, uint32_t v) {
    for (int i = 3; i >= 0; --i) b.push_back((uint8_t)(v >> (8 * i)));
}
inline void isi(Bytes& b, size_t n, uint8_t v = 0) { b.insert(b.end(), n, v); }
inline void tambah(Bytes& b, const Bytes& x) { b.insert(b.end(), x.begin(), x.end()); }

// An archive of the files in order (names up to 13 bytes).
inline Bytes dat(const std::vector<std::pair<std::string, Bytes>>& files) {
    Bytes b;
    uint32_t n = (uint32_t)files.size() + 1;
    u32le(b, n);
    uint32_t pos = 4 + 17 * n;
    for (const auto& [nama, isi_] : files) {
        u32le(b, pos);
        for (size_t i = 0; i < 13; ++i) b.push_back(i < nama.size() ? (uint8_t)nama[i] : 0);
        pos += (uint32_t)isi_.size();
    }
    u32le(b, pos);
    isi(b, 13);
    for (const auto& f : files) tambah(b, f.second);
    return b;
}

// One palette record: colour i = warna(i), with cycling ranges.
inline Bytes pal_rekaman(const std::function<mesin::Rgba(int)>& warna,
                         const std::vector<std::pair<int, int>>& rentang = {}) {
    Bytes b = {68, 76, 80};
    isi(b, 21);
    b.push_back((uint8_t)rentang.size());
    isi(b, 7);
    for (auto [a, z] : rentang) {
        b.push_back((uint8_t)a);
        b.push_back((uint8_t)z);
    }
    for (int i = 0; i < 256; ++i) {
        auto c = warna(i);
        b.push_back(c.r);
        b.push_back(c.g);
        b.push_back(c.b);
        b.push_back(99);
    }
    return b;
}
// Colour i of palette `tanda`: (i, tanda, 255 - i).
inline mesin::Rgba warna_uji(int i, int tanda) { return {(uint8_t)i, (uint8_t)tanda, (uint8_t)(255 - i), 255}; }
inline Bytes pal_uji(int tanda, const std::vector<std::pair<int, int>>& rentang = {}) {
    return pal_rekaman([tanda](int i) { return warna_uji(i, tanda); }, rentang);
}
// A ".pal" file in the counted form.
inline Bytes pal_berkas(const std::vector<Bytes>& rekaman, uint32_t count) {
    Bytes b;
    u32le(b, count);
    for (const auto& r : rekaman) tambah(b, r);
    return b;
}

struct FrameUji {
    int top = 0, left = 0, bottom = 0, right = 0;
    Bytes piksel;
    Bytes topeng;
};
// Every row fully opaque (width up to 127).
inline Bytes topeng_penuh(int w, int h) {
    Bytes b;
    for (int y = 0; y < h; ++y) {
        b.push_back((uint8_t)(128 + w));
        b.push_back(0);
    }
    return b;
}
// A frame of w x h whose pixel i is i + dasar.
inline FrameUji frame_uji(int w, int h, int left = 0, int top = 0, int dasar = 0, bool bertopeng = true) {
    FrameUji f{top, left, top + h, left + w, {}, {}};
    for (int i = 0; i < w * h; ++i) f.piksel.push_back((uint8_t)(i + dasar));
    if (bertopeng) f.topeng = topeng_penuh(w, h);
    return f;
}
inline Bytes epf(const std::vector<FrameUji>& frames) {
    Bytes data, tabel;
    for (const auto& f : frames) {
        uint32_t pp = (uint32_t)data.size();
        tambah(data, f.piksel);
        uint32_t pm = (uint32_t)data.size();
        tambah(data, f.topeng);
        u16le(tabel, (uint16_t)f.top);
        u16le(tabel, (uint16_t)f.left);
        u16le(tabel, (uint16_t)f.bottom);
        u16le(tabel, (uint16_t)f.right);
        u32le(tabel, pp);
        u32le(tabel, pm);
    }
    Bytes b;
    u16le(b, (uint32_t)frames.size());
    isi(b, 6);
    u32le(b, (uint32_t)data.size());
    tambah(b, data);
    tambah(b, tabel);
    return b;
}

inline void tulis(const std::filesystem::path& p, const Bytes& b) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write((const char*)b.data(), (std::streamsize)b.size());
}

// A fresh temporary folder per test, removed afterwards.
class FolderUji : public ::testing::Test {
protected:
    void SetUp() override {
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string nama = std::string("pelwyn_aset_") + info->test_suite_name() + "_" + info->name();
        for (auto& c : nama)
            if (c == '/') c = '_';
        dir = std::filesystem::temp_directory_path() / nama;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

// The 8-byte group of a scrambled table that opens to v at byte position pos
// (the default key; both words carry v, so the selection mask does not matter).
inline Bytes acak_grup(uint32_t v, size_t pos) {
    Bytes b(8);
    aset::KunciAcak().tutup_grup(v, v, pos, b.data());
    return b;
}
// A scrambled table whose opened values are the little-endian 32-bit words of `polos`.
inline Bytes acak_tabel(const Bytes& polos) {
    Bytes b;
    for (size_t j = 0; j + 4 <= polos.size(); j += 4) {
        uint32_t v = (uint32_t)polos[j] | ((uint32_t)polos[j + 1] << 8) | ((uint32_t)polos[j + 2] << 16) |
                     ((uint32_t)polos[j + 3] << 24);
        tambah(b, acak_grup(v, b.size()));
    }
    return b;
}

}  // namespace uji
