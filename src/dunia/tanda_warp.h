// Warp and cave cells from the app's own resource "data/petak_hindari.json"
// (the cells exploration avoids and the map drawing marks), and the drawn
// warp marker used when the effect archive has no picture for it.
#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "dunia/dunia.h"
#include "mesin/geom.h"

namespace mesin {
class Canvas;
}

namespace dunia {

inline constexpr int EFEK_WARP = 529;
inline constexpr mesin::Color WARNA_WARP{0.66f, 0.4f, 1.0f};

// Map number -> its warp and cave cells.
using PetakWarp = std::map<int, std::vector<Petak>>;

// The cells of the text: under "peta", each map number as text maps to a
// flat list x0, y0, x1, y1, ... Entries that are not a map number or not a
// list, pairs with a value that is not a whole number in 0 ... 65535, and a
// last lone value are left out.
PetakWarp baca_petak_warp(std::string_view teks);
// The resource file read once; empty (with a log line) when it is missing
// or not JSON.
PetakWarp muat_petak_warp();

// The drawn marker of cell (x, y) at t seconds: a pulsing ellipse with a
// ring and three turning arcs on the ground, and four rising sparks.
void gambar_tanda_warp(mesin::Canvas& c, int x, int y, double t);

}  // namespace dunia
