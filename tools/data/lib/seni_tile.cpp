// Floor and object tiles.
#include <algorithm>
#include <cmath>

#include "data/lib/katalog.h"
#include "data/lib/seni.h"

namespace data {

namespace {

constexpr int T = 48;
// Used by air for the deep water and by rentang_tile for the matching range, so the two cannot
// drift apart.
constexpr int AIR_DALAM_AWAL = 48 + 8 * MARUN;  // 216..223 in tile palettes

uint32_t h3(int x, int y, uint32_t b) { return hash_titik(x, y, b); }
// Takes the low 16 bits, giving 0 to 1 with both ends possible. A product such as (int)(n * 3) can
// therefore reach 3, though very rarely.
float acakf(int x, int y, uint32_t b) { return (h3(x, y, b) & 0xffff) / 65535.0f; }

// Smooth noise periodic over the tile, so tiles join without seams.
float derau_tile(int x, int y, int sel, uint32_t b) {
    // Lattice cells per side. sel must divide T (16, 12, 8 and 6 are in use), or the wrapped
    // lattice would not line up with the tile edge.
    int n = T / sel;
    float fx = (float)x / sel, fy = (float)y / sel;
    int ix = (int)std::floor(fx), iy = (int)std::floor(fy);
    float tx = fx - ix, ty = fy - iy;
    // Wraps lattice points into 0..n-1, negative ones included. With sel 16, column 47 blends
    // point 2 with point 3, which wraps to 0, the point where the next tile begins.
    auto v = [&](int a, int c) { return acakf(((a % n) + n) % n, ((c % n) + n) % n, b); };
    // Smoothstep has zero slope at both ends, which hides the lattice lines that a straight blend
    // would show.
    auto s = [](float t) { return t * t * (3 - 2 * t); };
    float a = v(ix, iy) + (v(ix + 1, iy) - v(ix, iy)) * s(tx);
    float c = v(ix, iy + 1) + (v(ix + 1, iy + 1) - v(ix, iy + 1)) * s(tx);
    return a + (c - a) * s(ty);
}

Kanvas lantai_kosong() { return Kanvas(0, 0, T, T); }

// r1 is the main ramp and r2 the one for the brightest patches, bunga the number of flowers. geser
// moves the base shades but not the blades or flowers.
Kanvas rumput(uint32_t b, int r1, int r2, int bunga, int geser = 0) {
    // A calm base of one ramp, soft patches of the second, light blades.
    Kanvas k = lantai_kosong();
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            // The weights add up to 1, so n stays in 0..1 and the fixed thresholds below hold for
            // any seed.
            float n = derau_tile(x, y, 16, b) * 0.55f + derau_tile(x, y, 6, b + 1) * 0.3f + acakf(x, y, b + 2) * 0.15f;
            // With geser 0, n 0.2 gives shade 2, 0.5 gives 3 and 0.65 gives 4. Above 0.7 the shade
            // is still 4 but comes from r2.
            int s = 3 + geser + (n > 0.62f ? 1 : 0) - (n < 0.3f ? 1 : 0);
            k.set(x, y, ramp(n > 0.7f ? r2 : r1, s));
        }
    // A blade is three pixels, light to dark. The modulo carries one that crosses an edge over to
    // the opposite side, so it continues in the neighbouring tile.
    for (int i = 0; i < 46; ++i) {
        int x = (int)(h3(i, 0, b + 3) % T), y = (int)(h3(i, 1, b + 3) % T);
        k.set(x, y, ramp(r1, 5));
        k.set(x, (y + 1) % T, ramp(r1, 4));
        k.set((x + 1) % T, (y + 2) % T, ramp(r1, 2));
    }
    for (int i = 0; i < bunga; ++i) {
        // The centre stays within 3..44, so the petals one pixel away never leave the tile and
        // need no wrapping.
        int x = 3 + (int)(h3(i, 5, b) % (T - 6)), y = 3 + (int)(h3(i, 6, b) % (T - 6));
        static const int WARNA_BUNGA[] = {KUNING, MERAH_MUDA, LANGIT, UNGU};
        uint8_t c = ramp(WARNA_BUNGA[i % 4], 5);
        k.set(x + 1, y, c);
        k.set(x - 1, y, c);
        k.set(x, y + 1, c);
        k.set(x, y - 1, c);
        k.set(x, y, ramp(KUNING, 7));
    }
    return k;
}

Kanvas pasir(uint32_t b, int r, int kerikil) {
    Kanvas k = lantai_kosong();
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            float n = derau_tile(x, y, 8, b) * 0.7f + acakf(x, y, b + 1) * 0.3f;
            // Shades 3 to 5 in practice; n 0.5 gives 3 + 1 = 4.
            k.set(x, y, ramp(r, 3 + (int)(n * 3.0f)));
        }
    for (int i = 0; i < kerikil; ++i) {
        int x = (int)(h3(i, 0, b + 4) % T), y = (int)(h3(i, 1, b + 4) % T);
        k.set(x, y, ramp(r, 1));
        k.set((x + 1) % T, y, ramp(r, 2));
        // The highlight lies one row above the pebble. Adding T first keeps the operand positive:
        // row 0 wraps to 47, not to -1.
        k.set(x, (y + T - 1) % T, ramp(r, 6));
    }
    return k;
}

