// Targeting and pointer input: taps and the panels they close, the tile a
// tap lands on, camera dragging, Escape, the attack's turn, the target
// search and its cycling, the scripted nearest click.
#include "dunia/sasaran.h"
#include "dunia_uji.h"

using namespace uji;
using mesin::InputEvent;
using mesin::InputType;
using mesin::Vec2;

namespace {

constexpr int OP_HADAP = 17;
constexpr int OP_SERANG = 19;
constexpr int OP_KLIK = 67;

// On a 30 x 30 map as player 5 "Aku" on (10, 10), facing down, the view
// 1280 x 720 centred on world point (720, 720).
class Sasaran : public DuniaUji {
protected:
    void SetUp() override {
        DuniaUji::SetUp();
        map_info(1, 30, 30);
        posisi(10, 10);
        pemain(5, 10, 10, 2, "Aku");
        ASSERT_EQ(d.me_id, 5);
        d.kamera = {720, 720};
        keluar();
        ui.baris.clear();
    }
    // The screen point of a tile's centre, moved by `geser`.
    Vec2 layar(int x, int y, Vec2 geser = {}) const {
        const Vec2 dunia{x * 48.0f + 24, y * 48.0f + 24};
        return (dunia - d.pusat_layar()) * d.zoom + d.ukuran_layar / 2.0f + geser;
    }
    static InputEvent tombol(Vec2 pos, bool tekan, int button = mesin::mouse::LEFT) {
        InputEvent e;
        e.type = InputType::MouseButton;
        e.button = button;
        e.pressed = tekan;
        e.pos = pos;
        return e;
    }
    static InputEvent gerak(Vec2 pos, bool tahan = true) {
        InputEvent e;
        e.type = InputType::MouseMotion;
        e.pos = pos;
        if (tahan) e.button = mesin::mouse::LEFT;
        return e;
    }
    // Press at `dari`, release at `ke`.
    void ketuk(Vec2 dari, Vec2 ke) {
        EXPECT_TRUE(s.masukan(tombol(dari, true)));
        EXPECT_TRUE(s.masukan(tombol(ke, false)));
    }
    void ketuk(Vec2 p) { ketuk(p, p); }
    std::vector<int> ops() {
        std::vector<int> out;
        for (const Perintah& p : keluar()) out.push_back(p.op);
        return out;
    }

    dunia::Sasaran s{d, ui, c};
};

}  // namespace

TEST_F(Sasaran, AReleaseWithinTwelvePixelsIsATapThatFirstClosesPanels) {
    objek(20, 12, 10);
    struct Kasus {
        Vec2 geser;
        bool ketukan;
    } kasus[] = {{{11, 0}, true}, {{0, -11}, true}, {{12, 0}, false}, {{9, 9}, false}};  // 9,9 is 12.7 apart
    for (const Kasus& k : kasus) {
        d.sasaran = 0;
        ui.baris.clear();
        const Vec2 p = layar(12, 10, {-6, 6});
        ketuk(p, p + k.geser);
        EXPECT_EQ(ui.ada("tutup_semua"), k.ketukan) << k.geser.x << "," << k.geser.y;
        EXPECT_EQ(d.sasaran, k.ketukan ? 20u : 0u) << k.geser.x << "," << k.geser.y;
        EXPECT_EQ(ops(), k.ketukan ? std::vector<int>{OP_KLIK} : std::vector<int>{});
    }
    // With a panel open the tap only closes it; the next one selects.
    d.sasaran = 0;
    ui.terbuka = true;
    ketuk(layar(12, 10));
    EXPECT_TRUE(ui.ada("tutup_semua"));
    EXPECT_EQ(d.sasaran, 0u);
    EXPECT_TRUE(ops().empty());
    ketuk(layar(12, 10));
    EXPECT_EQ(d.sasaran, 20u);
    EXPECT_EQ(c.klik_terakhir(), 20u);
    // A release whose press another element took is no tap.
    ui.baris.clear();
    EXPECT_FALSE(s.masukan(tombol(layar(12, 10), false)));
    EXPECT_TRUE(ui.baris.empty());
}

