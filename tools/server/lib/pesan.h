// The data of every message the server sends (the bytes after the sequence
// byte of an enciphered frame, or after the opcode of a plain one). Offsets
// in the comments count from the frame's first byte, as the client reads them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "protokol/qvproto.h"

namespace server {

using protokol::Bytes;

// Server opcodes.
namespace op {
constexpr int VERSI = 0, HASIL = 2, REDIRECT = 3, POSISI = 4, SEL = 6, OBJEK = 7, ANGKA = 8, CHAT = 10,
              LANGKAH = 12, UCAPAN = 13, HILANG = 14, BARANG = 15, BARANG_HAPUS = 16, HADAP = 17, NYAWA = 19,
              MAP_INFO = 21, SIHIR = 23, SIHIR_HAPUS = 24, SUARA = 25, AKSI = 26, KEADAAN = 29,
              LANGKAH_SENDIRI = 38, EFEK = 41, DIALOG_MENU = 47, DIALOG_PESAN = 48, PAPAN = 49, PEMAIN = 51,
              PROFIL = 52, POPUP = 53, DAFTAR_PEMAIN = 54, STATUS_PENUH = 57, DURASI = 58, AETHER = 63,
              TUKAR = 66, TEKS_LAYAR = 88, GRUP = 99, KEEP_ALIVE = 104, SALAM = 126;
}

// Chat kinds the client colours: 0 whisper, 3 small notice, 4 shout echo,
// 5 system, 8 pop-up, 11 group, 12 clan.
namespace chat {
constexpr int BISIK = 0, PEMBERITAHUAN = 3, TERIAK = 4, SISTEM = 5, POPUP = 8, GRUP = 11, KLAN = 12;
}

struct Rupa {
    int wajah = 0, rambut = 0, warna_wajah = 0, warna_rambut = 0, kulit = 0, sex = 0, totem = 0;
    int baju = 0, baju_warna = 0, senjata = 65535, senjata_warna = 0, perisai = 65535, perisai_warna = 0;
    int helm = -1, helm_warna = 0, jubah = 65535, jubah_warna = 0, sepatu = 65535, sepatu_warna = 0;
};

struct ObjekPesan {
    int x = 0, y = 0;
    uint32_t id = 0;
    enum class Jenis { MOB, NPC, ITEM } jenis = Jenis::MOB;
    int rupa = 0, warna = 0, arah = 2;
};

struct StatsPesan {
    int level = 1, max_hp = 0, max_mp = 0, might = 3, will = 3, grace = 3, ac = 0, maks_tas = 0;
    int hp = 0, mp = 0;
    uint32_t exp = 0, gold = 0;
    int exp_persen = 0;
    uint32_t setting = 0;
};

struct BarangPesan {
    int slot = 0, ikon = 0, warna = 0;
    std::string nama, asli;
    uint32_t jumlah = 1;
    bool bertumpuk = false;
    uint32_t dura = 0;
};

// A legend mark of the full status or of a profile.
struct TandaPesan {
    int ikon = 0, warna = 0;
    std::string teks;
};

struct BarangToko {
    int ikon = 0, warna = 0;
    uint32_t harga = 0;
    std::string nama, ket;
};

struct PemainDaftar {
    int path = 0, mark = 0, ikon = 0, hunter = 0, warna = 0;
    std::string nama;
};

struct AnggotaPesan {
    uint32_t id = 0;
    std::string nama;
    bool ketua = false;
    uint32_t hp_maks = 0, hp = 0, mp_maks = 0, mp = 0;
};

struct KirimanPesan {
    int warna = 0, id = 0, bulan = 1, tanggal = 1;
    std::string penulis, judul;
};

namespace pesan {

Bytes versi(int kode);  // 0 accepted, 2 a patch is needed
Bytes salam();
Bytes hasil(int kode, std::string_view teks);
Bytes redirect(uint32_t ipv4_host_order, int port, std::span<const uint8_t> kunci, std::string_view nama,
               std::span<const uint8_t, 4> token);

Bytes map_info(int id, int w, int h, std::string_view judul);
Bytes posisi(int x, int y);
// Cells of a rectangle, three values each, row by row.
Bytes sel(int x0, int y0, int w, int h, std::span<const uint16_t> nilai);
Bytes objek(std::span<const ObjekPesan> daftar);
Bytes pemain(int x, int y, int arah, uint32_t id, const Rupa& r, std::string_view nama, int state = 0, int speed = 80);
Bytes langkah(uint32_t id, int dari_x, int dari_y, int arah);
Bytes hilang(uint32_t id);
Bytes hadap(uint32_t id, int arah);
Bytes langkah_sendiri(int arah, int dari_x, int dari_y);
Bytes aksi(uint32_t id, int jenis, int lama);
Bytes nyawa(uint32_t id, int persen, int32_t luka, bool kritis);
Bytes efek(uint32_t id, int nomor, int detik);
Bytes efek_petak(int nomor, int detik, int x, int y);
Bytes suara(int nomor, int volume);
Bytes musik(int nomor);

Bytes angka(const StatsPesan& s, int flags);
Bytes status_penuh(int ac, int dam, int hit, std::string_view klan, std::string_view gelar, bool boleh_grup,
                   uint32_t tnl, std::string_view kelas, std::span<const BarangPesan> pakai, bool boleh_tukar,
                   std::span<const TandaPesan> legenda = {});
Bytes barang(const BarangPesan& b);
Bytes barang_hapus(int slot);
Bytes sihir(int slot, int jenis, std::string_view nama, std::string_view tanya);
Bytes sihir_hapus(int slot);
Bytes aether(int slot, uint32_t detik);
Bytes durasi(std::string_view nama, uint32_t detik);
Bytes daftar_pemain(std::span<const PemainDaftar> daftar);
Bytes grup_daftar(std::span<const AnggotaPesan> anggota);
// One member's health and mana (and name) for the members' group panels.
Bytes grup_update(uint32_t id, std::string_view nama, uint32_t hp, uint32_t mp);
// A profile laid out so that the client's search finds the worn items and the anchor.
Bytes profil(std::string_view gelar, std::string_view klan, std::string_view kelas, std::string_view nama,
             std::span<const BarangPesan> pakai, std::string_view perlengkapan, uint32_t id, bool boleh_grup,
             bool boleh_tukar, std::span<const TandaPesan> legenda = {});

Bytes dialog_menu(uint32_t npc, int gambar, int warna, std::string_view teks, std::span<const std::string> baris);
Bytes dialog_masukan(uint32_t npc, int gambar, int warna, std::string_view teks, std::string_view usul);
Bytes dialog_beli(uint32_t npc, int gambar, int warna, std::string_view teks, std::span<const BarangToko> barang);
Bytes dialog_jual(uint32_t npc, int gambar, int warna, std::string_view teks, std::span<const int> slot);
// A message; with choices ("urut") when `pilihan` is not empty.
Bytes dialog_pesan(uint32_t npc, int gambar, int warna, std::string_view teks, bool kembali, bool lanjut,
                   std::span<const std::string> pilihan = {});
// A message whose portrait is the icon of item `ikon`.
Bytes dialog_pesan_ikon(uint32_t npc, int ikon, int warna, std::string_view teks, bool kembali, bool lanjut);
Bytes papan_daftar(std::span<const std::pair<int, std::string>> papan);
Bytes papan_kiriman(bool surat, bool boleh_tulis, bool boleh_hapus, int papan, std::string_view nama,
                    std::span<const KirimanPesan> daftar);
Bytes papan_baca(bool surat, bool boleh_tulis, int id, std::string_view penulis, int bulan, int tanggal,
                 std::string_view judul, std::string_view isi);

Bytes tukar_mulai(uint32_t id, std::string_view nama, int level);
Bytes tukar_tanya_jumlah(int slot);
Bytes tukar_barang(int sisi, int nomor, int ikon, int warna, std::string_view teks);
Bytes tukar_emas(int sisi, uint32_t jumlah);
Bytes tukar_pesan(int jenis, int extra, std::string_view teks);

Bytes chat(int jenis, std::string_view teks);
Bytes ucapan(int jenis, uint32_t id, std::string_view teks);
Bytes popup(std::string_view teks, int lebar, int tinggi);
Bytes teks_layar(std::string_view teks);
Bytes keep_alive(std::span<const uint8_t, 8> isi);

}  // namespace pesan
}  // namespace server