// ukuran is the side of a stone and must divide T, as 24 and 16 do, or the last column would hold
// a cut stone.
Kanvas batu_lantai(uint32_t b, int ukuran) {
    Kanvas k = lantai_kosong();
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            int bx = x / ukuran, by = y / ukuran;
            int off = (by % 2) * (ukuran / 2);
            // Wrapping before the division gives both halves of a stone split by the tile edge the
            // same number, hence the same random shade. With ukuran 24 in row 1, columns 0..11 and
            // 36..47 both belong to stone 0.
            bx = ((x + off) % T) / ukuran;
            int lx = (x + off) % ukuran, ly = y % ukuran;
            float n = acakf(bx, by, b) * 1.2f + derau_tile(x, y, 6, b + 1) * 0.8f;
            // The base shade is 3 to 5, then the bevel overrides it: mortar on the first row and
            // column, a light edge on the second, a dark one on the last. Earlier tests win, so
            // mortar lines stay unbroken.
            int s = 3 + (int)n;
            if (lx == 0 || ly == 0)
                s = 1;
            else if (lx == 1 || ly == 1)
                s = 5 + (int)n / 2;
            else if (lx == ukuran - 1 || ly == ukuran - 1)
                s = 2;
            k.set(x, y, ramp(BATU, s));
        }
    return k;
}

Kanvas jalan_batu(uint32_t b) {
    Kanvas k = lantai_kosong();
    k.kotak(0, 0, T, T, warna(ramp(COKLAT, 1)));
    const int S = 12;
    for (int gy = 0; gy < T / S; ++gy)
        for (int gx = 0; gx < T / S; ++gx) {
            // The centre strays at most one pixel from the middle of its 12-pixel cell, so stones
            // of radius 5.4 keep their grid and leave the brown joints showing.
            float cx = gx * S + S / 2.0f + (acakf(gx, gy, b) - 0.5f) * 2.0f;
            float cy = gy * S + S / 2.0f + (acakf(gx, gy, b + 1) - 0.5f) * 2.0f;
            int r = (h3(gx, gy, b + 2) % 3 == 0) ? SAWO : BATU;
            k.elips(cx, cy, 5.4f, 5.0f, bola(r, 4, 2.5f));
        }
    return k;
}

Kanvas kayu() {
    Kanvas k = lantai_kosong();
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            int papan = y / 12, ly = y % 12;
            int sambung = (papan % 2) ? 24 : 8;
            // papan * 13 shifts the grain from plank to plank, so that it does not run on across
            // the joints.
            float serat = std::sin((x + papan * 13) * 0.35f + std::sin(y * 0.9f) * 1.5f);
            int s = 3 + (serat > 0.6f ? 1 : 0) + (int)(acakf(x, papan, 70) * 1.5f);
            // The order matters: the light row is set last and also covers the joint column where
            // the two cross.
            if (ly == 0 || x == sambung) s = 1;
            if (ly == 1) s = 5;
            k.set(x, y, ramp(COKLAT, s));
        }
    for (int p = 0; p < 4; ++p)
        for (int x : {(p % 2) ? 24 : 8}) {
            k.set(x + 3, p * 12 + 6, ramp(ABU, 6));
            k.set(x - 3, p * 12 + 6, ramp(ABU, 6));
        }
    return k;
}

// Water: bands of the cycling range, so the colours run along them.
Kanvas air(int awal, uint32_t b) {
    Kanvas k = lantai_kosong();
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            // Both sines complete whole cycles over 48 pixels in x and in y, so the waves
            // themselves meet at the tile edges.
            float w = std::sin(6.2831853f * (x / 48.0f * 2 + y / 48.0f)) * 1.3f +
                      std::sin(6.2831853f * (y / 24.0f - x / 48.0f)) * 0.8f;
            int v = (int)std::floor((x + 2 * y) / 12.0f + w + derau_tile(x, y, 12, b) * 1.5f);
            // floor and the double modulo fold negative bands into 0..7: v -1 becomes 7. A plain %
            // would give an index below awal, outside the cycling range.
            k.set(x, y, (uint8_t)(awal + ((v % 8) + 8) % 8));
        }
    return k;
}

Kanvas lahar(uint32_t b) {
    Kanvas k = lantai_kosong();
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            float n = derau_tile(x, y, 12, b) * 0.7f + derau_tile(x, y, 6, b + 3) * 0.3f;
            // Crust takes fixed ramp colours and stays still, while the rest is written as indices
            // of the lava range and moves with it.
            if (n > 0.68f) {
                k.set(x, y, ramp(BATU_TUA, n > 0.74f ? 2 : 1));  // cooling crust
            } else {
                int v = (int)std::floor(n * 14 + (x + y) / 16.0f);
                k.set(x, y, (uint8_t)(LAHAR_AWAL + ((v % 8) + 8) % 8));
            }
        }
    return k;
}

