// The minimap's picture of the current map: built from the tile images cell
// by cell within a time budget per frame, held in memory for the last few
// maps, stored as files in the per-user folder "minimap" for large maps,
// and taken ready-made from the data folder's minimap pack. A
// 32-bit fingerprint of the cells decides whether a stored picture still
// matches the live map.
//
// Everything here runs on the frame loop except the worker tasks, which only
// decode or encode pictures, build the mipmap levels and write or delete
// cache files; each result comes back with the map key it was started for
// and is dropped when that key is no longer the current map's.
//
// Sizes come from the server and are not trusted: a map whose cells exceed
// the cell store's limit, or whose picture would exceed the texture limit,
// gets no picture. Its fallback is one small texture of a pixel per (sampled)
// cell, built once per map with the same budget, never cached.
//
// The file cache's name carries, beside the map number, size and
// fingerprint, a tag of the tile data, so a data update that changes the
// tiles but not the cells rebuilds the picture; files are written under a
// temporary name and renamed, and the folder keeps at most
// BERKAS_CACHE_MAKS files (the oldest go). A cache file holds the picture
// with its mipmap levels, compressed with LZ4 (Image::encode_with_levels):
// loading it is a read and an unpack, several times cheaper than building
// the picture (a lossless WebP's decode and the levels made again cost
// more than the build itself).
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "aset/qvpaketminimap.h"
#include "mesin/digest.h"
#include "mesin/geom.h"
#include "mesin/image.h"
#include "mesin/signal.h"

namespace aset {
class QvAssets;
}
namespace dunia {
class Dunia;
}
namespace mesin {
class Texture;
}

namespace peta {

inline constexpr float PX = 5.0f;       // screen pixels per cell before zoom, lower bound
inline constexpr float PX_MAKS = 12.0f; // and upper bound
inline constexpr int TILE = 48;
inline constexpr int TILE_PX_MAKS = 12;
inline constexpr int SISI_MAKS = 2048;  // the picture side the cell size aims at
inline constexpr double JEDA = 0.25;    // seconds between redraws
inline constexpr int64_t ANGGARAN_USEC = 3000;
inline constexpr int SEL_PER_CEK = 2;
inline constexpr float ZOOM_MIN = 0.5f;
inline constexpr float ZOOM_MAKS = 4.0f;
inline constexpr int64_t PETAK_BESAR = 4000;  // cells from which a map counts as large
inline constexpr size_t CACHE_MEMORI = 3;
inline constexpr int VERSI_CACHE = 2;  // 1: lossless WebP without levels
inline constexpr double SEL_TENANG_DETIK = 1.5;
// The largest picture side made (every renderer here takes 8192).
inline constexpr int SISI_TEKSTUR_MAKS = 8192;
// Cells a picture may cover: the cell store's own limit.
inline constexpr int64_t SEL_MAKS = (int64_t)1 << 22;
inline constexpr size_t BERKAS_CACHE_MAKS = 32;

// Pixels per cell of a map's picture: 2048 / the longer side, 2 ... 12.
int tpx_untuk(int lebar, int tinggi);
// Whether a map of this size gets a picture (see the header comment).
bool gambar_boleh(int lebar, int tinggi);
// "%s:%dx%d" of title, width and height.
std::string kunci_peta(const std::string& judul, int lebar, int tinggi);
std::string teks_sidik(uint32_t sidik);
// The file cache: "v2_<map>_<w>x<h>_" names every file of one map and size;
// the rest of a name is "<fingerprint>_<tile tag>.lz4". A file of the same
// map and size from another version is replaced like an old one.
std::string awalan_berkas(int id, int lebar, int tinggi);
std::string nama_berkas(int id, int lebar, int tinggi, uint32_t sidik, uint32_t tag_tile);
// The fingerprint and tile tag of a file name with that prefix; none when
// the name is not one.
std::optional<std::pair<uint32_t, uint32_t>> baca_nama_berkas(const std::string& nama, const std::string& awalan);
// Whether the name is a cache file of that map and size, of any version.
bool berkas_peta_ini(const std::string& nama, int id, int lebar, int tinggi);
// A tag of the tile data of a data folder: the names, sizes and times of its
// tile files ("tile*").
uint32_t tag_tile_folder(const std::filesystem::path& folder);
// Removes the oldest files of the folder until at most `maks` are left.
void batasi_folder(const std::filesystem::path& folder, size_t maks);

// The last pictures by map key, the least recently stored first out.
struct EntriCache {
    std::shared_ptr<mesin::Texture> tex;
    float skala = 0;  // picture pixels per cell
    std::optional<uint32_t> sidik;
};
class CacheMemori {
public:
    explicit CacheMemori(size_t maks = CACHE_MEMORI) : _maks(maks) {}
    // Stores (or replaces) the key as the newest; a key over the limit drops the oldest.
    void simpan(const std::string& kunci, EntriCache e);
    const EntriCache* cari(const std::string& kunci) const;
    void hapus(const std::string& kunci);
    void kosongkan() { _isi.clear(); }
    // Keys, oldest first.
    std::vector<std::string> kunci() const;

private:
    size_t _maks;
    std::deque<std::pair<std::string, EntriCache>> _isi;
};

// Where a picture came from.
enum class Asal : uint8_t { MEMORI, BERKAS, PAKET, SUSUN };
const char* teks_asal(Asal a);

class GambarMinimap {
public:
    GambarMinimap();
    ~GambarMinimap();
    GambarMinimap(const GambarMinimap&) = delete;
    GambarMinimap& operator=(const GambarMinimap&) = delete;

