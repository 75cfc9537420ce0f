// Character, inventory and social messages: numbers, full status, bag and
// spell slots, timers, the player list, the group and the searched profile.
#include <gtest/gtest.h>

#include "peristiwa_uji.h"
#include "protokol/baca_pesan.h"

using protokol::Bytes;
using protokol::QvBaca;
using protokol::QvClient;
using protokol::QvKunci;
using namespace uji;

namespace {

// Builds complete character messages field by field, then sends them through a client or straight
// to a reader. Many cases then cut the data at a chosen byte, to separate optional fields from
// required ones and to show when a list entry is dropped. The last part builds a profile whose
// sections lie at varying places, so the reader has to find them with the help of the id clicked
// before.
const QvKunci K = QvKunci::bawaan();

// A worn item as the full status and the profile carry it.
void pakai(Bytes& d, int ikon, int warna, std::string_view nama, std::string_view asli, uint32_t dura) {
    // An item with empty texts takes 10 bytes: 2 icon, 1 colour, 2 length bytes, 4 durability and
    // 1 closing zero. The cut lengths in the full status test count on this.
    u16be(d, ikon);
    d.push_back((uint8_t)warna);
    teks8(d, nama);
    teks8(d, asli);
    u32(d, dura);
    d.push_back(0);
}

}  // namespace

TEST(PesanKarakter, NumbersHoldOnlyTheKeysOfPresentBlocks) {
    QvClient c{K};
    Perekam r(c);
    // Flag 32 announces one block of two four-byte numbers, hp and mp.
    Bytes d = b({32});
    u32(d, 500);
    u32(d, 70);
    c.dispatch(bingkai(8, d));
    ASSERT_EQ(r.stats.size(), 1u);
    const protokol::Stats& s = r.stats[0];
    EXPECT_EQ(s.hp, 500);
    EXPECT_EQ(s.mp, 70);
    // Fields of blocks that were not sent must be unset, not 0; otherwise a message with only hp
    // and mp would look as if it cleared level, gold and the rest.
    EXPECT_FALSE(s.level || s.max_hp || s.max_mp || s.ac || s.exp || s.gold || s.exp_persen || s.setting ||
                 s.negara || s.totem || s.might || s.will || s.grace || s.maks_tas);

    // 64 and 8: the gold block follows the 29-byte block at once.
    Bytes e = b({64 + 8});
    // Indexes count from the start of this block. The four-byte maxima are set through their
    // lowest byte, so 100 at index 8 is the value of bytes 5 to 8.
    Bytes blok(29, 0);
    blok[1] = 2;     // negara
    blok[2] = 3;     // totem
    blok[4] = 41;    // level
    blok[8] = 100;   // max_hp (5..8)
    blok[12] = 50;   // max_mp (9..12)
    blok[13] = 7;    // might
    blok[14] = 8;    // will
    blok[17] = 9;    // grace
    // Read as a signed byte: 254 - 256 = -2.
    blok[20] = 254;  // ac, signed
    blok[28] = 60;   // maks_tas
    tambah(e, blok);
    u32(e, 123456);             // gold
    tambah(e, b({55, 0, 0, 0, 0, 0, 0, 0}));  // exp_persen, 7 bytes not used
    u32(e, 16);                 // setting
    c.dispatch(bingkai(8, e));
    ASSERT_EQ(r.stats.size(), 2u);
    const protokol::Stats& t = r.stats[1];
    EXPECT_EQ(t.negara, 2);
    EXPECT_EQ(t.totem, 3);
    EXPECT_EQ(t.level, 41);
    EXPECT_EQ(t.max_hp, 100);
    EXPECT_EQ(t.max_mp, 50);
    EXPECT_EQ(t.might, 7);
    EXPECT_EQ(t.will, 8);
    EXPECT_EQ(t.grace, 9);
    EXPECT_EQ(t.ac, -2);
    EXPECT_EQ(t.maks_tas, 60);
    EXPECT_EQ(t.gold, 123456);
    EXPECT_EQ(t.exp_persen, 55);
    EXPECT_EQ(t.setting, 16);
    // The flags were 64 and 8 only, so hp and exp stay unset and nothing remains from the first
    // message.
    EXPECT_FALSE(t.hp || t.exp);

    // Without its flags byte the message raises nothing.
    c.dispatch(bingkai_n(8, {}, 5));
    EXPECT_EQ(r.stats.size(), 2u);
}

