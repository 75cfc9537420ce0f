// Dialog, board, trade and text messages.
#include <gtest/gtest.h>

#include "peristiwa_uji.h"
#include "protokol/baca_pesan.h"

using protokol::Bytes;
using protokol::InfoDialog;
using protokol::QvBaca;
using protokol::QvClient;
using protokol::QvKunci;
using namespace uji;

namespace {

// Feeds hand-built frames to the message readers or to a client's dispatch, then compares the
// decoded fields or the recorded event lines. The builders append data in wire order, so data[i]
// sits at frame offset i + 5, and shortening the data or the frame gives the cut cases. A Perekam
// is attached to the client before dispatch, because the events are raised during that call.
const QvKunci K = QvKunci::bawaan();

// The head of a dialog (offsets 5 to 19): form byte, npc 0x01020304, picture
// kind 3, picture 700, colour 9.
Bytes kepala(int bentuk) {
    // The head is 2 + 4 + 2 + 2 + 5 = 15 bytes, so whatever a test appends starts at offset 20.
    // Changing its size would move the fields that follow in the dialog tests.
    Bytes d = b({bentuk, 0});
    u32(d, 0x01020304);
    tambah(d, b({3, 0}));
    u16be(d, 700);
    tambah(d, b({9, 0, 0, 0, 0}));
    return d;
}

// The tail is empty unless given, so the frame ends with the last data byte. The tests for cut
// lists need that, since tail bytes would otherwise count as more data.
InfoDialog menu(const Bytes& data, Bytes ekor = {}) { return protokol::baca_dialog_menu(QvBaca(bingkai(47, data, ekor))); }

}  // namespace

// The form byte decides how the bytes after the text are read: 3 is an input, 5 a sale, 4 a
// purchase and 0 a plain menu.
TEST(PesanDialog, MenuForms) {
    Bytes tanya = kepala(3);
    teks16(tanya, "Name?");
    // Same input dialog with a preset answer after the prompt. The frame without it must still
    // give an empty answer, not an unset one.
    Bytes tanya_nilai = tanya;
    teks8(tanya_nilai, "Bob");

    InfoDialog d = menu(tanya);
    EXPECT_EQ(d.bentuk, protokol::BentukDialog::MASUKAN);
    EXPECT_EQ(d.teks, "Name?");
    EXPECT_TRUE(d.masukan);
    EXPECT_EQ(d.nilai, "");
    // No byte of the frame holds this limit; the reader supplies 76 for an input dialog. The sale
    // below leaves both the limit and the answer unset.
    EXPECT_EQ(d.batas, 76);
    EXPECT_EQ(d.npc, 0x01020304u);
    EXPECT_EQ(d.gambar_jenis, 3);
    EXPECT_EQ(d.gambar, 700);
    EXPECT_EQ(d.warna, 9);
    EXPECT_EQ(d.geser, 0);
    EXPECT_EQ(menu(tanya_nilai).nilai, "Bob");

    Bytes jual = kepala(5);
    teks16(jual, "Sell?");
    // Two bytes the test does not check, the count 2, then bag slots 1 and 5. Slots count from 1
    // on the wire and from 0 in the result, hence 0 and 4 below.
    tambah(jual, b({0, 0, 2, 1, 5}));
    d = menu(jual);
    EXPECT_EQ(d.bentuk, protokol::BentukDialog::JUAL);
    EXPECT_EQ(d.slot, (std::vector<int>{0, 4}));
    EXPECT_FALSE(d.nilai || d.batas);
    // A count larger than the bytes left ends at the frame's end.
    jual[jual.size() - 3] = 9;
    EXPECT_EQ(menu(jual).slot, (std::vector<int>{0, 4}));

    Bytes beli = kepala(4);
    teks16(beli, "Buy?");
    // Two goods are announced. One is icon (2 bytes), colour (1), price (4), then name and
    // description, each behind a length byte.
    tambah(beli, b({0, 0, 0, 2}));
    u16be(beli, 40);
    beli.push_back(1);
    u32(beli, 250);
    teks8(beli, "Bread");
    teks8(beli, "Fresh");
    u16be(beli, 41);
    beli.push_back(2);
    u32(beli, 9);
    teks8(beli, "Milk");
    beli.push_back(4);  // its description is cut
    d = menu(beli);
    EXPECT_EQ(d.bentuk, protokol::BentukDialog::BELI);
    // The second article has its icon, colour, price and name, but its description announces 4
    // bytes and has none. The whole article is dropped, not kept half filled.
    ASSERT_EQ(d.barang.size(), 1u);
    EXPECT_EQ(d.barang[0].ikon, 40);
    EXPECT_EQ(d.barang[0].warna, 1);
    EXPECT_EQ(d.barang[0].harga, 250);
    EXPECT_EQ(d.barang[0].nama, "Bread");
    EXPECT_EQ(d.barang[0].ket, "Fresh");

    Bytes pilih = kepala(0);
    teks16(pilih, "Well?");
    pilih.push_back(2);
    teks8(pilih, "Yes");
    // Two bytes follow each choice and do not reach the result. They must still be skipped, or the
    // 0 would be taken as the length of the next choice.
    tambah(pilih, b({0, 1}));
    teks8(pilih, "No");
    tambah(pilih, b({0, 2}));
    d = menu(pilih);
    EXPECT_EQ(d.bentuk, protokol::BentukDialog::MENU);
    EXPECT_EQ(d.teks, "Well?");
    EXPECT_EQ(d.menu, (std::vector<std::string>{"Yes", "No"}));

    // Shorter than 22 bytes: a menu with an empty text.
    d = protokol::baca_dialog_menu(QvBaca(bingkai_n(47, tanya, 21)));
    // The form byte still says 3, yet the length rule wins. The text's two-byte length lies at
    // offsets 20 and 21, so 21 bytes cannot hold it.
    EXPECT_EQ(d.bentuk, protokol::BentukDialog::MENU);
    EXPECT_EQ(d.teks, "");
    EXPECT_FALSE(d.masukan);
}

