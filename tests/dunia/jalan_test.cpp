// Walking: turns and steps with their timing, the blocked-step wait and the
// pass-through right, the server's position and own-step messages, the walk
// box, the drawn positions and the walking input.
#include "dunia_uji.h"
#include "mesin/crc_peta.h"

using namespace uji;

namespace {

constexpr int OP_HADAP = 17;
constexpr int OP_JALAN_KOTAK = 6;
constexpr int OP_JALAN = 50;

struct Langkah {
    int dir, x, y, speed;
    std::optional<std::array<int, 5>> kotak;
};
Langkah urai_langkah(const Perintah& p) {
    const Bytes& d = p.data;
    Langkah l{d[0], d[3] * 256 + d[4], d[5] * 256 + d[6], d[2], std::nullopt};
    if (p.op == OP_JALAN_KOTAK)
        l.kotak = std::array<int, 5>{d[7] * 256 + d[8], d[9] * 256 + d[10], d[11], d[12], d[13] * 256 + d[14]};
    return l;
}

// On a 40 x 40 map whose cells are all known and walkable, standing on
// (20, 20) as player 1, facing down.
class Jalan : public DuniaUji {
protected:
    void SetUp() override {
        DuniaUji::SetUp();
        map_info(1, 40, 40);
        for (int y = 0; y < 40; y += 5) sel_penuh(0, y, 40, 5);
        posisi(20, 20);
        pemain(1, 20, 20, 2, "Aku", 80);
        keluar();
    }
    // Frames of `dt` until `detik` have passed.
    void jalan_waktu(double detik, double dt = 0.01) {
        for (double t = 0; t < detik - 1e-9; t += dt) langkah(dt);
    }
    void dinding(int x, int y) { sel(x, y, 1, 1, {1, 1, 0}); }
};

}  // namespace

TEST_F(Jalan, StepTimeFollowsTheSpeedCode) {
    struct Kasus {
        int speed;
        double detik;
    } kasus[] = {{80, 0.31304}, {100, 0.38327}, {50, 0.20769}, {1, 0.05}, {0, 0.31304}, {-3, 0.31304}, {255, 0.92758}, {400, 1.2}};
    for (const Kasus& k : kasus) EXPECT_NEAR(dunia::Dunia::detik_langkah(k.speed), k.detik, 1e-5) << k.speed;
}

TEST_F(Jalan, CadenceAndGlidingDoNotDependOnTheFrameRate) {
    const double T = dunia::Dunia::detik_langkah(80);
    for (int fps : {20, 30, 60, 144}) {
        // A long row to walk right along, from (5, 20), facing right.
        langkah(0.5);  // the last run's wait is over
        map_info(2, 100, 40);
        posisi(5, 20);
        pemain(1, 5, 20, 1, "Aku", 80);
        langkah(0.01);
        keluar();
        const float awal = d.visual.at(1).x;
        const double dt = 1.0 / fps;
        d.tombol.kanan = true;
        std::vector<double> waktu;  // of each step, from the first frame's end
        for (int n = 1; n <= 10 * fps; ++n) {
            langkah(dt);
            for (size_t i = keluar_op(OP_JALAN_KOTAK).size(); i > 0; --i) waktu.push_back(n * dt);
        }
        d.tombol.kanan = false;
        // Step k comes in the first frame at or after k step times.
        EXPECT_EQ(waktu.size(), 32u) << fps << " fps";
        double awal_maks = 0, telat_maks = 0;
        for (size_t k = 0; k < waktu.size(); ++k) {
            const double telat = waktu[k] - waktu[0] - (double)k * T;
            awal_maks = std::max(awal_maks, -telat);
            telat_maks = std::max(telat_maks, telat);
        }
        EXPECT_LT(awal_maks, 1e-6) << fps << " fps";
        EXPECT_LT(telat_maks, dt) << fps << " fps";
        // The drawn position keeps up: at most half a tile behind the point
        // that glides evenly from the first step on.
        const double rata = 48.0 * (10.0 - waktu[0]) / T;
        EXPECT_NEAR(d.visual.at(1).x - awal, rata, 24.0) << fps << " fps";
    }
}

TEST_F(Jalan, AStallBanksAtMostOneStepAndStandingStillNone) {
    const double T = dunia::Dunia::detik_langkah(80);
    const double dt = 1.0 / 60;
    struct Kasus {
        const char* nama;
        bool jalan_dulu;  // walking when the long frame comes
        size_t langsung;  // steps in the long frame and the frame after it
    } kasus[] = {{"a long frame while walking", true, 2}, {"standing still, then a key", false, 1}};
    for (const Kasus& k : kasus) {
        langkah(0.5);
        map_info(2, 100, 40);
        posisi(5, 20);
        pemain(1, 5, 20, 2, "Aku", 80);
        d.tombol.bawah = k.jalan_dulu;
        for (int n = 0; n < 30; ++n) langkah(dt);
        keluar();
        langkah(2.0);
        d.tombol.bawah = true;
        langkah(dt);
        EXPECT_EQ(keluar_op(OP_JALAN_KOTAK).size(), k.langsung) << k.nama;
        // Then the ordinary cadence: nothing more within a step time.
        for (double t = dt; t < T - dt; t += dt) langkah(dt);
        EXPECT_TRUE(keluar_op(OP_JALAN_KOTAK).empty()) << k.nama;
        d.tombol.bawah = false;
    }
}

