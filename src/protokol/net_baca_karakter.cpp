// Character, inventory and social messages: numbers, full status, bag and
// spell slots, spell timers, the player list, the group and the profile of
// a clicked player.
#include <algorithm>

#include "protokol/baca_bantu.h"
#include "protokol/baca_pesan.h"
#include "protokol/net.h"

namespace protokol {

using baca::Kursor;
using baca::s8;

namespace {

// A missing byte stays unset instead of turning into 0, so a listener can tell "not sent" from a
// real zero.
std::optional<int> b8(const QvBaca& p, size_t o) {
    if (auto v = p.u8(o)) return (int)*v;
    return std::nullopt;
}
std::optional<int64_t> b32(const QvBaca& p, size_t o) {
    // The wider type holds the full unsigned 32-bit range without turning negative.
    if (auto v = p.u32(o)) return (int64_t)*v;
    return std::nullopt;
}

// A worn item of the full status: icon (2), colour (1), name, base name,
// durability (4), one byte not used. Only a whole item is read.
bool baca_pakai(Kursor& k, BarangPakai& out) {
    // The caller's cursor moves only after the whole item has been read, so on failure it still
    // points at the start of that item.
    Kursor c = k;
    if (!c.muat(4)) return false;
    out.ikon = (int)*c.u16();
    out.warna = (int)*c.u8();
    // The five bytes after the names are the durability (4) and the unused one.
    if (!c.teks8_utuh(out.nama) || !c.teks8_utuh(out.asli) || !c.muat(5)) return false;
    out.dura = *c.u32();
    c.lewati(1);
    k.o = c.o;
    return true;
}

// The legend marks with a two-byte count at the cursor; each mark whole
// (icon, colour, text) or the list ends there.
void baca_legenda(Kursor& k, std::vector<TandaLegenda>& out) {
    std::optional<uint32_t> n = k.u16();
    if (!n) return;
    // The count is only an upper limit: when a mark is cut short, the marks already stored stay in
    // the list and the cursor stays behind the last whole one.
    for (uint32_t i = 0; i < *n; ++i) {
        Kursor c = k;
        if (!c.muat(2)) return;
        TandaLegenda t;
        t.ikon = (int)*c.u8();
        t.warna = (int)*c.u8();
        if (!c.teks8_utuh(t.teks)) return;
        out.push_back(std::move(t));
        k.o = c.o;
    }
}

}  // namespace

std::optional<Stats> baca_stats(const QvBaca& p) {
    std::optional<uint32_t> flags = p.u8(5);
    if (!flags) return std::nullopt;
    Stats s;
    // Each block is present only if its flag is set, and the blocks come in the order 64, 32, 16,
    // 8, so o must advance past each one found. Flags 40 (32 + 8) put hp at 6, mp at 10 and gold
    // at 14.
    size_t o = 6;
    if (*flags & 64) {
        s.negara = b8(p, o + 1);
        s.totem = b8(p, o + 2);
        s.level = b8(p, o + 4);
        s.max_hp = b32(p, o + 5);
        s.max_mp = b32(p, o + 9);
        s.might = b8(p, o + 13);
        s.will = b8(p, o + 14);
        s.grace = b8(p, o + 17);
        if (auto ac = p.u8(o + 20)) s.ac = s8(*ac);
        s.maks_tas = b8(p, o + 28);
        // The block ends with the bag size at o + 28, so it is 29 bytes long. Its bytes that are
        // not read still count.
        o += 29;
    }
    if (*flags & 32) {
        s.hp = b32(p, o);
        s.mp = b32(p, o + 4);
        o += 8;
    }
    if (*flags & 16) {
        s.exp = b32(p, o);
        o += 4;
    }
    // This is the last block read, so o need not move on.
    if (*flags & 8) {
        s.gold = b32(p, o);
        s.exp_persen = b8(p, o + 4);
        s.setting = b32(p, o + 12);
    }
    return s;
}

StatusPenuh baca_status_penuh(const QvBaca& p) {
    StatusPenuh r;
    if (p.size() < 8) return r;
    r.ac = s8(*p.u8(5));
    r.dam = (int)*p.u8(6);
    r.hit = (int)*p.u8(7);
    Kursor k{p, 8};
    r.klan = k.teks8();
    r.gelar_klan = k.teks8();
    r.gelar = k.teks8();
    r.pasangan = k.teks8();
    // Group flag (1) and tnl (4) must both fit. On a shorter frame the texts read so far are
    // returned and the rest keeps its defaults.
    if (k.sisa() < 5) return r;
    r.boleh_grup = *k.u8() != 0;
    r.tnl = *k.u32();
    if (k.di_dalam()) r.kelas = k.teks8();
    // At most 14 worn items are read, and the list ends early at the first one that is not whole.
    for (int i = 0; i < 14; ++i) {
        BarangPakai b;
        if (!baca_pakai(k, b)) break;
        r.pakai.push_back(std::move(b));
    }
    // Four bytes are the trade flag, one skipped byte and the two-byte count of the legend marks.
    if (k.sisa() < 4) return r;
    r.boleh_tukar = *k.u8() != 0;
    k.lewati(1);
    baca_legenda(k, r.legenda);
    return r;
}

StatusPenuh QvClient::parse_status_penuh(std::span<const uint8_t> frame) { return baca_status_penuh(QvBaca(frame)); }

std::optional<InfoBarang> baca_barang(const QvBaca& p) {
    // These four bytes cover slot, icon and colour, the least a bag message must have; without
    // them there is no result.
    if (!p.ada(5, 4)) return std::nullopt;
    InfoBarang b;
    b.slot = (int)*p.u8(5);
    b.icon = (int)*p.u16(6);
    b.color = (int)*p.u8(8);
    Kursor k{p, 9};
    b.nama = k.teks8();
    // Each later field needs the ones before it; from the first missing one
    // on, the rest keep their defaults.
    if (!k.di_dalam()) return b;
    b.asli = k.teks8();
    if (!k.muat(4)) return b;
    b.jumlah = *k.u32();
    std::optional<uint32_t> tumpuk = k.u8();
    if (!tumpuk) return b;
    // A flag of 1 means stacked. A flag of 0 still counts as stacked when the name ends in ']', as
    // in "Arrow [20]"; other values do not. The test for an empty name must come before back(),
    // which needs at least one character.
    b.bertumpuk = *tumpuk == 1 || (*tumpuk == 0 && !b.nama.empty() && b.nama.back() == ']');
    if (!k.muat(4)) return b;
    b.dura = *k.u32();
    k.lewati(1);
    if (k.di_dalam()) b.pemilik = k.teks8();
    return b;
}

std::optional<InfoSihir> baca_sihir(const QvBaca& p) {
    // The check includes byte 5, the slot, which is not stored in the result. The handler reads it
    // from the frame and relies on this check.
    if (!p.ada(5, 2)) return std::nullopt;
    InfoSihir s;
    s.jenis = (int)*p.u8(6);
    Kursor k{p, 7};
    s.nama = k.teks8();
    s.tanya = k.teks8();
    return s;
}

std::vector<EntriPemain> baca_daftar_pemain(const QvBaca& p) {
    std::vector<EntriPemain> daftar;
    if (p.size() < 10) return daftar;
    const uint32_t n = *p.u16(5);
    Kursor k{p, 10};
    // Five bytes are the four single-byte fields and the first byte of the name.
    for (uint32_t i = 0; i < n && k.muat(5); ++i) {
        EntriPemain e;
        e.path = (int)*k.u8();
        const uint32_t tanda = *k.u8();
        // One byte carries two values: 0x35 gives mark 3 from the high half and icon 5 from the
        // low half.
        e.mark = (int)(tanda >> 4);
        e.ikon = (int)(tanda & 15);
        e.hunter = (int)*k.u8();
        e.warna = (int)*k.u8();
        e.nama = k.teks8();
        daftar.push_back(std::move(e));
    }
    return daftar;
}

std::optional<std::vector<AnggotaGrup>> baca_grup_daftar(const QvBaca& p) {
    std::optional<uint32_t> n = p.u8(6);
    // No count byte means no result at all, while a count of 0 gives an empty list, so the
    // listener can see a group without members.
    if (!n) return std::nullopt;
    std::vector<AnggotaGrup> daftar;
    Kursor k{p, 7};
    for (uint32_t i = 0; i < *n; ++i) {
        Kursor c = k;
        if (!c.muat(5)) break;
        AnggotaGrup a;
        a.id = *c.u32();
        // A block of 35 bytes follows the name. The four numbers read below fill its end, from
        // offset 19 to 34, and bytes 1 to 18 are passed over.
        if (!c.teks8_utuh(a.nama) || !c.muat(35)) break;
        const size_t b = c.o;
        a.ketua = *p.u8(b) == 1;
        a.hp_maks = *p.u32(b + 19);
        a.hp = *p.u32(b + 23);
        a.mp_maks = *p.u32(b + 27);
        a.mp = *p.u32(b + 31);
        daftar.push_back(std::move(a));
        // The fields above were read by offset from the frame and did not move the cursor, so the
        // next member's start is set by hand.
        k.o = b + 35;
    }
    return daftar;
}

// --- player profile ----------------------------------------------------------

namespace {

// A candidate start of the legend list: valid when its count and every mark
// fit (icon, colour, a text of at least one byte, all bytes 32 or above).
// Gives the offset after the list.
std::optional<size_t> cek_legenda(const QvBaca& p, size_t q) {
    std::optional<uint32_t> n = p.u16(q);
    // The limit of 255 marks rejects most positions where unrelated bytes would be taken for a
    // count. A count of 0 is valid and gives q + 2.
    if (!n || *n > 255) return std::nullopt;
    size_t o = q + 2;
    for (uint32_t i = 0; i < *n; ++i) {
        std::optional<uint32_t> len = p.u8(o + 2);
        if (!len || *len < 1 || !p.ada(o + 3, *len)) return std::nullopt;
        for (uint8_t c : p.potongan(o + 3, *len))
            if (c < 32) return std::nullopt;
        o += 3 + *len;
    }
    return o;
}

std::vector<TandaLegenda> cari_legenda(const QvBaca& p, size_t q) {
    // The list starts either directly at q or behind two length-prefixed blocks, the first with a
    // two-byte length, the second with a one-byte length. With q = 100, a length of 3 and then a
    // length of 4, the second candidate is 110.
    size_t calon[2] = {q, 0};
    int jumlah = 1;
    if (std::optional<uint32_t> lompat = p.u16(q)) {
        const size_t q2 = q + 2 + *lompat;
        if (std::optional<uint32_t> t = p.u8(q2)) calon[jumlah++] = q2 + 1 + *t;
    }
    std::optional<size_t> pilih;
    size_t sisa_terkecil = 0;
    for (int i = 0; i < jumlah; ++i) {
        std::optional<size_t> akhir = cek_legenda(p, calon[i]);
        if (!akhir) continue;
        const size_t sisa = p.size() - *akhir;
        // When both candidates are valid, the one that leaves fewer bytes unread at the end of the
        // frame wins. On a tie the first one, q itself, is kept.
        if (!pilih || sisa < sisa_terkecil) {
            pilih = calon[i];
            sisa_terkecil = sisa;
        }
    }
    std::vector<TandaLegenda> out;
    if (!pilih) return out;
    Kursor k{p, *pilih};
    baca_legenda(k, out);
    return out;
}

// The 14 worn items between the texts (ending at o) and the anchor a: their
// start is not fixed, so a few starts are tried, and the right one reads 14
// items and then one more text that ends exactly at the anchor.
std::vector<SlotPemain> cari_slot(const QvBaca& p, size_t o, size_t a) {
    // The order matters, because the first start that fits is taken and the others are not tried.
    static constexpr int GESER[5] = {44, 43, 45, 42, 46};
    std::vector<SlotPemain> items;
    for (int g : GESER) {
        items.clear();
        size_t s = o + (size_t)g;
        bool utuh = true;
        for (int x = 0; x < 14; ++x) {
            // The smallest item, with both names empty, takes 10 bytes: icon 2, colour 1, two
            // length bytes and 5 at the end. The test also keeps the reads below in front of the
            // anchor.
            if (s + 10 > a) {
                utuh = false;
                break;
            }
            const size_t u = *p.u8(s + 3);
            if (s + 4 + u >= a) {
                utuh = false;
                break;
            }
            const size_t v = *p.u8(s + 4 + u);
            // With names of 4 and 0 bytes an item is 14 bytes long, so the next one starts at s +
            // 14.
            const size_t akhir = s + 5 + u + v + 5;
            if (akhir > a) {
                utuh = false;
                break;
            }
            SlotPemain sl;
            sl.slot = x;
            sl.ikon = (int)*p.u16(s);
            sl.warna = (int)*p.u8(s + 2);
            // The item's own name is preferred; the base name is used only when the first one is
            // empty.
            sl.nama = u > 0 ? p.teks(s + 4, u) : p.teks(s + 5 + u, v);
            items.push_back(std::move(sl));
            s = akhir;
        }
        // A start is accepted only if one length byte and its text fill the gap up to the anchor
        // exactly. The test s >= a has to come before the read of that length.
        if (!utuh || s >= a || s + 1 + *p.u8(s) != a) continue;
        // Empty places are removed only after all 14 were walked. Each entry keeps its own slot
        // number, so the position in the list is not the slot.
        std::erase_if(items, [](const SlotPemain& sl) { return sl.nama.empty() && sl.ikon == 0; });
        return items;
    }
    items.clear();
    return items;
}

// The longest text of printable bytes (or line feeds) that ends just before
// the anchor, with its one-byte length in front of it, at or after o.
std::string cari_perlengkapan(const QvBaca& p, size_t o, size_t a) {
    // There must be room for a length byte and one character. The test also keeps the unsigned
    // subtraction below from wrapping around.
    if (a < o + 2) return {};
    // With o = 100 and a = 120 the longest try is 19 bytes, whose length byte then lies exactly at
    // o.
    const size_t maks = std::min<size_t>(255, a - o - 1);
    // Lengths are tried from long to short, so the first match is the longest one.
    for (size_t len = maks; len >= 1; --len) {
        const size_t awal = a - len;
        if (*p.u8(awal - 1) != len) continue;
        bool cetak = true;
        for (uint8_t c : p.potongan(awal, len)) {
            if (c != 10 && (c < 32 || c > 126)) {
                cetak = false;
                break;
            }
        }
        if (cetak) return p.teks(awal, len);
    }
    return {};
}

}  // namespace

InfoPemain baca_info_pemain(const QvBaca& p, uint32_t klik) {
    InfoPemain r;
    Kursor k{p, 5};
    std::string* teks[5] = {&r.gelar, &r.klan, &r.gelar_klan, &r.kelas, &r.nama};
    for (std::string* t : teks) {
        if (!k.di_dalam()) return r;
        *t = k.teks8();
    }
    const size_t o = k.o;
    std::optional<size_t> jangkar;
    // The anchor is the clicked player's id followed by two flags that are 0 or 1. The scan goes
    // on to the end of the frame, so the last match wins over an earlier chance hit in other data.
    for (size_t i = o; p.ada(i, 6); ++i) {
        if (*p.u32(i) != klik) continue;
        const uint32_t g = *p.u8(i + 4), t = *p.u8(i + 5);
        if (g <= 1 && t <= 1) jangkar = i;
    }
    // Without an anchor only the five texts are returned, and r.id is not set to the clicked id.
    if (!jangkar) return r;
    const size_t a = *jangkar;
    r.id = klik;
    r.boleh_grup = *p.u8(a + 4) != 0;
    r.boleh_tukar = *p.u8(a + 5) != 0;
    // The legend search starts behind the id (4), the two flags and three more bytes that are not
    // read.
    r.legenda = cari_legenda(p, a + 9);
    r.slot = cari_slot(p, o, a);
    r.perlengkapan = cari_perlengkapan(p, o, a);
    return r;
}

// --- handlers --------------------------------------------------------------

void QvClient::_on_stats(const QvBaca& p) {
    if (std::optional<Stats> s = baca_stats(p)) stats.emit(*s);
}

void QvClient::_on_status_penuh(const QvBaca& p) {
    StatusPenuh r = baca_status_penuh(p);
    // The class goes out before the full status, and also for a short frame, where it is still the
    // default.
    kelas.emit(r.kelas);
    status_penuh.emit(r);
}

void QvClient::_on_barang(const QvBaca& p) {
    std::optional<InfoBarang> b = baca_barang(p);
    if (b) item_slot.emit(b->slot, b);
}

void QvClient::_on_barang_hapus(const QvBaca& p) {
    // The same signal reports filled and cleared slots; an empty value means that the slot was
    // cleared.
    if (auto slot = p.u8(5)) item_slot.emit((int)*slot, std::nullopt);
}

void QvClient::_on_sihir(const QvBaca& p) {
    std::optional<InfoSihir> s = baca_sihir(p);
    if (s) spell_slot.emit((int)*p.u8(5), s);
}

void QvClient::_on_sihir_hapus(const QvBaca& p) {
    if (auto slot = p.u8(5)) spell_slot.emit((int)*slot, std::nullopt);
}

void QvClient::_on_aether(const QvBaca& p) {
    auto slot = p.u16(5), detik = p.u32(7);
    if (slot && detik) aether.emit((int)*slot, (int64_t)*detik);
}

void QvClient::_on_durasi(const QvBaca& p) {
    if (!p.u8(5)) return;
    Kursor k{p, 5};
    std::string nama = k.teks8();
    // The timer is identified by the spell's name, not by a slot, and nothing is sent when the
    // seconds behind the name are cut off.
    if (auto detik = k.u32()) durasi.emit(nama, (int64_t)*detik);
}

void QvClient::_on_daftar_pemain(const QvBaca& p) { daftar_pemain.emit(baca_daftar_pemain(p)); }

void QvClient::_on_grup(const QvBaca& p) {
    std::optional<uint32_t> jenis = p.u8(5);
    // Type 2 carries the whole group and type 3 new numbers for one member; other types are
    // ignored.
    if (jenis == 2u) {
        if (auto daftar = baca_grup_daftar(p)) grup_daftar.emit(*daftar);
    } else if (jenis == 3u && p.size() > 10) {
        const size_t t = *p.u8(10);
        // Two 4-byte numbers follow the name, so with a name of 5 bytes the frame needs 24.
        if (p.size() < 19 + t) return;
        grup_update.emit(*p.u32(6), p.teks(11, t), (int64_t)*p.u32(11 + t), (int64_t)*p.u32(15 + t));
    }
}

// The parser finds its anchor through the last clicked id, so a reply without that id yields only
// the texts.
void QvClient::_on_info_pemain(const QvBaca& p) { info_pemain.emit(baca_info_pemain(p, _klik_terakhir)); }

}  // namespace protokol
