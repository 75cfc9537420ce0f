// Pictures built from character layers, handed to the interface as data:
// the interface draws the sprites (the world never reads texture pixels).
#pragma once

#include <vector>

#include "aset/palet.h"
#include "mesin/geom.h"

namespace dunia {

// Character layers composed into one picture, for the interface to draw:
// the sprites in drawing order (offsets from the foot point) and the
// rectangle that covers them all.
struct GambarLapis {
    std::vector<aset::Sprite> lapis;
    mesin::Rect kotak;
    bool kosong() const { return lapis.empty(); }
};

// The own character's portrait: the composed head layers, the square cut
// out of them (same frame as the sprites' offsets) and the side in pixels
// it is scaled to with nearest-neighbour sampling.
struct Potret {
    GambarLapis gambar;
    mesin::Rect potong;
    int sisi = 96;
};

}  // namespace dunia
