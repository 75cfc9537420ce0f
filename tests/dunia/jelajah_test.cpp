// Exploration and path search: block goals, the breadth-first search and its
// order, occupied tiles, the approach square, exploring rounds, re-planning
// after refused steps, warp tiles never stepped on, wandering, and the
// bounds that keep hostile map sizes and failed searches cheap.
#include "dunia/jelajah.h"

#include <string>
#include <vector>

#include "dunia_uji.h"

using namespace uji;
using dunia::Petak;

namespace {

// A map drawn as text: '#' a wall, 'W' a warp tile (passable but avoided),
// 'm' a creature, anything else floor. The player 5 stands on `me`.
class Jelajah : public DuniaUji {
protected:
    // Each call announces a new map (a new number); row `tanpa` stays unknown.
    void peta(const std::vector<std::string>& baris, Petak me, int tanpa = -1) {
        const int h = (int)baris.size(), w = (int)baris[0].size();
        const int id = ++_nomor;
        map_info(id, w, h);
        dunia::PetakWarp hindari;
        uint32_t id_makhluk = 100;
        // One cells frame per row (a frame holds up to 255 x 255 cells).
        for (int y = 0; y < h; ++y) {
            std::vector<int> v;
            for (int x = 0; x < w; ++x) {
                const char c = baris[(size_t)y][(size_t)x];
                v.insert(v.end(), {1, c == '#' ? 1 : 0, 0});
                if (c == 'W') hindari[id].push_back({x, y});
                if (c == 'm') objek(id_makhluk++, x, y);
            }
            if (y != tanpa) sel(0, y, w, 1, v);
        }
        j.set_hindari(hindari);
        posisi(me.x, me.y);
        pemain(5, me.x, me.y, 2, "Aku");
        ASSERT_EQ(d.me_id, 5);
    }
    static std::vector<std::string> kosong(int w, int h) { return std::vector<std::string>((size_t)h, std::string((size_t)w, '.')); }
    std::vector<int64_t> ke(std::initializer_list<Petak> t) const {
        std::vector<int64_t> out;
        for (Petak p : t) out.push_back((int64_t)p.y * d.map_w + p.x);
        return out;
    }
    // Exploring steps with the world's frames between them; a step the
    // server must judge (an occupied tile ahead) is refused, as a real
    // server refuses it, by putting the player back.
    void jelajahi(int langkah, const std::function<void()>& tiap = {}) {
        for (int i = 0; i < langkah; ++i) {
            j.langkah();
            if (d.uji_tembus()) posisi(d.me.x, d.me.y);
            if (tiap) tiap();
        }
    }

    dunia::Jelajah j{d};

private:
    int _nomor = 0;
};

}  // namespace

TEST_F(Jelajah, AMapOf25By15HasSixBlocksWithGoalsNearestTheirCutCentres) {
    peta(kosong(25, 15), {1, 1});
    ASSERT_TRUE(j.siapkan());
    struct Kasus {
        int bx, by;
        Petak titik;
    } kasus[] = {{0, 0, {5, 5}}, {1, 0, {15, 5}}, {2, 0, {24, 5}}, {0, 1, {5, 14}}, {1, 1, {15, 14}}, {2, 1, {24, 14}}};
    EXPECT_EQ(j.jumlah_titik(), 6);
    for (const Kasus& k : kasus) {
        auto t = j.titik(k.bx, k.by);
        ASSERT_TRUE(t) << k.bx << "," << k.by;
        EXPECT_EQ(*t, k.titik) << k.bx << "," << k.by;
    }
    EXPECT_FALSE(j.titik(3, 0));
    EXPECT_FALSE(j.titik(0, 2));
    // The centre a wall: of the tiles one step away the first in row order wins.
    std::vector<std::string> b = kosong(25, 15);
    b[5][24] = '#';
    peta(b, {1, 1});
    ASSERT_TRUE(j.siapkan());
    EXPECT_EQ(*j.titik(2, 0), (Petak{24, 4}));
}