TEST(PesanKarakter, FullStatusClassFirstThenTheRecord) {
    // The armour class is signed, so 251 gives -5. The other two numbers are positive here.
    Bytes d = b({251, 10, 20});
    teks8(d, "Clan");
    teks8(d, "Elder");
    teks8(d, "Sir");
    teks8(d, "Ana");
    d.push_back(1);
    u32(d, 12345);
    teks8(d, "Wizard");
    pakai(d, 300, 2, "Staff", "staff", 900);
    // The list has 14 places, and empty ones are sent too. Leaving them out would move the trade
    // flag and the legend behind them.
    for (int i = 1; i < 14; ++i) pakai(d, 0, 0, "", "", 0);
    tambah(d, b({1, 0}));
    // Number of legend marks; each one is two single bytes and a text.
    u16be(d, 2);
    tambah(d, b({4, 5}));
    teks8(d, "Hero");
    tambah(d, b({6, 7}));
    teks8(d, "Brave");
    QvClient c{K};
    Perekam r(c);
    const Bytes f = bingkai(57, d);
    c.dispatch(f);
    // One message raises two events, and the class must come before the full record.
    EXPECT_EQ(r.baris, (Baris{"kelas Wizard", "status_penuh"}));
    ASSERT_EQ(r.status.size(), 1u);
    const protokol::StatusPenuh& s = r.status[0];
    EXPECT_EQ(s.ac, -5);
    EXPECT_EQ(s.dam, 10);
    EXPECT_EQ(s.hit, 20);
    EXPECT_EQ(s.klan, "Clan");
    EXPECT_EQ(s.gelar_klan, "Elder");
    EXPECT_EQ(s.gelar, "Sir");
    EXPECT_EQ(s.pasangan, "Ana");
    EXPECT_EQ(s.boleh_grup, true);
    EXPECT_EQ(s.tnl, 12345);
    EXPECT_EQ(s.kelas, "Wizard");
    ASSERT_EQ(s.pakai.size(), 14u);
    EXPECT_EQ(s.pakai[0].ikon, 300);
    EXPECT_EQ(s.pakai[0].warna, 2);
    EXPECT_EQ(s.pakai[0].nama, "Staff");
    EXPECT_EQ(s.pakai[0].asli, "staff");
    EXPECT_EQ(s.pakai[0].dura, 900);
    EXPECT_EQ(s.boleh_tukar, true);
    EXPECT_EQ(s.legenda, (std::vector<protokol::TandaLegenda>{{4, 5, "Hero"}, {6, 7, "Brave"}}));

    // The same reader on its own, and on shortened frames.
    const protokol::StatusPenuh sendiri = QvClient::parse_status_penuh(f);
    EXPECT_EQ(sendiri.kelas, "Wizard");
    EXPECT_EQ(sendiri.legenda.size(), 2u);

    const protokol::StatusPenuh pendek = QvClient::parse_status_penuh(bingkai_n(57, d, 7));
    // Two data bytes are present, so the byte for ac is there, but the three numbers are taken
    // together or not at all.
    EXPECT_FALSE(pendek.ac || pendek.boleh_grup || pendek.boleh_tukar);

    // Ending within the five bytes after the texts: no group flag, no class.
    const protokol::StatusPenuh tanpa = QvClient::parse_status_penuh(bingkai_n(57, d, 5 + 3 + 19 + 4));
    // The frame holds 3 numbers, 19 bytes of texts (5 + 6 + 4 + 4) and 4 of the 5 bytes for group
    // flag and tnl. The flag's byte is present and still stays unset, because the five belong
    // together.
    EXPECT_EQ(tanpa.pasangan, "Ana");
    EXPECT_FALSE(tanpa.boleh_grup || tanpa.tnl);
    EXPECT_EQ(tanpa.kelas, "");
    Perekam r2(c);
    c.dispatch(bingkai_n(57, d, 5 + 3 + 19 + 4));
    // The short frame still raises both events, the first with an empty class.
    EXPECT_EQ(r2.baris, (Baris{"kelas ", "status_penuh"}));

    // A worn list cut in its fifth item: four items, and no trade flag.
    Bytes potong(d.begin(), d.begin() + 3 + 19 + 5 + 7 + 20 + 3 * 10 + 3);
    const protokol::StatusPenuh cut = QvClient::parse_status_penuh(bingkai(57, potong, {}));
    // The cut keeps the Staff entry of 20 bytes, three empty ones of 10 and 3 bytes of the fifth.
    // That last part is dropped, and reading must not go on to the trade flag.
    EXPECT_EQ(cut.pakai.size(), 4u);
    EXPECT_FALSE(cut.boleh_tukar);
}

