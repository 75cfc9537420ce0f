// The map pack "peta.pwpeta": the cell layout of many maps in one file, and
// the map checksum that client and server compare per chunk.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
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

    // The expanded data of map id when the pack lists it with exactly this
    // size; empty otherwise (also when it does not expand to lebar*tinggi*6).
    std::vector<uint8_t> isi(int id, int lebar, int tinggi) const;
    // Cells and validation list from expanded data. Cells that the data does
    // not cover stay 0.
    static SusunanPeta susun(std::span<const uint8_t> isi, int lebar, int tinggi);
    // The map checksum of a list of cell values.
    static int checksum(std::span<const int32_t> nilai);

    // Runs susun on a worker task; selesai(key, result) runs on the frame loop.
    static void susun_di_latar(mesin::Tasks& tasks, uint64_t kunci, std::vector<uint8_t> isi, int lebar, int tinggi,
                               std::function<void(uint64_t, SusunanPeta&&)> selesai);
    // As above under a TaskKey: the result is dropped when the key has moved on.
    static void susun_di_latar(mesin::Tasks& tasks, const mesin::TaskKey& kunci, std::vector<uint8_t> isi,
                               int lebar, int tinggi, std::function<void(uint64_t, SusunanPeta&&)> selesai);

    const std::map<int, Entri>& indeks() const { return _indeks; }

private:
    QvPeta() = default;
    std::vector<uint8_t> _data;
    std::map<int, Entri> _indeks;
};

}  // namespace aset
