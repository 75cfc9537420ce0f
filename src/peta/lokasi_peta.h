// The full map's named places and the layout arithmetic shared by the
// minimap and the full map: the location data of the read-only resource
// "data/lokasi_peta.json", the list of locations of a map with live
// non-player characters in place of their stored spots, the placement of
// labels that do not overlap, and the placement, layout and zoom of the two
// map views. No drawing here: the controls in src/ui draw what this gives.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mesin/geom.h"

namespace dunia {
class Dunia;
}

namespace peta {

inline constexpr uint32_t NPC_AWAL = 3221225472u;  // the first entity id of non-player characters

// The marks of both map views.
inline constexpr mesin::Color WARNA_MAKHLUK{1, 0.25f, 0.25f};
inline constexpr mesin::Color WARNA_NPC{0.3f, 1, 0.4f};
inline constexpr mesin::Color WARNA_PEMAIN{0.35f, 0.6f, 1};
inline constexpr mesin::Color UNGU{0.66f, 0.4f, 1.0f};
inline constexpr mesin::Color EMAS{0.85f, 0.68f, 0.32f};
// The mark of an entity kind: creatures red, non-player characters green,
// anyone else blue; none for items.
std::optional<mesin::Color> warna_entitas(std::string_view kind);

enum class JenisLokasi : uint8_t { GUA, PINTU, NPC, LAIN };

struct Lokasi {
    std::string nama;
    int x = 0, y = 0;
    JenisLokasi jenis = JenisLokasi::LAIN;
    std::vector<int> npc;  // the non-player character numbers of the place
};

struct DataLokasi {
    std::map<int, std::vector<Lokasi>> peta;  // map number -> its places
    std::map<int, std::string> npc;           // number -> name
};

// The data of the text; empty when it is not a JSON record. Entries that are
// not a map number or a list of [name, x, y, kind, optional numbers] with
// whole numbers are left out.
DataLokasi baca_data_lokasi(std::string_view teks);
// The resource, read once per run.
const DataLokasi& data_lokasi();

// A non-player character's number in the data: id - NPC_AWAL + 2.
int nomor_npc(uint32_t id);

// The locations of the world's current map: its stored places, except
// stored non-player character places whose number belongs to a live one,
// followed by the live non-player characters that have a name.
std::vector<Lokasi> daftar_lokasi(const DataLokasi& data, const dunia::Dunia& dunia);

// ---- label placement ----
struct Label {
    size_t lokasi = 0;  // index into the sorted list
    mesin::Rect kotak;
};
// Sorts by kind (caves, doors, non-player characters, the rest) and keeps
// the locations whose point lies on the canvas (in place), then places the
// labels in that order: above, below, right, left of the point, each pushed
// inside the canvas; the first that overlaps no earlier label is taken, else
// a non-player character's label is left out and any other takes the first.
// `titik` gives a location's point on the canvas, `ukuran` its label size.
std::vector<Label> tempatkan_label(std::vector<Lokasi>& lokasi, mesin::Vec2 kanvas,
                                   const std::function<mesin::Vec2(const Lokasi&)>& titik,
                                   const std::function<mesin::Vec2(const Lokasi&)>& ukuran);

// ---- the minimap's placement ----
// Screen pixels per cell: min(panel / map) per axis, clamped to 5 ... 12,
// times the zoom.
float sel_layar(mesin::Vec2 panel, int lebar, int tinggi, float zoom);
// Where the map starts on one axis of length L with n cells of c pixels
// around a centre (in cells): centred when it fits, else following the
// centre within the map's edges.
float sumbu(float L, int n, float c, float pusat);

// ---- the full map ----
inline constexpr float KEPALA = 52;
inline constexpr float TEPI = 12;
inline constexpr float ZOOM_PENUH_MAKS = 6.0f;
inline constexpr float LANGKAH_RODA = 1.15f;

struct TataPenuh {
    float petak = 0;        // cell size at zoom 1
    mesin::Vec2 isi;        // the canvas size
    mesin::Rect bingkai;    // the frame, on the screen
    mesin::Vec2 kanvas_pos; // the canvas inside the frame
};
// None when the map lacks a size or no cell size above 0 fits the screen.
std::optional<TataPenuh> tata_penuh(mesin::Vec2 layar, int lebar, int tinggi);

// The full map's zoom and shift: zooming keeps the point q under itself,
// the shift keeps the picture covering the canvas.
struct Pandang {
    float zoom = 1;
    mesin::Vec2 geser;
    void perbesar(float faktor, mesin::Vec2 q, mesin::Vec2 kanvas);
    void batasi(mesin::Vec2 kanvas);
};

}  // namespace peta