TEST(PesanKarakter, BagItemStackRule) {
    // Stack byte 0 leaves the decision to the name: "Arrow [5]" stacks and "Arrow" does not. 1
    // means stacked without such a name, and 2 means not stacked despite it. Without the byte the
    // item does not stack, even with the bracket in its name.
    struct {
        const char* nama;
        int tumpuk;  // -1: the frame ends before the stack byte
        bool harap;
    } kasus[] = {{"Arrow [5]", 0, true}, {"Arrow [5]", 2, false}, {"Arrow", 1, true},
                 {"Arrow", 0, false},    {"Arrow [5]", -1, false}};
    for (auto& k : kasus) {
        Bytes d = b({3});
        u16be(d, 0x1234);
        d.push_back(9);
        teks8(d, k.nama);
        teks8(d, "arrow");
        u32(d, 5);
        // When the case is -1 the frame ends after the amount, so the durability falls back to 0
        // and the owner to an empty text.
        if (k.tumpuk >= 0) {
            d.push_back((uint8_t)k.tumpuk);
            u32(d, 77);
            d.push_back(0);
            teks8(d, "Ann");
        }
        QvClient c{K};
        Perekam r(c);
        c.dispatch(bingkai(15, d, {}));
        ASSERT_EQ(r.barang.size(), 1u) << k.nama << k.tumpuk;
        // The slot's content is optional because removals go through the same event with none in
        // it. It has to be checked before it is read.
        ASSERT_TRUE(r.barang[0]);
        const protokol::InfoBarang& i = *r.barang[0];
        EXPECT_EQ(i.bertumpuk, k.harap) << k.nama << k.tumpuk;
        EXPECT_EQ(i.slot, 3);
        EXPECT_EQ(i.icon, 0x1234);
        EXPECT_EQ(i.color, 9);
        EXPECT_EQ(i.asli, "arrow");
        EXPECT_EQ(i.jumlah, 5);
        EXPECT_EQ(i.dura, k.tumpuk >= 0 ? 77 : 0);
        EXPECT_EQ(i.pemilik, k.tumpuk >= 0 ? "Ann" : "");
    }
}

TEST(PesanKarakter, BagItemDefaultsAndRemovals) {
    // Slot 4, icon 1 and colour 2, followed by the name alone. The second text comes out empty,
    // and the amount defaults to 1 instead of 0.
    Bytes d = b({4, 0, 1, 2});
    teks8(d, "Apple");
    std::optional<protokol::InfoBarang> i = protokol::baca_barang(QvBaca(bingkai(15, d, {})));
    ASSERT_TRUE(i);
    EXPECT_EQ(i->nama, "Apple");
    EXPECT_EQ(i->asli, "");
    EXPECT_EQ(i->jumlah, 1);
    EXPECT_FALSE(i->bertumpuk);

    QvClient c{K};
    Perekam r(c);
    c.dispatch(bingkai(16, b({4})));
    c.dispatch(bingkai(24, b({6})));
    // Without a slot byte there is nothing to clear, so no event may follow; a default of 0 would
    // empty a wrong slot.
    c.dispatch(bingkai_n(16, {}, 5));
    EXPECT_EQ(r.baris, (Baris{"item_slot 4 none", "spell_slot 6 none"}));
}

