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
#include <string>
#include <vector>

#include "dunia/dunia.h"
#include "protokol/net.h"
#include "ui/antarmuka_ui.h"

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

namespace mesin { class App; }

namespace sesi {

inline constexpr int COBA_MASUK_MAKS = 3;
inline constexpr double JEDA_COBA_MASUK = 3.0;  // seconds
// The game server of "--login" when none is given (every system).
inline constexpr const char* SERVER_BAWAAN = "127.0.0.1:2000";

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
    Adegan();
    ~Adegan();
    Adegan(const Adegan&) = delete;
    Adegan& operator=(const Adegan&) = delete;

    // Starts the scene: back request, screen, client, sprites, then the
    // command-line options ("--autowalk", then "--login"). app may be null
    // (tests without a window).
    void mulai(const std::vector<std::string>& args, mesin::App* app);
    // One frame: the client's network step, then the world's step.
    void frame(double dt);

    void _mulai(const std::string& nama, const std::string& sandi, const std::string& folder,
                const std::string& server);
    void _keluar_ke_login();
    void _akhiri_sesi(const std::string& pesan);
    void _on_terputus();
    void _on_log(const std::string& teks);

    ui::AntarmukaUi& ui() { return _ui; }
    protokol::QvClient& client() { return _client; }
    dunia::Dunia& world() { return _dunia; }

    // Session fields.
    std::string data_dir;
    std::string char_name;
    bool di_dunia() const { return _di_dunia_sesi; }
    int coba_masuk() const { return _coba_masuk; }
    int nomor_sesi() const { return _nomor_sesi; }
    uint32_t tukar_lawan() const { return _tukar_lawan; }

private:
    void _siapkan_klien();
    void _siapkan_sprite(const std::string& folder);
    void _on_masuk_dunia();

    ui::AntarmukaUi _ui;
    protokol::QvClient _client;
    dunia::Dunia _dunia;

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

    std::string _sandi;  // memory only: never logged, shown or written
    bool _di_dunia_sesi = false;
    int _coba_masuk = 0;
    int _nomor_sesi = 0;
    uint32_t _tukar_lawan = 0;
    bool _tukar_pemrakarsa = false;

    bool _klien_siap = false;
    std::vector<std::function<void()>> _putus;  // disconnects from the client's events
    std::shared_ptr<bool> _hidup = std::make_shared<bool>(true);  // delayed calls check it
};

}  // namespace sesi
