// Entity drawing without a window: walking and action frames, the motion
// each rule chooses, the composition of a player's layers (motion table and
// fallback order, emote head, kiss, riding, shoes over the body, the body
// and weapon file groups, visible shoes), emote icons and the body picture.
#include <gtest/gtest.h>

#include <algorithm>

#include "antarmuka_rekam.h"
#include "aset/fixture.h"
#include "aset/qvassets.h"
#include "aset/qvchar.h"
#include "aset/qvtunggangan.h"
#include "aset/qvwarna.h"
#include "dunia/gambar_entitas.h"
#include "mesin/clock.h"
#include "protokol/net.h"
#include "protokol/qvproto.h"

using namespace uji;
using dunia::GerakPemain;
using dunia::SpriteBagian;

namespace {

// Every part's frame m (model m) is 2 x 2 with its left edge at
// code * 100 + m and its top at -(code + 20), so a sprite tells where it
// came from.
struct Bagian {
    const char* nama;
    // Doubles as the palette number passed to pal_uji and the offset marker, so it must stay
    // unique for each part. Body model 1, with code 1, gets left edge 101 and top -21.
    int kode;
    // How many models the part has, numbered from 0. The counts matter to the tests: body stops at
    // 1 and sword at 1, so number 5 exists only as a coat and number 3 only as a bow.
    int model;
};
constexpr Bagian BAGIAN[] = {{"body", 1, 2},    {"coat", 2, 6},    {"face", 3, 3},     {"emotion", 4, 3},
                             {"facedec", 5, 2}, {"hair", 6, 3},    {"helmet", 7, 2},   {"hairdec", 8, 2},
                             {"mantle", 9, 2},  {"shoes", 10, 2},  {"shield", 11, 2},  {"sword", 12, 2},
                             {"bow", 14, 4}};

int kode(const char* nama) {
    for (const Bagian& b : BAGIAN)
        if (std::string_view(b.nama) == nama) return b.kode;
    // An unknown name gives 0, and the edge computed from it is then the bare model number, which
    // matches no part's frame.
    return 0;
}
// The left edge of a part's model.
float kiri(const char* bagian, int model) { return (float)(kode(bagian) * 100 + model); }

// Models whose walking motions (0 to 3) show their own frame; body model 1
// lifts the shoes above itself.
Bytes dsc(const Bagian& b) {
    Bytes x;
    isi(x, 23);
    u32le(x, (uint32_t)b.model);
    for (int m = 0; m < b.model; ++m) {
        u32le(x, 0);
        u32le(x, 0);
        // The model's own number points it at frame m, so the left edge of a drawn sprite reveals
        // which model was picked.
        u32le(x, (uint32_t)m);
        u32le(x, 1);
        isi(x, 14);
        u32le(x, 4);
        for (int arah = 0; arah < 4; ++arah) {
            u32le(x, (uint32_t)arah);
            isi(x, 4);
            u32le(x, 1);
            // Only model 1 of the body part lifts the shoes. Body 0 and the other parts write
            // 65535 in place of a layer number, so armor 0 and armor 1 differ in layer order as
            // well as in picture.
            const bool angkat = b.kode == 1 && m == 1;
            x.push_back(0);
            isi(x, 3);
            x.push_back(angkat ? 1 : 0);
            u16le(x, angkat ? 58 : 65535);
            isi(x, 2);
        }
    }
    return x;
}

// Layer orders per motion, one list per frame.
Bytes tabel_gerak(const std::vector<std::pair<int, std::vector<std::vector<int>>>>& gerak) {
    Bytes x;
    isi(x, 23);
    u32le(x, (uint32_t)gerak.size());
    for (const auto& [g, frame] : gerak) {
        // A motion is stored under its base number plus the direction: standing is base 55 and
        // down is 2, so its list is under 57.
        u32le(x, (uint32_t)g);
        isi(x, 25);
        u32le(x, (uint32_t)frame.size());
        for (const std::vector<int>& urut : frame) {
            isi(x, 2);
            // Each frame's list takes exactly 30 slots, and the unused ones hold 0xffffffff.
            // Entries past the thirtieth would be dropped without a message.
            for (size_t k = 0; k < 30; ++k) u32le(x, k < urut.size() ? (uint32_t)urut[k] : 0xffffffffu);
        }
    }
    return x;
}

// Mount model 0 (looks 1 to 32): one frame per chunk, left edge 900 + chunk.
Bytes dna_tunggangan() {
    Bytes x;
    u32le(x, 1);
    u32le(x, 0);
    x.push_back(9);
    x.push_back(0);
    u16le(x, 0);
    // Nine chunks cover number 0, the four standing directions from 1 and the four walking
    // directions from 5. Chunk k uses tile k alone, so the sprite's left edge names the chunk.
    for (int k = 0; k < 9; ++k) {
        u16le(x, 1);
        u16le(x, (uint32_t)k);
        u16le(x, 100);
        isi(x, 5);
    }
    return x;
}

// Writes small character and mount archives into the test folder, loads them through the real
// readers and lets g compose sprites from them. Tests build an entity with pemain, place its
// visual point with jalan and look at the layers susun returns, by name and by left edge.
class GambarEntitas : public FolderUji {
protected:
    void SetUp() override {
        FolderUji::SetUp();
        // Time now moves only when a test advances it, so limits such as 0.224 s against 0.226 s
        // can be checked exactly.
        mesin::Clock::set_manual(true);
        // The colour state is static and outlives a test, so it is cleared both before and after
        // each one.
        aset::QvWarna::lupakan();
        std::vector<std::pair<std::string, Bytes>> isi_char;
        for (const Bagian& b : BAGIAN) {
            isi_char.emplace_back(std::string(b.nama) + ".dsc", dsc(b));
            isi_char.emplace_back(std::string(b.nama) + ".pal", pal_berkas({pal_uji(b.kode)}, 1));
            std::vector<FrameUji> f;
            // The frames follow the offset rule of the parts table. If this formula changes, kiri
            // and the box calculations in the tests must change with it.
            for (int m = 0; m < b.model; ++m) f.push_back(frame_uji(2, 2, b.kode * 100 + m, -(b.kode + 20), 1));
            tulis(dir / (std::string(b.nama) + "0.dat"), dat({{"f.epf", epf(f)}}));
        }
        // In these lists 50 is the body, 51 the face, 55 the weapon, 56 the shield, 57 the mantle,
        // 58 the shoes and 60 the mount. A layer that a list leaves out is not drawn even when the
        // player wears it. Motions not entered here take the fallback order, which some tests rely
        // on, so adding one can change their results.
        isi_char.emplace_back(
            "motion.tbl",
            tabel_gerak({{57, {{51, 50, 53, 54, 58, 57, 55, 56}}},  // standing, down
                         {61, {{50, 51, 55, 56, 58}}},              // standing armed, down
                         {10, {{60, 50, 51}}},                       // riding, down
                         {9, {{50, 51}}},                            // riding, right: no mount layer
                         {54, {{50, 51, 55}}},                       // kiss, left
                         {18, {{50, 55}, {55, 50}}}}));              // thrust, down: 2 frames
        // Written only after the loop has gathered the descriptions and palettes of all parts,
        // because they share this one archive with the motion table.
        tulis(dir / "char.dat", dat(isi_char));
        std::vector<FrameUji> f;
        for (int k = 0; k < 9; ++k) f.push_back(frame_uji(2, 2, 900 + k, -40, 1));
        tulis(dir / "ridings.dat",
              dat({{"ridings.dna", dna_tunggangan()}, {"ridings.epf", epf(f)}, {"ridings.pal", pal_berkas({pal_uji(9)}, 1)}}));
        // The readers are made after the archives are on disk, since they are given only the
        // folder to load from.
        karakter = std::make_unique<aset::QvChar>(dir);
        tunggangan = std::make_unique<aset::QvTunggangan>(dir);
        // A fatal failure here makes the test framework skip the test body, so no test runs on a
        // mount reader that did not load.
        ASSERT_TRUE(tunggangan->siap());
        // The two null readers leave items and creatures without pictures. The pointers are
        // borrowed; the fixture's unique_ptr members own the readers.
        g.set_aset(karakter.get(), nullptr, tunggangan.get(), nullptr);
    }
    void TearDown() override {
        mesin::Clock::set_manual(false);
        aset::QvWarna::lupakan();
        FolderUji::TearDown();
    }

