// The chat box of the HUD: the log of coloured lines, the one-line field
// with its send button, the mode button and its menu, the whisper-target
// prefix and the transparency button. The same field is the app's one-line
// prompt (`tanya_lewat_chat`) and takes the answer to a spell's question.
//
// Rules it keeps:
// - Server text is never markup: every line is escaped before it reaches
//   the log, so "[b]" shows as typed; each line has one colour.
// - The log holds at most 40 lines; the 41st drops the older half.
// - Nothing the player typed is lost silently: the field takes at most 100
//   characters (the speech limit) and a line sent as a whisper, group or
//   clan line above the whisper limit (80 bytes) stays in the field with
//   "Message too long." in the log. A whisper target is checked as a name
//   (1 to 16 printable ASCII characters) before it becomes the prefix.
// - Sent lines go out only through `obrolan` (text, mode, target); spell
//   answers through `rapal`. The mode, target and history outlive a session;
//   the log and the field do not (`bersihkan_sesi`).
// - The box rises above the on-screen keyboard while the field has the
//   focus, and goes back to the place the HUD gave it afterwards.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gui/control.h"
#include "mesin/geom.h"
#include "mesin/signal.h"
#include "protokol/rekaman.h"

namespace gui {
class Button;
class ColorRect;
class LineEdit;
class PanelContainer;
class RichTextLabel;
class VBox;
}  // namespace gui

namespace ui {

// Slot letters: "a" to "z" for 1 to 26, "A" to "Z" for 27 to 52, "?" else.
std::string huruf_slot(int n);
// The inverse for a text of exactly one letter; 0 for anything else.
int slot_huruf(const std::string& huruf);
// A player name as the commands carry it: 1 to 16 printable ASCII characters.
bool nama_pemain_sah(const std::string& nama);

class KotakChat : public gui::Control {
public:
    static constexpr int MAX_BARIS_CHAT = 40;
    static constexpr size_t RIWAYAT_CHAT_MAKS = 50;
    static constexpr std::array<float, 3> PILIHAN_ALFA_CHAT{0.0f, 0.5f, 0.75f};
    static constexpr float JARAK_PAPAN_KETIK = 6.0f;
    static constexpr float TEPI_CHAT_LEBAR = 8.0f;
    static constexpr int MODE_BISIK = 4;
    static constexpr std::array<const char*, 5> MODE_OBROLAN{"Talk", "Shout", "Group", "Clan", "Whisper"};
    // Longest line: speech (characters) and whisper-kind lines (bytes).
    static constexpr int BATAS_UCAPAN = 100;
    static constexpr size_t BATAS_BISIK = 80;
    static constexpr float LEBAR_TOMBOL_MODE = 84, TINGGI_TOMBOL_MODE = 36;
    static constexpr float KIRI_ISIAN = 98;
    static constexpr const char* PESAN_TERLALU_PANJANG = "Message too long.";
    static constexpr const char* PESAN_NAMA_SALAH = "A player name has 1 to 16 letters, digits or signs.";
    static constexpr mesin::Color WARNA_TANYA{0.65f, 0.85f, 1.0f, 1};
    static constexpr mesin::Color WARNA_PERINGATAN{1, 0.8f, 0.4f, 1};

    KotakChat();

    // Adds one line to the log (escaped, in one colour).
    void tambah_chat(const std::string& teks, mesin::Color warna = mesin::colors::white);
    // Asks through the field; `lanjut` gets the trimmed answer when one is given.
    void tanya_lewat_chat(const std::string& label, const std::string& pesan,
                          std::function<void(const std::string&)> lanjut);
    // A spell's question: the next line is its answer (raised as `rapal`).
    void tanya_sihir(int slot, const protokol::InfoSihir& info);
    void mulai_obrolan(int mode, const std::string& ke = "");
    void fokus_chat();
    void lepas_chat();
    // Sends what the field holds (Enter and the send button).
    void kirim();
    // The background opacity; saved as "alfa_chat" unless told not to.
    void set_alfa_chat(float alfa, bool simpan = true);
    float alfa_chat() const { return _alfa; }
    // The next opacity of the cycle (the transparency button).
    void alfa_berikut();
    // The log and the field of the ended session go; mode, target and history stay.
    void bersihkan_sesi();
    // The HUD placed the box again: the raised state's base is taken afresh.
    void lupakan_dasar();
    bool terangkat() const { return _dasar.has_value() && _naik; }
    // Hides the mode menu; true when it was open (Escape and the back request).
    bool tutup_menu_mode();

    // Height of the on-screen keyboard in view units (the tree's by default).
    std::function<float()> tinggi_papan_ketik;

    mesin::Signal<const std::string&, int, const std::string&> obrolan;  // text, mode, target
    mesin::Signal<int, int, const std::string&> rapal;                   // slot, kind, answer

    int mode() const { return _mode; }
    const std::string& bisik_ke() const { return _bisik_ke; }
    int baris() const { return _baris; }
    const std::deque<std::string>& riwayat() const { return _riwayat; }
    const std::vector<std::string>& riwayat_warna() const { return _riwayat_warna; }
    bool ada_tanya() const { return _tanya.has_value(); }
    gui::LineEdit* isian() const { return _isian; }
    gui::RichTextLabel* log() const { return _log; }
    gui::Button* tombol_mode() const { return _tombol_mode; }
    gui::Button* tombol_kirim() const { return _tombol_kirim; }
    gui::Button* tombol_awalan() const { return _awalan; }
    gui::Button* tombol_alfa() const { return _tombol_alfa; }
    gui::PanelContainer* menu_mode() const { return _menu; }
    const std::vector<gui::Button*>& pilihan_mode() const { return _pilihan; }

protected:
    void _draw(mesin::Canvas& c) override;
    void _process(double dt) override;

private:
    struct Tanya {
        std::string label, pesan;
        std::function<void(const std::string&)> lanjut;
    };
    struct SihirTanya {
        int slot = 0;
        protokol::InfoSihir info;
    };
    struct Dasar {
        std::array<float, 4> anchor{}, offset{};
    };
    void _segarkan_mode_obrolan();
    void _pilih_mode(int mode);
    void _simpan_riwayat(const std::string& teks);
    bool _tombol_riwayat(bool naik);
    void _batal_tanya();
    void _angkat();
    void _tulis_log(const std::string& baris);

    gui::RichTextLabel* _log = nullptr;
    gui::LineEdit* _isian = nullptr;
    gui::Button* _tombol_mode = nullptr;
    gui::Button* _tombol_kirim = nullptr;
    gui::Button* _awalan = nullptr;
    gui::Button* _tombol_alfa = nullptr;
    gui::PanelContainer* _menu = nullptr;
    std::vector<gui::Button*> _pilihan;

    int _mode = 0;
    std::string _bisik_ke;
    std::optional<Tanya> _tanya;
    std::optional<SihirTanya> _sihir_tanya;
    std::vector<std::string> _riwayat_warna;
    int _baris = 0;
    std::deque<std::string> _riwayat;
    int _riwayat_indeks = -1;
    std::string _riwayat_draf;
    float _alfa = 0.5f;
    std::optional<Dasar> _dasar;
    bool _naik = false;
    int _urutan_dasar = -1;  // the box's place among the HUD's children while raised
};

}  // namespace ui
