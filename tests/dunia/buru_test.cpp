// Auto-hunt: the reply rules, learning from replies, target choice, the
// critical-health stop, the casting rotation and its skips, what counts as a
// cast's effect, unreachable targets, and switching.
#include "dunia/buru.h"

#include <string>
#include <vector>

#include "dunia_uji.h"

using namespace uji;
using dunia::Balasan;
using dunia::JenisBalasan;
using dunia::Petak;

namespace {

constexpr int OP_SIHIR = 15;
constexpr int OP_HADAP = 17;
constexpr int OP_SERANG = 19;
constexpr int OP_JALAN_KOTAK = 6;
constexpr int OP_JALAN = 50;

dunia::SihirHotbar sihir(int slot, const char* nama, int jenis) {
    dunia::SihirHotbar s;
    s.slot = slot;
    s.sihir.nama = nama;
    s.sihir.jenis = jenis;
    return s;
}

// On a 30 x 30 floor as player 5 on (10, 10), facing down, at full health.
class Buru : public DuniaUji {
protected:
    void SetUp() override {
        DuniaUji::SetUp();
        map_info(1, 30, 30);
        sel_penuh(0, 0, 30, 30);
        posisi(10, 10);
        pemain(5, 10, 10, 2, "Aku");
        ASSERT_EQ(d.me_id, 5);
        j.set_hindari({});
        // As the scene root wires them.
        d.entitas_hilang.connect([this](uint32_t id) { b.entitas_hilang(id); });
        d.kena.connect([this](uint32_t id, int, int32_t, bool) { b.luka_sihir(id); });
        b.set_sihir_dekat({{"whirl slash", 1}, {"lunge", 2}});
        nyawa(100, 100);
        keluar();
        ui.baris.clear();
    }
    void nyawa(int64_t hp, int64_t maks) {
        protokol::Stats s;
        s.hp = hp;
        s.max_hp = maks;
        d.on_stats(s);
    }
    void makhluk(uint32_t id, int x, int y, int look = 0, std::string kind = "mob") {
        protokol::InfoEntitas e;
        e.kind = std::move(kind);
        e.id = id;
        e.x = x;
        e.y = y;
        e.look = look;
        c.entity_seen.emit(e);
    }
    // One step after `dt` seconds; what it sent, in short: "sihir SLOT",
    // "serang", "jalan", "hadap", joined by spaces.
    std::string langkah(double dt = 0.3) {
        mesin::Clock::advance(dt);
        b.langkah();
        if (d.uji_tembus()) posisi(d.me.x, d.me.y);  // the server refuses a blocked step
        std::string out;
        for (const Perintah& p : keluar()) {
            std::string s;
            if (p.op == OP_SIHIR) s = "sihir " + std::to_string(p.data.at(0));
            else if (p.op == OP_SERANG) s = "serang";
            else if (p.op == OP_JALAN || p.op == OP_JALAN_KOTAK) s = "jalan";
            else if (p.op == OP_HADAP) s = "hadap";
            else continue;
            out += (out.empty() ? "" : " ") + s;
        }
        return out;
    }
    double sekarang() const { return mesin::Clock::seconds(); }

    dunia::Jelajah j{d};
    dunia::Buru b{d, ui, c, j};
};

}  // namespace

TEST(BuruBalasan, RepliesAreReadByTheirRulesInOrder) {
    struct Kasus {
        const char* teks;
        const char* nama;
        JenisBalasan jenis;
        int detik;
    } kasus[] = {
        {"You must wait 5 seconds.", "Fire Bolt", JenisBalasan::TUNDA, 5},  // the wait wins over "you must"
        {"Please wait 1 second", "Fire Bolt", JenisBalasan::TUNDA, 1},
        {"wait 0 seconds", "Fire Bolt", JenisBalasan::TUNDA, 1},
        {"Wait 99999999999999999999999 seconds", "Fire Bolt", JenisBalasan::TUNDA, dunia::Buru::SIHIR_TUNDA_MAKS},
        {"wait a second, that failed", "Fire Bolt", JenisBalasan::TOLAK, 30},
        {"Not enough mana.", "Fire Bolt", JenisBalasan::TOLAK, 30},
        {"You cannot reach that target.", "Strike", JenisBalasan::TOLAK, 30},
        {"Nothing happens.", "Whirl Slash", JenisBalasan::TOLAK, 30},
        {"  FIRE BOLT: ON ", "Fire Bolt", JenisBalasan::SAKLAR_ON, 0},
        {"Battle Focus: off", "Battle Focus", JenisBalasan::SAKLAR_OFF, 0},
        {"Spell animations: on", "Fire Bolt", JenisBalasan::BUKAN, 0},  // another option's answer
        {"Whispers: off", "Fire Bolt", JenisBalasan::BUKAN, 0},
        {"24 experience", "Fire Bolt", JenisBalasan::BUKAN, 0},
        {"1,250.5 experience", "Fire Bolt", JenisBalasan::BUKAN, 0},
        {"The Green Slime dies.", "Fire Bolt", JenisBalasan::BERHASIL, 0},
        {"experience", "Fire Bolt", JenisBalasan::BERHASIL, 0},
    };
    for (const Kasus& k : kasus) {
        const Balasan r = dunia::Buru::baca_balasan(k.teks, k.nama);
        EXPECT_EQ(r.jenis, k.jenis) << k.teks;
        EXPECT_EQ(r.detik, k.detik) << k.teks;
    }
}

