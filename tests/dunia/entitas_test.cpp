// Entities, actions, health and damage numbers, effects, numbers and the
// spell-animation switch, chat colours.
#include <functional>

#include "aset/qvchar.h"
#include "dunia_uji.h"

using namespace uji;

namespace {

// Effect 5 plays once (1 s); effect 6 loops every 0.5 s and closes in 0.3 s.
class EfekPalsu : public dunia::WaktuEfek {
public:
    bool siap() const override { return true; }
    int jumlah_frame(int) const override { return 4; }
    double lama_putaran(int n) const override { return n == 5 ? 1.0 : 0.5; }
    double lama_penutup(int) const override { return 0.3; }
    // A one-shot ignores the seconds asked for, a loop takes them as its length: effect 5 asked
    // for 3 s gives 1.0, effect 6 asked for 10 s gives 10.0.
    double lama_tampil(int n, int detik) const override { return n == 5 ? 1.0 : (double)detik; }
};

class Entitas : public DuniaUji {
protected:
    // The base set-up comes first because it builds the session. Only the effect timing is
    // supplied, the other readers stay null, and the 10 x 10 map puts the edges at 0 and 9.
    void SetUp() override {
        DuniaUji::SetUp();
        d.set_aset(nullptr, nullptr, nullptr, &efek);
        map_info(1, 10, 10);
    }
    EfekPalsu efek;
};

}  // namespace

TEST_F(Entitas, PlayerOnTheOwnTileBecomesTheOwnCharacter) {
    // The own position has to be known before the records arrive. Record 1 fails on its tile,
    // record 2 on its kind, and record 3 matches both.
    posisi(4, 4);
    pemain(1, 3, 3);
    objek(2, 4, 4);  // a creature on the own tile is not the player
    EXPECT_EQ(d.me_id, -1);
    testing::internal::CaptureStdout();
    pemain(3, 4, 4, 1, "Rahmat", 100);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("[map] karakter saya: Rahmat (id 3)"), std::string::npos);
    EXPECT_EQ(d.me_id, 3);
    EXPECT_EQ(d.my_dir, 1);
    EXPECT_EQ(d.speed(), 100);
    pemain(4, 4, 4);  // a second one is not taken
    EXPECT_EQ(d.me_id, 3);
    c.keadaan.emit(3, 0, 0, 60);
    EXPECT_EQ(d.speed(), 60);
    c.keadaan.emit(3, 2, 0, 0);  // no speed: kept
    EXPECT_EQ(d.speed(), 60);
    EXPECT_EQ(d.entities.at(3).state, 2);
    map_info(2, 10, 10);
    EXPECT_EQ(d.me_id, -1);
}

TEST_F(Entitas, AStepOffTheEdgeStaysOnTheEdge) {
    struct Kasus {
        int x, y, dir, ex, ey;
    } kasus[] = {{9, 5, 1, 9, 5}, {0, 0, 0, 0, 0}, {0, 3, 3, 0, 3}, {4, 9, 2, 4, 9}, {3, 3, 2, 3, 4}, {3, 3, 7, 3, 3}};
    for (const Kasus& k : kasus) {
        // Sending the record again resets step to 0, which is why each case can expect exactly 1.
        // The event carries the tile being left: 3,3 with direction 2 ends on 3,4, while direction
        // 7 moves nothing.
        objek(20, 0, 0);
        c.entity_moved.emit(20, k.x, k.y, k.dir);
        const dunia::Entitas& e = d.entities.at(20);
        EXPECT_EQ(e.x, k.ex) << k.x << "," << k.y << " dir " << k.dir;
        EXPECT_EQ(e.y, k.ey) << k.x << "," << k.y << " dir " << k.dir;
        EXPECT_EQ(e.step, 1);
    }
    c.entity_moved.emit(99, 1, 1, 1);  // unknown: nothing
    EXPECT_FALSE(d.entities.count(99));
}

TEST_F(Entitas, ActionCodesGiveEmotesAndTimedMotions) {
    objek(8, 2, 2);
    const dunia::Entitas& e = d.entities.at(8);
    c.aksi.emit(8, 12, 0);
    EXPECT_EQ(e.emosi, 1);
    EXPECT_FALSE(e.aksi);
    struct Kasus {
        int kode, lama, aksi;
        // The lengths fit hundredths of a second held between 0.45 and 1.5: 80 gives 0.8, 10 would
        // be 0.1 and is raised to 0.45, 300 would be 3.0 and is cut to 1.5.
        double detik;
    } kasus[] = {{1, 0, 12, 0.45}, {2, 300, 16, 1.5}, {3, 10, 20, 0.45}, {4, 80, 24, 0.8}, {6, 100, 28, 1.0}};
    for (const Kasus& k : kasus) {
        c.aksi.emit(8, k.kode, k.lama);
        ASSERT_TRUE(e.aksi) << k.kode;
        EXPECT_EQ(*e.aksi, k.aksi) << k.kode;
        EXPECT_DOUBLE_EQ(e.aksi_lama, k.detik) << k.kode;
    }
    c.aksi.emit(8, 5, 100);  // not an action: the running one ends
    EXPECT_FALSE(e.aksi);
    c.aksi.emit(8, 1, 0);
    // 0.44 s is just short of the 0.45 s minimum, and the next step brings the total to 0.46.
    langkah(0.44);
    EXPECT_TRUE(e.aksi);
    langkah(0.02);
    EXPECT_FALSE(e.aksi);  // ran its length
}

