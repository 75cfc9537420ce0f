/*
 * Parses a packed creature file, from disk or from memory, into palettes, models and a frame
 * table, and draws sprites from it. The head is read strictly in sequence through BacaBerkas, and
 * the place where it ends is the base for pixel positions. Pixels are fetched only when _buat
 * needs a frame, so the source stays in use after loading. sprite caches the results, and
 * langkah_diam picks a standing step at a fixed interval.
 */
#include "aset/qvmobpack.h"

#include <cmath>
#include <cstring>
#include <functional>

#include "aset/pembaca.h"
#include "aset/qvassets.h"
#include "aset/qvmob.h"
#include "aset/qvwarna.h"

namespace aset {

namespace {

// Reads exact little-endian fields through a reading function.
struct BacaBerkas {
    std::function<size_t(uint8_t*, size_t)> baca;
    uint64_t ukuran;
    uint64_t pos = 0;
    // Once a read falls short this stays false, later reads are skipped and fields come back as 0,
    // so one test can cover several fields.
    bool ok = true;
    bool isi(uint8_t* dst, size_t n) {
        if (ok && baca(dst, n) != n) ok = false;
        if (ok) pos += n;
        return ok;
    }
    uint8_t u8() {
        uint8_t b = 0;
        isi(&b, 1);
        return ok ? b : 0;
    }
    uint16_t u16() {
        uint8_t b[2] = {0, 0};
        isi(b, 2);
        return ok ? (uint16_t)(b[0] | (b[1] << 8)) : 0;
    }
    uint32_t u32() {
        uint8_t b[4] = {0, 0, 0, 0};
        isi(b, 4);
        return ok ? (uint32_t)b[0] | ((uint32_t)b[1] << 8) | ((uint32_t)b[2] << 16) | ((uint32_t)b[3] << 24) : 0;
    }
    uint64_t sisa() const { return ukuran > pos ? ukuran - pos : 0; }
};

}  // namespace

QvMobPack::QvMobPack(const std::filesystem::path& path) {
    if (!_f.open(path)) return;
    _mulai();
}

// _di_memori selects the source in _ambil, _ukuran and _ambil_di, so the parser itself is the same
// for both.
QvMobPack::QvMobPack(std::vector<uint8_t> bytes) : _mem(std::move(bytes)), _di_memori(true) { _mulai(); }

void QvMobPack::_mulai() {
    _ok = _baca();
    // A parse can fail with some lists already filled. Emptying them matters because langkah_diam
    // does not test _ok and relies on an empty model list to give 0.
    if (!_ok) {
        _palet.clear();
        _model.clear();
        _frame.clear();
        _f.close();
        _mem.clear();
    }
}

size_t QvMobPack::_ambil(uint8_t* dst, size_t n) {
    if (!_di_memori) return _f.read(dst, n);
    // Copies at most what is left; a count below n is how the end of the data reaches BacaBerkas.
    size_t k = _pos < _mem.size() ? std::min<uint64_t>(n, _mem.size() - _pos) : 0;
    if (k) std::memcpy(dst, _mem.data() + _pos, k);
    _pos += k;
    return k;
}

uint64_t QvMobPack::_ukuran() const { return _di_memori ? _mem.size() : _f.size(); }

std::vector<uint8_t> QvMobPack::_ambil_di(uint64_t pos, size_t n) {
    if (!_di_memori) return _f.read_at(pos, n);
    // Reads by absolute position and leaves _pos alone, unlike _ambil.
    auto s = potong(_mem, pos, n);
    return std::vector<uint8_t>(s.begin(), s.end());
}

bool QvMobPack::_baca() {
    BacaBerkas r{[this](uint8_t* d, size_t n) { return _ambil(d, n); }, _ukuran()};
    uint8_t magic[6];
    if (!r.isi(magic, 6) || std::memcmp(magic, "PWMOB1", 6) != 0) return false;
    uint16_t p = r.u16();
    // A palette is 256 colours of three bytes, 768 in all. The claimed count is checked against
    // the remaining bytes before memory is set aside for it.
    if (!r.ok || r.sisa() < (uint64_t)p * 768) return false;
    std::vector<uint8_t> warna((size_t)p * 768);
    if (!r.isi(warna.data(), warna.size())) return false;
    for (int i = 0; i < p; ++i) {
        Palet pal(256);
        for (int c = 0; c < 256; ++c) {
            // Colour 2 of palette 1 starts at byte 768 + 6 = 774; the file holds no alpha, so 255
            // is filled in.
            const uint8_t* w = warna.data() + (size_t)i * 768 + 3 * c;
            pal[c] = {w[0], w[1], w[2], 255};
        }
        _palet.push_back(std::move(pal));
    }
    uint16_t m = r.u16();
    // A short read in a model's head ends the loop without an error of its own; the r.ok test
    // after the frame count catches it.
    for (int i = 0; i < m && r.ok; ++i) {
        Model mod;
        mod.palet = r.u16();
        int chunks = r.u8();
        for (int c = 0; c < chunks && r.ok; ++c) {
            uint16_t n = r.u16();
            if (!r.ok || r.sisa() < (uint64_t)n * 4) return false;
            std::vector<uint8_t> b((size_t)n * 4);
            if (!r.isi(b.data(), b.size())) return false;
            Pembaca pb(b);
            std::vector<uint32_t> blok(n);
            for (auto& v : blok) v = pb.u32();
            mod.chunk.push_back(std::move(blok));
        }
        _model.push_back(std::move(mod));
    }
    uint32_t f = r.u32();
    // Dividing avoids f * 12, which could wrap in 32 bits: with 30 bytes left, 2 entries fit and a
    // count of 3 is refused.
    if (!r.ok || r.sisa() / 12 < f) return false;
    std::vector<uint8_t> tabel((size_t)f * 12);
    if (!r.isi(tabel.data(), tabel.size())) return false;
    Pembaca pt(tabel);
    _frame.resize(f);
    for (auto& fr : _frame) {
        // The order of these reads is the record layout: four 16-bit fields and one 32-bit
        // position make the 12 bytes.
        fr.left = pt.s16();
        fr.top = pt.s16();
        fr.width = pt.u16();
        fr.height = pt.u16();
        fr.pos = pt.u32();
    }
    // Taken after the last table read, since each frame's pos counts from the first byte behind
    // the table.
    _awal_piksel = r.pos;
    return r.ok;
}

Sprite QvMobPack::sprite(int tampilan, int arah, int langkah, int warna, bool jalan) {
    auto key = std::make_tuple(tampilan, arah, langkah, warna, jalan);
    auto it = _sprite.find(key);
    if (it != _sprite.end()) return it->second;
    Sprite s = _buat(tampilan, arah, langkah, warna, jalan);
    _sprite.emplace(key, s);
    return s;
}

Sprite QvMobPack::_buat(int tampilan, int arah, int langkah, int warna, bool jalan) {
    if (!_ok || tampilan < 0 || tampilan >= (int)_model.size() || _palet.empty()) return {};
    const Model& m = _model[tampilan];
    size_t c = (size_t)((jalan ? QvMob::CHUNK_JALAN : QvMob::CHUNK_DIAM) + mod_positif(arah, 4));
    if (c >= m.chunk.size() || m.chunk[c].empty()) return {};
    const auto& blok = m.chunk[c];
    // Unlike in QvMob, the value is a direct index into the frame table and not relative to a
    // first frame of the model.
    uint32_t nomor = blok[mod_positif(langkah, (int64_t)blok.size())];
    if (nomor == NONE || nomor >= _frame.size()) return {};
    const Frame& fr = _frame[nomor];
    // The area is worked out in 64 bits and limited before any pixels are read, so the table
    // cannot ask for an oversized buffer.
    if (fr.width <= 0 || fr.height <= 0 || (int64_t)fr.width * fr.height > QvAssets::MAKS_PIKSEL) return {};
    auto piksel = _ambil_di(_awal_piksel + fr.pos, (size_t)fr.width * fr.height);
    Palet pal = QvWarna::palet(_palet[m.palet % _palet.size()], warna, 0, false);
    mesin::Image img = QvAssets::gambar_indeks(piksel, fr.width, fr.height, pal);
    if (img.empty()) return {};
    Sprite s;
    s.tex = mesin::Texture::from_image(std::move(img));
    s.offset = mesin::Vec2((float)fr.left, (float)fr.top);
    return s;
}

int QvMobPack::langkah_diam(int tampilan, int arah, double detik) const {
    if (tampilan < 0 || tampilan >= (int)_model.size()) return 0;
    const Model& m = _model[tampilan];
    // The 1 must stay equal to QvMob::CHUNK_DIAM, or the step would be counted on another chunk
    // than the one sprite draws.
    size_t c = (size_t)(1 + mod_positif(arah, 4));
    if (c >= m.chunk.size()) return 0;
    int64_t n = (int64_t)m.chunk[c].size();
    if (n <= 1) return 0;
    int64_t ms = (int64_t)std::floor(detik * 1000.0);
    // Steps last JEDA_DIAM milliseconds each and wrap around: after nine full intervals a chunk of
    // 4 steps is at step 1.
    return (int)mod_positif(ms / JEDA_DIAM, n);
}

}  // namespace aset
