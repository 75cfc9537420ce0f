// The local game server: a login server on the given port and map servers
// on the ports after it, in one process, on one thread, over non-blocking
// sockets. poll() runs one round: accept, read and handle every frame,
// advance the world, flush; tests call it in the same loop as the client.
//
// Every connection, every command received (by name, with its main fields;
// never a password) and every drop is printed as a "[server] ..." line.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mesin/tcp_stream.h"
#include "server/lib/akun.h"
#include "server/lib/dunia_server.h"
#include "server/lib/papan.h"
#include "server/lib/sambungan.h"
#include "server/lib/skenario.h"

namespace server {

struct PengaturanServer {
    std::string host = "127.0.0.1";
    int port = 2000;  // 0: free ports, chosen by the system
    int jumlah_server_peta = 2;
    std::filesystem::path data;
    std::filesystem::path state;
    Skenario skenario;
};

class Server {
public:
    static constexpr int KEEP_ALIVE_BATAS_DETIK = 30;  // no answer for this long: dropped
    static constexpr int TIKET_BATAS_MS = 30000;       // a redirect's token is good this long
    // A new connection past this many takes the place of the oldest one not
    // logged in; only when every one is a player's is the new one closed.
    static constexpr size_t MAKS_SAMBUNGAN = 256;

    Server();
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Loads the world and the accounts and opens the listeners. False (with a
    // line) when a port cannot be opened or the state folder cannot be written.
    bool mulai(const PengaturanServer& p);
    // One round; waits up to timeout_ms (in small sleeps) when nothing happened.
    void poll(int timeout_ms = 0);
    void berhenti();

    int port_login() const { return _login.port(); }
    int port_peta(int k) const { return k >= 1 && k <= (int)_peta.size() ? _peta[(size_t)k - 1]->port() : 0; }
    size_t jumlah_sambungan() const { return _sambungan.size(); }

    DuniaServer& dunia() { return _dunia; }
    Akun& akun() { return _akun; }

private:
    struct Tiket {
        std::string nama;
        Bytes kunci;
        std::array<uint8_t, 4> token{};
        int server = 1;
        int64_t batas_ms = 0;
    };

    // --- connections (server.cpp) ---
    bool _ronde();
    void _terima();
    bool _beri_tempat();
    void _batas_login(Sambungan& s, int64_t now);
    void _lepas(Sambungan& s);
    void _tahap(Sambungan& s, const std::string& tahap);
    void _log(const Sambungan& s, const std::string& teks) const;

    // --- login phase (server_login.cpp) ---
    void _on_login(Sambungan& s, const Bytes& frame);
    void _on_versi(Sambungan& s, const Bytes& frame);
    void _on_masuk_akun(Sambungan& s, const Bytes& data);
    void _on_daftar(Sambungan& s, const Bytes& data);
    void _on_tampilan(Sambungan& s, const Bytes& data);
    void _on_ganti_sandi(Sambungan& s, const Bytes& data);
    void _kirim_redirect(Sambungan& s, const std::string& nama, int server);
    void _on_login_peta(Sambungan& s, const Bytes& frame);

    // --- map phase (server.cpp) ---
    void _on_peta(Sambungan& s, const Bytes& frame);
    void _perintah(Sambungan& s, Pemain& p, int op, const protokol::QvBaca& d);
    void _masuk_dunia(Sambungan& s, Pemain& p);
    void _kirim_peta(Pemain& p);
    void _on_chunk(Sambungan& s, Pemain& p, const protokol::QvBaca& d);
    void _on_jalan(Pemain& p, const protokol::QvBaca& d);
    void _cek_kotak(Pemain& p, const protokol::QvBaca& d);
    void _on_hadap(Pemain& p, const protokol::QvBaca& d);
    void _pindah_peta(Pemain& p, int peta, int x, int y);
    void _cek_warp(Pemain& p);
    void _keep_alive(Sambungan& s, int64_t now);
    void _on_jawab_keep_alive(Sambungan& s, const protokol::QvBaca& d);
    void _simpan_pemain(const Pemain& p);
    void _keluar_dunia(Pemain& p);

    // --- views ---
    void _kirim(Pemain& p, int op, const Bytes& data);
    // Sends to every connected player on the map who sees the tile (except one).
    void _siar(int peta, int x, int y, int op, const Bytes& data, uint32_t kecuali = 0);
    void _siar_peta(int peta, int op, const Bytes& data);
    void _segarkan_pandang(Pemain& p);
    // An entity (or player) appeared, moved or left: tells the players around.
    void _kabar_muncul(uint32_t id);
    void _kabar_gerak(uint32_t id, int dari_x, int dari_y, int arah);
    void _kabar_hilang(uint32_t id);
    bool _tempat(uint32_t id, int& peta, int& x, int& y);
    void _kirim_entitas(Pemain& p, uint32_t id);
    bool _terlihat(const Pemain& p, int peta, int x, int y) const;
    Bytes _rekaman_pemain(const Pemain& p) const;

    // --- character (server_barang.cpp) ---
    void _kirim_angka(Pemain& p, int flags = 64 | 32 | 16 | 8);
    void _kirim_status_penuh(Pemain& p);
    void _kirim_tas(Pemain& p, int slot);
    void _kirim_semua_tas(Pemain& p);
    void _kirim_sihir(Pemain& p);
    BarangPesan _pesan_barang(int slot, const IsiTas& isi) const;
    bool _bertumpuk(int nomor) const;
    // Puts items into the bag (onto a stack or into the first free slot); false when full.
    bool _tambah_tas(Pemain& p, int nomor, uint32_t jumlah);
    void _kurangi_tas(Pemain& p, int slot, uint32_t jumlah);
    void _on_pakai(Pemain& p, int slot, bool makan);
    void _on_buang(Pemain& p, int slot, bool semua);
    void _on_buang_emas(Pemain& p, uint32_t jumlah);
    void _taruh_di_tanah(Pemain& p, int nomor, uint32_t jumlah);
    void _on_pungut(Pemain& p, int jenis);
    void _on_pindah(Pemain& p, int jenis, int dari, int ke);
    void _on_lepas(Pemain& p, int bagian);
    void _on_beri_barang(Pemain& p, int slot, bool semua);
    void _on_beri_emas(Pemain& p, uint32_t jumlah);
    Pemain* _di_depan(Pemain& p);
    void _pemberitahuan(Pemain& p, const std::string& teks);

    // --- combat and spells (server_tempur.cpp) ---
    void _on_serang(Pemain& p);
    void _on_sihir(Pemain& p, const protokol::QvBaca& d);
    void _lukai_makhluk(Pemain& p, Entitas& m, int luka, bool kritis);
    void _lukai_pemain(Pemain& p, int luka);
    void _sembuhkan(Pemain& p, int jumlah);
    void _detak(int64_t now);
    void _detak_makhluk(Entitas& m, int64_t now);
    void _langkah_makhluk(Entitas& m, int arah);
    void _hidupkan_lagi(Pemain& p);
    std::optional<int> _arah_ke(int dx, int dy) const;

    // --- social (server_sosial.cpp) ---
    void _on_ucap(Pemain& p, const protokol::QvBaca& d);
    void _on_bisik(Pemain& p, const protokol::QvBaca& d);
    // Friend and ignore lists, kept on the account; the ignore list refuses whispers.
    static std::vector<std::string> _baca_teman(const protokol::QvBaca& d);
    void _on_teman(Pemain& p, const std::vector<std::string>& nama);
    void _on_abaikan(Pemain& p, bool tambah, const std::string& nama);
    bool _mengabaikan(const Pemain& penerima, const std::string& pengirim);
    void _on_klik(Pemain& p, uint32_t id);
    void _on_daftar_pemain(Pemain& p);
    void _on_minta(Pemain& p, int jenis);
    void _on_grup_undang(Pemain& p, const std::string& nama);
    void _kirim_grup(uint32_t ketua);
    // A member's numbers changed: the other members' panels follow.
    void _kirim_grup_update(const Pemain& p);
    void _keluar_grup(Pemain& p);
    void _on_pengaturan(Pemain& p, int a, int b, int c);
    void _on_tukar(Pemain& p, const protokol::QvBaca& d);
    void _batal_tukar(Pemain& p, const std::string& teks);
    void _selesai_tukar(Pemain& a, Pemain& b);

    // --- non-player characters and boards (server_dialog.cpp) ---
    void _buka_dialog(Pemain& p, Entitas& npc);
    void _on_menu(Pemain& p, const protokol::QvBaca& d);
    void _on_dialog(Pemain& p, const protokol::QvBaca& d);
    void _halaman_tetua(Pemain& p, const Entitas& npc);
    void _on_papan(Pemain& p, const protokol::QvBaca& d);
    // Crafting (server_racik.cpp).
    void _on_kreasi(Pemain& p, const protokol::QvBaca& d);
    Entitas* _npc_dekat(Pemain& p, uint32_t id);

    PengaturanServer _p;
    protokol::QvKunci _kunci;
    mesin::TcpListener _login;
    std::vector<std::unique_ptr<mesin::TcpListener>> _peta;
    std::vector<std::unique_ptr<Sambungan>> _sambungan;
    uint64_t _nomor_berikut = 1;
    std::vector<Tiket> _tiket;
    Akun _akun;
    DuniaServer _dunia;
    Papan _papan;
    int64_t _detak_ms = 0;
    uint32_t _ip = 0x7F000001;  // the address given in redirects
};

}  // namespace server
