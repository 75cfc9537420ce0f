/*
 * Loads the whole map pack into memory, indexes it by map number, and inflates single maps when
 * asked. cari is the gate: isi and isi_di_latar both go through it before _kembangkan slices the
 * data, and susun then turns the inflated bytes into cells and checksummed chunks. The pack bytes
 * sit behind a shared pointer to const, which lets a worker task keep them alive independently of
 * this object.
 */
#include "aset/qvpeta.h"

#include <algorithm>
#include <cstring>

#include "aset/pembaca.h"
#include "mesin/crc_peta.h"
#include "mesin/digest.h"
#include "mesin/files.h"
#include "mesin/log.h"

namespace aset {

namespace {
constexpr char MAGIC[8] = {'P', 'W', 'P', 'E', 'T', 'A', '1', 0};
constexpr size_t ENTRI = 14;
}  // namespace

std::optional<QvPeta> QvPeta::muat(const std::filesystem::path& folder) {
    auto data = mesin::read_file(folder / "peta.pwpeta");
    if (!data) return std::nullopt;
    return dari_bytes(std::move(*data));
}

std::optional<QvPeta> QvPeta::dari_bytes(std::vector<uint8_t> data) {
    // 12 bytes are the 8-byte magic and the 4-byte count.
    if (data.size() < 12 || std::memcmp(data.data(), MAGIC, 8) != 0) return std::nullopt;
    QvPeta pak;
    Pembaca p(data, 8);
    uint32_t n = p.u32_be();
    for (uint32_t i = 0; i < n && p.cukup(ENTRI); ++i) {
        int id = p.u16_be();
        Entri e;
        e.lebar = p.u16_be();
        e.tinggi = p.u16_be();
        e.offset = p.u32_be();
        e.panjang = p.u32_be();
        pak._indeks[id] = e;  // a later entry of the same number wins
    }
    mesin::tabel_crc_peta();  // the shared table is complete before any task
    // Moved only after the index loop, because the reader p works on data.
    pak._data = std::make_shared<const std::vector<uint8_t>>(std::move(data));
    mesin::log_line(mesin::strf("[peta] paket susunan peta: %d peta", (int)pak._indeks.size()));
    return pak;
}

std::optional<QvPeta::Entri> QvPeta::cari(int id, int lebar, int tinggi) const {
    auto it = _indeks.find(id);
    if (it == _indeks.end()) return std::nullopt;
    const Entri& e = it->second;
    if (e.lebar != lebar || e.tinggi != tinggi || lebar <= 0 || tinggi <= 0) return std::nullopt;
    // Two 16-bit sides can multiply past the int range, so the product is 64-bit. 2048x2048 is
    // exactly MAKS_SEL and passes; 2049x2048 is refused.
    if ((int64_t)lebar * tinggi > MAKS_SEL) {
        mesin::log_line(mesin::strf("[peta] #%d terlalu besar untuk paket: %dx%d", id, lebar, tinggi));
        return std::nullopt;
    }
    if ((uint64_t)e.offset + e.panjang > _data->size()) return std::nullopt;
    return e;
}

// Does not check the range itself: e must come from cari, which proved that offset + panjang lies
// inside the data. Each cell takes 6 bytes, three 16-bit values, and any other inflated size gives
// an empty result.
std::vector<uint8_t> QvPeta::_kembangkan(std::span<const uint8_t> data, const Entri& e) {
    size_t ukuran = (size_t)e.lebar * e.tinggi * 6;
    auto hasil = mesin::zlib_inflate(data.subspan(e.offset, e.panjang), ukuran);
    if (!hasil || hasil->size() != ukuran) return {};
    return std::move(*hasil);
}

std::vector<uint8_t> QvPeta::isi(int id, int lebar, int tinggi) const {
    auto e = cari(id, lebar, tinggi);
    return e ? _kembangkan(*_data, *e) : std::vector<uint8_t>();
}

int QvPeta::checksum(std::span<const int32_t> nilai) { return mesin::crc_peta(nilai); }

SusunanPeta QvPeta::susun(std::span<const uint8_t> isi, int lebar, int tinggi) {
    SusunanPeta r;
    if (lebar <= 0 || tinggi <= 0 || (int64_t)lebar * tinggi > MAKS_SEL) return r;
    r.lebar = lebar;
    r.tinggi = tinggi;
    size_t n = (size_t)lebar * tinggi;
    r.sel.assign(n, SelPeta{0, 0, 0});
    // Only whole cells count: 20 bytes fill three cells and the last 2 bytes are dropped.
    size_t penuh = std::min(n, isi.size() / 6);
    const uint8_t* d = isi.data();
    for (size_t i = 0; i < penuh; ++i, d += 6)
        r.sel[i] = {(uint16_t)((d[0] << 8) | d[1]), (uint16_t)((d[2] << 8) | d[3]), (uint16_t)((d[4] << 8) | d[5])};

    std::vector<int32_t> nilai;
    nilai.reserve(LEBAR_POTONGAN * TINGGI_POTONGAN * 3);
    r.validasi.reserve((size_t)((lebar + LEBAR_POTONGAN - 1) / LEBAR_POTONGAN) *
                       ((tinggi + TINGGI_POTONGAN - 1) / TINGGI_POTONGAN));
    // Chunks run left to right, then top to bottom, and those at the right and bottom edges are
    // cut to the map. A 40x20 map gives widths 17, 17, 6 and heights 19, 1, so six chunks.
    for (int y0 = 0; y0 < tinggi; y0 += TINGGI_POTONGAN) {
        int h = std::min(TINGGI_POTONGAN, tinggi - y0);
        for (int x0 = 0; x0 < lebar; x0 += LEBAR_POTONGAN) {
            int w = std::min(LEBAR_POTONGAN, lebar - x0);
            nilai.clear();
            for (int y = y0; y < y0 + h; ++y) {
                // Points at the chunk's first cell in row y; the checksum takes the values row by
                // row, three per cell.
                const SelPeta* baris = r.sel.data() + (size_t)y * lebar + x0;
                for (int x = 0; x < w; ++x)
                    for (uint16_t v : baris[x]) nilai.push_back(v);
            }
            r.validasi.push_back({x0, y0, w, h, checksum(nilai)});
        }
    }
    return r;
}

bool QvPeta::isi_di_latar(mesin::Tasks& tasks, const mesin::TaskKey& kunci, int id, int lebar, int tinggi,
                          std::function<void(uint64_t, SusunanPeta&&)> selesai) const {
    auto e = cari(id, lebar, tinggi);
    if (!e) return false;
    // The lambda holds a copy of the entry and receives the bytes as a shared pointer, so it never
    // refers back to this QvPeta.
    tasks.start<std::shared_ptr<const std::vector<uint8_t>>, SusunanPeta>(
        kunci, _data,
        [e = *e](std::shared_ptr<const std::vector<uint8_t>>& data) {
            std::vector<uint8_t> isi = _kembangkan(*data, e);
            return isi.empty() ? SusunanPeta() : susun(isi, e.lebar, e.tinggi);
        },
        std::move(selesai));
    return true;
}

}  // namespace aset
