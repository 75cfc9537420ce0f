// QvClient: the network client and session object. One lives as long as the
// world; the frame loop calls poll() once per frame.
//
// Login phase: version frame, then on the login server's greeting exactly one
// request (login, registration or password change, by the mode of the request
// that opened the connection). The redirect moves the client to a map server
// (and, in the map phase, to another one); from then on frames go to the map
// handler and commands are enciphered with the table built from the
// character name of the redirect.
//
// Map transfer: a map announcement queues the chunks that cover the map
// (unless a listener of map_info set lewati_unduh_peta); after the first
// position message they are requested one at a time, re-sent after 2.5 s of
// silence, given up after 3 retries. A validation list handed over with
// minta_validasi() goes out eight entries per frame.
//
// Map phase: every frame except a redirect is deciphered with the table and
// handed to the reader of its opcode in the opcode table (_isi_tabel in
// net.cpp); an opcode without a reader is ignored. Readers take a QvBaca, so
// no field is ever read past the frame's end.
//
// Events are delivered synchronously on the frame loop. A listener may call
// back into the client (send a command, putuskan, start a new request); when
// it opens or closes a connection, the frames still waiting from the old one
// are dropped. A listener must not call poll().
//
// The password lives only in this object's memory: it is never logged,
// written or put into an error text.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "mesin/signal.h"
#include "mesin/tcp_stream.h"
#include "protokol/qvproto.h"
#include "protokol/rekaman.h"

namespace protokol {

struct DataPerintah;

enum class Phase { IDLE, LOGIN, MAP };

// The look chosen for a new character; absent values go out as 0.
struct Tampilan {
    std::optional<int> wajah;
    std::optional<int> rambut;
    std::optional<int> warna_wajah;
    std::optional<int> warna_rambut;
    std::optional<int> sex;
    std::optional<int> totem;
};

struct Redirect {
    Bytes key;
    Bytes name;
    Bytes token;
};

// The game server ("host:port") when neither the settings nor the command
// line name one.
inline constexpr const char* SERVER_BAWAAN = "127.0.0.1:2000";

// A rectangle of the map: at most 17 cells wide and 19 high.
struct Chunk {
    int x0 = 0;
    int y0 = 0;
    int w = 0;
    int h = 0;
    bool operator==(const Chunk&) const = default;
};

// A chunk with its map checksum, for a validation request.
struct Validasi {
    int x0 = 0;
    int y0 = 0;
    int w = 0;
    int h = 0;
    int crc = 0;
};

// One ingredient of a crafting command.
struct Bahan {
    int slot = 0;
    bool bertumpuk = false;
    int jumlah = 0;
};

class QvClient {
public:
    using StreamFactory = std::function<std::unique_ptr<mesin::TcpStream>()>;

    static constexpr int WAJAH_AWAL = 200;
    static constexpr std::array<uint8_t, 7> VERSION_PKT{2, 237, 197, 0, 0, 1, 0};
    static constexpr int CHUNK_W = 17;
    static constexpr int CHUNK_H = 19;
    static constexpr int VALIDASI_PER_FRAME = 8;
    static constexpr double BATAS_JAWAB = 2.5;  // seconds without an answer before a chunk is re-sent
    static constexpr int COBA_MAKS = 3;
    static constexpr int PENGATURAN_GRUP = 2;
    static constexpr int PENGATURAN_SIHIR = 5;
    static constexpr int BIT_SIHIR = 16;
    static constexpr int DIALOG_KEMBALI = 0;
    static constexpr int DIALOG_KELUAR = 1;
    static constexpr int DIALOG_LANJUT = 2;
    // Trade messages that end the trade: kind 4 always, kind 5 when its
    // extra byte is 0.
    static constexpr int TUKAR_PESAN_TUTUP = 4;
    static constexpr int TUKAR_PESAN_HASIL = 5;
    static bool tukar_berakhir(int jenis, int extra) {
        return jenis == TUKAR_PESAN_TUTUP || (jenis == TUKAR_PESAN_HASIL && extra == 0);
    }
    static constexpr int BATAS_UCAPAN = 100;
    static constexpr int BATAS_BISIK = 80;
    static constexpr int BATAS_NAMA = 16;
    static constexpr int BATAS_TEMAN = 20;
    static constexpr int BATAS_JUDUL = 52;
    static constexpr int BATAS_ISI = 4000;

    static int model_ke_wajah(int model) { return model + WAJAH_AWAL; }
    static int wajah_ke_model(int nomor) { return nomor >= WAJAH_AWAL ? nomor - WAJAH_AWAL : nomor; }