Kanvas lantai_gua(uint32_t b, bool lumut) {
    Kanvas k = lantai_kosong();
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            float n = derau_tile(x, y, 8, b) * 0.6f + acakf(x, y, b + 1) * 0.4f;
            int s = 2 + (int)(n * 3.0f);
            k.set(x, y, ramp(BATU_TUA, s));
            // Moss reuses the shade s, so the relief of the stone carries on under the change of
            // colour.
            if (lumut && derau_tile(x, y, 12, b + 7) > 0.64f) k.set(x, y, ramp(ZAITUN, s));
        }
    for (int i = 0; i < 9; ++i) {
        float cx = (float)(h3(i, 0, b + 2) % T), cy = (float)(h3(i, 1, b + 2) % T);
        k.elips(cx, cy, 2.2f, 1.6f, bola(BATU, 3, 2));
    }
    return k;
}

Kanvas rumput_pasir(uint32_t b) {
    // Paints two complete tiles and picks between them pixel by pixel with periodic noise, so the
    // borders of the patches wrap like the tiles themselves.
    Kanvas g = rumput(b, HIJAU, HUTAN, 0);
    Kanvas s = pasir(b + 1, PASIR, 6);
    Kanvas k = lantai_kosong();
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) k.set(x, y, derau_tile(x, y, 8, b + 3) > 0.5f ? g.get(x, y) : s.get(x, y));
    return k;
}

// ---- objects: drawn on a tall canvas and cut into 48-pixel slices ----

struct Tinggi {
    // The base cell is y 0..47 and the cells above have negative y. Painters can thus place the
    // foot of an object at the same coordinates whatever its height.
    Kanvas k;
    int n;
    // Three cells give y -96..47, two give -48..47.
    explicit Tinggi(int tinggi) : k(0, -(tinggi - 1) * T, T, tinggi * T), n(tinggi) {}
    // Slice i from the base upwards.
    FrameIndeks potong(int i) const {
        Kanvas s(0, 0, T, T);
        // Slice 0 starts at y 0, slice 1 at -48 and slice 2 at -96. i must be below n; it is not
        // checked here.
        int y0 = -i * T;
        for (int y = 0; y < T; ++y)
            for (int x = 0; x < T; ++x) s.set(x, y, k.get(x, y0 + y));
        return s.frame(true);
    }
};

void pohon(Tinggi& t) {
    Kanvas& k = t.k;
    // Trunk with roots.
    k.poligon({{19, 46}, {16, 47}, {21, 40}, {21, -20}, {27, -20}, {27, 40}, {32, 47}, {29, 46}}, silinder(COKLAT, 3));
    k.garis(24, 8, 34, -8, 3, silinder(COKLAT, 3));
    k.garis(23, 10, 13, -10, 3, silinder(COKLAT, 3));
    // The crown: overlapping leaf balls, darker below and behind.
    struct B {
        float x, y, r;
        int ramp_, terang;
    };
    // Listed from back to front, since later balls cover earlier ones: the dark low ones first,
    // the lightest last.
    const B bola_[] = {{12, -16, 12, HUTAN, 3}, {36, -16, 12, HUTAN, 3}, {24, -10, 13, HUTAN, 3},
                       {11, -38, 12, HIJAU, 3}, {37, -38, 12, HIJAU, 3}, {24, -30, 16, HIJAU, 4},
                       {15, -58, 12, HIJAU, 4}, {33, -58, 12, HIJAU, 4}, {24, -70, 11, HIJAU, 5},
                       {24, -48, 14, HIJAU, 5}};
    for (const auto& b : bola_) k.elips(b.x, b.y, b.r, b.r * 0.92f, bola(b.ramp_, b.terang, 3.5f));
    for (int i = 0; i < 40; ++i) {
        int x = 6 + (int)(h3(i, 0, 31) % 36), y = -78 + (int)(h3(i, 1, 31) % 70);
        // Requiring the lower right neighbour as well keeps the light specks off the lower right
        // rim of the crown and out of the gaps.
        if (k.ada(x, y) && k.ada(x + 1, y + 1)) k.set(x, y, ramp(LIMAU, 5));
    }
    // The outline is drawn on the whole tree, before the cut into slices, so that none appears
    // along the joins between cells.
    k.garis_tepi(ramp(HUTAN, 0));
}

void cemara(Tinggi& t) {
    Kanvas& k = t.k;
    k.kotak(21, 30, 27, 46, silinder(COKLAT, 3));
    for (int i = 0; i < 5; ++i) {
        // Tiers overlap: the first spans -94 to -58 and the second -70 to -31. As later ones are
        // painted on top, the tip of each lower tier covers the hem above it.
        float atas = -94 + i * 24.0f, bawah = atas + 36 + i * 3;
        float lebar = 8 + i * 4.2f;
        k.poligon({{24, atas}, {24 + lebar, bawah}, {24 - lebar, bawah}}, [=](float nx, float ny, int x, int y) {
            // Light comes from the upper left: nx and ny of -1 add lround(2.1) = 2 and give shade
            // 5. The hash brightens about one pixel in nine as needles.
            int s = 3 + (int)std::lround(-nx * 1.6f - ny * 0.5f) + ((h3(x, y, 9) % 9) == 0 ? 1 : 0);
            return ramp(HUTAN, s + (i == 0 ? 1 : 0));
        });
    }
    k.garis_tepi(ramp(HUTAN, 0));
}