    // A player on (5, 5) with the given looks, standing at its cell.
    dunia::Entitas& pemain(uint32_t id, int dir = 2) {
        // Creates the entity or takes the existing one with this id. Only the fields set below are
        // renewed, so a weapon, state, emote or action from an earlier call stays until the test
        // resets it.
        dunia::Entitas& e = d.entities[id];
        e.kind = "player";
        e.id = id;
        e.x = 5;
        e.y = 5;
        // Directions are 0 up, 1 right, 2 down and 3 left. The parameter hides the fixture's
        // folder of the same name inside this method.
        e.dir = dir;
        e.armor = 0;
        e.face = 1;
        e.hair = 2;
        return e;
    }
    // The visual point `sisa` of a cell short of the target, coming from above.
    void jalan(const dunia::Entitas& e, float sisa) {
        // The target point is the middle of the cell's lower edge, (264, 288) for cell (5, 5).
        // With half a cell left the point is 24 pixels higher, at (264, 264).
        d.visual[e.id] = {e.x * 48.0f + 24, (e.y + 1) * 48.0f - 48.0f * sisa};
    }
    std::vector<SpriteBagian> susun(dunia::Entitas& e) {
        std::vector<SpriteBagian> s;
        // The entity is passed as mutable because composing also clears an action or emote whose
        // time is over. Tests that check this must call susun first and look at the entity
        // afterwards.
        g.sprite_entitas(e, s);
        return s;
    }
    static std::vector<std::string> nama(const std::vector<SpriteBagian>& s) {
        std::vector<std::string> n;
        for (const SpriteBagian& x : s) n.push_back(x.bagian);
        return n;
    }
    // Returns the first layer of that name, or null when it is not drawn. The pointer leads into
    // the given vector, so the vector must outlive it.
    static const SpriteBagian* cari(const std::vector<SpriteBagian>& s, std::string_view bagian) {
        auto it = std::find_if(s.begin(), s.end(), [&](const SpriteBagian& x) { return x.bagian == bagian; });
        return it == s.end() ? nullptr : &*it;
    }

