// The account panels of the front screen and what they share: the framed
// layer with its "BACK" button and title (`buat_bingkai_akun`), the checks
// made before a registration or a password change is sent, the password
// change panel and the story panel. The registration panel and the login
// card have their own files.
//
// Every text typed here travels one byte per character: the checks refuse
// anything outside printable ASCII rather than send a character the server
// would read as another. Passwords stay in their fields until sent, and the
// fields are emptied at session end; nothing here writes or logs one.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "ui/panel.h"
#include "ui/ui_gaya.h"

namespace ui {

inline constexpr const char* PESAN_NAMA = "Name must be 4-15 letters, no numbers or spaces.";
inline constexpr const char* PESAN_SANDI = "Password must be 3-8 characters.";
inline constexpr const char* PESAN_SANDI_BEDA = "Passwords do not match.";
inline constexpr const char* PESAN_ASCII = "Use plain letters, digits and symbols only (no accents).";
inline constexpr const char* PESAN_NAMA_KOSONG = "Enter your character name.";
inline constexpr const char* PESAN_SANDI_LAMA = "Enter your old password.";
inline constexpr const char* PESAN_KIRIM = "Sending to server...";

// Printable ASCII (space to tilde) only.
bool ascii_cetak(const std::string& s);
// Why a registration would be refused, in the order the player reads them
// (name, password length, repeat); none when it may be sent. The name is
// checked trimmed.
std::optional<std::string> tolak_daftar(const std::string& nama, const std::string& sandi,
                                        const std::string& ulang);
// The same for a password change: a name, the old password, a new one of
// 3 to 8 characters typed twice alike.
std::optional<std::string> tolak_ganti_sandi(const std::string& nama, const std::string& lama,
                                             const std::string& baru, const std::string& ulang);

// The frame of an account panel: a full-view layer, a centred frame of at
// least the given size holding a column whose first line is the title, and
// "BACK" (130 x 48) at the top left.
struct BingkaiAkun {
    gui::Control* layer = nullptr;
    gui::PanelContainer* bingkai = nullptr;
    gui::VBox* kolom = nullptr;
    gui::Button* kembali = nullptr;
};
BingkaiAkun buat_bingkai_akun(gui::Control* induk, const std::string& judul, float lebar = 460, float tinggi = 400);
// The "BACK" button's scale: 1.25 in phone mode.
void tata_kembali(gui::Button* b, ModeTampilan mode);
// A primary button of these panels (48 high, gold, 20-point text) and
// another one (40 high).
gui::Button* tombol_utama(gui::Control* induk, const std::string& teks, float lebar = 280);
gui::Button* tombol_biasa(gui::Control* induk, const std::string& teks, float lebar = 200);
// The message line under a panel's fields.
gui::Label* baris_pesan(gui::Control* induk);

class PanelGantiSandi : public Panel {
public:
    PanelGantiSandi();
    // Name (trimmed), old and new password, once the fields pass the checks.
    std::function<void(const std::string&, const std::string&, const std::string&)> kirim;
    std::function<void()> kembali;
    void set_pesan(const std::string& teks);
    const std::string& pesan() const;
    void set_nama(const std::string& nama);
    void tata_letak(ModeTampilan mode) override;
    void bersihkan_sesi() override;

    gui::LineEdit* isian_nama() const { return _nama; }
    gui::LineEdit* isian_lama() const { return _lama; }
    gui::LineEdit* isian_baru() const { return _baru; }
    gui::LineEdit* isian_ulang() const { return _ulang; }
    gui::Button* tombol_ganti() const { return _ganti; }
    gui::Button* tombol_back() const { return _b.kembali; }

private:
    void _kirim();
    BingkaiAkun _b;
    gui::LineEdit* _nama = nullptr;
    gui::LineEdit* _lama = nullptr;
    gui::LineEdit* _baru = nullptr;
    gui::LineEdit* _ulang = nullptr;
    gui::Button* _ganti = nullptr;
    gui::Label* _pesan = nullptr;
};

class PanelCerita : public Panel {
public:
    static const char* const CERITA;
    PanelCerita();
    std::function<void()> kembali;
    void tata_letak(ModeTampilan mode) override;
    gui::Button* tombol_back() const { return _b.kembali; }

private:
    BingkaiAkun _b;
};

}  // namespace ui
