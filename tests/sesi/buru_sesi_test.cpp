// Auto-hunt in the scene root: the HUD's request, the server's notices read
// before they are shown, the stats event's critical stop, an entity that
// leaves, the end of a session, and the "--buru [LOOK]" option.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "support/folder_pengguna.h"
#include "sesi/adegan_uji.h"

namespace {

[[maybe_unused]] uji::FolderPengguna* const folder_pengguna = uji::pasang_folder_pengguna("buru_pengguna_");

// The stand-in interface, telling the test when a notice is shown.
class AntarmukaBuru : public uji::AntarmukaSesi {
public:
    std::function<void(const std::string&)> saat_minitext;
    void tampilkan_minitext(const std::string& t) override {
        if (saat_minitext) saat_minitext(t);
        AntarmukaSesi::tampilkan_minitext(t);
    }
};

bool ada_chat(const uji::AntarmukaSesi& u, const std::string& teks) {
    for (const auto& [t, w] : u.chat)
        if (t == teks) return true;
    return false;
}

class BuruSesi : public AdeganDengan<AntarmukaBuru> {
protected:
    // In the world (map 9, 17 x 19, on (2, 3)) with a creature two tiles east
    // and Fire Bolt in the first hotbar cell.
    void siapkan(std::vector<std::string> opsi = {}) {
        masuk_dunia(std::move(opsi));
        if (HasFatalFailure()) return;
        dunia::SihirHotbar s;
        s.slot = 1;
        s.sihir = {2, "Fire Bolt", ""};
        u.hotbar = {s};
        protokol::InfoEntitas e;
        e.kind = "mob";
        e.id = 700;
        e.x = 4;
        e.y = 3;
        e.look = 7;
        a.client().entity_seen.emit(e);
    }
};

}  // namespace

TEST_F(BuruSesi, TheHudRequestHuntsAndANoticeIsReadBeforeItIsShown) {
    TangkapStdout tangkap;
    siapkan();
    if (HasFatalFailure()) return;
    u.buru_requested.emit(true);
    EXPECT_TRUE(a.buru().aktif());
    EXPECT_TRUE(ada_chat(u, dunia::Buru::PESAN_ON));
    // The first step casts on the creature.
    const auto got = terima_sampai([](const std::vector<Frame>& g) {
        for (const Frame& f : g)
            if (f.op == 15) return true;
        return false;
    });
    ASSERT_TRUE(a.buru().menunggu_balasan());
    EXPECT_EQ(a.buru().sasaran(), 700u);
    double ditolak_saat_tampil = -1;
    u.saat_minitext = [&](const std::string&) { ditolak_saat_tampil = a.buru().ditolak_sampai(1); };
    a.client().minitext.emit("Not enough mana.");
    EXPECT_GT(ditolak_saat_tampil, mesin::Clock::seconds());
    EXPECT_EQ(u.minitext.back(), "Not enough mana.");
    // The creature leaves: no longer hunted.
    a.client().entity_gone.emit(700);
    EXPECT_EQ(a.buru().sasaran(), 0u);
    u.buru_requested.emit(false);
    EXPECT_FALSE(a.buru().aktif());
    EXPECT_TRUE(ada_chat(u, dunia::Buru::PESAN_OFF));
    const std::string out = tangkap.ambil();
    EXPECT_NE(out.find("[buru] sihir otomatis: Fire Bolt (slot 1)"), std::string::npos) << out;
    EXPECT_NE(out.find("[buru] Fire Bolt ditolak server, dilewati 30 detik (Not enough mana.)"), std::string::npos)
        << out;
}

TEST_F(BuruSesi, EveryStatsEventChecksForCriticalHealth) {
    siapkan();
    if (HasFatalFailure()) return;
    u.buru_requested.emit(true);
    protokol::Stats s;
    s.hp = 100;
    s.max_hp = 100;
    a.client().stats.emit(s);
    EXPECT_TRUE(a.buru().aktif());
    protokol::Stats t;
    t.hp = 10;  // the maximum is known from before
    a.client().stats.emit(t);
    EXPECT_FALSE(a.buru().aktif());
    EXPECT_TRUE(ada_chat(u, "Auto Hunt stopped: HP critical (10/100)."));
}

TEST_F(BuruSesi, TheEndOfASessionTurnsItOffWithItsMessage) {
    siapkan();
    if (HasFatalFailure()) return;
    u.buru_requested.emit(true);
    u.chat.clear();
    u.keluar_permainan.emit();
    EXPECT_FALSE(a.buru().aktif());
    EXPECT_FALSE(a.world().buru_aktif);
    EXPECT_TRUE(ada_chat(u, dunia::Buru::PESAN_OFF));
}

TEST_F(BuruSesi, TheOptionSwitchesOnAfterThreeSecondsWithItsLook) {
    struct Kasus {
        std::vector<std::string> opsi;
        int look;
    } kasus[] = {{{"--buru", "7"}, 7}, {{"--buru"}, -1}, {{"--buru", "--tas"}, -1}, {{"--buru", "x7"}, -1}};
    for (const Kasus& k : kasus) {
        sesi::Adegan adegan{u, u};
        std::vector<std::string> args = k.opsi;
        adegan.mulai(args, nullptr);
        EXPECT_EQ(adegan.buru().look(), k.look) << k.opsi.back();
    }
    siapkan({"--buru", "7"});
    if (HasFatalFailure()) return;
    maju(2.9);
    EXPECT_FALSE(a.buru().aktif());
    maju(0.2);
    EXPECT_TRUE(a.buru().aktif());
}
