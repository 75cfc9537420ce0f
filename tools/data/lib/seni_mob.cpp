// Creatures, non-player characters and the mount.
#include <algorithm>
#include <cmath>

#include "data/lib/katalog.h"
#include "data/lib/seni.h"

namespace data {

// The humanoid drawing of the character parts, shared with the villagers.
void lukis_orang(Kanvas& k, int arah, int pose, int gaya);

namespace {

constexpr float PI = 3.14159265f;

// Reflects about the line between columns -1 and 0: x goes to -1 - x, so on the -56..55 canvas of
// buat_mob column 55 lands on -56. The new left edge is minus the old exclusive right edge, which
// leaves such a symmetric canvas with the same bounds.
Kanvas cermin(const Kanvas& k) {
    Kanvas m(-(k.left() + k.w()), k.top(), k.w(), k.h());
    for (int y = k.top(); y < k.top() + k.h(); ++y)
        for (int x = k.left(); x < k.left() + k.w(); ++x) m.set(-1 - x, y, k.get(x, y));
    return m;
}

// One frame of a creature: arah 0..3, langkah the walking phase 0..3 or
// the standing frame, jalan whether it walks.
using LukisMob = void (*)(Kanvas&, int arah, int langkah, bool jalan);

// The casts cut towards zero, so callers may pass animated positions: a y of -8.75 puts the two
// pupil pixels at -8 and -9, with a white glint to the upper right.
void mata_dua(Kanvas& k, float x0, float x1, float y, uint8_t c = MATA) {
    for (float x : {x0, x1}) {
        k.set((int)x, (int)y, c);
        k.set((int)x, (int)y - 1, c);
        k.set((int)x + 1, (int)y - 1, PUTIH);
    }
}

// Squash and stretch trade width for height: walking phase 1 gives sq 1 and radii 15.5 by 7.5,
// phase 3 gives -1 and 10.5 by 12.5. The centre sits at -ry, so without a hop the underside stays
// on y 0 at any height.
void lendir(Kanvas& k, int arah, int langkah, bool jalan) {
    float sq = jalan ? std::sin(langkah * PI / 2) : (langkah == 1 ? 0.5f : 0.f);
    float rx = 13 + sq * 2.5f, ry = 10 - sq * 2.5f;
    // The sign flip and the clamp leave a lift in phase 3 alone, 5 pixels, just when the body is
    // tallest.
    float lompat = jalan ? std::max(0.f, -std::sin(langkah * PI / 2)) * 5 : 0;
    k.elips(0, -ry - lompat, rx, ry, bola(HIJAU, 4, 3.5f));
    k.elips(-4, -ry * 1.45f - lompat, 3, 2, warna(ramp(HIJAU, 7)));
    // arah 0 is the back view and gets no face. 2 looks at the viewer and 1 looks right, which
    // shifts the face 4 pixels that way.
    if (arah != 0) {
        float dx = arah == 2 ? 0 : 4;
        mata_dua(k, dx - 5, dx + 3, -ry - lompat);
        k.kotak(dx - 2, -ry - lompat + 4, dx + 2, -ry - lompat + 5, warna(ramp(HIJAU, 1)));
    }
}

void tikus(Kanvas& k, int arah, int langkah, bool jalan) {
    float ayun = jalan ? std::sin(langkah * PI / 2) * 2.5f : 0;
    if (arah == 1) {
        k.garis(-10, -5, -22, -9 + (langkah % 2), 1.5f, warna(ramp(MERAH_MUDA, 4)));
        // Far legs go down before the body and near legs after it with the swing negated, so the
        // pairs pass each other and the body hides the far hips.
        for (float x : {-6.f, 5.f}) k.garis(x + ayun, -4, x + ayun * 1.5f, 0, 2, warna(ramp(MERAH_MUDA, 4)));
        k.elips(-1, -8, 11, 6.5f, bola(BATU, 4));
        k.elips(10, -9, 5.5f, 4.5f, bola(BATU, 4));
        k.elips(8, -14, 2.5f, 3, bola(MERAH_MUDA, 4));
        k.set(15, -9, GARIS);
        k.set(11, -10, MATA);
        for (float x : {-3.f, 7.f}) k.garis(x - ayun, -4, x - ayun * 1.5f, 0, 2, warna(ramp(MERAH_MUDA, 5)));
    } else {
        k.elips(0, -8, 7.5f, 7, bola(BATU, 4));
        // Compares the parity of the phase with the side: even phases lift the left foot by 1.5
        // pixels, odd phases the right one. serigala and kuda use the same test for their front
        // and back views.
        for (float x : {-4.f, 4.f}) k.elips(x, -1 - (jalan && ((langkah % 2) == (x > 0)) ? 1.5f : 0), 2, 1.5f, warna(ramp(MERAH_MUDA, 4)));
        if (arah == 2) {
            k.elips(0, -9, 5.5f, 4.5f, bola(BATU, 5));
            for (float x : {-4.f, 4.f}) k.elips(x, -15, 2.5f, 3, bola(MERAH_MUDA, 4));
            mata_dua(k, -3, 2, -10);
            k.set(0, -7, ramp(MERAH_MUDA, 2));
        } else {
            for (float x : {-4.f, 4.f}) k.elips(x, -15, 2.5f, 3, bola(BATU, 3));
            // The tail reaches below the ground line to y 6, which fits because the canvas of
            // buat_mob ends at y 7.
            k.garis(0, -2, (langkah % 2) ? 3.f : -3.f, 6, 1.5f, warna(ramp(MERAH_MUDA, 4)));
        }
    }
}

void serigala(Kanvas& k, int arah, int langkah, bool jalan) {
    float fase = langkah * PI / 2;
    float ayun = jalan ? std::sin(fase) * 5 : 0;
    // Breathing lifts the body one pixel in standing frame 1 while the legs stay put, so the feet
    // keep to the ground. The value is exactly 0 or -1 and passes the int casts below unchanged.
    float napas = !jalan && langkah == 1 ? -1.f : 0.f;
    Cat bulu = bola(BATU_TUA, 4, 3.0f);
    if (arah == 1) {
        k.poligon({{-16, -22 + napas}, {-27, -30 + (langkah % 2) * 2.f}, {-24, -22}}, bulu);  // tail
        for (float x : {-12.f, 9.f}) k.garis(x, -16, x - ayun, 0, 4, silinder(BATU_TUA, 2));
        k.elips(-2, -20 + napas, 16, 8, bulu);
        k.elips(14, -28 + napas, 7, 6, bulu);
        k.poligon({{17, -28 + napas}, {27, -25 + napas}, {26, -21 + napas}, {17, -22 + napas}}, bola(BATU_TUA, 5));
        k.poligon({{10, -31 + napas}, {12, -40 + napas}, {16, -32 + napas}}, bulu);
        k.set(27, -25 + (int)napas, GARIS);
        k.set(17, -30 + (int)napas, ramp(KUNING, 6));
        k.elips(-2, -16 + napas, 12, 3, warna(ramp(BATU_TUA, 6)));
        for (float x : {-9.f, 12.f}) k.garis(x, -16, x + ayun, 0, 4, silinder(BATU_TUA, 4));
    } else {
        bool depan = arah == 2;
        for (float x : {-6.f, 6.f}) {
            float ang = jalan && ((langkah % 2) == (x > 0)) ? 2.f : 0.f;
            k.garis(x, -14, x, -ang, 4, silinder(BATU_TUA, 3));
        }
        k.elips(0, -20 + napas, 10, 10, bulu);
        if (depan) {
            k.elips(0, -28 + napas, 8, 7, bulu);
            for (float x : {-5.f, 5.f}) k.poligon({{x - 3, -32 + napas}, {x, -41 + napas}, {x + 3, -32 + napas}}, bulu);
            k.elips(0, -23 + napas, 4, 3.5f, bola(BATU_TUA, 6));
            k.set(0, -24 + (int)napas, GARIS);
            mata_dua(k, -4, 3, -29 + napas, ramp(KUNING, 6));
        } else {
            k.poligon({{-3, -24}, {3, -24}, {(langkah % 2) ? 6.f : -6.f, -38}}, bulu);
            for (float x : {-5.f, 5.f}) k.poligon({{x - 3, -28 + napas}, {x, -37 + napas}, {x + 3, -28 + napas}}, bulu);
        }
    }
}

void kumbang(Kanvas& k, int arah, int langkah, bool jalan) {
    float ayun = jalan ? ((langkah % 2) ? 2.f : -2.f) : 0;
    bool sisi = arah == 1;
    for (int i = 0; i < 3; ++i) {
        float x = sisi ? -8 + i * 8.f : -10 - i * 1.f;
        // The middle leg moves against the outer two, and the front and back views negate the
        // value from left to right. With ayun 2 the left legs end 2 higher, 2 lower and 2 higher,
        // the right ones the reverse.
        float a = (i % 2 ? ayun : -ayun);
        if (sisi) {
            k.garis(x, -8, x + a - 2, 0, 2, warna(ramp(NILA, 1)));
        } else {
            float y = -14 + i * 5.f;
            k.garis(-8, y, -15, y + 4 + a, 2, warna(ramp(NILA, 1)));
            k.garis(8, y, 15, y + 4 - a, 2, warna(ramp(NILA, 1)));
        }
    }
    if (sisi) {
        k.elips(0, -12, 15, 9, bola(NILA, 4, 3.5f));
        k.garis(-14, -12, 12, -12, 1, warna(ramp(NILA, 1)));
        k.elips(15, -9, 5, 5, bola(NILA, 2));
        k.poligon({{16, -12}, {26, -24}, {21, -10}}, bola(EMAS, 4));
        k.set(17, -10, ramp(MERAH, 6));
    } else {
        k.elips(0, -13, 11, 13, bola(NILA, 4, 3.5f));
        if (arah == 2) {
            k.elips(0, -3, 6, 4, bola(NILA, 2));
            k.poligon({{-2, -4}, {0, -18}, {2, -4}}, bola(EMAS, 4));
            k.set(-3, -2, ramp(MERAH, 6));
            k.set(3, -2, ramp(MERAH, 6));
        } else {
            k.garis(0, -25, 0, -1, 1, warna(ramp(NILA, 1)));
        }
    }
}

void kelelawar(Kanvas& k, int arah, int langkah, bool jalan) {
    // Unlike the other creatures' swing, the sine also runs in the standing frames, so the wings
    // beat at rest too. The 0.8 only shifts the phase.
    float kepak = std::sin(langkah * PI / 2 + (jalan ? 0 : 0.8f));
    float y = -30 + kepak * 2;
    // At kepak 1 the body is at -28 and the wing tips at -26; at kepak -1 they are at -32 and -50,
    // so the tips swing from 2 below y to 18 above it.
    float ujung = y - 8 + kepak * 10;
    Cat sayap = bola(UNGU, 2, 2);
    if (arah == 1) {
        k.poligon({{-2, y}, {-12, ujung}, {-8, y + 6}, {2, y + 4}}, sayap);
        k.elips(0, y + 2, 6, 5, bola(UNGU, 3));
        k.poligon({{2, y - 3}, {4, y - 9}, {5, y - 3}}, bola(UNGU, 3));
        k.set(4, y + 1, ramp(MERAH, 6));
        k.poligon({{0, y}, {14, ujung}, {10, y + 6}, {2, y + 5}}, bola(UNGU, 3, 2));
    } else {
        k.poligon({{-3, y}, {-22, ujung}, {-18, y + 4}, {-12, y + 2}, {-8, y + 7}, {-3, y + 5}}, sayap);
        k.poligon({{3, y}, {22, ujung}, {18, y + 4}, {12, y + 2}, {8, y + 7}, {3, y + 5}}, sayap);
        k.elips(0, y + 2, 5.5f, 6, bola(UNGU, 3));
        for (float x : {-3.f, 3.f}) k.poligon({{x - 2, y - 3}, {x, y - 9}, {x + 2, y - 3}}, bola(UNGU, 3));
        if (arah == 2) {
            k.set(-2, (int)y + 1, ramp(MERAH, 6));
            k.set(2, (int)y + 1, ramp(MERAH, 6));
            k.set(-1, (int)y + 5, PUTIH);
            k.set(1, (int)y + 5, PUTIH);
        }
    }
    k.elips(0, -1, 6, 2, warna(ramp(UNGU, 0)));  // its shadow on the ground
}

void golem(Kanvas& k, int arah, int langkah, bool jalan) {
    float fase = langkah * PI / 2;
    float ayun = jalan ? std::sin(fase) * 4 : 0;
    // The absolute value lifts the body twice per cycle: 2 pixels in phases 1 and 3, none in 0 and
    // 2.
    float bob = jalan ? -std::abs(std::sin(fase)) * 2 : (langkah == 1 ? -1.f : 0.f);
    Cat batu = bola(BATU, 4, 3.0f);
    bool sisi = arah == 1;
    // Legs.
    for (int i = 0; i < 2; ++i) {
        float x = sisi ? (i ? -ayun : ayun) : (i ? 9.f : -9.f);
        float ang = !sisi && jalan && ((langkah % 2) == i) ? 3.f : 0.f;
        // The hip follows bob but the foot does not, so a rising body stretches the leg instead of
        // pulling it off the ground.
        k.kotak(x - 6, -26 + bob, x + 6, -ang, batu);
    }
    // Body and head.
    k.poligon({{-20, -62 + bob}, {20, -62 + bob}, {16, -24 + bob}, {-16, -24 + bob}}, batu);
    k.garis(-12, -50 + bob, -4, -40 + bob, 1, warna(ramp(BATU, 1)));
    k.garis(8, -56 + bob, 12, -44 + bob, 1, warna(ramp(BATU, 1)));
    k.kotak(-9, -78 + bob, 9, -60 + bob, batu);
    if (arah != 0) {
        float dx = sisi ? 4.f : 0.f;
        for (float x : {-5.f, 3.f})
            k.kotak(dx + x, -71 + bob, dx + x + 3, -68 + bob, warna(ramp(KUNING, 7)));
    }
    // Arms.
    for (int i = 0; i < 2; ++i) {
        float x = sisi ? (i ? -ayun * 1.2f : ayun * 1.2f) + 2 : (i ? 24.f : -24.f);
        // Seen from the front or back, the swing shows as one arm growing and the other shrinking
        // by up to 4 pixels. The fist painted next spans -34 to -22 before bob and so covers the
        // arm's end over that whole travel.
        k.kotak(x - 6, -60 + bob, x + 6, -30 + bob + (sisi ? 0 : ayun * (i ? 1 : -1)), batu);
        k.elips(x, -28 + bob, 7, 6, bola(BATU, 3));
    }
    // Moss.
    for (int i = 0; i < 12; ++i) {
        // Fixed hash arguments give the same twelve spots in each frame, along the top six rows of
        // the torso; adding bob below keeps them attached to it.
        int x = -16 + (int)(hash_titik(i, 0, 7) % 32), y = -62 + (int)(hash_titik(i, 1, 7) % 6);
        k.set(x, y + (int)bob, ramp(HIJAU, 4));
        k.set(x + 1, y + (int)bob, ramp(HIJAU, 5));
    }
}

void imp(Kanvas& k, int arah, int langkah, bool jalan) {
    float fase = langkah * PI / 2;
    float ayun = jalan ? std::sin(fase) * 3 : 0;
    // The hover also applies to standing frames: the feet end at y -5 on even frames and -6.5 on
    // odd ones, the same frames in which kepak raises the wing tips.
    float melayang = -4 + (langkah % 2) * -1.5f;
    bool sisi = arah == 1;
    float y0 = melayang;
    // Wings behind.
    float kepak = (langkah % 2) ? 4.f : 0.f;
    k.poligon({{-2, -26 + y0}, {-16, -38 + y0 - kepak}, {-12, -22 + y0}}, bola(MARUN, 3));
    k.poligon({{2, -26 + y0}, {16, -38 + y0 - kepak}, {12, -22 + y0}}, bola(MARUN, 3));
    // Tail with a flame tip.
    float tx = sisi ? -14.f : 10.f;
    k.garis(0, -12 + y0, tx, -6 + y0, 2, warna(ramp(MERAH, 3)));
    k.elips(tx, -8 + y0, 2.5f, 3.5f, bola(JINGGA, 6));
    for (float x : {-3.f, 3.f}) k.garis(x, -12 + y0, x + (sisi ? ayun : 0), -1 + y0, 3, silinder(MERAH, 3));
    k.elips(0, -17 + y0, 7, 7, bola(MERAH, 4));
    k.elips(0, -29 + y0, 7, 6.5f, bola(MERAH, 4));
    for (float x : {-4.f, 4.f}) k.poligon({{x - 2, -33 + y0}, {x + (x > 0 ? 3.f : -3.f), -41 + y0}, {x + 1.5f, -34 + y0}}, bola(EMAS, 5));
    if (arah != 0) {
        float dx = sisi ? 3.f : 0.f;
        mata_dua(k, dx - 4, dx + 2, -29 + y0, ramp(KUNING, 7));
        k.kotak(dx - 2, -25 + y0, dx + 2, -24 + y0, warna(GARIS));
    }
    for (float x : {-8.f, 8.f}) k.garis(sisi ? 0 : x * 0.8f, -21 + y0, sisi ? 7.f + ayun : x, -13 + y0, 2.5f, silinder(MERAH, 4));
}

void orang(Kanvas& k, int arah, int langkah, bool jalan, int gaya) {
    // Standing frames 0..2 map to two breathing poses.
    int pose = jalan ? langkah : 4 + (langkah == 1 ? 1 : 0);
    // lukis_orang gets arah 0..2, like the creature painters; buat_mob does the mirroring for 3.
    lukis_orang(k, arah == 3 ? 1 : arah, pose, gaya);
}
// LukisMob is a plain function pointer and cannot carry gaya, so each style needs a function of
// its own.
void warga(Kanvas& k, int a, int l, bool j) { orang(k, a, l, j, 0); }
void wargi(Kanvas& k, int a, int l, bool j) { orang(k, a, l, j, 1); }
void penjaga(Kanvas& k, int a, int l, bool j) { orang(k, a, l, j, 2); }

void kuda(Kanvas& k, int arah, int langkah, bool jalan) {
    float fase = langkah * PI / 2;
    float ayun = jalan ? std::sin(fase) * 6 : 0;
    float napas = !jalan && langkah == 1 ? -1.f : 0.f;
    Cat bulu = bola(COKLAT, 4, 3.0f);
    Cat gelap = silinder(COKLAT, 2, 1.5f);
    if (arah == 1) {
        k.poligon({{-20, -30}, {-28, -14 + (langkah % 2) * 2.f}, {-23, -28}}, warna(ramp(COKLAT, 1)));
        for (float x : {-14.f, 12.f}) k.garis(x, -22, x - ayun, 0, 4.5f, gelap);
        k.elips(-2, -29 + napas, 20, 9, bulu);
        k.garis(14, -32 + napas, 22, -46 + napas, 8, bulu);
        k.poligon({{19, -50 + napas}, {31, -42 + napas}, {29, -38 + napas}, {18, -42 + napas}}, bulu);
        k.garis(12, -36 + napas, 19, -50 + napas, 2.5f, warna(ramp(COKLAT, 1)));
        k.poligon({{19, -50 + napas}, {20, -56 + napas}, {22, -50 + napas}}, bulu);
        k.set(23, -46 + (int)napas, GARIS);
        // Near legs stand 4 pixels to the right of the far ones, so both pairs remain visible in
        // the phases where ayun is 0.
        for (float x : {-10.f, 16.f}) k.garis(x, -22, x + ayun, 0, 4.5f, silinder(COKLAT, 4, 1.5f));
        // Saddle.
        k.kotak(-8, -39 + napas, 6, -33 + napas, bola(MERAH, 3));
    } else {
        bool depan = arah == 2;
        for (float x : {-9.f, 9.f}) {
            float ang = jalan && ((langkah % 2) == (x > 0)) ? 3.f : 0.f;
            k.garis(x, -22, x, -ang, 5, gelap);
        }
        k.elips(0, -29 + napas, 14, 12, bulu);
        k.kotak(-13, -39 + napas, 13, -32 + napas, bola(MERAH, 3));
        k.kotak(-15, -33 + napas, -11, -24 + napas, warna(ramp(MERAH, 2)));
        k.kotak(11, -33 + napas, 15, -24 + napas, warna(ramp(MERAH, 2)));
        if (depan) {
            k.kotak(-4, -54 + napas, 4, -30 + napas, bulu);
            k.elips(0, -30 + napas, 4.5f, 4, bola(COKLAT, 5));
            for (float x : {-3.f, 3.f}) k.poligon({{x - 2, -54 + napas}, {x, -60 + napas}, {x + 2, -54 + napas}}, bulu);
            k.set(-3, -46 + (int)napas, GARIS);
            k.set(3, -46 + (int)napas, GARIS);
            k.kotak(-1, -58 + napas, 1, -42 + napas, warna(ramp(COKLAT, 1)));
        } else {
            // From behind the tail is nearest to the viewer, so it is painted over the body.
            k.poligon({{-3, -28}, {3, -28}, {(langkah % 2) ? 3.f : -3.f, -8}}, warna(ramp(COKLAT, 1)));
            k.kotak(-3, -50 + napas, 3, -40 + napas, bulu);
        }
    }
}

struct DefMob {
    LukisMob f;
    // The length also sets how many standing frames are drawn; f receives 0 to length - 1 as
    // langkah.
    std::vector<int> waktu_diam;  // ms per standing frame
};

// Builds one model per entry, in the order of def. Of its nine chunks, 0 stays empty, 1..4 hold
// the standing animation for arah 0..3 and 5..8 the walking one. chunk and waktu run in parallel,
// one duration per frame.
SeniMob buat_mob(const std::vector<DefMob>& def, bool bertepi) {
    SeniMob s;
    s.palet.push_back(palet_dasar());
    for (const auto& d : def) {
        ModelSeniMob m;
        // Must be read before the first frame is added, as tambah returns indices relative to it.
        // If the first model has two standing frames it adds 4 * (2 + 4) = 24, so the second
        // starts at 24 and its first frame is again number 0.
        m.frame_awal = (int)s.frame.size();
        m.chunk.resize(9);
        m.waktu.resize(9);
        auto tambah = [&](int arah, int langkah, bool jalan) {
            // Covers x -56..55 and y -104..7. The feet rest near y 0, which leaves seven rows
            // below for tails and the like.
            Kanvas k(-56, -104, 112, 112);
            d.f(k, arah == 3 ? 1 : arah, langkah, jalan);
            if (bertepi) k.garis_tepi();
            // The outline is already in place when the picture is mirrored, so left and right
            // frames match pixel for pixel.
            s.frame.push_back(arah == 3 ? cermin(k).frame(true) : k.frame(true));
            return (int)s.frame.size() - 1 - m.frame_awal;
        };
        for (int arah = 0; arah < 4; ++arah) {
            for (size_t i = 0; i < d.waktu_diam.size(); ++i) {
                m.chunk[1 + arah].push_back(tambah(arah, (int)i, false));
                m.waktu[1 + arah].push_back(d.waktu_diam[i]);
            }
            // Phases 0..3 are quarter turns of the sine in the painters, so phase 3 leads back
            // into 0. One cycle takes 480 ms.
            for (int l = 0; l < 4; ++l) {
                m.chunk[5 + arah].push_back(tambah(arah, l, true));
                m.waktu[5 + arah].push_back(120);
            }
        }
        s.model.push_back(std::move(m));
    }
    return s;
}

}  // namespace

SeniMob seni_makhluk() {
    // Models are looked up by position, so each R_ value below JUMLAH_RUPA needs a row here; an
    // entry left out keeps a null f, which buat_mob would call.
    std::vector<DefMob> def(JUMLAH_RUPA);
    def[R_LENDIR] = {lendir, {500, 300}};
    def[R_TIKUS] = {tikus, {700, 200}};
    def[R_SERIGALA] = {serigala, {900, 400}};
    def[R_KUMBANG] = {kumbang, {800, 300}};
    // Four standing frames, since the wing beat needs all four phases to close its loop.
    def[R_KELELAWAR] = {kelelawar, {150, 150, 150, 150}};
    def[R_GOLEM] = {golem, {1200, 600}};
    def[R_IMP] = {imp, {250, 250}};
    def[R_WARGA] = {warga, {1500, 500}};
    def[R_WARGI] = {wargi, {1200, 600}};
    def[R_PENJAGA] = {penjaga, {2000, 400}};
    return buat_mob(def, true);
}

SeniMob seni_tunggangan() { return buat_mob({{kuda, {1000, 400}}}, true); }

}  // namespace data