    // Members are built in the order declared: d takes c and ui, and g takes d, so these four must
    // keep this order.
    protokol::QvClient c{protokol::QvKunci::bawaan()};
    AntarmukaRekam ui;
    dunia::Dunia d{c, ui};
    dunia::GambarEntitas g{d};
    std::unique_ptr<aset::QvChar> karakter;
    std::unique_ptr<aset::QvTunggangan> tunggangan;
};

}  // namespace

// The frame lands (2 after 1, 0 after 3) once 60 % of the cell is walked,
// with 40 % of the way left.
TEST_F(GambarEntitas, WalkingFramesPlayOneTwoThreeZeroOverTwoCells) {
    dunia::Entitas& e = pemain(1);
    struct Kasus {
        int step;
        float jalan;  // part of the cell already walked
        int frame;
    } kasus[] = {{2, 0.0f, 1}, {2, 0.58f, 1}, {2, 0.62f, 2}, {2, 0.9f, 2}, {3, 0.1f, 3}, {3, 0.58f, 3},
                 {3, 0.62f, 0}, {1, 0.95f, 0}, {0, 0.5f, 1}};
    // Only the parity of the step matters in these cases: even steps go from frame 1 to 2, odd
    // ones from 3 to 0. At 0.58 there are 20.16 pixels left and the old frame stays; at 0.62 there
    // are 18.24, below the limit of 19.2, and the foot has landed.
    for (const Kasus& k : kasus) {
        e.step = k.step;
        jalan(e, 1.0f - k.jalan);
        EXPECT_TRUE(g._sedang_jalan(e));
        EXPECT_EQ(g._langkah(e), k.frame) << "step " << k.step << " at " << k.jalan;
    }
    // Within a pixel of the target it stands; far away the way left counts as a whole cell.
    e.step = 3;
    jalan(e, 1.0f / 48.0f);
    EXPECT_FALSE(g._sedang_jalan(e));
    EXPECT_EQ(g._langkah(e), 0);
    // Two and a half cells left are limited to one, so the step has only begun and an odd step
    // shows frame 3.
    jalan(e, 2.5f);
    EXPECT_EQ(g._langkah(e), 3);
    // A point is made at the target on first use.
    d.visual.clear();
    // With no stored point, _titik computes 5 * 48 + 24 and 6 * 48 and also stores the result,
    // which the next line reads back.
    EXPECT_EQ(g._titik(e), (mesin::Vec2{264, 288}));
    EXPECT_EQ(d.visual.at(1), (mesin::Vec2{264, 288}));
}

