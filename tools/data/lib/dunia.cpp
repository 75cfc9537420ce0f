/*
 * Builds the game world in memory from fixed seeds and tables and turns it into JSON. buat_dunia()
 * calls one builder per map; each paints a grid through Penyusun, appends its warps to the shared
 * Dunia and hands the grid over, after which the tables of people, creatures, items and spells are
 * filled in. Within a builder the order of steps shapes the map, since a later step can paint over
 * an earlier one and the random scattering skips what is already occupied. The JSON functions just
 * read the finished Dunia, so they must run after it is complete.
 */
#include "data/lib/dunia.h"

#include <algorithm>
#include <cmath>

#include "data/lib/katalog.h"

namespace data {

namespace {

// Paints one map. A cell holds three numbers: floor tile, block flag and object, with 0 for no
// object. Painting outside the map is ignored, and lantai_di() and objek_di() give 0 there, but
// blok_di() reports it as blocked, so the map edge acts as a wall.
class Penyusun {
public:
    Penyusun(int id, int w, int h) {
        m.id = id;
        m.lebar = w;
        m.tinggi = h;
        m.sel.assign((size_t)w * h, {0, 0, 0});
    }
    bool dalam(int x, int y) const { return x >= 0 && y >= 0 && x < m.lebar && y < m.tinggi; }
    // Unchecked: callers must know that the cell is inside, by dalam() or by their loop bounds.
    std::array<uint16_t, 3>& at(int x, int y) { return m.sel[(size_t)y * m.lebar + x]; }
    void lantai(int x, int y, int t) {
        if (dalam(x, y)) at(x, y)[0] = (uint16_t)t;
    }
    int lantai_di(int x, int y) const { return dalam(x, y) ? m.sel[(size_t)y * m.lebar + x][0] : 0; }
    int objek_di(int x, int y) const { return dalam(x, y) ? m.sel[(size_t)y * m.lebar + x][2] : 0; }
    bool blok_di(int x, int y) const { return !dalam(x, y) || m.sel[(size_t)y * m.lebar + x][1] != 0; }
    void blok(int x, int y, bool b = true) {
        if (dalam(x, y)) at(x, y)[1] = b ? 1 : 0;
    }
    // With menghalangi false an existing block flag is left as it is, not cleared. An object is
    // removed by writing 0 through at() and, where needed, calling blok(x, y, false).
    void objek(int x, int y, int o, bool menghalangi = true) {
        if (!dalam(x, y)) return;
        at(x, y)[2] = (uint16_t)o;
        if (menghalangi) at(x, y)[1] = 1;
    }
    // Whether the box (inclusive) is free of objects and blocks.
    bool kosong(int x0, int y0, int x1, int y1) const {
        // A cell outside the map makes the answer false, so a box that sticks out over the edge is
        // refused and nothing gets placed there.
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (!dalam(x, y) || objek_di(x, y) || blok_di(x, y)) return false;
        return true;
    }
    // A house whose front wall runs along row `depan` from x0, `lebar` cells
    // wide; the two rows behind it are under its roof.
    void rumah(int x0, int depan, int lebar, int pintu_x, bool pintu_terbuka = false) {
        for (int x = x0; x < x0 + lebar; ++x) {
            for (int y = depan - 2; y <= depan; ++y) {
                lantai(x, y, L_KAYU);
                blok(x, y);
                if (dalam(x, y)) at(x, y)[2] = 0;
            }
            // The ends win over the door and the door over the windows, which fall on odd offsets.
            // For x0 = 55, lebar = 11 and the door at 60: ends at 55 and 65, windows at 56, 58, 62
            // and 64, plain wall at 57, 59, 61 and 63.
            int o = O_RUMAH_POLOS;
            if (x == x0)
                o = O_RUMAH_KIRI;
            else if (x == x0 + lebar - 1)
                o = O_RUMAH_KANAN;
            else if (x == pintu_x)
                o = O_RUMAH_PINTU;
            else if ((x - x0) % 2 == 1)
                o = O_RUMAH_JENDELA;
            objek(x, depan, o);
        }
        // Has to follow the loop, where objek() has just blocked the door cell.
        if (pintu_terbuka) blok(pintu_x, depan, false);
    }
    PetaMentah m;
};

// Smooth value noise in 0..1 with a cell size of `skala` cells.
float derau(int x, int y, int skala, uint32_t benih) {
    float fx = (float)x / skala, fy = (float)y / skala;
    // floor() rather than a cast, because a cast rounds towards zero: x = -1 with skala 4 must
    // give cell -1 and tx 0.75, not cell 0 and tx -0.25.
    int ix = (int)std::floor(fx), iy = (int)std::floor(fy);
    float tx = fx - ix, ty = fy - iy;
    auto v = [&](int a, int b) { return (hash_titik(a, b, benih) & 0xffff) / 65535.0f; };
    auto s = [](float t) { return t * t * (3 - 2 * t); };
    float a = v(ix, iy) + (v(ix + 1, iy) - v(ix, iy)) * s(tx);
    float b = v(ix, iy + 1) + (v(ix + 1, iy + 1) - v(ix, iy + 1)) * s(tx);
    return a + (b - a) * s(ty);
}
float derau2(int x, int y, int skala, uint32_t benih) {
    // The weights add up to 1, which keeps the result in 0..1. For skala 28 the finer layer has
    // cells of 9, and its own seed keeps the two patterns apart.
    return derau(x, y, skala, benih) * 0.65f + derau(x, y, std::max(2, skala / 3), benih + 17) * 0.35f;
}

int rumput(int x, int y, uint32_t benih) {
    // Shares out of 100: 3 for flowers, 27, 20 and 10 for grass variants 2, 3 and 4, and the
    // remaining 40 for L_RUMPUT1.
    uint32_t h = hash_titik(x, y, benih) % 100;
    if (h < 3) return L_BUNGA;
    if (h < 30) return L_RUMPUT2;
    if (h < 50) return L_RUMPUT3;
    if (h < 60) return L_RUMPUT4;
    return L_RUMPUT1;
}

// A pond: deep water inside, shallow water, then a sandy shore.
void kolam(Penyusun& p, float cx, float cy, float rx, float ry, uint32_t benih) {
    for (int y = (int)(cy - ry - 3); y <= (int)(cy + ry + 3); ++y)
        for (int x = (int)(cx - rx - 3); x <= (int)(cx + rx + 3); ++x) {
            if (!p.dalam(x, y)) continue;
            float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            // Distance from the centre in units of the radii, 1 on the ellipse, shifted by up to
            // 0.125 either way so that the shoreline is uneven.
            float d = std::sqrt(dx * dx + dy * dy) + (derau(x, y, 3, benih) - 0.5f) * 0.25f;
            if (d < 0.6f) {
                p.lantai(x, y, L_AIR_DALAM);
                p.blok(x, y);
                p.at(x, y)[2] = 0;
            } else if (d < 1.0f) {
                p.lantai(x, y, L_AIR);
                p.blok(x, y);
                p.at(x, y)[2] = 0;
            } else if (d < 1.0f + 1.6f / std::min(rx, ry) + 0.15f) {
                // Ponds can overlap: a shore must not lay sand over the water of an earlier one.
                // The band ends at 1 + 1.6 / min(rx, ry) + 0.15, which is 1.47 for radii 8 and 5.
                if (p.lantai_di(x, y) != L_AIR && p.lantai_di(x, y) != L_AIR_DALAM) {
                    p.lantai(x, y, (hash_titik(x, y, benih) & 3) ? L_PASIR : L_PASIR2);
                    // An object swallowed by the sand goes together with its block flag; otherwise
                    // an invisible obstacle would remain.
                    if (p.objek_di(x, y) != O_ALANG && p.objek_di(x, y)) {
                        p.at(x, y)[2] = 0;
                        p.blok(x, y, false);
                    }
                }
            }
        }
    // Reeds on some shore cells next to water.
    for (int y = (int)(cy - ry - 3); y <= (int)(cy + ry + 3); ++y)
        for (int x = (int)(cx - rx - 3); x <= (int)(cx + rx + 3); ++x) {
            int t = p.lantai_di(x, y);
            if ((t == L_PASIR || t == L_PASIR2) && !p.objek_di(x, y) && hash_titik(x, y, benih + 5) % 9 == 0) {
                bool air = false;
                for (int d = 0; d < 4; ++d) {
                    int ax = x + (d == 1) - (d == 3), ay = y + (d == 2) - (d == 0);
                    air |= p.lantai_di(ax, ay) == L_AIR;
                }
                if (air) p.objek(x, y, O_ALANG, false);
            }
        }
}

// A road of `lebar` cells from (x0, y0) to (x1, y1), first along x then y.
void jalan(Penyusun& p, int x0, int y0, int x1, int y1, int lebar, int tile) {
    // Lays one cross-section, centred on the line: a width of 3 gives offsets -1, 0 and 1. On the
    // leg along x it spreads over y, on the leg along y over x.
    auto taruh = [&](int x, int y) {
        for (int d = 0; d < lebar; ++d) {
            int a = x, b = y;
            if (y0 == y1 || x == x1)
                (x == x1 && y0 != y1) ? a += d - lebar / 2 : b += d - lebar / 2;
            else
                b += d - lebar / 2;
            if (!p.dalam(a, b)) continue;
            // Water under a road turns into an unblocked wooden floor, so streams and ponds have
            // to be painted before the roads that cross them.
            if (p.lantai_di(a, b) == L_AIR || p.lantai_di(a, b) == L_AIR_DALAM) {
                p.lantai(a, b, L_KAYU);  // a bridge
            } else {
                p.lantai(a, b, tile);
            }
            p.at(a, b)[2] = 0;
            p.blok(a, b, false);
        }
    };
    int sx = x1 > x0 ? 1 : -1, sy = y1 > y0 ? 1 : -1;
    // The first leg stops short of x1 and the second includes both its ends, so the corner belongs
    // to the second. With y0 == y1 the second loop still runs once and lays the road's last cell.
    for (int x = x0; x != x1; x += sx) taruh(x, y0);
    for (int y = y0; y != y1 + sy; y += sy) taruh(x1, y);
}

// A winding dirt path through the field (follows a noisy line).
void jalan_liku(Penyusun& p, float x0, float y0, float x1, float y1, uint32_t benih) {
    float dx = x1 - x0, dy = y1 - y0;
    float len = std::sqrt(dx * dx + dy * dy);
    // Two steps per cell of length leave no gaps. The end points must lie at least one cell apart:
    // with len below 1, n would be 0 and t would be 0 / 0.
    int n = (int)len * 2;
    float nx = -dy / len, ny = dx / len;
    for (int i = 0; i <= n; ++i) {
        float t = (float)i / n;
        // Sideways shift of at most 9 cells. The sine is practically 0 at both ends, so the path
        // still starts and finishes at the given points however the noise falls.
        float geser = (derau(i / 2, 0, 14, benih) - 0.5f) * 18.0f * std::sin(t * 3.14159f);
        float cx = x0 + dx * t + nx * geser, cy = y0 + dy * t + ny * geser;
        for (int a = -1; a <= 1; ++a)
            for (int b = -1; b <= 1; ++b) {
                int x = (int)std::lround(cx) + a, y = (int)std::lround(cy) + b;
                if (!p.dalam(x, y)) continue;
                // The four corners of the 3 by 3 stamp are kept in about one case of three, which
                // frays the edge; the middle and the four sides are laid regardless.
                if (std::abs(a) + std::abs(b) == 2 && hash_titik(x, y, benih) % 3) continue;
                int t0 = p.lantai_di(x, y);
                p.lantai(x, y, (t0 == L_AIR || t0 == L_AIR_DALAM) ? L_KAYU : L_TANAH);
                p.at(x, y)[2] = 0;
                p.blok(x, y, false);
            }
    }
}

void tambah_warp(Dunia& d, int peta, int x, int y, int ke, int kx, int ky, JenisWarp j, std::string nama) {
    d.warp.push_back({peta, x, y, ke, kx, ky, j, std::move(nama)});
}

// The town, 120 by 90 cells. Ground, wall and stream come first, then roads that bridge the
// stream, then buildings, and near the end the scattered trees, which fill what is left. It also
// adds the warps to the cellar and to the fields.
PetaDunia buat_kota(Dunia& d) {
    const int W = 120, H = 90;
    const uint32_t B = 1101;
    Penyusun p(PETA_KOTA, W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) p.lantai(x, y, rumput(x, y, B));
    // Woods outside the wall.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            bool luar = x < 3 || y < 3 || x >= W - 3 || y >= H - 3;
            if (luar && (hash_titik(x, y, B + 1) % 3 != 0 || x == 0 || y == 0 || x == W - 1 || y == H - 1))
                p.objek(x, y, (hash_titik(x, y, B + 2) & 1) ? O_CEMARA : O_POHON);
        }
    // The town wall with the east gate.
    for (int x = 3; x < W - 3; ++x) {
        p.objek(x, 3, O_TEMBOK);
        p.objek(x, H - 4, O_TEMBOK);
    }
    for (int y = 3; y < H - 3; ++y) {
        p.objek(3, y, O_TEMBOK);
        p.objek(W - 4, y, O_TEMBOK);
    }
    // The stream with its bridge, east of the houses.
    for (int y = 4; y < H - 4; ++y) {
        int x = 92 + (int)std::lround(std::sin(y * 0.12) * 2.0);
        for (int k = 0; k < 3; ++k) {
            p.lantai(x + k, y, k == 1 ? L_AIR_DALAM : L_AIR);
            p.blok(x + k, y);
        }
        p.lantai(x - 1, y, L_PASIR);
        p.lantai(x + 3, y, L_PASIR);
    }
    // Roads: the plaza to the gate, the town hall, and south and west.
    jalan(p, 60, 45, W - 1, 45, 3, L_JALAN);
    jalan(p, 60, 45, 60, 34, 3, L_JALAN);  // up to the town hall's door
    jalan(p, 60, 45, 60, H - 8, 3, L_JALAN);
    jalan(p, 60, 45, 8, 45, 3, L_JALAN);
    // The gate opening in the east wall and the woods beyond it.
    for (int y = 44; y <= 46; ++y)
        for (int x = W - 4; x < W; ++x) {
            p.at(x, y)[2] = 0;
            p.blok(x, y, false);
            p.lantai(x, y, L_JALAN);
        }
    // The plaza.
    for (int y = 36; y <= 54; ++y)
        for (int x = 46; x <= 74; ++x) p.lantai(x, y, ((x + y) % 2) ? L_BATU : L_BATU2);
    // The well stands in the middle column of the three-wide north road. The flowers round it do
    // not block, so both sides stay open to walkers.
    p.objek(60, 41, O_SUMUR);
    for (int x : {47, 73})
        for (int y : {37, 53}) p.objek(x, y, O_LAMPU);
    p.objek(64, 44, O_PAPAN);
    // Flower beds round the well, trees at the plaza's corners, a market corner.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{58, 40}, {62, 40}, {58, 42}, {62, 42}, {59, 43}, {61, 43}})
        p.objek(x, y, O_BUNGA, false);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{49, 40}, {71, 40}, {49, 51}, {71, 51}}) p.objek(x, y, O_POHON);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{68, 50}, {69, 50}, {70, 49}, {52, 50}, {53, 50}})
        p.objek(x, y, O_PETI);
    for (int x = 50; x <= 56; x += 3) p.objek(x, 53, O_SEMAK);
    // The town hall (its door leads down to the cellar hollow).
    p.rumah(55, 33, 11, 60, true);
    // The cellar arrival (7, 6) and the return point (60, 35) set in buat_gua() each lie two rows
    // below the warp cell there, so nobody arrives standing on a warp.
    tambah_warp(d, PETA_KOTA, 60, 33, PETA_GUA, 7, 6, JenisWarp::PINTU, "Town Hall Cellar");
    // Houses round the plaza and along the roads.
    struct R {
        int x, depan, lebar, pintu;
    };
    // Columns are left edge, front row, width and door column. The door has to lie strictly
    // between the two end cells, or rumah() draws a wall end instead.
    const R rumah[] = {{40, 33, 6, 42},  {47, 26, 5, 49},  {67, 33, 6, 69},  {68, 26, 7, 71}, {42, 61, 6, 44},
                       {50, 61, 7, 53},  {66, 61, 6, 68},  {74, 61, 5, 76},  {20, 30, 7, 23}, {28, 20, 6, 30},
                       {16, 62, 6, 18},  {24, 78, 7, 27},  {66, 78, 6, 68},  {76, 20, 6, 78}, {40, 78, 5, 42},
                       {76, 42, 5, 78}};
    for (const auto& r : rumah) {
        p.rumah(r.x, r.depan, r.lebar, r.pintu);
        // A crate or a barrel beside the door.
        if (p.kosong(r.x + r.lebar, r.depan, r.x + r.lebar, r.depan)) p.objek(r.x + r.lebar, r.depan, O_PETI);
        // A path from the door to the nearest road.
        for (int y = r.depan + 1; y <= r.depan + 2; ++y) {
            if (!p.blok_di(r.pintu, y)) p.lantai(r.pintu, y, L_TANAH);
        }
    }
    // A garden with a fence and flowers.
    for (int x = 24; x <= 34; ++x) {
        p.objek(x, 48, O_PAGAR);
        p.objek(x, 56, O_PAGAR);
    }
    for (int y = 48; y <= 56; ++y) {
        p.objek(24, y, O_PAGAR);
        // The gap at (34, 52) is the garden's way in.
        if (y != 52) p.objek(34, y, O_PAGAR);
    }
    for (int y = 49; y <= 55; ++y)
        for (int x = 25; x <= 33; ++x) {
            p.lantai(x, y, L_TANAH);
            if ((x + y) % 2 == 0) p.objek(x, y, O_BUNGA, false);
        }
    // The pond in the south-west.
    kolam(p, 20.5f, 71.5f, 8.0f, 5.0f, B + 3);
    // Trees and bushes in the open grass.
    for (int y = 5; y < H - 5; ++y)
        for (int x = 5; x < W - 5; ++x) {
            // Shares per 1000 suitable grass cells: 22 O_POHON, 8 O_CEMARA, 10 O_SEMAK and 4
            // O_BATU.
            uint32_t h = hash_titik(x, y, B + 4) % 1000;
            int t = p.lantai_di(x, y);
            if (t != L_RUMPUT1 && t != L_RUMPUT2 && t != L_RUMPUT3 && t != L_RUMPUT4 && t != L_BUNGA) continue;
            // Needs a free box three cells wide, from three rows above to one below. Objects
            // placed earlier in this same scan count, which keeps the trees apart.
            if (!p.kosong(x - 1, y - 3, x + 1, y + 1)) continue;
            if (h < 22)
                p.objek(x, y, O_POHON);
            else if (h < 30)
                p.objek(x, y, O_CEMARA);
            else if (h < 40)
                p.objek(x, y, O_SEMAK);
            else if (h < 44)
                p.objek(x, y, O_BATU);
        }
    // Lamps along the east road.
    for (int x = 78; x < W - 6; x += 8) {
        if (!p.objek_di(x, 43) && !p.blok_di(x, 43)) p.objek(x, 43, O_LAMPU);
    }
    for (int y = 44; y <= 46; ++y)
        tambah_warp(d, PETA_KOTA, W - 1, y, PETA_PADANG, 3, 150 + (y - 45), JenisWarp::WARP, "");
    // Only the last of the three gets a name. lokasi_peta_json() leaves out nameless warps, so the
    // gate is listed once instead of three times.
    d.warp.back().nama = "East Gate";
    PetaDunia pd;
    pd.sel = std::move(p.m);
    pd.nama = "Pelwyn Town";
    pd.musik = 1;
    pd.mulai_x = 60;
    pd.mulai_y = 47;
    return pd;
}

