// The keyboard shortcuts through the real event path: key presses and their
// typed text pushed as the system sends them (the press first, its text as
// a separate event), the commands read back at the loopback map server.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "gui/widgets.h"
#include "mesin/files.h"
#include "kontrol/joystick.h"
#include "pintasan/pintasan_pc.h"
#include "sesi/antarmuka_loopback.h"
#include "support/folder_pengguna.h"
#include "gui/rich_text.h"
#include "ui/dialog.h"
#include "ui/popup.h"
#include "ui/kotak_chat.h"

namespace {

namespace key = mesin::key;
namespace keymod = mesin::keymod;

// One press as the keyboard sends it: the key, its modifiers and the text it
// types ("" for keys that type nothing).
struct Tekan {
    Tekan(int32_t k, uint16_t m = 0, std::string t = "") : kunci(k), mods(m), teks(std::move(t)) {}
    int32_t kunci;
    uint16_t mods;
    std::string teks;
};

// A printable character's press: the key code is the unshifted key.
Tekan huruf(char c) {
    if (c >= 'A' && c <= 'Z') return {c - 'A' + 'a', keymod::LSHIFT, std::string(1, c)};
    switch (c) {
        case '<': return {',', keymod::LSHIFT, "<"};
        case '>': return {'.', keymod::LSHIFT, ">"};
        case '?': return {'/', keymod::LSHIFT, "?"};
        case '"': return {'\'', keymod::LSHIFT, "\""};
        case '!': return {'1', keymod::LSHIFT, "!"};
        case ':': return {';', keymod::LSHIFT, ":"};
        default: return {c, 0, std::string(1, c)};
    }
}

constexpr int OP_MINTA_PETA = 5, OP_MINTA_STATUS = 45;

class PintasanLoopback : public AntarmukaLoopback {
protected:
    void SetUp() override {
        AntarmukaLoopback::SetUp();
        if (HasFatalFailure()) return;
        a.pasang_pintasan(u, &d.app());
    }
    void masuk() {
        masuk_dunia();
        if (HasFatalFailure()) return;
        // A bag with slots 1 and 2, one spell, some gold, one worn item.
        protokol::InfoBarang apel;
        apel.slot = 1;
        apel.nama = "Apple";
        u.set_barang(1, apel);
        protokol::InfoBarang pedang = apel;
        pedang.slot = 2;
        pedang.nama = "Sword";
        u.set_barang(2, pedang);
        protokol::InfoSihir api;
        api.nama = "Fire";
        u.set_sihir(1, api);
        emas(2000);
        protokol::StatusPenuh st;
        st.pakai.resize(3);
        st.pakai[2].nama = "Helm";
        u.isi_status_karakter(st);
        diam(5);
        peta.take();
    }
    void emas(int64_t n) {
        protokol::Stats s;
        s.gold = n;
        u.set_stats(s);
    }
    void tekan(const Tekan& t, bool ulang = false) {
        mesin::push_key(d.app(), t.kunci, t.mods, true, ulang);
        if (!t.teks.empty()) d.type_text(t.teks);
        langkah();
        if (!ulang) mesin::push_key(d.app(), t.kunci, t.mods, false);
        langkah();
    }
    void ketik(const std::string& s) {
        for (char c : s) tekan(huruf(c));
    }
    // An answer typed into the chat field, then Enter.
    void jawab(const std::string& s) {
        d.type_text(s);
        langkah();
        tekan({key::RETURN});
    }
    // The map server's commands over the next frames, less the ones the
    // client sends by itself: walking, the re-request of the map's cells,
    // and the status refresh that follows an equipment change.
    std::vector<Frame> perintah(int frame = 20) {
        std::vector<Frame> got;
        for (int i = 0; i < frame; ++i) {
            langkah();
            for (Frame& f : peta.take())
                if (f.op != OP_JALAN && f.op != OP_JALAN_KOTAK && f.op != OP_MINTA_PETA && f.op != OP_MINTA_STATUS)
                    got.push_back(std::move(f));
        }
        return got;
    }
    pintasan::PintasanPc& p() { return *a.pintasan(); }
};

std::string op_data(const std::vector<Frame>& got) {
    std::string s;
    for (const Frame& f : got) {
        s += std::to_string(f.op) + ":";
        for (size_t i = 0; i < f.data.size(); ++i) s += (i ? "," : "") + std::to_string(f.data[i]);
        s += " ";
    }
    return s;
}

TEST_F(PintasanLoopback, EveryKeyThatSendsACommandSendsExactlyThatCommand) {
    masuk();
    if (HasFatalFailure()) return;
    struct Kasus {
        std::vector<Tekan> tekan;
        std::string jawaban;  // typed into the chat afterwards, then Enter
        std::string diharap;  // "op:bytes " of every command sent
    };
    const Kasus kasus[] = {
        {{{key::F1}}, "", "67:1,255,255,255,255 "},
        {{{key::F4}}, "", "27:0,7,0 "},
        {{{key::F5}}, "", "27:0,1,0 "},
        {{{key::F6}}, "", "27:0,3,0 "},
        {{{key::F12}}, "", "27:0,9,0 "},
        {{huruf('G')}, "", "27:0,2,0 "},
        {{huruf('E')}, "", "27:0,8,0 "},
        {{{'r', keymod::LCTRL}}, "", "56: "},
        {{{',', keymod::LCTRL}}, "", "7:3 "},
        {{huruf(',')}, "", "7:0 "},
        {{huruf('<')}, "", "7:1 "},
        {{huruf('.')}, "", "7:1 "},
        {{huruf('>')}, "", "7:1 "},
        // The comma key picks up whatever character the layout gives it.
        {{{',', 0, ";"}}, "", "7:0 "},
        {{huruf('r')}, "", "27:0,0,1 "},
        {{huruf('o')}, "", "32: "},
        {{huruf('d'), huruf('b')}, "", "8:2,0 "},
        {{huruf('D'), huruf('b')}, "", "8:2,1 "},
        {{huruf('e'), huruf('a')}, "", "26:1 "},
        {{huruf('u'), huruf('b')}, "", "28:2 "},
        {{huruf('w'), huruf('b')}, "", "18:2 "},
        {{huruf('W'), huruf('a')}, "", "18:1 "},
        {{huruf('t'), huruf('b')}, "", "23:0,2 "},
        {{huruf('h'), huruf('b')}, "", "41:2,0 "},
        {{huruf('H'), huruf('a')}, "", "41:1,1 "},
        {{huruf('Z'), huruf('a')}, "", "15:1 "},
        {{huruf('1')}, "", "15:1 "},
        // The only worn item is at equipment position 2 (removal code 3).
        {{huruf('T'), huruf('a')}, "", "31:3 "},
        {{huruf('c')}, " a , b ", "48:0,1,2 "},
        {{huruf('C')}, "a,b", "48:1,1,2 "},
        {{huruf('g')}, "  Budi ", "46:4,66,117,100,105 "},
        {{huruf('H'), huruf('\\')}, "", "42:0,0,7,208 "},
        // Digits of the answer, capped at the gold held (2000).
        {{huruf('h'), huruf('\\')}, "1,500 gold", "42:0,0,5,220 "},
        {{huruf('h'), huruf('\\')}, "99999999999999999999999", "42:0,0,7,208 "},
        {{huruf('d'), huruf('\\')}, "700", "36:0,0,2,188 "},
    };
    for (const Kasus& k : kasus) {
        const std::string nama = k.tekan[0].teks.empty() ? std::to_string(k.tekan[0].kunci) : k.tekan[0].teks;
        SCOPED_TRACE(nama + (k.tekan.size() > 1 ? " " + k.tekan[1].teks : ""));
        for (const Tekan& t : k.tekan) tekan(t);
        if (!k.jawaban.empty()) jawab(k.jawaban);
        EXPECT_EQ(op_data(perintah()), k.diharap);
        EXPECT_FALSE(p().tunggu().has_value());
        u.lepas_chat();
    }
}

TEST_F(PintasanLoopback, DropThenBDropsSlotTwoAndTheDIsNotItsOwnAnswer) {
    masuk();
    if (HasFatalFailure()) return;
    TangkapStdout keluar;
    tekan(huruf('d'));
    ASSERT_EQ(p().tunggu(), pintasan::Tunggu::DROP);
    EXPECT_EQ(op_data(perintah(5)), "");
    // "?" lists the bag and keeps the wait.
    tekan(huruf('?'));
    EXPECT_EQ(p().tunggu(), pintasan::Tunggu::DROP);
    tekan(huruf('b'));
    EXPECT_EQ(op_data(perintah()), "8:2,0 ");
    const std::string log = keluar.ambil();
    EXPECT_NE(log.find("[chat] Drop what? (item letter, \\ for gold, ? for list)"), std::string::npos);
    EXPECT_NE(log.find("[chat] a: Apple"), std::string::npos);
    EXPECT_NE(log.find("[pintasan] drop huruf b (slot 2)"), std::string::npos);
    EXPECT_EQ(log.find("No item at letter d"), std::string::npos);
}

TEST_F(PintasanLoopback, AHeldKeyPromptsOnceAndIsIgnoredWhileWaiting) {
    masuk();
    if (HasFatalFailure()) return;
    TangkapStdout keluar;
    tekan(huruf('d'));
    for (int i = 0; i < 4; ++i) tekan(huruf('d'), true);  // the system's repeats of the held key
    EXPECT_EQ(p().tunggu(), pintasan::Tunggu::DROP);
    tekan(huruf('b'));
    for (int i = 0; i < 4; ++i) tekan(huruf('b'), true);
    EXPECT_EQ(op_data(perintah()), "8:2,0 ");
    // Not waiting, a held key acts once.
    tekan(huruf('o'));
    for (int i = 0; i < 3; ++i) tekan(huruf('o'), true);
    EXPECT_EQ(op_data(perintah()), "32: ");
    const std::string log = keluar.ambil();
    size_t n = 0;
    for (size_t i = log.find("Drop what?"); i != std::string::npos; i = log.find("Drop what?", i + 1)) ++n;
    EXPECT_EQ(n, 1u);
}

TEST_F(PintasanLoopback, AnswersThatEndTheWaitWithAMessage) {
    masuk();
    if (HasFatalFailure()) return;
    struct Kasus {
        std::vector<Tekan> tekan;
        bool tanpa_emas;
        bool tanpa_pakai;
        const char* pesan;
    };
    const Kasus kasus[] = {
        {{huruf('h'), huruf('\\')}, true, false, "[chat] No gold."},
        {{huruf('T')}, false, true, "[chat] No equipment worn."},
        {{huruf('T'), huruf('b')}, false, false, "[chat] No equipment at letter b."},
        {{huruf('d'), huruf('z')}, false, false, "[chat] No item at letter z."},
        {{huruf('Z'), huruf('c')}, false, false, "[chat] No spell at letter c."},
        {{huruf('d'), huruf('5')}, false, false, "[chat] Cancelled."},
        {{huruf('d'), {key::ESCAPE}}, false, false, "[chat] Cancelled."},
        {{huruf('d'), {key::F5}}, false, false, "[chat] Cancelled."},
    };
    for (const Kasus& k : kasus) {
        SCOPED_TRACE(k.pesan);
        emas(k.tanpa_emas ? 0 : 2000);
        protokol::StatusPenuh st;
        st.pakai.resize(3);
        if (!k.tanpa_pakai) st.pakai[2].nama = "Helm";
        u.isi_status_karakter(st);
        TangkapStdout keluar;
        for (const Tekan& t : k.tekan) tekan(t);
        EXPECT_FALSE(p().tunggu().has_value());
        EXPECT_EQ(op_data(perintah(5)), "");
        EXPECT_NE(keluar.ambil().find(k.pesan), std::string::npos);
    }
}

TEST_F(PintasanLoopback, ModifiersAloneKeepTheWait) {
    masuk();
    if (HasFatalFailure()) return;
    tekan(huruf('d'));
    for (int32_t k : {key::LSHIFT, key::RCTRL, key::LALT, key::LGUI, key::CAPSLOCK}) tekan({k});
    EXPECT_EQ(p().tunggu(), pintasan::Tunggu::DROP);
    tekan(huruf('A'));  // Shift+a: slot 27, empty
    EXPECT_FALSE(p().tunggu().has_value());
}

TEST_F(PintasanLoopback, InterfaceShortcuts) {
    masuk();
    if (HasFatalFailure()) return;
    // Ctrl+arrows shift the camera and do not walk.
    tekan({key::RIGHT, keymod::LCTRL});
    tekan({key::UP, keymod::LCTRL});
    EXPECT_EQ(a.world().geser_kamera, Vec2(1, -1));
    // Ctrl+R puts the camera back.
    tekan({'r', keymod::LCTRL});
    EXPECT_EQ(a.world().geser_kamera, Vec2(0, 0));
    // Alt+T switches transparent buildings.
    const bool bangunan = u.bangunan_transparan();
    tekan({'t', keymod::LALT});
    EXPECT_NE(u.bangunan_transparan(), bangunan);
    tekan({'t', keymod::LALT});
    EXPECT_EQ(u.bangunan_transparan(), bangunan);
    // F7 / F8 change the volume by a tenth.
    const double vol = u.volume();
    tekan({key::F8});
    EXPECT_NEAR(u.volume(), vol - 0.1, 1e-9);
    tekan({key::F7});
    EXPECT_NEAR(u.volume(), vol, 1e-9);
    // "?" opens the help pop-up.
    tekan(huruf('?'));
    ASSERT_TRUE(u.popup().terbuka());
    EXPECT_NE(u.popup().teks()->get_parsed_text().find("Pintasan keyboard (sama seperti client PC)"), std::string::npos);
    u.popup().tutup();
    // "a" switches auto-hunt on and off.
    tekan(huruf('a'));
    EXPECT_TRUE(a.world().buru_aktif);
    tekan(huruf('a'));
    EXPECT_FALSE(a.world().buru_aktif);
    // "'" and '"' start talking and whispering: the chat field has the keyboard.
    tekan(huruf('\''));
    EXPECT_TRUE(u.fokus_teks());
    u.lepas_chat();
    tekan({key::RETURN});
    EXPECT_TRUE(u.fokus_teks());
    u.lepas_chat();
    // "z" and a plain "=" are not shortcuts: they go on to the world.
    ke_dunia.clear();
    tekan(huruf('z'));
    tekan(huruf('='));
    size_t teks = 0;
    for (const InputEvent& e : ke_dunia) teks += e.type == InputType::Text;
    EXPECT_EQ(teks, 2u);
}

TEST_F(PintasanLoopback, LogOutAsksFirstAndExitEndsTheSession) {
    masuk();
    if (HasFatalFailure()) return;
    tekan(huruf('Q'));
    ui::PanelDialog& k = u.panel_dialog();
    ASSERT_TRUE(k.terbuka());
    EXPECT_EQ(k.teks()->get_parsed_text(), "Log out of the game?");
    ASSERT_EQ(k.tombol_pilihan().size(), 2u);
    // Cancel keeps the game.
    d.click(k.tombol_pilihan()[1]->global_rect().center());
    langkah();
    EXPECT_FALSE(k.terbuka());
    EXPECT_TRUE(a.di_dunia());
    tekan({'x', keymod::LALT});
    ASSERT_TRUE(k.terbuka());
    EXPECT_EQ(k.tombol_pilihan()[0]->text(), "Exit");
    d.click(k.tombol_pilihan()[0]->global_rect().center());
    langkah();
    EXPECT_FALSE(a.di_dunia());
    // Without a world the keys do nothing.
    tekan(huruf('d'));
    EXPECT_FALSE(p().tunggu().has_value());
}

TEST_F(PintasanLoopback, KeysDoNothingBeforeTheWorldHasAMap) {
    tekan(huruf('d'));
    tekan({key::F5});
    EXPECT_FALSE(p().tunggu().has_value());
}

TEST_F(PintasanLoopback, ScrollLockSavesTwoScreenshotsInOneSecondUnderTwoNames) {
    masuk();
    if (HasFatalFailure()) return;
    const std::filesystem::path folder = mesin::user_data_dir() / "tangkapan";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    TangkapStdout keluar;
    mesin::push_key(d.app(), key::SCROLLLOCK, 0, true);
    mesin::push_key(d.app(), key::SCROLLLOCK, 0, false);
    mesin::push_key(d.app(), key::SCROLLLOCK, 0, true);
    mesin::push_key(d.app(), key::SCROLLLOCK, 0, false);
    auto jumlah = [&] {
        size_t n = 0;
        for (const auto& f : std::filesystem::directory_iterator(folder, ec))
            n += f.path().extension() == ".png" && f.path().filename().string().rfind("pelwyn_", 0) == 0;
        return n;
    };
    ASSERT_TRUE(run_until([&] { return jumlah() == 2; }));
    diam(10);
    const std::string log = keluar.ambil();
    EXPECT_NE(log.find("[chat] Screenshot saved: " + (folder / "pelwyn_").string()), std::string::npos);
}

}  // namespace
