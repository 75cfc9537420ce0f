// The interface's events and the scripted start-up options, seen from the
// map server: which commands reach it, and when.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "support/folder_pengguna.h"
#include "mesin/files.h"
#include "mesin/log.h"
#include "mesin/settings.h"
#include "sesi/adegan_uji.h"

namespace {

[[maybe_unused]] uji::FolderPengguna* const folder_pengguna = uji::pasang_folder_pengguna("aksi_pengguna_");

// High byte first: 3221225473 is 0xC0000001 and becomes 192, 0, 0, 1.
Bytes u32(uint32_t v) { return {(uint8_t)(v >> 24), (uint8_t)(v >> 16), (uint8_t)(v >> 8), (uint8_t)v}; }
// Each braced part is a byte list of its own, so {1}, an id and {0, 2} join into seven bytes.
Bytes gabung(std::initializer_list<Bytes> bagian) {
    Bytes b;
    for (const Bytes& x : bagian) b.insert(b.end(), x.begin(), x.end());
    return b;
}

// The commands among `got` with this opcode.
std::vector<Bytes> dengan_op(const std::vector<Frame>& got, int op) {
    std::vector<Bytes> r;
    for (const Frame& f : got) {
        if (f.op == op) r.push_back(f.data);
    }
    return r;
}

class Aksi : public AdeganLoopback {
protected:
    // Raises an event, then gathers the commands with opcode `op` until
    // `n` of them arrived (or a few frames passed when n is 0).
    std::vector<Bytes> kirim(int op, size_t n, const std::function<void()>& raise) {
        raise();
        // Absence has no arrival to wait for, so frames are let pass before the record is read.
        // Taking the record empties it of the other opcodes too.
        if (n == 0) {
            diam();
            return dengan_op(peta.take(), op);
        }
        // The wait counts this opcode alone, so unrelated commands can't end it early. More than
        // `n` may come back, which is why callers compare the exact size or the whole list where
        // duplicates matter.
        return dengan_op(terima_sampai([&](const std::vector<Frame>& g) { return dengan_op(g, op).size() >= n; }),
                         op);
    }
};

}  // namespace

TEST_F(Aksi, InterfaceEventsSendTheirCommands) {
    masuk_dunia();
    // A fatal assertion inside a helper returns from that helper only, so the test has to stop
    // itself here.
    if (HasFatalFailure()) return;
    diam();
    // Drops what entering the world sent; otherwise it could be counted as the answer to the first
    // row.
    peta.take();
    const Bytes npc = u32(3221225473u);
    struct Case {
        const char* nama;
        std::function<void()> raise;
        int op;
        Bytes data;
    };
    // Chat modes 0 and 1 share opcode 14 with the mode as the first byte. Modes 2 to 4 share
    // opcode 25 with a length and a target name in front: group gives 2, "!!" and clan gives 1,
    // "!", both ignoring the name "Budi", which only the whisper uses.
    const Case cases[] = {
        {"menu", [&] { u.jawab_dialog.emit(3221225473u, {ui::BentukJawab::MENU, 2, 0, ""}); }, 57, gabung({{1}, npc, {0, 2}})},
        {"urut", [&] { u.jawab_dialog.emit(3221225473u, {ui::BentukJawab::URUT, 2, 3, ""}); }, 58,
         gabung({{2}, npc, {0, 0, 0, 2, 0, 3}})},
        {"pesan", [&] { u.jawab_dialog.emit(3221225473u, {ui::BentukJawab::PESAN, 1, 0, ""}); }, 58, gabung({{1}, npc, {0, 0, 0, 1}})},
        {"batal", [&] { u.jawab_dialog.emit(3221225473u, {ui::BentukJawab::BATAL, 0, 0, ""}); }, 57, gabung({{0}, npc})},
        {"masukan", [&] { u.jawab_dialog.emit(3221225473u, {ui::BentukJawab::MASUKAN, 0, 0, "Ayu"}); }, 57,
         gabung({{3}, npc, {0, 0, 0, 3, 'A', 'y', 'u', 0}})},
        {"speech", [&] { u.obrolan.emit("hai", 0, ""); }, 14, {0, 3, 'h', 'a', 'i', 0}},
        {"shout", [&] { u.obrolan.emit("hai", 1, ""); }, 14, {1, 3, 'h', 'a', 'i', 0}},
        {"group", [&] { u.obrolan.emit("hai", 2, "Budi"); }, 25, {2, '!', '!', 3, 'h', 'a', 'i'}},
        {"clan", [&] { u.obrolan.emit("hai", 3, "Budi"); }, 25, {1, '!', 3, 'h', 'a', 'i'}},
        {"whisper", [&] { u.obrolan.emit("hai", 4, "Budi"); }, 25, {4, 'B', 'u', 'd', 'i', 3, 'h', 'a', 'i'}},
        {"status", [&] { u.status_diminta.emit(); }, 67, gabung({{1}, u32(sesi::F1_NPC)})},
        {"cast without a target kind", [&] { u.rapal.emit(4, 5, ""); }, 15, {4}},
        {"drop all", [&] { u.buang_barang.emit(6, true); }, 8, {6, 1}},
        {"pick up", [&] { u.pungut.emit(); }, 7, {3}},
    };
    for (const Case& c : cases) {
        std::vector<Bytes> got = kirim(c.op, 1, c.raise);
        // Stops the test before got[0] is read from an empty list, and also catches a command sent
        // twice.
        ASSERT_EQ(got.size(), 1u) << c.nama;
        EXPECT_EQ(got[0], c.data) << c.nama;
    }
}