// The open field, 300 by 300. Water comes before the trees so that they keep off it; hill, paths
// and crossroads follow and clear what they cross.
PetaDunia buat_padang(Dunia& d) {
    const int W = 300, H = 300;
    const uint32_t B = 2202;
    Penyusun p(PETA_PADANG, W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            float hutan = derau2(x, y, 28, B + 1);
            int t = rumput(x, y, B);
            if (hutan > 0.62f && (hash_titik(x, y, B + 9) & 3)) t = L_RUMPUT_TUA;
            p.lantai(x, y, t);
        }
    // Lakes where the water noise is high.
    Acak acak(B);
    for (int i = 0; i < 9; ++i) {
        float cx = (float)acak.antara(30, 270), cy = (float)acak.antara(30, 270);
        // Keeps lake centres away from the crossroads at (150, 150). A skipped lake also leaves
        // its radii undrawn, so changing this test shifts the random numbers for the lakes after
        // it.
        if (std::abs(cx - 150) < 25 && std::abs(cy - 150) < 25) continue;
        kolam(p, cx, cy, (float)acak.antara(5, 14), (float)acak.antara(4, 10), B + 20 + i);
    }
    // Forests, rocks, bushes and flowers.
    for (int y = 2; y < H - 2; ++y)
        for (int x = 2; x < W - 2; ++x) {
            int t = p.lantai_di(x, y);
            if (t == L_AIR || t == L_AIR_DALAM || t == L_PASIR || t == L_PASIR2) continue;
            // The same noise and seed as for the floor above, so that the dense trees stand on the
            // old grass.
            float hutan = derau2(x, y, 28, B + 1);
            uint32_t h = hash_titik(x, y, B + 2) % 1000;
            // Chance per 1000: 260 in deep forest, 70 at its rim, 12 in the open, thinned further
            // by the free-space test. As this stays far below 960, the values from there up are
            // free for rocks, bushes, flowers and mushrooms.
            float rapat = hutan > 0.62f ? 260.f : (hutan > 0.5f ? 70.f : 12.f);
            if (h < rapat && p.kosong(x - 1, y - 2, x + 1, y + 1)) {
                p.objek(x, y, (derau(x, y, 40, B + 3) > 0.5f) ? O_CEMARA : O_POHON);
            } else if (h >= 990 && p.kosong(x, y, x, y)) {
                p.objek(x, y, O_BATU);
            } else if (h >= 975 && p.kosong(x, y, x, y)) {
                p.objek(x, y, O_SEMAK);
            } else if (h >= 965 && p.kosong(x, y, x, y)) {
                p.objek(x, y, O_BUNGA, false);
            } else if (h >= 960 && hutan > 0.55f && p.kosong(x, y, x, y)) {
                p.objek(x, y, O_JAMUR, false);
            }
        }
    // The rocky ridge round the cave mouth in the north-east.
    const int GX = 240, GY = 58;
    // A hill: wooded, rocky ground behind a cliff face with the cave mouth.
    for (int x = GX - 12; x <= GX + 12; ++x)
        for (int y = GY - 6; y <= GY; ++y) {
            p.lantai(x, y, y < GY ? L_RUMPUT_TUA : L_TANAH);
            p.at(x, y)[2] = 0;
            // The whole hill is blocked, including cells without an object, so nobody can walk in
            // behind the cliff face.
            p.blok(x, y);
            uint32_t h = hash_titik(x, y, B + 4) % 6;
            if (y == GY && x != GX)
                p.objek(x, y, O_TEBING);
            else if (y == GY - 1)
                p.objek(x, y, O_TEBING);
            else if (y < GY - 1 && h < 2)
                p.objek(x, y, h ? O_BATU : O_CEMARA);
        }
    // The mouth itself blocks; the warp sits on the cell below it, (240, 59), inside the strip
    // cleared next.
    p.objek(GX, GY, O_MULUT_GUA);
    for (int x = GX - 3; x <= GX + 3; ++x)
        for (int y = GY + 1; y <= GY + 3; ++y) {
            p.at(x, y)[2] = 0;
            p.blok(x, y, false);
            p.lantai(x, y, L_TANAH);
        }
    // Paths: from the west gate to the crossroads, on to the cave, and south.
    jalan_liku(p, 0, 150, 150, 150, B + 5);
    // Ends at (240, 61), and its last stamp also frees (240, 62), the cell where the warps out of
    // the cave arrive.
    jalan_liku(p, 150, 150, GX, GY + 3, B + 6);
    jalan_liku(p, 150, 150, 150, 290, B + 7);
    jalan_liku(p, 150, 150, 290, 200, B + 8);
    for (int y = 146; y <= 154; ++y)
        for (int x = 146; x <= 154; ++x) {
            p.lantai(x, y, L_TANAH);
            p.at(x, y)[2] = 0;
            p.blok(x, y, false);
        }
    p.objek(152, 147, O_PAPAN);
    // A pine border with a gap for the west way out.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            bool tepi = x < 2 || y < 2 || x >= W - 2 || y >= H - 2;
            if (!tepi) continue;
            if (x < 2 && y >= 148 && y <= 152) continue;
            p.objek(x, y, O_CEMARA);
        }
    // Trees scattered earlier may stand in columns 2 and 3; this opens them, as travellers from
    // the town arrive at x = 3.
    for (int y = 148; y <= 152; ++y)
        for (int x = 0; x < 4; ++x) {
            p.lantai(x, y, L_TANAH);
            p.at(x, y)[2] = 0;
            p.blok(x, y, false);
        }
    for (int y = 149; y <= 151; ++y)
        tambah_warp(d, PETA_PADANG, 0, y, PETA_KOTA, 117, 45 + (y - 150), JenisWarp::WARP, "");
    d.warp.back().nama = "Road to Pelwyn";
    tambah_warp(d, PETA_PADANG, GX, GY + 1, PETA_GUA, 24, 31, JenisWarp::GUA, "Mossy Hollow");
    PetaDunia pd;
    pd.sel = std::move(p.m);
    pd.nama = "Whispering Fields";
    pd.musik = 10;  // the playlist of tracks 2 and 4
    pd.mulai_x = 4;
    pd.mulai_y = 150;
    return pd;
}