void semak(Kanvas& k) {
    k.elips(14, 34, 11, 9, bola(HUTAN, 3));
    k.elips(34, 34, 11, 9, bola(HUTAN, 3));
    k.elips(24, 28, 14, 12, bola(HIJAU, 4));
    for (int i = 0; i < 6; ++i) {
        int x = 10 + (int)(h3(i, 0, 41) % 28), y = 22 + (int)(h3(i, 1, 41) % 16);
        // The boxes of random positions are larger than the bush, so berries whose centre misses
        // the leaves are dropped.
        if (k.ada(x, y)) {
            k.elips((float)x, (float)y, 1.6f, 1.6f, bola(MERAH, 5, 2));
        }
    }
    k.garis_tepi(ramp(HUTAN, 0));
}

void batu_besar(Kanvas& k) {
    k.poligon({{6, 44}, {4, 32}, {12, 18}, {26, 14}, {38, 20}, {44, 34}, {42, 44}}, bola(BATU, 4, 3.5f));
    k.garis(14, 24, 22, 34, 1, warna(ramp(BATU, 2)));
    k.garis(30, 22, 34, 30, 1, warna(ramp(BATU, 6)));
    k.garis_tepi();
}

void tembok(Tinggi& t) {
    Kanvas& k = t.k;
    // Top face, lighter, with merlons; front face of stones.
    for (int y = -40; y < 46; ++y)
        for (int x = 0; x < T; ++x) {
            if (y < -28) {
                bool gigi = ((x / 12) % 2) == 0;
                // The upper part of the gaps is left unpainted, so the background shows between
                // the merlons. Their pattern repeats every 24 pixels and so continues into the
                // next wall tile.
                if (!gigi && y < -34) continue;
                k.set(x, y, ramp(BATU, (x % 12 == 0 || y == -40 || (y == -34 && !gigi)) ? 3 : 6));
                continue;
            }
            if (y < -22) {
                k.set(x, y, ramp(BATU, 5));
                continue;
            }
            // The stones start at y -22, so y + 22 is never negative here and both / and % count
            // the courses cleanly from 0. Odd courses are shifted by half a stone.
            int baris = (y + 22) / 10, ly = (y + 22) % 10;
            int off = (baris % 2) * 8;
            int lx = (x + off) % 16;
            int s = 3 + (int)(acakf((x + off) / 16, baris, 55) * 2);
            if (ly == 0 || lx == 0) s = 1;
            // The light row skips the columns of the vertical joints, which therefore stay dark
            // over the full height of a stone.
            if (ly == 1 && lx != 0) s = 5;
            k.set(x, y, ramp(BATU, s));
        }
    for (int x = 0; x < T; ++x) k.set(x, 46, ramp(BATU, 0)), k.set(x, 47, ramp(BATU, 0));
}

void pagar(Kanvas& k) {
    for (int px : {4, 40}) k.kotak((float)px, 16, (float)px + 5, 46, silinder(COKLAT, 4));
    // The rails span the full cell, so fences placed side by side join up. They are painted after
    // the posts and pass in front of them.
    k.kotak(0, 22, 48, 26, silinder(SAWO, 3));
    k.kotak(0, 34, 48, 38, silinder(SAWO, 3));
    for (int px : {4, 40}) k.poligon({{(float)px, 16}, {px + 2.5f, 12}, {(float)px + 5, 16}}, warna(ramp(COKLAT, 5)));
    k.garis_tepi();
}

// KIRI and KANAN alter the roof as well as the wall; JENDELA and PINTU change only the wall, so
// their roof is the same as that of POLOS.
enum class Dinding { KIRI, JENDELA, PINTU, KANAN, POLOS };

