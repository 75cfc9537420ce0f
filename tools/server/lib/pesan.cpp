/*
 * Turns plain values into the data bytes of the server's messages. A builder typically appends
 * fields to a local DataPerintah in wire order and moves its buffer out, while the one- and
 * two-byte messages and the keep-alive are made directly. The dialog builders share two heads and
 * one message body, so a change to a head moves the text of the dialogs built on it. No state is
 * kept between calls, and adding the opcode, sequence and cipher is left to the caller. Fields
 * carry no names, so their order and widths are the contract with the client.
 */
#include "server/lib/pesan.h"

#include <algorithm>

#include "protokol/data_perintah.h"

namespace server::pesan {

using protokol::DataPerintah;
using protokol::QvProto;

namespace {

DataPerintah& teks8(DataPerintah& d, std::string_view t) { return d.ascii8(t); }

// Text with a 16-bit length in front, for fields that may outgrow teks8. The cut to `maks` comes
// before the length is written, so the two agree; the default is the largest count the length can
// hold. The cut counts bytes, not characters.
DataPerintah& teks16(DataPerintah& d, std::string_view t, size_t maks = 65535) {
    Bytes b = QvProto::_key_bytes(t);
    if (b.size() > maks) b.resize(maks);
    d.u16((uint32_t)b.size());
    return d.bytes(b);
}

// Bytes 7 to 19 of a dialog frame: the NPC and its picture (a creature
// sprite). Byte 12 is kept at 1 so that no text can make the head look shifted.
void kepala_dialog(DataPerintah& d, int bentuk, uint32_t npc, int gambar, int warna) {
    // The `bentuk` byte picks the layout that follows the head: 0 for a message or menu, 2 for a
    // message with choices, 3 for input, 4 for buying, 5 for selling. The head fills 15 bytes, so
    // the next field starts at 20.
    d.u8((uint32_t)bentuk).u8(0);                   // 5, 6
    d.u32(npc);                                     // 7
    d.u8(gambar ? 1 : 0).u8(1);                     // 11, 12
    d.u16((uint32_t)gambar).u8((uint32_t)warna);    // 13, 15
    d.u32(0);                                       // 16 to 19
}

// The longer head whose portrait is an item icon: byte 12 is 0 and byte 54
// is 1, and the picture follows again at 55 as an item number (from 49152).
// Every later field moves 38 bytes on.
void kepala_dialog_ikon(DataPerintah& d, int bentuk, uint32_t npc, int ikon, int warna) {
    // Icon 10 gives 49162, and the same word goes to both picture fields. The 38 zeros from 16 to
    // 53 are what moves the end of the head from 20 to 58.
    const uint32_t gambar = 49152u + (uint32_t)ikon;
    d.u8((uint32_t)bentuk).u8(0).u32(npc).u8(1).u8(0).u16(gambar).u8((uint32_t)warna);  // 5 to 15
    for (int i = 16; i < 54; ++i) d.u8(0);
    d.u8(1).u16(gambar).u8((uint32_t)warna);  // 54, 55, 57
}

// Common tail of both message dialogs, written right after either head. With no choices the count
// byte is left out altogether rather than sent as 0, which is why dialog_pesan must choose its
// form by the same emptiness test.
void badan_pesan(DataPerintah& d, std::string_view teks, bool kembali, bool lanjut,
                 std::span<const std::string> pilihan) {
    d.u32(0);
    d.u8(kembali ? 1 : 0).u8(lanjut ? 1 : 0);
    teks16(d, teks);
    if (!pilihan.empty()) {
        d.u8((uint32_t)std::min<size_t>(pilihan.size(), 255));
        for (const std::string& p : pilihan) teks8(d, p);
    }
}

}  // namespace

Bytes versi(int kode) { return {(uint8_t)kode}; }

// The greeting has no length field: after the byte 27 the text simply runs to the end of the data,
// closed by its newline.
Bytes salam() {
    DataPerintah d;
    d.u8(27);
    d.bytes(QvProto::_key_bytes("CONNECTED PELWYN LOGIN\n"));
    return std::move(d.b);
}

Bytes hasil(int kode, std::string_view teks) {
    DataPerintah d;
    d.u8((uint32_t)kode);
    teks8(d, teks);
    return std::move(d.b);
}

// With `ip` in host order, 0x01020304 goes out as 4, 3, 2, 1. The key is preceded by its 16-bit
// length, but the token has none, because its type fixes it at four bytes.
Bytes redirect(uint32_t ip, int port, std::span<const uint8_t> kunci, std::string_view nama,
               std::span<const uint8_t, 4> token) {
    DataPerintah d;
    // The address goes last part first.
    d.u8(ip & 0xFF).u8((ip >> 8) & 0xFF).u8((ip >> 16) & 0xFF).u8(ip >> 24);
    d.u16((uint32_t)port).u8(0);
    d.u16((uint32_t)kunci.size()).bytes(kunci);
    teks8(d, nama);
    d.bytes(token);
    return std::move(d.b);
}

Bytes map_info(int id, int w, int h, std::string_view judul) {
    DataPerintah d;
    d.u16((uint32_t)id).u16((uint32_t)w).u16((uint32_t)h).u16(0);
    teks8(d, judul);
    return std::move(d.b);
}

Bytes posisi(int x, int y) {
    DataPerintah d;
    d.u16((uint32_t)x).u16((uint32_t)y);
    return std::move(d.b);
}

// Width and height travel as single bytes, so a rectangle must stay within 255 cells each way. The
// number of values is not sent or checked: the caller must pass w * h * 3 of them. For 17 by 15
// cells that is 765 values, and 7 + 1530 = 1537 bytes.
Bytes sel(int x0, int y0, int w, int h, std::span<const uint16_t> nilai) {
    DataPerintah d;
    d.b.reserve(7 + nilai.size() * 2);
    d.u8(0).u16((uint32_t)x0).u16((uint32_t)y0).u8((uint32_t)w).u8((uint32_t)h);
    for (uint16_t v : nilai) d.u16(v);
    return std::move(d.b);
}

// Each entry is a fixed 15 bytes after the 16-bit count.
Bytes objek(std::span<const ObjekPesan> daftar) {
    DataPerintah d;
    d.u16((uint32_t)daftar.size());
    for (const ObjekPesan& o : daftar) {
        d.u16((uint32_t)o.x).u16((uint32_t)o.y);
        d.u8(o.jenis == ObjekPesan::Jenis::NPC ? 12 : 0);
        d.u32(o.id);
        // The upper bits of the picture word tell the kinds apart. A creature with picture 5 sends
        // 5, an NPC 0x8005 and an item 0xC005. A creature already given as 0x8005 keeps that
        // value, since the mask drops the top bits before 0x8000 is added back; without the mask,
        // a picture with bit 14 set could land in the item range.
        uint32_t kata = (uint32_t)o.rupa;
        if (o.jenis == ObjekPesan::Jenis::ITEM) kata = 0xC000u + (uint32_t)o.rupa;
        else if (o.jenis == ObjekPesan::Jenis::NPC || o.rupa >= 0x8000) kata = 0x8000u + (uint32_t)(o.rupa & 0x3FFF);
        d.u16(kata).u8((uint32_t)o.warna).u8((uint32_t)o.arah).u8(0).u8(0);
    }
    return std::move(d.b);
}

// The trailing numbers are frame offsets, with the name at 57. Any field added or widened before
// it shifts the rest. The `sex` and `totem` of the look have no field here.
Bytes pemain(int x, int y, int arah, uint32_t id, const Rupa& r, std::string_view nama, int state, int speed) {
    DataPerintah d;
    d.u16((uint32_t)x).u16((uint32_t)y).u8((uint32_t)arah).u32(id);  // 5, 7, 9, 10
    d.u16(0).u8((uint32_t)state).u16(0).u8((uint32_t)speed).u8(0);   // 14, 16, 17, 19, 20
    // Faces are sent from 200 up, so face 3 becomes 203 and only 0 to 55 fit in the byte.
    d.u8((uint32_t)(r.wajah + 200)).u8((uint32_t)r.rambut).u8((uint32_t)r.warna_rambut);  // 21, 22, 23
    d.u8((uint32_t)r.warna_wajah).u8((uint32_t)r.kulit);                                    // 24, 25
    d.u16((uint32_t)r.baju).u8((uint32_t)r.baju_warna);                                    // 26, 28
    // Weapon, shield, cloak and shoes default to 65535 in Rupa and are sent unchanged, the same
    // value as the two fixed fields at 38 and 41.
    d.u16((uint32_t)r.senjata).u8((uint32_t)r.senjata_warna);                              // 29, 31
    d.u16((uint32_t)r.perisai).u8((uint32_t)r.perisai_warna);                              // 32, 34
    // The helm marks absence with -1 instead, so it needs a flag of its own; the max keeps the -1
    // out of the picture byte, which is then 0.
    d.u8(r.helm >= 0 ? 1 : 0).u8((uint32_t)std::max(0, r.helm)).u8((uint32_t)r.helm_warna);  // 35, 36, 37
    d.u16(65535).u8(0).u16(65535).u8(0);                                                   // 38, 41
    d.u8(0).u8(0).u8(0);                                                                   // 44
    d.u16((uint32_t)r.jubah).u8((uint32_t)r.jubah_warna);                                  // 47, 49
    d.u8(0).u8(0).u8(0);                                                                   // 50
    d.u16((uint32_t)r.sepatu).u8((uint32_t)r.sepatu_warna).u8(0);                          // 53, 55, 56
    teks8(d, nama);                                                                        // 57
    return std::move(d.b);
}

// The position is the cell the step starts from, not the one it reaches.
Bytes langkah(uint32_t id, int dari_x, int dari_y, int arah) {
    DataPerintah d;
    d.u32(id).u16((uint32_t)dari_x).u16((uint32_t)dari_y).u8((uint32_t)arah);
    return std::move(d.b);
}

Bytes hilang(uint32_t id) {
    DataPerintah d;
    d.u32(id);
    return std::move(d.b);
}

Bytes hadap(uint32_t id, int arah) {
    DataPerintah d;
    d.u32(id).u8((uint32_t)arah);
    return std::move(d.b);
}

// Same facts as langkah but in another order, with the direction first and no id, so the two
// payloads can't be swapped.
Bytes langkah_sendiri(int arah, int dari_x, int dari_y) {
    DataPerintah d;
    d.u8((uint32_t)arah).u16((uint32_t)dari_x).u16((uint32_t)dari_y);
    return std::move(d.b);
}

Bytes aksi(uint32_t id, int jenis, int lama) {
    DataPerintah d;
    d.u32(id).u8((uint32_t)jenis).u8(0).u16((uint32_t)lama);
    return std::move(d.b);
}

// The percentage is held to 0 to 100, but `luka` is passed through with its sign: -5 goes out as
// 0xFFFFFFFB.
Bytes nyawa(uint32_t id, int persen, int32_t luka, bool kritis) {
    DataPerintah d;
    d.u32(id).u8(kritis ? 1 : 0).u8((uint32_t)std::clamp(persen, 0, 100)).u32((uint32_t)luka).u8(0);
    return std::move(d.b);
}

// Only the low 16 bits of `detik` are sent, so -1 becomes 65535 and 70000 becomes 4464.
Bytes efek(uint32_t id, int nomor, int detik) {
    DataPerintah d;
    d.u32(id).u16((uint32_t)nomor).u16((uint32_t)(detik & 0xFFFF));
    return std::move(d.b);
}

// Begins like efek but with id 0, and then adds the cell on which the effect is shown.
Bytes efek_petak(int nomor, int detik, int x, int y) {
    DataPerintah d;
    d.u32(0).u16((uint32_t)nomor).u16((uint32_t)(detik & 0xFFFF)).u16((uint32_t)x).u16((uint32_t)y);
    return std::move(d.b);
}

Bytes suara(int nomor, int volume) {
    DataPerintah d;
    d.u8(0).u8(0).u16((uint32_t)nomor).u8((uint32_t)volume);
    return std::move(d.b);
}

// Shares the layout of suara; the first byte, 1 instead of 0, marks music, and the last byte is
// fixed at 100.
Bytes musik(int nomor) {
    DataPerintah d;
    d.u8(1).u8(0).u16((uint32_t)nomor).u8(100);
    return std::move(d.b);
}

// `flags` is sent first and decides which blocks follow, so the reader can work out the layout
// from it. Blocks go in falling bit order whatever the combination: 64, 32, 16, 8. With flags 48
// the data is the flag byte, health, mana and experience, 13 bytes in all.
Bytes angka(const StatsPesan& s, int flags) {
    DataPerintah d;
    d.u8((uint32_t)flags);
    if (flags & 64) {
        // The offsets in this block count from the byte after the flags, not from the frame's
        // start. The block is 29 bytes long.
        d.u8(0).u8(1).u8(0).u8(0).u8((uint32_t)s.level);       // 0 to 4: negara, totem, level
        d.u32((uint32_t)s.max_hp).u32((uint32_t)s.max_mp);     // 5, 9
        d.u8((uint32_t)s.might).u8((uint32_t)s.will).u8(0).u8(0).u8((uint32_t)s.grace).u8(0).u8(0);  // 13 to 19
        // Armour class may be negative and is sent as its low byte: -5 goes out as 251.
        d.u8((uint32_t)(s.ac & 0xFF));                         // 20
        for (int i = 21; i < 28; ++i) d.u8(0);
        d.u8((uint32_t)s.maks_tas);                            // 28
    }
    if (flags & 32) d.u32((uint32_t)s.hp).u32((uint32_t)s.mp);
    if (flags & 16) d.u32(s.exp);
    if (flags & 8) {
        // The zeros fill bytes 5 to 11 of this block, which puts `setting` at byte 12.
        d.u32(s.gold).u8((uint32_t)s.exp_persen);
        for (int i = 5; i < 12; ++i) d.u8(0);
        d.u32(s.setting);
    }
    return std::move(d.b);
}

Bytes status_penuh(int ac, int dam, int hit, std::string_view klan, std::string_view gelar, bool boleh_grup,
                   uint32_t tnl, std::string_view kelas, std::span<const BarangPesan> pakai, bool boleh_tukar,
                   std::span<const TandaPesan> legenda) {
    DataPerintah d;
    d.u8((uint32_t)(ac & 0xFF)).u8((uint32_t)dam).u8((uint32_t)hit);
    teks8(d, klan);
    teks8(d, "");
    teks8(d, gelar);
    teks8(d, "");
    d.u8(boleh_grup ? 1 : 0).u32(tnl);
    teks8(d, kelas);
    // Always 14 worn entries, so the reader never takes the bytes after them for one.
    for (size_t i = 0; i < 14; ++i) {
        // The place in `pakai` is the place in the list, so an empty spot in the middle must be
        // passed as a blank entry; items after the fourteenth are ignored.
        if (i < pakai.size()) {
            const BarangPesan& b = pakai[i];
            d.u16((uint32_t)b.ikon).u8((uint32_t)b.warna);
            teks8(d, b.nama);
            teks8(d, b.asli);
            d.u32(b.dura).u8(0);
        } else {
            // An empty place holds the same fields as a worn one, with two single zero bytes where
            // the names would stand.
            d.u16(0).u8(0).u8(0).u8(0).u32(0).u8(0);
        }
    }
    d.u8(boleh_tukar ? 1 : 0).u8(0).u16((uint32_t)legenda.size());
    for (const TandaPesan& t : legenda) {
        d.u8((uint32_t)t.ikon).u8((uint32_t)t.warna);
        teks8(d, t.teks);
    }
    return std::move(d.b);
}

// The byte after the amount is 1 for stackable items and 2 for the rest. The slot goes out as
// given, so the caller must supply it in the client's numbering.
Bytes barang(const BarangPesan& b) {
    DataPerintah d;
    d.u8((uint32_t)b.slot).u16((uint32_t)b.ikon).u8((uint32_t)b.warna);
    teks8(d, b.nama);
    teks8(d, b.asli);
    d.u32(b.jumlah).u8(b.bertumpuk ? 1 : 2).u32(b.dura).u8(0);
    teks8(d, "");
    return std::move(d.b);
}

Bytes barang_hapus(int slot) { return {(uint8_t)slot}; }

Bytes sihir(int slot, int jenis, std::string_view nama, std::string_view tanya) {
    DataPerintah d;
    d.u8((uint32_t)slot).u8((uint32_t)jenis);
    teks8(d, nama);
    teks8(d, tanya);
    return std::move(d.b);
}

Bytes sihir_hapus(int slot) { return {(uint8_t)slot}; }

// The slot is 16 bits wide here, although sihir and sihir_hapus send it as one byte.
Bytes aether(int slot, uint32_t detik) {
    DataPerintah d;
    d.u16((uint32_t)slot).u32(detik);
    return std::move(d.b);
}

Bytes durasi(std::string_view nama, uint32_t detik) {
    DataPerintah d;
    teks8(d, nama);
    d.u32(detik);
    return std::move(d.b);
}

Bytes daftar_pemain(std::span<const PemainDaftar> daftar) {
    DataPerintah d;
    d.u16((uint32_t)daftar.size()).u8(0).u8(0).u8(0);
    for (const PemainDaftar& p : daftar) {
        // Two values share this byte, the mark in the upper half and the icon in the lower: mark 2
        // and icon 5 give 0x25. The masks keep a value above 15 from spilling into the other half.
        d.u8((uint32_t)p.path).u8((uint32_t)(((p.mark & 15) << 4) | (p.ikon & 15)));
        d.u8((uint32_t)p.hunter).u8((uint32_t)p.warna);
        teks8(d, p.nama);
    }
    return std::move(d.b);
}

Bytes grup_daftar(std::span<const AnggotaPesan> anggota) {
    DataPerintah d;
    d.u8(2).u8((uint32_t)std::min<size_t>(anggota.size(), 255));
    for (const AnggotaPesan& a : anggota) {
        d.u32(a.id);
        teks8(d, a.nama);
        // The leader flag opens a run of 19 bytes whose other 18 are zero. The maximum comes
        // before the current value for both health and mana.
        d.u8(a.ketua ? 1 : 0);
        for (int i = 1; i < 19; ++i) d.u8(0);
        d.u32(a.hp_maks).u32(a.hp).u32(a.mp_maks).u32(a.mp);
    }
    return std::move(d.b);
}

// The first byte, 3 here and 2 in grup_daftar, tells the two group messages apart. Maxima are not
// repeated, so a change to one needs the full list.
Bytes grup_update(uint32_t id, std::string_view nama, uint32_t hp, uint32_t mp) {
    DataPerintah d;
    d.u8(3).u32(id);
    teks8(d, nama);
    d.u32(hp).u32(mp);
    return std::move(d.b);
}

Bytes profil(std::string_view gelar, std::string_view klan, std::string_view kelas, std::string_view nama,
             std::span<const BarangPesan> pakai, std::string_view perlengkapan, uint32_t id, bool boleh_grup,
             bool boleh_tukar, std::span<const TandaPesan> legenda) {
    DataPerintah d;
    teks8(d, gelar);
    teks8(d, klan);
    teks8(d, "");
    teks8(d, kelas);
    teks8(d, nama);
    // 44 bytes of picture data the client skips, then the 14 worn items.
    for (int i = 0; i < 44; ++i) d.u8(0);
    for (size_t i = 0; i < 14; ++i) {
        // A null pointer stands for an empty place, which then gets zeros and empty names, so
        // there are 14 entries however short `pakai` is.
        const BarangPesan* b = i < pakai.size() ? &pakai[i] : nullptr;
        d.u16(b ? (uint32_t)b->ikon : 0).u8(b ? (uint32_t)b->warna : 0);
        teks8(d, b ? std::string_view(b->nama) : std::string_view());
        teks8(d, b ? std::string_view(b->asli) : std::string_view());
        d.u32(b ? b->dura : 0).u8(0);
    }
    // The free text ends right at the anchor: id, the two flags, then the legend.
    std::string teks(perlengkapan.substr(0, 200));
    // Line breaks, other control bytes and non-ASCII bytes each become one space, so "A\nB" turns
    // into "A B" and the length stays the same. The text was already cut to 200 bytes.
    for (char& c : teks)
        if ((unsigned char)c < 32 || (unsigned char)c > 126) c = ' ';
    teks8(d, teks);
    d.u32(id).u8(boleh_grup ? 1 : 0).u8(boleh_tukar ? 1 : 0).u8(0).u8(0).u8(0);
    // The same `n` is used for the count and the loop, so of 300 marks the first 255 are sent and
    // the count matches them.
    const size_t n = std::min<size_t>(legenda.size(), 255);
    d.u16((uint32_t)n);
    for (size_t i = 0; i < n; ++i) {
        d.u8((uint32_t)legenda[i].ikon).u8((uint32_t)legenda[i].warna);
        teks8(d, legenda[i].teks);
    }
    return std::move(d.b);
}

Bytes dialog_menu(uint32_t npc, int gambar, int warna, std::string_view teks, std::span<const std::string> baris) {
    DataPerintah d;
    kepala_dialog(d, 0, npc, gambar, warna);
    teks16(d, teks);
    d.u8((uint32_t)std::min<size_t>(baris.size(), 255));
    for (const std::string& b : baris) {
        teks8(d, b);
        d.u16(0);
    }
    return std::move(d.b);
}

Bytes dialog_masukan(uint32_t npc, int gambar, int warna, std::string_view teks, std::string_view usul) {
    DataPerintah d;
    kepala_dialog(d, 3, npc, gambar, warna);
    teks16(d, teks);
    teks8(d, usul);
    return std::move(d.b);
}

// The count of goods is 16 bits, unlike the one-byte count of dialog_jual, which sends bare slot
// numbers and no prices.
Bytes dialog_beli(uint32_t npc, int gambar, int warna, std::string_view teks, std::span<const BarangToko> barang) {
    DataPerintah d;
    kepala_dialog(d, 4, npc, gambar, warna);
    teks16(d, teks);
    d.u16(0).u16((uint32_t)barang.size());
    for (const BarangToko& b : barang) {
        d.u16((uint32_t)b.ikon).u8((uint32_t)b.warna).u32(b.harga);
        teks8(d, b.nama);
        teks8(d, b.ket);
    }
    return std::move(d.b);
}

Bytes dialog_jual(uint32_t npc, int gambar, int warna, std::string_view teks, std::span<const int> slot) {
    DataPerintah d;
    kepala_dialog(d, 5, npc, gambar, warna);
    teks16(d, teks);
    d.u16(0).u8((uint32_t)std::min<size_t>(slot.size(), 255));
    for (int s : slot) d.u8((uint32_t)s);
    return std::move(d.b);
}

Bytes dialog_pesan(uint32_t npc, int gambar, int warna, std::string_view teks, bool kembali, bool lanjut,
                   std::span<const std::string> pilihan) {
    DataPerintah d;
    // Form 2 announces the list of choices that badan_pesan adds; form 0 promises there is none.
    kepala_dialog(d, pilihan.empty() ? 0 : 2, npc, gambar, warna);
    badan_pesan(d, teks, kembali, lanjut, pilihan);  // 20 to 23 unused, 24, 25, text at 26
    return std::move(d.b);
}

// No choices are possible here. The longer head puts the text's length at 64 instead of 26.
Bytes dialog_pesan_ikon(uint32_t npc, int ikon, int warna, std::string_view teks, bool kembali, bool lanjut) {
    DataPerintah d;
    kepala_dialog_ikon(d, 0, npc, ikon, warna);
    badan_pesan(d, teks, kembali, lanjut, {});
    return std::move(d.b);
}

// The first byte names the kind of board message: 1 for the list of boards, 2 or 4 for a board's
// posts, 3 or 5 for a single post. The higher number of each pair is for mail. The 14 zeros put
// the count at offset 20.
Bytes papan_daftar(std::span<const std::pair<int, std::string>> papan) {
    DataPerintah d;
    d.u8(1);
    for (int i = 6; i < 20; ++i) d.u8(0);
    d.u8((uint32_t)std::min<size_t>(papan.size(), 255));
    for (const auto& [id, judul] : papan) {
        d.u16((uint32_t)id);
        teks8(d, judul);
    }
    return std::move(d.b);
}

Bytes papan_kiriman(bool surat, bool boleh_tulis, bool boleh_hapus, int papan, std::string_view nama,
                    std::span<const KirimanPesan> daftar) {
    DataPerintah d;
    // Bit 0 allows writing and bit 1 deleting, so a player with both rights gets 3.
    d.u8(surat ? 4 : 2).u8((boleh_tulis ? 1u : 0u) | (boleh_hapus ? 2u : 0u)).u16((uint32_t)papan);
    teks8(d, nama);
    d.u8((uint32_t)std::min<size_t>(daftar.size(), 255));
    for (const KirimanPesan& k : daftar) {
        d.u8((uint32_t)k.warna).u16((uint32_t)k.id);
        teks8(d, k.penulis);
        d.u8((uint32_t)k.bulan).u8((uint32_t)k.tanggal);
        teks8(d, k.judul);
    }
    return std::move(d.b);
}

Bytes papan_baca(bool surat, bool boleh_tulis, int id, std::string_view penulis, int bulan, int tanggal,
                 std::string_view judul, std::string_view isi) {
    DataPerintah d;
    // The right to write is 2 here, not the 1 used in papan_kiriman.
    d.u8(surat ? 5 : 3).u8(boleh_tulis ? 2 : 0).u8(0).u16((uint32_t)id);
    teks8(d, penulis);
    d.u8((uint32_t)bulan).u8((uint32_t)tanggal);
    teks8(d, judul);
    // The body is cut to its first 4000 bytes without notice.
    teks16(d, isi, 4000);
    return std::move(d.b);
}

Bytes tukar_mulai(uint32_t id, std::string_view nama, int level) {
    DataPerintah d;
    d.u8(0).u32(id);
    teks8(d, nama);
    d.u16((uint32_t)level);
    return std::move(d.b);
}

// The trade messages open with their kind: 0 start, 1 ask for an amount, 2 item, 3 gold, while
// tukar_pesan takes it from the caller. The slot is sent counting from one, so slot 0 becomes 2
// bytes: 1, 1.
Bytes tukar_tanya_jumlah(int slot) { return {1, (uint8_t)(slot + 1)}; }

Bytes tukar_barang(int sisi, int nomor, int ikon, int warna, std::string_view teks) {
    DataPerintah d;
    d.u8(2).u8((uint32_t)sisi).u8((uint32_t)nomor).u16((uint32_t)ikon).u8((uint32_t)warna);
    teks8(d, teks);
    return std::move(d.b);
}

Bytes tukar_emas(int sisi, uint32_t jumlah) {
    DataPerintah d;
    d.u8(3).u8((uint32_t)sisi).u32(jumlah);
    return std::move(d.b);
}

Bytes tukar_pesan(int jenis, int extra, std::string_view teks) {
    DataPerintah d;
    d.u8((uint32_t)jenis).u8((uint32_t)extra);
    teks8(d, teks);
    return std::move(d.b);
}

Bytes chat(int jenis, std::string_view teks) {
    DataPerintah d;
    d.u8((uint32_t)jenis);
    teks16(d, teks);
    return std::move(d.b);
}

// Unlike chat, speech carries the speaker's id and uses the short text form.
Bytes ucapan(int jenis, uint32_t id, std::string_view teks) {
    DataPerintah d;
    d.u8((uint32_t)jenis).u32(id);
    teks8(d, teks);
    return std::move(d.b);
}

Bytes popup(std::string_view teks, int lebar, int tinggi) {
    DataPerintah d;
    d.u8(0).u8((uint32_t)lebar).u8((uint32_t)tinggi).u8(0);
    teks16(d, teks);
    return std::move(d.b);
}

Bytes teks_layar(std::string_view teks) {
    DataPerintah d;
    d.u8(6);
    teks16(d, teks);
    return std::move(d.b);
}

// The eight bytes are copied as they are; the span's type rules out any other length.
Bytes keep_alive(std::span<const uint8_t, 8> isi) { return Bytes(isi.begin(), isi.end()); }

}  // namespace server::pesan