TEST_F(GambarEntitas, AThrustShowsEachOfItsTwoFramesForHalfItsLength) {
    dunia::Entitas& e = pemain(1);
    e.senjata = 1;
    e.aksi = dunia::GERAK_TUSUK;
    e.aksi_mulai = mesin::Clock::seconds();
    // Two frames share 0.45 s, so the change falls at 0.225 s, between the third and fourth case.
    e.aksi_lama = 0.45;
    struct Kasus {
        double t;
        int frame;
    } kasus[] = {{0.0, 0}, {0.2, 0}, {0.224, 0}, {0.226, 1}, {0.449, 1}};
    double t = 0;
    for (const Kasus& k : kasus) {
        // The clock adds up its advances, so each case moves it only by the difference from the
        // case before.
        mesin::Clock::advance(k.t - t);
        t = k.t;
        const std::vector<SpriteBagian> s = susun(e);
        ASSERT_TRUE(e.aksi) << k.t;
        EXPECT_EQ(g._langkah_aksi(e, mesin::Clock::seconds()), k.frame) << k.t;
        // The thrust's own layer order for that frame.
        EXPECT_EQ(nama(s), k.frame == 0 ? (std::vector<std::string>{"body", "senjata"})
                                        : (std::vector<std::string>{"senjata", "body"}));
        EXPECT_EQ(g._gerak_pemain(e, mesin::Clock::seconds(), 0).dasar, dunia::GERAK_TUSUK);
    }
    mesin::Clock::advance(0.002);  // 0.451 s: over, the standing loop again
    // Armed standing facing down is motion 59 + 2 = 61. Its list has no hair layer, so the hair
    // the player has is missing here.
    EXPECT_EQ(nama(susun(e)), (std::vector<std::string>{"body", "face", "senjata"}));
    EXPECT_FALSE(e.aksi);
    EXPECT_EQ(g._gerak_pemain(e, mesin::Clock::seconds(), 0).dasar, dunia::GERAK_DIAM_SENJATA);
    // Frame counts: the motion table's when it has the motion, else by code.
    struct Hitung {
        int gerak, arah, n;
    } hitung[] = {{16, 2, 2}, {8, 2, 1}, {0, 2, 4}, {8, 3, 4}, {12, 0, 2}, {20, 1, 2}, {38, 2, 1}, {55, 3, 6}, {59, 0, 6}};
    // Base 8 facing down is motion 10, which the table gives one frame; facing left it is motion
    // 11, which the table lacks, so the count set in the code, 4, applies.
    for (const Hitung& h : hitung) EXPECT_EQ(g._frame_gerak_arah(h.gerak, h.arah), h.n) << h.gerak << "+" << h.arah;
}

TEST_F(GambarEntitas, EachRuleChoosesTheMotionOfBodyAndHead) {
    const double t0 = mesin::Clock::seconds();
    struct Kasus {
        const char* nama;
        int dir;
        bool senjata, tunggang, jalan;
        int emosi;      // -1: none
        double detik;   // since the emote started
        int64_t msec;   // the clock for the standing loop
        // The motion looked up in the table is this base plus the direction. Emote 3 has base 40
        // facing right and 41 facing up, so both directions end at head motion 41.
        int dasar, step;
        bool kepala;
        int dasar_kepala, step_kepala;
    } kasus[] = {
        {"standing", 2, false, false, false, -1, 0, 0, 55, 0, false, 55, 0},
        {"standing loop", 2, false, false, false, -1, 0, 180 * 7, 55, 1, false, 55, 1},
        {"standing armed", 1, true, false, false, -1, 0, 180 * 5, 59, 5, false, 59, 5},
        {"walking", 2, false, false, true, -1, 0, 0, 0, 1, false, 0, 1},
        {"walking armed", 0, true, false, true, -1, 0, 0, 4, 1, false, 4, 1},
        {"riding still", 2, true, true, false, -1, 0, 900, 8, 0, false, 8, 0},
        {"riding on", 2, false, true, true, -1, 0, 0, 8, 1, false, 8, 1},
        {"emote", 1, true, false, false, 3, 1.0, 180 * 2, 55, 2, true, 40, 0},
        {"emote up", 0, false, false, false, 3, 0.5, 0, 55, 0, true, 41, 0},
        {"dance", 2, false, false, false, 11, 0.65, 0, 55, 0, true, 47, 3},
        {"dance later", 2, false, false, false, 11, 1.0, 0, 55, 0, true, 47, 1},
        {"kiss left", 3, true, false, false, 13, 1.0, 0, 51, 0, true, 51, 0},
        {"emote walking", 2, false, false, true, 3, 1.0, 0, 0, 1, false, 0, 1},
        {"emote riding", 2, false, true, false, 3, 1.0, 0, 8, 0, false, 8, 0},
    };
    // The standing loop moves on every 180 ms through six steps: 1260 ms is step 7, shown as 1,
    // although the table lists one frame for that motion. Riding wins over the weapon, and walking
    // or riding suppresses the emote. An emote also puts an armed body into the unarmed standing
    // motion, base 55.
    for (const Kasus& k : kasus) {
        dunia::Entitas& e = pemain(1, k.dir);
        e.senjata = k.senjata ? 1 : protokol::TIDAK_DIPAKAI;
        // State 3 means riding.
        e.state = k.tunggang ? 3 : 0;
        e.step = 0;
        // With 0.9 of the cell left the foot has not landed, so step 0 shows frame 1. Without a
        // stored point the entity counts as standing at its target.
        if (k.jalan) jalan(e, 0.9f);
        else d.visual.erase(1);
        // The entity is the same one in each case, so an emote from the case before would
        // otherwise carry over.
        e.emosi.reset();
        if (k.emosi >= 0) {
            e.emosi = k.emosi;
            // The start is moved into the past instead of advancing the clock, which keeps t0
            // valid for the whole table.
            e.emosi_mulai = t0 - k.detik;
        }
        const GerakPemain m = g._gerak_pemain(e, t0, k.msec);
        EXPECT_EQ(m.arah, k.dir) << k.nama;
        EXPECT_EQ(m.dasar, k.dasar) << k.nama;
        EXPECT_EQ(m.step, k.step) << k.nama;
        EXPECT_EQ(m.kepala_emosi, k.kepala) << k.nama;
        EXPECT_EQ(m.dasar_kepala, k.dasar_kepala) << k.nama;
        EXPECT_EQ(m.step_kepala, k.step_kepala) << k.nama;
        EXPECT_EQ(m.tunggang, k.tunggang) << k.nama;
    }
    // A running action comes before an emote.
    dunia::Entitas& e = pemain(1);
    // The last case left the emote unset but the visual point may remain from a walking case, so
    // it is removed to have the entity stand.
    d.visual.erase(1);
    e.emosi = 3;
    e.emosi_mulai = t0;
    e.aksi = dunia::GERAK_AYUN;
    e.aksi_mulai = t0;
    e.aksi_lama = 0.45;
    EXPECT_EQ(g._gerak_pemain(e, t0, 0).dasar, dunia::GERAK_AYUN);
    EXPECT_FALSE(g._gerak_pemain(e, t0, 0).kepala_emosi);
}