TEST(BuruBalasan, TheCloseRangeListIsReadLowerCaseAndEmptyWhenMalformed) {
    const auto daftar = dunia::Buru::baca_sihir_dekat(R"({"sihir": {" Whirl Slash ": 1, "Lunge": 2, "x": "3"}})");
    EXPECT_EQ(daftar, (std::map<std::string, int>{{"lunge", 2}, {"whirl slash", 1}}));
    for (const char* t : {"", "[]", R"({"sihir": []})", R"({"lain": {}})", "{"})
        EXPECT_TRUE(dunia::Buru::baca_sihir_dekat(t).empty()) << t;
}

TEST_F(Buru, AReplyCountsOnlyForTheAwaitedCastOfItsSpellWithinASecond) {
    ui.hotbar = {sihir(1, "Fire Bolt", 2)};
    makhluk(100, 13, 10);
    struct Kasus {
        const char* teks;
        double setelah;    // seconds after the cast
        bool masih_tunggu;  // the cast is still awaited afterwards
        double tolak;       // seconds the slot is skipped (0: not)
        bool saklar;
    } kasus[] = {
        {"You must wait 5 seconds.", 0.2, false, 5, false},
        {"Not enough mana.", 0.2, false, 30, false},
        {"Fire Bolt: on", 0.2, false, 0, true},
        {"Spell animations: on", 0.2, true, 0, false},
        {"24 experience", 0.2, true, 0, false},
        {"Fire Bolt: off", 0.2, false, 0, false},
        {"The bolt hits.", 0.2, false, 0, false},
        {"Not enough mana.", 1.2, true, 0, false},
    };
    for (const Kasus& k : kasus) {
        b.set_buru(false);
        b.set_buru(true);  // every switch clears refusals, toggles and the awaited cast
        ASSERT_EQ(langkah(1.1), "sihir 1") << k.teks;
        mesin::Clock::advance(k.setelah);
        b.balasan_sihir(k.teks);
        EXPECT_EQ(b.menunggu_balasan(), k.masih_tunggu) << k.teks;
        EXPECT_EQ(b.saklar_on(1), k.saklar) << k.teks;
        if (k.tolak > 0) EXPECT_NEAR(b.ditolak_sampai(1) - sekarang(), k.tolak, 1e-6) << k.teks;
        else EXPECT_EQ(b.ditolak_sampai(1), 0) << k.teks;
    }
    // A toggle reported on is not cast again while this hunt lasts.
    b.set_buru(false);
    b.set_buru(true);
    ASSERT_EQ(langkah(1.1), "sihir 1");
    b.balasan_sihir("Fire Bolt: on");
    for (int i = 0; i < 8; ++i) EXPECT_EQ(langkah(1.1).find("sihir"), std::string::npos) << i;
}

TEST_F(Buru, TheMostWoundedCreatureInReachIsChosenAndDroppedWhenItMovesAway) {
    makhluk(100, 11, 10);      // adjacent, full health
    makhluk(101, 14, 10);      // 4 tiles, 40 %
    makhluk(102, 16, 10);      // 6 tiles: out of reach
    makhluk(103, 10, 11, 0, "npc");
    makhluk(104, 9, 10, 0, "item");
    pemain(105, 10, 9, 2, "Lain");
    c.mob_health.emit(101, 40, 5, false);
    c.mob_health.emit(102, 10, 5, false);
    b.set_buru(true);
    langkah();
    EXPECT_EQ(b.sasaran(), 101u);
    EXPECT_EQ(d.sasaran, 101u);
    // The hunted one is kept while in reach, even when another is weaker now.
    c.mob_health.emit(100, 20, 5, false);
    langkah();
    EXPECT_EQ(b.sasaran(), 101u);
    // It moves to 6 tiles: dropped, the weakest in reach is taken.
    c.entity_moved.emit(101, 15, 10, 1);
    langkah();
    EXPECT_EQ(b.sasaran(), 100u);
    // One that left and came back has no health record: counted as 100 %.
    c.entity_gone.emit(100);
    EXPECT_EQ(b.sasaran(), 0u);
    makhluk(100, 11, 10);
    makhluk(106, 12, 10);
    c.mob_health.emit(106, 90, 5, false);
    langkah();
    EXPECT_EQ(b.sasaran(), 106u);
}