    // The keys come from the settings unless given.
    QvClient();
    explicit QvClient(const QvKunci& kunci);
    ~QvClient();
    QvClient(const QvClient&) = delete;
    QvClient& operator=(const QvClient&) = delete;

    std::string host = "127.0.0.1";
    int port = 2000;
    std::string char_name;
    std::string password;  // memory only
    bool lewati_unduh_peta = false;
    bool paksa_muat_peta = false;

    // --- session -----------------------------------------------------------
    void connect_to_server(std::string_view name, std::string_view password);
    // Registration; false (nothing opened or sent) when a look value does
    // not fit its byte.
    bool daftar(std::string_view name, std::string_view password, const Tampilan& tampilan = {});
    void ganti_sandi(std::string_view name, std::string_view old_password, std::string_view new_password);
    void putuskan();
    // The per-frame step: connection, outbox, validation requests, reading,
    // chunk retries, frames.
    void poll();

    // --- map transfer ------------------------------------------------------
    void minta_validasi(std::span<const Validasi> daftar);
    // The current map chunk by chunk after all, when a listener of map_info
    // set lewati_unduh_peta and then could not supply the cells (a map pack
    // entry that does not expand). Nothing changes while chunks are asked.
    void minta_potongan_peta();
    static int crc_peta(std::span<const int32_t> sel);

    // --- map-phase messages --------------------------------------------------
    // Hands one deciphered map-phase frame to the reader of its opcode (the
    // redirect is not among them: it is taken in the clear before deciphering).
    void dispatch(std::span<const uint8_t> frame);
    // The record of a full-status frame (opcode 57).
    static StatusPenuh parse_status_penuh(std::span<const uint8_t> frame);

    // --- commands ----------------------------------------------------------
    // Operations that can refuse (a text over its limit, a number that does
    // not fit its field) return false and send nothing.
    void send_hadap(int arah);
    bool send_walk(int dir, int x, int y, int speed = 80, std::span<const int> kotak = {});
    bool send_say(std::string_view text, int kind = 0);
    bool send_bisik(std::string_view tujuan, std::string_view teks);
    void send_attack();
    void send_klik(uint32_t id);
    bool send_pakai_barang(int slot);
    bool send_makan(int slot);
    bool send_pegang(int slot);
    bool send_lempar(int slot);
    bool send_buang_barang(int slot, int semua = 0);
    bool send_beri_barang(int slot, bool semua);
    void send_beri_gold(uint32_t jumlah);
    void send_drop_gold(uint32_t jumlah);
    bool send_pindah_barang(int dari, int ke);
    bool send_pindah_sihir(int dari, int ke);
    bool send_pungut_jenis(int jenis);
    void send_pungut(bool sekitar = true);
    void send_tunggang();
    bool send_pengaturan(int jenis);
    void send_grup_terima();
    bool send_emosi(int nomor);
    void send_profil_kosong();
    void send_daftar_pemain();
    void send_minta_status();
    void send_grup_minta();
    void send_grup_undang(std::string_view nama);
    bool send_lepas(int bagian);
    bool send_sihir(int slot, uint32_t sasaran = 0, std::string_view jawaban = {});
    void send_buka();
    void send_segarkan();
    void send_abaikan(std::string_view nama, bool tambah);
    void send_teman(std::span<const std::string> daftar);
    void send_tukar_mulai(uint32_t id);
    bool send_tukar_barang(uint32_t id, int slot);
    bool send_tukar_jumlah(uint32_t id, int slot, int jumlah);
    void send_tukar_emas(uint32_t id, uint32_t jumlah);
    void send_tukar_batal(uint32_t id);
    void send_tukar_setuju(uint32_t id);
    bool send_dialog(uint32_t npc, int pilihan);
    bool send_dialog_menu(uint32_t npc, int pilihan, int menu);
    bool send_menu(uint32_t npc, int pilihan);
    void send_batal_menu(uint32_t npc);
    void send_beli(uint32_t npc, std::string_view nama);
    bool send_jual(uint32_t npc, int slot);
    void send_masukan(uint32_t npc, std::string_view teks, std::string_view label = {});
    void send_papan_daftar();
    bool send_papan_isi(int papan);
    bool send_papan_baca(int papan, int kiriman);
    bool send_papan_tulis(int papan, std::string_view judul, std::string_view isi);
    bool send_papan_hapus(int papan, int kiriman);
    bool send_kreasi(std::span<const Bahan> bahan);