    // The world to read and whether its tile preparation queue is busy (the
    // build pauses while it is). Either may be null.
    void set_dunia(const dunia::Dunia* dunia, std::function<bool()> tile_disiapkan);
    // The tile reader of the login; the pack and the tile tag are read again
    // when its data folder differs from the last one. Null for none.
    void set_tile(aset::QvAssets* tile);
    // The cache folder (default: "minimap" in the per-user data folder).
    void set_folder_cache(std::filesystem::path folder) { _folder_cache = std::move(folder); }
    const std::filesystem::path& folder_cache() const { return _folder_cache; }

    // The building step, once per frame.
    void langkah();
    // The session ended: the current picture and any build are dropped
    // (the memory cache stays for the next visit).
    void kosongkan_sesi();

    // The picture when it belongs to the current map, else null.
    std::shared_ptr<mesin::Texture> tekstur_peta() const;
    // Picture pixels per cell (a fallback picture has less than 1).
    float skala() const { return _skala; }
    int piksel_per_petak() const { return (int)_skala; }
    mesin::Signal<> peta_siap;

    // The average colour of a tile's plain image (none when it has no
    // picture or is fully transparent), cached per tile.
    std::optional<mesin::Color> warna_rata(const char* prefix, int nomor);
    // The average colour of the first tile of an object's stack.
    std::optional<mesin::Color> warna_objek(int objek);

