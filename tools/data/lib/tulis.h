// Writes the whole sample data folder, and the app's own read-only
// resources drawn from the same world.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "data/lib/dunia.h"
#include "data/lib/seni.h"
#include "mesin/image.h"

namespace data {

struct OpsiTulis {
    bool kecil = false;         // leave out the large field map (fast tests)
    double detik_musik = 12.0;  // length of each music track
};

// Writes every data file into `folder` (created when missing). False, with
// the reason in `galat`, when a file cannot be written.
bool tulis_data(const std::filesystem::path& folder, const OpsiTulis& opsi, std::string& galat);

// Writes "data/petak_hindari.json", "data/lokasi_peta.json",
// "data/sihir_dekat.json" and "masuk.webp" under `res`.
bool tulis_sumber(const std::filesystem::path& res, std::string& galat);

// A map drawn from the tile art the way the minimap builds its picture:
// floors copied, then each object's stack blended from its base upwards,
// every tile scaled to `px` pixels per cell. Only the cells of the box
// (x0, y0, w, h) are drawn.
mesin::Image gambar_peta(const PetaMentah& p, const SeniTile& seni, int px, int x0, int y0, int w, int h);
// The front screen's backdrop ("masuk.webp"), 1280 x 720.
mesin::Image gambar_masuk();
// The minimap's pixels per cell for a map size.
int px_minimap(int lebar, int tinggi);

std::string teks_json(const mesin::OrderedJson& j);

}  // namespace data
