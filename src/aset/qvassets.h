// The shared formats of the game's data files (".dat" archives, EPF images,
// indexed-to-RGBA conversion) and the tile reader: floor and object tiles
// with their palettes, colour cycling and a texture cache that survives a
// change of map for a while.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "aset/palet.h"
#include "mesin/files.h"
#include "mesin/geom.h"
#include "mesin/image.h"
#include "mesin/texture.h"

namespace aset {

// One file of an archive: its name and a view of its bytes inside the
// archive's buffer, valid as long as the archive (or a copy of it) lives.
struct EntriDat {
    std::string nama;  // lower case
    std::span<const uint8_t> isi;
};

// A whole archive: the file's bytes, held once, and its files in directory
// order as views into them, found by lower-case name. However the directory
// lays its entries over the file (overlapping, repeated, each one the whole
// file), the archive holds the file's bytes once plus a small record per
// entry. Copies share the bytes.
class ArsipDat {
public:
    const std::vector<EntriDat>& entri() const { return _entri; }
    bool empty() const { return _entri.empty(); }
    size_t size() const { return _entri.size(); }
    // The bytes of an entry, or none when the archive has none of that name
    // (the name is matched in lower case).
    std::optional<std::span<const uint8_t>> cari(std::string_view nama) const;
    // The first file of the archive, or none.
    std::optional<std::span<const uint8_t>> pertama() const {
        if (_entri.empty()) return std::nullopt;
        return _entri.front().isi;
    }
    // The buffer that every entry is a view into: the archive file's bytes.
    std::span<const uint8_t> berkas() const {
        return _berkas ? std::span<const uint8_t>(*_berkas) : std::span<const uint8_t>();
    }

private:
    friend class QvAssets;
    std::shared_ptr<const std::vector<uint8_t>> _berkas;
    std::vector<EntriDat> _entri;
    std::vector<uint32_t> _urut;  // entry numbers sorted by name (names are unique)
};

// One directory entry of an archive read lazily: where its bytes lie.
struct EntriDir {
    std::string nama;  // lower case
    uint32_t pos = 0;
    uint32_t panjang = 0;
};

// A frame read from an EPF file. `piksel` points into the Epf's bytes.
struct FrameEpf {
    int left = 0, top = 0, width = 0, height = 0;
    std::span<const uint8_t> piksel;
    bool kosong() const { return width <= 0 || height <= 0; }
};

class QvAssets {
public:
    static constexpr int TILE_SIZE = 48;
    static constexpr int FRAMES_PER_EPF = 2000;
    static constexpr int GENERASI_TEX = 2;
    static constexpr int BATAS_TEX_LAMA = 8000;
    // Largest frame turned into pixels (width * height); a larger one in a
    // damaged file would only cost memory, so it is treated as empty.
    static constexpr int64_t MAKS_PIKSEL = 1 << 22;

    // ---- Archives ----
    // The whole archive at path; empty (with the line "tidak bisa membuka
    // <path>") when it cannot be opened.
    static ArsipDat read_dat(const std::filesystem::path& path);
    // The archive held in a buffer (taken over, or copied once from a
    // view). Entries whose bytes lie outside the buffer, or run backwards,
    // are dropped; a later entry of a name already seen gives that name its
    // bytes and keeps the earlier one's place.
    static ArsipDat parse_dat(std::vector<uint8_t> data);
    static ArsipDat parse_dat(std::span<const uint8_t> data);
    // Only the directory of an open archive (positions and lengths, checked
    // against the file's size), for reading entries one at a time.
    static std::vector<EntriDir> baca_direktori_dat(mesin::File& f);
    static std::vector<EntriDir> parse_direktori_dat(std::span<const uint8_t> data, uint64_t ukuran_berkas);
    // The bytes of the first entry of an archive on disk, read without the
    // rest; empty when the file or the entry cannot be read.
    static std::vector<uint8_t> baca_entri_pertama(const std::filesystem::path& path);

    // ---- EPF images ----
    class Epf {
    public:
        Epf() = default;
        explicit Epf(std::vector<uint8_t> bytes);
        // A copy of the bytes (an archive entry kept beyond the archive).
        explicit Epf(std::span<const uint8_t> bytes) : Epf(std::vector<uint8_t>(bytes.begin(), bytes.end())) {}

