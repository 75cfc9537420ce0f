/*
 * Reads the minimap pack in two stages: the index first, single pictures later. muat fetches the
 * header and index from disk and passes them to dari_bytes, so files and memory share one parser,
 * and then records the folder. entri finds the position and length that baca_gambar takes;
 * baca_gambar is static and opens its own file, so it shares no state with the pack object.
 */
#include "aset/qvpaketminimap.h"

#include <algorithm>
#include <cstring>

#include "aset/pembaca.h"
#include "mesin/files.h"
#include "mesin/log.h"

namespace aset {

namespace {

constexpr uint8_t MAGIC[8] = {'P', 'W', 'M', 'I', 'N', 'I', '1', 0};

}  // namespace

std::optional<QvPaketMinimap> QvPaketMinimap::dari_bytes(std::span<const uint8_t> data) {
    if (data.size() < UKURAN_KEPALA || std::memcmp(data.data(), MAGIC, sizeof MAGIC) != 0) return std::nullopt;
    Pembaca r(data, sizeof MAGIC);
    const uint32_t n = r.u32_be();
    QvPaketMinimap p;
    // The count is the file's word: only the entries that are there are read.
    p._entri.reserve(std::min<size_t>(n, r.sisa() / UKURAN_ENTRI));
    // With a count of 5 but 40 bytes after the header, two entries (38 bytes) are read and the
    // last 2 bytes are ignored.
    for (uint32_t i = 0; i < n && r.cukup(UKURAN_ENTRI); ++i) {
        Entri e;
        e.id = r.u16_be();
        e.lebar = r.u16_be();
        e.tinggi = r.u16_be();
        e.px_per_petak = r.u8();
        e.sidik = r.u32_be();
        e.posisi = r.u32_be();
        e.panjang = r.u32_be();
        p._entri.push_back(e);
    }
    return p;
}

std::optional<QvPaketMinimap> QvPaketMinimap::muat(const std::filesystem::path& folder) {
    mesin::File f;
    if (!f.open(folder / NAMA_BERKAS)) return std::nullopt;
    std::vector<uint8_t> kepala = f.read_at(0, UKURAN_KEPALA);
    if (kepala.size() < UKURAN_KEPALA || std::memcmp(kepala.data(), MAGIC, sizeof MAGIC) != 0) return std::nullopt;
    Pembaca r(kepala, sizeof MAGIC);
    const uint64_t n = r.u32_be();
    // The full 12-byte header was read above, so the subtraction cannot wrap; the file size caps a
    // false count.
    const uint64_t muat_entri = std::min<uint64_t>(n, (f.size() - UKURAN_KEPALA) / UKURAN_ENTRI);
    std::vector<uint8_t> b = f.read_at(0, (size_t)(UKURAN_KEPALA + muat_entri * UKURAN_ENTRI));
    auto p = dari_bytes(b);
    if (!p) return std::nullopt;
    p->_folder = folder;
    mesin::log_line(mesin::strf("[minimap] paket gambar minimap: %d peta", (int)p->_entri.size()));
    return p;
}

// The first match in file order wins.
std::optional<QvPaketMinimap::Entri> QvPaketMinimap::entri(int id, int lebar, int tinggi) const {
    for (const Entri& e : _entri)
        if (e.id == id && e.lebar == lebar && e.tinggi == tinggi) return e;
    return std::nullopt;
}

std::optional<mesin::Image> QvPaketMinimap::baca_gambar(const std::filesystem::path& path, uint32_t posisi,
                                                        uint32_t panjang) {
    mesin::File f;
    // The sum is made in 64 bits: in 32 bits, position 4294967295 plus length 2 would wrap to 1
    // and pass.
    if (panjang == 0 || !f.open(path) || (uint64_t)posisi + panjang > f.size()) return std::nullopt;
    std::vector<uint8_t> b = f.read_at(posisi, panjang);
    if (b.size() != panjang) return std::nullopt;
    mesin::Image img = mesin::Image::decode_webp(b);
    if (img.empty()) return std::nullopt;
    return img;
}

}  // namespace aset