TEST(PesanDialog, ShiftedLayoutOnlyInFramesLongerThan60) {
    // Each row gives the frame length, the picture word at offsets 55 and 56, and the expected
    // result. In the shifted layout the kind follows from that word: 0 gives 0, 7 gives 1 and
    // 49152 (0xC000) gives 2. The last row is one byte shorter and falls back to the head: kind 1
    // from byte 11, picture 700, colour 9.
    struct {
        size_t total;
        int gambar;
        int geser, jenis, gambar_harap, warna;
    } kasus[] = {
        {61, 49152, 38, 2, 49152, 4},
        {61, 0, 38, 0, 0, 4},
        {61, 7, 38, 1, 7, 4},
        {60, 49152, 0, 1, 700, 9},
    };
    for (auto& k : kasus) {
        // The head keeps picture 700 and colour 9 while the shifted place gets other values, so
        // the result shows which of the two places was read.
        Bytes d = kepala(0);
        d[6] = 1;  // byte 11
        d[7] = 0;  // byte 12
        // 56 data bytes make a frame of exactly 61. The 60-byte case loses only the last zero, so
        // length alone separates the two layouts.
        d.resize(61 - 5, 0);
        d[54 - 5] = 1;
        // High byte first: 49152 is stored as 192 and 0.
        d[55 - 5] = (uint8_t)(k.gambar >> 8);
        d[56 - 5] = (uint8_t)k.gambar;
        d[57 - 5] = 4;
        // Opcodes 47 and 48 share the head, so both readers must choose the same layout for the
        // same bytes.
        for (int op : {47, 48}) {
            const Bytes f = bingkai_n(op, d, k.total);
            InfoDialog r = op == 47 ? protokol::baca_dialog_menu(QvBaca(f)) : protokol::baca_dialog_pesan(QvBaca(f));
            EXPECT_EQ(r.geser, k.geser) << k.total << " " << k.gambar << " op " << op;
            EXPECT_EQ(r.gambar_jenis, k.jenis) << k.total << " " << k.gambar << " op " << op;
            EXPECT_EQ(r.gambar, k.gambar_harap) << k.total << " " << k.gambar << " op " << op;
            EXPECT_EQ(r.warna, k.warna) << k.total << " " << k.gambar << " op " << op;
        }
    }
}

TEST(PesanDialog, Messages) {
    Bytes urut = kepala(2);
    tambah(urut, b({0, 0, 0, 0, 1, 0}));  // 20 to 23 not used, back, next
    teks16(urut, "Choose");
    // Here the choices follow one another directly; the two extra bytes after each choice of an
    // opcode 47 menu are absent.
    urut.push_back(2);
    teks8(urut, "Red");
    teks8(urut, "Blue");
    QvClient c{K};
    Perekam r(c);
    c.dispatch(bingkai(48, urut));
    Bytes pesan = urut;
    // Only the form byte changes from 2 to 1. The choices are still in the frame, but a plain
    // message must ignore them and return an empty menu.
    pesan[0] = 1;
    c.dispatch(bingkai(48, pesan));
    // 27 bytes end inside the text's length at offsets 26 and 27. The message is still raised,
    // with an empty text and with the back flag unset, although its byte at offset 24 is present.
    c.dispatch(bingkai_n(48, pesan, 27));
    EXPECT_EQ(r.baris, (Baris{"dialog urut", "dialog pesan", "dialog pesan"}));
    ASSERT_EQ(r.dialog.size(), 3u);
    EXPECT_EQ(r.dialog[0].teks, "Choose");
    EXPECT_TRUE(r.dialog[0].kembali);
    EXPECT_FALSE(r.dialog[0].lanjut);
    EXPECT_EQ(r.dialog[0].menu, (std::vector<std::string>{"Red", "Blue"}));
    EXPECT_EQ(r.dialog[1].teks, "Choose");
    EXPECT_TRUE(r.dialog[1].menu.empty());
    EXPECT_EQ(r.dialog[2].teks, "");
    EXPECT_FALSE(r.dialog[2].kembali);
}

