// Item icons, legend marks, class icons and spell effects.
#include <algorithm>
#include <cmath>

#include "data/lib/katalog.h"
#include "data/lib/seni.h"

namespace data {

namespace {

// Draws small pictures as palette indexes, each built up on a Kanvas from simple shapes whose
// fills are callbacks that turn a position into an index. The drawing helpers in the unnamed
// namespace pick a picture by number or, for effects, by frame f out of n. Four public functions
// at the end give each helper a fresh canvas and collect the results in number order, so a
// picture's number is its position in the returned list. Shapes are laid down back to front, which
// makes the order of the calls within a picture part of the drawing. seni_efek also adds timing,
// fading and looping from a table.
constexpr float PI = 3.14159265f;

// Metal fill, brightest at the upper left, with nx counting more than ny. For positions from -1 to
// 1 the level passed to logam runs from 6 at (-1, -1), where 5.5 rounds up, through 3 in the
// middle to 1 at (1, 1).
Cat besi() {
    return [](float nx, float ny, int, int) { return logam((int)std::lround(3 - nx * 1.5f - ny)); };
}

// Draws one 32 by 32 item icon without its outline, which seni_item adds afterwards. A number with
// no case of its own gets the jelly. A new icon needs both a case here and a higher limit in
// seni_item's loop.
void ikon_item(Kanvas& k, int n) {
    switch (n) {
        case 0:  // bag
            k.elips(16, 20, 10, 9, bola(SAWO, 4));
            k.kotak(12, 7, 20, 12, bola(SAWO, 3));
            k.garis(10, 11, 22, 11, 2, warna(ramp(COKLAT, 2)));
            break;
        case 1:  // short sword
            k.garis(8, 24, 24, 8, 3.5f, besi());
            k.garis(6, 20, 12, 26, 2.5f, warna(ramp(EMAS, 5)));
            k.garis(4, 28, 8, 24, 2.5f, warna(ramp(COKLAT, 3)));
            break;
        case 2:  // spear
            k.garis(5, 27, 22, 10, 2.5f, silinder(COKLAT, 4));
            k.poligon({{20, 8}, {28, 4}, {24, 12}}, besi());
            break;
        case 3:  // bow
            k.garis(8, 4, 14, 16, 2.5f, silinder(COKLAT, 4));
            k.garis(14, 16, 8, 28, 2.5f, silinder(COKLAT, 4));
            k.garis(8, 4, 8, 28, 1, warna(PUTIH));
            k.garis(10, 16, 27, 16, 1, warna(ramp(SAWO, 6)));
            k.poligon({{27, 13}, {30, 16}, {27, 19}}, besi());
            break;
        case 4:  // fan
            // Y grows downwards, so negative angles point up from the pivot at (16, 26). Lines
            // every 3 degrees are close enough to merge into a surface, and i changes every 14
            // degrees, giving ten folds in alternating shades: -160 starts fold 0 and the last
            // line, at -22, is in fold 9.
            for (float a = -160; a <= -20; a += 3) {
                float r = a * PI / 180;
                int i = (int)((a + 160) / 14);
                k.garis(16, 26, 16 + std::cos(r) * 14, 26 + std::sin(r) * 14, 2, warna(ramp(MERAH, (i % 2) ? 5 : 3)));
            }
            k.elips(16, 26, 2, 2, warna(ramp(EMAS, 5)));
            break;
        case 5:  // round shield
            k.elips(16, 16, 12, 12, bola(BIRU, 4));
            k.elips(16, 16, 8, 8, bola(BIRU, 5));
            k.elips(16, 16, 3, 3, besi());
            break;
        case 6:  // helm
            k.elips(16, 17, 11, 10, besi());
            k.kotak(4, 18, 28, 22, warna(ramp(BAJA, 3)));
            k.kotak(15, 18, 17, 27, besi());
            break;
        case 7:  // tunic
            k.poligon({{9, 6}, {23, 6}, {29, 13}, {25, 16}, {24, 28}, {8, 28}, {7, 16}, {3, 13}}, bola(MERAH, 4));
            k.kotak(8, 20, 24, 22, warna(ramp(COKLAT, 2)));
            break;
        case 8:  // mantle
            k.poligon({{10, 5}, {22, 5}, {28, 28}, {4, 28}}, bola(BIRU, 4));
            k.elips(16, 6, 3, 2, bola(EMAS, 5));
            break;
        case 9:  // boots
            k.kotak(6, 8, 13, 24, silinder(COKLAT, 3));
            k.elips(12, 25, 7, 3.5f, bola(COKLAT, 3));
            k.kotak(18, 8, 25, 24, silinder(COKLAT, 4));
            k.elips(24, 25, 7, 3.5f, bola(COKLAT, 4));
            break;
        case 10:
        case 11:  // potions
            // Both potions share this drawing, and only the colour of the flask depends on n.
            k.elips(16, 20, 9, 9, bola(n == 10 ? MERAH : BIRU, 4, 3.5f));
            k.kotak(13, 6, 19, 12, warna(ramp(SIAN, 6)));
            k.kotak(12, 4, 20, 7, warna(ramp(COKLAT, 3)));
            k.elips(12, 17, 2, 3, warna(PUTIH));
            break;
        case 12:  // apple
            k.elips(16, 18, 10, 10, bola(MERAH, 4, 3.5f));
            k.garis(16, 9, 18, 4, 2, warna(ramp(COKLAT, 2)));
            k.elips(21, 6, 4, 2, bola(HIJAU, 4));
            break;
        case 13:  // bread
            k.elips(16, 18, 13, 8, bola(SAWO, 4, 3));
            for (int x : {9, 15, 21}) k.garis((float)x, 14, x + 3.f, 20, 1.5f, warna(ramp(SAWO, 6)));
            break;
        case 14:  // coins
            for (auto [x, y] : std::vector<std::pair<float, float>>{{11, 21}, {20, 22}, {15, 15}})
                k.elips(x, y, 7, 5, bola(EMAS, 4, 3));
            break;
        case 15:  // key
            k.elips(10, 12, 6, 6, bola(EMAS, 4));
            // The fill returns index 0 over the middle of the gold disc to open the hole in the
            // key's bow. It has to come after the disc, and the shaft starts outside it.
            k.elips(10, 12, 2.5f, 2.5f, [](float, float, int, int) { return (uint8_t)0; });
            k.garis(14, 16, 26, 26, 3, bola(EMAS, 4));
            k.garis(22, 23, 25, 20, 2, warna(ramp(EMAS, 4)));
            break;
        case 16:  // scroll
            k.kotak(8, 8, 24, 24, bola(PASIR, 5, 1.5f));
            k.elips(8, 16, 3, 9, bola(SAWO, 4));
            k.elips(24, 16, 3, 9, bola(SAWO, 4));
            for (int y : {12, 16, 20}) k.garis(12, (float)y, 20, (float)y, 1, warna(ramp(COKLAT, 2)));
            k.elips(16, 24, 2.5f, 2.5f, bola(MERAH, 4));
            break;
        case 17:  // ring
            k.elips(16, 19, 9, 8, besi());
            // Same hole as in the key: index 0 over the centre of the metal disc leaves a band.
            // The stone comes last so that it sits on top of the band.
            k.elips(16, 19, 5.5f, 4.5f, [](float, float, int, int) { return (uint8_t)0; });
            k.elips(16, 9, 4, 4, bola(SIAN, 5));
            break;
        case 18:  // necklace
            for (int i = 0; i < 12; ++i) {
                // Twelve beads from 18 to 162 degrees, placed left to right because the cosine is
                // subtracted. The sine is added to y, so the chain sags, and the pendant drawn
                // next hangs below its lowest point.
                float a = PI * (0.1f + 0.8f * i / 11.0f);
                k.elips(16 - std::cos(a) * 11, 8 + std::sin(a) * 12, 1.8f, 1.8f, bola(EMAS, 5));
            }
            k.elips(16, 24, 4, 5, bola(JINGGA, 5));
            break;
        case 19:  // ruby
            k.poligon({{8, 12}, {12, 7}, {20, 7}, {24, 12}, {16, 26}}, bola(MERAH, 4, 4));
            k.garis(8, 12, 24, 12, 1, warna(ramp(MERAH, 6)));
            break;
        case 20:  // trout
            k.elips(14, 16, 11, 6, bola(LANGIT, 4));
            k.poligon({{23, 16}, {30, 10}, {30, 22}}, bola(LANGIT, 3));
            k.set(8, 15, MATA);
            for (int x = 10; x < 22; x += 3) k.set(x, 17, ramp(MERAH_MUDA, 5));
            break;
        case 21:  // log
            k.kotak(6, 11, 24, 23, silinder(COKLAT, 3));
            k.elips(25, 17, 4, 6, bola(SAWO, 5));
            k.elips(25, 17, 1.5f, 2.5f, warna(ramp(SAWO, 3)));
            break;
        case 22:  // ore
            k.poligon({{5, 24}, {8, 12}, {16, 6}, {26, 10}, {28, 22}, {20, 27}}, bola(BATU, 4));
            for (auto [x, y] : std::vector<std::pair<int, int>>{{12, 14}, {19, 18}, {14, 21}, {22, 12}})
                k.elips((float)x, (float)y, 2, 1.5f, bola(TEMBAGA, 5));
            break;
        case 23:  // herb
            for (int i = 0; i < 5; ++i) {
                // Five stems fan out round straight up, 0.45 radians apart, with i = 2 as the
                // middle one ending at (16, 10). The leaf below repeats the same end point, so the
                // two expressions must be changed together.
                float a = -PI / 2 + (i - 2) * 0.45f;
                k.garis(16, 28, 16 + std::cos(a) * 12, 28 + std::sin(a) * 18, 1.5f, warna(ramp(HIJAU, 3)));
                k.elips(16 + std::cos(a) * 12, 28 + std::sin(a) * 18, 3, 2, bola(HIJAU, 5));
            }
            break;
        case 24:  // cave mushroom
            k.kotak(14, 16, 18, 28, silinder(PASIR, 5));
            k.elips(16, 15, 11, 7, bola(SIAN, 4, 3));
            k.set(12, 12, PUTIH);
            k.set(19, 11, PUTIH);
            break;
        default:  // slime jelly
            k.elips(16, 20, 10, 8, bola(HIJAU, 5, 3.5f));
            k.elips(12, 17, 2, 2, warna(PUTIH));
            break;
    }
}

// Legend marks take the base palette, whose indexes 32 to 95 are skin
// tones: they are drawn only in ramps from 6 up.
void tanda_legenda(Kanvas& k, int n) {
    // Centre of the star on a 12 pixel canvas, whose pixels run from 0 to 11.
    const float c = 5.5f;
    // Five-pointed star in ramp rp: ten corners, 36 degrees apart, alternate between the outer
    // radius 5.8 and the inner radius 2.3. Starting at -PI / 2 puts the first point straight up.
    auto bintang = [&](int rp) {
        std::vector<std::pair<float, float>> t;
        for (int i = 0; i < 10; ++i) {
            float a = -PI / 2 + i * PI / 5, r = (i % 2) ? 2.3f : 5.8f;
            t.push_back({c + std::cos(a) * r, c + std::sin(a) * r});
        }
        k.poligon(t, bola(rp, 5, 2));
    };
    switch (n) {
        case 0: bintang(EMAS); break;
        case 1: k.poligon({{1, 1}, {11, 1}, {10, 6}, {6, 11}, {2, 6}}, bola(BIRU, 5, 2)); break;
        case 2:
            k.garis(2, 10, 10, 2, 2, besi());
            k.garis(1, 7, 5, 11, 1.5f, warna(ramp(EMAS, 5)));
            break;
        case 3:
            k.elips(3.5f, 4, 3, 3, bola(MERAH_MUDA, 5));
            k.elips(8, 4, 3, 3, bola(MERAH_MUDA, 5));
            k.poligon({{0.5f, 5}, {11, 5}, {5.75f, 11}}, bola(MERAH_MUDA, 5));
            break;
        case 4:
            k.kotak(1, 6, 11, 10, bola(EMAS, 5));
            // Three spikes, each 2 wide and rising to a tip at y = 1, stand on the band drawn just
            // before.
            for (int x : {1, 5, 9}) k.poligon({{(float)x, 6}, {x + 2.f, 6}, {x + 1.f, 1}}, bola(EMAS, 5));
            break;
        case 5: k.poligon({{6, 0}, {11, 6}, {6, 11}, {1, 6}}, bola(DAUN, 5, 2)); break;
        case 6: k.poligon({{6, 0}, {10, 6}, {9, 10}, {6, 11}, {3, 10}, {2, 6}}, bola(TEMBAGA, 5, 2)); break;
        case 7:
            k.elips(6, 7.5f, 4, 3.5f, bola(LANGIT, 5));
            k.poligon({{6, 0}, {2.5f, 7}, {9.5f, 7}}, bola(LANGIT, 5));
            break;
        case 8:
            k.elips(6, 6, 5, 5, bola(EMAS, 6));
            // The hole is smaller than the disc and shifted up and to the right, so what remains
            // is a crescent, thickest at the lower left.
            k.elips(8.5f, 4.5f, 4, 4, [](float, float, int, int) { return (uint8_t)0; });
            break;
        case 9:
            k.elips(6, 6, 3, 3, bola(EMAS, 6));
            for (int i = 0; i < 8; ++i) {
                float a = i * PI / 4;
                // Rounding to the nearest pixel keeps the eight rays balanced round (6, 6): on the
                // diagonals 9.54 becomes 10 and 2.46 becomes 2, both 4 away from the centre.
                k.set((int)std::lround(6 + std::cos(a) * 5), (int)std::lround(6 + std::sin(a) * 5), ramp(TEMBAGA, 6));
            }
            break;
        case 10:
            k.elips(6, 5, 5, 4.5f, warna(PUTIH));
            k.kotak(3, 8, 9, 11, warna(PUTIH));
            // Eyes and nose go on after both white shapes, which would otherwise cover them.
            k.set(4, 5, GARIS), k.set(8, 5, GARIS), k.set(6, 8, GARIS);
            break;
        default:
            k.elips(3.5f, 6, 3, 3, bola(EMAS, 5));
            k.garis(6, 6, 11, 6, 1.5f, warna(ramp(EMAS, 5)));
            k.set(10, 7, ramp(EMAS, 5));
            break;
    }
}

// Draws a class emblem over a coloured disc and adds its own outline, unlike ikon_item, which
// leaves that to its caller.
void ikon_kelas(Kanvas& k, int n) {
    const int rp[] = {SAWO, MERAH, HUTAN, NILA, EMAS, JINGGA};
    // The remainder keeps the lookup inside the six colours for any n from 0 up. The switch below
    // uses n itself, so 6 would get the first colour but the default emblem.
    k.elips(10, 10, 9.5f, 9.5f, bola(rp[n % 6], 3, 2));
    switch (n) {
        case 0: k.elips(10, 10, 3, 3, warna(PUTIH)); break;  // peasant: plain
        case 1:
            k.garis(5, 15, 15, 5, 2.5f, besi());
            k.garis(4, 11, 9, 16, 1.5f, warna(ramp(EMAS, 6)));
            break;
        case 2:
            k.garis(5, 15, 13, 7, 2, besi());
            k.poligon({{12, 5}, {16, 4}, {15, 8}}, besi());
            break;
        case 3:
            k.poligon({{10, 3}, {15, 15}, {5, 15}}, bola(NILA, 6));
            k.set(10, 10, ramp(KUNING, 7));
            break;
        case 4:
            k.kotak(9, 4, 11, 16, warna(PUTIH));
            k.kotak(5, 8, 15, 10, warna(PUTIH));
            break;
        default:
            k.elips(10, 10, 5, 5, bola(JINGGA, 6));
            k.elips(10, 10, 2, 2, warna(ramp(MERAH, 3)));
            break;
    }
    k.garis_tepi();
}

// ------------------------------------------------------------ effects

// Index of the effect gradient: t from 0 (dark) to 1 (white hot).
uint8_t g(float t) { return (uint8_t)(48 + std::clamp((int)std::lround(t * 31), 0, 31)); }
// Round glow that is brightest in the middle and falls off with distance. With inti at 1 the
// centre is g(1) = 79 and the edge g(0.2) = 54. The edge is still a visible index and not 0, so
// the glow ends in a dark rim.
Cat cahaya(float inti = 1.0f) {
    return [inti](float nx, float ny, int, int) { return g(inti * (1.0f - std::sqrt(nx * nx + ny * ny) * 0.8f)); };
}

// The canvas starts at (-48, -96), which lets effects draw round an origin at (0, 0). Negative y
// is up, and most of the room lies above the origin.
Kanvas kanvas_efek() { return Kanvas(-48, -96, 96, 112); }

// Fire: seven flame tongues, a glow over their base and six sparks. Needs n of at least 2, because
// t divides by n - 1.
void api(Kanvas& k, int f, int n) {
    float t = (float)f / (n - 1);
    // The fire grows from 0.5 through 0.75 to full size at frame 2, which is also where its loop
    // starts in seni_efek, so the growth is not repeated.
    float besar = f < 2 ? 0.5f + f * 0.25f : 1.0f;
    for (int i = 0; i < 7; ++i) {
        float x = (i - 3) * 5.0f * besar, h = (22 + (hash_titik(i, f, 3) % 14)) * besar;
        float goyang = std::sin(f * 1.7f + i) * 3;
        // Only the tip sways; the two base corners stay in place. The fill goes from 0.35 at the
        // top to 0.95 at the bottom, so flames are hottest at the base.
        k.poligon({{x - 6, -4}, {x + goyang, -4 - h}, {x + 6, -4}}, [](float, float ny, int, int) { return g(0.35f + (ny + 1) * 0.3f); });
    }
    k.elips(0, -10, 13 * besar, 9 * besar, cahaya(1.0f));
    for (int i = 0; i < 6; ++i) {
        // The remainder gives angles from 0 to 6.27, just short of a full turn. The frame number
        // goes into the hash, so sparks scatter anew in each frame while t widens their ring from
        // 14 to 34.
        float a = hash_titik(i, f, 4) % 628 / 100.0f;
        float r = 14 + t * 20;
        k.elips(std::cos(a) * r * 0.7f, -22 - std::sin(a) * r * 0.5f - t * 10, 1.5f, 1.5f, warna(g(0.9f)));
    }
}

void es(Kanvas& k, int f, int) {
    for (int i = 0; i < 6; ++i) {
        float a = i * PI / 3 + 0.3f;
        // The six shards move out through 6, 11, 16 and 21 to 26 at frame 4 and then stay there,
        // so they hold still through the two fading frames at the end.
        float r = 6 + std::min(f, 4) * 5.0f;
        float cx = std::cos(a) * r, cy = -20 + std::sin(a) * r * 0.6f;
        k.poligon({{cx, cy - 9}, {cx + 3, cy}, {cx, cy + 5}, {cx - 3, cy}}, [](float nx, float, int, int) { return g(0.6f - nx * 0.3f); });
    }
    if (f >= 2) k.elips(0, -20, 8, 8, cahaya(0.9f));
    // Ten glints at hashed places, x from -30 to 29 and y from -50 to -1.
    for (int i = 0; i < 10; ++i)
        k.set((int)(hash_titik(i, f, 5) % 60) - 30, -50 + (int)(hash_titik(i, f, 6) % 50), g(1));
}

void sembuh(Kanvas& k, int f, int n) {
    for (int i = 0; i < 9; ++i) {
        // Each cross runs through the same rise from its own starting point, and fmod sends it
        // back to the bottom when it reaches the top. Cross 1 at frame 0 has phase 0.37, which
        // puts it at y = -26.2 with size 2.575.
        float fase = std::fmod(i * 0.37f + (float)f / n, 1.0f);
        float x = std::sin(i * 2.3f) * 16, y = -4 - fase * 60;
        float s = 2.5f * (1 - fase) + 1;
        // An upright and a flat bar of the same size s form the plus sign; s shrinks from 3.5 to 1
        // on the way up.
        k.kotak(x - s * 0.4f, y - s * 1.5f, x + s * 0.4f, y + s * 1.5f, warna(g(0.85f)));
        k.kotak(x - s * 1.5f, y - s * 0.4f, x + s * 1.5f, y + s * 0.4f, warna(g(0.85f)));
    }
    k.elips(0, -2, 20, 6, [](float nx, float ny, int, int) {
        float d = std::sqrt(nx * nx + ny * ny);
        return d > 0.75f ? g(0.7f) : (uint8_t)0;
    });
}

void suci(Kanvas& k, int f, int) {
    // The beam wavers with the sine and also widens by one per frame. The pool at its foot and the
    // glints take their spread from the same w, so they follow it.
    float w = 6 + std::sin(f * 0.9f) * 3 + f;
    k.kotak(-w, -96, w, 0, [](float nx, float, int, int) { return g(1.0f - std::abs(nx) * 0.6f); });
    k.elips(0, -2, w * 2, 5, cahaya(0.9f));
    for (int i = 0; i < 5; ++i) k.set((int)std::lround(std::sin(i * 2.1f + f) * w * 2), -10 - i * 15, g(1));
}

void racun(Kanvas& k, int f, int) {
    for (int i = 0; i < 7; ++i) {
        float a = i * 0.9f + f * 0.5f;
        float x = std::cos(a) * 16, y = -20 + std::sin(a * 1.3f) * 8 - (f % 3);
        k.elips(x, y, 10, 8, [](float nx, float ny, int x_, int y_) {
            // About one pixel in five is left at 0 to make the cloud look grainy. The hash takes
            // the pixel position and a fixed seed, not the puff or frame, so the gaps stay put
            // while the puffs drift over them.
            return (hash_titik(x_, y_, 8) % 5 == 0) ? (uint8_t)0 : g(0.3f + (1 - ny) * 0.2f - nx * 0.05f);
        });
    }
    for (int i = 0; i < 4; ++i)
        k.elips((float)((int)(hash_titik(i, f, 9) % 40) - 20), -40 - (float)(hash_titik(i, f, 10) % 16), 2.5f, 2.5f, warna(g(0.8f)));
}

void arkana(Kanvas& k, int f, int n) {
    // One full turn is split over n frames, 45 degrees each for 8. Frame n would match frame 0, so
    // looping over all the frames shows no jump.
    float putar = f * 2 * PI / n;
    k.elips(0, -8, 30, 14, [](float nx, float ny, int, int) {
        float d = std::sqrt(nx * nx + ny * ny);
        // Only the rim is drawn: bright beyond 0.82, dim from there in to 0.7, and index 0 inside.
        return (d > 0.82f) ? g(0.8f) : (d > 0.7f ? g(0.4f) : (uint8_t)0);
    });
    for (int i = 0; i < 6; ++i) {
        float a = putar + i * PI / 3;
        float x = std::cos(a) * 26, y = -8 + std::sin(a) * 12;
        k.poligon({{x, y - 5}, {x + 3, y}, {x, y + 5}, {x - 3, y}}, warna(g(1.0f)));
    }
}

// Hit burst of eight spokes whose inner ends sit at 0.4 of the radius, so a gap opens in the
// middle as they fly out. Width and brightness both drop with f. Over the four frames used the
// width goes from 2.5 to 1.3; many more frames would take it below zero.
void pukul(Kanvas& k, int f, int) {
    float r = 6 + f * 5.0f;
    for (int i = 0; i < 8; ++i) {
        float a = i * PI / 4 + f * 0.2f;
        k.garis(std::cos(a) * r * 0.4f, -24 + std::sin(a) * r * 0.4f, std::cos(a) * r, -24 + std::sin(a) * r, 2.5f - f * 0.4f,
                warna(g(1.0f - f * 0.15f)));
    }
    if (f < 2) k.elips(0, -24, 6 - f * 2.f, 6 - f * 2.f, cahaya(1));
}

void perisai_batu(Kanvas& k, int f, int) {
    float r = 18 + std::min(f, 3) * 3.0f;
    k.elips(0, -24, r, r * 1.1f, [f](float nx, float ny, int x, int y) {
        float d = std::sqrt(nx * nx + ny * ny);
        // Inside the rim about one block in four is kept, and the frame in the seed picks new
        // blocks each time. Dividing by 3 gives the hash one value per block of pixels. The cast
        // is needed because both returns of the lambda must have the same type.
        if (d < 0.86f && (hash_titik(x / 3, y / 3, 11 + f) % 4)) return (uint8_t)0;
        return g(0.4f + (1 - d) * 0.5f - ny * 0.15f);
    });
}

void naik_level(Kanvas& k, int f, int n) {
    for (int i = 0; i < 12; ++i) {
        float a = i * PI / 6 + f * 0.5f;
        // All sparks climb together, reaching -70 at frame 7 of 8, and i % 3 splits them into
        // three tiers 8 apart.
        float y = -(float)f / n * 80 - (i % 3) * 8;
        k.elips(std::cos(a) * 18, y + std::sin(a) * 6, 2, 2, warna(g(0.95f)));
    }
    k.elips(0, -4, 24, 8, [](float nx, float ny, int, int) { return std::sqrt(nx * nx + ny * ny) > 0.7f ? g(0.8f) : (uint8_t)0; });
    // The top of the column comes down by 4 each frame while its foot stays at -6, so it shortens
    // as the sparks rise.
    k.kotak(-2, -90 + f * 4.f, 2, -6, warna(g(0.7f)));
}

void asap(Kanvas& k, int f, int) {
    for (int i = 0; i < 5; ++i) {
        // Puffs swell from 6 to 18.5 over six frames while rising 4 per frame. They overlap more
        // and more, since their centres stay 7 apart.
        float r = 6 + f * 2.5f;
        k.elips((i - 2) * 7.0f, -12 - f * 4.f - (i % 2) * 5.f, r, r * 0.8f, [](float nx, float ny, int, int) {
            return g(0.25f + (1 - ny) * 0.15f - nx * 0.05f);
        });
    }
}

void warp(Kanvas& k, int f, int n) {
    float putar = f * 2 * PI / n;
    // Unlike the arcane ring, the inside is filled with a dim shade, so the mark reads as a solid
    // disc on the ground.
    k.elips(0, 0, 22, 11, [](float nx, float ny, int, int) {
        float d = std::sqrt(nx * nx + ny * ny);
        return d > 0.8f ? g(0.75f) : (d > 0.55f ? g(0.35f) : g(0.15f));
    });
    for (int s = 0; s < 3; ++s)
        for (int i = 0; i < 10; ++i) {
            // Three arms a third of a turn apart, each a trail of ten dots. Every further dot
            // turns 0.12 radians and moves 1.2 inwards, from radius 20 to 9.2, which bends the arm
            // into a spiral. Halving y lays it flat to match the disc.
            float a = putar + s * 2 * PI / 3 + i * 0.12f;
            float r = 20 - i * 1.2f;
            k.elips(std::cos(a) * r, std::sin(a) * r * 0.5f, 1.6f, 1.6f, warna(g(1.0f - i * 0.05f)));
        }
    for (int i = 0; i < 4; ++i) {
        // Four motes a quarter of a cycle apart. Their phase advances by 1 / n per frame, so like
        // the arms they join up again when the loop restarts.
        float fase = std::fmod((float)f / n + i * 0.25f, 1.0f);
        k.elips(std::cos(i * 1.9f) * 10, -fase * 36, 1.5f, 1.5f, warna(g(0.9f)));
    }
}

}  // namespace

// Returns the 26 item icons and refills palet_item with one entry per icon in the same order;
// earlier contents are dropped. Number 25 has no case in ikon_item and gets the jelly by default.
std::vector<FrameIndeks> seni_item(std::vector<int>& palet_item) {
    std::vector<FrameIndeks> f;
    palet_item.clear();
    for (int n = 0; n <= 25; ++n) {
        Kanvas k(0, 0, 32, 32);
        ikon_item(k, n);
        k.garis_tepi();
        f.push_back(k.frame(false));
        // Ring, necklace and ruby use palette 1 and the other icons palette 0.
        palet_item.push_back(n == 19 || n == 17 || n == 18 ? 1 : 0);
    }
    return f;
}

// Twelve marks, with number 11 drawn by the default case. No outline is added, as it would take up
// much of a 12 pixel picture.
std::vector<FrameIndeks> seni_legenda() {
    std::vector<FrameIndeks> f;
    for (int n = 0; n < 12; ++n) {
        Kanvas k(0, 0, 12, 12);
        tanda_legenda(k, n);
        f.push_back(k.frame(true));
    }
    return f;
}

std::vector<FrameIndeks> seni_ikon_kelas() {
    std::vector<FrameIndeks> f;
    for (int n = 0; n < 6; ++n) {
        Kanvas k(0, 0, 20, 20);
        ikon_kelas(k, n);
        f.push_back(k.frame(false));
    }
    return f;
}

// Builds the shared frame list, the palette number of each frame and the effect table that refers
// to frames by index. frame and palet_frame grow together and must stay the same length.
SeniEfek seni_efek() {
    SeniEfek s;
    for (int j = 0; j < 5; ++j) s.palet.push_back(palet_efek(j));
    // One row per drawing function. palet is an index into the five palettes loaded above, and
    // loop_awal and loop_akhir count frames within the effect, not in the shared list. Fire, for
    // example, has 8 frames, loops over 2 to 5 and fades in 6 and 7.
    struct Def {
        void (*f)(Kanvas&, int, int);
        int n, palet, waktu, loop_awal, loop_akhir, pudar;  // pudar: frames at the end that fade out
    };
    // Row order matters: the first ten rows become effects 1 to 10 and the warp mark must stay at
    // index 10, as the loop at the end picks rows by position.
    const Def def[] = {
        {api, 8, 0, 90, 2, 5, 2},     {es, 7, 1, 100, -1, -1, 2},   {sembuh, 8, 3, 100, -1, -1, 3},
        {suci, 6, 2, 110, 1, 4, 1},   {racun, 8, 3, 120, 2, 6, 1},  {arkana, 8, 4, 80, 0, 7, 0},
        {pukul, 4, 2, 60, -1, -1, 1}, {perisai_batu, 6, 2, 120, 2, 4, 2}, {naik_level, 8, 2, 110, -1, -1, 2},
        {asap, 6, 0, 110, -1, -1, 3}, {warp, 8, 4, 110, 0, 7, 0},
    };
    std::vector<EfekSeni> dasar;
    for (const auto& d : def) {
        EfekSeni e;
        for (int i = 0; i < d.n; ++i) {
            Kanvas k = kanvas_efek();
            d.f(k, i, d.n);
            // The index is taken before the push, so it is the place the new frame is about to
            // get.
            int no = (int)s.frame.size();
            s.frame.push_back(k.frame(true));
            s.palet_frame.push_back(d.palet);
            float tr = 0;
            // Fading goes up in steps of 0.25 over the last pudar frames. With 8 frames and pudar
            // 2, frame 6 gets 0.25 and frame 7 gets 0.5. With pudar 0 the condition is never met,
            // and 4 would bring the last frame to 1.
            if (i >= d.n - d.pudar) tr = 0.25f * (i - (d.n - d.pudar) + 1);
            e.frame.push_back({no, d.waktu, tr});
        }
        e.loop_awal = d.loop_awal;
        e.loop_akhir = d.loop_akhir;
        dasar.push_back(std::move(e));
    }
    // Effects 1 to 10 are their own; 11 to 528 repeat them in turn so any
    // effect number the server sends shows something; 529 is the warp mark.
    for (int n = 1; n <= JUMLAH_EFEK; ++n) {
        // Effect n ends up at s.efek[n - 1]. The remainder by 10 leaves the warp row out of the
        // repeats: 11 gives row 0 and 25 gives row 4. Repeats copy only the frame references and
        // timing, so no picture is stored twice. An extra basic effect would mean changing both
        // 10s here.
        if (n == EFEK_WARP)
            s.efek.push_back(dasar[10]);
        else
            s.efek.push_back(dasar[(n - 1) % 10]);
    }
    return s;
}

}  // namespace data
