// The scene root of the running app: it owns the client, the world, the
// interface, the readers of the current login and the sound player; it
// starts the scene in order, wires the client's events to the world and the
// interface, starts logins, retries a login whose connection was lost before
// the world was entered, and ends sessions.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dunia/dunia.h"
#include "dunia/gambar_dunia.h"
#include "dunia/gambar_entitas.h"
#include "dunia/kinerja.h"
#include "dunia/sasaran.h"
#include "protokol/net.h"
#include "dunia/antarmuka.h"
#include "dunia/buru.h"
#include "dunia/jelajah.h"
#include "ui/peristiwa_ui.h"

namespace aset {
class QvAssets;
class QvChar;
class QvEfek;
class QvIkonKelas;
class QvIkonLegenda;
class QvItem;
class QvMob;
class QvPeta;
class QvSuara;
class QvTunggangan;
}  // namespace aset

namespace mesin {
class App;
class Canvas;
struct InputEvent;
}  // namespace mesin

namespace pintasan {
class PintasanPc;
}
namespace ui {
class AntarmukaUi;
}

namespace sesi {

inline constexpr int COBA_MASUK_MAKS = 3;
// The entity id clicked to ask for one's own status.
inline constexpr uint32_t F1_NPC = 4294967295u;
// The removal code of each equipment place, by its position in the equipment list.
inline constexpr std::array<int, 14> KODE_LEPAS{1, 2, 3, 4, 7, 8, 20, 21, 22, 23, 14, 6, 13, 16};
// The wait before the full status is asked for after an equipment change.
inline constexpr double JEDA_SEGARKAN_PERLENGKAPAN = 0.35;  // seconds
inline constexpr const char* PESAN_PILIH_SASARAN = "Select a target first by tapping a creature.";
// What the player reads when a command is refused because a number does not
// fit its one-byte field (the log names the value).
inline constexpr int JUMLAH_TUKAR_MAKS = 255;
inline constexpr const char* PESAN_JUMLAH_TUKAR = "Amount too large: at most 255 at a time.";
inline constexpr const char* PESAN_BARANG_TUKAR = "That item cannot be offered.";
inline constexpr const char* PESAN_KREASI = "Too many items for crafting: at most 255 of each.";
inline constexpr const char* PESAN_TAMPILAN = "That look cannot be registered.";
inline constexpr double JEDA_COBA_MASUK = 3.0;  // seconds
// Reconnecting in the world (off unless the setting "sambung" / "ulang" is
// true): at most this many logins, each after its wait in seconds.
inline constexpr int SAMBUNG_ULANG_MAKS = 5;
inline constexpr std::array<double, SAMBUNG_ULANG_MAKS> JEDA_SAMBUNG_ULANG{1, 2, 4, 8, 16};

// Log lines shown on the status line by a shorter text, matched as
// prefixes in this order.
struct PesanLayar {
    const char* awal;
    const char* layar;
};
inline constexpr std::array<PesanLayar, 3> PESAN_LAYAR{{
    {"entering map server", "Entering map..."},
    {"moving to map server", "Changing map..."},
    {"failed to connect", "Cannot connect to the server."},
}};

// The status text of a log line: its screen text, or the line itself.
std::string teks_status(const std::string& baris);

class Adegan {
public:
    // The interface is given: the running client hands in the real interface
    // root (both roles), the scene's tests a recording stand-in. Both outlive
    // the scene.
    Adegan(dunia::Antarmuka& antarmuka, ui::PeristiwaUi& peristiwa);
    ~Adegan();
    Adegan(const Adegan&) = delete;
    Adegan& operator=(const Adegan&) = delete;

    // Starts the scene: back request, screen, client, sprites, then the
    // command-line options ("--autowalk", then "--login"). app may be null
    // (tests without a window).
    void mulai(const std::vector<std::string>& args, mesin::App* app);
    // Input that no interface element took: the arrow keys and Ctrl for
    // walking, the rest to the world's pointer and key handling.
    void masukan(const mesin::InputEvent& e);
    // The keyboard shortcuts on the real interface (the scene's tests run
    // without them); app takes the screenshots (none when null).
    void pasang_pintasan(ui::AntarmukaUi& antarmuka, mesin::App* app);
    pintasan::PintasanPc* pintasan() { return _pintasan.get(); }
    // One frame: the client's network step, then the world's step.
    void frame(double dt);

    void _mulai(const std::string& nama, const std::string& sandi, const std::string& folder,
                const std::string& server);
    void _keluar_ke_login();
    void _akhiri_sesi(const std::string& pesan);
    void _on_terputus();
    void _on_log(const std::string& teks);
    // Reconnecting in the world: the first loss starts it, each failed
    // attempt schedules the next, the world's entry or the cancel ends it.
    void _mulai_sambung_ulang();
    void _sambung_ulang_gagal();
    void _jadwalkan_sambung_ulang();
    void _batal_sambung_ulang();

    // World actions of the interface events.
    void _lepas_semua();
    void _lepas_satu(int nomor);
    void _segarkan_perlengkapan();
    void _pakai_barang(int slot);
    void _rapal(int slot, int jenis, const std::string& jawaban);
    void _jawab_dialog(uint32_t npc, const ui::JawabanDialog& jawab);
    void _obrolan(const std::string& teks, int mode, const std::string& tujuan);
    void _tukar_batal();
    // Targeting (the world's pointer handling).
    void _serang();
    void _klik_terdekat();

