// The dialog panel's rules that need no window: cleaning server text, the
// table-menu test, and the answer each form gives.
#include <gtest/gtest.h>

#include "protokol/net.h"
#include "ui/dialog_aturan.h"

namespace {

using protokol::QvClient;
using ui::BentukJawab;
using ui::BentukTampil;

// Checks three groups of pure functions with tables: the cleaning of server text, the guess
// whether menu rows form a table, and the answer sent for a choice or a cancel. In the text rows a
// tag starts at the last angle before its end, so "<<b>x" keeps the first one. Breaks become line
// ends before the ends are trimmed, which is why a lone "<br>" gives an empty text.
TEST(RapikanTeks, DropsMatchedTagsKeepsALoneAngleAndBreaksLines) {
    struct Kasus {
        const char* masuk;
        const char* keluar;
    } kasus[] = {
        {"Hello<br>traveller", "Hello\r\ntraveller"},
        {"one<BR>two", "one\r\ntwo"},
        {"a <b>bold</b> word", "a bold word"},
        {"HP < 50", "HP < 50"},
        {"HP < 50 and <b>MP</b>", "HP < 50 and MP"},
        {"<<b>x", "<x"},
        {"ends with <", "ends with <"},
        {"[b]literal[/b]", "[b]literal[/b]"},
        {"  <i></i> padded \r\n ", "padded"},
        {"<br>", ""},
        {"", ""},
        {"a > b", "a > b"},
    };
    for (const Kasus& k : kasus) EXPECT_EQ(ui::rapikan_teks(k.masuk), k.keluar) << k.masuk;
}

TEST(MenuTabel, AnyRowWithATableMarkMakesATable) {
    EXPECT_FALSE(ui::menu_tabel({}));
    // One leading space or a plus sign before a word is still an ordinary menu row.
    EXPECT_FALSE(ui::menu_tabel({"Buy", " Sell", "+ more"}));
    // The marked row comes second, so the test must look past the first row.
    for (const char* tanda : {"  Sword   100", "+=====+", "+-----+", "| a | b |"})
        EXPECT_TRUE(ui::menu_tabel({"Buy", tanda})) << tanda;
}

TEST(JawabanDialog, EachFormAnswersAChoiceAndACancelInItsOwnWay) {
    struct Kasus {
        BentukTampil bentuk;
        int n;
        BentukJawab jawab;
        int nilai, menu;
    } pilih[] = {
        {BentukTampil::MENU, 2, BentukJawab::MENU, 2, 0},
        {BentukTampil::URUT, 3, BentukJawab::URUT, QvClient::DIALOG_LANJUT, 3},
        {BentukTampil::PESAN, QvClient::DIALOG_LANJUT, BentukJawab::PESAN, QvClient::DIALOG_LANJUT, 0},
        {BentukTampil::PESAN, QvClient::DIALOG_KEMBALI, BentukJawab::PESAN, QvClient::DIALOG_KEMBALI, 0},
    };
    for (const Kasus& k : pilih) {
        // An ordered list sends the choice in menu and "continue" in nilai, so row 3 gives
        // DIALOG_LANJUT and 3. A plain menu sends the choice in nilai and leaves menu at 0.
        const ui::JawabanDialog j = ui::jawaban_pilihan(k.bentuk, k.n);
        EXPECT_EQ(j.bentuk, k.jawab) << (int)k.bentuk;
        EXPECT_EQ(j.nilai, k.nilai) << (int)k.bentuk;
        EXPECT_EQ(j.menu, k.menu) << (int)k.bentuk;
    }
    struct Batal {
        BentukTampil bentuk;
        BentukJawab jawab;
        int nilai;
    } batal[] = {
        {BentukTampil::MENU, BentukJawab::BATAL, 0},  {BentukTampil::MASUKAN, BentukJawab::BATAL, 0},
        {BentukTampil::BELI, BentukJawab::BATAL, 0},  {BentukTampil::JUAL, BentukJawab::BATAL, 0},
        {BentukTampil::URUT, BentukJawab::URUT, QvClient::DIALOG_KELUAR},
        {BentukTampil::PESAN, BentukJawab::PESAN, QvClient::DIALOG_KELUAR},
    };
    for (const Batal& k : batal) {
        const auto j = ui::jawaban_batal(k.bentuk);
        // The answer is optional, so the loop stops here before an empty one is read.
        ASSERT_TRUE(j) << (int)k.bentuk;
        EXPECT_EQ(j->bentuk, k.jawab) << (int)k.bentuk;
        EXPECT_EQ(j->nilai, k.nilai) << (int)k.bentuk;
        EXPECT_EQ(j->menu, 0) << (int)k.bentuk;
    }
    // These two forms have no answer to a cancel, so the result is empty and not a BATAL answer.
    EXPECT_FALSE(ui::jawaban_batal(BentukTampil::PILIHAN));
    EXPECT_FALSE(ui::jawaban_batal(BentukTampil::TEKS));
}

}  // namespace