TEST_F(GambarEntitas, AnEmoteHidesWeaponAndShieldForItsTwoAndAHalfSeconds) {
    dunia::Entitas& e = pemain(1);
    e.senjata = 1;
    e.perisai = 1;
    e.jubah = 0;
    e.sepatu = 0;
    // The mantle is worn but absent: the armed standing list has no layer 57. It appears below,
    // when the emote switches to the unarmed list.
    EXPECT_EQ(nama(susun(e)), (std::vector<std::string>{"body", "face", "senjata", "shield", "shoes"}));
    e.emosi = 3;
    e.emosi_mulai = mesin::Clock::seconds();
    // Just short of the limit; the 0.02 s added later brings the total to 2.51 s and ends the
    // emote.
    mesin::Clock::advance(2.49);
    std::vector<SpriteBagian> s = susun(e);
    // The standing motion's order without weapon and shield; the face comes
    // from the emotion part.
    EXPECT_EQ(nama(s), (std::vector<std::string>{"face", "body", "hair", "shoes", "mantle"}));
    // The layer keeps the name "face" while its picture comes from the emotion part, with the same
    // model number as the player's face. Only the left edge, 401 instead of 301, tells them apart.
    EXPECT_EQ(s[0].sprite.offset.x, kiri("emotion", 1));
    EXPECT_EQ(s[1].sprite.offset.x, kiri("body", 0));
    mesin::Clock::advance(0.02);
    s = susun(e);
    EXPECT_FALSE(e.emosi);
    EXPECT_EQ(nama(s), (std::vector<std::string>{"body", "face", "senjata", "shield", "shoes"}));
    EXPECT_EQ(s[1].sprite.offset.x, kiri("face", 1));
    // While walking the emote is not shown.
    e.emosi = 3;
    e.emosi_mulai = mesin::Clock::seconds();
    jalan(e, 0.5f);
    s = susun(e);
    // Stops the test before the next line would read through a null pointer.
    ASSERT_NE(cari(s, "face"), nullptr);
    EXPECT_EQ(cari(s, "face")->sprite.offset.x, kiri("face", 1));
    EXPECT_NE(cari(s, "senjata"), nullptr);
}

