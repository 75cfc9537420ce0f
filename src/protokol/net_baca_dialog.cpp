// Dialog, board, trade and text messages: what non-player characters say and
// offer, bulletin boards and mail, the steps of a trade, chat lines, speech,
// notices, pop-ups and screen texts.
#include "protokol/baca_bantu.h"
#include "protokol/baca_pesan.h"
#include "protokol/net.h"

namespace protokol {

using baca::Kursor;

namespace {

// A byte past the end of the frame reads as 0, so a caller that must tell a missing byte from a
// real 0 has to check the size first.
int b8(const QvBaca& p, size_t o) { return (int)p.u8(o).value_or(0); }

// The head shared by dialog menus and messages: the NPC, its picture and
// whether the layout is shifted by a model block.
InfoDialog kepala_dialog(const QvBaca& p) {
    InfoDialog d;
    d.npc = p.u32(7).value_or(0);
    d.gambar_jenis = b8(p, 11);
    d.gambar = (int)p.u16(13).value_or(0);
    d.warna = b8(p, 15);
    // The size test comes first because it guarantees that bytes 55 to 57 exist, which lets the
    // read at 55 be dereferenced without a check of its own.
    if (p.size() > 60 && b8(p, 11) == 1 && b8(p, 12) == 0 && b8(p, 54) == 1) {
        d.geser = InfoDialog::GESER_MODEL;
        d.gambar = (int)*p.u16(55);
        d.warna = b8(p, 57);
        // With a model block the picture type is worked out again from the number at 55: 0 stays
        // 0, 0xC000 and above gives 2, the rest gives 1. So 0xC005 gives 2 and 0x8003 gives 1.
        d.gambar_jenis = d.gambar == 0 ? 0 : d.gambar >= 0xC000 ? 2 : 1;
    }
    return d;
}

}  // namespace

const char* nama_bentuk(BentukDialog b) {
    switch (b) {
        case BentukDialog::PESAN: return "pesan";
        case BentukDialog::URUT: return "urut";
        case BentukDialog::MENU: return "menu";
        case BentukDialog::MASUKAN: return "masukan";
        case BentukDialog::BELI: return "beli";
        case BentukDialog::JUAL: return "jual";
    }
    // Reached only when an integer outside the enum was cast to it.
    return "?";
}

InfoDialog baca_dialog_menu(const QvBaca& p) {
    InfoDialog d = kepala_dialog(p);
    // The shift applies to the text and what follows it. Byte 5, which picks the form, stays where
    // it is.
    const size_t g = (size_t)d.geser;
    d.bentuk = BentukDialog::MENU;
    // A frame too short for the text gives a result with only the head filled and the form MENU,
    // whatever byte 5 says.
    if (p.size() < 22 + g) return d;
    Kursor k{p, 20 + g};
    d.teks = k.teks16();
    switch (b8(p, 5)) {
    case 3:
        d.bentuk = BentukDialog::MASUKAN;
        d.masukan = true;
        d.nilai = k.di_dalam() ? k.teks8() : std::string();
        d.batas = InfoDialog::BATAS_MASUKAN;
        break;
    case 4: {
        d.bentuk = BentukDialog::BELI;
        k.lewati(2);
        const uint32_t n = k.u16().value_or(0);
        for (uint32_t i = 0; i < n; ++i) {
            // Each item is read through a copy of the cursor, and k moves on only once the item is
            // complete. An item that is cut short ends the list, and the whole ones before it are
            // kept.
            Kursor c = k;
            // Seven bytes are the icon (2), colour (1) and price (4), so the three reads below can
            // be dereferenced.
            if (!c.muat(7)) break;
            BarangToko b;
            b.ikon = (int)*c.u16();
            b.warna = (int)*c.u8();
            b.harga = *c.u32();
            if (!c.teks8_utuh(b.nama) || !c.teks8_utuh(b.ket)) break;
            d.barang.push_back(std::move(b));
            k.o = c.o;
        }
        break;
    }
    case 5: {
        d.bentuk = BentukDialog::JUAL;
        k.lewati(2);
        const uint32_t n = k.u8().value_or(0);
        // Slots count from 1 on the wire and from 0 here: a byte of 3 is stored as 2, and a byte
        // of 0 becomes -1.
        for (uint32_t i = 0; i < n && k.di_dalam(); ++i) d.slot.push_back((int)*k.u8() - 1);
        break;
    }
    default:
        if (!k.di_dalam()) break;
        const uint32_t n = *k.u8();
        for (uint32_t i = 0; i < n && k.di_dalam(); ++i) {
            d.menu.push_back(k.teks8());
            // Two bytes follow each menu text and are not kept. They must still be skipped, or the
            // next text would start on them.
            k.lewati(2);
        }
        break;
    }
    return d;
}

InfoDialog baca_dialog_pesan(const QvBaca& p) {
    InfoDialog d = kepala_dialog(p);
    const size_t g = (size_t)d.geser;
    // Byte 5 equal to 2 means a message with a list of choices after its text; other values give a
    // plain message.
    d.bentuk = b8(p, 5) == 2 ? BentukDialog::URUT : BentukDialog::PESAN;
    if (p.size() < 28 + g) return d;
    d.kembali = b8(p, 24 + g) != 0;
    d.lanjut = b8(p, 25 + g) != 0;
    Kursor k{p, 26 + g};
    d.teks = k.teks16();
    if (d.bentuk == BentukDialog::URUT) {
        const uint32_t n = k.u8().value_or(0);
        // The choices follow each other directly here, without the two extra bytes that a menu has
        // after each text.
        for (uint32_t i = 0; i < n && k.di_dalam(); ++i) d.menu.push_back(k.teks8());
    }
    return d;
}

InfoPapan baca_papan(const QvBaca& p) {
    InfoPapan r;
    if (p.size() < 7) return r;
    // Byte 5 picks the layout: 1 is the list of boards, 2 and 4 are lists of posts or mail, and
    // the rest is read as one single message. Byte 6 holds permission bits whose meaning depends
    // on that layout.
    const int jenis = b8(p, 5);
    const int hak = b8(p, 6);
    if (jenis == 1) {
        r.bentuk = "daftar_papan";
        r.nama = "BULLETIN";
        const uint32_t n = p.size() > 20 ? *p.u8(20) : 0;
        Kursor k{p, 21};
        // Three bytes are the id (2) and at least the first byte of the title.
        for (uint32_t i = 0; i < n && k.muat(3); ++i) {
            EntriPapan e;
            e.id = (int)*k.u16();
            e.judul = k.teks8();
            r.daftar.push_back(std::move(e));
        }
    } else if (jenis == 2 || jenis == 4) {
        r.bentuk = "daftar_kiriman";
        r.surat = jenis == 4;
        // In a list, bit 1 allows writing and bit 2 deleting, so a value of 3 sets both flags.
        r.boleh_tulis = (hak & 1) != 0;
        r.boleh_hapus = (hak & 2) != 0;
        r.papan = (int)p.u16(7).value_or(0);
        Kursor k{p, 9};
        r.nama = k.teks8();
        const uint32_t n = k.u8().value_or(0);
        for (uint32_t i = 0; i < n; ++i) {
            Kursor c = k;
            // Colour (1), id (2) and the first byte of the writer's name must be there. After the
            // name, month, day and the first byte of the title are checked the same way.
            if (!c.muat(4)) break;
            EntriPapan e;
            e.warna = (int)*c.u8();
            e.id = (int)*c.u16();
            e.penulis = c.teks8();
            if (!c.muat(3)) break;
            e.bulan = (int)*c.u8();
            e.tanggal = (int)*c.u8();
            e.judul = c.teks8();
            r.daftar.push_back(std::move(e));
            k.o = c.o;
        }
    } else {
        r.bentuk = "kiriman";
        r.surat = jenis == 5;
        // For a single message the writing flag comes from bit 2, not from bit 1 as in the lists.
        r.boleh_tulis = (hak & 2) != 0;
        r.id = (int)p.u16(8).value_or(0);
        Kursor k{p, 10};
        r.penulis = k.teks8();
        // A frame that ends after the writer still gives a result; date, title and body then keep
        // their defaults.
        if (k.muat(3)) {
            r.bulan = (int)*k.u8();
            r.tanggal = (int)*k.u8();
            r.judul = k.teks8();
            if (k.muat(2)) r.isi = k.teks16();
        }
    }
    return r;
}

// --- handlers --------------------------------------------------------------

void QvClient::_on_dialog_menu(const QvBaca& p) { dialog.emit(baca_dialog_menu(p)); }

void QvClient::_on_dialog_pesan(const QvBaca& p) { dialog.emit(baca_dialog_pesan(p)); }

void QvClient::_on_papan(const QvBaca& p) { papan.emit(baca_papan(p)); }

void QvClient::_on_tukar(const QvBaca& p) {
    // Seven bytes cover the step at 5 and the byte at 6, which several cases below dereference
    // without a further check.
    if (p.size() < 7) return;
    const int jenis = (int)*p.u8(5);
    switch (jenis) {
    case 0: {
        std::optional<uint32_t> id = p.u32(6);
        if (!id) return;
        const size_t n = p.u8(10).value_or(0);
        // The level sits right behind the name, so its place depends on the name's length: with n
        // = 5 it is at 16 and needs a frame of 18 bytes. A shorter frame gives level 0.
        const int level = p.size() >= 13 + n ? (int)*p.u16(11 + n) : 0;
        tukar_mulai.emit(*id, p.teks(11, n), level);
        break;
    }
    case 1:
        tukar_tanya_jumlah.emit((int)*p.u8(6) - 1);
        break;
    case 2:
        if (p.size() < 12) return;
        tukar_barang.emit((int)*p.u8(6), (int)*p.u8(7), (int)*p.u16(8), (int)*p.u8(10), p.teks(12, *p.u8(11)));
        break;
    case 3:
        // The amount is widened to 64 bits so that values above 2147483647 stay positive. A frame
        // too short for it emits nothing.
        if (auto jumlah = p.u32(7)) tukar_emas.emit((int)*p.u8(6), (int64_t)*jumlah);
        break;
    default:
        // Every other step is passed on as a message together with its number, so the listener can
        // tell them apart.
        tukar_pesan.emit(p.teks(8, p.u8(7).value_or(0)), jenis, (int)*p.u8(6));
        break;
    }
}

void QvClient::_on_chat(const QvBaca& p) {
    auto kind = p.u8(5), len = p.u16(6);
    if (!kind || !len) return;
    const std::string teks = p.teks(8, *len);
    // Kind 8 shares the popup signal with _on_popup, but it carries no size and therefore sends 0
    // for both width and height.
    if (*kind == 8) popup.emit(teks, 0, 0);
    else if (*kind == 3) minitext.emit(teks);
    else chat.emit((int)*kind, teks);
}

void QvClient::_on_ucapan(const QvBaca& p) {
    auto kind = p.u8(5), len = p.u8(10);
    if (!kind || !len) return;
    // The text stops at the first byte that is not printable.
    size_t n = 0;
    for (uint8_t c : p.potongan(11, *len)) {
        if (c < 32 || c > 126) break;
        ++n;
    }
    // The signal is sent even when n is 0. Bytes "Hi", 0, "x" give n = 2 and the text "Hi".
    ucapan.emit((int)*kind, p.teks(11, n));
}

void QvClient::_on_popup(const QvBaca& p) {
    auto lebar = p.u8(6), tinggi = p.u8(7), len = p.u16(9);
    if (lebar && tinggi && len) popup.emit(p.teks(11, *len), (int)*lebar, (int)*tinggi);
}

void QvClient::_on_teks_layar(const QvBaca& p) {
    // Only messages whose byte 5 is 6 are shown. Eight bytes cover the text length at 6 and 7.
    if (p.size() < 8 || *p.u8(5) != 6) return;
    teks_layar.emit(p.teks(8, *p.u16(6)));
}

}  // namespace protokol