TEST_F(Entitas, HitsWithinAShortTimeStackTheirNumbers) {
    objek(30, 5, 5);
    // Hits land at 0.0, 0.1, 0.2, 0.3 and 0.4 s. Each is lifted 18 for every recent number before
    // it, up to 54, so the fifth gets 54 and not 72.
    for (int i = 0; i < 5; ++i) {
        c.mob_health.emit(30, 80, 1234, false);
        langkah(0.1);
    }
    std::vector<float> geser;
    for (const dunia::AngkaLuka& l : d.luka()) geser.push_back(l.geser);
    EXPECT_EQ(geser, (std::vector<float>{0, 18, 36, 54, 54}));
    EXPECT_EQ(d.luka()[0].teks, "1,234");
    langkah(0.6);  // every earlier number is older than 0.6 s now
    // A negative amount is healing: the sign turns into a plus, the colour is green, and the
    // critical flag is dropped although it is passed as true.
    c.mob_health.emit(30, 70, -20, true);
    const dunia::AngkaLuka& heal = d.luka().back();
    EXPECT_EQ(heal.geser, 0);
    EXPECT_EQ(heal.teks, "+20");
    EXPECT_FALSE(heal.kritis);
    EXPECT_EQ(heal.warna, (mesin::Color{0.45f, 1.0f, 0.5f}));
    c.mob_health.emit(30, 60, 5, true);
    EXPECT_TRUE(d.luka().back().kritis);
    EXPECT_EQ(d.luka().back().warna, (mesin::Color{1.0f, 0.85f, 0.2f}));
    EXPECT_EQ(d.nyawa().at(30).persen, 60);
    c.mob_health.emit(31, 40, 9, false);  // not on the map: health only
    EXPECT_EQ(d.nyawa().at(31).persen, 40);
    EXPECT_EQ(d.luka().back().id, 30u);
    c.mob_health.emit(30, 0, 9, false);
    EXPECT_FALSE(d.nyawa().count(30));
    langkah(1.2);
    EXPECT_TRUE(d.luka().empty());
}

TEST_F(Entitas, EffectStopEndsALoopButNotAOneShot) {
    objek(40, 1, 1);
    c.efek.emit(40, 5, 3);  // plays once
    c.efek.emit(40, 6, 10); // loops
    ASSERT_EQ(d.efek_aktif().size(), 2u);
    langkah(0.4);
    // The stop arrives with both effects 0.4 s old. After 0.35 s more the loop is past its 0.7 s
    // and goes; the one-shot keeps its 1.0 s and ends in the last step, at 1.05 s.
    c.efek.emit(40, 5, -1);
    c.efek.emit(40, 6, -1);
    EXPECT_DOUBLE_EQ(d.efek_aktif()[0].lama, 1.0);
    EXPECT_NEAR(d.efek_aktif()[1].lama, 0.7, 1e-6);  // 0.4 s in, plus its closing 0.3 s
    langkah(0.35);
    EXPECT_EQ(d.efek_aktif().size(), 1u);
    EXPECT_EQ(d.efek_aktif()[0].nomor, 5);
    langkah(0.3);
    EXPECT_TRUE(d.efek_aktif().empty());
}

TEST_F(Entitas, ARepeatedLoopingEffectIsExtendedNotAdded) {
    posisi(1, 1);
    pemain(41, 1, 1);
    c.efek.emit(41, 6, 2);
    // Repeating at 1.5 s for 2 s moves the end to 1.5 + 2 = 3.5 s. Entity 41 is the own character
    // here, so the interface is also asked for a preview.
    langkah(1.5);
    c.efek.emit(41, 6, 2);
    ASSERT_EQ(d.efek_aktif().size(), 1u);
    EXPECT_NEAR(d.efek_aktif()[0].lama, 3.5, 1e-6);
    EXPECT_TRUE(ui.ada("pratinjau_efek 6 2"));
    c.efek.emit(41, 0, 2);  // number 0: ignored
    c.efek_petak.emit(6, 2, 3, 4);
    c.efek_petak.emit(6, 2, 5, 5);
    c.efek_petak.emit(6, -1, 3, 4);  // stops only the effect on that tile
    ASSERT_EQ(d.efek_aktif().size(), 3u);
    // Stopped at age 0, where age plus closing would be only 0.3 s; the effect still gets 0.5 s,
    // the length of one loop.
    EXPECT_NEAR(d.efek_aktif()[1].lama, 0.5, 1e-6);
    EXPECT_DOUBLE_EQ(d.efek_aktif()[2].lama, 2.0);
}

