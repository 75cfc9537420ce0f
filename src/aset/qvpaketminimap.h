// The minimap pack "minimap.pwmini": ready-made minimap pictures of many
// maps in one file, big-endian:
//
//   magic "PWMINI1\0" | u32 N | N index entries of 19 bytes | WebP pictures
//   entry: u16 map number, u16 width, u16 height (cells), u8 pixels per
//          cell, u32 fingerprint of the cells, u32 position, u32 length
//
// Only the header and the index are read when the pack is opened; pictures
// are read one at a time (on a worker task) by position and length, and a
// picture whose bytes do not lie inside the file, or do not decode, gives
// none.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "mesin/image.h"

namespace aset {

class QvPaketMinimap {
public:
    static constexpr const char* NAMA_BERKAS = "minimap.pwmini";
    static constexpr size_t UKURAN_KEPALA = 12;
    static constexpr size_t UKURAN_ENTRI = 19;

    struct Entri {
        int id = 0, lebar = 0, tinggi = 0, px_per_petak = 0;
        uint32_t sidik = 0;
        uint32_t posisi = 0, panjang = 0;
        bool operator==(const Entri&) const = default;
    };

    // The pack of a data folder; none when the file is missing, shorter than
    // 12 bytes or does not start with the magic. Writes "[minimap] paket
    // gambar minimap: %d peta".
    static std::optional<QvPaketMinimap> muat(const std::filesystem::path& folder);
    // The index of a pack held in memory (the file's first bytes at least:
    // an index entry that runs past them ends the index).
    static std::optional<QvPaketMinimap> dari_bytes(std::span<const uint8_t> data);

    // The entry of map id, only when the pack lists it with this size.
    std::optional<Entri> entri(int id, int lebar, int tinggi) const;
    const std::vector<Entri>& semua() const { return _entri; }
    const std::filesystem::path& folder() const { return _folder; }
    std::filesystem::path berkas() const { return _folder / NAMA_BERKAS; }

    // The picture at (posisi, panjang) of the file at path, decoded; none
    // when fewer bytes could be read or they do not decode. Safe on any thread.
    static std::optional<mesin::Image> baca_gambar(const std::filesystem::path& path, uint32_t posisi,
                                                   uint32_t panjang);

private:
    std::filesystem::path _folder;
    std::vector<Entri> _entri;
};

}  // namespace aset