TEST_F(Buru, OnEqualHealthTheNearerWinsAndALookFilterKeepsToOneKind) {
    makhluk(100, 13, 10, 7);
    makhluk(101, 12, 10, 3);
    b.set_buru(true);
    langkah();
    EXPECT_EQ(b.sasaran(), 101u);
    b.set_buru(false);
    b.set_look(7);
    b.set_buru(true);
    langkah();
    EXPECT_EQ(b.sasaran(), 100u);
    b.set_look(9);
    c.entity_gone.emit(100);
    langkah();
    EXPECT_EQ(b.sasaran(), 0u);  // nothing of that look: exploring
}

TEST_F(Buru, HealthAtATenthStopsWithTheCriticalMessageAndAnUnknownMaximumNever) {
    makhluk(100, 13, 10);
    struct Kasus {
        int64_t hp, maks;
        bool berhenti;
    } kasus[] = {{10, 100, true}, {11, 100, false}, {1, 10, true}, {2, 19, false}, {99, 1000, true},
                 {101, 1000, false}, {0, 0, false}, {5, 0, false}, {0, 7, true}};
    for (const Kasus& k : kasus) {
        nyawa(100, 100);
        b.set_buru(true);
        ui.baris.clear();
        nyawa(k.hp, k.maks);
        b.cek_nyawa();  // the scene root calls it at every stats event
        EXPECT_EQ(!b.aktif(), k.berhenti) << k.hp << "/" << k.maks;
        const std::string pesan =
            mesin::strf("tambah_chat Auto Hunt stopped: HP critical (%lld/%lld).", (long long)k.hp, (long long)k.maks);
        EXPECT_EQ(ui.ada(pesan), k.berhenti) << k.hp << "/" << k.maks;
        // The step checks it too.
        if (!k.berhenti) {
            langkah();
            EXPECT_TRUE(b.aktif()) << k.hp << "/" << k.maks;
        }
        b.set_buru(false);
    }
    nyawa(100, 100);
    b.set_buru(true);
    nyawa(10, 100);
    langkah();
    EXPECT_FALSE(b.aktif());
}

TEST_F(Buru, WithNothingToCastStepsAlternateOnlyBetweenApproachAndAttack) {
    struct Kasus {
        const char* nama;
        std::vector<dunia::SihirHotbar> hotbar;
        std::map<int, int64_t> aether;
    } kasus[] = {
        {"empty hotbar", {}, {}},
        {"all cooling down", {sihir(1, "Fire Bolt", 2), sihir(2, "Heal", 5)}, {{1, 9}, {2, 3}}},
        {"kinds never cast", {sihir(3, "Recall", 1), sihir(4, "Odd", 3)}, {}},
    };
    for (const Kasus& k : kasus) {
        ui.hotbar = k.hotbar;
        ui.aether = k.aether;
        makhluk(100, 13, 10);
        posisi(10, 10);
        d.my_dir = 2;
        b.set_buru(true);
        std::vector<std::pair<std::string, double>> hasil;
        for (int i = 0; i < 5; ++i) {
            const std::string s = langkah(0.7);
            hasil.emplace_back(s, d.buru_timer);
        }
        // Facing down: the first approach only turns right; from (12, 10) it attacks.
        const std::vector<std::pair<std::string, double>> harap{
            {"hadap", 0.25}, {"jalan", 0.25}, {"jalan", 0.25}, {"serang", 0.6}, {"serang", 0.6}};
        EXPECT_EQ(hasil, harap) << k.nama;
        b.set_buru(false);
    }
}

TEST_F(Buru, TheRotationSkipsBuffsOnCloseRangeWithoutANeighbourCoolDownsAndTheOneSecondGuard) {
    ui.hotbar = {sihir(1, "Fire Bolt", 2),   sihir(2, "Stone Skin", 5), sihir(3, "Whirl Slash", 5),
                 sihir(4, "Heal", 5),         sihir(5, "Recall", 1),     sihir(6, "Strike", 2)};
    ui.buff = {"Stone Skin"};
    ui.aether = {{4, 2}};
    makhluk(100, 15, 10);
    b.set_buru(true);
    std::string dirapal;
    for (int i = 0; i < 8; ++i) {
        const std::string s = langkah(0.22);
        dirapal += s.rfind("sihir ", 0) == 0 ? s.substr(6) : "-";
        if (s.rfind("sihir", 0) == 0) b.luka_sihir(100);  // its effect: the cast counts as answered
    }
    // A cast is always followed by another step; the fifth finds both
    // castable slots within their second and casts nothing.
    EXPECT_EQ(dirapal, "1-6--1-6");
    // With a creature beside the player the close-range one joins.
    makhluk(101, d.me.x, d.me.y + 1);
    bool dekat = false;
    for (int i = 0; i < 10; ++i) dekat |= langkah(0.6) == "sihir 3";
    EXPECT_TRUE(dekat);
}

