// The keyboard shortcuts of the desktop client: key presses and typed
// characters that no text field took become game commands, interface
// actions and short question-and-answer exchanges in the chat ("d" asks
// "Drop what?", the next letter names the bag slot).
//
// Printable keys act on their typed character, not on the key press, so
// that the keyboard layout decides and a key acts once: the system sends a
// press and, separately, its text. The press only records the repeat flag
// and the modifiers for the text that follows. Keys with no character (the
// function keys, Enter, Escape, Ctrl and Alt combinations) act on the press.
//
// Commands go out as the interface's signals (`ui::PeristiwaUi`), which the
// scene wires to the world and the client; the world itself is read for
// whether a map is there and for the camera shift.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "mesin/geom.h"
#include "mesin/input.h"

namespace dunia {
class Dunia;
}
namespace mesin {
class App;
}
namespace ui {
class AntarmukaUi;
}

namespace pintasan {

// Server option kinds sent by keys.
inline constexpr int PENGATURAN_BISIK = 1, PENGATURAN_GRUP = 2, PENGATURAN_TERIAK = 3;
inline constexpr int PENGATURAN_REALM = 7, PENGATURAN_TUKAR = 8, PENGATURAN_CEPAT = 9;

// The actions that wait for a letter, and their prompts.
enum class Tunggu : uint8_t { MAKAN, PAKAI, PEGANG, DROP, DROP_SEMUA, LEMPAR, BERI, BERI_SEMUA, SIHIR, LEPAS };
const char* nama_tunggu(Tunggu t);
const char* tanya_tunggu(Tunggu t);

// The help pop-up's lines ("" for an empty line) and its size in characters.
extern const std::array<const char*, 28> BANTUAN;
inline constexpr int BANTUAN_LEBAR = 34, BANTUAN_TINGGI = 30;
// The pop-up text: the first line in bold, the others plain.
std::string teks_bantuan();

// "a".."z" are slots 1 to 26, "A".."Z" 27 to 52; anything else none.
std::optional<int> slot_dari_huruf(std::string_view huruf);

// The answer to a swap question: two distinct slots, or the message to show.
struct HasilTukar {
    std::optional<std::pair<int, int>> slot;
    const char* pesan = nullptr;
};
inline constexpr const char* PESAN_FORMAT_TUKAR = "Format: letter,letter (e.g. a,b).";
inline constexpr const char* PESAN_HURUF_TUKAR = "Unknown letter.";
HasilTukar urai_tukar(std::string_view teks);

// The digits of a typed answer as one number ("1,500 gold" is 1500),
// saturating at INT64_MAX; none when the text has no digit.
std::optional<int64_t> angka_jawaban(std::string_view teks);

// The screenshot file for a local time: "pelwyn_YYYY-MM-DDTHH-MM-SS.png",
// with "_2", "_3" ... before ".png" when `dipakai` says the name is taken.
std::string nama_tangkapan(const std::tm& waktu, const std::function<bool(const std::string&)>& dipakai);

class PintasanPc {
public:
    // Colours of the lines the shortcuts add to the chat.
    static constexpr mesin::Color WARNA_TANYA{0.65f, 0.85f, 1.0f, 1};
    static constexpr mesin::Color WARNA_PERINGATAN{1, 0.8f, 0.4f, 1};
    static constexpr mesin::Color WARNA_BATAL{0.7f, 0.7f, 0.7f, 1};
    static constexpr mesin::Color WARNA_DAFTAR{0.85f, 0.85f, 0.85f, 1};
    static constexpr mesin::Color WARNA_GAGAL{1, 0.5f, 0.4f, 1};

    // app may be null (no screenshots then).
    PintasanPc(dunia::Dunia& dunia, ui::AntarmukaUi& ui, mesin::App* app);

    // A key press or release, or typed text, that no control took: true
    // when the shortcuts took it (the world then leaves it alone).
    bool tangani(const mesin::InputEvent& e);
    // The action waiting for a letter, none when nothing waits.
    std::optional<Tunggu> tunggu() const { return _tunggu; }
    // Forgets a wait (at session end).
    void batal() { _tunggu.reset(); }

    // What the shortcuts read from or hand to panels of other groups, with
    // stand-ins until those panels exist: the worn items as [equipment
    // position, name], the character panel on a tab (0 bag, 1 spells, 3
    // status), a spell slot used as a tap on it would, and the question for
    // an amount of gold to drop.
    struct Sumber {
        std::function<std::vector<std::pair<int, std::string>>()> daftar_pakai;
        std::function<void(int)> buka_tab_karakter;
        std::function<void(int)> rapal_slot;
        std::function<void()> tanya_drop_gold;
    };
    Sumber sumber;

    // Takes a screenshot of the last frame now (Scroll Lock).
    void tangkap_layar();

private:
    bool _tekan(const mesin::InputEvent& e);
    bool _ketik(char c);
    bool _langkah_huruf_tekan(const mesin::InputEvent& e);
    void _langkah_huruf(const std::string& teks);
    void _mulai_tunggu(Tunggu t);
    void _emas(Tunggu t);
    void _tanya_tukar(bool sihir);
    void _pengaturan(int jenis);
    void _pungut(int jenis, char tombol, bool shift);
    void _geser_kamera(int dx, int dy);
    void _chat(const std::string& teks, mesin::Color warna);
    bool _ada_peta() const;

    dunia::Dunia& _dunia;
    ui::AntarmukaUi& _ui;
    mesin::App* _app;
    std::optional<Tunggu> _tunggu;
    // The last key press: its repeat flag and modifiers go with the text
    // that follows it; its key code tells the comma key apart.
    bool _ulang = false;
    uint16_t _mods = 0;
    int32_t _kunci = 0;
    // Screenshot names being written (two in one second get two names).
    std::set<std::string> _tangkapan_jalan;
    std::shared_ptr<bool> _hidup = std::make_shared<bool>(true);  // a write finishing after us is dropped
};

}  // namespace pintasan