TEST_F(Entitas, EffectsNeedAReadyReader) {
    d.set_aset(nullptr, nullptr, nullptr, nullptr);
    objek(42, 1, 1);
    c.efek.emit(42, 6, 3);
    EXPECT_TRUE(d.efek_aktif().empty());
    protokol::InfoEntitas e;
    e.kind = "mob";
    e.id = 43;
    e.efek = {{6, 4}};
    // The reader returns before the record is sent. One effect in the list then shows that the
    // request made without a reader was dropped, not kept for later.
    d.set_aset(nullptr, nullptr, nullptr, &efek);
    c.entity_seen.emit(e);
    ASSERT_EQ(d.efek_aktif().size(), 1u);
    EXPECT_EQ(d.efek_aktif()[0].id, 43u);
}

TEST_F(Entitas, GoneEntityClearsTheSelectedTarget) {
    objek(60, 1, 1);
    objek(61, 2, 1);
    d.sasaran = 60;
    std::vector<uint32_t> hilang;
    d.entitas_hilang.connect([&](uint32_t id) { hilang.push_back(id); });
    c.entity_gone.emit(61);
    EXPECT_EQ(d.sasaran, 60u);
    c.entity_gone.emit(60);
    EXPECT_EQ(d.sasaran, 0u);
    EXPECT_TRUE(ui.ada("tutup_sasaran"));
    EXPECT_TRUE(d.entities.empty());
    EXPECT_EQ(hilang, (std::vector<uint32_t>{61, 60}));
}

TEST_F(Entitas, HealthRecordsLeaveWithTheirEntities) {
    objek(60, 1, 1);
    objek(61, 2, 1);
    c.mob_health.emit(60, 40, 12, false);
    c.mob_health.emit(61, 70, 5, false);
    c.entity_gone.emit(61);
    ASSERT_EQ(d.nyawa().size(), 1u);
    EXPECT_EQ(d.nyawa().count(60), 1u);
}

TEST_F(Entitas, AMapInfoForgetsTheTargetHealthAndNumbersOfTheOldMap) {
    struct Kasus {
        const char* nama;
        std::function<void()> map_info;
    } kasus[] = {
        {"another map", [&] { map_info(2, 10, 10); }},
        {"the same map, kept", [&] {
             // Filling all cells first makes map 1 complete, and the second map info for it then
             // takes the path that keeps the map.
             sel_penuh(0, 0, 10, 10);
             map_info(1, 10, 10);
         }},
    };
    for (const Kasus& k : kasus) {
        map_info(1, 10, 10);
        objek(60, 1, 1);
        d.sasaran = 60;
        c.mob_health.emit(60, 40, 12, false);
        ASSERT_FALSE(d.nyawa().empty()) << k.nama;
        ASSERT_FALSE(d.luka().empty()) << k.nama;
        // Clears what the map info at the start of the case recorded, so a tutup_sasaran found
        // below comes from k.map_info().
        ui.baris.clear();
        k.map_info();
        EXPECT_EQ(d.sasaran, 0u) << k.nama;
        EXPECT_TRUE(ui.ada("tutup_sasaran")) << k.nama;
        EXPECT_TRUE(d.nyawa().empty()) << k.nama;
        EXPECT_TRUE(d.luka().empty()) << k.nama;
        // A creature of the new map with the old id is not selected.
        objek(60, 2, 2);
        EXPECT_EQ(d.sasaran, 0u) << k.nama;
    }
}

TEST_F(Entitas, LooksOverwriteTheRecordAndANewRecordReplacesIt) {
    posisi(2, 2);
    pemain(70, 2, 2, 2, "Aku", 80);
    // Set by hand so that the reset to 0 at the end shows a full replacement. Looks, in contrast,
    // change the stored record: name stays, armor and own speed follow.
    d.entities.at(70).step = 3;
    protokol::Penampilan r;
    r.id = 70;
    r.armor = 12;
    r.speed = 50;
    c.penampilan.emit(r);
    EXPECT_EQ(d.entities.at(70).armor, 12);
    EXPECT_EQ(d.entities.at(70).name, "Aku");
    EXPECT_EQ(d.speed(), 50);
    pemain(70, 2, 2, 2, "Aku", 80);
    EXPECT_EQ(d.entities.at(70).armor, protokol::TIDAK_DIPAKAI);
    EXPECT_EQ(d.entities.at(70).step, 0);
}