TEST_F(Buru, AMeleeHitAfterACastIsNotItsEffectAndSilenceIsARefusal) {
    ui.hotbar = {sihir(1, "Fire Bolt", 2)};
    makhluk(100, 10, 11);  // below, facing it
    b.set_buru(true);
    ASSERT_EQ(langkah(), "sihir 1");
    EXPECT_EQ(langkah(), "serang");
    c.mob_health.emit(100, 80, 7, false);
    b.luka_sihir(100);
    EXPECT_TRUE(b.menunggu_balasan());
    testing::internal::CaptureStdout();
    EXPECT_EQ(langkah(0.9), "serang");  // 1.2 s after the cast: given up, skipped for 30 s
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(b.menunggu_balasan());
    EXPECT_NEAR(b.ditolak_sampai(1) - sekarang(), 30, 1e-6);
    EXPECT_NE(log.find("[buru] Fire Bolt tanpa balasan/efek, dilewati 30 detik"), std::string::npos) << log;
}

TEST_F(Buru, OnlyTheCastTargetsHealthReportIsTheSpellsEffect) {
    ui.hotbar = {sihir(1, "Fire Bolt", 2), sihir(2, "Heal", 5)};
    makhluk(100, 13, 10);
    makhluk(101, 14, 12);
    b.set_buru(true);
    ASSERT_EQ(langkah(), "sihir 1");
    b.luka_sihir(101);
    EXPECT_TRUE(b.menunggu_balasan());
    b.luka_sihir(5);  // the own health: not for a spell on a target
    EXPECT_TRUE(b.menunggu_balasan());
    b.luka_sihir(100);
    EXPECT_FALSE(b.menunggu_balasan());
    langkah();
    ASSERT_EQ(langkah(), "sihir 2");
    b.luka_sihir(5);  // a spell without a target: the own health report counts
    EXPECT_FALSE(b.menunggu_balasan());
}

TEST_F(Buru, ATargetWithNoPathIsDroppedAndNoStepLandsOnAWallOrAWarp) {
    // The creature is walled in on (14, 10); the straight way runs into the wall.
    for (const Petak p : {Petak{13, 10}, Petak{15, 10}, Petak{14, 9}, Petak{14, 11}}) sel(p.x, p.y, 1, 1, {1, 1, 0});
    dunia::PetakWarp h;
    h[1] = {{11, 10}};
    j.set_hindari(h);
    d.my_dir = 1;
    makhluk(100, 14, 10);
    b.set_buru(true);
    testing::internal::CaptureStdout();
    bool salah = false;
    for (int i = 0; i < 3; ++i) {
        langkah();
        salah |= d.me == Petak{11, 10} || d.me == Petak{13, 10};
    }
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(salah);
    EXPECT_EQ(b.sasaran(), 0u);
    EXPECT_NE(log.find("[buru] sasaran 100 tidak terjangkau, ditinggalkan"), std::string::npos) << log;
    // Not chosen again for a while: the steps explore instead.
    for (int i = 0; i < 10; ++i) {
        langkah();
        EXPECT_NE(b.sasaran(), 100u) << i;
        salah |= d.me == Petak{11, 10} || d.me == Petak{13, 10};
    }
    EXPECT_FALSE(salah);
}

TEST_F(Buru, SwitchingSaysSoOnceAndClearsTheHunt) {
    makhluk(100, 13, 10);
    b.set_buru(true);
    b.set_buru(true);
    EXPECT_EQ(ui.baris, (std::vector<std::string>{"set_buru_tampil 1", std::string("tambah_chat ") + dunia::Buru::PESAN_ON}));
    EXPECT_EQ(ui.warna_chat.back(), dunia::Buru::WARNA_PESAN);
    EXPECT_TRUE(d.buru_aktif);
    langkah();
    EXPECT_EQ(b.sasaran(), 100u);
    ui.baris.clear();
    b.set_buru(false);
    EXPECT_EQ(ui.baris, (std::vector<std::string>{"set_buru_tampil 0", std::string("tambah_chat ") + dunia::Buru::PESAN_OFF}));
    EXPECT_EQ(b.sasaran(), 0u);
    EXPECT_FALSE(d.buru_aktif);
    EXPECT_TRUE(langkah().empty());  // off: a step does nothing
}