TEST_F(GambarEntitas, TheKissFacingLeftUsesMotionFiftyFourForTheWholeBody) {
    dunia::Entitas& e = pemain(1, 3);
    e.senjata = 1;
    e.emosi = dunia::EMOSI_KISS;
    e.emosi_mulai = mesin::Clock::seconds();
    const GerakPemain m = g._gerak_pemain(e, mesin::Clock::seconds(), 0);
    // The base alone is 51; with direction 3 it reaches the entry for 54 in the table. Body and
    // head must arrive at the same motion, unlike the other emotes tested here, where the body
    // keeps standing.
    EXPECT_EQ(m.dasar + m.arah, 54);
    EXPECT_EQ(m.dasar_kepala + m.arah, 54);
    // Motion 54's order, weapon removed; the face from the emotion part.
    const std::vector<SpriteBagian> s = susun(e);
    EXPECT_EQ(nama(s), (std::vector<std::string>{"body", "face"}));
    EXPECT_EQ(s[1].sprite.offset.x, kiri("emotion", 1));
}

TEST_F(GambarEntitas, ARiderShowsTheMountOnlyWhereTheOrderListsLayerSixty) {
    dunia::Entitas& e = pemain(1);
    e.state = 3;
    // Look 1 falls in the range of mount model 0, the only one in the test archive.
    e.disguise = 1;
    std::vector<SpriteBagian> s = susun(e);
    EXPECT_EQ(nama(s), (std::vector<std::string>{"tunggangan", "body", "face"}));
    EXPECT_EQ(s[0].sprite.offset.x, 903);  // standing chunk 1 + 2
    jalan(e, 0.5f);
    EXPECT_EQ(susun(e)[0].sprite.offset.x, 907);  // walking chunk 5 + 2
    d.visual.erase(1);
    // Riding to the right is motion 8 + 1 = 9, whose list lacks layer 60, so the rider is drawn
    // without the mount.
    e.dir = 1;
    EXPECT_EQ(nama(susun(e)), (std::vector<std::string>{"body", "face"}));
}

TEST_F(GambarEntitas, ShoesTheBodyLiftsComeRightAfterIt) {
    dunia::Entitas& e = pemain(1);
    e.sepatu = 1;
    e.jubah = 1;
    // Body 0 lifts nothing, so the shoes stay where the list has them, after the hair. Body 1
    // below pulls them forward to directly behind itself.
    EXPECT_EQ(nama(susun(e)), (std::vector<std::string>{"face", "body", "hair", "shoes", "mantle"}));
    e.armor = 1;  // its frames lift layer 58
    EXPECT_EQ(nama(susun(e)), (std::vector<std::string>{"face", "body", "shoes", "hair", "mantle"}));
    // Walking armed has no order in the table: the fallback order.
    e.senjata = 0;
    // All the wearable layers are put on so that the whole fallback order can be read from one
    // result. Model 0 is a real model, not an empty slot.
    e.perisai = 0;
    e.jenggot = 0;
    e.helm = 0;
    e.mahkota = 0;
    // Back to the body that lifts nothing, so that the order seen is the fallback's own.
    e.armor = 0;
    jalan(e, 0.5f);
    EXPECT_EQ(nama(susun(e)), (std::vector<std::string>{"mantle", "shoes", "body", "face", "facedec", "hair", "helmet",
                                                        "hairdec", "shield", "senjata"}));
    // Models 65535 and 255 draw nothing.
    e.jubah = 255;
    e.helm = protokol::TIDAK_DIPAKAI;
    EXPECT_EQ(nama(susun(e)), (std::vector<std::string>{"shoes", "body", "face", "facedec", "hair", "hairdec",
                                                        "shield", "senjata"}));
}