TEST_F(Jelajah, AnAllWallBlockHasNoGoalAndEveryOtherBlockIsVisitedBeforeTheRoundEnds) {
    std::vector<std::string> b = kosong(25, 15);
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x) b[(size_t)y][(size_t)x] = (x + y) % 2 ? '#' : 'W';
    peta(b, {1, 1});
    testing::internal::CaptureStdout();
    const bool siap = j.siapkan();
    jelajahi(200);
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(siap);
    EXPECT_FALSE(j.titik(1, 0));
    EXPECT_EQ(j.jumlah_titik(), 5);
    EXPECT_NE(log.find("[jelajah] putaran selesai (5/5 titik), mulai lagi"), std::string::npos) << log;
    EXPECT_NE(log.find("[jelajah] peta #1 25x15: 5 titik tujuan, 50 petak warp/gua dihindari"), std::string::npos) << log;
}

TEST_F(Jelajah, TheSearchTakesTheFewestStepsAndOnEqualLengthsUpBeforeRightBeforeDownBeforeLeft) {
    peta(kosong(20, 20), {10, 10});
    ASSERT_TRUE(j.siapkan());
    struct Kasus {
        const char* nama;
        std::vector<int64_t> tujuan;
        std::vector<Petak> jalur;
    } kasus[] = {
        {"straight", ke({{10, 7}}), {{10, 9}, {10, 8}, {10, 7}}},
        {"up wins over down", ke({{10, 12}, {10, 8}}), {{10, 9}, {10, 8}}},
        {"right wins over left", ke({{8, 10}, {12, 10}}), {{11, 10}, {12, 10}}},
        {"nearest of two", ke({{10, 2}, {13, 10}}), {{11, 10}, {12, 10}, {13, 10}}},
        {"the start is no goal", ke({{10, 10}}), {}},
        {"outside the map", {-1, 400}, {}},
        {"none", {}, {}},
    };
    for (const Kasus& k : kasus) EXPECT_EQ(j.cari_jalur(k.tujuan), k.jalur) << k.nama;
}

TEST_F(Jelajah, OccupiedTilesAreNeverEnteredNotEvenAsGoalsButItemsAre) {
    peta({"#######",
          "#.....#",
          "###.###",
          "#.....#",
          "#######"},
         {1, 1});
    ASSERT_TRUE(j.siapkan());
    EXPECT_EQ(j.cari_jalur(ke({{5, 3}})).size(), 6u);
    objek(50, 3, 2, "item");
    EXPECT_EQ(j.cari_jalur(ke({{5, 3}})).size(), 6u);
    objek(51, 3, 2);  // a creature in the only door
    EXPECT_TRUE(j.cari_jalur(ke({{5, 3}})).empty());
    objek(51, 5, 1);  // it moves on and stands on a goal
    EXPECT_TRUE(j.cari_jalur(ke({{5, 1}})).empty());
    EXPECT_EQ(j.cari_jalur(ke({{5, 1}, {5, 3}})).back(), (Petak{5, 3}));
}

// Corridors of a serpentine, one tile wide between walls, joined at
// alternating ends: along the rows (every other one walked right to left)
// or along the columns (every other one walked upwards). A path from the
// first corridor's start to the last one's end takes n * (length - 1) +
// 2 * (n - 1) steps.
std::vector<std::string> ular(int n, int panjang, bool baris) {
    const int a = 2 * n + 1, b = panjang + 2;
    std::vector<std::string> m((size_t)(baris ? a : b), std::string((size_t)(baris ? b : a), '#'));
    auto buka = [&](int lintang, int bujur) { m[(size_t)(baris ? lintang : bujur)][(size_t)(baris ? bujur : lintang)] = '.'; };
    for (int i = 0; i < n; ++i) {
        for (int k = 1; k <= panjang; ++k) buka(2 * i + 1, k);
        if (i + 1 < n) buka(2 * i + 2, i % 2 == 0 ? panjang : 1);
    }
    return m;
}