    // ---- state, for the tests ----
    const std::string& kunci_tex() const { return _kunci_tex; }
    std::optional<uint32_t> sidik_tex() const { return _sidik_tex; }
    Asal asal_tex() const { return _asal_tex; }
    bool sedang_susun() const { return _bangun.has_value(); }
    bool menunggu_tugas() const { return !_kunci_muat.empty() || (_bangun && _bangun->selesai); }
    bool verifikasi_tertunda() const { return _verifikasi; }
    const CacheMemori& cache() const { return _cache; }
    // The fingerprint of the world's current cells (row order, a missing
    // cell as the value -1).
    uint32_t sidik_isi() const;
    std::string kunci_sekarang() const;
    // The longest single building step so far, in microseconds, and the
    // building budget per step (the benchmark compares with one unbounded step).
    int64_t langkah_terlama_usec() const { return _terlama_usec; }
    void set_anggaran_usec(int64_t usec) { _anggaran_usec = usec; }

private:
    // A fingerprint computed a part per step, within the budget.
    struct SidikJalan {
        std::string kunci;
        int isi = 0;  // the content counter when it began
        mesin::Hash32 h;
        int64_t i = 0;  // the next cell, in row order
    };
    struct Bangun {
        mesin::Image gambar;
        std::string kunci;
        int fase = 0, baris = 0, kolom = 0;
        int px = 0;          // picture pixels per cell (1 for the fallback)
        int lebar_px = 0, tinggi_px = 0;
        int langkah_sel = 1; // cells per picture pixel along each side (fallback)
        bool kasar = false;  // the fallback of an oversized map
        std::optional<uint32_t> sidik;
        std::optional<SidikJalan> sidik_jalan;  // large maps: hashed before the drawing
        int64_t mulai_msec = 0;
        bool selesai = false;  // waiting for its worker task
        uint64_t nomor = 0;
    };
    struct TileKecil {
        mesin::Image img;
        int ox = 0, oy = 0;
    };
    struct HasilMuat {
        std::string kunci;
        Asal asal = Asal::BERKAS;
        mesin::Image gambar;
        std::vector<mesin::Image> level;
        std::optional<uint32_t> sidik;
        std::vector<uint8_t> berkas;  // a built picture's cache file, packed on the worker
    };

    bool _siap_dunia() const;
    bool _sel_lengkap();
    bool _coba_cache(const std::string& k);
    void _mulai(const std::string& k);
    void _lanjut_susun(int64_t t0);
    // Hashes cells on from s.i; true when every cell is in, false when the
    // budget from t0 ran out first.
    bool _lanjut_sidik(SidikJalan& s, int64_t t0, int64_t anggaran) const;
    void _susun_sel(int x, int y);
    void _susun_kasar(int x, int y);
    const std::vector<int>& _tumpukan_objek(int objek);
    const TileKecil* _tile_kecil(const char* prefix, int nomor, int px);
    void _selesai_susun(uint64_t nomor, HasilMuat&& h);
    void _selesai_muat(HasilMuat&& h, int64_t mulai_msec);
    void _pakai_tex(const std::string& k, std::shared_ptr<mesin::Texture> tex, float skala,
                    std::optional<uint32_t> sidik, Asal asal, int64_t mulai_msec);
    void _simpan_berkas(std::vector<uint8_t> isi, uint32_t sidik);
    bool _besar() const;

    const dunia::Dunia* _dunia = nullptr;
    std::function<bool()> _tile_disiapkan;
    aset::QvAssets* _tile = nullptr;
    std::filesystem::path _folder_data;  // the folder the pack and the tag were read from
    std::optional<aset::QvPaketMinimap> _paket;
    uint32_t _tag_tile = 0;
    std::filesystem::path _folder_cache;

    std::shared_ptr<mesin::Texture> _tex;
    std::string _kunci_tex;
    float _skala = 0;
    std::optional<uint32_t> _sidik_tex;
    Asal _asal_tex = Asal::SUSUN;
    int _isi_tex = 0;  // the world's content counter the texture belongs to
    bool _verifikasi = false;
    std::optional<SidikJalan> _cek;  // the verification's fingerprint in progress

    std::optional<Bangun> _bangun;
    uint64_t _nomor_bangun = 0;
    std::string _kunci_muat;  // the key a worker is loading
    std::set<std::string> _coba_berkas, _coba_paket, _terverifikasi;
    CacheMemori _cache;

    std::map<std::pair<std::string, int>, std::optional<TileKecil>> _kecil;  // (prefix, number) this build
    std::map<std::pair<std::string, int>, std::optional<mesin::Color>> _rata;
    std::unordered_map<int, std::vector<int>> _tumpukan;

    int64_t _jumlah_sel = -1;     // the cell count last seen
    int64_t _jumlah_sejak = 0;    // msec since it has not changed
    int64_t _terlama_usec = 0;
    int64_t _anggaran_usec = ANGGARAN_USEC;
    std::shared_ptr<bool> _hidup = std::make_shared<bool>(true);
};

}  // namespace peta
