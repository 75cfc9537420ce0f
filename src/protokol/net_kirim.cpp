// The commands of the map phase: one send_ operation per command.
#include <algorithm>

#include "mesin/log.h"
#include "protokol/data_perintah.h"
#include "protokol/net.h"

namespace protokol {

namespace {
std::span<const uint8_t> utf8_bytes(std::string_view s) { return {(const uint8_t*)s.data(), s.size()}; }
}  // namespace

void QvClient::send_hadap(int arah) {
    DataPerintah d;
    d.u8((uint32_t)(((arah % 4) + 4) % 4));
    _kirim(17, d.b);
}

void QvClient::send_walk(int dir, int x, int y, int speed, std::span<const int> kotak) {
    _walk_ke = _walk_ke % 255 + 1;  // 1 to 255, never 0
    DataPerintah d;
    d.u8((uint32_t)dir).u8((uint32_t)_walk_ke).u8((uint32_t)speed).u16((uint32_t)x).u16((uint32_t)y);
    if (kotak.size() >= 5) {
        d.u16((uint32_t)kotak[0]).u16((uint32_t)kotak[1]).u8((uint32_t)kotak[2]).u8((uint32_t)kotak[3]);
        d.u16((uint32_t)kotak[4]);
        _kirim(6, d.b);
    } else {
        _kirim(50, d.b);
    }
}

void QvClient::send_say(std::string_view text, int kind) {
    DataPerintah d;
    d.u8((uint32_t)kind).ascii8(text, BATAS_UCAPAN).u8(0);
    _kirim(14, d.b);
}

bool QvClient::send_bisik(std::string_view tujuan, std::string_view teks) {
    if (tujuan.size() > (size_t)BATAS_BISIK || teks.size() > (size_t)BATAS_BISIK) return false;
    DataPerintah d;
    d.utf8(tujuan).utf8(teks);
    _kirim(25, d.b);
    return true;
}

void QvClient::send_attack() { _kirim(19, {}); }

void QvClient::send_klik(uint32_t id) {
    _klik_terakhir = id;
    DataPerintah d;
    d.u8(1).u32(id);
    _kirim(67, d.b);
}

void QvClient::send_pakai_barang(int slot) {
    const uint8_t d[1] = {(uint8_t)slot};
    _kirim(28, d);
}

void QvClient::send_makan(int slot) {
    const uint8_t d[1] = {(uint8_t)slot};
    _kirim(26, d);
}

void QvClient::send_pegang(int slot) {
    const uint8_t d[1] = {(uint8_t)slot};
    _kirim(18, d);
}

void QvClient::send_lempar(int slot) {
    const uint8_t d[2] = {0, (uint8_t)slot};
    _kirim(23, d);
}

void QvClient::send_buang_barang(int slot, int semua) {
    const uint8_t d[2] = {(uint8_t)slot, (uint8_t)semua};
    _kirim(8, d);
}

void QvClient::send_beri_barang(int slot, bool semua) {
    const uint8_t d[2] = {(uint8_t)slot, (uint8_t)(semua ? 1 : 0)};
    _kirim(41, d);
}

void QvClient::send_beri_gold(uint32_t jumlah) {
    DataPerintah d;
    d.u32(jumlah);
    _kirim(42, d.b);
}

void QvClient::send_drop_gold(uint32_t jumlah) {
    DataPerintah d;
    d.u32(jumlah);
    _kirim(36, d.b);
}

void QvClient::send_pindah_barang(int dari, int ke) {
    const uint8_t d[3] = {0, (uint8_t)dari, (uint8_t)ke};
    _kirim(48, d);
}

void QvClient::send_pindah_sihir(int dari, int ke) {
    const uint8_t d[3] = {1, (uint8_t)dari, (uint8_t)ke};
    _kirim(48, d);
}

void QvClient::send_pungut_jenis(int jenis) {
    const uint8_t d[1] = {(uint8_t)jenis};
    _kirim(7, d);
}

void QvClient::send_pungut(bool sekitar) { send_pungut_jenis(sekitar ? 3 : 1); }

void QvClient::send_tunggang() {
    const uint8_t d[3] = {0, 0, 1};
    _kirim(27, d);
}

void QvClient::send_pengaturan(int jenis) {
    const uint8_t d[3] = {0, (uint8_t)jenis, 0};
    _kirim(27, d);
}

void QvClient::send_grup_terima() { send_pengaturan(PENGATURAN_GRUP); }

void QvClient::send_emosi(int nomor) {
    const uint8_t d[1] = {(uint8_t)nomor};
    _kirim(29, d);
}

void QvClient::send_profil_kosong() {
    const uint8_t d[3] = {0, 0, 0};
    _kirim(79, d);
}

void QvClient::send_daftar_pemain() { _kirim(24, {}); }

void QvClient::send_minta_status() {
    const uint8_t d[1] = {0};
    _kirim(45, d);
}

void QvClient::send_grup_minta() {
    const uint8_t d[1] = {1};
    _kirim(45, d);
}

void QvClient::send_grup_undang(std::string_view nama) {
    DataPerintah d;
    d.utf8(nama);
    _kirim(46, d.b);
}

void QvClient::send_lepas(int bagian) {
    const uint8_t d[1] = {(uint8_t)bagian};
    _kirim(31, d);
}

void QvClient::send_sihir(int slot, uint32_t sasaran, std::string_view jawaban) {
    DataPerintah d;
    d.u8((uint32_t)slot);
    if (sasaran != 0) {
        d.u32(sasaran);
    } else if (!jawaban.empty()) {
        d.bytes(QvProto::_key_bytes(jawaban)).u8(0);
    }
    _kirim(15, d.b);
}

void QvClient::send_buka() { _kirim(32, {}); }

void QvClient::send_segarkan() {
    paksa_muat_peta = true;
    _kirim(56, {});
}

void QvClient::send_abaikan(std::string_view nama, bool tambah) {
    DataPerintah d;
    d.u8(tambah ? 2 : 3).ascii8(nama, BATAS_NAMA);
    _kirim(13, d.b);
}

void QvClient::send_teman(std::span<const std::string> daftar) {
    size_t n = std::min(daftar.size(), (size_t)BATAS_TEMAN);
    DataPerintah d;
    d.u8((uint32_t)n);
    for (size_t i = 0; i < n; ++i) d.ascii8(daftar[i], BATAS_NAMA);
    _kirim(119, d.b);
}

void QvClient::send_tukar_mulai(uint32_t id) {
    DataPerintah d;
    d.u8(0).u32(id);
    _kirim(74, d.b);
}

void QvClient::send_tukar_barang(uint32_t id, int slot) {
    DataPerintah d;
    d.u8(1).u32(id).u8((uint32_t)(slot + 1));
    _kirim(74, d.b);
}

void QvClient::send_tukar_jumlah(uint32_t id, int slot, int jumlah) {
    DataPerintah d;
    d.u8(2).u32(id).u8((uint32_t)(slot + 1)).u8((uint32_t)jumlah);
    _kirim(74, d.b);
}

void QvClient::send_tukar_emas(uint32_t id, uint32_t jumlah) {
    DataPerintah d;
    d.u8(3).u32(id).u32(jumlah);
    _kirim(74, d.b);
}

void QvClient::send_tukar_batal(uint32_t id) {
    DataPerintah d;
    d.u8(4).u32(id);
    _kirim(74, d.b);
}

void QvClient::send_tukar_setuju(uint32_t id) {
    DataPerintah d;
    d.u8(5).u32(id);
    _kirim(74, d.b);
}

void QvClient::send_dialog(uint32_t npc, int pilihan) {
    DataPerintah d;
    d.u8(1).u32(npc).u8(0).u8(0).u8(0).u8((uint32_t)pilihan);
    _kirim(58, d.b);
}

void QvClient::send_dialog_menu(uint32_t npc, int pilihan, int menu) {
    DataPerintah d;
    d.u8(2).u32(npc).u8(0).u8(0).u8(0).u8((uint32_t)pilihan).u8(0).u8((uint32_t)menu);
    _kirim(58, d.b);
}

void QvClient::send_menu(uint32_t npc, int pilihan) {
    DataPerintah d;
    d.u8(1).u32(npc).u16((uint32_t)pilihan);
    _kirim(57, d.b);
}

void QvClient::send_batal_menu(uint32_t npc) {
    DataPerintah d;
    d.u8(0).u32(npc);
    _kirim(57, d.b);
}

void QvClient::send_beli(uint32_t npc, std::string_view nama) {
    DataPerintah d;
    d.u8(2).u32(npc).u8(0).u8(0).ascii8(nama);
    _kirim(57, d.b);
}

void QvClient::send_jual(uint32_t npc, int slot) {
    DataPerintah d;
    d.u8(4).u32(npc).u8(0).u8(0).u8((uint32_t)slot);
    _kirim(57, d.b);
}

void QvClient::send_masukan(uint32_t npc, std::string_view teks, std::string_view label) {
    mesin::log_line(mesin::strf("[isian] kirim ke npc %lld: '%.*s'", (long long)npc, (int)teks.size(), teks.data()));
    DataPerintah d;
    d.u8(3).u32(npc).u8(0).u8(0).ascii8(label).ascii8(teks).u8(0);
    _kirim(57, d.b);
}

void QvClient::send_papan_daftar() {
    const uint8_t d[1] = {1};
    _kirim(59, d);
}

void QvClient::send_papan_isi(int papan) {
    DataPerintah d;
    d.u8(2).u16((uint32_t)papan).u8(127);
    _kirim(59, d.b);
}

void QvClient::send_papan_baca(int papan, int kiriman) {
    DataPerintah d;
    d.u8(3).u16((uint32_t)papan).u16((uint32_t)kiriman);
    _kirim(59, d.b);
}

bool QvClient::send_papan_tulis(int papan, std::string_view judul, std::string_view isi) {
    if (judul.size() > (size_t)BATAS_JUDUL || isi.size() > (size_t)BATAS_ISI) return false;
    DataPerintah d;
    d.u8(4).u16((uint32_t)papan).utf8(judul).u16((uint32_t)isi.size()).bytes(utf8_bytes(isi));
    _kirim(59, d.b);
    return true;
}

void QvClient::send_papan_hapus(int papan, int kiriman) {
    DataPerintah d;
    d.u8(5).u16((uint32_t)papan).u16((uint32_t)kiriman);
    _kirim(59, d.b);
}

void QvClient::send_kreasi(std::span<const Bahan> bahan) {
    size_t n = std::min<size_t>(bahan.size(), 255);
    DataPerintah d;
    d.u8((uint32_t)n);
    for (size_t i = 0; i < n; ++i) {
        d.u8((uint32_t)(bahan[i].slot + 1));
        if (bahan[i].bertumpuk) d.u8((uint32_t)bahan[i].jumlah);
    }
    _kirim(107, d.b);
}

}  // namespace protokol