// The cave, 48 by 36. Walls, lava and rubble are strewn first; the passage and the stair room are
// cut through them afterwards, so both stay open whatever the hashes give.
PetaDunia buat_gua(Dunia& d) {
    const int W = 48, H = 36;
    const uint32_t B = 3303;
    Penyusun p(PETA_GUA, W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            p.lantai(x, y, (hash_titik(x, y, B) % 3) ? L_GUA : L_GUA2);
            // Distance to the nearest edge, shifted by up to 1.5. An edge cell reaches 1.5 at most
            // and always becomes wall, a cell four steps in has at least 2.5 and is left open
            // here, and between them the outline wavers.
            float tepi = std::min({x, y, W - 1 - x, H - 1 - y}) + (derau(x, y, 4, B + 1) - 0.5f) * 3.0f;
            if (tepi < 2.2f) p.objek(x, y, O_TEBING);
        }
    // Lava pools with braziers beside them.
    const float pool[3][4] = {{14, 12, 4, 3}, {34, 20, 5, 3.5f}, {20, 24, 3, 2}};
    for (const auto& q : pool)
        for (int y = (int)(q[1] - q[3] - 1); y <= (int)(q[1] + q[3] + 1); ++y)
            for (int x = (int)(q[0] - q[2] - 1); x <= (int)(q[0] + q[2] + 1); ++x) {
                float dx = (x + 0.5f - q[0]) / q[2], dy = (y + 0.5f - q[1]) / q[3];
                if (dx * dx + dy * dy < 1.0f && p.dalam(x, y) && !p.objek_di(x, y)) {
                    p.lantai(x, y, L_LAHAR);
                    p.blok(x, y);
                }
            }
    for (auto [x, y] : std::vector<std::pair<int, int>>{{9, 9}, {19, 9}, {28, 17}, {40, 23}, {16, 27}, {26, 29}, {22, 29}})
        if (!p.objek_di(x, y) && p.lantai_di(x, y) != L_LAHAR) p.objek(x, y, O_ANGLO);
    for (int y = 3; y < H - 3; ++y)
        for (int x = 3; x < W - 3; ++x) {
            uint32_t h = hash_titik(x, y, B + 2) % 100;
            // Asks for the cells above and below to be free too; lava counts as taken because it
            // is blocked.
            if (p.lantai_di(x, y) == L_LAHAR || !p.kosong(x, y - 1, x, y + 1)) continue;
            if (h < 4)
                p.objek(x, y, O_STALAGMIT);
            else if (h < 7)
                p.objek(x, y, O_JAMUR, false);
            else if (h < 8)
                p.objek(x, y, O_BATU);
        }
    // The way out at the bottom (a cave passage) and the stair up to town.
    for (int y = 28; y < H; ++y)
        for (int x = 22; x <= 26; ++x) {
            p.at(x, y)[2] = 0;
            p.blok(x, y, false);
            p.lantai(x, y, L_GUA2);
        }
    for (int x = 21; x <= 27; ++x)
        if (x < 22 || x > 26) p.objek(x, H - 1, O_TEBING);
    for (int y = 3; y <= 8; ++y)
        for (int x = 4; x <= 10; ++x) {
            p.at(x, y)[2] = 0;
            p.blok(x, y, false);
        }
    p.objek(7, 4, O_TANGGA, false);
    tambah_warp(d, PETA_GUA, 7, 4, PETA_KOTA, 60, 35, JenisWarp::PINTU, "Stair to Town Hall");
    for (int x = 23; x <= 25; ++x)
        tambah_warp(d, PETA_GUA, x, H - 1, PETA_PADANG, 240, 62, JenisWarp::GUA, "");
    d.warp.back().nama = "Cave Exit";
    PetaDunia pd;
    pd.sel = std::move(p.m);
    pd.nama = "Mossy Hollow";
    pd.musik = 3;
    pd.mulai_x = 24;
    pd.mulai_y = 31;
    return pd;
}

}  // namespace