TEST_F(Aksi, CastingOnATargetNeedsOne) {
    masuk_dunia();
    if (HasFatalFailure()) return;
    diam();
    peta.take();
    // The same event is raised twice in this test. Without a target it must send nothing and leave
    // a chat message; an earlier table shows that a spell with kind 5 is sent without one.
    EXPECT_TRUE(kirim(15, 0, [&] { u.rapal.emit(2, 2, ""); }).empty());
    ASSERT_FALSE(u.chat.empty());
    EXPECT_EQ(u.chat.back().first, sesi::PESAN_PILIH_SASARAN);
    // The target is set directly in the world, without a click. The cast then carries its slot and
    // the id: 2, 0, 0, 0, 77.
    a.world().sasaran = 77;
    std::vector<Bytes> got = kirim(15, 1, [&] { u.rapal.emit(2, 2, ""); });
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], gabung({{2}, u32(77)}));
}

TEST_F(Aksi, EquipmentRemovalSendsEveryCodeThenAsksForTheStatus) {
    masuk_dunia();
    if (HasFatalFailure()) return;
    diam();
    peta.take();
    std::vector<Frame> got;
    u.lepas_semua.emit();
    got = terima_sampai([](const std::vector<Frame>& g) { return dengan_op(g, 31).size() >= 14; });
    // Built from the scene's own list, so the comparison covers the order and the count of the
    // codes as well as their values.
    std::vector<Bytes> want;
    for (int k : sesi::KODE_LEPAS) want.push_back({(uint8_t)k});
    EXPECT_EQ(dengan_op(got, 31), want);
    EXPECT_TRUE(dengan_op(got, 45).empty());
    // Stops 0.05 s short of the delay to show that the status request is still held back; the
    // second step of 0.05 s reaches it. The empty raise makes `kirim` a plain gather.
    maju(sesi::JEDA_SEGARKAN_PERLENGKAPAN - 0.05);
    EXPECT_TRUE(kirim(45, 0, [] {}).empty());
    maju(0.05);
    EXPECT_EQ(kirim(45, 1, [] {}).size(), 1u);

    // One place by its position in the list; a position outside it sends nothing.
    EXPECT_EQ(kirim(31, 1, [&] { u.lepas_slot.emit(11); }), (std::vector<Bytes>{{6}}));
    // The full removal above gave 14 codes, so the positions run from 0 to 13 and 14 is the first
    // one outside.
    EXPECT_TRUE(kirim(31, 0, [&] { u.lepas_slot.emit(14); }).empty());
}