TEST_F(Sasaran, ATapPicksTheFirstEntityOfItsTile) {
    objek(20, 12, 10);                  // a creature: clicked, no target bar
    pemain(30, 13, 10, 1, "Budi");      // a player: the target bar, no click
    objek(40, 14, 10, "item");
    objek(3, 15, 10, "npc");
    pemain(4, 15, 10, 0, "Cici");       // same tile as the npc; the table's order decides
    struct Kasus {
        int x, y;
        uint32_t sasaran;
        std::string ui;
        bool klik;
    } kasus[] = {{12, 10, 20, "tutup_sasaran", true},  {13, 10, 30, "buka_sasaran Budi 30", false},
                 {14, 10, 40, "tutup_sasaran", true},  {15, 10, 3, "tutup_sasaran", true},
                 {10, 10, 5, "buka_sasaran Aku 5", false}, {11, 11, 0, "tutup_sasaran", false}};
    for (const Kasus& k : kasus) {
        d.sasaran = 99;
        ui.baris.clear();
        ketuk(layar(k.x, k.y, {20, -20}));
        EXPECT_EQ(d.sasaran, k.sasaran) << k.x << "," << k.y;
        EXPECT_TRUE(ui.ada(k.ui)) << k.x << "," << k.y;
        EXPECT_EQ(ops(), k.klik ? std::vector<int>{OP_KLIK} : std::vector<int>{}) << k.x << "," << k.y;
        if (k.klik) {
            EXPECT_EQ(c.klik_terakhir(), k.sasaran);
        }
    }
    // A creature that stands on the own tile and comes first in the table wins.
    objek(2, 10, 10);
    ketuk(layar(10, 10));
    EXPECT_EQ(d.sasaran, 2u);
    // Zoomed in, the same screen point is nearer the view's centre in the world.
    d.zoom = 2;
    ketuk(layar(13, 10, {23, 23}));
    EXPECT_EQ(d.sasaran, 30u);
}

TEST_F(Sasaran, DraggingMovesTheCameraByTheMotionOverTheZoom) {
    d.zoom = 2;
    const Vec2 awal = d.kamera;
    EXPECT_FALSE(s.masukan(gerak({100, 100})));  // no press seen
    EXPECT_EQ(d.kamera, awal);
    EXPECT_TRUE(s.masukan(tombol({100, 100}, true)));
    EXPECT_TRUE(s.dragging());
    EXPECT_TRUE(s.masukan(gerak({130, 80})));
    EXPECT_TRUE(s.masukan(gerak({140, 90})));
    EXPECT_EQ(d.kamera, (awal - Vec2{20, -5}));
    EXPECT_TRUE(s.masukan(tombol({140, 90}, false)));  // 44 px from the press: no tap
    EXPECT_FALSE(s.dragging());
    EXPECT_FALSE(ui.ada("tutup_semua"));
    EXPECT_FALSE(s.masukan(gerak({200, 200})));
    EXPECT_EQ(d.kamera, (awal - Vec2{20, -5}));
    // A release that another element took: the next motion without the
    // button ends the drag.
    EXPECT_TRUE(s.masukan(tombol({100, 100}, true)));
    EXPECT_FALSE(s.masukan(gerak({150, 150}, false)));
    EXPECT_FALSE(s.dragging());
    EXPECT_FALSE(s.masukan(gerak({160, 160})));
    EXPECT_EQ(d.kamera, (awal - Vec2{20, -5}));
}

TEST_F(Sasaran, EscapeClosesTheTopmostLayerAndOtherInputPasses) {
    InputEvent k;
    k.type = InputType::Key;
    k.keycode = mesin::key::ESCAPE;
    k.pressed = true;
    EXPECT_TRUE(s.masukan(k));
    EXPECT_TRUE(ui.ada("tutup_lapis_teratas"));
    k.pressed = false;
    ui.baris.clear();
    EXPECT_FALSE(s.masukan(k));
    k.pressed = true;
    k.keycode = 'a';
    EXPECT_FALSE(s.masukan(k));
    EXPECT_FALSE(s.masukan(tombol({10, 10}, true, mesin::mouse::RIGHT)));
    EXPECT_TRUE(ui.baris.empty());
}

TEST_F(Sasaran, AttackTurnsToATargetOneStepAwayInAnotherDirection) {
    struct Kasus {
        int x, y;
        int hadap;  // -1: no turn
    } kasus[] = {{10, 9, 0}, {11, 10, 1}, {10, 11, -1}, {9, 10, 3}, {11, 11, -1}, {12, 10, -1}, {9, 9, -1}};
    for (const Kasus& k : kasus) {
        d.my_dir = 2;
        d.entities.at(5).dir = 2;
        objek(20, k.x, k.y);
        d.sasaran = 20;
        s.serang();
        std::vector<Perintah> p = keluar();
        if (k.hadap < 0) {
            ASSERT_EQ(p.size(), 1u) << k.x << "," << k.y;
        } else {
            ASSERT_EQ(p.size(), 2u) << k.x << "," << k.y;
            EXPECT_EQ(p[0].op, OP_HADAP);
            EXPECT_EQ(p[0].data, b({(uint8_t)k.hadap}));
        }
        EXPECT_EQ(p.back().op, OP_SERANG);
        EXPECT_EQ(d.my_dir, k.hadap < 0 ? 2 : k.hadap) << k.x << "," << k.y;
        EXPECT_EQ(d.entities.at(5).dir, d.my_dir);
    }
    // Without a target, with the player itself or an unknown id as the
    // target: only the attack.
    for (uint32_t t : {0u, 5u, 77u}) {
        d.sasaran = t;
        EXPECT_EQ(ops(), std::vector<int>{}) << t;
        s.serang();
        EXPECT_EQ(ops(), std::vector<int>{OP_SERANG}) << t;
    }
}