// One column of a house: wall in the base cell, roof in the two above.
void rumah(Tinggi& t, Dinding d, int atas_gaya) {
    Kanvas& k = t.k;
    // Roof: shingle rows from the ridge (y -92) down to the eaves (y 6).
    for (int y = -92; y < 8; ++y)
        for (int x = 0; x < T; ++x) {
            // Trims the shingles at the outer edge of an end column. The brown board painted later
            // closes the edge again.
            if (d == Dinding::KIRI && x < 3 && y > -88) continue;
            if (d == Dinding::KANAN && x > 44 && y > -88) continue;
            int baris = (y + 92) / 8, ly = (y + 92) % 8;
            int off = (baris % 2) * 6;
            int lx = (x + off) % 12;
            // Course 0 gives 2 and course 12, the last, gives 2 + 60 / 12 = 7. The last two rows
            // of a course are darkened as the shadow under the next one.
            int s = 2 + (baris * 5) / 12;  // lighter towards the eaves
            if (ly >= 6) s -= 2;
            if (lx == 0) s -= 1;
            // atas_gaya changes both the random pattern and, below, the colour: 0 is red, other
            // values copper.
            s += (int)(acakf((x + off) / 12, baris, 66 + atas_gaya) * 1.6f);
            k.set(x, y, ramp(atas_gaya ? TEMBAGA : MERAH, s));
        }
    // Painted after the shingles because the ridge covers their first rows. The eave boards fill
    // rows 8 and 9, between the last shingle row and the start of the wall at 10.
    for (int x = 0; x < T; ++x) {  // ridge and eave boards
        for (int y = -94; y < -88; ++y) k.set(x, y, ramp(COKLAT, y == -94 ? 2 : 4));
        k.set(x, 8, ramp(COKLAT, 1));
        k.set(x, 9, ramp(COKLAT, 2));
    }
    if (d == Dinding::KIRI || d == Dinding::KANAN) {
        int x0 = d == Dinding::KIRI ? 0 : 44;
        k.kotak((float)x0, -90, (float)x0 + 4, 10, silinder(COKLAT, 3));
    }
    // Wall: plaster with timber beams.
    for (int y = 10; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            int s = 5 + ((h3(x, y, 77) % 11) == 0 ? 1 : 0) - (y > 44 ? 2 : 0);
            k.set(x, y, ramp(PASIR, s));
        }
    k.kotak(0, 10, 48, 13, warna(ramp(COKLAT, 2)));
    k.kotak(0, 44, 48, 48, warna(ramp(BATU, 3)));
    // Corner posts come after the stone footing and run in front of it down to the bottom of the
    // cell.
    if (d == Dinding::KIRI) k.kotak(0, 10, 5, 48, silinder(COKLAT, 3));
    if (d == Dinding::KANAN) k.kotak(43, 10, 48, 48, silinder(COKLAT, 3));
    if (d == Dinding::JENDELA) {
        k.kotak(13, 18, 35, 36, warna(ramp(COKLAT, 1)));
        k.kotak(15, 20, 33, 34, [](float nx, float ny, int, int) { return ramp(LANGIT, (int)(4 - ny * 2 - nx)); });
        // Bars go over the glass, and the sill and flowers follow, so each layer hides the edge of
        // the one beneath.
        k.kotak(23, 20, 25, 34, warna(ramp(COKLAT, 2)));
        k.kotak(15, 26, 33, 28, warna(ramp(COKLAT, 2)));
        k.kotak(11, 36, 37, 39, warna(ramp(COKLAT, 3)));
        k.elips(17, 36, 3, 2, bola(MERAH, 5));
        k.elips(31, 36, 3, 2, bola(KUNING, 5));
    }
    if (d == Dinding::PINTU) {
        // The door reaches y 48 and so cuts through the footing painted earlier.
        k.kotak(13, 15, 35, 48, warna(ramp(COKLAT, 1)));
        k.kotak(15, 17, 33, 48, [](float nx, float, int x, int) { return ramp(COKLAT, (x % 6 == 0) ? 2 : 4 - (int)nx); });
        k.elips(24, 17, 9, 4, warna(ramp(COKLAT, 1)));
        k.elips(29, 33, 1.5f, 1.5f, warna(ramp(EMAS, 6)));
    }
}

void sumur(Kanvas& k) {
    k.kotak(8, 2, 11, 30, silinder(COKLAT, 3));
    k.kotak(37, 2, 40, 30, silinder(COKLAT, 3));
    k.poligon({{4, 6}, {24, 0}, {44, 6}, {44, 10}, {4, 10}}, bola(MERAH, 4));
    k.kotak(10, 14, 38, 16, warna(ramp(COKLAT, 4)));
    k.garis(24, 16, 24, 24, 1, warna(abu(5)));
    k.kotak(21, 24, 27, 29, silinder(COKLAT, 4));
    // The rim goes over the feet of the posts, the wall then covers its lower half, and the water
    // comes last. Changing this order would put the posts in front of the basin.
    k.elips(24, 34, 20, 8, bola(BATU, 5));
    k.kotak(4, 34, 44, 46, [](float nx, float, int x, int y) {
        int s = 3 - (int)std::lround(nx * 1.5f);
        // Courses are six rows high, and their vertical joints move by 5 of 10 pixels from one to
        // the next.
        if (y % 6 == 0 || (x + (y / 6) * 5) % 10 == 0) s = 1;
        return ramp(BATU, s);
    });
    // Writes indices of the water range directly; x and y are positive here, so % 8 stays in 0..7.
    // seni_tile sets the matching palette bit for T_SUMUR.
    k.elips(24, 34, 16, 5, [](float, float, int x, int y) { return (uint8_t)(AIR_AWAL + ((x + y * 2) / 5) % 8); });
    k.garis_tepi();
}

