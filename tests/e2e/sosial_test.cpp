// Two clients against the local server playing the social panels through
// their scripted flows: a letter from one mailbox to the other, read and
// deleted; an invitation that puts both in one group; the player list; a
// trade started from the clicked player's profile with its legend marks; an
// emote; a pop-up card.
#include "e2e/e2e_uji.h"

namespace {

constexpr const char* SKENARIO = R"({"mulai": {"peta": 1, "x": 115, "y": 44, "arah": 1}, "makhluk_diam": true})";

class E2eSosial : public E2e {
protected:
    // Budi's account, then Budi in the world.
    uji::Proses* budi_masuk(const std::vector<std::string>& opsi = {}) {
        uji::Proses& daftar = mulai_program("budi", {"--daftar", "budi", "Budi-77", "--shot",
                                                     (kerja / "daftar.png").string(), "--wait", "3"});
        EXPECT_TRUE(daftar.tunggu("[uji] balasan server: ", 15)) << daftar.keluaran();
        daftar.tunggu_selesai(20);
        uji::Proses& budi = mulai_klien("budi", "Budi-77", opsi);
        EXPECT_TRUE(budi.tunggu("[map] #1 ", 20)) << budi.keluaran();
        return &budi;
    }
};

TEST_F(E2eSosial, ALetterReachesTheOtherMailboxAndIsReadAndDeletedThere) {
    mulai_server(SKENARIO);
    if (HasFatalFailure()) return;
    uji::Proses* budi = budi_masuk();
    if (HasFailure()) return;
    uji::Proses& demo = mulai_klien("demo", "demo", {"--surat", "budi: hello", "See you at the well."});
    ASSERT_TRUE(demo.tunggu("[papan] daftar_kiriman 0 ", 25)) << demo.keluaran();
    EXPECT_TRUE(demo.tunggu("[server] Your letter is sent.", 15)) << demo.keluaran();
    EXPECT_TRUE(budi->tunggu("[server] You have a new letter from demo.", 10)) << budi->keluaran();

    uji::Proses& baca = mulai_klien("budi", "Budi-77", {"--baca-surat"});
    ASSERT_TRUE(baca.tunggu("[papan] kiriman 1 \"hello\" dari demo", 25)) << baca.keluaran();
    EXPECT_TRUE(baca.tunggu("[server] The post is deleted.", 10)) << baca.keluaran();
    EXPECT_TRUE(baca.tunggu("[papan] daftar_kiriman 0 \"Mail\": 0 baris", 10)) << baca.keluaran();
    EXPECT_TRUE(server->tunggu("budi: papan", 5)) << server->keluaran();
}

TEST_F(E2eSosial, AnInvitePutsBothInOneGroupBothListEachOtherAndAProfileStartsATrade) {
    mulai_server(SKENARIO);
    if (HasFatalFailure()) return;
    uji::Proses* budi = budi_masuk();
    if (HasFailure()) return;
    uji::Proses& demo = mulai_klien("demo", "demo", {"--undang", "budi", "--klik", "--tukar-profil", "--emosi", "3", "--say", "/popup"});
    // Both lists carry both names (the list is asked on entering the world).
    ASSERT_TRUE(demo.tunggu("[pemain] 2 online: ", 25)) << demo.keluaran();
    const std::string d = demo.keluaran();
    const size_t baris = d.find("[pemain] 2 online: ");
    const std::string daftar = d.substr(baris, d.find('\n', baris) - baris);
    EXPECT_NE(daftar.find("demo"), std::string::npos) << daftar;
    EXPECT_NE(daftar.find("budi"), std::string::npos) << daftar;
    // One group, with health bars, in both group panels.
    EXPECT_TRUE(demo.tunggu("[grup] 2 anggota: * demo HP 100%, budi HP 100%", 15)) << demo.keluaran();
    EXPECT_TRUE(budi->tunggu("[grup] 2 anggota: * demo HP 100%, budi HP 100%", 10)) << budi->keluaran();
    // The clicked player's profile, then TRADE with the profile's id.
    ASSERT_TRUE(demo.tunggu("[pemain] profil budi id=", 15)) << demo.keluaran();
    EXPECT_TRUE(demo.tunggu(", 2 tanda legenda", 1)) << demo.keluaran();
    EXPECT_TRUE(server->tunggu("demo: tukar jenis=0 mitra=", 10)) << server->keluaran();
    EXPECT_TRUE(server->tunggu("demo: emosi nomor=3", 10)) << server->keluaran();
    // "/popup" is a command to the local server, answered with a card, not speech.
    EXPECT_TRUE(demo.tunggu("[popup] ", 15)) << demo.keluaran();
    EXPECT_EQ(budi->keluaran().find("/popup"), std::string::npos) << budi->keluaran();
}

}  // namespace