TEST_F(Sasaran, TargetSearchCyclesThroughTheNearestMonsters) {
    objek(31, 13, 10);         // 3 tiles
    objek(32, 10, 12, "lebah");  // 2 tiles, a creature kind of its own
    objek(33, 9, 10);          // 1 tile
    objek(34, 11, 12);         // 3 tiles too: after 31 by id
    objek(40, 10, 11, "npc");
    objek(41, 11, 10, "item");
    pemain(42, 10, 9, 0, "Budi");
    objek(43, 21, 10);         // 11 tiles: out of reach
    objek(44, 20, 20);         // Chebyshev 10, Manhattan 20: in reach, last
    const uint32_t urut[] = {33, 32, 31, 34, 44, 33};
    for (uint32_t id : urut) {
        s.cari_sasaran(dunia::JenisSasaran::MONSTER);
        EXPECT_EQ(d.sasaran, id);
        EXPECT_TRUE(ui.ada("tutup_sasaran"));
        mesin::Clock::advance(3.9);
    }
    EXPECT_TRUE(keluar().empty());  // no click
    mesin::Clock::advance(0.2);     // 4.1 s since the last search: the nearest again
    s.cari_sasaran(dunia::JenisSasaran::MONSTER);
    EXPECT_EQ(d.sasaran, 33u);
    s.cari_sasaran(dunia::JenisSasaran::MONSTER);
    EXPECT_EQ(d.sasaran, 32u);
    // Another kind in between starts over; a target not among the
    // candidates gives the first.
    s.cari_sasaran(dunia::JenisSasaran::KARAKTER);
    EXPECT_EQ(d.sasaran, 42u);
    s.cari_sasaran(dunia::JenisSasaran::MONSTER);
    EXPECT_EQ(d.sasaran, 33u);
    d.sasaran = 42;
    s.cari_sasaran(dunia::JenisSasaran::MONSTER);
    EXPECT_EQ(d.sasaran, 33u);
}

TEST_F(Sasaran, CharacterSearchOpensTheTargetBarAndCounts) {
    pemain(50, 12, 10, 0, "Budi");
    pemain(51, 10, 11, 0, "Cici");
    objek(52, 9, 10);
    s.cari_sasaran(dunia::JenisSasaran::KARAKTER);
    EXPECT_EQ(d.sasaran, 51u);
    EXPECT_TRUE(ui.ada("buka_sasaran Cici 51"));
    EXPECT_TRUE(ui.ada("tampilkan_minitext Character 1/2: Cici"));
    s.cari_sasaran(dunia::JenisSasaran::KARAKTER);
    EXPECT_EQ(d.sasaran, 50u);
    EXPECT_TRUE(ui.ada("tampilkan_minitext Character 2/2: Budi"));
}

TEST_F(Sasaran, NothingInReachShowsTheMinitextAndKeepsTheTarget) {
    objek(20, 21, 10);
    objek(21, 10, 11, "npc");
    pemain(22, 10, 25, 0, "Jauh");
    d.sasaran = 21;
    s.cari_sasaran(dunia::JenisSasaran::MONSTER);
    s.cari_sasaran(dunia::JenisSasaran::KARAKTER);
    EXPECT_EQ(ui.baris, (std::vector<std::string>{"tampilkan_minitext No monster nearby.",
                                                  "tampilkan_minitext No character nearby."}));
    EXPECT_EQ(d.sasaran, 21u);
}

TEST_F(Sasaran, TheNearestClickTakesTheFirstOfTheClosest) {
    testing::internal::CaptureStdout();
    s.klik_terdekat();  // only the player itself
    objek(20, 12, 11, "npc");  // 3
    objek(21, 8, 9);           // 3, later in the table
    objek(22, 10, 70);         // 60
    s.klik_terdekat();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("[uji] tidak ada makhluk di dekat sini\n"), std::string::npos) << log;
    EXPECT_NE(log.find("[uji] klik npc jarak 3 petak\n"), std::string::npos) << log;
    EXPECT_EQ(d.sasaran, 20u);
    EXPECT_EQ(c.klik_terakhir(), 20u);
    EXPECT_EQ(ops(), std::vector<int>{OP_KLIK});
    // Nothing below 99 tiles counts.
    d.entities.erase(20);
    d.entities.erase(21);
    d.entities.at(22).y = 109;
    testing::internal::CaptureStdout();
    s.klik_terdekat();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("[uji] tidak ada"), std::string::npos);
}