TEST(PesanDialog, Boards) {
    Bytes daftar = b({1});
    // Pads up to offset 19, so that the count lands at offset 20 and the first board starts at 21.
    daftar.resize(15, 0);
    daftar.push_back(3);  // count at 20
    u16be(daftar, 1);
    teks8(daftar, "News");
    u16be(daftar, 2);
    teks8(daftar, "Trade");
    u16be(daftar, 3);  // the third board is cut
    protokol::InfoPapan p = protokol::baca_papan(QvBaca(bingkai(49, daftar, {})));
    EXPECT_EQ(p.bentuk, "daftar_papan");
    // The frame holds no such text: the reader gives the board list this fixed name.
    EXPECT_EQ(p.nama, "BULLETIN");
    ASSERT_EQ(p.daftar.size(), 2u);
    EXPECT_EQ(p.daftar[1].id, 2);
    EXPECT_EQ(p.daftar[1].judul, "Trade");
    // A 20-byte frame ends just before the count, which must give an empty list.
    EXPECT_TRUE(protokol::baca_papan(QvBaca(bingkai_n(49, daftar, 20))).daftar.empty());

    Bytes kiriman = b({4, 3});
    u16be(kiriman, 9);
    teks8(kiriman, "Mail");
    kiriman.push_back(2);
    // One post is colour, id (2 bytes), author, month, day and title. The second post below stops
    // after its author and is left out of the result.
    kiriman.push_back(5);
    u16be(kiriman, 70);
    teks8(kiriman, "Ann");
    tambah(kiriman, b({12, 31}));
    teks8(kiriman, "Hello");
    kiriman.push_back(6);
    u16be(kiriman, 71);
    teks8(kiriman, "Bob");  // month, day and title missing
    p = protokol::baca_papan(QvBaca(bingkai(49, kiriman, {})));
    EXPECT_EQ(p.bentuk, "daftar_kiriman");
    EXPECT_EQ(p.surat, true);
    EXPECT_EQ(p.boleh_tulis, true);
    EXPECT_EQ(p.boleh_hapus, true);
    EXPECT_EQ(p.papan, 9);
    EXPECT_EQ(p.nama, "Mail");
    ASSERT_EQ(p.daftar.size(), 1u);
    EXPECT_EQ(p.daftar[0].warna, 5);
    EXPECT_EQ(p.daftar[0].id, 70);
    EXPECT_EQ(p.daftar[0].penulis, "Ann");
    EXPECT_EQ(p.daftar[0].bulan, 12);
    EXPECT_EQ(p.daftar[0].tanggal, 31);
    EXPECT_EQ(p.daftar[0].judul, "Hello");

    Bytes satu = b({5, 2, 0});
    u16be(satu, 70);
    teks8(satu, "Ann");
    tambah(satu, b({12, 31}));
    teks8(satu, "Hello");
    teks16(satu, "Dear Bob");
    p = protokol::baca_papan(QvBaca(bingkai(49, satu, {})));
    EXPECT_EQ(p.bentuk, "kiriman");
    EXPECT_EQ(p.surat, true);
    EXPECT_EQ(p.boleh_tulis, true);
    EXPECT_FALSE(p.boleh_hapus);
    EXPECT_EQ(p.id, 70);
    EXPECT_EQ(p.penulis, "Ann");
    EXPECT_EQ(p.bulan, 12);
    EXPECT_EQ(p.judul, "Hello");
    EXPECT_EQ(p.isi, "Dear Bob");
    // Cuts after 3 head bytes, 2 of id, 4 of author, 2 of date, 6 of title and 1 byte of the
    // body's two-byte length. The title survives, and the body is unset rather than empty.
    Bytes tanpa_isi(satu.begin(), satu.begin() + 3 + 2 + 4 + 2 + 6 + 1);
    p = protokol::baca_papan(QvBaca(bingkai(49, tanpa_isi, {})));
    EXPECT_EQ(p.judul, "Hello");
    EXPECT_FALSE(p.isi);

    // With only the kind byte present the result keeps its defaults, even the form, although the
    // kind 5 was readable.
    p = protokol::baca_papan(QvBaca(bingkai_n(49, satu, 6)));
    EXPECT_EQ(p.bentuk, "");
    EXPECT_EQ(p.papan, 0);
}