TEST_F(Aksi, TradeCommandsNeedAPartner) {
    masuk_dunia();
    if (HasFatalFailure()) return;
    diam();
    peta.take();
    EXPECT_TRUE(kirim(74, 0, [&] { u.tukar_setuju.emit(); }).empty());
    EXPECT_TRUE(kirim(74, 0, [&] { u.tukar_batal.emit(); }).empty());
    // A cancel without a partner must not reach the interface's close call either.
    EXPECT_EQ(u.tukar_ditutup, 0);

    u.tukar_diminta.emit(88);
    EXPECT_EQ(a.tukar_lawan(), 88u);
    // The record is not emptied after the request, so the last command is compared instead of
    // demanding exactly one.
    std::vector<Bytes> got = kirim(74, 1, [&] { u.tukar_batal.emit(); });
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), gabung({{4}, u32(88)}));
    // The partner is forgotten at the cancel itself, without a reply from the server being sent by
    // this test.
    EXPECT_EQ(a.tukar_lawan(), 0u);
    EXPECT_EQ(u.tukar_ditutup, 1);
}

TEST_F(Aksi, ANumberTooLargeForItsFieldIsRefusedWithAMessage) {
    masuk_dunia();
    if (HasFatalFailure()) return;
    diam();
    // A partner is needed first, or the trade rows would send nothing for the wrong reason. The
    // record is emptied afterwards.
    u.tukar_diminta.emit(88);
    diam();
    peta.take();
    protokol::Tampilan wajah_56;
    wajah_56.wajah = 56;
    struct Case {
        const char* nama;
        std::function<void()> raise;
        int op;
        const std::vector<std::string>* pesan;  // where the player reads it
        const char* teks;
    };
    // A byte ends at 255: cut to its low eight bits, 300 would arrive as 44, a valid but wrong
    // amount. A null `pesan` means the message is looked for in the chat.
    const Case cases[] = {
        {"trade amount 300", [&] { u.tukar_jumlah.emit(3, 300); }, 74, &u.pesan_tukar_, sesi::PESAN_JUMLAH_TUKAR},
        {"trade item in slot 255", [&] { u.tukar_tambah.emit(255); }, 74, &u.pesan_tukar_, sesi::PESAN_BARANG_TUKAR},
        {"crafting 300 of a stack", [&] { u.kreasi.emit({protokol::Bahan{4, true, 300}}); }, 107, nullptr,
         sesi::PESAN_KREASI},
        {"registration with face 56", [&] { u.daftar_requested.emit("Baru", "pw", wajah_56); }, 4, &u.pesan_akun_,
         sesi::PESAN_TAMPILAN},
    };
    for (const Case& k : cases) {
        // Each row has its own capture, closed before the next begins, because googletest allows
        // only one standard output capture at a time.
        testing::internal::CaptureStdout();
        const std::vector<Bytes> got = kirim(k.op, 0, k.raise);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(got.empty()) << k.nama;
        // An empty list gives an empty text, so a missing message fails the comparison instead of
        // calling back() on nothing.
        const std::string terakhir =
            k.pesan ? (k.pesan->empty() ? "" : k.pesan->back()) : (u.chat.empty() ? "" : u.chat.back().first);
        EXPECT_EQ(terakhir, k.teks) << k.nama;
        EXPECT_NE(out.find("tidak dikirim"), std::string::npos) << k.nama << ": " << out;
    }
    EXPECT_TRUE(a.client().phase() == protokol::Phase::MAP);  // the refused registration left the session alone
    // The largest amount that fits still goes out. Slot 3 travels as 4, so the payload is 2, the
    // partner's id, 4, 255.
    EXPECT_EQ(kirim(74, 1, [&] { u.tukar_jumlah.emit(3, 255); }), (std::vector<Bytes>{gabung({{2}, u32(88), {4, 255}})}));
}