    dunia::Antarmuka& ui() { return _ui; }
    protokol::QvClient& client() { return _client; }
    dunia::Dunia& world() { return _dunia; }
    dunia::GambarDunia& gambar_dunia() { return _gambar_dunia; }
    // Draws the world while it has cells (nothing otherwise).
    void gambar(mesin::Canvas& c);
    dunia::Sasaran& sasaran() { return _sasaran; }
    dunia::Buru& buru() { return _buru; }
    dunia::Jelajah& jelajah() { return _jelajah; }

    // Session fields.
    std::string data_dir;
    std::string char_name;
    bool di_dunia() const { return _di_dunia_sesi; }
    int coba_masuk() const { return _coba_masuk; }
    bool menyambung_ulang() const { return _sambung_ulang; }
    int coba_sambung_ulang() const { return _coba_ulang; }
    int nomor_sesi() const { return _nomor_sesi; }
    uint32_t tukar_lawan() const { return _tukar_lawan; }

private:
    void _siapkan_klien();
    void _sambung_antarmuka();
    // Scripted start-up options (everything but "--autowalk" and "--login").
    void _baca_opsi_uji(const std::vector<std::string>& args);
    void _opsi_saat_masuk();
    void _opsi_dialog(const protokol::InfoDialog& d);
    // A delayed step (scripted options, equipment refresh). It belongs to
    // the session it was started in: after a logout, a lost connection or a
    // new login, and with the scene, it does nothing.
    void _nanti(double detik, std::function<void()> fn);
    void _siapkan_sprite(const std::string& folder);
    void _on_masuk_dunia();

    dunia::Antarmuka& _ui;
    ui::PeristiwaUi& _peristiwa;
    protokol::QvClient _client;
    dunia::Dunia _dunia;
    dunia::Sasaran _sasaran;
    dunia::GambarEntitas _gambar_entitas{_dunia};
    dunia::GambarDunia _gambar_dunia{_dunia, _ui, _gambar_entitas};
    dunia::Kinerja _kinerja{_dunia, _client, &_gambar_dunia};
    dunia::Jelajah _jelajah{_dunia};
    dunia::Buru _buru{_dunia, _ui, _client, _jelajah};

    // The readers of the current login, replaced together at each login.
    std::unique_ptr<aset::QvAssets> _tile;
    std::unique_ptr<aset::QvPeta> _paket;
    std::unique_ptr<aset::QvChar> _karakter;
    std::unique_ptr<aset::QvMob> _makhluk;
    std::unique_ptr<aset::QvTunggangan> _tunggangan;
    std::unique_ptr<aset::QvItem> _ikon_barang;
    std::unique_ptr<aset::QvIkonKelas> _ikon_kelas;
    std::unique_ptr<aset::QvIkonLegenda> _ikon_legenda;
    std::unique_ptr<aset::QvEfek> _efek;
    std::unique_ptr<dunia::WaktuEfekQv> _waktu_efek;
    // The sprites of the registration preview, before any login.
    std::unique_ptr<aset::QvChar> _karakter_pratinjau;
    // Made at the first login and kept for the scene's life.
    std::unique_ptr<aset::QvSuara> _suara;
    std::unique_ptr<pintasan::PintasanPc> _pintasan;

    std::string _sandi;  // memory only: never logged, shown or written
    bool _di_dunia_sesi = false;
    int _coba_masuk = 0;
    bool _sambung_ulang = false;  // reconnecting after a loss in the world
    bool _ulang_berjalan = false; // an attempt is under way (its failure counts once)
    int _coba_ulang = 0;
    int _nomor_sesi = 0;
    uint32_t _tukar_lawan = 0;
    bool _tukar_pemrakarsa = false;

    bool _klien_siap = false;
    mesin::App* _app = nullptr;

    // The scripted options, as read from the command line.
    struct OpsiUji {
        std::optional<std::string> say;
        bool tas = false;
        bool klik_diri = false;
        bool klik = false;
        std::optional<int> pakai;
        bool serang = false;
        std::optional<int> pilih;
        std::optional<int> buang;
        std::optional<int> rapal;
        std::optional<int> efek;
        std::optional<std::pair<std::string, std::string>> daftar;
        std::optional<std::string> panel;
        bool buru = false;
        int buru_look = -1;
        std::optional<std::string> unduh;  // empty: the current data address
        // Chat and lists through the interface: a whisper typed into the
        // chat field, a name added to the ignore list.
        std::optional<std::pair<std::string, std::string>> bisik;
        std::optional<std::string> abaikan;
        // Boards and mail, groups, profiles and emotes through their panels,
        // in the order given, once in the world.
        std::vector<std::pair<std::string, std::vector<std::string>>> sosial;
    } _opsi;
    bool _sudah_masuk_sekali = false;  // the "once" options have run
    bool _sudah_pilih = false;
    std::vector<std::function<void()>> _putus;  // disconnects from the client's events
    std::shared_ptr<bool> _hidup = std::make_shared<bool>(true);  // delayed calls check it
};

}  // namespace sesi