const char* nama_jenis(JenisWarp j) {
    switch (j) {
        case JenisWarp::PINTU: return "pintu";
        case JenisWarp::GUA: return "gua";
        default: return "warp";
    }
}

// The pointer refers into peta: it is null for an unknown id and may go stale once the vector
// grows.
const PetaDunia* Dunia::cari_peta(int id) const {
    for (const auto& p : peta)
        if (p.sel.id == id) return &p;
    return nullptr;
}

Dunia buat_dunia() {
    Dunia d;
    // Each builder also appends to d.warp, so this order fixes the order of both lists.
    d.peta.push_back(buat_kota(d));
    d.peta.push_back(buat_padang(d));
    d.peta.push_back(buat_gua(d));

    // The cells are plain numbers that nothing here checks against the maps. After a change to a
    // builder, make sure they are still open; the hermit at (9, 7), for one, relies on the room
    // cleared round the stair.
    d.npc = {
        {2, "Mira the Healer", R_WARGI, 0, PETA_KOTA, 57, 39, 2, "penyembuh"},
        {3, "Bram the Trader", R_WARGA, 0, PETA_KOTA, 66, 48, 3, "pedagang"},
        {4, "Guard Tomas", R_PENJAGA, 0, PETA_KOTA, 112, 43, 3, "penjaga"},
        {5, "Elder Wyn", R_WARGA, 9, PETA_KOTA, 62, 36, 2, "tetua"},
        {6, "Smith Orla", R_WARGI, 13, PETA_KOTA, 44, 63, 2, "pandai"},
        {7, "Ranger Ilse", R_PENJAGA, 4, PETA_PADANG, 149, 148, 2, "pemandu"},
        {8, "Hermit Cole", R_WARGA, 17, PETA_GUA, 9, 7, 2, "pertapa"},
    };
    // Creatures are told apart by rupa together with warna: R_LENDIR with 0 is the green slime,
    // with 4 the blue one. A row in sebaran has to use a pair that exists here.
    d.makhluk = {
        {R_LENDIR, "Green Slime", 1, 24, 4, 0},  {R_TIKUS, "Field Rat", 2, 32, 6, 0},
        {R_SERIGALA, "Grey Wolf", 5, 90, 18, 0}, {R_KUMBANG, "Horn Beetle", 4, 70, 14, 0},
        {R_KELELAWAR, "Cave Bat", 6, 60, 16, 0}, {R_GOLEM, "Stone Golem", 12, 400, 90, 0},
        {R_IMP, "Ember Imp", 9, 150, 40, 0},     {R_LENDIR, "Blue Slime", 3, 40, 8, 4},
    };
    d.sebaran = {
        {PETA_PADANG, R_LENDIR, 0, 40, 20, 120, 140, 180},  {PETA_PADANG, R_LENDIR, 4, 20, 160, 160, 290, 290},
        {PETA_PADANG, R_TIKUS, 0, 40, 60, 60, 200, 240},    {PETA_PADANG, R_SERIGALA, 0, 25, 20, 20, 130, 130},
        {PETA_PADANG, R_KUMBANG, 0, 25, 170, 80, 280, 180}, {PETA_GUA, R_KELELAWAR, 0, 10, 4, 4, 44, 26},
        {PETA_GUA, R_GOLEM, 0, 3, 28, 6, 44, 16},           {PETA_GUA, R_IMP, 0, 5, 6, 14, 40, 28},
    };
    d.barang = {
        {0, "Cloth Bag", "lain", 0, -1, 5},        {1, "Short Sword", "senjata", 0, 0, 60},
        {2, "Ash Spear", "senjata", 0, 10000, 80}, {3, "Hunting Bow", "senjata", 0, 20000, 90},
        {4, "Silk Fan", "senjata", 3, 30000, 70},  {5, "Round Shield", "perisai", 0, 0, 50},
        {6, "Iron Helm", "helm", 0, 0, 55},        {7, "Traveller's Tunic", "baju", 0, 0, 40},
        {8, "Wool Mantle", "jubah", 8, 0, 45},     {9, "Leather Boots", "sepatu", 0, 0, 30},
        {10, "Red Potion", "ramuan", 0, -1, 10},   {11, "Blue Potion", "ramuan", 0, -1, 12},
        {12, "Apple", "makanan", 0, -1, 2},        {13, "Bread", "makanan", 0, -1, 3},
        {14, "Gold Coins", "lain", 0, -1, 1},      {15, "Brass Key", "lain", 0, -1, 8},
        {16, "Spell Scroll", "lain", 0, -1, 25},   {17, "Silver Ring", "lain", 0, -1, 120},
        {18, "Amber Necklace", "lain", 0, -1, 150}, {19, "Ruby", "bahan", 0, -1, 200},
        {20, "Trout", "makanan", 0, -1, 4},        {21, "Oak Log", "bahan", 0, -1, 3},
        {22, "Iron Ore", "bahan", 0, -1, 6},       {23, "Healing Herb", "bahan", 0, -1, 4},
        {24, "Cave Mushroom", "bahan", 0, -1, 5},  {25, "Slime Jelly", "bahan", 0, -1, 2},
    };
    // The last column is a sound number from the "suara" table in dunia_json(): Fire Bolt's 11 is
    // "api", Strike's 3 is "ayun".
    d.sihir = {
        {"Fire Bolt", 1, 0, 2, 11},   {"Frost Shard", 2, 0, 2, 12}, {"Heal", 3, 0, 5, 13},
        {"Holy Light", 4, 0, 2, 14},  {"Poison Cloud", 5, 0, 2, 15}, {"Arcane Ring", 6, 0, 5, 16},
        {"Strike", 7, 1, 2, 3},       {"Stone Skin", 8, 0, 5, 17},   {"Whirl Slash", 7, 1, 5, 3},
        {"Lunge", 7, 2, 2, 4},
    };
    return d;
}

