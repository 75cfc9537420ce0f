/*
 * Turns palettes, frames, tables, sounds and maps into byte vectors, which tulis_berkas then puts
 * on disk. The put_ functions append to the end of a vector, so the order of the calls is the file
 * layout. The builders with a directory work out each payload's offset before any payload is
 * appended, so the directory loop and the payload loop must walk the items in the same order. The
 * archive, palette, EPF and WAV writers store numbers low byte first, while the two client packs
 * use the _be versions.
 */
#include "data/lib/format.h"

#include <fstream>

#include "mesin/digest.h"

namespace data {

void put_u8(Bytes& b, uint32_t v) { b.push_back((uint8_t)v); }
void put_u16(Bytes& b, uint32_t v) {
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)(v >> 8));
}
// Low byte first: 0x11223344 is appended as 44 33 22 11.
void put_u32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((uint8_t)(v >> (8 * i)));
}
void put_u16_be(Bytes& b, uint32_t v) {
    b.push_back((uint8_t)(v >> 8));
    b.push_back((uint8_t)v);
}
void put_u32_be(Bytes& b, uint32_t v) {
    for (int i = 3; i >= 0; --i) b.push_back((uint8_t)(v >> (8 * i)));
}
void put_isi(Bytes& b, size_t n, uint8_t v) { b.insert(b.end(), n, v); }
void put_bytes(Bytes& b, const Bytes& x) { b.insert(b.end(), x.begin(), x.end()); }

Bytes buat_dat(const std::vector<std::pair<std::string, Bytes>>& berkas) {
    Bytes b;
    // One entry more than there are files, because a closing entry marks where the last file ends.
    // With a single 5-byte file n is 2, the file starts at 4 + 17 * 2 = 38 and the closing entry
    // holds 43.
    uint32_t n = (uint32_t)berkas.size() + 1;
    size_t total = 4 + 17 * (size_t)n;
    for (const auto& f : berkas) total += f.second.size();
    b.reserve(total);
    put_u32(b, n);
    uint32_t pos = 4 + 17 * n;
    for (const auto& [nama, isi] : berkas) {
        put_u32(b, pos);
        // The name field is 13 bytes wide: shorter names are padded with zeros, longer ones are
        // cut, and a name of exactly 13 has no terminator.
        for (size_t i = 0; i < 13; ++i) b.push_back(i < nama.size() ? (uint8_t)nama[i] : 0);
        pos += (uint32_t)isi.size();
    }
    put_u32(b, pos);
    put_isi(b, 13);
    for (const auto& f : berkas) put_bytes(b, f.second);
    return b;
}

Bytes rekaman_pal(const Palet& p, const std::vector<std::pair<int, int>>& rentang) {
    // "DLP" and 21 zero bytes, made in one piece (growing a 3-byte vector
    // trips a false array-bounds warning of g++ 12 at -O3).
    Bytes b(24, 0);
    b[0] = 'D';
    b[1] = 'L';
    b[2] = 'P';
    // The count takes one byte, so at most 255 ranges fit. Each range adds two bytes, and a record
    // without any is 32 + 256 * 4 = 1056 bytes long.
    b.push_back((uint8_t)rentang.size());
    put_isi(b, 7);
    for (auto [a, z] : rentang) {
        b.push_back((uint8_t)a);
        b.push_back((uint8_t)z);
    }
    for (const auto& c : p) {
        b.push_back(c.r);
        b.push_back(c.g);
        b.push_back(c.b);
        // The fourth byte is written as zero; the colour's alpha is not stored.
        b.push_back(0);
    }
    return b;
}

Bytes berkas_pal(const std::vector<Bytes>& rekaman) {
    Bytes b;
    put_u32(b, (uint32_t)rekaman.size());
    for (const auto& r : rekaman) put_bytes(b, r);
    return b;
}

namespace {

// The run list of one row of the mask.
void topeng_baris(Bytes& out, const uint8_t* opak, int w) {
    int x = 0;
    while (x < w) {
        bool o = opak[x] != 0;
        int n = 0;
        // A drawn run stops at 127 because 128 + 127 = 255 fills the byte; longer runs are split.
        // Every run covers at least one pixel, which leaves 0 free as the end of the row. Three
        // skipped pixels and then two drawn ones give 3, 130, 0.
        int batas = o ? 127 : 128;
        while (x + n < w && (opak[x + n] != 0) == o && n < batas) ++n;
        out.push_back((uint8_t)(o ? 128 + n : n));
        x += n;
    }
    out.push_back(0);
}

}  // namespace

Bytes buat_epf(const std::vector<FrameIndeks>& frames) {
    Bytes area, tabel;
    for (const auto& f : frames) {
        // Both offsets count from the start of the area, not of the file, whose header takes 12
        // bytes. An empty frame adds no data but still gets a table entry, so the frames after it
        // keep their numbers.
        uint32_t pp = (uint32_t)area.size();
        if (!f.kosong()) area.insert(area.end(), f.px.begin(), f.px.end());
        uint32_t pm = (uint32_t)area.size();
        if (!f.kosong())
            for (int y = 0; y < f.h; ++y) topeng_baris(area, f.opak.data() + (size_t)y * f.w, f.w);
        put_u16(tabel, (uint16_t)(int16_t)f.top);
        put_u16(tabel, (uint16_t)(int16_t)f.left);
        // Bottom and right are exclusive edges: top -3 with height 10 stores -3 and 7.
        put_u16(tabel, (uint16_t)(int16_t)(f.top + f.h));
        put_u16(tabel, (uint16_t)(int16_t)(f.left + f.w));
        put_u32(tabel, pp);
        put_u32(tabel, pm);
    }
    Bytes b;
    b.reserve(12 + area.size() + tabel.size());
    put_u16(b, (uint32_t)frames.size());
    put_isi(b, 6);
    put_u32(b, (uint32_t)area.size());
    put_bytes(b, area);
    put_bytes(b, tabel);
    return b;
}