    // --- events ------------------------------------------------------------
    mesin::Signal<const std::string&> log_line;   // progress and failure lines (without the "[net] " tag)
    mesin::Signal<const std::string&> akun_pesan;  // registration and password-change results
    mesin::Signal<> terputus;                      // an established connection was lost
    mesin::Signal<int, const std::string&, int, int> map_info;  // id, title, w, h
    mesin::Signal<int, int, int, int, const std::vector<int32_t>&> map_cells;  // x0, y0, w, h, values
    mesin::Signal<int, int> moved;                 // the player's tile
    mesin::Signal<> entered_world;                 // first position after a map info

    // World: entities, state and looks, actions, effects, sounds, health.
    mesin::Signal<const InfoEntitas&> entity_seen;
    mesin::Signal<uint32_t> entity_gone;                         // id
    mesin::Signal<uint32_t, int, int, int> entity_moved;        // id, x, y (the tile left), dir
    mesin::Signal<uint32_t, int> entity_turned;                  // id, dir
    mesin::Signal<int, int, int> self_walked;                    // dir, from_x, from_y
    mesin::Signal<uint32_t, int, int, int> keadaan;              // id, state, disguise, speed
    mesin::Signal<const Penampilan&> penampilan;
    mesin::Signal<uint32_t, int, int> aksi;                      // id, jenis, lama
    mesin::Signal<uint32_t, int, int> efek;                      // id, nomor, detik (negative: ends)
    mesin::Signal<int, int, int, int> efek_petak;                // nomor, detik, x, y
    mesin::Signal<int, int> suara;                               // nomor, volume
    mesin::Signal<int> musik;                                    // nomor
    mesin::Signal<uint32_t, int, int32_t, bool> mob_health;      // id, persen, luka (negative: healing), kritis

    // Character, inventory and social.
    mesin::Signal<const Stats&> stats;
    mesin::Signal<const std::string&> kelas;                     // nama
    mesin::Signal<const StatusPenuh&> status_penuh;
    mesin::Signal<int, const std::optional<InfoBarang>&> item_slot;  // slot, item or none
    mesin::Signal<int, const std::optional<InfoSihir>&> spell_slot;  // slot, spell or none
    mesin::Signal<int, int64_t> aether;                          // slot, detik
    mesin::Signal<const std::string&, int64_t> durasi;           // nama, detik
    mesin::Signal<const std::vector<EntriPemain>&> daftar_pemain;
    mesin::Signal<const std::vector<AnggotaGrup>&> grup_daftar;
    mesin::Signal<uint32_t, const std::string&, int64_t, int64_t> grup_update;  // id, teks, hp, mp
    mesin::Signal<const InfoPemain&> info_pemain;

    // Dialogs, boards, trade and texts.
    mesin::Signal<const InfoDialog&> dialog;
    mesin::Signal<const InfoPapan&> papan;
    mesin::Signal<uint32_t, const std::string&, int> tukar_mulai;        // id, nama, level
    mesin::Signal<int> tukar_tanya_jumlah;                                // slot
    mesin::Signal<int, int, int, int, const std::string&> tukar_barang;  // sisi, nomor, ikon, warna, teks
    mesin::Signal<int, int64_t> tukar_emas;                               // sisi, jumlah
    mesin::Signal<const std::string&, int, int> tukar_pesan;             // teks, jenis, extra
    mesin::Signal<int, const std::string&> chat;                          // kind, text
    mesin::Signal<int, const std::string&> ucapan;                        // kind, text
    mesin::Signal<const std::string&, int, int> popup;                    // teks, lebar, tinggi
    mesin::Signal<const std::string&> minitext;
    mesin::Signal<const std::string&> teks_layar;
    // Microseconds the last poll() took: the "net" entry of the frame-time
    // report's breakdown is fed from here.
    mesin::Signal<int64_t> waktu_poll;

    // --- state (read-only) -------------------------------------------------
    Phase phase() const { return _phase; }
    const std::string& mode() const { return _mode; }
    const std::string& langkah_daftar() const { return _langkah_daftar; }
    const Redirect& redirect() const { return _redirect; }
    const Bytes& table() const { return _table; }
    int seq() const { return _seq; }
    bool tersambung() const { return _tersambung; }
    bool ada_stream() const { return _peer != nullptr; }
    size_t outbox_size() const { return _outbox.size(); }
    int map_w() const { return _map_w; }
    int map_h() const { return _map_h; }
    bool asked() const { return _asked; }
    const std::optional<Chunk>& chunk_aktif() const { return _chunk_aktif; }
    // Chunks still queued (not counting the active one).
    size_t chunk_antre() const;
    uint32_t klik_terakhir() const { return _klik_terakhir; }
    const QvKunci& kunci() const { return _kunci; }