mesin::OrderedJson dunia_json(const Dunia& d) {
    using J = mesin::OrderedJson;
    J j;
    j["versi"] = 1;
    j["npc_awal"] = NPC_AWAL;
    j["paket_peta"] = "peta.pwpeta";
    J peta = J::array();
    for (const auto& p : d.peta)
        peta.push_back({{"id", p.sel.id}, {"nama", p.nama}, {"lebar", p.sel.lebar}, {"tinggi", p.sel.tinggi},
                        {"musik", p.musik}, {"mulai", {p.mulai_x, p.mulai_y}}});
    j["peta"] = peta;
    J warp = J::array();
    for (const auto& w : d.warp)
        warp.push_back({{"peta", w.peta}, {"x", w.x}, {"y", w.y}, {"ke_peta", w.ke_peta}, {"ke_x", w.ke_x},
                        {"ke_y", w.ke_y}, {"jenis", nama_jenis(w.jenis)}, {"nama", w.nama}});
    j["warp"] = warp;
    // Numbering starts at 2, so the person with nomor 2 gets NPC_AWAL itself as id and the one
    // with nomor 8 gets NPC_AWAL + 6.
    J npc = J::array();
    for (const auto& n : d.npc)
        npc.push_back({{"nomor", n.nomor}, {"id", NPC_AWAL + (uint32_t)n.nomor - 2}, {"nama", n.nama},
                       {"rupa", n.rupa}, {"warna", n.warna}, {"peta", n.peta}, {"x", n.x}, {"y", n.y},
                       {"arah", n.arah}, {"peran", n.peran}});
    j["npc"] = npc;
    J mk = J::array();
    for (const auto& m : d.makhluk)
        mk.push_back({{"rupa", m.rupa}, {"nama", m.nama}, {"level", m.level}, {"hp", m.hp}, {"exp", m.exp},
                      {"warna", m.warna}});
    j["makhluk"] = mk;
    J sb = J::array();
    for (const auto& s : d.sebaran)
        sb.push_back({{"peta", s.peta}, {"rupa", s.rupa}, {"warna", s.warna}, {"jumlah", s.jumlah},
                      {"kotak", {s.x0, s.y0, s.x1, s.y1}}});
    j["sebaran"] = sb;
    J br = J::array();
    for (const auto& b : d.barang)
        br.push_back({{"nomor", b.nomor}, {"nama", b.nama}, {"jenis", b.jenis}, {"ikon", b.nomor},
                      {"warna", b.warna}, {"model", b.model}, {"harga", b.harga}});
    j["barang"] = br;
    J sh = J::array();
    for (const auto& s : d.sihir)
        sh.push_back({{"nama", s.nama}, {"efek", s.efek}, {"jangkauan", s.jangkauan}, {"jenis", s.jenis},
                      {"suara", s.suara}});
    j["sihir"] = sh;
    j["efek_warp"] = EFEK_WARP;
    // Sound numbers of "snd.dat" ("%03d.wav") and music of "mus000.dat".
    j["suara"] = {{"langkah", 1},  {"pukul", 2},      {"ayun", 3},   {"tusuk", 4},   {"panah", 5},
                  {"pungut", 6},   {"koin", 7},       {"pintu", 8},  {"warp", 9},    {"naik_level", 10},
                  {"api", 11},     {"es", 12},        {"sembuh", 13}, {"suci", 14},  {"racun", 15},
                  {"arkana", 16},  {"batu", 17},      {"geram", 18}, {"lendir", 19}, {"pekik", 20}};
    j["musik"] = {{"1", "Pelwyn Town"}, {"2", "Whispering Fields"}, {"3", "Mossy Hollow"}, {"4", "Open Road"},
                  {"10", "daftar putar: 2, 4"}};
    return j;
}

