/*
 * Reads archives, EPF frames and tile tables from bytes, and builds tile textures from them on
 * demand. The constructor loads the palettes and tables out of "tile.dat"; afterwards a tile
 * number selects an EPF file and a frame in it, the table selects a palette, and petakan turns the
 * indexes into RGBA. Sets are numbered 0 ("tile", drawn whole) and 1 ("tilec", drawn through a
 * mask), and these numbers index the per-set arrays. The tile methods fill shared caches without a
 * lock, so one instance must not be used by several threads at once.
 */
#include "aset/qvassets.h"

#include <algorithm>
#include <cstring>

#include "aset/pembaca.h"
#include "mesin/clock.h"
#include "mesin/log.h"

namespace aset {

std::atomic<int64_t> QvAssets::gambar_dibuat{0};
std::atomic<int64_t> QvAssets::usec_gambar{0};

namespace {

// An entry is a 4-byte position followed by the 13-byte name.
constexpr size_t ENTRI_DIR = 17;
constexpr size_t PANJANG_NAMA = 13;

std::string nama_entri(std::span<const uint8_t> b) {
    std::string s;
    for (uint8_t c : b) {
        // A name that fills all 13 bytes has no terminator and is taken whole.
        if (c == 0) break;
        s += (char)((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
    }
    return s;
}

std::string huruf_kecil(std::string_view s) {
    std::string r(s);
    for (auto& c : r)
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    return r;
}

// Positions and names of the directory entries that lie inside `data`.
struct BarisDir {
    uint32_t pos;
    std::string nama;
};
std::vector<BarisDir> baca_baris_dir(std::span<const uint8_t> data) {
    std::vector<BarisDir> hasil;
    Pembaca p(data);
    uint32_t n = p.u32();
    // The count comes from the file, so the loop also ends when no whole entry remains; an
    // inflated count costs nothing.
    for (uint32_t i = 0; i < n && p.cukup(ENTRI_DIR); ++i) {
        uint32_t pos = p.u32();
        hasil.push_back({pos, nama_entri(p.bytes(PANJANG_NAMA))});
    }
    return hasil;
}

// Leaves one entry per name: a name seen again gives its first place the
// last entry's bytes. Returns the entry numbers sorted by name.
std::vector<uint32_t> satukan_nama(std::vector<EntriDat>& semua) {
    // Stable, so the first entry of a name leads its run.
    std::vector<uint32_t> urut(semua.size());
    // For the names a, b, a the sorted numbers are 0, 2, 1. Entry 2 is marked as a repeat, entry 0
    // takes its bytes, and the result is the two entries a, b with the order 0, 1.
    for (uint32_t i = 0; i < (uint32_t)urut.size(); ++i) urut[i] = i;
    std::stable_sort(urut.begin(), urut.end(), [&](uint32_t x, uint32_t y) { return semua[x].nama < semua[y].nama; });
    std::vector<bool> ganda(semua.size(), false);
    for (size_t k = 0; k < urut.size();) {
        size_t akhir = k + 1;
        while (akhir < urut.size() && semua[urut[akhir]].nama == semua[urut[k]].nama) ganda[urut[akhir++]] = true;
        // This must run before entries are moved below, while the numbers in urut still refer to
        // the old places.
        semua[urut[k]].isi = semua[urut[akhir - 1]].isi;
        k = akhir;
    }
    // The repeats go in place; baru[i] is the place entry i moves to.
    std::vector<uint32_t> baru(semua.size(), 0);
    uint32_t n = 0;
    for (uint32_t i = 0; i < (uint32_t)semua.size(); ++i) {
        if (ganda[i]) continue;
        baru[i] = n;
        // Skipping n == i avoids moving an entry onto itself, which could lose its name.
        if (n != i) semua[n] = std::move(semua[i]);
        ++n;
    }
    semua.resize(n);
    // Repeats are removed while the numbers are still old ones, since ganda is indexed by old
    // place; only then are they translated.
    std::erase_if(urut, [&](uint32_t i) { return ganda[i]; });
    for (uint32_t& i : urut) i = baru[i];
    return urut;
}

// The result indexes _palet, _tbl and NAMA_SET, so callers must turn away -1 first.
int set_dari(std::string_view prefix) {
    if (prefix == "tile") return 0;
    if (prefix == "tilec") return 1;
    return -1;
}

const char* NAMA_SET[2] = {"tile", "tilec"};

// Copying the bytes keeps their order in memory, so writing the number back with memcpy yields the
// same RGBA bytes.
uint32_t kemas(mesin::Rgba c) {
    uint32_t v;
    std::memcpy(&v, &c, 4);
    return v;
}

// out[i] = t[in[i]] as packed RGBA, for the pixels whose mask byte is
// non-zero (all of them without a mask; the others are left as they are,
// transparent in a new image). Four indexes per load.
void petakan(const uint8_t* in, const uint8_t* m, uint8_t* out, size_t n, const uint32_t* t) {
    size_t i = 0;
    if (m) {
        for (; i + 4 <= n; i += 4) {
            uint32_t x, k;
            std::memcpy(&x, in + i, 4);
            std::memcpy(&k, m + i, 4);
            if (k == 0) continue;
            // The lowest byte of x is taken as the first pixel, which holds on little-endian
            // machines.
            uint32_t v[4] = {t[x & 0xff], t[(x >> 8) & 0xff], t[(x >> 16) & 0xff], t[x >> 24]};
            // 0u - 1 is all ones and 0u - 0 is zero, so this keeps or clears a colour without a
            // branch. Cleared pixels in a mixed group are written as 0, so out must start zeroed
            // for them to count as untouched.
            for (int j = 0; j < 4; ++j) v[j] &= 0u - (uint32_t)(((k >> (8 * j)) & 0xff) != 0);
            std::memcpy(out + 4 * i, v, 16);
        }
        for (; i < n; ++i)
            if (m[i]) std::memcpy(out + 4 * i, &t[in[i]], 4);
        return;
    }
    for (; i + 4 <= n; i += 4) {
        uint32_t x;
        std::memcpy(&x, in + i, 4);
        uint32_t v0 = t[x & 0xff], v1 = t[(x >> 8) & 0xff], v2 = t[(x >> 16) & 0xff], v3 = t[x >> 24];
        std::memcpy(out + 4 * i, &v0, 4);
        std::memcpy(out + 4 * i + 4, &v1, 4);
        std::memcpy(out + 4 * i + 8, &v2, 4);
        std::memcpy(out + 4 * i + 12, &v3, 4);
    }
    for (; i < n; ++i) std::memcpy(out + 4 * i, &t[in[i]], 4);
}

// Indexes past the end of a short palette become 0, which is fully transparent.
void isi_tabel(std::array<uint32_t, 256>& t, const Palet& palet) {
    for (int i = 0; i < 256; ++i) t[i] = i < (int)palet.size() ? kemas(palet[i]) : 0u;
}

}  // namespace

// ---- Archives ---------------------------------------------------------------

std::optional<std::span<const uint8_t>> ArsipDat::cari(std::string_view nama) const {
    // Stored names are folded the same way (ASCII letters only), and the binary search depends on
    // _urut being sorted by exactly those names.
    const std::string kunci = huruf_kecil(nama);
    auto it = std::lower_bound(_urut.begin(), _urut.end(), kunci,
                               [this](uint32_t i, const std::string& k) { return _entri[i].nama < k; });
    if (it == _urut.end() || _entri[*it].nama != kunci) return std::nullopt;
    return _entri[*it].isi;
}

ArsipDat QvAssets::parse_dat(std::span<const uint8_t> data) {
    return parse_dat(std::vector<uint8_t>(data.begin(), data.end()));
}

ArsipDat QvAssets::parse_dat(std::vector<uint8_t> data) {
    ArsipDat arsip;
    // The buffer lives on the heap behind a shared pointer, so the views made below stay valid
    // when the archive is moved or copied.
    auto berkas = std::make_shared<const std::vector<uint8_t>>(std::move(data));
    const std::span<const uint8_t> b(*berkas);
    auto baris = baca_baris_dir(b);
    std::vector<EntriDat> semua;
    semua.reserve(baris.empty() ? 0 : baris.size() - 1);
    // An entry has no length of its own: it ends where the next one starts. The last row therefore
    // only closes the one before it, and n rows give at most n - 1 files.
    for (size_t i = 0; i + 1 < baris.size(); ++i) {
        uint32_t a = baris[i].pos, z = baris[i + 1].pos;
        if (a > z || z > b.size()) continue;  // outside the file: dropped
        semua.push_back({std::move(baris[i].nama), b.subspan(a, z - a)});
    }
    baris = {};
    // Moving the vector afterwards leaves the order of its entries alone, so the sorted numbers
    // remain right.
    arsip._urut = satukan_nama(semua);
    arsip._entri = std::move(semua);
    arsip._berkas = std::move(berkas);
    return arsip;
}

ArsipDat QvAssets::read_dat(const std::filesystem::path& path) {
    auto data = mesin::read_file(path);
    if (!data) {
        std::string baris = "[aset] tidak bisa membuka ";
        baris += mesin::path_to_utf8(path);
        mesin::log_line(baris);
        // The caller gets an empty archive, the same result as for a file without usable entries.
        return {};
    }
    return parse_dat(std::move(*data));
}

// Here data may hold just the directory, so positions are checked against the full file size
// passed in. Unlike parse_dat, repeated names are all kept.
std::vector<EntriDir> QvAssets::parse_direktori_dat(std::span<const uint8_t> data, uint64_t ukuran_berkas) {
    std::vector<EntriDir> hasil;
    auto baris = baca_baris_dir(data);
    for (size_t i = 0; i + 1 < baris.size(); ++i) {
        uint32_t a = baris[i].pos, b = baris[i + 1].pos;
        if (a > b || b > ukuran_berkas) continue;
        hasil.push_back({baris[i].nama, a, b - a});
    }
    return hasil;
}

std::vector<EntriDir> QvAssets::baca_direktori_dat(mesin::File& f) {
    if (!f.is_open()) return {};
    auto kepala = f.read_at(0, 4);
    Pembaca p(kepala);
    uint64_t n = p.u32();
    if (!p.ok()) return {};
    // The count is limited by what the file could hold before it sizes a read. For a file of 1000
    // bytes and a huge count this gives 4 + 59 * 17 = 1007, which the next line cuts to 1000.
    uint64_t panjang = 4 + std::min<uint64_t>(n, f.size() / ENTRI_DIR + 1) * ENTRI_DIR;
    auto dir = f.read_at(0, (size_t)std::min<uint64_t>(panjang, f.size()));
    return parse_direktori_dat(dir, f.size());
}

std::vector<uint8_t> QvAssets::baca_entri_pertama(const std::filesystem::path& path) {
    mesin::File f;
    if (!f.open(path)) return {};
    // Two rows are enough, because the second one's position ends the first entry. baca_baris_dir
    // stops after them even when the count is larger, as the buffer ends there.
    auto dir = f.read_at(0, 4 + 2 * ENTRI_DIR);
    auto baris = baca_baris_dir(dir);
    if (baris.size() < 2) return {};
    uint32_t a = baris[0].pos, b = baris[1].pos;
    if (a > b || b > f.size()) return {};
    auto isi = f.read_at(a, b - a);
    // A short read gives nothing rather than a cut-off entry.
    if (isi.size() != b - a) return {};
    return isi;
}

// ---- EPF --------------------------------------------------------------------

QvAssets::Epf::Epf(std::vector<uint8_t> bytes) : _b(std::move(bytes)) {
    // The frame table starts 12 bytes plus the number at byte 8 into the file. The sum is kept in
    // 64 bits so that a large number cannot wrap to a position inside the buffer. With a header
    // that is too short the failed reads give 0, and the bounds checks in _frame and topeng deal
    // with the rest.
    Pembaca p(_b);
    count = p.u16();
    p.seek(8);
    uint32_t l = p.u32();
    _tabel = 12 + (uint64_t)l;
}

// A table record is 16 bytes: top, left, bottom and right as 16-bit numbers, then the pixel
// position and the mask position as 32-bit numbers. Edges 10, 5, 34, 53 give a frame 48 wide and
// 24 high at left 5, top 10. An index or record out of bounds gives an empty frame at (0, 0).
FrameEpf QvAssets::Epf::_frame(int i, bool bertanda) const {
    FrameEpf f;
    if (i < 0 || i >= count) return f;
    uint64_t pos = _tabel + 16 * (uint64_t)i;
    if (pos + 16 > _b.size()) return f;
    Pembaca p(_b, (size_t)pos);
    int e[4];
    // The same bits differ by reading: 0xFFF6 is -10 signed and 65526 unsigned.
    for (int& v : e) v = bertanda ? (int)p.s16() : (int)p.u16();
    uint32_t pos_piksel = p.u32();
    int top = e[0], left = e[1], bottom = e[2], right = e[3];
    f.left = left;
    f.top = top;
    f.width = right - left;
    f.height = bottom - top;
    // Left and top are already set, so a frame without pixels still reports its offset.
    if (f.kosong()) return f;
    // The view is cut at the end of the file and can be shorter than width * height, so users must
    // go by its size.
    f.piksel = potong(_b, 12 + (uint64_t)pos_piksel, (uint64_t)f.width * (uint64_t)f.height);
    return f;
}

// The mask is a run-length stream per row: 0 ends the row, 1 to 128 skips that many pixels, and
// 129 to 255 marks v - 128 pixels opaque. In a row 10 wide, the bytes 3, 132, 0 leave pixels 0 to
// 2 clear, set 3 to 6 and leave 7 to 9 clear.
std::vector<uint8_t> QvAssets::Epf::topeng(int i, int width, int height) const {
    if (width <= 0 || height <= 0 || (int64_t)width * height > MAKS_PIKSEL) return {};
    size_t n = (size_t)width * (size_t)height;
    uint64_t pos = _tabel + 16 * (uint64_t)i;
    // Without a table record there is no mask to follow, so the whole frame counts as opaque.
    if (i < 0 || i >= count || pos + 16 > _b.size()) return std::vector<uint8_t>(n, 1);
    std::vector<uint8_t> m(n, 0);
    // Skips the four edges and the pixel position.
    Pembaca p(_b, (size_t)pos + 12);
    uint32_t pos_topeng = p.u32();
    // The limit fits a row made of one-pixel runs plus its closing 0.
    auto s = potong(_b, 12 + (uint64_t)pos_topeng, (uint64_t)height * ((uint64_t)width + 1));
    size_t k = 0;
    for (int y = 0; y < height; ++y) {
        uint8_t* baris = m.data() + (size_t)y * width;
        int64_t x = 0;
        while (true) {
            if (k >= s.size()) return m;  // stream ends: the rest stays transparent
            uint8_t v = s[k++];
            if (v == 0) break;
            if (v >= 129) {
                // Clipping keeps a run that is too long from spilling into the next row or past
                // the buffer; x itself still advances by the full run.
                int64_t akhir = std::min<int64_t>(x + (v - 128), width);
                for (int64_t c = x; c < akhir; ++c) baris[c] = 1;
                x += v - 128;
            } else {
                x += v;
            }
        }
    }
    return m;
}

// ---- Indexed to RGBA ----------------------------------------------------------

mesin::Image QvAssets::gambar_indeks(std::span<const uint8_t> piksel, int width, int height, const Palet& palet,
                                     std::optional<std::span<const uint8_t>> topeng, bool penuh) {
    int64_t mulai = mesin::Clock::usec();
    mesin::Image img;
    if (width > 0 && height > 0 && (int64_t)width * height <= MAKS_PIKSEL) {
        img = mesin::Image(width, height);
        uint32_t tabel[256];
        for (int i = 0; i < 256; ++i) tabel[i] = i < (int)palet.size() ? kemas(palet[i]) : 0u;
        // With a mask or penuh, index 0 is an ordinary colour and keeps its palette entry.
        if (!topeng && !penuh) tabel[0] = 0;
        // The count is cut to the shorter of picture, bytes and mask, which petakan relies on
        // since it checks no bounds.
        size_t n = std::min((size_t)width * (size_t)height, piksel.size());
        const uint8_t* m = nullptr;
        if (topeng) {
            n = std::min(n, topeng->size());
            m = topeng->data();
        }
        petakan(piksel.data(), m, img.data(), n, tabel);
    } else if (width > 0 && height > 0) {
        mesin::log_line(mesin::strf("[aset] gambar terlalu besar: %dx%d", width, height));
    }
    // The count rises on each call, also when the image stays empty. Relaxed order is enough
    // because these are mere tallies that guard no other data.
    gambar_dibuat.fetch_add(1, std::memory_order_relaxed);
    usec_gambar.fetch_add(mesin::Clock::usec() - mulai, std::memory_order_relaxed);
    return img;
}

// ---- Tile tables -------------------------------------------------------------

std::vector<PaletTile> QvAssets::read_pal_tile(std::span<const uint8_t> data) { return pindai_palet(data, 4); }

std::vector<uint16_t> QvAssets::baca_tbl(std::span<const uint8_t> data) {
    std::vector<uint16_t> hasil;
    Pembaca p(data);
    uint32_t n = p.u32();
    // Stops at the end of the data, so a table that is cut short simply has fewer entries.
    for (uint32_t i = 0; i < n && p.cukup(2); ++i) hasil.push_back(p.u16());
    return hasil;
}

std::vector<std::vector<int>> QvAssets::baca_sobj(std::span<const uint8_t> data) {
    std::vector<std::vector<int>> hasil;
    Pembaca p(data);
    uint32_t n = p.u32();
    p.lewati(2);
    // Seven bytes are the smallest record: six skipped ones and the height.
    for (uint32_t i = 0; i < n && p.cukup(7); ++i) {
        p.lewati(6);
        int h = p.u8();
        // A record whose tiles are cut off is dropped together with all that follows, so the
        // objects before it keep their numbers.
        if (!p.cukup(2 * (size_t)h)) break;
        std::vector<int> tiles;
        tiles.reserve(h);
        for (int k = 0; k < h; ++k) tiles.push_back(p.u16());
        hasil.push_back(std::move(tiles));
    }
    return hasil;
}

// ---- The tile reader -----------------------------------------------------------

QvAssets::QvAssets(std::filesystem::path folder) : _folder(std::move(folder)) {
    auto path = _folder / "tile.dat";
    if (!mesin::exists(path)) return;
    // The archive is local to the constructor; the tables are parsed into containers of their own,
    // so no view into it outlives this scope.
    ArsipDat arsip = read_dat(path);
    _siap = !arsip.empty();
    if (auto b = arsip.cari("tile.pal")) _palet[0] = read_pal_tile(*b);
    if (auto b = arsip.cari("tilec.pal")) _palet[1] = read_pal_tile(*b);
    if (auto b = arsip.cari("tile.tbl")) _tbl[0] = baca_tbl(*b);
    if (auto b = arsip.cari("tilec.tbl")) _tbl[1] = baca_tbl(*b);
    if (auto b = arsip.cari("sobj.tbl")) _objek = baca_sobj(*b);
}

// The phase takes bits 0 to 7, the tile bits 8 to 39 and the set bit 40. Tile 5 at phase 3 gives 5
// * 256 + 3 = 1283, plus 2^40 for "tilec".
uint64_t QvAssets::_kunci_tile(std::string_view prefix, int tile, int fase) {
    uint64_t c = prefix == "tilec" ? (1ull << 40) : 0;
    return c | ((uint64_t)(uint32_t)tile << 8) | (uint64_t)(fase & 255);
}

const std::vector<PaletTile>& QvAssets::palet_tile(std::string_view prefix) const {
    // Static, so that the reference returned for an unknown prefix stays valid.
    static const std::vector<PaletTile> kosong;
    int set = set_dari(prefix);
    return set < 0 ? kosong : _palet[set];
}

const QvAssets::Epf* QvAssets::_epf_tile(int set, int tile) {
    // Tile 4321 of set 0 lies in "tile2.epf" as frame 321. Callers have already refused negative
    // tiles.
    int nomor = tile / FRAMES_PER_EPF;
    auto key = std::make_pair(set, nomor);
    auto it = _epf.find(key);
    if (it != _epf.end()) return it->second.get();
    std::string nama = NAMA_SET[set];
    nama += std::to_string(nomor);
    nama += ".epf";
    auto data = mesin::read_file(_folder / nama);
    if (!data) return nullptr;  // not remembered: tried again next time
    // The map owns the Epf through a pointer, so its address, and the frame views into it, hold
    // while more files are added.
    auto& slot = _epf[key];
    slot = std::make_unique<Epf>(std::move(*data));
    return slot.get();
}

int QvAssets::_nomor_palet(int set, int tile) const {
    const auto& t = _tbl[set];
    // The top bit of a table value is not part of the palette number. A tile beyond the table uses
    // palette 0.
    return tile >= 0 && tile < (int)t.size() ? (t[tile] & 0x7fff) : 0;
}

const Palet* QvAssets::_palet_fase(int set, int palet, int fase) {
    const auto& daftar = _palet[set];
    if (palet < 0 || palet >= (int)daftar.size()) return nullptr;
    const PaletTile& dasar = daftar[palet];
    // Phases repeat after 256, so -1 becomes 255 and the phase fits the 8 bits it has in the key.
    fase = (int)mod_positif(fase, 256);
    if (dasar.rentang.empty() || fase == 0) return &dasar.warna;
    uint64_t key = ((uint64_t)set << 40) | ((uint64_t)palet << 8) | (uint64_t)fase;
    auto it = _palet_fase_cache.find(key);
    if (it != _palet_fase_cache.end()) return &it->second;
    // Colours are read from the base and written to a copy, as rotating in place would read
    // entries already replaced. For the range 10 to 13 at phase 1, indexes 10, 11, 12, 13 take the
    // colours of 11, 12, 13, 10.
    Palet p = dasar.warna;
    for (auto [a, b] : dasar.rentang) {
        int n = b - a + 1;
        // A single colour cannot cycle, and a reversed range could make n zero, which must not
        // reach the modulo.
        if (n < 2) continue;
        for (int k = 0; k < n; ++k) {
            int src = a + (k + fase) % n;
            if (a + k < (int)p.size() && src < (int)dasar.warna.size()) p[a + k] = dasar.warna[src];
        }
    }
    // References into an unordered_map survive later insertions, so the pointer stays good.
    return &_palet_fase_cache.emplace(key, std::move(p)).first->second;
}

// Packed colours at phase 0, kept per palette so that tile_image need not pack them for each tile.
const std::array<uint32_t, 256>* QvAssets::_tabel_warna(int set, int palet) {
    const auto& daftar = _palet[set];
    if (palet < 0 || palet >= (int)daftar.size()) return nullptr;
    uint64_t key = ((uint64_t)set << 40) | (uint64_t)palet;
    auto it = _tabel_warna_cache.find(key);
    if (it != _tabel_warna_cache.end()) return &it->second;
    std::array<uint32_t, 256> t;
    isi_tabel(t, daftar[palet].warna);
    return &_tabel_warna_cache.emplace(key, t).first->second;
}

// The number of phases is the length of the longest range: ranges 16 to 19 and 32 to 39 give 8.
// Without ranges, or for a tile beyond the table, it is 1.
int QvAssets::fase_maksimum(std::string_view prefix, int tile) {
    int set = set_dari(prefix);
    if (set < 0 || tile < 0) return 1;
    uint64_t key = _kunci_tile(prefix, tile, 0);
    auto it = _fase_maks.find(key);
    if (it != _fase_maks.end()) return it->second;
    int hasil = 1;
    if (tile < (int)_tbl[set].size()) {
        int p = _nomor_palet(set, tile);
        if (p < (int)_palet[set].size())
            for (auto [a, b] : _palet[set][p].rentang) hasil = std::max(hasil, b - a + 1);
    }
    _fase_maks.emplace(key, hasil);
    return hasil;
}

std::shared_ptr<mesin::Texture> QvAssets::tile_texture(std::string_view prefix, int tile, int fase) {
    int set = set_dari(prefix);
    if (set < 0 || tile < 0) return nullptr;
    fase = (int)mod_positif(fase, 256);
    uint64_t key = _kunci_tile(prefix, tile, fase);
    if (auto it = _tex.find(key); it != _tex.end()) return it->second;
    for (auto& lama : _tex_lama) {
        if (auto it = lama.find(key); it != lama.end()) {
            // A texture found in an older generation is also entered in the current one, so it
            // outlives the dropping of the old one. Both share the same texture.
            _tex.emplace(key, it->second);
            return it->second;
        }
    }
    const Epf* epf = _epf_tile(set, tile);
    if (!epf) return nullptr;
    FrameEpf f = epf->frame(tile % FRAMES_PER_EPF);
    // The offset is the same for all phases, so it is stored under the phase-0 key; emplace leaves
    // an existing value alone.
    _offset.emplace(_kunci_tile(prefix, tile, 0), mesin::Vec2((float)f.left, (float)f.top));
    std::shared_ptr<mesin::Texture> tex;
    const Palet* palet = f.kosong() ? nullptr : _palet_fase(set, _nomor_palet(set, tile), fase);
    if (palet) {
        mesin::Image img;
        if (set == 1) {
            auto m = epf->topeng(tile % FRAMES_PER_EPF, f.width, f.height);
            img = gambar_indeks(f.piksel, f.width, f.height, *palet, std::span<const uint8_t>(m), false);
        } else {
            img = gambar_indeks(f.piksel, f.width, f.height, *palet, std::nullopt, true);
        }
        if (!img.empty()) tex = mesin::Texture::from_image(std::move(img));
    }
    // A null texture is stored too, so a tile without a picture is not decoded again.
    _tex.emplace(key, tex);
    return tex;
}

std::optional<mesin::Image> QvAssets::tile_image(std::string_view prefix, int tile) {
    int set = set_dari(prefix);
    if (set < 0 || tile < 0) return std::nullopt;
    const Epf* epf = _epf_tile(set, tile);
    if (!epf) return std::nullopt;
    int i = tile % FRAMES_PER_EPF;
    FrameEpf f = epf->frame(i);
    // The size is checked before the image is allocated, and topeng applies the same limit.
    if (f.kosong() || (int64_t)f.width * f.height > MAKS_PIKSEL) return std::nullopt;
    const auto* tabel = _tabel_warna(set, _nomor_palet(set, tile));
    if (!tabel) return std::nullopt;
    mesin::Image img(f.width, f.height);
    size_t n = std::min((size_t)f.width * (size_t)f.height, f.piksel.size());
    if (set == 1) {
        auto m = epf->topeng(i, f.width, f.height);
        petakan(f.piksel.data(), m.data(), img.data(), std::min(n, m.size()), tabel->data());
    } else {
        petakan(f.piksel.data(), nullptr, img.data(), n, tabel->data());
    }
    return img;
}

mesin::Vec2 QvAssets::tile_offset(std::string_view prefix, int tile) {
    int set = set_dari(prefix);
    if (set < 0 || tile < 0) return {};
    uint64_t key = _kunci_tile(prefix, tile, 0);
    if (auto it = _offset.find(key); it != _offset.end()) return it->second;
    const Epf* epf = _epf_tile(set, tile);
    // A missing file leaves no cached offset, so a later call looks for it again.
    if (!epf) return {};
    FrameEpf f = epf->frame(tile % FRAMES_PER_EPF);
    mesin::Vec2 o((float)f.left, (float)f.top);
    _offset.emplace(key, o);
    return o;
}

// Looks only at phase 0 and loads nothing. A tile known to have no picture also counts as ready,
// since its null entry is in the map.
bool QvAssets::tile_siap(std::string_view prefix, int tile) const {
    if (set_dari(prefix) < 0 || tile < 0) return false;
    uint64_t key = _kunci_tile(prefix, tile, 0);
    if (_tex.count(key)) return true;
    for (const auto& lama : _tex_lama)
        if (lama.count(key)) return true;
    return false;
}

// Builds all phases ahead of time, so that drawing them later finds them in the cache.
void QvAssets::siapkan_tile(std::string_view prefix, int tile) {
    int n = fase_maksimum(prefix, tile);
    for (int f = 0; f < n; ++f) tile_texture(prefix, tile, f);
}

std::vector<int> QvAssets::object_tiles(int objek) const {
    // Object numbers start at 1: object 1 is the first record of the table.
    if (objek < 1 || objek > (int)_objek.size()) return {};
    return _objek[objek - 1];
}

void QvAssets::ganti_peta_tile() {
    std::vector<Generasi> calon;
    // An empty current generation is not queued, so changing maps twice without drawing does not
    // push out older textures.
    if (!_tex.empty()) calon.push_back(std::move(_tex));
    for (auto& g : _tex_lama) calon.push_back(std::move(g));
    // A moved-from map has no guaranteed content, so it is replaced by a new one.
    _tex = Generasi();
    _tex_lama.clear();
    size_t jumlah = 0;
    for (size_t i = 0; i < calon.size(); ++i) {
        // The newest generation is kept whatever its size; older ones follow while there are fewer
        // than two and the sum stays within 8000. Sizes 5000 and 4000 keep only the first, while
        // 3000, 4000 and 500 keep the first two.
        if (i > 0 && ((int)_tex_lama.size() >= GENERASI_TEX || jumlah + calon[i].size() > (size_t)BATAS_TEX_LAMA))
            break;
        jumlah += calon[i].size();
        _tex_lama.push_back(std::move(calon[i]));
    }
}

std::vector<size_t> QvAssets::jumlah_tex_lama() const {
    std::vector<size_t> r;
    for (const auto& g : _tex_lama) r.push_back(g.size());
    return r;
}

}  // namespace aset