TEST_F(GambarEntitas, BodyAndWeaponModelsChooseTheirFileGroup) {
    // A body or weapon number is group * 10000 + model: 20003 is model 3 of the bow group. A plain
    // number beyond the first file's models moves on to the next file, so body 5 becomes coat 5
    // and weapon 3 becomes bow 3. Hair has no groups, so 10002 must give nothing rather than hair
    // 2.
    struct Kasus {
        const char* bagian;
        int model;
        const char* berkas;  // nullptr: no picture
        int dari;
    } kasus[] = {{"body", 1, "body", 1},          {"body", 1 * 10000 + 5, "coat", 5}, {"body", 5, "coat", 5},
                 {"body", 3 * 10000 + 1, nullptr, 0}, {"senjata", 2 * 10000 + 3, "bow", 3},
                 {"senjata", 1, "sword", 1},     {"senjata", 3, "bow", 3},       {"senjata", 1 * 10000 + 1, nullptr, 0},
                 {"hair", 2, "hair", 2},          {"hair", 10002, nullptr, 0}};
    for (const Kasus& k : kasus) {
        const aset::Sprite s = dunia::SusunPemain::sprite_bagian(*karakter, k.bagian, k.model, 2, 0, 0, 55, 0);
        if (!k.berkas) {
            EXPECT_TRUE(s.kosong()) << k.bagian << " " << k.model;
            continue;
        }
        ASSERT_FALSE(s.kosong()) << k.bagian << " " << k.model;
        EXPECT_EQ(s.offset.x, kiri(k.berkas, k.dari % 10000)) << k.bagian << " " << k.model;
    }
    // Drawn as a player's layers.
    dunia::Entitas& e = pemain(1);
    e.armor = 1 * 10000 + 5;
    e.senjata = 2 * 10000 + 3;
    const std::vector<SpriteBagian> s = susun(e);
    ASSERT_NE(cari(s, "body"), nullptr);
    // The layer is still called "body" although its picture comes from the coat file; the order
    // lists work with layers, not with files.
    EXPECT_EQ(cari(s, "body")->sprite.offset.x, kiri("coat", 5));
    ASSERT_NE(cari(s, "senjata"), nullptr);
    EXPECT_EQ(cari(s, "senjata")->sprite.offset.x, kiri("bow", 3));
}

TEST_F(GambarEntitas, OnlySomeBodiesShowTheShoes) {
    struct Kasus {
        int badan;
        bool sepatu;
    } kasus[] = {{2, false}, {57, true}, {0, true}, {1, true}, {58, true}, {160, true}, {161, true}, {159, false},
                 {9999, false}, {10000, true}, {10002, true}, {65535, true}};
    for (const Kasus& k : kasus) {
        protokol::RupaPemain r;
        r.armor = k.badan;
        r.sepatu = 7;
        // Shoes pass through unchanged or become the empty value. The full body number decides,
        // group included: 2 hides them, while 10002 shows them. With no body, 65535, they show.
        EXPECT_EQ(dunia::SusunPemain::sepatu_tampak(r), k.sepatu ? 7 : protokol::TIDAK_DIPAKAI) << k.badan;
    }
}

TEST_F(GambarEntitas, EmoteIconsFrameTheHeadWithoutTheFace) {
    EXPECT_EQ(g.ikon_ekspresi(2), nullptr);  // no own entity
    dunia::Entitas& e = pemain(7);
    e.helm = 1;
    // Icons are made from the player's own entity, so they need both the entity and this id.
    d.me_id = 7;
    const dunia::IkonEmosi* i = g.ikon_ekspresi(2);
    ASSERT_NE(i, nullptr);
    // Face (emotion part), hair, helmet: the head box is hair and helmet only.
    ASSERT_EQ(i->gambar.lapis.size(), 3u);
    EXPECT_EQ(i->gambar.lapis[0].offset.x, kiri("emotion", 1));
    const float x0 = kiri("hair", 2), x1 = kiri("helmet", 1) + 2;
    const float y0 = -(kode("helmet") + 20.0f), y1 = -(kode("hair") + 20.0f) + 2;
    // Hair and helmet span 602 to 703 across and -27 to -24 down. The longer side, 101, plus 20
    // gives a square of 121, centred on that area at (592, -86).
    const float sisi = std::max(x1 - x0, y1 - y0) + 20;
    EXPECT_EQ(i->kotak, (mesin::Rect{(x0 + x1) / 2 - sisi / 2, (y0 + y1) / 2 - sisi / 2, sisi, sisi}));
    // Comparing pointers shows that the second request returns the kept icon. Taking off hair and
    // helmet below must still give a new box for the same emote.
    EXPECT_EQ(g.ikon_ekspresi(2), i);  // built once
    EXPECT_NE(g.ikon_ekspresi(3), i);
    // A face alone: its own rectangle is the head box.
    e.hair = protokol::TIDAK_DIPAKAI;
    e.helm = protokol::TIDAK_DIPAKAI;
    const dunia::IkonEmosi* wajah = g.ikon_ekspresi(2);
    ASSERT_NE(wajah, nullptr);
    // The face covers 401 to 403 and -24 to -22, so its centre is (402, -23); 2 plus 20 gives a
    // side of 22.
    EXPECT_EQ(wajah->kotak, (mesin::Rect{kiri("emotion", 1) + 1 - 11, -24 + 1 - 11, 22, 22}));
    e.face = protokol::TIDAK_DIPAKAI;
    EXPECT_EQ(g.ikon_ekspresi(2), nullptr);
    EXPECT_EQ(g.ikon_ekspresi(99), nullptr);
}

