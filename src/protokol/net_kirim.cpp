// The commands of the map phase: one send_ operation per command. Those that
// return a bool send nothing and return false when a value does not fit its
// field (a log line names it) or a text is over its limit.
#include <algorithm>

#include "mesin/log.h"
#include "protokol/data_perintah.h"
#include "protokol/net.h"

namespace protokol {

namespace {
// Views the text's bytes without copying them, so the result may be used only while the text it
// came from still exists.
std::span<const uint8_t> utf8_bytes(std::string_view s) { return {(const uint8_t*)s.data(), s.size()}; }
}  // namespace

// The gate that the send_ methods pass through: the builder notes a value that does not fit its
// field, and the whole command is then dropped instead of going out cut short. Methods declared
// void ignore the result, so for them the log line is the only sign.
bool QvClient::_kirim(int cmd, const DataPerintah& d) {
    if (!d.muat()) {
        mesin::log_line(mesin::strf("[net] perintah %d tidak dikirim: nilai %lld tidak muat dalam %d byte", cmd,
                                    (long long)d.tak_muat->nilai, d.tak_muat->lebar));
        return false;
    }
    _kirim(cmd, std::span<const uint8_t>(d.b));
    return true;
}

void QvClient::send_hadap(int arah) {
    DataPerintah d;
    // C++ keeps the sign in a remainder, hence the second round: -1 gives -1, then 3, and 5 gives
    // 1. The value is therefore always 0 to 3 and fits its byte.
    d.u8(((arah % 4) + 4) % 4);
    _kirim(17, d);
}

bool QvClient::send_walk(int dir, int x, int y, int speed, std::span<const int> kotak) {
    DataPerintah d;
    // The step number is computed here but stored only after the command was accepted. From 0 it
    // sends 1, from 254 it sends 255, and from 255 it wraps to 1.
    d.u8(dir).u8(_walk_ke % 255 + 1).u8(speed).u16(x).u16(y);
    // The five extra values go together or not at all, and the opcode below must follow the same
    // test: 6 announces the longer body, 50 the short one. Values after the fifth are ignored.
    if (kotak.size() >= 5) d.u16(kotak[0]).u16(kotak[1]).u8(kotak[2]).u8(kotak[3]).u16(kotak[4]);
    if (!_kirim(kotak.size() >= 5 ? 6 : 50, d)) return false;
    _walk_ke = _walk_ke % 255 + 1;  // 1 to 255, never 0; a refused step does not count
    return true;
}

bool QvClient::send_say(std::string_view text, int kind) {
    DataPerintah d;
    d.u8(kind).ascii8(text, BATAS_UCAPAN).u8(0);
    return _kirim(14, d);
}

bool QvClient::send_bisik(std::string_view tujuan, std::string_view teks) {
    // Both limits count UTF-8 bytes, not characters, so an accented letter of two bytes uses up
    // two. A refusal here leaves no log line.
    if (tujuan.size() > (size_t)BATAS_BISIK || teks.size() > (size_t)BATAS_BISIK) return false;
    DataPerintah d;
    d.utf8(tujuan).utf8(teks);
    return _kirim(25, d);
}

void QvClient::send_attack() { _kirim(19, DataPerintah{}); }

void QvClient::send_klik(uint32_t id) {
    // Stored before the command goes out, so whatever handles the answer already finds this id.
    _klik_terakhir = id;
    DataPerintah d;
    d.u8(1).u32(id);
    _kirim(67, d);
}

bool QvClient::send_pakai_barang(int slot) {
    DataPerintah d;
    d.u8(slot);
    return _kirim(28, d);
}

bool QvClient::send_makan(int slot) {
    DataPerintah d;
    d.u8(slot);
    return _kirim(26, d);
}

bool QvClient::send_pegang(int slot) {
    DataPerintah d;
    d.u8(slot);
    return _kirim(18, d);
}

bool QvClient::send_lempar(int slot) {
    DataPerintah d;
    d.u8(0).u8(slot);
    return _kirim(23, d);
}

bool QvClient::send_buang_barang(int slot, int semua) {
    DataPerintah d;
    d.u8(slot).u8(semua);
    return _kirim(8, d);
}

bool QvClient::send_beri_barang(int slot, bool semua) {
    DataPerintah d;
    d.u8(slot).u8(semua ? 1 : 0);
    return _kirim(41, d);
}

void QvClient::send_beri_gold(uint32_t jumlah) {
    DataPerintah d;
    d.u32(jumlah);
    _kirim(42, d);
}

void QvClient::send_drop_gold(uint32_t jumlah) {
    DataPerintah d;
    d.u32(jumlah);
    _kirim(36, d);
}

// Opcode 48 moves both items and spells. The first byte tells them apart: 0 here, 1 in
// send_pindah_sihir.
bool QvClient::send_pindah_barang(int dari, int ke) {
    DataPerintah d;
    d.u8(0).u8(dari).u8(ke);
    return _kirim(48, d);
}

bool QvClient::send_pindah_sihir(int dari, int ke) {
    DataPerintah d;
    d.u8(1).u8(dari).u8(ke);
    return _kirim(48, d);
}

bool QvClient::send_pungut_jenis(int jenis) {
    DataPerintah d;
    d.u8(jenis);
    return _kirim(7, d);
}

void QvClient::send_pungut(bool sekitar) { send_pungut_jenis(sekitar ? 3 : 1); }

// Shares opcode 27 with send_pengaturan, which puts its number in the second byte and 0 in the
// third. The closing 1 is what sets this body apart from setting 0.
void QvClient::send_tunggang() {
    DataPerintah d;
    d.u8(0).u8(0).u8(1);
    _kirim(27, d);
}

bool QvClient::send_pengaturan(int jenis) {
    DataPerintah d;
    d.u8(0).u8(jenis).u8(0);
    return _kirim(27, d);
}

void QvClient::send_grup_terima() { send_pengaturan(PENGATURAN_GRUP); }

bool QvClient::send_emosi(int nomor) {
    DataPerintah d;
    d.u8(nomor);
    return _kirim(29, d);
}

void QvClient::send_profil_kosong() {
    DataPerintah d;
    d.u8(0).u8(0).u8(0);
    _kirim(79, d);
}

void QvClient::send_daftar_pemain() { _kirim(24, DataPerintah{}); }

// Opcode 45 carries two requests told apart by one byte: 0 here, 1 in send_grup_minta.
void QvClient::send_minta_status() {
    DataPerintah d;
    d.u8(0);
    _kirim(45, d);
}

void QvClient::send_grup_minta() {
    DataPerintah d;
    d.u8(1);
    _kirim(45, d);
}

void QvClient::send_grup_undang(std::string_view nama) {
    DataPerintah d;
    d.utf8(nama);
    _kirim(46, d);
}

bool QvClient::send_lepas(int bagian) {
    DataPerintah d;
    d.u8(bagian);
    return _kirim(31, d);
}

// The body has three shapes: slot alone, slot and a 4-byte target, or slot and an answer closed by
// a zero. A target of 0 means none, and a real target wins over an answer given with it. Slot 3
// with the answer "ya" sends 3, 'y', 'a', 0.
bool QvClient::send_sihir(int slot, uint32_t sasaran, std::string_view jawaban) {
    DataPerintah d;
    d.u8(slot);
    if (sasaran != 0) {
        d.u32(sasaran);
    } else if (!jawaban.empty()) {
        d.bytes(QvProto::_key_bytes(jawaban)).u8(0);
    }
    return _kirim(15, d);
}

void QvClient::send_buka() { _kirim(32, DataPerintah{}); }

void QvClient::send_segarkan() {
    // Raised before the request goes out, so the flag is already set when the answer is handled.
    paksa_muat_peta = true;
    _kirim(56, DataPerintah{});
}

void QvClient::send_abaikan(std::string_view nama, bool tambah) {
    DataPerintah d;
    d.u8(tambah ? 2 : 3).ascii8(nama, BATAS_NAMA);
    _kirim(13, d);
}

void QvClient::send_teman(std::span<const std::string> daftar) {
    // The count byte and the loop use the same clipped number, so the count matches the names that
    // follow. Names past the limit are left out without notice.
    size_t n = std::min(daftar.size(), (size_t)BATAS_TEMAN);
    DataPerintah d;
    d.u8((int64_t)n);
    for (size_t i = 0; i < n; ++i) d.ascii8(daftar[i], BATAS_NAMA);
    _kirim(119, d);
}

// The trade commands share opcode 74. The first byte is the step (0 start, 1 item, 2 amount, 3
// gold, 4 cancel, 5 agree) and the partner's id follows in four bytes.
void QvClient::send_tukar_mulai(uint32_t id) {
    DataPerintah d;
    d.u8(0).u32(id);
    _kirim(74, d);
}

bool QvClient::send_tukar_barang(uint32_t id, int slot) {
    DataPerintah d;
    // Slots count from 0 here and from 1 on the wire, so slot 0 is sent as 1. Widening before the
    // addition keeps the largest int from overflowing, and slot 255 becomes 256 and is refused.
    d.u8(1).u32(id).u8((int64_t)slot + 1);
    return _kirim(74, d);
}

bool QvClient::send_tukar_jumlah(uint32_t id, int slot, int jumlah) {
    DataPerintah d;
    d.u8(2).u32(id).u8((int64_t)slot + 1).u8(jumlah);
    return _kirim(74, d);
}

void QvClient::send_tukar_emas(uint32_t id, uint32_t jumlah) {
    DataPerintah d;
    d.u8(3).u32(id).u32(jumlah);
    _kirim(74, d);
}

void QvClient::send_tukar_batal(uint32_t id) {
    DataPerintah d;
    d.u8(4).u32(id);
    _kirim(74, d);
}

void QvClient::send_tukar_setuju(uint32_t id) {
    DataPerintah d;
    d.u8(5).u32(id);
    _kirim(74, d);
}

bool QvClient::send_dialog(uint32_t npc, int pilihan) {
    DataPerintah d;
    d.u8(1).u32(npc).u8(0).u8(0).u8(0).u8(pilihan);
    return _kirim(58, d);
}

// Differs from send_dialog by a leading 2 and by the menu number, which follows the choice after
// one more zero.
bool QvClient::send_dialog_menu(uint32_t npc, int pilihan, int menu) {
    DataPerintah d;
    d.u8(2).u32(npc).u8(0).u8(0).u8(0).u8(pilihan).u8(0).u8(menu);
    return _kirim(58, d);
}

// Opcode 57 serves menus and shops by its first byte: 0 cancels, 1 chooses, 2 buys, 3 answers with
// text, 4 sells. The choice has 16 bits here, while send_dialog has one byte for it.
bool QvClient::send_menu(uint32_t npc, int pilihan) {
    DataPerintah d;
    d.u8(1).u32(npc).u16(pilihan);
    return _kirim(57, d);
}

void QvClient::send_batal_menu(uint32_t npc) {
    DataPerintah d;
    d.u8(0).u32(npc);
    _kirim(57, d);
}

void QvClient::send_beli(uint32_t npc, std::string_view nama) {
    DataPerintah d;
    d.u8(2).u32(npc).u8(0).u8(0).ascii8(nama);
    _kirim(57, d);
}

bool QvClient::send_jual(uint32_t npc, int slot) {
    DataPerintah d;
    d.u8(4).u32(npc).u8(0).u8(0).u8(slot);
    return _kirim(57, d);
}

void QvClient::send_masukan(uint32_t npc, std::string_view teks, std::string_view label) {
    // The text is a view that need not end in a zero, so its length is passed along with the
    // pointer.
    mesin::log_line(mesin::strf("[isian] kirim ke npc %lld: '%.*s'", (long long)npc, (int)teks.size(), teks.data()));
    DataPerintah d;
    d.u8(3).u32(npc).u8(0).u8(0).ascii8(label).ascii8(teks).u8(0);
    _kirim(57, d);
}

// The board commands share opcode 59, told apart by the first byte: 1 lists boards, 2 lists one
// board's posts, 3 reads, 4 writes, 5 deletes.
void QvClient::send_papan_daftar() {
    DataPerintah d;
    d.u8(1);
    _kirim(59, d);
}

bool QvClient::send_papan_isi(int papan) {
    DataPerintah d;
    d.u8(2).u16(papan).u8(127);
    return _kirim(59, d);
}

bool QvClient::send_papan_baca(int papan, int kiriman) {
    DataPerintah d;
    d.u8(3).u16(papan).u16(kiriman);
    return _kirim(59, d);
}

bool QvClient::send_papan_tulis(int papan, std::string_view judul, std::string_view isi) {
    // Limits are in bytes and are tested before anything is built. A refusal is reported by the
    // result alone, without a log line.
    if (judul.size() > (size_t)BATAS_JUDUL || isi.size() > (size_t)BATAS_ISI) return false;
    DataPerintah d;
    d.u8(4).u16(papan).utf8(judul).u16((int64_t)isi.size()).bytes(utf8_bytes(isi));
    return _kirim(59, d);
}

bool QvClient::send_papan_hapus(int papan, int kiriman) {
    DataPerintah d;
    d.u8(5).u16(papan).u16(kiriman);
    return _kirim(59, d);
}

bool QvClient::send_kreasi(std::span<const Bahan> bahan) {
    DataPerintah d;
    d.u8((int64_t)bahan.size());
    for (const Bahan& b : bahan) {
        // The amount byte is present only for stacked ingredients, so entries are one or two bytes
        // long. Slot 0 stacked with 5 pieces and slot 3 unstacked send 2, 1, 5, 4: the count, slot
        // 1 with its amount, then slot 4.
        d.u8((int64_t)b.slot + 1);
        if (b.bertumpuk) d.u8(b.jumlah);
    }
    return _kirim(107, d);
}

}  // namespace protokol