void lampu(Tinggi& t) {
    Kanvas& k = t.k;
    // The pole crosses into the upper cell, but the glass lies wholly above y 0. That is why
    // seni_tile marks T_LAMPU_API and not T_LAMPU_TIANG for the cycling palette.
    k.kotak(22, -10, 26, 46, silinder(BATU_TUA, 3));
    k.kotak(19, 42, 29, 47, silinder(BATU_TUA, 2));
    k.kotak(16, -36, 32, -32, warna(ramp(BATU_TUA, 2)));
    k.kotak(17, -32, 31, -12, warna(ramp(BATU_TUA, 1)));
    k.kotak(19, -30, 29, -14, [](float, float ny, int x, int y) {
        return (uint8_t)(LAHAR_AWAL + ((int)((ny + 1) * 3) + (x + y) / 3) % 8);
    });
    k.poligon({{15, -36}, {24, -44}, {33, -36}}, bola(BATU_TUA, 3));
    k.kotak(19, -12, 29, -9, warna(ramp(BATU_TUA, 2)));
    k.garis_tepi();
}

void papan(Kanvas& k) {
    k.kotak(22, 24, 26, 47, silinder(COKLAT, 3));
    k.kotak(8, 10, 40, 28, [](float nx, float ny, int x, int y) {
        int s = 4 - (int)std::lround(ny) - (y % 6 == 0 ? 1 : 0);
        (void)nx;
        (void)x;
        return ramp(SAWO, s);
    });
    k.garis(13, 16, 33, 16, 1, warna(ramp(COKLAT, 1)));
    k.garis(13, 21, 28, 21, 1, warna(ramp(COKLAT, 1)));
    k.garis_tepi();
}

void peti(Kanvas& k) {
    k.kotak(10, 20, 38, 46, [](float nx, float ny, int x, int y) {
        int s = 4 - (int)std::lround(nx + ny * 0.5f);
        // Dark pixels form the frame and two diagonals: (12, 22) meets x - 10 == y - 20 and (12,
        // 43) meets x - 10 == 45 - y. 37 and 45 are the last column and row of the face, one
        // before the end given to kotak.
        if (x == 10 || x == 37 || y == 20 || y == 45 || x - 10 == y - 20 || x - 10 == 45 - y) s = 1;
        return ramp(COKLAT, s);
    });
    k.poligon({{10, 20}, {16, 14}, {44, 14}, {38, 20}}, warna(ramp(COKLAT, 5)));
    k.poligon({{38, 20}, {44, 14}, {44, 40}, {38, 46}}, warna(ramp(COKLAT, 2)));
    k.garis_tepi();
}

void bunga(Kanvas& k) {
    for (int i = 0; i < 7; ++i) {
        float x = 8 + (float)(h3(i, 0, 91) % 32), y = 22 + (float)(h3(i, 1, 91) % 20);
        static const int WARNA_BUNGA[] = {MERAH, KUNING, MERAH_MUDA, UNGU, JINGGA};
        int r = WARNA_BUNGA[i % 5];
        k.garis(x, y, x, y + 7, 1, warna(ramp(HIJAU, 3)));
        for (int d = 0; d < 5; ++d) {
            // 1.2566 is a fifth of a full turn in radians, which spaces the five petals evenly.
            float a = d * 1.2566f;
            k.elips(x + std::cos(a) * 2.2f, y + std::sin(a) * 2.2f, 1.7f, 1.7f, bola(r, 5, 2));
        }
        // The centre is set after the petals, which would otherwise cover it.
        k.set((int)x, (int)y, ramp(KUNING, 7));
    }
    k.garis_tepi(ramp(HUTAN, 0));
}

void tebing(Tinggi& t) {
    Kanvas& k = t.k;
    // Grass-topped rock face: top rows of grass, then layered rock.
    for (int y = -40; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            // y goes down to -40 and % would keep the sign; adding 96, a multiple of T, makes it
            // positive without moving the pattern.
            float n = derau_tile(x, (y + 96) % T, 8, 121);
            if (y < -26) {  // the weathered top of the rock
                k.set(x, y, ramp(BATU, 4 + (int)(n * 3)));
                continue;
            }
            // Layers are nine rows thick, bent by up to two pixels. At x 0 a layer starts at y -26
            // and the next at -17; odd ones are a shade darker.
            int lapis = (y + 26 + (int)(std::sin(x * 0.2f) * 2)) / 9;
            int s = 2 + (int)(n * 3) - (lapis % 2);
            // Uses the same bent row as lapis, so the dark seam follows the border of its layer.
            // The two expressions must stay alike.
            if (((y + 26 + (int)(std::sin(x * 0.2f) * 2)) % 9) == 0) s = 1;
            k.set(x, y, ramp(BATU, s + (y < -20 ? 2 : 0)));
        }
}

void stalagmit(Kanvas& k) {
    k.poligon({{10, 46}, {20, 8}, {24, 2}, {28, 10}, {38, 46}}, bola(BATU_TUA, 4, 3));
    k.poligon({{30, 46}, {36, 24}, {42, 46}}, bola(BATU_TUA, 3, 3));
    k.garis(22, 10, 18, 40, 1, warna(ramp(BATU_TUA, 6)));
    k.garis_tepi();
}