TEST_F(Jelajah, AWholeMapSearchFollowsWindingCorridorsAndFindsNothingOnlyWhenTheGoalIsCutOff) {
    struct Kasus {
        const char* nama;
        std::vector<std::string> peta;
        Petak tujuan;
        std::vector<Petak> halang;  // creatures
        int langkah;                // -1: no path
    };
    std::vector<std::string> kantong = ular(3, 140, true);
    kantong[5][70] = '#';  // the last corridor cut in two
    Kasus kasus[] = {
        {"rows across word edges, half of them leftwards", ular(5, 140, true), {140, 9}, {}, 5 * 139 + 8},
        {"columns: more turns than the flood's sweeps", ular(80, 18, false), {159, 1}, {}, 80 * 17 + 158},
        {"a walled-off part of the last corridor", kantong, {140, 5}, {}, -1},
        {"before the wall", kantong, {69, 5}, {}, 2 * 139 + 4 + 68},
        {"a creature in the corridor beyond x 64", ular(5, 140, true), {140, 9}, {{100, 7}}, -1},
    };
    for (const Kasus& k : kasus) {
        peta(k.peta, {1, 1});
        ASSERT_TRUE(j.siapkan());
        uint32_t id = 200;
        for (Petak h : k.halang) objek(id++, h.x, h.y);
        const std::vector<Petak> jalur = j.cari_jalur(ke({k.tujuan}));
        if (k.langkah < 0) {
            EXPECT_TRUE(jalur.empty()) << k.nama;
            continue;
        }
        ASSERT_EQ((int)jalur.size(), k.langkah) << k.nama;
        EXPECT_EQ(jalur.back(), k.tujuan) << k.nama;
        for (Petak p : jalur) EXPECT_TRUE(j.lolos(p)) << k.nama << " " << p.x << "," << p.y;
    }
}

TEST_F(Jelajah, TheApproachLeadsBesideTheTargetWithinItsSquareOnly) {
    std::vector<std::string> b = kosong(60, 30);
    // A wall between the player and (10, 20) with its gap far to the east.
    for (int x = 0; x < 58; ++x) b[15][(size_t)x] = '#';
    peta(b, {10, 10});
    ASSERT_TRUE(j.siapkan());
    struct Kasus {
        const char* nama;
        Petak t;
        int arah;
    } kasus[] = {{"east", {14, 10}, 1}, {"north", {10, 6}, 0}, {"south", {10, 14}, 2},
                 {"behind the wall: the detour leaves the square", {10, 20}, -1}, {"too far", {40, 10}, -1}};
    for (const Kasus& k : kasus) EXPECT_EQ(j.arah_mendekat(k.t), k.arah) << k.nama;
    EXPECT_EQ(j.cari_jalur(ke({{10, 20}}), dunia::Jelajah::BATAS_MENDEKAT).size(), 0u);
    EXPECT_EQ(j.cari_jalur(ke({{10, 20}})).size(), 106u);  // without the limit: round the wall's end
}

TEST_F(Jelajah, AStepRefusedThreeTimesMakesANewPlanRoundTheBlocker) {
    // Two ways east; the path takes the upper one, where another player steps in.
    peta({"############",
          "#..........#",
          "#.########.#",
          "#..........#",
          "############"},
         {1, 1});
    ASSERT_TRUE(j.siapkan());
    jelajahi(1);
    ASSERT_FALSE(j.jalur().empty());
    const Petak halang = j.jalur().size() > 2 ? j.jalur()[1] : j.jalur()[0];
    ASSERT_EQ(halang.y, 1) << "the plan goes along the upper way";
    pemain(9, halang.x, halang.y, 2, "Lain");
    // Three refused steps, then a plan that never enters the blocker's tile.
    testing::internal::CaptureStdout();
    bool diinjak = false, bawah = false;
    jelajahi(60, [&] {
        diinjak |= d.me == halang;
        bawah |= d.me == Petak{10, 3};
    });
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(diinjak);
    EXPECT_TRUE(bawah) << "went round by the lower way\n" << log;
}

TEST_F(Jelajah, AWarpCorridorIsNeverSteppedOnNotEvenWhenNothingElseIsLeft) {
    // The east half is reachable only through warp tiles.
    std::vector<std::string> b = kosong(40, 20);
    for (int y = 0; y < 20; ++y) b[(size_t)y][20] = '#';
    b[10][20] = 'W';
    b[11][20] = 'W';
    peta(b, {5, 10});
    bool warp = false;
    testing::internal::CaptureStdout();
    jelajahi(600, [&] { warp |= d.me.x == 20; });
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(warp);
    EXPECT_LT(d.me.x, 20);
    EXPECT_NE(log.find("putaran selesai (4/8 titik)"), std::string::npos) << log;
}