TEST(PesanKarakter, SpellsAndTimers) {
    Bytes sihir = b({2, 1});
    teks8(sihir, "Fire");
    teks8(sihir, "Whom?");
    // The question is left out entirely. The spell is still raised, with an empty question.
    Bytes tanpa_tanya = b({3, 0});
    teks8(tanpa_tanya, "Heal");
    Bytes aether = b({0, 12});
    u32(aether, 90);
    Bytes durasi;
    teks8(durasi, "Shield");
    u32(durasi, 30);
    Bytes durasi_pendek;
    teks8(durasi_pendek, "Shield");
    QvClient c{K};
    Perekam r(c);
    c.dispatch(bingkai(23, sihir));
    c.dispatch(bingkai(23, tanpa_tanya, {}));
    c.dispatch(bingkai(63, aether));
    c.dispatch(bingkai(58, durasi));
    // After the name only two tail bytes are left, while the time needs four. No event comes, so
    // five messages give four lines.
    c.dispatch(bingkai(58, durasi_pendek, b({1, 2})));
    EXPECT_EQ(r.baris, (Baris{"spell_slot 2 Fire", "spell_slot 3 Heal", "aether 12 90", "durasi Shield 30"}));
    ASSERT_EQ(r.sihir.size(), 2u);
    EXPECT_EQ(r.sihir[0]->jenis, 1);
    EXPECT_EQ(r.sihir[0]->tanya, "Whom?");
    EXPECT_EQ(r.sihir[1]->tanya, "");
}

TEST(PesanKarakter, PlayerList) {
    Bytes d;
    u16be(d, 3);
    tambah(d, b({0, 0, 0}));
    // The second byte holds two values: 0x3A gives mark 3 from the high half and icon 10 from the
    // low half.
    tambah(d, b({3, 0x3A, 1, 5}));
    teks8(d, "Ann");
    tambah(d, b({1, 0, 0, 2}));
    teks8(d, "Bob");
    tambah(d, b({2, 0x11, 0}));  // the third entry is cut
    QvClient c{K};
    Perekam r(c);
    c.dispatch(bingkai(54, d, {}));
    // 9 bytes end inside the five bytes before the first entry. The event must still come, with an
    // empty list, and not be skipped.
    c.dispatch(bingkai_n(54, d, 9));
    ASSERT_EQ(r.pemain.size(), 2u);
    ASSERT_EQ(r.pemain[0].size(), 2u);
    const protokol::EntriPemain& e = r.pemain[0][0];
    EXPECT_EQ(e.path, 3);
    EXPECT_STREQ(protokol::KELOMPOK_PATH[(size_t)e.path], "MAGE");
    EXPECT_EQ(e.mark, 3);
    EXPECT_EQ(e.ikon, 10);
    EXPECT_EQ(e.hunter, 1);
    EXPECT_EQ(e.warna, 5);
    EXPECT_EQ(e.nama, "Ann");
    EXPECT_EQ(r.pemain[0][1].nama, "Bob");
    EXPECT_TRUE(r.pemain[1].empty());  // shorter than 10 bytes: an empty list
}