        int count = 0;
        // The frame with its edges read as unsigned 16-bit numbers.
        FrameEpf frame(int i) const { return _frame(i, false); }
        // The frame with its edges read as signed 16-bit numbers.
        FrameEpf frame_signed(int i) const { return _frame(i, true); }
        // The opacity of frame i as width * height bytes (1 opaque, 0 not).
        std::vector<uint8_t> topeng(int i, int width, int height) const;
        const std::vector<uint8_t>& bytes() const { return _b; }

    private:
        FrameEpf _frame(int i, bool bertanda) const;
        std::vector<uint8_t> _b;
        uint64_t _tabel = 0;  // position of the frame table
    };

    // ---- Indexed frames to RGBA ----
    // An image of width x height from palette indexes. Without a mask (and
    // without penuh) index 0 is transparent; with a mask only its non-zero
    // pixels are written. Pixels that the bytes or the mask do not supply
    // stay transparent.
    static mesin::Image gambar_indeks(std::span<const uint8_t> piksel, int width, int height, const Palet& palet,
                                      std::optional<std::span<const uint8_t>> topeng = std::nullopt,
                                      bool penuh = false);
    // Images built by gambar_indeks in this process, and the microseconds it took.
    static std::atomic<int64_t> gambar_dibuat;
    static std::atomic<int64_t> usec_gambar;

    // ---- Tile tables ----
    static std::vector<PaletTile> read_pal_tile(std::span<const uint8_t> data);
    static std::vector<uint16_t> baca_tbl(std::span<const uint8_t> data);
    static std::vector<std::vector<int>> baca_sobj(std::span<const uint8_t> data);

    // ---- The tile reader of a data folder ----
    explicit QvAssets(std::filesystem::path folder);
    QvAssets(const QvAssets&) = delete;
    QvAssets& operator=(const QvAssets&) = delete;

    // Whether "tile.dat" was read.
    bool siap() const { return _siap; }
    const std::filesystem::path& folder() const { return _folder; }

    // The tile drawn with the palette of that phase; null when it has no picture.
    std::shared_ptr<mesin::Texture> tile_texture(std::string_view prefix, int tile, int fase = 0);
    // The tile at phase 0 as a plain image (not cached); none without a picture.
    std::optional<mesin::Image> tile_image(std::string_view prefix, int tile);
    // The frame's left and top; (0, 0) when its file is missing.
    mesin::Vec2 tile_offset(std::string_view prefix, int tile);
    int fase_maksimum(std::string_view prefix, int tile);
    bool tile_siap(std::string_view prefix, int tile) const;
    void siapkan_tile(std::string_view prefix, int tile);
    // The object tiles of a static object, from the base cell upwards.
    std::vector<int> object_tiles(int objek) const;
    void ganti_peta_tile();
    static uint64_t _kunci_tile(std::string_view prefix, int tile, int fase);

    // The textures of the current generation and of each older one (newest first).
    size_t jumlah_tex() const { return _tex.size(); }
    std::vector<size_t> jumlah_tex_lama() const;

    const std::vector<PaletTile>& palet_tile(std::string_view prefix) const;

private:
    using Generasi = std::unordered_map<uint64_t, std::shared_ptr<mesin::Texture>>;

    const Epf* _epf_tile(int set, int tile);
    int _nomor_palet(int set, int tile) const;
    const Palet* _palet_fase(int set, int palet, int fase);
    const std::array<uint32_t, 256>* _tabel_warna(int set, int palet);

    std::filesystem::path _folder;
    bool _siap = false;
    std::vector<PaletTile> _palet[2];
    std::vector<uint16_t> _tbl[2];
    std::vector<std::vector<int>> _objek;

    std::map<std::pair<int, int>, std::unique_ptr<Epf>> _epf;  // (set, file number)
    Generasi _tex;
    std::vector<Generasi> _tex_lama;
    std::unordered_map<uint64_t, Palet> _palet_fase_cache;  // (set, palette, phase)
    std::unordered_map<uint64_t, int> _fase_maks;            // by phase-0 key
    std::unordered_map<uint64_t, mesin::Vec2> _offset;       // by phase-0 key
    std::unordered_map<uint64_t, std::array<uint32_t, 256>> _tabel_warna_cache;  // (set, palette)
};

}  // namespace aset
