// Character parts: every part is drawn on the same skeleton per pose and
// direction, so the layers line up on the foot point.
#include <algorithm>
#include <cmath>

#include "data/lib/seni.h"

namespace data {

namespace {

constexpr float PI = 3.14159265f;

// Poses of one direction; a part model has these frames for each direction.
enum Pose {
    // The order is part of the frame layout: a pose's value is its offset within the 17 frames of
    // a direction. The walking poses must stay first and consecutive, because rangka tests p <=
    // P_JALAN3 and turns the distance from P_JALAN0 into the phase of the step.
    P_JALAN0, P_JALAN1, P_JALAN2, P_JALAN3, P_DIAM0, P_DIAM1, P_NAIK, P_AYUN0, P_AYUN1, P_TUSUK0, P_TUSUK1,
    P_TEMBAK0, P_TEMBAK1, P_PUNGUT0, P_PUNGUT1, P_SIHIR0, P_SIHIR1, JUMLAH_POSE
};

struct Titik {
    float x = 0, y = 0;
};

// Where the body's joints are for one pose in one direction (3 is drawn as
// 1 and mirrored). x grows to the right, y down; (0, 0) is the foot point.
struct Rangka {
    int arah = 2;
    bool samping() const { return arah == 1 || arah == 3; }
    float bob = 0, naik = 0;
    Titik kaki[2];    // 0: weapon side, 1: shield side
    float angkat[2] = {0, 0};
    Titik tangan[2];  // 0 weapon hand, 1 shield hand
    Titik bahu[2];
    float sudut = -100;  // weapon direction in degrees (0 right, -90 up)
    float panjang = 1;   // weapon length factor (foreshortening)
    bool duduk = false;
    float leher() const { return -34 + bob + naik; }
    float kepala() const { return -44 + bob + naik; }
    // The hips follow half the bob, so a crouch folds the torso: with bob 8 the neck drops from
    // -34 to -26 but the hips from -19 to -15, leaving 11 pixels between them instead of 15.
    float pinggul() const { return -19 + naik + bob * 0.5f; }
};

// Builds the skeleton in stages: resting positions with the swing of the walk, then the seat on
// the mount, then the pose's own hands and weapon angle, and last the shift by bob and ride. Later
// stages overwrite or move what earlier ones set, so their order matters.
Rangka rangka(Pose p, int arah) {
    Rangka r;
    r.arah = arah;
    bool sisi = arah == 1 || arah == 3;
    float fase = 0;
    bool jalan = p <= P_JALAN3;
    // A quarter turn per pose: the sine runs 0, 1, 0, -1, so ayun is 0, 5, 0, -5 and in profile
    // the legs pass each other in poses 0 and 2.
    if (jalan) fase = (p - P_JALAN0) * PI / 2;
    if (jalan) r.bob = (p == P_JALAN1 || p == P_JALAN3) ? -1 : 0;
    if (p == P_DIAM1) r.bob = -1;
    if (p == P_PUNGUT0) r.bob = 5;
    if (p == P_PUNGUT1) r.bob = 8;
    if (p == P_NAIK) {
        r.naik = -16;
        r.duduk = true;
    }
    float ayun = jalan ? std::sin(fase) * 5 : 0;
    // Feet and hands at rest.
    float dx = arah == 0 ? 1 : -1;  // weapon side: viewer's left when facing down, right when facing up
    if (sisi) {
        r.kaki[0] = {ayun, 0};
        r.kaki[1] = {-ayun, 0};
        r.bahu[0] = {1, -32};
        r.bahu[1] = {-1, -32};
        // Hands swing against the foot on their own side: with ayun at 5 the weapon foot is at 5
        // and the weapon hand at 2 - 5.5 = -3.5.
        r.tangan[0] = {2 - ayun * 1.1f, -19};
        r.tangan[1] = {-2 + ayun * 1.1f, -19};
        r.sudut = -65;
    } else {
        r.kaki[0] = {dx * 4, 0};
        r.kaki[1] = {-dx * 4, 0};
        if (jalan) {
            r.angkat[0] = std::max(0.f, std::sin(fase)) * 3;
            r.angkat[1] = std::max(0.f, -std::sin(fase)) * 3;
        }
        r.bahu[0] = {dx * 8, -32};
        r.bahu[1] = {-dx * 8, -32};
        r.tangan[0] = {dx * 11, -19 + (jalan ? ayun * 0.4f : 0)};
        r.tangan[1] = {-dx * 11, -19 - (jalan ? ayun * 0.4f : 0)};
        r.sudut = arah == 2 ? -105 : -75;
    }
    // These feet are already at ride height and get no later shift, while the hands are given for
    // a standing body and still receive naik at the end: -22 becomes -38.
    if (r.duduk) {
        // Legs hang down the mount's flanks.
        if (sisi) {
            r.kaki[0] = {5, -14};
            r.kaki[1] = {3, -14};
        } else {
            r.kaki[0] = {dx * 12, -17};
            r.kaki[1] = {-dx * 12, -17};
        }
        r.tangan[0] = sisi ? Titik{7, -22} : Titik{dx * 7, -22};
        r.tangan[1] = sisi ? Titik{5, -22} : Titik{-dx * 7, -22};
    }
    // Sets the weapon hand and its angle. The shield hand stays where it was unless t1 is given; x
    // = 999 marks it as left out.
    auto atur = [&](Titik t0, float sudut, Titik t1 = {999, 0}) {
        r.tangan[0] = t0;
        r.sudut = sudut;
        if (t1.x != 999) r.tangan[1] = t1;
    };
    float m = sisi ? 1 : dx;
    switch (p) {
        // Facing down, m is -1, so the hand goes up to (-12, -38) with the weapon at -150 degrees,
        // up and to the left; the next pose brings it to 30, down and to the right. Facing up
        // swaps left and right.
        case P_AYUN0: sisi ? atur({-4, -38}, -125) : atur({m * 12, -38}, arah == 2 ? -150 : -30); break;
        case P_AYUN1: sisi ? atur({11, -24}, 25) : atur({m * 3, -24}, arah == 2 ? 30 : 150); break;
        case P_TUSUK0:
            sisi ? atur({-3, -25}, 0) : atur({m * 10, -25}, arah == 2 ? 95 : -85);
            // From the side a thrust is seen at full length. From the front or back the weapon
            // points along the line of sight and is drawn shorter: 0.6 when pulled back, 0.8 when
            // thrust out.
            r.panjang = sisi ? 1 : 0.6f;
            break;
        case P_TUSUK1:
            sisi ? atur({12, -26}, 0) : atur({m * 7, -23}, arah == 2 ? 90 : -90);
            r.panjang = sisi ? 1 : 0.8f;
            break;
        case P_TEMBAK0:
        case P_TEMBAK1:
            // In profile the bow hand holds still at x = 12 while the other goes from 4 to -1,
            // which makes busur stretch the string from 8 pixels to 13.
            if (sisi)
                atur({12, -29}, -90, {p == P_TEMBAK0 ? 4.f : -1.f, -29});
            else
                atur({m * 5, -29}, arah == 2 ? -90 : -90, {-m * 5, -29});
            break;
        case P_PUNGUT0: atur(sisi ? Titik{6, -8} : Titik{m * 8, -10}, sisi ? -40 : -100); break;
        case P_PUNGUT1: atur(sisi ? Titik{10, -3} : Titik{m * 6, -4}, sisi ? -20 : -100); break;
        case P_SIHIR0: atur(sisi ? Titik{8, -36} : Titik{m * 10, -38}, -90, sisi ? Titik{4, -36} : Titik{-m * 10, -38}); break;
        case P_SIHIR1: atur(sisi ? Titik{9, -44} : Titik{m * 8, -48}, -90, sisi ? Titik{5, -44} : Titik{-m * 8, -48}); break;
        default: break;
    }
    // Hands move with the body's bob and the ride.
    for (auto* t : {&r.tangan[0], &r.tangan[1]}) t->y += r.naik + r.bob;
    for (auto* t : {&r.bahu[0], &r.bahu[1]}) t->y += r.naik + r.bob;
    return r;
}

// Mirrors a canvas about the foot point (x -> -1 - x).
Kanvas cermin(const Kanvas& k) {
    // The new left edge is the mirror of the old right one. For the shared canvas, columns -40 to
    // 39, the range stays the same, and columns -1 and 0 trade places.
    Kanvas m(-(k.left() + k.w()), k.top(), k.w(), k.h());
    for (int y = k.top(); y < k.top() + k.h(); ++y)
        for (int x = k.left(); x < k.left() + k.w(); ++x) m.set(-1 - x, y, k.get(x, y));
    return m;
}

// Each part is drawn on this same area, columns -40 to 39 and rows -88 to 7, so the origin is the
// foot point in all frames. The height allows for riding: the tip of the wizard hat then reaches
// -44 - 16 - 27 = -87, one row below the top.
Kanvas kanvas_baru() { return Kanvas(-40, -88, 80, 96); }

// ---------------------------------------------------------------- parts

struct GayaBadan {
    int baju, celana, sabuk;
    // jubah_panjang is tested before mantel, and both give way to the short torso when seated;
    // zirah is drawn over whichever torso was chosen.
    bool jubah_panjang = false, zirah = false, mantel = false;
};

void lengan(Kanvas& k, const Rangka& r, int i, int baju, bool zirah) {
    Titik b = r.bahu[i], t = r.tangan[i];
    Cat c = zirah ? Cat([](float nx, float, int, int) { return logam((int)std::lround(3 - nx * 1.5f)); })
                  : silinder(baju, 4, 1.5f);
    k.garis(b.x, b.y, t.x, t.y, 5, c);
    k.elips(t.x, t.y, 2.4f, 2.4f, bola_kulit(4));
}

// Paints from back to front, later shapes covering earlier ones. In profile the shield arm comes
// first, then legs, feet, torso and collar, and the weapon arm last; from the front or back both
// arms follow the torso.
void badan(Kanvas& k, const Rangka& r, const GayaBadan& g) {
    bool sisi = r.samping();
    float pg = r.pinggul(), lh = r.leher();
    // Back arm first in side view.
    if (sisi) lengan(k, r, 1, g.baju, g.zirah);
    // Legs.
    for (int i = 0; i < 2; ++i) {
        Titik f = r.kaki[i];
        float hx = sisi ? 0 : (f.x > 0 ? 3.f : -3.f);
        float fy = f.y - r.angkat[i];
        Cat c = g.zirah ? Cat([](float nx, float, int, int) { return logam((int)std::lround(2 - nx)); })
                        : silinder(g.celana, 3, 1.2f);
        // A rider in profile needs a knee: with the foot at x = 5 the thigh runs to x = 9 just
        // below hip height, and the shin falls straight down from there.
        if (r.duduk && sisi) {
            k.garis(hx, pg, f.x + 4, pg + 1, 5, c);
            k.garis(f.x + 4, pg + 1, f.x + 4, fy - 1, 4.5f, c);
        } else {
            k.garis(hx, pg, f.x, fy - 2, 5, c);
        }
        // Bare feet (shoes are their own layer).
        k.elips(f.x + (sisi ? 1.5f : 0), fy - 1.5f, sisi ? 3.2f : 2.4f, 1.8f, bola_kulit(3));
    }
    // Torso.
    float lebar = sisi ? 6.f : 8.5f;
    // The long skirt ends at row -1 whatever the ride height, so on a mount it would hang to the
    // ground; a rider gets the short torso instead.
    if (g.jubah_panjang && !r.duduk) {
        float bawah = -1;
        k.poligon({{-lebar, lh + 1}, {lebar, lh + 1}, {lebar + 4, bawah}, {-lebar - 4, bawah}}, bola(g.baju, 4, 2.5f));
        k.garis(0, lh + 3, 0, bawah, 1, warna(ramp(g.baju, 2)));
    } else if (g.mantel && !r.duduk) {
        k.poligon({{-lebar, lh + 1}, {lebar, lh + 1}, {lebar + 2, pg + 10}, {-lebar - 2, pg + 10}}, bola(g.baju, 4, 2.5f));
    } else {
        k.kotak(-lebar, lh + 1, lebar, pg + 2, bola(g.baju, 4, 2.0f));
    }
    if (g.zirah) {
        k.kotak(-lebar + 1, lh + 2, lebar - 1, pg, [](float nx, float ny, int, int) {
            return logam((int)std::lround(3 - nx * 1.5f - ny));
        });
        k.kotak(-lebar, pg - 1, lebar, pg + 2, warna(ramp(g.sabuk, 3)));
    } else {
        k.kotak(-lebar, pg - 2, lebar, pg, warna(ramp(g.sabuk, 2)));
        if (!sisi && r.arah == 2) k.kotak(-1.5f, pg - 2, 1.5f, pg, warna(ramp(EMAS, 6)));
    }
    // Collar and neck.
    k.elips(0, lh + 1, sisi ? 3 : 4, 2, bola_kulit(3));
    if (r.arah == 2 && !g.zirah) k.poligon({{-3, lh + 1}, {3, lh + 1}, {0, lh + 6}}, warna(ramp(g.baju, 2)));
    // Arms.
    if (sisi) {
        lengan(k, r, 0, g.baju, g.zirah);
    } else {
        lengan(k, r, 0, g.baju, g.zirah);
        lengan(k, r, 1, g.baju, g.zirah);
    }
}

void kepala_dasar(Kanvas& k, const Rangka& r) {
    float ky = r.kepala();
    k.elips(0, ky, 8, 8.5f, bola_kulit(4));
    if (r.samping()) k.elips(-2, ky + 1, 2, 2.5f, bola_kulit(3));  // ear
}

// Eyes, brows and mouth for a face model in one direction.
void wajah(Kanvas& k, const Rangka& r, int model) {
    kepala_dasar(k, r);
    float ky = r.kepala();
    if (r.arah == 0) return;
    auto mata = [&](float x, float y) {
        k.set((int)x, (int)y, MATA);
        k.set((int)x, (int)y - 1, MATA);
        k.set((int)x + 1, (int)y, PUTIH);
        if (model == 1) k.set((int)x - 1, (int)y - 2, GARIS);
    };
    if (r.samping()) {
        mata(4, ky);
        k.set(8, (int)ky + 2, kulit(2));
        k.kotak(4, ky + 4, 7, ky + 5, warna(model == 1 ? ramp(MERAH, 3) : kulit(1)));
        if (model == 2) k.garis(2, ky - 3, 6, ky - 3, 1, warna(ABU + 6));
    } else {
        mata(-4, ky);
        mata(3, ky);
        k.set(0, (int)ky + 2, kulit(2));
        k.kotak(-2, ky + 4, 2, ky + 5, warna(model == 1 ? ramp(MERAH, 3) : kulit(1)));
        if (model == 1) {
            k.set(-6, (int)ky + 3, ramp(MERAH_MUDA, 5));
            k.set(5, (int)ky + 3, ramp(MERAH_MUDA, 5));
        }
        if (model == 2) {
            k.garis(-6, ky - 3, -2, ky - 3, 1, warna(ABU + 6));
            k.garis(1, ky - 3, 5, ky - 3, 1, warna(ABU + 6));
            k.set(-6, (int)ky + 4, kulit(2));
            k.set(5, (int)ky + 4, kulit(2));
        }
    }
}

// A front-facing face making emote n.
void wajah_emosi(Kanvas& k, const Rangka& r, int model, int n, int langkah) {
    kepala_dasar(k, r);
    float ky = r.kepala();
    auto px = [&](int x, int y, uint8_t c) { k.set(x, (int)ky + y, c); };
    auto mata_biasa = [&]() {
        for (int x : {-4, 3}) {
            px(x, 0, MATA);
            px(x, -1, MATA);
        }
    };
    auto senyum = [&]() {
        px(-3, 3, GARIS);
        px(3, 3, GARIS);
        k.kotak(-2, ky + 4, 3, ky + 5, warna(GARIS));
    };
    switch (n) {
        case 0: mata_biasa(), senyum(); break;                   // smile
        case 1:                                                  // laugh
            for (int x : {-5, -4, -3, 2, 3, 4}) px(x, x == -4 || x == 3 ? -1 : 0, GARIS);
            k.elips(0, ky + 4, 3.5f, 2.5f, warna(ramp(MERAH, 2)));
            break;
        case 2:  // sad
            mata_biasa();
            k.kotak(-2, ky + 4, 3, ky + 5, warna(GARIS));
            px(-3, 5, GARIS);
            px(3, 5, GARIS);
            break;
        case 3:  // angry
            mata_biasa();
            k.garis(-6, ky - 4, -2, ky - 2, 1, warna(GARIS));
            k.garis(5, ky - 4, 1, ky - 2, 1, warna(GARIS));
            k.kotak(-2, ky + 4, 3, ky + 5, warna(GARIS));
            break;
        case 4:  // surprised
            for (int x : {-4, 3}) k.elips((float)x + 0.5f, ky, 1.6f, 2, warna(MATA));
            k.elips(0.5f, ky + 5, 1.8f, 2, warna(GARIS));
            break;
        case 5:  // wink
            px(-4, 0, MATA), px(-4, -1, MATA);
            k.garis(2, ky, 5, ky, 1, warna(GARIS));
            senyum();
            break;
        case 6:  // tongue
            mata_biasa();
            k.kotak(-2, ky + 4, 3, ky + 5, warna(GARIS));
            k.elips(0.5f, ky + 6, 1.8f, 1.6f, warna(ramp(MERAH_MUDA, 4)));
            break;
        case 7:  // sleepy
            k.garis(-5, ky, -2, ky, 1, warna(GARIS));
            k.garis(2, ky, 5, ky, 1, warna(GARIS));
            px(0, 4, GARIS);
            for (int i = 0; i < 3; ++i) k.garis(7 + i * 3.f, ky - 8 - i * 4.f, 9 + i * 3.f, ky - 8 - i * 4.f, 1, warna(PUTIH));
            break;
        case 8:  // blush
            mata_biasa(), senyum();
            k.elips(-5, ky + 3, 2, 1.2f, warna(ramp(MERAH, 5)));
            k.elips(5, ky + 3, 2, 1.2f, warna(ramp(MERAH, 5)));
            break;
        case 9:  // cry
            mata_biasa();
            k.garis(-4, ky + 1, -4, ky + 7, 1, warna(ramp(LANGIT, 6)));
            k.garis(3, ky + 1, 3, ky + 7, 1, warna(ramp(LANGIT, 6)));
            k.kotak(-2, ky + 5, 3, ky + 6, warna(GARIS));
            break;
        case 10:  // love
            for (int x : {-4, 3}) {
                k.elips((float)x - 0.5f, ky - 1, 1.3f, 1.3f, warna(ramp(MERAH, 4)));
                k.elips((float)x + 1.5f, ky - 1, 1.3f, 1.3f, warna(ramp(MERAH, 4)));
                px(x, 1, ramp(MERAH, 4));
                px(x + 1, 1, ramp(MERAH, 4));
            }
            senyum();
            break;
        case 11: {  // dance: eyes and mouth swap each beat
            // Steps 0 to 3 come out as open mouth, smile, open mouth, smile, while the yellow
            // pixel stays at x = -9 for the first two and moves to 8 for the last two.
            bool b = langkah % 2;
            mata_biasa();
            if (b)
                senyum();
            else
                k.elips(0.5f, ky + 4.5f, 2, 1.5f, warna(GARIS));
            px(langkah < 2 ? -9 : 8, -9, ramp(KUNING, 7));
            break;
        }
        case 12:  // cool
            k.kotak(-7, ky - 2, 7, ky + 1, warna(GARIS));
            px(-5, -1, abu(6));
            px(3, -1, abu(6));
            senyum();
            break;
        default:  // kiss
            mata_biasa();
            k.elips(0.5f, ky + 4.5f, 1.6f, 1.4f, warna(ramp(MERAH, 4)));
            k.elips(9, ky - 6, 1.6f, 1.6f, warna(ramp(MERAH, 5)));
            k.elips(11, ky - 6, 1.6f, 1.6f, warna(ramp(MERAH, 5)));
            k.set(10, (int)ky - 4, ramp(MERAH, 5));
            break;
    }
    if (model == 1) px(-6, 3, ramp(MERAH_MUDA, 5)), px(5, 3, ramp(MERAH_MUDA, 5));
}

void rambut(Kanvas& k, const Rangka& r, int model) {
    float ky = r.kepala();
    Cat c = bola(COKLAT, 4, 3.0f);
    bool sisi = r.samping();
    // Long hair and tails hang behind (drawn first, the head's own canvas
    // is not here, so they simply extend below the cap).
    if (model == 1) {
        // Long hair covers the whole neck from behind, hangs behind the head in profile, and
        // splits into two locks from the front, where a single block would hide the face.
        if (r.arah == 0)
            k.kotak(-8, ky, 8, ky + 13, silinder(COKLAT, 4));
        else if (sisi)
            k.kotak(-8, ky - 2, -1, ky + 12, silinder(COKLAT, 3));
        else {
            k.kotak(-9, ky - 2, -6, ky + 11, silinder(COKLAT, 4));
            k.kotak(6, ky - 2, 9, ky + 11, silinder(COKLAT, 4));
        }
    }
    if (model == 2) {
        if (sisi)
            k.garis(-8, ky - 2, -11, ky + 10, 4, silinder(COKLAT, 4));
        else if (r.arah == 0)
            k.garis(0, ky, 0, ky + 12, 4, silinder(COKLAT, 4));
    }
    // The cap of hair.
    if (r.arah == 0) {
        k.elips(0, ky - 1, 8.8f, 8.6f, c);
    } else if (sisi) {
        k.elips(-1, ky - 4.5f, 8.5f, 5.5f, c);
        k.kotak(-9, ky - 4, -3, ky + 5, c);
    } else {
        k.elips(0, ky - 5.5f, 9, 5, c);
        k.kotak(-9, ky - 5, -6.5f, ky + 3, c);
        k.kotak(6.5f, ky - 5, 9, ky + 3, c);
        for (int x = -6; x <= 6; x += 3) k.poligon({{x - 2.f, ky - 5}, {x + 2.f, ky - 5}, {(float)x, ky - 2.5f}}, c);
    }
    if (model == 3)
        for (int i = 0; i < 5; ++i) {
            float x = -8 + i * 4.f;
            k.poligon({{x - 2, ky - 7}, {x + 2, ky - 7}, {x + (sisi ? -3.f : 0.f), ky - 14}}, c);
        }
    if (model == 4) k.elips(sisi ? -5.f : 0.f, ky - 10, 4.5f, 4, c);
}

void helm(Kanvas& k, const Rangka& r, int model) {
    float ky = r.kepala();
    bool sisi = r.samping();
    // The shade falls from the upper left to the lower right: 6 at nx = ny = -1, and 1 at nx = ny
    // = 1.
    Cat besi = [](float nx, float ny, int, int) { return logam((int)std::lround(3 - nx * 1.5f - ny)); };
    switch (model) {
        case 0:  // iron cap with a brim
            k.elips(0, ky - 4, 9.5f, 7, besi);
            k.kotak(-10, ky - 3.5f, 10, ky - 1.5f, warna(ramp(BAJA, 3)));
            if (r.arah == 2) k.kotak(-1, ky - 2, 1, ky + 3, besi);
            break;
        case 1:  // horned helm
            k.elips(0, ky - 4, 9.5f, 7.5f, besi);
            k.kotak(-10, ky - 3.5f, 10, ky - 1.5f, warna(ramp(EMAS, 4)));
            if (!sisi) {
                k.poligon({{-8, ky - 4}, {-15, ky - 14}, {-12, ky - 4}}, warna(PUTIH));
                k.poligon({{8, ky - 4}, {15, ky - 14}, {12, ky - 4}}, warna(PUTIH));
            } else {
                k.poligon({{-2, ky - 6}, {2, ky - 18}, {4, ky - 6}}, warna(PUTIH));
            }
            break;
        case 2:  // wizard hat
            k.elips(0, ky - 5.5f, 13, 2.5f, bola(NILA, 3));
            k.poligon({{-8, ky - 6}, {8, ky - 6}, {sisi ? -6.f : 3.f, ky - 27}}, bola(NILA, 4));
            k.kotak(-7, ky - 9, 7, ky - 6, warna(ramp(EMAS, 5)));
            break;
        default:  // hood
            k.elips(0, ky - 1, 10.5f, 10, bola(HIJAU, 3));
            if (r.arah == 2)
                k.elips(0, ky + 1.5f, 7, 7, [](float, float, int, int) { return (uint8_t)0; });
            break;
    }
}

// A hood leaves the face open: clear the face area again.
void buka_wajah(Kanvas& k, const Rangka& r) {
    float ky = r.kepala();
    // The opening is a disc of radius 7 centred 1.5 rows below the middle of the head; with ky at
    // -44 the loop covers rows -49 to -36. Only the helmet's own canvas is emptied, as the face is
    // a separate part. It has to happen before lukis_frame calls garis_tepi, so that the outline
    // is made from the opened hood.
    for (int y = (int)ky - 5; y <= (int)ky + 8; ++y)
        for (int x = -7; x <= 7; ++x) {
            float nx = x / 7.0f, ny = (y - ky - 1.5f) / 7.0f;
            if (nx * nx + ny * ny < 1) k.set(x, y, 0);
        }
}

void hiasan_wajah(Kanvas& k, const Rangka& r, int model) {
    // From behind the frame is left empty rather than left out, because the motion tables address
    // frames by position.
    if (r.arah == 0) return;
    float ky = r.kepala();
    bool sisi = r.samping();
    if (model == 0) {  // full beard
        if (sisi)
            k.poligon({{0, ky + 2}, {7, ky + 3}, {6, ky + 9}, {1, ky + 8}}, bola(COKLAT, 3));
        else
            k.poligon({{-7, ky + 1}, {7, ky + 1}, {4, ky + 10}, {0, ky + 12}, {-4, ky + 10}}, bola(COKLAT, 3));
        // The beard is drawn over the face, so it repeats a skin-coloured strip in the rows where
        // wajah puts the mouth, ky + 4 to ky + 5.
        k.kotak(sisi ? 4.f : -2.f, ky + 4, sisi ? 7.f : 3.f, ky + 5, warna(kulit(1)));
    } else {  // moustache
        if (sisi)
            k.kotak(4, ky + 3, 8, ky + 4, warna(ramp(COKLAT, 2)));
        else
            k.poligon({{-5, ky + 4}, {0, ky + 2.5f}, {5, ky + 4}, {0, ky + 3.5f}}, warna(ramp(COKLAT, 2)));
    }
}

void hiasan_rambut(Kanvas& k, const Rangka& r, int model) {
    float ky = r.kepala();
    if (model == 0) {  // crown
        k.kotak(-7, ky - 10, 7, ky - 6, bola(EMAS, 5));
        for (int x : {-6, 0, 6}) k.poligon({{x - 2.f, ky - 10}, {x + 2.f, ky - 10}, {(float)x, ky - 15}}, bola(EMAS, 5));
        if (r.arah == 2) k.elips(0, ky - 8, 1.5f, 1.5f, warna(ramp(MERAH, 5)));
    } else {  // ribbon
        float x = r.samping() ? -6.f : 6.f;
        k.elips(x - 3, ky - 7, 3, 2, bola(MERAH_MUDA, 4));
        k.elips(x + 3, ky - 7, 3, 2, bola(MERAH_MUDA, 4));
        k.elips(x, ky - 7, 1.5f, 1.5f, warna(ramp(MERAH_MUDA, 2)));
    }
}

void jubah(Kanvas& k, const Rangka& r, int model) {
    float lh = r.leher();
    // The hem is a fixed row and not taken from a joint, so naik has to be added here: the red
    // cloak ends at -8 standing and at -24 riding.
    float bawah = model == 0 ? -8.f + r.naik : -1.f + r.naik;
    int rp = model == 0 ? MERAH : BIRU;
    if (r.arah == 0) {
        k.poligon({{-9, lh + 1}, {9, lh + 1}, {13, bawah}, {-13, bawah}}, [rp](float nx, float ny, int x, int) {
            int s = 4 - (int)std::lround(nx * 1.2f + ny * 0.6f) - ((x % 5) == 0 ? 1 : 0);
            return ramp(rp, s);
        });
        k.kotak(-9, lh, 9, lh + 3, warna(ramp(rp, 2)));
    } else if (r.samping()) {
        k.poligon({{-3, lh}, {2, lh}, {-4, bawah}, {-14, bawah + 1}}, bola(rp, 3));
    } else {
        k.poligon({{-10, lh + 1}, {10, lh + 1}, {13, bawah}, {-13, bawah}}, bola(rp, 2));
        k.elips(0, lh + 1, 3, 2, bola(EMAS, 5));
    }
}

void sepatu(Kanvas& k, const Rangka& r, int model) {
    bool sisi = r.samping();
    for (int i = 0; i < 2; ++i) {
        Titik f = r.kaki[i];
        float fy = f.y - r.angkat[i];
        // Shoes must copy the placing used in badan, which draws the seated shin at f.x + 4; the
        // lift above is shared for the same reason, or the shoe would leave the foot during a
        // step.
        if (r.duduk && sisi) f.x += 4;
        int rp = model == 0 ? COKLAT : SAWO;
        if (model == 0) k.kotak(f.x - 3, fy - 7, f.x + 3, fy - 2, silinder(rp, 3));
        k.elips(f.x + (sisi ? 1.5f : 0), fy - 1.8f, sisi ? 4.f : 3.f, 2.2f, bola(rp, 3));
    }
}

void perisai(Kanvas& k, const Rangka& r, int model) {
    Titik t = r.tangan[1];
    bool sisi = r.samping();
    if (r.arah == 0) {
        k.elips(t.x, t.y - 4, 8, 9, bola(COKLAT, 3));  // its back
        k.kotak(t.x - 1, t.y - 10, t.x + 1, t.y + 2, warna(ramp(COKLAT, 1)));
        return;
    }
    float lebar = sisi ? 3.5f : 8;
    float cx = sisi ? t.x - 1 : t.x;
    if (model == 0) {
        k.elips(cx, t.y - 4, lebar, 9, bola(BIRU, 4));
        k.elips(cx, t.y - 4, lebar * 0.7f, 6.5f, bola(BIRU, 5));
        k.elips(cx, t.y - 4, sisi ? 1.f : 2.5f, 2.5f, [](float nx, float ny, int, int) {
            return logam((int)std::lround(4 - nx - ny));
        });
    } else {
        k.poligon({{cx - lebar, t.y - 14}, {cx + lebar, t.y - 14}, {cx + lebar, t.y - 4}, {cx, t.y + 7}, {cx - lebar, t.y - 4}},
                  bola(MERAH, 4));
        if (!sisi) {
            k.kotak(cx - 1, t.y - 13, cx + 1, t.y + 4, warna(ramp(EMAS, 5)));
            k.kotak(cx - 6, t.y - 8, cx + 6, t.y - 6, warna(ramp(EMAS, 5)));
        }
    }
}

Titik arah_sudut(float derajat, float panjang) {
    // Since y grows downward, -90 degrees gives (0, -panjang), straight up, and angles between 0
    // and 180 point down.
    float a = derajat * PI / 180;
    return {std::cos(a) * panjang, std::sin(a) * panjang};
}

void pedang(Kanvas& k, const Rangka& r, int model) {
    Titik t = r.tangan[0];
    // The length factor acts on the blade alone: 17 becomes 10.2 at 0.6, while the grip keeps its
    // 4 pixels behind the hand.
    float pj = (model == 0 ? 17.f : 23.f) * r.panjang;
    Titik u = arah_sudut(r.sudut, 1);
    Titik ujung = {t.x + u.x * pj, t.y + u.y * pj};
    Titik gagang = {t.x - u.x * 4, t.y - u.y * 4};
    k.garis(t.x, t.y, ujung.x, ujung.y, model == 0 ? 3.f : 4.f, [](float nx, float, int, int) {
        return logam((int)std::lround(3.5f - nx * 1.8f));
    });
    k.garis(gagang.x, gagang.y, t.x, t.y, 2.5f, warna(ramp(COKLAT, 3)));
    // Turning the weapon's angle by 90 degrees gives half of the cross guard. It is laid 1.5
    // pixels up the blade, after blade and grip, so it covers the place where they meet.
    Titik g = arah_sudut(r.sudut + 90, model == 0 ? 4.f : 5.f);
    k.garis(t.x + u.x * 1.5f - g.x, t.y + u.y * 1.5f - g.y, t.x + u.x * 1.5f + g.x, t.y + u.y * 1.5f + g.y, 2,
            warna(ramp(EMAS, 5)));
    k.elips(gagang.x, gagang.y, 1.5f, 1.5f, warna(ramp(EMAS, 4)));
}

void tombak(Kanvas& k, const Rangka& r, int model) {
    Titik t = r.tangan[0];
    Titik u = arah_sudut(r.sudut, 1);
    // Just the part ahead of the hand is shortened; the 12 pixels behind it are fixed. In the full
    // thrust seen from the front, 26 * 0.8 = 20.8 pixels of shaft lie ahead, and the point adds 9
    // more.
    float pj = 26 * r.panjang;
    Titik ujung = {t.x + u.x * pj, t.y + u.y * pj}, pangkal = {t.x - u.x * 12, t.y - u.y * 12};
    k.garis(pangkal.x, pangkal.y, ujung.x, ujung.y, 2.5f, silinder(COKLAT, 4, 1.2f));
    Titik s = arah_sudut(r.sudut + 90, 1);
    float lb = model == 0 ? 2.5f : 4.5f;
    k.poligon({{ujung.x + s.x * lb, ujung.y + s.y * lb},
               {ujung.x + u.x * 9, ujung.y + u.y * 9},
               {ujung.x - s.x * lb, ujung.y - s.y * lb}},
              [](float nx, float, int, int) { return logam((int)std::lround(4 - nx)); });
    if (model == 1) k.elips(ujung.x - u.x * 2, ujung.y - u.y * 2, 2, 2, warna(ramp(MERAH, 4)));
}

void busur(Kanvas& k, const Rangka& r, int model) {
    Titik t = r.tangan[0];
    bool sisi = r.samping();
    // The bow stands upright in the hand; the string runs to the other hand when drawn.
    float tinggi = 14;
    int rp = model == 0 ? COKLAT : TEMBAGA;
    float lengkung = sisi ? 5.f : 0.f;
    k.garis(t.x, t.y - tinggi, t.x + lengkung, t.y - tinggi / 2, 2.5f, silinder(rp, 4));
    k.garis(t.x + lengkung, t.y - tinggi / 2, t.x + lengkung, t.y + tinggi / 2, 2.5f, silinder(rp, 4));
    k.garis(t.x + lengkung, t.y + tinggi / 2, t.x, t.y + tinggi, 2.5f, silinder(rp, 4));
    Titik tali = sisi ? r.tangan[1] : t;
    k.garis(t.x, t.y - tinggi, tali.x, tali.y, 1, warna(PUTIH));
    k.garis(tali.x, tali.y, t.x, t.y + tinggi, 1, warna(PUTIH));
    // An arrow shows once the string hand is more than 2 pixels behind the bow hand. In P_TEMBAK1
    // that is -1 against 12, and the arrow runs from x = -1 to 22.
    if (sisi && tali.x < t.x - 2) k.garis(tali.x, tali.y, t.x + 10, t.y, 1, warna(ramp(SAWO, 6)));
}

void kipas(Kanvas& k, const Rangka& r, int model) {
    Titik t = r.tangan[0];
    float a0 = r.sudut - 45, a1 = r.sudut + 45;
    for (float a = a0; a <= a1; a += 2) {
        Titik u = arah_sudut(a, 13);
        int i = (int)((a - a0) / 10);
        k.garis(t.x, t.y, t.x + u.x, t.y + u.y, 2, warna(ramp(model == 0 ? MERAH_MUDA : TOSKA, (i % 2) ? 5 : 3)));
    }
    k.garis(t.x, t.y, t.x + arah_sudut(a0, 13).x, t.y + arah_sudut(a0, 13).y, 1, warna(ramp(COKLAT, 2)));
    k.elips(t.x, t.y, 1.5f, 1.5f, warna(ramp(EMAS, 5)));
}

// ------------------------------------------------------------ assembly

using Lukis = std::function<void(Kanvas&, const Rangka&, int model)>;

// Makes one finished frame of one part: skeleton, painter, outline, then mirroring for direction
// 3. The painters are handed 1 in place of 3, so frames facing left are exact mirrors of those
// facing right. The outline comes after the painter, so no shape can paint over it.
FrameIndeks lukis_frame(const Lukis& f, Pose p, int arah, int model) {
    int a = arah == 3 ? 1 : arah;
    Rangka r = rangka(p, a);
    Kanvas k = kanvas_baru();
    f(k, r, model);
    k.garis_tepi();
    if (arah == 3) return cermin(k).frame(true);
    return k.frame(true);
}

// Motion number -> the pose of each block, for a direction.
std::vector<Pose> pose_gerak(int kode) {
    // The length of each list sets how many blocks a motion has, in the parts and in the layer
    // orders alike, since buat_bagian and seni_karakter both read it here. Riding repeats one pose
    // to fill four blocks, the same count as walking.
    switch (kode) {
        case GERAK_JALAN:
        case GERAK_JALAN_SENJATA: return {P_JALAN0, P_JALAN1, P_JALAN2, P_JALAN3};
        case GERAK_TUNGGANG: return {P_NAIK, P_NAIK, P_NAIK, P_NAIK};
        case GERAK_AYUN: return {P_AYUN0, P_AYUN1};
        case GERAK_TUSUK: return {P_TUSUK0, P_TUSUK1};
        case GERAK_TEMBAK: return {P_TEMBAK0, P_TEMBAK1};
        case GERAK_PUNGUT: return {P_PUNGUT0, P_PUNGUT1};
        case GERAK_SIHIR: return {P_SIHIR0, P_SIHIR1};
        // Both standing codes land here: three blocks at rest, then three with the body one pixel
        // higher, like a slow breath.
        default: return {P_DIAM0, P_DIAM0, P_DIAM0, P_DIAM1, P_DIAM1, P_DIAM1};
    }
}
// Each code covers four motion numbers, code plus direction, which together fill 0 to 31 and 55 to
// 62. The emotes, 38 to 50, and the kiss, 51 to 54, are added apart from this list.
const int KODE_GERAK[] = {GERAK_JALAN, GERAK_JALAN_SENJATA, GERAK_TUNGGANG, GERAK_AYUN, GERAK_TUSUK,
                          GERAK_TEMBAK, GERAK_PUNGUT, GERAK_SIHIR, GERAK_DIAM, GERAK_DIAM_SENJATA};

// A part of `n` models drawn by f. Emote motions show the head facing down
// (the kiss in each direction); `emosi` draws the emote faces themselves.
SeniBagian buat_bagian(const std::string& nama, int n, const Lukis& f, bool kepala, bool lapis_sepatu = false) {
    SeniBagian b;
    b.nama = nama;
    b.palet.push_back(palet_dasar());
    for (int m = 0; m < n; ++m) {
        ModelBagian md;
        // All models of a part share one frame list, and blocks count from the model's own base. A
        // model takes 4 directions of 17 poses, 68 frames, so model 1 starts at 68.
        md.base = (int)b.frame.size();
        for (int arah = 0; arah < 4; ++arah)
            for (int p = 0; p < JUMLAH_POSE; ++p) b.frame.push_back(lukis_frame(f, (Pose)p, arah, m));
        md.frames = (int)b.frame.size() - md.base;
        // Has to match the nesting of the loops above, direction outside and pose inside: the
        // swing facing down starts at 2 * 17 + 7 = 41.
        auto rel = [&](int arah, Pose p) { return arah * JUMLAH_POSE + p; };
        int lapis = lapis_sepatu ? 58 : 65535;
        for (int kode : KODE_GERAK)
            for (int arah = 0; arah < 4; ++arah) {
                auto& bl = md.gerak[kode + arah];
                for (Pose p : pose_gerak(kode)) bl.push_back({rel(arah, p), lapis});
            }
        // Head parts need an entry for each emote, though the head itself just stands facing down.
        // The dance, number 11, gets four blocks and the others one, matching buat_emosi and the
        // layer orders in seni_karakter. Parts below the head get no motions 38 to 50, only the
        // kiss in each direction.
        if (kepala) {
            for (int e = 0; e <= 12; ++e) {
                auto& bl = md.gerak[EMOSI_AWAL + e];
                bl.push_back({rel(2, P_DIAM0), 65535});
                if (e == 11)
                    for (Pose p : {P_DIAM1, P_DIAM0, P_DIAM1}) bl.push_back({rel(2, p), 65535});
            }
            for (int arah = 0; arah < 4; ++arah) md.gerak[51 + arah] = {{rel(arah, P_DIAM0), 65535}};
        } else {
            for (int arah = 0; arah < 4; ++arah) md.gerak[51 + arah] = {{rel(arah, P_DIAM0), lapis}};
        }
        b.model.push_back(std::move(md));
    }
    return b;
}

// Emote faces need no set of body poses, so frames are drawn while the motions are filled in: 12
// single emotes, 4 steps of the dance and 4 directions of the kiss make 20 frames per model. This
// part has no motions outside 38 to 54.
SeniBagian buat_emosi(int n_wajah) {
    SeniBagian b;
    b.nama = "emotion";
    b.palet.push_back(palet_dasar());
    for (int m = 0; m < n_wajah; ++m) {
        ModelBagian md;
        md.base = (int)b.frame.size();
        // Appends one frame and returns its number relative to the model's base, so md.base must
        // be set before the first call.
        auto tambah = [&](int e, int langkah, int arah) {
            Rangka r = rangka(P_DIAM0, arah == 3 ? 1 : arah);
            Kanvas k = kanvas_baru();
            if (e == 13 && arah != 2)
                wajah(k, r, m);
            else
                wajah_emosi(k, r, m, e, langkah);
            k.garis_tepi();
            b.frame.push_back(arah == 3 ? cermin(k).frame(true) : k.frame(true));
            return (int)b.frame.size() - 1 - md.base;
        };
        for (int e = 0; e <= 12; ++e) {
            auto& bl = md.gerak[EMOSI_AWAL + e];
            int langkah = e == 11 ? 4 : 1;
            for (int s = 0; s < langkah; ++s) bl.push_back({tambah(e, s, 2), 65535});
        }
        for (int arah = 0; arah < 4; ++arah) md.gerak[51 + arah] = {{tambah(13, 0, arah), 65535}};
        md.frames = (int)b.frame.size() - md.base;
        b.model.push_back(std::move(md));
    }
    return b;
}

// The same nine layers, 50 to 58, appear in each direction. Only 55, 56 and 57 change ends, while
// 50, 58 and 51 to 54 keep their order between them. Left and right share one order, and riding
// puts layer 60 at the head of the list.
std::vector<int> urutan(int arah, bool naik) {
    std::vector<int> u;
    if (naik) u.push_back(60);
    switch (arah) {
        case 0: u.insert(u.end(), {56, 55, 50, 58, 51, 52, 53, 54, 57}); break;
        case 2: u.insert(u.end(), {57, 50, 58, 51, 52, 53, 54, 56, 55}); break;
        default: u.insert(u.end(), {57, 56, 50, 58, 51, 52, 53, 54, 55}); break;
    }
    return u;
}

}  // namespace

// Paints a whole figure on the caller's canvas, so the order of the calls does the work of the
// layers. gaya must be 0, 1 or 2, as it indexes g unchecked. No outline or mirroring is done here:
// arah 3 still gives a figure facing right, and a caller who wants it facing left has to flip it.
void lukis_orang(Kanvas& k, int arah, int pose, int gaya) {
    Rangka r = rangka((Pose)pose, arah);
    const GayaBadan g[3] = {{SAWO, COKLAT, COKLAT}, {TOSKA, TOSKA, EMAS, true}, {BAJA, BAJA, MERAH, false, true}};
    if (gaya == 2) perisai(k, r, 1);
    if (gaya == 1 && arah != 2) jubah(k, r, 1);
    badan(k, r, g[gaya]);
    if (gaya != 1) sepatu(k, r, 0);
    wajah(k, r, gaya == 1 ? 1 : 0);
    if (gaya == 0) hiasan_wajah(k, r, 0);
    rambut(k, r, gaya == 1 ? 1 : 0);
    if (gaya == 2) {
        helm(k, r, 0);
        // Holds the spear almost upright for this figure; it must come before tombak, which reads
        // the angle from r.
        r.sudut = arah == 1 ? -80 : -95;
        tombak(k, r, 0);
    }
}

const std::vector<std::string>& nama_bagian() {
    // Built on the first call and kept, so the returned reference stays valid. The names stand in
    // the order in which seni_karakter adds the parts.
    static const std::vector<std::string> n = {"body",   "coat",    "face",   "emotion", "facedec",
                                               "hair",   "helmet",  "hairdec", "mantle", "shoes",
                                               "shield", "sword",   "spear",  "bow",     "fan"};
    return n;
}

// Collects the parts with their frames and motions first, then the layer orders. Both halves use
// the same motion numbers and block counts, so a new motion has to be added to both.
SeniKarakter seni_karakter() {
    SeniKarakter s;
    const GayaBadan badan_gaya[] = {
        {MERAH, COKLAT, COKLAT},                 // 0 tunic
        {SAWO, BATU_TUA, COKLAT},                // 1 leather vest
        {UNGU, UNGU, EMAS, true},                // 2 long robe
        {BAJA, BAJA, MERAH, false, true},        // 3 plate armour
    };
    s.bagian.push_back(buat_bagian("body", 4, [&](Kanvas& k, const Rangka& r, int m) { badan(k, r, badan_gaya[m]); },
                                   false, true));
    const GayaBadan mantel_gaya[] = {{HIJAU, COKLAT, COKLAT, false, false, true},
                                     {MARUN, BATU_TUA, EMAS, false, false, true}};
    s.bagian.push_back(buat_bagian("coat", 2, [&](Kanvas& k, const Rangka& r, int m) { badan(k, r, mantel_gaya[m]); },
                                   false, true));
    s.bagian.push_back(buat_bagian("face", 3, wajah, true));
    s.bagian.push_back(buat_emosi(3));
    s.bagian.push_back(buat_bagian("facedec", 2, hiasan_wajah, true));
    s.bagian.push_back(buat_bagian("hair", 5, rambut, true));
    s.bagian.push_back(buat_bagian("helmet", 4,
                                   [](Kanvas& k, const Rangka& r, int m) {
                                       helm(k, r, m);
                                       if (m == 3 && r.arah == 2) buka_wajah(k, r);
                                   },
                                   true));
    s.bagian.push_back(buat_bagian("hairdec", 2, hiasan_rambut, true));
    s.bagian.push_back(buat_bagian("mantle", 2, jubah, false));
    s.bagian.push_back(buat_bagian("shoes", 2, sepatu, false));
    s.bagian.push_back(buat_bagian("shield", 2, perisai, false));
    s.bagian.push_back(buat_bagian("sword", 2, pedang, false));
    s.bagian.push_back(buat_bagian("spear", 2, tombak, false));
    s.bagian.push_back(buat_bagian("bow", 2, busur, false));
    s.bagian.push_back(buat_bagian("fan", 2, kipas, false));

    for (int kode : KODE_GERAK)
        for (int arah = 0; arah < 4; ++arah) {
            auto pose = pose_gerak(kode);
            s.gerak[kode + arah] = std::vector<std::vector<int>>(pose.size(), urutan(arah, kode == GERAK_TUNGGANG));
        }
    for (int e = 0; e <= 12; ++e) s.gerak[EMOSI_AWAL + e] = std::vector<std::vector<int>>(e == 11 ? 4 : 1, urutan(2, false));
    for (int arah = 0; arah < 4; ++arah) s.gerak[51 + arah] = {urutan(arah, false)};
    // Hair colour offsets: brown, blond, brown, auburn, sandy.
    s.haircol = {0, 6, 0, 8, 1};
    return s;
}

}  // namespace data