void mulut_gua(Tinggi& t) {
    Kanvas& k = t.k;
    // The cliff comes first, as it fills the canvas from y -40 down and would paint over the
    // opening.
    tebing(t);
    k.elips(24, 34, 18, 36, [](float, float ny, int, int) { return ny > 0.6f ? ramp(BATU_TUA, 0) : (uint8_t)GARIS; });
    k.elips(24, 40, 10, 16, warna(GARIS));
    // The teeth run from y -4 to 4 and so fall into both slices, which is why they need the uncut
    // canvas.
    for (int i = 0; i < 5; ++i) k.poligon({{10.f + i * 7, -4}, {13.f + i * 7, 4}, {16.f + i * 7, -4}}, warna(ramp(BATU, 2)));
}

void anglo(Kanvas& k) {
    k.kotak(21, 28, 27, 46, silinder(BATU_TUA, 3));
    k.kotak(15, 44, 33, 47, warna(ramp(BATU_TUA, 2)));
    k.poligon({{8, 20}, {40, 20}, {34, 30}, {14, 30}}, bola(BATU_TUA, 3));
    k.poligon({{12, 20}, {16, 8}, {20, 14}, {24, 0}, {29, 12}, {33, 6}, {36, 20}}, [](float, float ny, int x, int y) {
        // The index depends on height and position, so the colours climb through the flame as the
        // lava range cycles. seni_tile sets the palette bit for T_ANGLO.
        return (uint8_t)(LAHAR_AWAL + ((int)((1 - ny) * 3) + (x * 3 + y) / 4) % 8);
    });
    k.garis_tepi();
}

void jamur(Kanvas& k) {
    // Rows hold x, y and the cap radius, which also sets the stem: radius 8 gives a stem ten
    // pixels tall.
    const float p[3][3] = {{16, 34, 8}, {32, 38, 6}, {26, 24, 5}};
    for (const auto& q : p) {
        k.kotak(q[0] - 2, q[1], q[0] + 2, q[1] + q[2] + 2, silinder(PASIR, 5));
        k.elips(q[0], q[1], q[2], q[2] * 0.6f, bola(SIAN, 4, 3));
        k.set((int)q[0] - 2, (int)q[1] - 1, PUTIH);
        k.set((int)q[0] + 2, (int)q[1] - 2, PUTIH);
    }
    k.garis_tepi();
}

void alang(Kanvas& k) {
    for (int i = 0; i < 9; ++i) {
        float x = 8 + i * 4.0f + (float)(h3(i, 0, 5) % 3), top = 10 + (float)(h3(i, 1, 5) % 14);
        // i % 3 - 1 leans the blades by -2, 0 or 2 pixels in turn. Those with i % 3 == 0, which
        // lean left, also carry a brown head.
        k.garis(x, 46, x + (i % 3 - 1) * 2.f, top, 1.5f, warna(ramp(i % 2 ? HIJAU : ZAITUN, 4)));
        if (i % 3 == 0) k.elips(x + (i % 3 - 1) * 2.f, top + 3, 1.6f, 3.5f, bola(COKLAT, 3));
    }
    k.garis_tepi(ramp(HUTAN, 0));
}

void tangga(Kanvas& k) {
    for (int i = 0; i < 5; ++i) {
        float y = 8 + i * 8.0f;
        // Steps narrow by one pixel a side going down, from 6..42 to 10..38. The upper part of
        // each is a light tread, the rest a darker front.
        k.kotak(6 + i * 1.0f, y, 42 - i * 1.0f, y + 8, [i](float, float ny, int, int) {
            return ramp(BATU, ny < -0.4f ? 6 : 3 - (i % 2));
        });
    }
    k.kotak(8, 0, 40, 8, warna(GARIS));
    k.garis_tepi();
}

}  // namespace

std::vector<std::pair<int, int>> rentang_tile() {
    // Pairs are first and last index, both included, eight colours each. The starts are the
    // constants the painters add 0..7 to, so a new cycling range needs an entry here too.
    return {{AIR_DALAM_AWAL, AIR_DALAM_AWAL + 7}, {AIR_AWAL, AIR_AWAL + 7}, {LAHAR_AWAL, LAHAR_AWAL + 7}};
}

