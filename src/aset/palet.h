// Palettes of the data files (".pal"): 256 opaque colours each, optionally
// with colour-cycling ranges, and the sprite record the readers return.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "mesin/geom.h"
#include "mesin/image.h"
#include "mesin/texture.h"

namespace aset {

using Palet = std::vector<mesin::Rgba>;

// A palette with its cycling ranges (first and last colour index, inclusive).
struct PaletTile {
    Palet warna;
    std::vector<std::pair<int, int>> rentang;
};

// Every palette record of a ".pal" file: the counted form when its count
// matches, else a scan for the "DLP" signature from byte 0.
std::vector<Palet> baca_palet(std::span<const uint8_t> data);
// The scan form from `mulai`, keeping each record's ranges.
std::vector<PaletTile> pindai_palet(std::span<const uint8_t> data, size_t mulai);

// A picture with the position of its top-left corner relative to the foot
// point (or tile anchor). An empty record (no tex) means no picture.
struct Sprite {
    std::shared_ptr<mesin::Texture> tex;
    mesin::Vec2 offset;
    // Only for character parts: the layer this frame lifts above the body.
    std::optional<int> lapis_di_atas;
    bool kosong() const { return !tex; }
};

}  // namespace aset