TEST_F(Jalan, AHeldKeyAgainstAnotherFacingTurnsThenSteps) {
    d.tombol.kanan = true;
    langkah(0.01);
    std::vector<Perintah> p = keluar();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].op, OP_HADAP);
    EXPECT_EQ(p[0].data, b({1}));
    EXPECT_EQ(d.my_dir, 1);
    EXPECT_EQ(d.entities.at(1).dir, 1);
    EXPECT_EQ(d.me, (dunia::Petak{20, 20}));
    jalan_waktu(0.11);
    EXPECT_TRUE(keluar().empty());  // the turn's 0.12 s
    langkah(0.01);
    p = keluar();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].op, OP_JALAN_KOTAK);
    Langkah l = urai_langkah(p[0]);
    EXPECT_EQ(l.dir, 1);
    EXPECT_EQ(l.x, 20);
    EXPECT_EQ(l.y, 20);
    EXPECT_EQ(l.speed, 80);
    EXPECT_EQ(d.me, (dunia::Petak{21, 20}));
    EXPECT_EQ(d.entities.at(1).x, 21);
    EXPECT_EQ(d.my_step, 1);
    EXPECT_EQ(ui.status, "Desa  (21,20)");
    EXPECT_NEAR(d.walk_timer(), 0.31304, 1e-5);
    // Ctrl or a focused text field stops the keys, not the on-screen control.
    jalan_waktu(0.32);
    keluar();
    d.tombol.ctrl = true;
    jalan_waktu(0.5);
    EXPECT_TRUE(keluar().empty());
    ui.arah = 1;
    langkah(0.01);
    EXPECT_EQ(keluar_op(OP_JALAN_KOTAK).size(), 1u);
}

TEST_F(Jalan, KeysAreTakenInTheOrderUpRightDownLeft) {
    d.tombol.kiri = true;
    d.tombol.bawah = true;
    langkah(0.01);
    std::vector<Perintah> p = keluar();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].op, OP_JALAN_KOTAK);  // facing down already: a step
    EXPECT_EQ(urai_langkah(p[0]).dir, 2);
    ui.fokus = true;
    jalan_waktu(1.0);
    EXPECT_TRUE(keluar().empty());
}

TEST_F(Jalan, AStepTowardAnEntityWaitsForTheServer) {
    objek(9, 20, 21);
    objek(10, 20, 22, "item");
    d._walk(2);
    EXPECT_EQ(keluar_op(OP_JALAN_KOTAK).size(), 1u);  // sent at once
    EXPECT_EQ(d.me, (dunia::Petak{20, 20}));
    ASSERT_TRUE(d.uji_tembus());
    d.tombol.bawah = true;
    jalan_waktu(0.59);
    EXPECT_EQ(d.me, (dunia::Petak{20, 20}));
    EXPECT_TRUE(keluar().empty());  // no input read while waiting
    d.tombol.bawah = false;
    jalan_waktu(0.02);
    EXPECT_EQ(d.me, (dunia::Petak{20, 21}));
    EXPECT_FALSE(d.tembus());  // an entity, not a wall
    // An item does not block.
    d._walk(2);
    EXPECT_EQ(d.me, (dunia::Petak{20, 22}));
}

TEST_F(Jalan, AServerPositionCancelsTheBlockedStep) {
    objek(9, 20, 21);
    d._walk(2);
    jalan_waktu(0.3);
    posisi(20, 20);
    EXPECT_FALSE(d.uji_tembus());
    jalan_waktu(0.5);
    EXPECT_EQ(d.me, (dunia::Petak{20, 20}));
}

TEST_F(Jalan, AStepTheServerConfirmedIsNotTakenTwice) {
    objek(9, 20, 21);
    d._walk(2);
    c.self_walked.emit(2, 20, 20);  // the server moved the player meanwhile
    EXPECT_EQ(d.me, (dunia::Petak{20, 21}));
    jalan_waktu(0.61);
    EXPECT_EQ(d.me, (dunia::Petak{20, 21}));
    EXPECT_EQ(d.entities.at(1).y, 21);
}