TEST(PesanKarakter, GroupListAndUpdate) {
    auto anggota = [](Bytes& d, uint32_t id, std::string_view nama, bool ketua, size_t blok = 35) {
        u32(d, id);
        teks8(d, nama);
        // The member's block has a fixed 35 bytes: the leader flag at index 0 and four big-endian
        // numbers in the last 16 bytes. With blok at 34 the last byte of mp is missing.
        Bytes bl(35, 0);
        bl[0] = ketua ? 1 : 0;
        bl[22] = 100;  // hp_maks (19..22)
        bl[26] = 80;   // hp
        bl[30] = 50;   // mp_maks
        bl[34] = 40;   // mp
        bl.resize(blok);
        tambah(d, bl);
    };
    Bytes d = b({2, 2});
    anggota(d, 11, "Ann", true);
    anggota(d, 12, "Bob", false, 34);  // its block is cut
    // Kind 3 updates a single member: id, name, then the current hp and mp without their maxima.
    Bytes u = b({3});
    u32(u, 11);
    teks8(u, "Ann");
    u32(u, 75);
    u32(u, 33);
    QvClient c{K};
    Perekam r(c);
    c.dispatch(bingkai(99, d, {}));
    c.dispatch(bingkai(99, u, {}));
    c.dispatch(bingkai(99, Bytes(u.begin(), u.end() - 1), {}));  // mp cut: nothing
    c.dispatch(bingkai(99, b({7, 1, 2, 3, 4, 5, 6})));
    // Four messages, two lines: the cut member is left out of the list, the cut update is dropped
    // whole, and kind 7 is ignored.
    EXPECT_EQ(r.baris, (Baris{"grup_daftar 1", "grup_update 11 Ann 75 33"}));
    ASSERT_EQ(r.grup.size(), 1u);
    const protokol::AnggotaGrup& a = r.grup[0][0];
    EXPECT_EQ(a.id, 11u);
    EXPECT_EQ(a.nama, "Ann");
    EXPECT_TRUE(a.ketua);
    EXPECT_EQ(a.hp_maks, 100);
    EXPECT_EQ(a.hp, 80);
    EXPECT_EQ(a.mp_maks, 50);
    EXPECT_EQ(a.mp, 40);
}

// --- the searched player profile -----------------------------------------------

namespace {

// Four different bytes that do not occur in a row in the texts or the filler, so the search meets
// this id only where a test places it.
const uint32_t KLIK = 0x0A0B0C0D;

struct Profil {
    int isian = 44;            // bytes between the texts and the worn items
    bool id_di_isian = false;  // the clicked id also occurs earlier
    bool blok_legenda = false;  // a two-byte-length block and a text before the legend
};

Bytes profil(const Profil& p) {
    Bytes d;
    // Fixed order: title, clan, clan title, class, name.
    for (const char* t : {"Sir", "Kln", "Elder", "Mage", "Sri"}) teks8(d, t);
    Bytes isian((size_t)p.isian, 0x20);
    // Puts a second copy of the id at 2 to 5 of the filler, followed by 0, 1 where the real one
    // has 1, 0. Anchoring on the wrong copy would swap the group and trade flags and so fail the
    // test.
    if (p.id_di_isian) {
        Bytes id;
        u32(id, KLIK);
        std::copy(id.begin(), id.end(), isian.begin() + 2);
        isian[6] = 0;
        isian[7] = 1;
    }
    tambah(d, isian);
    pakai(d, 100, 1, "Sword", "sword", 50);
    pakai(d, 0, 0, "", "", 0);
    // The first text is empty, so the slot must show the second one, "Cap".
    pakai(d, 5, 3, "", "Cap", 9);
    for (int i = 3; i < 14; ++i) pakai(d, 0, 0, "", "", 0);
    teks8(d, "Wears a sword\nand a cap");
    // The anchor: the clicked id lies right after the equipment text and right before the two
    // flags.
    u32(d, KLIK);
    tambah(d, b({1, 0, 9, 9, 9}));
    if (p.blok_legenda) {
        // A two-byte length of 3 and its three bytes, then a short text. The reader has to get
        // past both to reach the legend count.
        tambah(d, b({0, 3, 0, 0, 0}));
        teks8(d, "x");
    }
    u16be(d, 2);
    tambah(d, b({3, 4}));
    teks8(d, "Hero");
    tambah(d, b({5, 6}));
    teks8(d, "Brave");
    return d;
}

protokol::InfoPemain dari_klien(const Bytes& data, uint32_t klik) {
    QvClient c{K};
    // The profile is searched for the id of the last click, so the click has to come before the
    // message.
    c.send_klik(klik);
    Perekam r(c);
    c.dispatch(bingkai(52, data));
    EXPECT_EQ(r.info.size(), 1u);
    // A failed EXPECT does not end the function, and ASSERT cannot be used where a value is
    // returned. An empty record therefore stands in, instead of reading past an empty list.
    return r.info.empty() ? protokol::InfoPemain{} : r.info[0];
}

}  // namespace

