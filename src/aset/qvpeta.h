// The map pack "peta.pwpeta": the cell layout of many maps in one file, and
// the map checksum that client and server compare per chunk.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "mesin/tasks.h"

namespace aset {

// A cell: floor tile number, pass value (0 walkable), object number, each
// an unsigned 16-bit value (kept at that width: a large map holds many).
using SelPeta = std::array<uint16_t, 3>;

// One chunk of the validation list: [x0, y0, w, h, checksum].
struct PotonganPeta {
    int x0 = 0, y0 = 0, w = 0, h = 0;
    int checksum = 0;
    bool operator==(const PotonganPeta&) const = default;
};

// An expanded map: its cells row by row (cell (x, y) at y * lebar + x) and
// its chunks in the order they are requested.
struct SusunanPeta {
    int lebar = 0, tinggi = 0;
    std::vector<SelPeta> sel;
    std::vector<PotonganPeta> validasi;
    // The cell at (x, y), or none outside the map.
    std::optional<SelPeta> sel_di(int x, int y) const {
        if (x < 0 || y < 0 || x >= lebar || y >= tinggi || sel.size() != (size_t)lebar * tinggi) return std::nullopt;
        return sel[(size_t)y * lebar + x];
    }
};

class QvPeta {
public:
    static constexpr int LEBAR_POTONGAN = 17;
    static constexpr int TINGGI_POTONGAN = 19;
    // The largest map the pack is allowed to expand (cells); a bigger entry
    // can only come from a damaged pack.
    static constexpr int64_t MAKS_SEL = 1 << 22;

    struct Entri {
        int lebar = 0, tinggi = 0;
        uint32_t offset = 0, panjang = 0;
    };

    // The pack in the folder; none when it is missing, shorter than 12 bytes
    // or not a pack.
    static std::optional<QvPeta> muat(const std::filesystem::path& folder);
    // The same over the file's bytes.
    static std::optional<QvPeta> dari_bytes(std::vector<uint8_t> data);

    // The index entry of map id when the pack lists it with exactly this
    // size and its data lies inside the file; none otherwise (also, with a
    // log line, for a size larger than MAKS_SEL). Only the index is read.
    std::optional<Entri> cari(int id, int lebar, int tinggi) const;
    // The expanded data of map id when the pack lists it with exactly this
    // size; empty otherwise (also when it does not expand to lebar*tinggi*6).
    std::vector<uint8_t> isi(int id, int lebar, int tinggi) const;
    // Cells and validation list from expanded data. Cells that the data does
    // not cover stay 0.
    static SusunanPeta susun(std::span<const uint8_t> isi, int lebar, int tinggi);
    // The map checksum of a list of cell values.
    static int checksum(std::span<const int32_t> nilai);

    // Expands map id on a worker task, inflating and laying out its cells
    // there: selesai(key, result) runs on the frame loop unless the key has
    // moved on. The result is empty (no cells) when the data does not expand
    // to the exact size. False, and nothing started, when cari() finds no
    // entry. The task shares the pack's bytes, so the pack may be replaced
    // meanwhile.
    bool isi_di_latar(mesin::Tasks& tasks, const mesin::TaskKey& kunci, int id, int lebar, int tinggi,
                      std::function<void(uint64_t, SusunanPeta&&)> selesai) const;

    const std::map<int, Entri>& indeks() const { return _indeks; }

private:
    QvPeta() = default;
    static std::vector<uint8_t> _kembangkan(std::span<const uint8_t> data, const Entri& e);

    std::shared_ptr<const std::vector<uint8_t>> _data;  // the whole file, never changed once read
    std::map<int, Entri> _indeks;
};

}  // namespace aset