TEST_F(Aksi, ScriptedOptionsActAfterTheirDelays) {
    TangkapStdout tangkap;
    masuk_dunia({"--buang", "5", "--efek", "77", "--pilih", "2"});
    if (HasFatalFailure()) return;
    diam();
    peta.take();
    maju(3.0);  // 3 s: the effect on the own character
    EXPECT_TRUE(kirim(8, 0, [] {}).empty());
    maju(1.0);  // 4 s: one of the stack in slot 5 dropped
    // The second byte is 0 for one piece, where dropping all sends 1.
    EXPECT_EQ(kirim(8, 1, [] {}), (std::vector<Bytes>{{5, 0}}));
    maju(3.0);  // 3 s later: picked up around the player
    EXPECT_EQ(kirim(7, 1, [] {}), (std::vector<Bytes>{{3}}));

    // The first dialog with two rows or more gets its second row, once.
    const Bytes npc = u32(3221225473u);
    protokol::InfoDialog d;
    d.npc = 3221225473u;
    // A single row is below the two that the option waits for, so this dialog must not use up its
    // one answer.
    d.menu = {"Beli"};
    a.client().dialog.emit(d);
    d.menu = {"Beli", "Jual", "Pergi"};
    a.client().dialog.emit(d);
    a.client().dialog.emit(d);
    maju(1.5);
    const std::vector<Bytes> pilihan{gabung({{1}, npc, {0, 2}})};
    EXPECT_EQ(kirim(57, 1, [] {}), pilihan);
    // Leaves time for a second answer, which the repeated dialog would cause if the option acted
    // more than once.
    maju(2);
    EXPECT_TRUE(kirim(57, 0, [] {}).empty());

    std::string out = tangkap.ambil();
    for (const char* baris : {"[uji] mainkan efek 77\n", "[uji] buang isi slot 5\n",
                              "[uji] pungut barang di petak ini\n", "[uji] pilih baris 2: Jual\n"}) {
        EXPECT_NE(out.find(baris), std::string::npos) << baris << out;
    }
}

TEST_F(Aksi, SayActsAtEveryEntryAndTheOthersOnlyAtTheFirst) {
    TangkapStdout tangkap;
    masuk_dunia({"--say", "halo semua", "--buang", "2"});
    if (HasFatalFailure()) return;
    maju(3.0);
    maju(1.0);
    // One wait covers speech, attack and drop together, so their order of arrival doesn't matter.
    std::vector<Frame> got = terima_sampai([](const std::vector<Frame>& g) {
        return !dengan_op(g, 14).empty() && !dengan_op(g, 19).empty() && !dengan_op(g, 8).empty();
    });
    ASSERT_EQ(dengan_op(got, 14).size(), 1u);
    EXPECT_EQ(dengan_op(got, 19).size(), 1u);
    // A map change raises the entry again: the speech again, no second drop.
    peta.send_enc(21, {0, 10, 0, 17, 0, 19, 0, 0, 1, 'B'});
    peta.send_enc(4, {0, 3, 0, 3});
    // The new map must be in place before time moves on, since the delays of the second entry are
    // what is measured next.
    ASSERT_TRUE(run_until([&] { return a.world().map_id == 10; }));
    maju(3.0);
    maju(1.0);
    got = terima_sampai([](const std::vector<Frame>& g) { return !dengan_op(g, 19).empty(); });
    EXPECT_EQ(dengan_op(got, 14).size(), 1u);
    EXPECT_TRUE(dengan_op(got, 8).empty());
    std::string out = tangkap.ambil();
    EXPECT_NE(out.find("[uji] kirim chat: halo semua\n"), std::string::npos) << out;
    EXPECT_NE(out.find("[uji] kirim serangan\n"), std::string::npos) << out;
}

TEST_F(Aksi, DelayedActionsOfAnEndedSessionDoNothing) {
    TangkapStdout tangkap;
    masuk_dunia({"--say", "halo", "--tas", "--buang", "2", "--efek", "77"});
    if (HasFatalFailure()) return;
    diam();
    u.lepas_semua.emit();  // and the equipment refresh 0.35 s later
    u.keluar_permainan.emit();
    ASSERT_FALSE(a.di_dunia());
    // Eight seconds pass the delays seen in these tests: 0.35 s for the refresh, 3 s and 4 s for
    // the options, and 7 s for the pick-up.
    for (int i = 0; i < 8; ++i) maju(1.0);
    const std::string out = tangkap.ambil();
    EXPECT_EQ(a.client().outbox_size(), 0u);
    // rfind with position 0 matches only at the start of the line, so this rejects a recorded call
    // that begins with "buka_panel".
    for (const std::string& b : u.baris) EXPECT_NE(b.rfind("buka_panel", 0), 0u) << b;
    for (const char* baris : {"[uji] kirim chat", "[uji] kirim serangan", "[uji] buka panel tas", "[uji] buang isi",
                              "[uji] pungut", "[uji] mainkan efek"})
        EXPECT_EQ(out.find(baris), std::string::npos) << baris;
}