TEST_F(Jalan, PassThroughRightIsGrantedAndWithdrawn) {
    dinding(20, 21);
    dinding(20, 22);
    dinding(20, 23);
    d._walk(2);
    EXPECT_EQ(d.me, (dunia::Petak{20, 20}));
    testing::internal::CaptureStdout();
    jalan_waktu(0.61);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("[jalan] server meloloskan langkah menembus halangan (GM)"),
              std::string::npos);
    EXPECT_TRUE(d.tembus());
    EXPECT_EQ(d.me, (dunia::Petak{20, 21}));
    // The next wall step is shown at once.
    jalan_waktu(0.32);
    d._walk(2);
    EXPECT_EQ(d.me, (dunia::Petak{20, 22}));
    // The same tile again does not withdraw it; a pull-back within 1000 ms does.
    posisi(20, 22);
    EXPECT_TRUE(d.tembus());
    mesin::Clock::advance(0.5);
    posisi(20, 21);
    EXPECT_FALSE(d.tembus());
    EXPECT_EQ(d.me, (dunia::Petak{20, 21}));
}

TEST_F(Jalan, ACorrectionLongAfterAWallStepKeepsTheRight) {
    dinding(20, 21);
    dinding(20, 22);
    d._walk(2);
    jalan_waktu(0.61);
    ASSERT_TRUE(d.tembus());
    jalan_waktu(0.32);
    d._walk(2);
    mesin::Clock::advance(1.1);
    posisi(20, 10);
    EXPECT_TRUE(d.tembus());
    // A blocked step pending while the right is held cannot happen: wall
    // steps go at once. Without it a position during the wait withdraws it.
}

TEST_F(Jalan, AStepOffTheMapIsSentButNotShown) {
    posisi(0, 0);
    d._walk(3);  // turn
    jalan_waktu(0.13);
    keluar();
    d._walk(3);
    std::vector<Perintah> p = keluar();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(urai_langkah(p[0]).dir, 3);
    EXPECT_EQ(d.me, (dunia::Petak{0, 0}));
    EXPECT_FALSE(d.uji_tembus());
}

TEST_F(Jalan, TheWalkBoxIsTheStripThatComesIntoView) {
    d.ukuran_layar = {960, 720};  // 20 cells wide, 15 high: half 11 by 9 with the margin
    struct Kasus {
        int x, y, dir;
        std::optional<std::array<int, 5>> kotak;  // checksum left 0 here
    } kasus[] = {
        {20, 20, 0, std::array<int, 5>{9, 10, 23, 2, 0}},
        {20, 20, 2, std::array<int, 5>{9, 29, 23, 2, 0}},
        {20, 20, 1, std::array<int, 5>{31, 11, 2, 19, 0}},
        {20, 20, 3, std::array<int, 5>{8, 11, 2, 19, 0}},
        {3, 20, 0, std::array<int, 5>{0, 10, 15, 2, 0}},   // clipped at the left edge
        {20, 10, 0, std::array<int, 5>{9, 0, 23, 2, 0}},   // the view's top edge is the map's
        {20, 9, 0, std::array<int, 5>{9, 0, 23, 1, 0}},    // only one row of the strip is on the map
        {20, 5, 0, std::nullopt},                          // wholly above the map
        {38, 20, 1, std::nullopt},                         // wholly right of it
    };
    for (const Kasus& k : kasus) {
        const int tx = k.x + dunia::Dunia::DIR_DELTA[(size_t)k.dir][0];
        const int ty = k.y + dunia::Dunia::DIR_DELTA[(size_t)k.dir][1];
        std::optional<std::array<int, 5>> kotak = d._kotak_baru({tx, ty}, k.dir);
        ASSERT_EQ(kotak.has_value(), k.kotak.has_value()) << k.x << "," << k.y << " dir " << k.dir;
        if (!kotak) continue;
        std::array<int, 5> tanpa_crc = *kotak;
        tanpa_crc[4] = 0;
        EXPECT_EQ(tanpa_crc, *k.kotak) << k.x << "," << k.y << " dir " << k.dir;
        std::vector<int32_t> nilai;
        for (int y = (*kotak)[1]; y < (*kotak)[1] + (*kotak)[3]; ++y)
            for (int x = (*kotak)[0]; x < (*kotak)[0] + (*kotak)[2]; ++x) {
                const dunia::Sel s = *d.cells.di(x, y);
                nilai.insert(nilai.end(), {s[0], s[1], s[2]});
            }
        EXPECT_EQ((*kotak)[4], mesin::crc_peta(nilai));
    }
}