Bytes acak_tabel(const std::vector<uint32_t>& nilai, uint32_t benih) {
    const uint32_t M = aset::KunciAcak::M_BAWAAN;
    const aset::KunciAcak kunci;
    Acak acak(benih);
    Bytes b(nilai.size() * 8);
    for (size_t i = 0; i < nilai.size(); ++i) {
        uint32_t v = nilai[i];
        // A gives the bits outside M, C those inside; the other bits are noise.
        uint32_t a = (v & ~M) | (acak.next() & M);
        // A reader that knows M gets the value back as (a & ~M) | (c & M). With a 4-bit mask 1100
        // and the value 1010, a carries the low 10 and c the high 10. The noise is drawn in a
        // fixed order, a before c, so swapping the draws changes the output for the same seed.
        uint32_t c = (v & M) | (acak.next() & ~M);
        kunci.tutup_grup(a, c, i * 8, b.data() + i * 8);
    }
    return b;
}

Bytes buat_wav(const std::vector<int16_t>& sampel, int rate, int bits) {
    int bps = bits / 8;
    uint32_t data_len = (uint32_t)(sampel.size() * bps);
    Bytes b = {'R', 'I', 'F', 'F'};
    // The 36 counts "WAVE" (4), the format chunk (24) and the data chunk's header (8). The pad
    // byte counts here but not in the data length: three 8-bit samples give 40 here and 3 there.
    put_u32(b, 36 + data_len + (data_len & 1));
    for (char c : std::string("WAVEfmt ")) b.push_back((uint8_t)c);
    put_u32(b, 16);
    put_u16(b, 1);
    put_u16(b, 1);
    put_u32(b, (uint32_t)rate);
    put_u32(b, (uint32_t)(rate * bps));
    put_u16(b, (uint32_t)bps);
    put_u16(b, (uint32_t)bits);
    for (char c : std::string("data")) b.push_back((uint8_t)c);
    put_u32(b, data_len);
    for (int16_t s : sampel) {
        // 8-bit WAV samples are unsigned, so the high byte is shifted up by 128: -32768 becomes 0,
        // silence 128 and 32767 becomes 255.
        if (bits == 8)
            b.push_back((uint8_t)((s >> 8) + 128));
        else
            put_u16(b, (uint16_t)s);
    }
    if (data_len & 1) b.push_back(0);
    return b;
}

Bytes buat_pwpeta(const std::vector<const PetaMentah*>& peta) {
    // Compressed before anything is written, since the directory needs the packed lengths.
    std::vector<Bytes> isi;
    for (const auto* p : peta) {
        Bytes raw;
        raw.reserve(p->sel.size() * 6);
        for (const auto& s : p->sel)
            for (uint16_t v : s) put_u16_be(raw, v);
        isi.push_back(mesin::zlib_deflate(raw, 9));
    }
    Bytes b = {'P', 'W', 'P', 'E', 'T', 'A', '1', 0};
    put_u32_be(b, (uint32_t)peta.size());
    // 12 bytes of magic and count, then 14 per map: three 16-bit and two 32-bit fields. With two
    // maps the first payload starts at 40.
    uint32_t pos = 12 + 14 * (uint32_t)peta.size();
    for (size_t i = 0; i < peta.size(); ++i) {
        put_u16_be(b, (uint32_t)peta[i]->id);
        put_u16_be(b, (uint32_t)peta[i]->lebar);
        put_u16_be(b, (uint32_t)peta[i]->tinggi);
        put_u32_be(b, pos);
        put_u32_be(b, (uint32_t)isi[i].size());
        pos += (uint32_t)isi[i].size();
    }
    for (const auto& x : isi) put_bytes(b, x);
    return b;
}

Bytes buat_pwmini(const std::vector<GambarMini>& gambar) {
    Bytes b = {'P', 'W', 'M', 'I', 'N', 'I', '1', 0};
    put_u32_be(b, (uint32_t)gambar.size());
    // Each entry takes 19 bytes: three 16-bit fields, one byte and three 32-bit fields.
    uint32_t pos = 12 + 19 * (uint32_t)gambar.size();
    for (const auto& g : gambar) {
        put_u16_be(b, (uint32_t)g.id);
        put_u16_be(b, (uint32_t)g.lebar);
        put_u16_be(b, (uint32_t)g.tinggi);
        put_u8(b, (uint32_t)g.px_per_petak);
        put_u32_be(b, g.sidik);
        put_u32_be(b, pos);
        put_u32_be(b, (uint32_t)g.webp.size());
        pos += (uint32_t)g.webp.size();
    }
    for (const auto& g : gambar) put_bytes(b, g.webp);
    return b;
}

// Only the cell values enter the hash, in stored order; the map's number and size do not.
uint32_t sidik_isi(const PetaMentah& p) {
    std::vector<int64_t> v;
    v.reserve(p.sel.size() * 3);
    for (const auto& s : p.sel)
        for (uint16_t x : s) v.push_back(x);
    return mesin::hash32(v);
}

// Replaces an existing file. The folder must already exist, or the open fails and the result is
// false.
bool tulis_berkas(const std::filesystem::path& p, const Bytes& b) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write((const char*)b.data(), (std::streamsize)b.size());
    return (bool)f;
}

uint32_t hash_titik(int x, int y, uint32_t benih) {
    // Unsigned arithmetic wraps, so negative positions are fine too.
    uint32_t h = benih * 0x9E3779B1u ^ (uint32_t)x * 0x85EBCA77u ^ (uint32_t)y * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

}  // namespace data