TEST_F(GambarEntitas, TheBodyPictureIsTheStandingPlayerFacingDown) {
    // Dunia takes the character reader as its third argument, while GambarEntitas takes it first.
    d.set_aset(nullptr, nullptr, karakter.get(), nullptr);
    dunia::Entitas& e = pemain(1, 3);
    // Riding, emote, action, walking and facing left are all set at once, because the body picture
    // must ignore each of them.
    e.state = 3;
    e.disguise = 1;
    e.senjata = 2 * 10000 + 3;
    e.perisai = 1;
    e.sepatu = 0;
    e.emosi = 3;
    e.emosi_mulai = mesin::Clock::seconds();
    e.aksi = dunia::GERAK_AYUN;
    e.aksi_mulai = mesin::Clock::seconds();
    e.aksi_lama = 1;
    jalan(e, 0.5f);
    const dunia::GambarLapis b = d.gambar_badan(1);
    // Standing armed, down: body, face, weapon (bow 3), shield, shoes; no mount.
    ASSERT_EQ(b.lapis.size(), 5u);
    EXPECT_EQ(b.lapis[0].offset.x, kiri("body", 0));
    EXPECT_EQ(b.lapis[2].offset.x, kiri("bow", 3));
    EXPECT_EQ(b.lapis[4].offset.x, kiri("shoes", 0));
    // The box encloses all five layers: from the body's left edge at 100 to the bow's right edge
    // at 1405, and from the bow's top at -34 to the body's bottom at -19, a height of 15.
    EXPECT_EQ(b.kotak, (mesin::Rect{kiri("body", 0), -(kode("bow") + 20.0f), kiri("bow", 3) + 2 - kiri("body", 0),
                                    kode("bow") + 20.0f - 21 + 2}));
    EXPECT_TRUE(e.aksi);  // the entity itself is left alone
    EXPECT_EQ(e.dir, 3);
    EXPECT_TRUE(d.gambar_badan(2).kosong());
}

TEST_F(GambarEntitas, APlayerSeenForTheFirstTimeIsDescribedWithoutBuildingAPicture) {
    d.set_aset(nullptr, nullptr, karakter.get(), nullptr);
    protokol::InfoEntitas e;
    e.kind = "player";
    e.id = 90;
    e.name = "Sri";
    e.face = 1;
    e.hair = 2;
    e.armor = 0;
    e.helm = 5;                // helmet has models 0 and 1 only
    e.senjata = 2 * 10000 + 3;  // bow 3, through the weapon group
    // The counter is shared by the whole process and may already have counted pictures, so only
    // its change across the call is checked.
    const int64_t dibuat = aset::QvAssets::gambar_dibuat.load();
    testing::internal::CaptureStdout();
    d.on_entity_seen(e);
    const std::string log = testing::internal::GetCapturedStdout();
    // A question mark follows a model that the part's file does not have. The weapon has none,
    // because 20003 is resolved through its group before the check. Parts not worn are left out of
    // the line.
    EXPECT_NE(log.find("[tampilan] Sri: wajah=1/w0 rambut=2/w0 badan=0/w0 helm=5/w0? senjata=20003/w0 \n"),
              std::string::npos)
        << log;
    EXPECT_EQ(aset::QvAssets::gambar_dibuat.load(), dibuat);
}

TEST_F(GambarEntitas, ItemsAndCreaturesWithoutAReaderGiveNoSprite) {
    dunia::Entitas& e = d.entities[3];
    e.id = 3;
    // The result must be an empty list, not a failure, for each kind whose reader was given as
    // null.
    for (const char* kind : {"item", "mob", "npc"}) {
        e.kind = kind;
        EXPECT_TRUE(susun(e).empty()) << kind;
    }
}

TEST_F(GambarEntitas, ThePortraitTakesTheBodyThroughItsFileGroup) {
    d.set_aset(nullptr, nullptr, karakter.get(), nullptr);
    // Set before the entity is seen: a player appearing on this cell is taken as the own one,
    // which gives me_id the value 9 and sends the portrait to the interface.
    d.me = {5, 5};
    protokol::InfoEntitas info;
    info.kind = "player";
    info.id = 9;
    info.x = 5;
    info.y = 5;
    info.armor = 1 * 10000 + 5;  // coat 5
    info.face = 1;
    info.hair = 255;             // no part
    d.on_entity_seen(info);
    ASSERT_EQ(d.me_id, 9);
    // The two layers are coat 5 and the face, since hair 255 adds none. If 10005 were looked up
    // directly among the body models, only the face would remain.
    EXPECT_TRUE(ui.ada("set_potret 2 lapis"));
}