TEST(PesanKarakter, ProfileFoundBySearching) {
    struct {
        const char* nama;
        Profil p;
    } kasus[] = {{"plain", {}},
                 {"items start one byte early", {43, false, false}},
                 {"items start two bytes late", {46, false, false}},
                 {"clicked id twice: the later one anchors", {44, true, false}},
                 {"legend behind a block and a text", {44, false, true}}};
    for (auto& k : kasus) {
        const protokol::InfoPemain i = dari_klien(profil(k.p), KLIK);
        EXPECT_EQ(i.gelar, "Sir") << k.nama;
        EXPECT_EQ(i.klan, "Kln") << k.nama;
        EXPECT_EQ(i.gelar_klan, "Elder") << k.nama;
        EXPECT_EQ(i.kelas, "Mage") << k.nama;
        EXPECT_EQ(i.nama, "Sri") << k.nama;
        EXPECT_EQ(i.id, KLIK) << k.nama;
        EXPECT_TRUE(i.boleh_grup) << k.nama;
        EXPECT_FALSE(i.boleh_tukar) << k.nama;
        EXPECT_EQ(i.perlengkapan, "Wears a sword\nand a cap") << k.nama;
        // Slot numbers are positions in the list of 14. Position 1 is empty and skipped, and the
        // cap keeps number 2.
        EXPECT_EQ(i.slot, (std::vector<protokol::SlotPemain>{{0, 100, 1, "Sword"}, {2, 5, 3, "Cap"}})) << k.nama;
        EXPECT_EQ(i.legenda, (std::vector<protokol::TandaLegenda>{{3, 4, "Hero"}, {5, 6, "Brave"}})) << k.nama;
    }
}

TEST(PesanKarakter, ProfileWithoutAnAnchorOrARightStart) {
    // Another id than the one clicked: the texts only.
    const protokol::InfoPemain lain = dari_klien(profil({}), KLIK + 1);
    EXPECT_EQ(lain.nama, "Sri");
    // The id is off by one, so no anchor is found. What depends on it keeps its defaults, while
    // the texts at the front are read without it.
    EXPECT_EQ(lain.id, 0u);
    EXPECT_FALSE(lain.boleh_grup);
    EXPECT_TRUE(lain.slot.empty() && lain.legenda.empty() && lain.perlengkapan.empty());

    // Worn items at none of the tried starts: no slots, the rest still found.
    const protokol::InfoPemain geser = dari_klien(profil({48, false, false}), KLIK);
    EXPECT_EQ(geser.id, KLIK);
    EXPECT_TRUE(geser.slot.empty());
    EXPECT_EQ(geser.perlengkapan, "Wears a sword\nand a cap");
    // With 48 filler bytes the items lie outside the tried starts, which include 43, 44 and 46.
    // The equipment text and the legend do not depend on finding them.
    EXPECT_EQ(geser.legenda.size(), 2u);

    // A frame ending inside the texts keeps those read.
    Bytes pendek;
    teks8(pendek, "Sir");
    teks8(pendek, "Kln");
    const protokol::InfoPemain t = protokol::baca_info_pemain(QvBaca(bingkai(52, pendek, {})), KLIK);
    EXPECT_EQ(t.klan, "Kln");
    // Only two of the five texts are present; those not reached stay empty, without discarding the
    // ones already read.
    EXPECT_EQ(t.nama, "");
}
