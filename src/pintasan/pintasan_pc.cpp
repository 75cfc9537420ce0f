/*
 * Turns key events into signals, panel calls and chat questions on the interface object. Input
 * enters through tangani, which sends presses to _tekan and typed characters to _ketik; a press
 * leaves its repeat flag, modifiers and key code behind for the text event after it. Some letters
 * only start a wait: _mulai_tunggu stores the action in _tunggu, and the next typed character goes
 * to _langkah_huruf, which turns it into a slot and emits the command. Swap and gold answers come
 * back as lines of text and go through the free parsers near the top. Screenshots are saved by a
 * background task.
 */
#include "pintasan/pintasan_pc.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>

#include "dunia/dunia.h"
#include "mesin/app.h"
#include "mesin/canvas.h"
#include "mesin/files.h"
#include "mesin/image.h"
#include "mesin/log.h"
#include "mesin/tasks.h"
#include "mesin/text.h"
#include "ui/antarmuka_ui.h"
#include "ui/kotak_chat.h"

namespace pintasan {

using dunia::JenisPanel;
using mesin::InputEvent;
using mesin::InputType;
namespace key = mesin::key;
namespace keymod = mesin::keymod;

namespace {

void catat(const std::string& teks) { mesin::log_line("[pintasan] " + teks); }

const char* ya_tidak(bool b) { return b ? "true" : "false"; }

// A key that types a character (its text event follows the press).
bool mengetik(const InputEvent& e) {
    // Ctrl and Alt combinations are handled as presses, so they do not count as typing. Shift is
    // not tested, because a shifted key still sends its character.
    if (e.mods & (keymod::CTRL | keymod::ALT)) return false;
    return e.keycode >= 32 && e.keycode < 127;
}

// Shift has to go down before a capital letter can be typed. _langkah_huruf_tekan uses this test
// so that the Shift of "Shift+A" does not cancel the question that "A" is about to answer.
bool pengubah(int32_t k) {
    return k == key::LSHIFT || k == key::RSHIFT || k == key::LCTRL || k == key::RCTRL || k == key::LALT ||
           k == key::RALT || k == key::LGUI || k == key::RGUI || k == key::CAPSLOCK;
}

}  // namespace

// Used for the log line in _langkah_huruf. The switch has no default, so a compiler can warn when
// a new action lacks a name; the empty return covers values outside the enumeration.
const char* nama_tunggu(Tunggu t) {
    switch (t) {
        case Tunggu::MAKAN: return "makan";
        case Tunggu::PAKAI: return "pakai";
        case Tunggu::PEGANG: return "pegang";
        case Tunggu::DROP: return "drop";
        case Tunggu::DROP_SEMUA: return "drop_semua";
        case Tunggu::LEMPAR: return "lempar";
        case Tunggu::BERI: return "beri";
        case Tunggu::BERI_SEMUA: return "beri_semua";
        case Tunggu::SIHIR: return "sihir";
        case Tunggu::LEPAS: return "lepas";
    }
    return "";
}

// A prompt offers "\" for gold only where _langkah_huruf accepts it: DROP, BERI and BERI_SEMUA.
// LEPAS offers no "?" because _mulai_tunggu prints its list at once. Keep the prompts and those
// two methods in step.
const char* tanya_tunggu(Tunggu t) {
    switch (t) {
        case Tunggu::MAKAN: return "Eat what? (item letter, ? for list)";
        case Tunggu::PAKAI: return "Use what? (item letter, ? for list)";
        case Tunggu::PEGANG: return "Wield what? (item letter, ? for list)";
        case Tunggu::DROP: return "Drop what? (item letter, \\ for gold, ? for list)";
        case Tunggu::DROP_SEMUA: return "Drop all of what? (item letter, ? for list)";
        case Tunggu::LEMPAR: return "Throw what? (item letter, ? for list)";
        case Tunggu::BERI: return "Hand what? (item letter, \\ for gold, ? for list)";
        case Tunggu::BERI_SEMUA: return "Hand all of what? (item letter, \\ for gold, ? for list)";
        case Tunggu::SIHIR: return "Cast what? (spell letter, ? for list)";
        case Tunggu::LEPAS: return "Take off what? (equipment letter)";
    }
    return "";
}

// The size is fixed at 28 here and in the header, so adding a line means changing both. Too few
// entries would leave null pointers, which teks_bantuan would then append. Nothing ties these
// lines to the switches in _tekan and _ketik, so a changed key must be edited here too.
const std::array<const char*, 28> BANTUAN{
    "Pintasan keyboard (sama seperti client PC)",
    "",
    "F1  Menu utama        F3  Teman        F4  Realm center",
    "F5  Bisik on/off      F6  Teriak on/off",
    "F7 / F8  Volume naik / turun     F9  Daftar abaikan",
    "F10  Setting          F11  Daftar sihir     F12  Fast walk",
    "Ctrl+R  Segarkan layar      Ctrl+W  Daftar pemain",
    "Ctrl+Panah  Geser kamera 1 petak     Alt+T  Semi-trans BLDG",
    "",
    "Enter atau '  Bicara      Shift+'  Bisik (nama, lalu pesan)",
    "Shift+1 (!)  Teriak       Shift+; (:)  Emosi",
    "b  Papan buletin     m  Kotak surat",
    "g  Ajak grup (nama)  Shift+G  Grup on/off     f  Panel grup",
    "s  Status     i  Inventory     Shift+= (+)  Daftar sihir",
    "c  Tukar barang (a,b)     Shift+C  Tukar sihir (a,b)",
    "",
    ",  Pungut 1 barang     Shift+, atau .  Pungut semua di petak",
    "Ctrl+,  Pungut semua di petak sekitar",
    "h / H  Serahkan barang / semua  (\\ = gold)",
    "d / D  Drop barang / semua  (\\ = gold)",
    "t  Lempar barang",
    "",
    "Spasi  Serang     1..0  Hotbar     Shift+Z  Rapal sihir (huruf)",
    "e  Makan     u  Pakai     w  Pegang perlengkapan     Shift+T  Lepas",
    "r  Tunggang     o  Buka pintu     Shift+E  Exchange on/off",
    "Shift+I  Sistem kreasi     Scroll Lock  Tangkap layar",
    "Shift+Q atau Alt+X  Keluar     Shift+/ (?)  Bantuan ini",
    "a  Auto Hunt (khusus client ini)",
};

std::string teks_bantuan() {
    // The pop-up reads "<b>" as bold and drops every other tag; its own
    // lines are ours, so only the first needs marking.
    std::string s = std::string("<b>") + BANTUAN[0] + "</b>";
    for (size_t i = 1; i < BANTUAN.size(); ++i) s += std::string("\n") + BANTUAN[i];
    return s;
}

// The two cases give separate ranges: "c" is 3 and "C" is 'C' - 'A' + 27 = 29. The length test
// turns away empty text and characters that take several bytes.
std::optional<int> slot_dari_huruf(std::string_view huruf) {
    if (huruf.size() != 1) return std::nullopt;
    const char c = huruf[0];
    if (c >= 'a' && c <= 'z') return c - 'a' + 1;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 27;
    return std::nullopt;
}

// Splits on commas, then checks the number of pieces before the letters, so "ab" gets the format
// message while "a,bc" and "a,a" get the letter message. "a, b" gives slots 1 and 2. On failure
// the slot pair is empty and the message is set, which _tanya_tukar relies on.
HasilTukar urai_tukar(std::string_view teks) {
    std::vector<std::string> bagian;
    std::string kini;
    for (char c : teks) {
        if (c == ' ') continue;
        if (c == ',') {
            // Empty pieces are skipped, so "a,,b" and ",a,b" still read as two letters.
            if (!kini.empty()) bagian.push_back(kini);
            kini.clear();
        } else {
            kini += c;
        }
    }
    // The last piece has no comma after it, so it is stored here.
    if (!kini.empty()) bagian.push_back(kini);
    if (bagian.size() != 2) return {std::nullopt, PESAN_FORMAT_TUKAR};
    const auto a = slot_dari_huruf(bagian[0]), b = slot_dari_huruf(bagian[1]);
    if (!a || !b || *a == *b) return {std::nullopt, PESAN_HURUF_TUKAR};
    return {std::make_pair(*a, *b), nullptr};
}

std::optional<int64_t> angka_jawaban(std::string_view teks) {
    // Stays empty until the first digit, which lets the caller tell an answer of "0" from one with
    // no number at all.
    std::optional<int64_t> n;
    constexpr int64_t MAKS = std::numeric_limits<int64_t>::max();
    for (char c : teks) {
        if (c < '0' || c > '9') continue;
        const int64_t d = c - '0';
        const int64_t v = n.value_or(0);
        // The limit is tested before multiplying, since signed overflow is undefined. With v =
        // 922337203685477580, the digit 7 gives exactly the maximum, while 8 lowers the bound to
        // ...579 and saturates. Once at the maximum, further digits keep it there.
        n = v > (MAKS - d) / 10 ? MAKS : v * 10 + d;
    }
    return n;
}

std::string nama_tangkapan(const std::tm& w, const std::function<bool(const std::string&)>& dipakai) {
    // std::tm counts years from 1900 and months from 0, so tm_year 130 and tm_mon 0 print as
    // 2030-01.
    const std::string dasar = mesin::strf("pelwyn_%04d-%02d-%02dT%02d-%02d-%02d", w.tm_year + 1900, w.tm_mon + 1,
                                          w.tm_mday, w.tm_hour, w.tm_min, w.tm_sec);
    std::string nama = dasar + ".png";
    // An empty dipakai means no name is tested. If the plain name and "_2" are taken, the result
    // ends in "_3". The bound on k makes the loop end even if dipakai keeps answering true.
    for (int k = 2; dipakai && dipakai(nama) && k < 1000; ++k) nama = mesin::strf("%s_%d.png", dasar.c_str(), k);
    return nama;
}

// The default sources capture this, so a copy of the object would still call through the first
// one. They are looked up at each use, so a member of sumber replaced later takes effect at once.
PintasanPc::PintasanPc(dunia::Dunia& dunia, ui::AntarmukaUi& ui, mesin::App* app)
    : _dunia(dunia), _ui(ui), _app(app) {
    // The character panel's worn list and tabs, the spell book's casting and
    // the bag's gold question (tests may put others in).
    sumber.daftar_pakai = [this] { return _ui.daftar_pakai(); };
    sumber.buka_tab_karakter = [this](int tab) { _ui.buka_tab_karakter(tab); };
    sumber.rapal_slot = [this](int slot) { _ui.rapal_slot(slot); };
    sumber.tanya_drop_gold = [this] { _ui.tanya_drop_gold(); };
}

// Gates both presses and text in tangani: without a loaded map no shortcut runs and the event is
// left to others.
bool PintasanPc::_ada_peta() const { return _ui.di_dunia() && _dunia.map_w > 0 && _dunia.map_h > 0; }

void PintasanPc::_chat(const std::string& teks, mesin::Color warna) { _ui.tambah_chat(teks, warna); }

bool PintasanPc::tangani(const InputEvent& e) {
    if (e.type == InputType::Key) {
        if (!e.pressed || !_ada_peta()) return false;
        // Stored before any decision, even for presses that are then refused, because the text
        // event is judged by these values.
        _ulang = e.repeat;
        _mods = e.mods;
        _kunci = e.keycode;
        if (_tunggu) {
            // A held key must not answer its own question. Holding "d" opens the drop prompt; the
            // repeated presses are swallowed here and their text is ignored below, so "d" is not
            // taken as slot 4.
            if (e.repeat) return true;
            return _langkah_huruf_tekan(e);
        }
        // Outside a wait, repeats are handed back, so holding a key fires its shortcut once and
        // the world may still use the repeat.
        if (e.repeat) return false;
        return _tekan(e);
    }
    if (e.type != InputType::Text || !_ada_peta()) return false;
    if (_tunggu) {
        if (!_ulang) _langkah_huruf(e.text);
        return true;
    }
    // One typed character; an input method's composed text is not a shortcut.
    if (_ulang || e.text.size() != 1) return false;
    return _ketik(e.text[0]);
}

// Handles keys that act without a character. A plain letter returns false here and is handled by
// _ketik when its text arrives.
bool PintasanPc::_tekan(const InputEvent& e) {
    const int32_t k = e.keycode;
    // Ctrl is tested before Alt and each block returns, so Ctrl wins when both are held, and a
    // function key pressed with either one does not reach the plain switch.
    if (e.mods & keymod::CTRL) {
        switch (k) {
            case 'r':
                catat("Ctrl+R segarkan");
                _ui.segarkan_diminta.emit();  // the scene resets the camera shift and asks the server
                return true;
            case 'w': _ui.buka_panel(JenisPanel::PEMAIN); return true;
            case ',':
                catat("pungut jenis 3");
                _ui.pungut_jenis.emit(3);
                return true;
            case key::UP: _geser_kamera(0, -1); return true;
            case key::RIGHT: _geser_kamera(1, 0); return true;
            case key::DOWN: _geser_kamera(0, 1); return true;
            case key::LEFT: _geser_kamera(-1, 0); return true;
            default: return false;
        }
    }
    if (e.mods & keymod::ALT) {
        switch (k) {
            case 'x': _ui.tanya_keluar(); return true;
            case 't': {
                const bool nyala = !_ui.bangunan_transparan();
                _ui.set_bangunan_transparan(nyala);
                _chat(mesin::strf("Semi-trans BLDG: %s", nyala ? "ON" : "OFF"), WARNA_PERINGATAN);
                return true;
            }
            default: return false;
        }
    }
    switch (k) {
        case key::F1: _ui.status_diminta.emit(); return true;
        case key::F3: _ui.buka_daftar_nama("teman"); return true;
        case key::F4: _pengaturan(PENGATURAN_REALM); return true;
        case key::F5: _pengaturan(PENGATURAN_BISIK); return true;
        case key::F6: _pengaturan(PENGATURAN_TERIAK); return true;
        case key::F7: _ui.ubah_volume(0.1); return true;
        case key::F8: _ui.ubah_volume(-0.1); return true;
        case key::F9: _ui.buka_daftar_nama("abaikan"); return true;
        case key::F10: _ui.buka_setting(); return true;
        case key::F11: sumber.buka_tab_karakter(1); return true;
        case key::F12: _pengaturan(PENGATURAN_CEPAT); return true;
        case key::SCROLLLOCK: tangkap_layar(); return true;
        case key::RETURN:
        case key::KP_ENTER: _ui.fokus_chat(); return true;
        case key::SPACE: _ui.attack.emit(); return true;
        // The keypad's "+" also types "+", which opens the spell tab once.
        default: return false;
    }
}

// Upper and lower case are separate commands, chosen by the typed character. Shift is consulted
// only where the character alone does not settle the meaning, as with "=" and the comma.
bool PintasanPc::_ketik(char c) {
    const bool shift = (_mods & keymod::SHIFT) != 0;
    if (c >= '1' && c <= '9') {
        _ui.ketuk_hotbar(c - '0');
        return true;
    }
    switch (c) {
        // The hotbar counts from 1, so "0" stands for the tenth place, after "9".
        case '0': _ui.ketuk_hotbar(10); return true;
        case '\'': _ui.mulai_obrolan(0); return true;
        case '"': _ui.mulai_obrolan(ui::KotakChat::MODE_BISIK); return true;
        case '!': _ui.mulai_obrolan(1); return true;
        case ':': _ui.buka_panel(JenisPanel::EMOSI); return true;
        case 'b': _ui.buka_panel(JenisPanel::PAPAN); return true;
        case 'm': _ui.buka_panel(JenisPanel::SURAT); return true;
        case 'g':
            _ui.tanya_lewat_chat("Group", "Invite whom to the group? (name, then Enter)", [this](const std::string& n) {
                const std::string nama = mesin::trim(n);
                // An answer of nothing but spaces trims to empty and sends no invitation.
                if (!nama.empty()) _ui.grup_undang.emit(nama);
            });
            return true;
        case 'G': _pengaturan(PENGATURAN_GRUP); return true;
        case 'f': _ui.buka_panel(JenisPanel::GRUP); return true;
        case 's': sumber.buka_tab_karakter(3); return true;
        case 'i': sumber.buka_tab_karakter(0); return true;
        case '+': sumber.buka_tab_karakter(1); return true;
        case '=':
            // "=" opens the spell tab only when Shift was held at the press; a plain "=" is handed
            // back.
            if (!shift) return false;
            sumber.buka_tab_karakter(1);
            return true;
        case 'c': _tanya_tukar(false); return true;
        case 'C': _tanya_tukar(true); return true;
        case ',':
        // "<" means kind 1 by itself, and a comma does so when Shift is held; a plain comma is
        // kind 0.
        case '<': _pungut(shift || c == '<' ? 1 : 0, c, shift); return true;
        case '.':
        case '>':
            catat(mesin::strf("pungut jenis 1 (tombol %c, shift %s)", c, ya_tidak(shift)));
            _ui.pungut_jenis.emit(1);
            return true;
        case 'h': _mulai_tunggu(Tunggu::BERI); return true;
        case 'H': _mulai_tunggu(Tunggu::BERI_SEMUA); return true;
        case 'd': _mulai_tunggu(Tunggu::DROP); return true;
        case 'D': _mulai_tunggu(Tunggu::DROP_SEMUA); return true;
        case 't': _mulai_tunggu(Tunggu::LEMPAR); return true;
        case 'Z': _mulai_tunggu(Tunggu::SIHIR); return true;
        case 'e': _mulai_tunggu(Tunggu::MAKAN); return true;
        case 'u': _mulai_tunggu(Tunggu::PAKAI); return true;
        case 'w':
        case 'W': _mulai_tunggu(Tunggu::PEGANG); return true;
        case 'T': _mulai_tunggu(Tunggu::LEPAS); return true;
        case 'Q': _ui.tanya_keluar(); return true;
        case 'r': _ui.tunggang_diketuk.emit(); return true;
        case 'o':
            catat("buka");
            _ui.buka_pintu.emit();
            return true;
        case 'E': _pengaturan(PENGATURAN_TUKAR); return true;
        case 'I': _ui.buka_panel(JenisPanel::RACIK); return true;
        case '?': _ui.buka_popup(teks_bantuan(), BANTUAN_LEBAR, BANTUAN_TINGGI); return true;
        // Asks for the opposite of the world's current flag, which makes the key a toggle. The
        // flag itself is not changed here.
        case 'a': _ui.buru_requested.emit(!_dunia.buru_aktif); return true;
        default:
            // The comma key picks up whatever character its layout types.
            if (_kunci == ',') {
                // Reached only when the typed character has no case of its own above, so a
                // character with a command keeps that command even on this key.
                _pungut(shift ? 1 : 0, c, shift);
                return true;
            }
            return false;
    }
}

// Going by the help text, kind 0 takes one item and kind 1 all on the tile; Ctrl+comma emits kind
// 3 for the surrounding tiles. The key and Shift state serve only the log.
void PintasanPc::_pungut(int jenis, char tombol, bool shift) {
    catat(mesin::strf("pungut jenis %d (tombol %c, shift %s)", jenis, tombol, ya_tidak(shift)));
    _ui.pungut_jenis.emit(jenis);
}

void PintasanPc::_pengaturan(int jenis) {
    catat(mesin::strf("pengaturan %d", jenis));
    _ui.pengaturan_diminta.emit(jenis);
}

// Shifts add up, so pressing Ctrl+Right three times moves the view three tiles. The redraw request
// must follow for the new shift to be drawn.
void PintasanPc::_geser_kamera(int dx, int dy) {
    _dunia.geser_kamera += mesin::Vec2((float)dx, (float)dy);
    _dunia.minta_gambar_ulang();
}

// Starting a wait replaces any earlier one. For LEPAS the worn items are listed straight after the
// prompt.
void PintasanPc::_mulai_tunggu(Tunggu t) {
    _tunggu = t;
    _chat(tanya_tunggu(t), WARNA_TANYA);
    if (t != Tunggu::LEPAS) return;
    const auto pakai = sumber.daftar_pakai();
    if (pakai.empty()) {
        _chat("No equipment worn.", WARNA_PERINGATAN);
        // With nothing to take off, the wait ends here; otherwise the next letter would be
        // swallowed as an answer instead of acting as a shortcut.
        _tunggu.reset();
        return;
    }
    for (const auto& [posisi, nama] : pakai)
        _chat(mesin::strf("%s: %s", ui::huruf_slot(posisi + 1).c_str(), nama.c_str()), WARNA_DAFTAR);
}

// Returns true on each path, so no press reaches the world or the normal shortcuts during a wait.
// Ctrl+R, for instance, cancels the question and does not refresh.
bool PintasanPc::_langkah_huruf_tekan(const InputEvent& e) {
    if (pengubah(e.keycode)) return true;
    // A typing key: its character follows as text and is the answer.
    if (mengetik(e)) return true;
    _tunggu.reset();
    _chat("Cancelled.", WARNA_BATAL);
    return true;
}

void PintasanPc::_langkah_huruf(const std::string& teks) {
    // Needs a wait to be set, which tangani checks. The action is copied because _tunggu is
    // cleared before it is used.
    const Tunggu t = *_tunggu;
    // Asking for the list keeps the wait, so the player can read it and then type the letter.
    if (teks == "?") {
        if (t == Tunggu::SIHIR) _ui.daftar_huruf_sihir();
        else if (t != Tunggu::LEPAS) _ui.daftar_huruf_tas();
        return;
    }
    // Cleared before acting, so each path below ends the wait, including the error messages and
    // the gold question.
    _tunggu.reset();
    // For the other actions "\" is not a slot letter, so it falls through to "Cancelled."
    if (teks == "\\" && (t == Tunggu::DROP || t == Tunggu::BERI || t == Tunggu::BERI_SEMUA)) {
        _emas(t);
        return;
    }
    const auto slot = slot_dari_huruf(teks);
    if (!slot) {
        _chat("Cancelled.", WARNA_BATAL);
        return;
    }
    catat(mesin::strf("%s huruf %s (slot %d)", nama_tunggu(t), teks.c_str(), *slot));
    if (t == Tunggu::SIHIR) {
        if (!_ui.isi_sihir().count(*slot)) {
            _chat(mesin::strf("No spell at letter %s.", teks.c_str()), WARNA_PERINGATAN);
            return;
        }
        sumber.rapal_slot(*slot);
        return;
    }
    if (t == Tunggu::LEPAS) {
        const auto pakai = sumber.daftar_pakai();
        if (*slot > (int)pakai.size()) {
            _chat(mesin::strf("No equipment at letter %s.", teks.c_str()), WARNA_PERINGATAN);
            return;
        }
        _ui.lepas_slot.emit(pakai[(size_t)*slot - 1].first);
        return;
    }
    // The remaining actions all name a bag slot; an empty one gets a message and sends no command.
    if (!_ui.isi_tas().count(*slot)) {
        _chat(mesin::strf("No item at letter %s.", teks.c_str()), WARNA_PERINGATAN);
        return;
    }
    switch (t) {
        case Tunggu::MAKAN: _ui.makan_barang.emit(*slot); break;
        case Tunggu::PAKAI: _ui.pakai_barang.emit(*slot); break;
        case Tunggu::PEGANG: _ui.pegang_barang.emit(*slot); break;
        case Tunggu::DROP: _ui.buang_barang.emit(*slot, false); break;
        case Tunggu::DROP_SEMUA: _ui.buang_barang.emit(*slot, true); break;
        case Tunggu::LEMPAR: _ui.lempar_barang.emit(*slot); break;
        case Tunggu::BERI: _ui.beri_barang.emit(*slot, false); break;
        case Tunggu::BERI_SEMUA: _ui.beri_barang.emit(*slot, true); break;
        // Both returned earlier; they are listed so that the switch covers the whole enumeration.
        case Tunggu::SIHIR:
        case Tunggu::LEPAS: break;
    }
}

// Dropping uses the bag's own question. Handing over needs a known positive amount, and a missing
// gold figure counts as 0.
void PintasanPc::_emas(Tunggu t) {
    if (t == Tunggu::DROP) {
        sumber.tanya_drop_gold();
        return;
    }
    const int64_t emas = _ui.stats().gold.value_or(0);
    if (emas <= 0) {
        _chat("No gold.", WARNA_PERINGATAN);
        return;
    }
    if (t == Tunggu::BERI_SEMUA) {
        _ui.beri_emas.emit(emas);
        return;
    }
    _ui.tanya_lewat_chat("Gold", mesin::strf("Hand over how much gold? (you have %s)", mesin::thousands(emas).c_str()),
                         [this](const std::string& jawab) {
                             const auto n = angka_jawaban(jawab);
                             if (!n) return;
                             // Gold is read again because it can change while the question is
                             // open. If the prompt said 500, the player now has 300 and types 400,
                             // then 300 is sent. An answer of 0 sends nothing.
                             const int64_t jumlah = std::min(*n, _ui.stats().gold.value_or(0));
                             if (jumlah > 0) _ui.beri_emas.emit(jumlah);
                         });
}

void PintasanPc::_tanya_tukar(bool sihir) {
    const char* pesan = sihir ? "Swap spells: letter,letter (e.g. i,j)" : "Swap items: letter,letter (e.g. a,b)";
    // sihir is captured by value, so the answer handler does not depend on this call's local
    // variables.
    _ui.tanya_lewat_chat("Swap", pesan, [this, sihir](const std::string& jawab) {
        const HasilTukar h = urai_tukar(jawab);
        if (!h.slot) {
            _chat(h.pesan, WARNA_PERINGATAN);
            return;
        }
        // Slots count from 1, so the answer "a,b" emits 1 and 2.
        const auto [a, b] = *h.slot;
        catat(mesin::strf("tukar %s %d<->%d", sihir ? "sihir" : "barang", a, b));
        if (sihir) _ui.pindah_sihir.emit(a, b);
        else _ui.pindah_barang.emit(a, b);
    });
}

void PintasanPc::tangkap_layar() {
    if (!_app) {
        _chat("Screenshot failed.", WARNA_GAGAL);
        return;
    }
    // The pixels are read here (the renderer lives on this thread); the
    // encoding and the write run on a worker so the frame does not wait.
    mesin::Image gambar = _app->canvas().read_pixels();
    if (gambar.empty()) {
        _chat("Screenshot failed.", WARNA_GAGAL);
        return;
    }
    const std::filesystem::path folder = mesin::user_data_dir() / "tangkapan";
    std::error_code ec;
    // The error-code form does not throw. A failure is not reported here; the message shown
    // depends on the result of the save.
    std::filesystem::create_directories(folder, ec);
    const std::time_t sekarang = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm waktu{};
    // Fills the local struct instead of the shared buffer that plain localtime returns.
    localtime_r(&sekarang, &waktu);
    const std::string nama = nama_tangkapan(waktu, [&](const std::string& n) {
        std::error_code e2;
        // Both tests are needed: a file still being written may not be on disk yet, and finished
        // ones are no longer in the set. A failed disk check counts as a free name.
        return _tangkapan_jalan.count(n) > 0 || std::filesystem::exists(folder / n, e2);
    });
    const std::string jalur = mesin::path_to_utf8(folder / nama);
    // Reserved before the task starts, so a second shot in the same second moves on to "_2".
    _tangkapan_jalan.insert(nama);
    // The task owns its pixels and path, so the worker's function touches no member of this class.
    struct Tugas {
        mesin::Image gambar;
        std::string jalur;
    };
    std::weak_ptr<bool> hidup = _hidup;
    mesin::Tasks::main().start<Tugas, bool>(
        0, Tugas{std::move(gambar), jalur}, [](Tugas& t) { return t.gambar.save_png(t.jalur); },
        [this, hidup, nama, jalur](uint64_t, bool&& ok) {
            // Must stay first: once the object is gone, this is dangling and the lines below would
            // use it.
            if (hidup.expired()) return;
            // Released on success and failure alike. After a success the file on disk keeps the
            // name taken; after a failure it can be used again.
            _tangkapan_jalan.erase(nama);
            if (ok) _chat(mesin::strf("Screenshot saved: %s", jalur.c_str()), WARNA_PERINGATAN);
            else _chat("Screenshot failed.", WARNA_GAGAL);
        });
}

}  // namespace pintasan