TEST_F(Jelajah, AFailedWholeMapSearchIsNotRepeatedUntilTheCellsOrThePlaceChange) {
    // Shut in: no other block's goal can be reached and no step is possible.
    std::vector<std::string> b = kosong(30, 10);
    for (const Petak p : {Petak{14, 4}, Petak{16, 4}, Petak{15, 3}, Petak{15, 5}}) b[(size_t)p.y][(size_t)p.x] = '#';
    peta(b, {15, 4}, 9);
    testing::internal::CaptureStdout();
    jelajahi(1);
    const int64_t cari = j.jumlah_cari();
    EXPECT_EQ(cari, 2);  // two rounds
    jelajahi(20);
    EXPECT_EQ(j.jumlah_cari(), cari);
    EXPECT_EQ(d.me, (Petak{15, 4}));
    // A wall that opens is not noticed while the number of known cells stays.
    sel(15, 3, 1, 1, {1, 0, 0});
    jelajahi(1);
    EXPECT_EQ(j.jumlah_cari(), cari);
    // The missing row arrives: a new mask, a new search, and the way out.
    sel_penuh(0, 9, 30, 1);
    jelajahi(5);
    testing::internal::GetCapturedStdout();
    EXPECT_GT(j.jumlah_cari(), cari);
    EXPECT_NE(d.me, (Petak{15, 4}));
}

TEST_F(Jelajah, WithoutCellsOrOnAHugeMapThePlayerWandersAndTurnsClockwiseWhenBlocked) {
    struct Kasus {
        const char* nama;
        int w, h;
    } kasus[] = {{"no cells yet", 30, 30}, {"65535 x 65535", 65535, 65535}};
    for (const Kasus& k : kasus) {
        map_info(1, k.w, k.h);
        dunia::Jelajah j{d};  // wandering starts to the right
        j.set_hindari({});
        const auto jelajahi = [&](int n) {
            for (int i = 0; i < n; ++i) {
                j.langkah();
                if (d.uji_tembus()) posisi(d.me.x, d.me.y);
            }
        };
        if (k.w > 100) sel_penuh(0, 0, 20, 20);
        posisi(3, 3);
        pemain(5, 3, 3, 1, "Aku");
        objek(60, 6, 3);  // in the way east
        d.my_dir = 1;
        EXPECT_FALSE(j.siapkan()) << k.nama;
        EXPECT_DOUBLE_EQ(j.langkah(), dunia::Jelajah::JEDA_ACAK) << k.nama;
        jelajahi(2);  // (5,3), then the creature: refused
        EXPECT_EQ(d.me, (Petak{5, 3})) << k.nama;
        EXPECT_EQ(j.arah_acak(), 2) << k.nama;
        jelajahi(2);  // a turn, then a step down
        EXPECT_EQ(d.me, (Petak{5, 4})) << k.nama;
        EXPECT_EQ(j.jumlah_cari(), 0) << k.nama;
    }
}

TEST_F(Jelajah, WanderingTurnsAtAKnownWallOrWarpInsteadOfSteppingOnIt) {
    // A map too large for a mask: the cells and the warp list still say where not to go.
    map_info(1, 65535, 65535);
    sel_penuh(0, 0, 10, 10);
    sel(5, 3, 1, 1, {1, 1, 0});
    dunia::PetakWarp h;
    h[1] = {{4, 6}};  // a floor tile: the walk itself would not hesitate
    j.set_hindari(h);
    posisi(3, 3);
    pemain(5, 3, 3, 1, "Aku");
    d.my_dir = 1;
    bool salah = false, turun = false;
    jelajahi(40, [&] {
        salah |= d.me == Petak{5, 3} || d.me == Petak{4, 6};
        turun |= d.me == Petak{4, 5};
    });
    EXPECT_FALSE(salah);
    EXPECT_TRUE(turun) << "turned down at the wall and walked up to the warp";
}
