// Auto-hunt: while on, the world picks the most wounded creature within
// reach, walks to it along searched paths, casts the active hotbar's spells
// when they are ready, attacks when adjacent, and explores (Jelajah) when no
// creature is in reach. It stops by itself when health falls to a tenth.
//
// Casting learns from the server: a text reply within SIHIR_BALAS_TUNGGU of
// a cast is read for a delay ("wait N seconds"), a refusal, or a toggle that
// is now on, and the slot is skipped for a while; a health report of the
// cast's target in that time counts as success; silence counts as refusal.
// A reply counts only for the spell it can belong to: a toggle reply names
// its option, so "Spell animations: on" never makes a cast spell a toggle.
//
// It takes the place of the walking input (the world's frame step raises
// langkah_buru when the pause has run out) and sends only ordinary commands.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "dunia/dunia.h"
#include "dunia/jelajah.h"

namespace dunia {

// The meaning of a server text for the awaited cast.
enum class JenisBalasan { BUKAN, SAKLAR_ON, SAKLAR_OFF, TUNDA, TOLAK, BERHASIL };

struct Balasan {
    JenisBalasan jenis = JenisBalasan::BUKAN;
    int detik = 0;  // how long the slot is skipped (TUNDA, TOLAK)
};

class Buru {
public:
    static constexpr double BURU_JEDA_SERANG = 0.6;   // seconds
    static constexpr double BURU_JEDA_DEKAT = 0.25;
    static constexpr double BURU_JEDA_SIHIR = 0.5;
    static constexpr int BURU_JANGKAUAN = 5;          // tiles, Chebyshev distance
    static constexpr int BURU_BATAS_HP_PER = 10;      // stops at health * 10 <= maximum
    static constexpr double SIHIR_TUNGGU_AETHER = 1.0;
    static constexpr double SIHIR_BALAS_TUNGGU = 1.0;
    static constexpr int SIHIR_TOLAK_JEDA = 30;       // seconds
    static constexpr int SIHIR_TUNDA_MAKS = 600;      // seconds: the longest delay a reply can ask for
    static constexpr int SIHIR_DEKAT_MAKS = 3;
    // A target the search finds no path to is dropped after this many
    // approach steps and not chosen again for BURU_BUNTU_JEDA.
    static constexpr int BURU_BUNTU_LANGKAH = 3;
    static constexpr double BURU_BUNTU_JEDA = 10.0;
    static constexpr mesin::Color WARNA_PESAN{1.0f, 0.8f, 0.4f};
    static constexpr const char* PESAN_ON = "Auto Hunt on. Direction buttons are ignored while it is active.";
    static constexpr const char* PESAN_OFF = "Auto Hunt turned off.";

    Buru(Dunia& dunia, Antarmuka& ui, protokol::QvClient& client, Jelajah& jelajah);

    // On with PESAN_ON, off with PESAN_OFF (the HUD button, the key, the
    // start-up option).
    void set_buru(bool aktif);
    // The switch itself; nothing happens when the state is already that.
    void set_buru(bool aktif, const std::string& pesan);
    bool aktif() const { return _d.buru_aktif; }
    // Only creatures with this look are hunted; -1 hunts every creature.
    void set_look(int look) { _look = look; }
    int look() const { return _look; }

    // One step (the world's langkah_buru).
    void langkah();
    // Every notice from the server, before it is shown.
    void balasan_sihir(const std::string& teks);
    // Every creature health report, before it is recorded.
    void luka_sihir(uint32_t id);
    // Every stats event: the critical-health stop.
    void cek_nyawa();
    // An entity left the map.
    void entitas_hilang(uint32_t id);

    // The meaning of a reply for a cast of the spell `nama` (both as given).
    static Balasan baca_balasan(std::string_view teks, std::string_view nama);
    // The close-range list: lower-case trimmed name -> reach; read from
    // "data/sihir_dekat.json" at first need unless given here.
    void set_sihir_dekat(std::map<std::string, int> daftar) { _dekat = std::move(daftar); }
    static std::map<std::string, int> baca_sihir_dekat(std::string_view teks);

    // --- read by tests ---
    uint32_t sasaran() const { return _sasaran; }
    bool menunggu_balasan() const { return _tunggu.has_value(); }
    bool saklar_on(int slot) const { return _saklar_on.count(slot) != 0; }
    // Seconds until which the slot is skipped, 0 when it is not.
    double ditolak_sampai(int slot) const;

private:
    struct Tunggu {
        int slot = 0;
        std::string nama;
        double waktu = 0;
        bool luka_sah = true;
        uint32_t sasaran = 0;   // the hunted creature when cast
        bool pada_diri = false;  // a spell without a target: the own health report counts too
    };

    bool _kritis() const;
    uint32_t _pilih_sasaran();
    bool _sihir_otomatis(uint32_t target);
    void _cek_balasan_sihir();
    bool _monster_di_sekitar(int r) const;
    bool _sihir_jarak_dekat(const std::string& nama);
    bool _makhluk(uint32_t id, const Entitas& e) const;
    void _dekati(const Entitas& t);

    Dunia& _d;
    Antarmuka& _ui;
    protokol::QvClient& _client;
    Jelajah& _jelajah;

    uint32_t _sasaran = 0;
    int _look = -1;
    bool _habis_sihir = false;
    std::map<int, double> _sihir_terakhir;  // slot -> seconds
    int _sihir_giliran = 0;
    std::map<int, double> _sihir_tolak;     // slot -> seconds
    std::set<int> _saklar_on;
    std::optional<Tunggu> _tunggu;
    std::optional<std::map<std::string, int>> _dekat;
    int _tanpa_jalur = 0;
    std::map<uint32_t, double> _buntu;      // id -> seconds until which it is not chosen
};

}  // namespace dunia