mesin::OrderedJson petak_hindari_json(const Dunia& d) {
    mesin::OrderedJson peta = mesin::OrderedJson::object();
    for (const auto& p : d.peta) {
        // A flat list of x, y pairs over the map's warps, named or not. For the town it reads 60,
        // 33, 119, 44, 119, 45, 119, 46. A map without warps would get an empty list.
        mesin::OrderedJson daftar = mesin::OrderedJson::array();
        for (const auto& w : d.warp)
            if (w.peta == p.sel.id) {
                daftar.push_back(w.x);
                daftar.push_back(w.y);
            }
        peta[std::to_string(p.sel.id)] = daftar;
    }
    return {{"peta", peta}};
}

mesin::OrderedJson lokasi_peta_json(const Dunia& d) {
    using J = mesin::OrderedJson;
    J peta = J::object();
    for (const auto& p : d.peta) {
        J daftar = J::array();
        // A plain WARP is written as "pintu" too, so the kinds in this list are "pintu", "gua" and
        // "npc", while dunia_json() keeps "warp" apart.
        for (const auto& w : d.warp)
            if (w.peta == p.sel.id && !w.nama.empty())
                daftar.push_back(J::array({w.nama, w.x, w.y, w.jenis == JenisWarp::WARP ? "pintu" : nama_jenis(w.jenis)}));
        for (const auto& n : d.npc)
            if (n.peta == p.sel.id) daftar.push_back(J::array({n.nama, n.x, n.y, "npc", J::array({n.nomor})}));
        peta[std::to_string(p.sel.id)] = daftar;
    }
    J npc = J::object();
    for (const auto& n : d.npc) npc[std::to_string(n.nomor)] = n.nama;
    return {{"peta", peta}, {"npc", npc}};
}

mesin::OrderedJson sihir_dekat_json(const Dunia& d) {
    mesin::OrderedJson s = mesin::OrderedJson::object();
    for (const auto& x : d.sihir)
        if (x.jangkauan > 0) {
            std::string n;
            // Names become lower-case keys, as "Whirl Slash" would turn into "whirl slash", so two
            // names that differ just in case would share one entry and the later would win. The
            // cast is needed because tolower() is undefined for negative values other than EOF.
            for (char c : x.nama) n += (char)std::tolower((unsigned char)c);
            s[n] = x.jangkauan;
        }
    return {{"sihir", s}};
}

}  // namespace data