SeniTile seni_tile() {
    SeniTile s;
    s.lantai.resize(JUMLAH_LANTAI);
    // The numbers passed to the painters below are seeds. They are fixed, so a rebuild yields the
    // same tiles, and a changed seed redraws that tile.
    auto taruh = [&](int t, const Kanvas& k) { s.lantai[t] = k.frame(false, true); };
    taruh(L_RUMPUT1, rumput(11, HIJAU, HUTAN, 0));
    taruh(L_RUMPUT2, rumput(12, HIJAU, HUTAN, 0));
    taruh(L_RUMPUT3, rumput(13, HIJAU, HIJAU, 0));
    taruh(L_RUMPUT4, rumput(14, HIJAU, HUTAN, 0));
    taruh(L_BUNGA, rumput(15, HIJAU, HUTAN, 6));
    taruh(L_RUMPUT_TUA, rumput(16, HIJAU, HUTAN, 0, -1));
    taruh(L_PASIR, pasir(17, PASIR, 10));
    taruh(L_PASIR2, pasir(18, PASIR, 24));
    taruh(L_TANAH, pasir(19, SAWO, 14));
    taruh(L_BATU, batu_lantai(20, 24));
    taruh(L_BATU2, batu_lantai(21, 16));
    taruh(L_KAYU, kayu());
    taruh(L_AIR, air(AIR_AWAL, 22));
    taruh(L_AIR_DALAM, air(AIR_DALAM_AWAL, 23));
    taruh(L_LAHAR, lahar(24));
    taruh(L_GUA, lantai_gua(25, false));
    taruh(L_GUA2, lantai_gua(26, true));
    taruh(L_JALAN, jalan_batu(27));
    taruh(L_RUMPUT_PASIR, rumput_pasir(28));
    // The palette number is two flags added: 1 for the cave set, 2 for cycling colours. The
    // one-argument lantai_gua asked here is a different function from the painter above.
    s.palet_lantai.resize(JUMLAH_LANTAI);
    for (int t = 0; t < JUMLAH_LANTAI; ++t)
        s.palet_lantai[t] = (uint16_t)((lantai_gua(t) ? 1 : 0) + (t == L_AIR || t == L_AIR_DALAM || t == L_LAHAR ? 2 : 0));

    s.objek.resize(JUMLAH_TILE_OBJEK);
    // Tiles are listed from the base upwards, matching potong. The list must not be longer than
    // the height given to Tinggi.
    auto tinggi = [&](std::initializer_list<int> tiles, Tinggi& t) {
        int i = 0;
        for (int n : tiles) s.objek[n] = t.potong(i++);
    };
    auto satu = [&](int n, void (*f)(Kanvas&)) {
        Kanvas k(0, 0, T, T);
        f(k);
        s.objek[n] = k.frame(true);
    };
    {
        Tinggi t(3);
        pohon(t);
        tinggi({T_POHON_BATANG, T_POHON_MAHKOTA, T_POHON_PUCUK}, t);
    }
    {
        Tinggi t(3);
        cemara(t);
        tinggi({T_CEMARA_BAWAH, T_CEMARA_TENGAH, T_CEMARA_PUCUK}, t);
    }
    satu(T_SEMAK, semak);
    satu(T_BATU, batu_besar);
    {
        Tinggi t(2);
        tembok(t);
        tinggi({T_TEMBOK, T_TEMBOK_ATAS}, t);
    }
    satu(T_PAGAR, pagar);
    {
        const std::pair<Dinding, int> d[] = {{Dinding::KIRI, T_DINDING_KIRI}, {Dinding::JENDELA, T_DINDING_JENDELA},
                                             {Dinding::PINTU, T_DINDING_PINTU}, {Dinding::KANAN, T_DINDING_KANAN},
                                             {Dinding::POLOS, T_DINDING_POLOS}};
        for (auto [jenis, n] : d) {
            Tinggi t(3);
            rumah(t, jenis, 0);
            // All five columns supply a wall tile, but only KIRI, KANAN and POLOS supply roof
            // tiles; the roof drawn over windows and doors would just repeat the plain one.
            s.objek[n] = t.potong(0);
            if (jenis == Dinding::KIRI) {
                s.objek[T_ATAP_BAWAH_KIRI] = t.potong(1);
                s.objek[T_ATAP_ATAS_KIRI] = t.potong(2);
            } else if (jenis == Dinding::KANAN) {
                s.objek[T_ATAP_BAWAH_KANAN] = t.potong(1);
                s.objek[T_ATAP_ATAS_KANAN] = t.potong(2);
            } else if (jenis == Dinding::POLOS) {
                s.objek[T_ATAP_BAWAH] = t.potong(1);
                s.objek[T_ATAP_ATAS] = t.potong(2);
            }
        }
    }
    satu(T_SUMUR, sumur);
    {
        Tinggi t(2);
        lampu(t);
        tinggi({T_LAMPU_TIANG, T_LAMPU_API}, t);
    }
    satu(T_PAPAN, papan);
    satu(T_PETI, peti);
    satu(T_BUNGA, bunga);
    {
        Tinggi t(2);
        tebing(t);
        tinggi({T_TEBING, T_TEBING_ATAS}, t);
    }
    satu(T_STALAGMIT, stalagmit);
    {
        Tinggi t(2);
        mulut_gua(t);
        tinggi({T_MULUT_GUA, T_MULUT_GUA_ATAS}, t);
    }
    satu(T_ANGLO, anglo);
    satu(T_JAMUR, jamur);
    satu(T_ALANG, alang);
    satu(T_TANGGA, tangga);
    s.palet_objek.resize(JUMLAH_TILE_OBJEK);
    // A new object painted with water or lava indices must be added to the second test, or it will
    // not get the cycling palette.
    for (int t = 0; t < JUMLAH_TILE_OBJEK; ++t)
        s.palet_objek[t] = (uint16_t)((objek_gua(t) ? 1 : 0) + (t == T_LAMPU_API || t == T_ANGLO || t == T_SUMUR ? 2 : 0));
    return s;
}

}  // namespace data
