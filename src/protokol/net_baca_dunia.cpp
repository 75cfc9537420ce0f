// World messages of the map phase: players, objects, steps, turns, state and
// looks, actions, effects, sounds, health, and the keep-alive answer.
#include "mesin/clock.h"
#include "protokol/baca_bantu.h"
#include "protokol/baca_pesan.h"
#include "protokol/data_perintah.h"
#include "protokol/net.h"

namespace protokol {

using baca::s16;
using baca::s32;

namespace {

// The looks of a player from the offset of its state byte: the player record
// has it at 16, the state-and-looks message at 11. The caller has checked
// that all 40 bytes from `d` fit.
void baca_rupa(const QvBaca& p, size_t d, RupaPemain& r) {
    // Both readers take offsets relative to the state byte, so one table serves both messages
    // although they place it differently.
    auto b = [&](size_t i) { return (int)p.u8(d + i).value_or(0); };
    auto w = [&](size_t i) { return (int)p.u16(d + i).value_or(0); };
    r.state = b(0);
    r.disguise = w(1);
    r.speed = b(3);
    // The face is the one field converted to a model number; the others are stored as sent.
    r.face = QvClient::wajah_ke_model(b(5));
    r.hair = b(6);
    r.hair_color = b(7);
    r.face_color = b(8);
    r.skin = b(9);
    r.armor = w(10);
    r.armor_color = b(12);
    r.senjata = w(13);
    r.senjata_warna = b(15);
    r.perisai = w(16);
    r.perisai_warna = b(18);
    // The helmet number counts only when the byte before it is 1. With any other value the helmet
    // is marked as not worn, whatever the number says.
    r.helm = b(19) == 1 ? b(20) : TIDAK_DIPAKAI;
    r.helm_warna = b(21);
    r.jenggot = w(22);
    r.jenggot_warna = b(24);
    r.mahkota = w(25);
    r.mahkota_warna = b(27);
    r.jubah = w(31);
    r.jubah_warna = b(33);
    r.sepatu = w(37);
    r.sepatu_warna = b(39);
}
// The last field read is at offset 39, so this must grow if baca_rupa ever reads further.
constexpr size_t RUPA_LEBAR = 40;

}  // namespace

std::optional<InfoEntitas> baca_pemain(const QvBaca& p) {
    // This one check reaches up to byte 55, so it also covers the position, direction and id in
    // front of the looks, which are dereferenced below.
    if (!p.ada(16, RUPA_LEBAR)) return std::nullopt;
    InfoEntitas e;
    e.kind = "player";
    e.x = (int)*p.u16(5);
    e.y = (int)*p.u16(7);
    e.dir = (int)*p.u8(9);
    e.id = *p.u32(10);
    baca_rupa(p, 16, e);
    baca::Kursor k{p, 57};
    e.name = k.teks8();
    return e;
}

BacaObjek::BacaObjek(const QvBaca& p) : _p(p) { _sisa = p.u16(5).value_or(0); }

bool BacaObjek::berikut(InfoEntitas& out) {
    // Fifteen bytes are the fixed part of a record, offsets 0 to 14. A record that is cut short
    // ends the walk even when the count promises more.
    if (_sisa == 0 || !_p.ada(_pos, 15)) return false;
    --_sisa;
    const size_t r = _pos;
    const uint32_t kata = *_p.u16(r + 9);
    out.x = (int)*_p.u16(r);
    out.y = (int)*_p.u16(r + 2);
    out.id = *_p.u32(r + 5);
    // The range of this word gives the kind, and its offset within the range gives the look:
    // 0xC012 is an item with look 18, 0x8005 an npc or mob with look 5. In the middle range byte 4
    // decides, where 12 means npc.
    if (kata >= 0xC000) {
        out.kind = "item";
        out.look = (int)(kata - 0xC000);
    } else if (kata >= 0x8000) {
        out.kind = *_p.u8(r + 4) == 12 ? "npc" : "mob";
        out.look = (int)(kata - 0x8000);
    } else {
        out.kind = "mob";
        out.look = (int)kata;
    }
    out.color = (int)*_p.u8(r + 11);
    out.dir = (int)*_p.u8(r + 12);
    // The caller hands in the same object for each record, so effects of the previous one must be
    // removed here. Fields not written in this method keep their old values.
    out.efek.clear();
    const uint32_t k = *_p.u8(r + 14);
    size_t e = r + 15;
    for (uint32_t i = 0; i < k && _p.ada(e, 4); ++i, e += 4)
        out.efek.push_back({(int)*_p.u16(e), (int)*_p.u16(e + 2)});
    // The step uses the announced number of effects, not the number read: with k = 2 the next
    // record starts 23 bytes on. If the effects were cut short, this lands past the end and the
    // next call returns false.
    _pos = r + 15 + 4 * (size_t)k;
    return true;
}

std::optional<Penampilan> baca_penampilan(const QvBaca& p) {
    // The looks start at 11 and take 40 bytes, so the frame must have at least 51.
    if (p.size() <= 50) return std::nullopt;
    Penampilan r;
    r.id = p.u32(5).value_or(0);
    baca_rupa(p, 11, r);
    return r;
}

// --- handlers --------------------------------------------------------------

void QvClient::_on_pemain(const QvBaca& p) {
    std::optional<InfoEntitas> e = baca_pemain(p);
    if (e) entity_seen.emit(*e);
}

void QvClient::_on_objek(const QvBaca& p) {
    // Each record is sent on before the next one overwrites _objek, so the walk needs no list.
    BacaObjek b(p);
    while (b.berikut(_objek)) entity_seen.emit(_objek);
}

void QvClient::_on_hilang(const QvBaca& p) {
    if (auto id = p.u32(5)) entity_gone.emit(*id);
}

void QvClient::_on_langkah_entitas(const QvBaca& p) {
    auto id = p.u32(5), x = p.u16(9), y = p.u16(11), dir = p.u8(13);
    if (id && x && y && dir) entity_moved.emit(*id, (int)*x, (int)*y, (int)*dir);
}

void QvClient::_on_hadap(const QvBaca& p) {
    auto id = p.u32(5), dir = p.u8(9);
    if (id && dir) entity_turned.emit(*id, (int)*dir);
}

void QvClient::_on_langkah_sendiri(const QvBaca& p) {
    auto dir = p.u8(5), x = p.u16(6), y = p.u16(8);
    if (dir && x && y) self_walked.emit((int)*dir, (int)*x, (int)*y);
}

void QvClient::_on_keadaan(const QvBaca& p) {
    if (p.size() <= 14) return;
    const int state = (int)*p.u8(11);
    // The state goes out before the looks. A frame of 15 to 50 bytes gives only this signal.
    keadaan.emit(*p.u32(5), state, (int)*p.u16(12), (int)*p.u8(14));
    // For state 4 the looks are not read, even when the frame is long enough to hold them.
    if (state == 4) return;
    if (std::optional<Penampilan> r = baca_penampilan(p)) penampilan.emit(*r);
}

void QvClient::_on_aksi(const QvBaca& p) {
    auto id = p.u32(5), jenis = p.u8(9), lama = p.u16(11);
    if (id && jenis && lama) aksi.emit(*id, (int)*jenis, (int)*lama);
}

void QvClient::_on_efek(const QvBaca& p) {
    auto id = p.u32(5), nomor = p.u16(9), detik = p.u16(11);
    if (!id || !nomor || !detik) return;
    // Id 0 means the effect belongs to a tile instead of an entity, and only then are the
    // coordinates at 13 and 15 needed.
    if (*id != 0) {
        // The duration is a signed 16-bit number, so 0xFFFF arrives as -1.
        efek.emit(*id, (int)*nomor, s16(*detik));
        return;
    }
    auto x = p.u16(13), y = p.u16(15);
    if (x && y) efek_petak.emit((int)*nomor, s16(*detik), (int)*x, (int)*y);
}

void QvClient::_on_suara(const QvBaca& p) {
    if (p.size() < 9) return;
    const int nomor = (int)*p.u16(7);
    if (*p.u8(5) == 1) {
        musik.emit(nomor);
        return;
    }
    // The last value is optional in the frame; without byte 9 it is 100.
    suara.emit(nomor, p.size() > 9 ? (int)*p.u8(9) : 100);
}

void QvClient::_on_nyawa(const QvBaca& p) {
    auto id = p.u32(5), kritis = p.u8(9), persen = p.u8(10), luka = p.u32(11);
    // The critical flag comes first in the frame but last in the signal. The damage is signed, so
    // 0xFFFFFFFE becomes -2.
    if (id && kritis && persen && luka) mob_health.emit(*id, (int)*persen, s32(*luka), *kritis != 0);
}

void QvClient::_on_keep_alive(const QvBaca& p) {
    // The server's 8 bytes, its first 4 again, then our clock; what the
    // frame lacks is left out.
    DataPerintah d;
    d.bytes(p.potongan(5, 8));
    d.bytes(p.potongan(5, 4));
    // Only the low 32 bits of the clock are sent, so the value starts again from 0 after about
    // 49.7 days.
    d.u32((uint32_t)((uint64_t)mesin::Clock::msec() & 0xFFFFFFFFu));
    _kirim(117, d.b);
}

}  // namespace protokol