TEST_F(Jalan, TheWalkBoxIsCappedAndCarriesNoChecksumWhileCellsAreMissing) {
    d.ukuran_layar = {960, 720};
    map_info(2, 200, 200);  // nothing known yet
    posisi(100, 100);
    d.my_dir = 0;
    keluar();
    d._walk(0);
    std::vector<Perintah> p = keluar_op(OP_JALAN_KOTAK);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(*urai_langkah(p[0]).kotak, (std::array<int, 5>{89, 90, 23, 2, 0}));
    // The widest view gives 39 columns; 323 cells allow 161 of 2 rows, so
    // nothing is cut; rows of a sideways box are capped at 323 / 2.
    d.ukuran_layar = {4000, 4000};
    EXPECT_EQ(*d._kotak_baru({100, 99}, 0), (std::array<int, 5>{81, 82, 39, 2, 0}));
    EXPECT_EQ(*d._kotak_baru({101, 100}, 1), (std::array<int, 5>{119, 83, 2, 35, 0}));
    d.ukuran_layar = {960, 720};
    d.zoom = 2.0f;  // zoomed in: fewer cells in view
    EXPECT_EQ(*d._kotak_baru({100, 99}, 0), (std::array<int, 5>{94, 94, 13, 2, 0}));
}

TEST_F(Jalan, OwnSpeedZeroWalksLikeEighty) {
    posisi(5, 5);
    pemain(2, 5, 5, 2, "Lambat", 0);  // not the own character: me is 1 already
    map_info(3, 40, 40);
    posisi(5, 5);
    pemain(2, 5, 5, 2, "Nol", 0);
    ASSERT_EQ(d.me_id, 2);
    EXPECT_EQ(d.speed(), 0);
    d._walk(2);
    std::vector<Perintah> p = keluar_op(OP_JALAN_KOTAK);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_NEAR(d.walk_timer(), 0.31304, 1e-5);
}

TEST_F(Jalan, WithoutAMapSizeTheStepGoesWithoutABox) {
    map_info(4, 0, 0);
    posisi(1, 1);
    keluar();
    d._walk(2);
    std::vector<Perintah> p = keluar();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].op, OP_JALAN);
}

TEST_F(Jalan, DrawnPositionsGlideOrJump) {
    objek(5, 10, 10, "mob", 90);
    langkah(0.01);
    EXPECT_EQ(d.visual.at(5), (mesin::Vec2{10 * 48 + 24, 10 * 48 + 48}));  // starts at its tile
    c.entity_moved.emit(5, 10, 10, 1);  // one tile right
    langkah(0.1);
    const float laju = (float)(48 / dunia::Dunia::detik_langkah(90) * 0.1);
    EXPECT_NEAR(d.visual.at(5).x, 10 * 48 + 24 + laju, 1e-3);
    jalan_waktu(0.5);
    EXPECT_EQ(d.visual.at(5), (mesin::Vec2{11 * 48 + 24, 10 * 48 + 48}));
    objek(5, 15, 10, "mob", 90);  // four tiles away
    langkah(0.01);
    EXPECT_EQ(d.visual.at(5), (mesin::Vec2{15 * 48 + 24, 10 * 48 + 48}));
    // The camera follows the own drawn position, half a tile up, plus the shift.
    d.geser_kamera = {1, 0};
    langkah(0.01);
    EXPECT_EQ(d.kamera, (mesin::Vec2{20 * 48 + 24 + 48, 20 * 48 + 48 - 24}));
}

TEST_F(Jalan, ScriptedWalkingPrintsItsSteps) {
    d.set_autowalk(2);
    testing::internal::CaptureStdout();
    langkah(0.01);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("[jalan] 20,20 -> 20,21 arah 2"), std::string::npos);
    c.self_walked.emit(2, 20, 21);
    EXPECT_EQ(d.me, (dunia::Petak{20, 22}));
    c.self_walked.emit(9, 20, 21);  // no such direction: ignored
    EXPECT_EQ(d.me, (dunia::Petak{20, 22}));
    // Auto-hunt takes the walking input's place.
    d.buru_aktif = true;
    d.buru_timer = 0.05;
    int buru = 0;
    d.langkah_buru.connect([&] { ++buru; });
    keluar();
    jalan_waktu(0.4);
    EXPECT_TRUE(keluar_op(OP_JALAN_KOTAK).empty());
    EXPECT_GE(buru, 1);
}

TEST_F(Jalan, ASettledStepLetsTheHeldKeyWalkOnInTheSameFrame) {
    objek(9, 20, 21);
    d.tombol.bawah = true;
    langkah(0.01);  // the blocked step starts
    ASSERT_TRUE(d.uji_tembus());
    jalan_waktu(0.59);
    EXPECT_EQ(keluar_op(OP_JALAN_KOTAK).size(), 1u);
    langkah(0.01);  // settled: moved onto the entity's tile, then the next step
    EXPECT_EQ(d.me, (dunia::Petak{20, 22}));
    EXPECT_EQ(keluar_op(OP_JALAN_KOTAK).size(), 1u);
}