TEST(PesanDialog, TradeSteps) {
    Bytes mulai = b({0});
    u32(mulai, 42);
    teks8(mulai, "Ann");
    u16be(mulai, 30);
    Bytes tanpa_level = b({0});
    u32(tanpa_level, 42);
    teks8(tanpa_level, "Ann");
    Bytes barang = b({2, 1, 3});
    u16be(barang, 500);
    barang.push_back(6);
    teks8(barang, "Axe");
    Bytes emas = b({3, 0});
    u32(emas, 1000);
    Bytes pesan = b({4, 7});
    teks8(pesan, "Trade cancelled.");
    // The byte at offset 5 selects the trade step. The asked slot 3 comes out as 2, while the slot
    // of an offered item stays 3. The start without a level has a single tail byte, too short for
    // the two-byte level, so it gives 0. A message without its text is still raised, which leaves
    // two spaces in the line.
    struct {
        const char* nama;
        Bytes frame;
        Baris harap;
    } kasus[] = {
        {"start", bingkai(66, mulai, {}), {"tukar_mulai 42 Ann 30"}},
        {"start without a level", bingkai(66, tanpa_level, b({1})), {"tukar_mulai 42 Ann 0"}},
        {"amount asked", bingkai(66, b({1, 3})), {"tukar_tanya_jumlah 2"}},
        {"item", bingkai(66, barang, {}), {"tukar_barang 1 3 500 6 Axe"}},
        {"gold", bingkai(66, emas, {}), {"tukar_emas 0 1000"}},
        {"byte 5 = 4", bingkai(66, pesan, {}), {"tukar_pesan Trade cancelled. 4 7"}},
        {"message without a text", bingkai_n(66, b({5, 1}), 7), {"tukar_pesan  5 1"}},
        {"6 bytes", bingkai_n(66, b({4}), 6), {}},
    };
    // A new client and recorder per row keep the lines of one case out of the next.
    for (auto& k : kasus) {
        QvClient c{K};
        Perekam r(c);
        c.dispatch(k.frame);
        EXPECT_EQ(r.baris, k.harap) << k.nama;
    }
}

TEST(PesanDialog, TextsChatSpeechPopups) {
    auto chat = [](int kind, std::string_view t) {
        Bytes d = b({kind});
        teks16(d, t);
        return bingkai(10, d);
    };
    Bytes ucap = b({1, 0, 0, 0, 0});
    // The length byte covers the line feed and what follows, so the cut to "Hi" comes from the
    // text's content and not from the frame's end.
    teks8(ucap, "Hi\nthere");
    // Bytes 20 and 10 become the pop-up's two sizes. Chat kind 8 raises the same event but carries
    // no sizes, hence 0 and 0.
    Bytes popup = b({0, 20, 10, 0});
    teks16(popup, "Welcome");
    Bytes layar = b({6});
    teks16(layar, "Level up!");
    Bytes layar_lain = layar;
    layar_lain[0] = 5;
    // A chat text that announces 9 bytes but has 2 keeps those 2, unlike a cut list entry, which
    // is dropped. Screen text needs kind 6 and its complete two-byte length; otherwise nothing is
    // raised.
    struct {
        const char* nama;
        Bytes frame;
        Baris harap;
    } kasus[] = {
        {"chat kind 8", chat(8, "Notice"), {"popup Notice 0 0"}},
        {"chat kind 3", chat(3, "Small"), {"minitext Small"}},
        {"chat kind 5", chat(5, "Hello"), {"chat 5 Hello"}},
        {"chat text cut", bingkai_n(10, b({0, 0, 9, 'a', 'b'}), 10), {"chat 0 ab"}},
        {"speech cut at a line feed", bingkai(13, ucap), {"ucapan 1 Hi"}},
        {"sized pop-up", bingkai(53, popup), {"popup Welcome 20 10"}},
        {"screen text", bingkai(88, layar), {"teks_layar Level up!"}},
        {"screen text, other kind", bingkai(88, layar_lain), {}},
        {"screen text of 7 bytes", bingkai_n(88, b({6, 0}), 7), {}},
    };
    for (auto& k : kasus) {
        QvClient c{K};
        Perekam r(c);
        c.dispatch(k.frame);
        EXPECT_EQ(r.baris, k.harap) << k.nama;
    }
}