TEST_F(Entitas, NumbersAskForTheStatusAndSyncTheSpellAnimations) {
    protokol::Stats s;
    s.level = 5;
    s.hp = 90;
    s.max_hp = 100;
    c.stats.emit(s);
    EXPECT_EQ(keluar_op(45).size(), 1u);
    c.stats.emit(s);  // same level within 1000 ms
    EXPECT_TRUE(keluar_op(45).empty());
    // The clock stands still between these emits, so only the change of level gets a second status
    // request through.
    s.level = 6;
    c.stats.emit(s);
    EXPECT_EQ(keluar_op(45).size(), 1u);
    EXPECT_EQ(d.hp(), 90);
    EXPECT_TRUE(ui.ada("set_stats"));

    // The server shows animations (bit 16); the player chose none.
    protokol::Stats opsi;
    opsi.setting = 1 << 16;
    testing::internal::CaptureStdout();
    c.stats.emit(opsi);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("[sihir] animasi di server nyala, dibalik"),
              std::string::npos);
    std::vector<Perintah> p = keluar_op(27);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].data, b({0, 5, 0}));
    c.stats.emit(opsi);  // within 3000 ms
    EXPECT_TRUE(keluar_op(27).empty());
    d.samakan_sihir(true);  // forced
    EXPECT_EQ(keluar_op(27).size(), 1u);
    // No new numbers came, so the server's last known setting is still on. The check finds the two
    // sides apart and sends the switch again, until ui.animasi agrees.
    langkah(3.5);  // the check 3.5 s after a toggle
    EXPECT_EQ(keluar_op(27).size(), 1u);
    ui.animasi = true;  // now they agree
    langkah(3.5);
    EXPECT_TRUE(keluar_op(27).empty());
}

TEST_F(Entitas, ChatKindsChooseTheirColours) {
    using dunia::Dunia;
    const auto cadangan = [](int i) {
        const auto& w = Dunia::CADANGAN_CHAT[(size_t)i];
        return mesin::Color::rgba8(w[0], w[1], w[2]);
    };
    // Speech and chat number their kinds separately: kind 0 is category 0 as speech but 2 as chat.
    struct Kasus {
        bool ucapan;
        int kind;
        int kategori;  // -1: system colour
    } kasus[] = {{true, 1, 1}, {true, 0, 0}, {true, 3, 0}, {false, 0, 2}, {false, 4, 1}, {false, 5, 5},
                 {false, 17, 5}, {false, 11, 3}, {false, 12, 4}, {false, 2, -1}};
    for (const Kasus& k : kasus) {
        if (k.ucapan) c.ucapan.emit(k.kind, "halo");
        else c.chat.emit(k.kind, "halo");
        EXPECT_EQ(ui.warna_chat.back(), k.kategori < 0 ? Dunia::WARNA_SISTEM : cadangan(k.kategori))
            << (k.ucapan ? "speech " : "chat ") << k.kind;
    }
}

TEST_F(Entitas, PlayerLooksAreLoggedOnceWithTheLayersThatHaveNoSprite) {
    // The folder does not exist, so no layer finds a sprite; the log marks each such layer with a
    // question mark and leaves out layers that are not set.
    aset::QvChar karakter(std::filesystem::path("/nonexistent/pelwyn"));
    d.set_aset(nullptr, nullptr, &karakter, &efek);
    protokol::InfoEntitas e;
    e.kind = "player";
    e.id = 80;
    e.name = "Budi";
    e.armor = 3;
    e.armor_color = 1;
    e.face = 2;
    testing::internal::CaptureStdout();
    c.entity_seen.emit(e);
    c.entity_seen.emit(e);
    objek(81, 4, 5);
    objek(81, 4, 5);  // known now: no second line
    const std::string log = testing::internal::GetCapturedStdout();
    const std::string baris = "[tampilan] Budi: wajah=2/w0? badan=3/w1? \n";
    EXPECT_NE(log.find(baris), std::string::npos) << log;
    EXPECT_EQ(log.find(baris), log.rfind(baris));
    const std::string objek_baris = "[objek] mob nomor gambar 0 di 4,5\n";
    EXPECT_NE(log.find(objek_baris), std::string::npos) << log;
    EXPECT_EQ(log.find(objek_baris), log.rfind(objek_baris));
    // Without a face sprite there is no portrait, and nothing to draw of the body.
    posisi(6, 6);
    pemain(82, 6, 6);
    ASSERT_EQ(d.me_id, 82);
    // rfind with position 0 tests only the start of the line, so npos means no portrait call.
    for (const std::string& b : ui.baris) EXPECT_EQ(b.rfind("set_potret", 0), std::string::npos);
    EXPECT_TRUE(d.gambar_badan(82).kosong());
    EXPECT_TRUE(d.gambar_badan(999).kosong());
}