    // Tests stand in their own streams here.
    void set_stream_factory(StreamFactory f) { _buat_stream = std::move(f); }

private:
    using Handler = void (QvClient::*)(const QvBaca&);

    void _langkah();
    void _mulai(std::string_view name, std::string_view password);
    void _reset_peta();
    void _buka(const std::string& alamat, int port);
    void _send(Bytes frame);
    void _kirim(int cmd, std::span<const uint8_t> data);
    // Sends a command whose every value fits its field; otherwise logs the
    // first one that does not, sends nothing and returns false.
    bool _kirim(int cmd, const DataPerintah& data);
    void _kirim_statis(int cmd, std::span<const uint8_t> data);
    Bytes _credentials() const;

    void _on_frame(std::span<uint8_t> frame);
    void _on_login(std::span<uint8_t> frame);
    void _on_hasil(const QvBaca& p);
    void _langkah_registrasi(uint32_t code, const std::string& pesan);
    void _on_redirect(const QvBaca& p);
    void _masuk_map_server(const std::string& alamat, int port);
    void _on_map(std::span<uint8_t> frame);

    // Map-phase messages; the opcode table is filled in _isi_tabel().
    void _isi_tabel();
    void _on_posisi(const QvBaca& p);
    void _on_sel(const QvBaca& p);
    void _on_map_info(const QvBaca& p);
    void _on_keep_alive(const QvBaca& p);
    void _on_pemain(const QvBaca& p);
    void _on_objek(const QvBaca& p);
    void _on_hilang(const QvBaca& p);
    void _on_langkah_entitas(const QvBaca& p);
    void _on_hadap(const QvBaca& p);
    void _on_langkah_sendiri(const QvBaca& p);
    void _on_keadaan(const QvBaca& p);
    void _on_aksi(const QvBaca& p);
    void _on_efek(const QvBaca& p);
    void _on_suara(const QvBaca& p);
    void _on_nyawa(const QvBaca& p);
    void _on_stats(const QvBaca& p);
    void _on_status_penuh(const QvBaca& p);
    void _on_barang(const QvBaca& p);
    void _on_barang_hapus(const QvBaca& p);
    void _on_sihir(const QvBaca& p);
    void _on_sihir_hapus(const QvBaca& p);
    void _on_aether(const QvBaca& p);
    void _on_durasi(const QvBaca& p);
    void _on_daftar_pemain(const QvBaca& p);
    void _on_grup(const QvBaca& p);
    void _on_info_pemain(const QvBaca& p);
    void _on_dialog_menu(const QvBaca& p);
    void _on_dialog_pesan(const QvBaca& p);
    void _on_papan(const QvBaca& p);
    void _on_tukar(const QvBaca& p);
    void _on_chat(const QvBaca& p);
    void _on_ucapan(const QvBaca& p);
    void _on_popup(const QvBaca& p);
    void _on_teks_layar(const QvBaca& p);

    void _minta_berikut();
    void _kirim_chunk();
    void _kirim_validasi();
    void _cek_chunk();
    bool _antre_ambil(Chunk& out);

    QvKunci _kunci;
    StreamFactory _buat_stream;
    std::array<Handler, 256> _tabel{};

    Phase _phase = Phase::IDLE;
    std::string _mode = "login";
    std::string _langkah_daftar;
    Tampilan _tampilan;
    std::string _sandi_baru;
    Redirect _redirect;
    Bytes _table;
    int _seq = 0;
    int _walk_ke = 0;
    uint32_t _klik_terakhir = 0;
    std::unique_ptr<mesin::TcpStream> _peer;
    uint64_t _sambungan = 0;  // grows with each opening, so a frame loop can tell it changed
    bool _tersambung = false;
    std::vector<Bytes> _outbox;
    Bytes _buf;
    Bytes _bingkai;  // the frame being handled (reused)

    // Map transfer. The chunk queue is a cursor over the map's grid of
    // chunks, so a huge announced map costs no memory.
    int _map_w = 0;
    int _map_h = 0;
    bool _antre_ada = false;
    int _antre_x = 0;
    int _antre_y = 0;
    std::optional<Chunk> _chunk_aktif;
    std::optional<double> _minta_terakhir;
    int _coba_chunk = 0;
    int64_t _sel_diminta = 0;
    bool _asked = false;
    std::vector<Validasi> _validasi;
    size_t _validasi_pos = 0;
    size_t _validasi_jumlah = 0;
    std::set<std::pair<int, int>> _kunci_validasi;
    std::vector<int32_t> _sel;  // values of the cells message being handled (reused)
    InfoEntitas _objek;         // the object record being raised (reused)
};

}  // namespace protokol
