/*
 * Runs the chat box as a small state machine around one text field. _mode, _bisik_ke, _tanya and
 * _sihir_tanya decide what the next line means; _segarkan_mode_obrolan shows that state and has to
 * follow each change to it, while kirim acts on it. A line leaves as an answer to a question, as a
 * whisper target or through obrolan, and only the last kind enters the history. The log keeps its
 * own copy of the formatted lines so that it can be rebuilt when trimmed. Apart from this,
 * _process checks each frame whether the box must rise above the keyboard.
 */
#include "ui/kotak_chat.h"

#include <algorithm>
#include <cmath>

#include "gui/containers.h"
#include "gui/line_edit.h"
#include "gui/rich_text.h"
#include "gui/widgets.h"
#include "mesin/canvas.h"
#include "mesin/input.h"
#include "mesin/log.h"
#include "mesin/settings.h"
#include "mesin/text.h"
#include "ui/ikon_sihir.h"
#include "ui/ui_gaya.h"

namespace ui {

using namespace gui;
using mesin::Color;
using mesin::Vec2;

namespace {

// The clamp keeps each channel within two hex digits: 0.6 gives 153, written as 99.
int bulat_warna(float v) { return (int)std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f); }

// The transparency button: flat and invisible, a small "-" drawn inside it.
class TombolAlfa : public Button {
public:
    TombolAlfa() {
        set_flat(true);
        // The button takes no focus itself; a field that loses the focus drops its pending
        // question.
        focus_mode = FocusMode::None;
        tooltip_text = "Chat transparency";
    }

protected:
    void _draw(mesin::Canvas& c) override {
        const Vec2 s = size();
        // In the 32 x 28 button the badge starts at (6, 6) and the bar covers (11, 13) to (21,
        // 15), so both share the centre (16, 14).
        const mesin::Rect kecil{s.x * 0.5f - 10, s.y * 0.5f - 8, 20, 16};
        c.fill_rounded_rect(kecil, 4, is_down() ? Color(1, 0.88f, 0.5f, 0.9f) : Color(0, 0, 0, 0.55f));
        c.stroke_rounded_rect(kecil, 4, Color(1, 1, 1, 0.5f));
        c.fill_rect({kecil.x + 5, kecil.y + 7, 10, 2}, is_down() ? Color(0, 0, 0) : Color(1, 1, 1, 0.9f));
    }
};

}  // namespace

std::string huruf_slot(int n) {
    // 3 gives "c" and 29 gives "C"; slot_huruf turns them back into 3 and 29.
    if (n >= 1 && n <= 26) return std::string(1, (char)('a' + n - 1));
    if (n >= 27 && n <= 52) return std::string(1, (char)('A' + n - 27));
    return "?";
}

int slot_huruf(const std::string& h) {
    if (h.size() != 1) return 0;
    const char c = h[0];
    if (c >= 'a' && c <= 'z') return c - 'a' + 1;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 27;
    return 0;
}

bool nama_pemain_sah(const std::string& nama) {
    if (nama.empty() || nama.size() > 16) return false;
    // A space (0x20) passes, so callers trim first. A byte above 0x7E fails whether char is signed
    // or not, which keeps out UTF-8 letters.
    return std::all_of(nama.begin(), nama.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

KotakChat::KotakChat() {
    name = "chat";
    mouse_filter = MouseFilter::Pass;
    set_process(true);

    _log = add<RichTextLabel>();
    _log->name = "log";
    _log->set_anchors(0, 0, 1, 1);
    // The log ends 46 above the bottom edge and the field starts at 40, leaving a gap of 6. The 32
    // on the right is the column of the transparency button.
    _log->set_offsets(8, 4, -32, -(TINGGI_TOMBOL_MODE + 10));
    _log->set_font_size(15);
    _log->scroll_following = true;
    _log->mouse_filter = MouseFilter::Pass;

    _isian = add<LineEdit>();
    _isian->name = "isian_chat";
    _isian->set_anchors(0, 1, 1, 1);
    _isian->set_offsets(KIRI_ISIAN, -(TINGGI_TOMBOL_MODE + 4), -76, -4);
    _isian->set_max_length(BATAS_UCAPAN);
    _isian->set_font_size(16);
    _isian->text_submitted.connect([this](const std::string&) { kirim(); });
    _isian->on_gui_input = [this](const mesin::InputEvent& e) {
        if (e.type != mesin::InputType::Key || (e.keycode != mesin::key::UP && e.keycode != mesin::key::DOWN))
            return false;
        // History moves on the press; the release is swallowed as well, so neither half of the key
        // reaches the field.
        if (e.pressed) _tombol_riwayat(e.keycode == mesin::key::UP);
        return true;  // Up and Down are always the history's
    };
    _isian->focus_exited.connect([this] {
        // A prompt or a spell question ends when the field lets go.
        if (_tanya || _sihir_tanya) _batal_tanya();
    });

    _awalan = add<Button>();
    _awalan->name = "awalan_bisik";
    _awalan->set_flat(true);
    _awalan->set_font_size(15);
    _awalan->has_font_colors = true;
    _awalan->font_colors.set_all(Color(1, 0.6f, 1, 1));
    _awalan->set_anchors(0, 1, 0, 1);
    // Left and right are equal here, so the width is zero until _segarkan_mode_obrolan measures
    // the text.
    _awalan->set_offsets(KIRI_ISIAN + 2, -(TINGGI_TOMBOL_MODE + 4), KIRI_ISIAN + 2, -4);
    _awalan->pressed.connect([this] {
        // Dropping the target but not the mode makes the field ask for a recipient again.
        _bisik_ke.clear();
        _segarkan_mode_obrolan();
        fokus_chat();
    });
    _awalan->hide();

    _tombol_kirim = add<Button>("Send");
    _tombol_kirim->name = "kirim_chat";
    UiGaya::gaya_tombol(_tombol_kirim, 8);
    _tombol_kirim->set_anchors(1, 1, 1, 1);
    _tombol_kirim->set_offsets(-72, -(TINGGI_TOMBOL_MODE + 4), -4, -4);
    _tombol_kirim->pressed.connect([this] { kirim(); });

    _tombol_mode = add<Button>(MODE_OBROLAN[0]);
    _tombol_mode->name = "mode_chat";
    UiGaya::gaya_tombol(_tombol_mode, 8);
    _tombol_mode->set_anchors(0, 1, 0, 1);
    _tombol_mode->set_offsets(6, -(TINGGI_TOMBOL_MODE + 4), 6 + LEBAR_TOMBOL_MODE, -4);
    _tombol_mode->pressed.connect([this] { _menu->set_visible(!_menu->visible()); });

    _tombol_alfa = add<TombolAlfa>();
    _tombol_alfa->name = "alfa_chat";
    _tombol_alfa->set_anchors(1, 0, 1, 0);
    _tombol_alfa->set_offsets(-32, 0, 0, 28);
    _tombol_alfa->pressed.connect([this] { alfa_berikut(); });

    // The mode menu: a framed list above the mode button.
    _menu = add<PanelContainer>();
    _menu->name = "menu_mode";
    _menu->set_style(UiGaya::gaya_bingkai());
    _menu->set_anchors(0, 1, 0, 1);
    // Top and bottom are the same offset; the menu gets its height from its buttons and grows
    // upward from there.
    _menu->set_offsets(6, -(TINGGI_TOMBOL_MODE + 8), 6 + 140, -(TINGGI_TOMBOL_MODE + 8));
    _menu->set_grow(GrowDirection::End, GrowDirection::Begin);
    auto* daftar = _menu->add<VBox>();
    daftar->set_separation(4);
    for (int m = 0; m < (int)MODE_OBROLAN.size(); ++m) {
        auto* b = daftar->add<Button>(MODE_OBROLAN[(size_t)m]);
        b->name = std::string("mode_") + MODE_OBROLAN[(size_t)m];
        UiGaya::gaya_tombol(b, 6);
        b->set_custom_minimum_size({108, 38});
        b->pressed.connect([this, m] { _pilih_mode(m); });
        _pilihan.push_back(b);
    }
    _menu->hide();

    double a = mesin::settings().get_real("tampilan", "alfa_chat", 0.5);
    // The exact comparison works because 0, 0.5 and 0.75 are held without rounding in float and
    // double. A stored value outside the list falls back to 0.5.
    if (std::find(PILIHAN_ALFA_CHAT.begin(), PILIHAN_ALFA_CHAT.end(), (float)a) == PILIHAN_ALFA_CHAT.end()) a = 0.5;
    set_alfa_chat((float)a, false);
    // Needs the field, the prefix and the mode button, so it comes after all of them are built.
    _segarkan_mode_obrolan();
}

void KotakChat::_draw(mesin::Canvas& c) {
    const Vec2 s = size();
    c.fill_rounded_rect({0, 0, s.x, s.y}, 8, Color(0, 0, 0, _alfa));
}

// --- the log -------------------------------------------------------------------

void KotakChat::tambah_chat(const std::string& teks, Color warna) {
    const std::string baris = mesin::strf("[color=#%02x%02x%02x]", bulat_warna(warna.r), bulat_warna(warna.g),
                                          bulat_warna(warna.b)) +
                              RichTextLabel::escape(teks) + "[/color]\n";
    // _riwayat_warna and _baris move together: one entry for each line counted.
    _riwayat_warna.push_back(baris);
    _tulis_log(baris);
    ++_baris;
    if (_baris > MAX_BARIS_CHAT) {
        _riwayat_warna.erase(_riwayat_warna.begin(), _riwayat_warna.begin() + (ptrdiff_t)(_riwayat_warna.size() / 2));
        _log->clear();
        for (const std::string& b : _riwayat_warna) _tulis_log(b);
        _baris = (int)_riwayat_warna.size();
    }
}

void KotakChat::_tulis_log(const std::string& baris) {
    // Each kept line ends with its break; the log breaks before a line
    // instead, so no empty line waits at the bottom.
    const std::string_view tanpa(baris.data(), baris.size() - 1);
    if (_log->paragraph_count() == 0) _log->append_text(tanpa);
    else _log->append_text("\n" + std::string(tanpa));
}

bool KotakChat::tutup_menu_mode() {
    if (!_menu->visible()) return false;
    _menu->hide();
    return true;
}

void KotakChat::bersihkan_sesi() {
    _menu->hide();
    _riwayat_warna.clear();
    _log->clear();
    _baris = 0;
    _isian->clear();
}

// --- modes, prompts and the field ------------------------------------------------

void KotakChat::_segarkan_mode_obrolan() {
    std::string tempat;
    bool awalan = false;
    // A spell question outranks a prompt, and a prompt outranks the chat mode; kirim tests them in
    // the same order.
    if (_sihir_tanya) {
        _tombol_mode->set_text("Spell");
        const std::string t = mesin::trim(RichTextLabel::strip_markup(_sihir_tanya->info.tanya));
        // The short name: a level or other suffix in brackets is left out.
        tempat = IkonSihir::nama_dasar(_sihir_tanya->info.nama) + ": " +
                 (t.empty() ? std::string("type your answer, then Enter") : t);
    } else if (_tanya) {
        _tombol_mode->set_text(_tanya->label);
        tempat = _tanya->pesan;
    } else {
        _tombol_mode->set_text(MODE_OBROLAN[(size_t)std::clamp(_mode, 0, MODE_BISIK)]);
        if (_mode == MODE_BISIK && !_bisik_ke.empty()) {
            awalan = true;
            tempat = "Type your message";
        } else if (_mode == MODE_BISIK) {
            tempat = "Recipient name";
        } else {
            tempat = "Type a message";
        }
    }
    _isian->set_placeholder(tempat);
    _awalan->set_visible(awalan);
    float kiri = 0;
    if (awalan) {
        _awalan->set_text("[" + _bisik_ke + "]:");
        const float w = _awalan->combined_minimum_size().x;
        // With w = 60 the prefix spans x 100 to 160. The margin of 74, counted from the field's
        // left edge at 98, starts the text at 172, clear of the prefix.
        _awalan->set_offset(gui::Side::Right, KIRI_ISIAN + 2 + w);
        kiri = w + 14;
    }
    _isian->set_left_margin(kiri);
}

void KotakChat::_pilih_mode(int mode) {
    _mode = std::clamp(mode, 0, MODE_BISIK);
    // A target never carries over from the menu: choosing Whisper asks for the name anew.
    _bisik_ke.clear();
    _menu->hide();
    _segarkan_mode_obrolan();
    fokus_chat();
}

void KotakChat::mulai_obrolan(int mode, const std::string& ke) {
    if (_tanya) _tanya.reset();
    _mode = std::clamp(mode, 0, MODE_BISIK);
    // An unfit name becomes an empty target, so whisper mode asks for the recipient instead of
    // showing a bad prefix.
    _bisik_ke = nama_pemain_sah(mesin::trim(ke)) ? mesin::trim(ke) : std::string();
    _segarkan_mode_obrolan();
    fokus_chat();
}

void KotakChat::tanya_lewat_chat(const std::string& label, const std::string& pesan,
                                 std::function<void(const std::string&)> lanjut) {
    // Only one kind of question is pending at a time. A prompt that is replaced here ends without
    // its lanjut being called.
    _sihir_tanya.reset();
    _tanya = Tanya{label, pesan, std::move(lanjut)};
    // The question also goes to the log, where it can still be read once typing hides the
    // placeholder.
    tambah_chat("[" + label + "] " + pesan, WARNA_TANYA);
    _isian->clear();
    _segarkan_mode_obrolan();
    fokus_chat();
}

void KotakChat::tanya_sihir(int slot, const protokol::InfoSihir& info) {
    _tanya.reset();
    _sihir_tanya = SihirTanya{slot, info};
    _isian->clear();
    _segarkan_mode_obrolan();
    fokus_chat();
}

void KotakChat::_batal_tanya() {
    _tanya.reset();
    _sihir_tanya.reset();
    _segarkan_mode_obrolan();
}

void KotakChat::fokus_chat() {
    _isian->grab_focus();
    _isian->set_caret((int)_isian->text().size());
}

void KotakChat::lepas_chat() { _isian->release_focus(); }

void KotakChat::kirim() {
    const std::string teks = mesin::trim(_isian->text());
    if (_sihir_tanya) {
        // Copied and cleared before lepas_chat, because letting go of the focus runs the handler
        // that cancels a pending question. An empty answer ends the question without a rapal.
        const SihirTanya s = *_sihir_tanya;
        _sihir_tanya.reset();
        _isian->clear();
        _segarkan_mode_obrolan();
        lepas_chat();
        if (!teks.empty()) rapal.emit(s.slot, s.info.jenis, teks);
        return;
    }
    if (_tanya) {
        // Taken out first: the answer may ask the next question.
        Tanya t = std::move(*_tanya);
        _tanya.reset();
        _isian->clear();
        _segarkan_mode_obrolan();
        // The focus must go before lanjut runs. If lanjut asks again, the field takes the focus
        // back; a release after that would cancel the new question.
        lepas_chat();
        if (!teks.empty() && t.lanjut) t.lanjut(teks);
        return;
    }
    if (teks.empty()) {
        lepas_chat();
        return;
    }
    // Without a target, the first whisper line is taken as the name and is not sent; the field
    // keeps the focus for the message itself.
    if (_mode == MODE_BISIK && _bisik_ke.empty()) {
        if (!nama_pemain_sah(teks)) {
            // The text stays in the field for the player to correct.
            tambah_chat(PESAN_NAMA_SALAH, WARNA_PERINGATAN);
            return;
        }
        _bisik_ke = teks;
        _isian->clear();
        _segarkan_mode_obrolan();
        fokus_chat();
        return;
    }
    // Modes 2 to 4 are Group, Clan and Whisper. size() counts bytes: 80 pass and 81 do not, and 41
    // letters of two bytes each (82) are already too long, though the field accepts them.
    if (_mode >= 2 && teks.size() > BATAS_BISIK) {
        // The client would drop the whole line: say so and keep it.
        tambah_chat(PESAN_TERLALU_PANJANG, WARNA_PERINGATAN);
        return;
    }
    obrolan.emit(teks, _mode, _mode == MODE_BISIK ? _bisik_ke : std::string());
    _simpan_riwayat(teks);
    _isian->clear();
    lepas_chat();
}

// --- history -------------------------------------------------------------------

void KotakChat::_simpan_riwayat(const std::string& teks) {
    // Only a repeat of the latest line is skipped: A, A is kept once, but A, B, A is kept whole.
    if (_riwayat.empty() || _riwayat.back() != teks) _riwayat.push_back(teks);
    while (_riwayat.size() > RIWAYAT_CHAT_MAKS) _riwayat.pop_front();
    // -1 means no history line is shown, so the next Up starts from the newest.
    _riwayat_indeks = -1;
}

bool KotakChat::_tombol_riwayat(bool naik) {
    // Past chat lines are not offered as answers to a question.
    if (_riwayat.empty() || _tanya || _sihir_tanya) return false;
    const int n = (int)_riwayat.size();
    if (naik) {
        if (_riwayat_indeks < 0) {
            // The unsent text is saved on the first Up. With three lines, Up shows 2, 1, 0 and
            // then stops; Down goes 1, 2 and then brings this draft back. Edits to a recalled line
            // are not stored.
            _riwayat_draf = _isian->text();
            _riwayat_indeks = n - 1;
        } else if (_riwayat_indeks > 0) {
            --_riwayat_indeks;
        } else {
            return false;
        }
        _isian->set_text(_riwayat[(size_t)_riwayat_indeks]);
    } else {
        if (_riwayat_indeks < 0) return false;
        if (_riwayat_indeks < n - 1) {
            ++_riwayat_indeks;
            _isian->set_text(_riwayat[(size_t)_riwayat_indeks]);
        } else {
            _riwayat_indeks = -1;
            _isian->set_text(_riwayat_draf);
        }
    }
    _isian->set_caret((int)_isian->text().size());
    return true;
}

// --- transparency --------------------------------------------------------------

void KotakChat::set_alfa_chat(float alfa, bool simpan) {
    _alfa = alfa;
    // Below 0.3 the background is too faint to carry the text, so the letters get a dark outline;
    // of the choices in the cycle only 0 is that low.
    _log->set_outline(alfa < 0.3f ? 4.0f : 0.0f, Color(0, 0, 0, 0.9f));
    if (simpan) mesin::settings().set("tampilan", "alfa_chat", (double)alfa);
}

void KotakChat::alfa_berikut() {
    auto it = std::find(PILIHAN_ALFA_CHAT.begin(), PILIHAN_ALFA_CHAT.end(), _alfa);
    // The cycle is 0, 0.5, 0.75 and back to 0; a value outside the list also goes to 0.
    const float baru = it == PILIHAN_ALFA_CHAT.end() || it + 1 == PILIHAN_ALFA_CHAT.end() ? PILIHAN_ALFA_CHAT[0]
                                                                                          : *(it + 1);
    set_alfa_chat(baru);
}

// --- rising above the on-screen keyboard ------------------------------------------

void KotakChat::lupakan_dasar() {
    // Call this after the box has been placed: the next frame takes whatever anchors and offsets
    // it finds as the base.
    _dasar.reset();
    _naik = false;
}

void KotakChat::_process(double) { _angkat(); }

void KotakChat::_angkat() {
    using gui::Side;
    if (!_dasar) {
        Dasar d;
        for (int s = 0; s < 4; ++s) {
            // Side values 0 to 3 index both arrays, and the restore below passes them back in that
            // order.
            d.anchor[(size_t)s] = anchor((Side)s);
            d.offset[(size_t)s] = offset((Side)s);
        }
        _dasar = d;
    }
    float papan = tinggi_papan_ketik ? tinggi_papan_ketik() : (ui() ? ui()->keyboard_height() : 0.0f);
    // Written as a negation so that NaN becomes 0 along with negative heights.
    if (!(papan > 0)) papan = 0;
    const Dasar& d = *_dasar;
    if (_isian->has_focus() && papan > 0) {
        // For a box anchored to the bottom with offset -10 and a keyboard of 300, the rise is 296
        // and the new offset -306, 6 above the keyboard. A box already higher than that gets 0.
        // Counting from the base, not the current place, keeps the rise from adding up over
        // frames.
        const float naik = std::max(0.0f, papan + JARAK_PAPAN_KETIK + d.offset[(size_t)Side::Bottom]);
        set_anchors(0, d.anchor[(size_t)Side::Top], 1, d.anchor[(size_t)Side::Bottom]);
        // Top and bottom move by the same amount, so the height stays while the width grows to the
        // parent's, less 8 on each side.
        set_offsets(TEPI_CHAT_LEBAR, d.offset[(size_t)Side::Top] - naik, -TEPI_CHAT_LEBAR,
                    d.offset[(size_t)Side::Bottom] - naik);
        // Done only on the first raised frame: the index has to be noted before move_to_front
        // changes it, and later frames would find the front place.
        if (!_naik && parent()) {
            const auto& anak = parent()->all_children();
            for (size_t i = 0; i < anak.size(); ++i)
                if (anak[i].get() == this) _urutan_dasar = (int)i;
            move_to_front();
        }
        _naik = true;
    } else if (_naik) {
        set_anchors(d.anchor[0], d.anchor[1], d.anchor[2], d.anchor[3]);
        set_offsets(d.offset[0], d.offset[1], d.offset[2], d.offset[3]);
        // Puts the box back in its old order among its siblings, undoing move_to_front.
        if (parent() && _urutan_dasar >= 0) parent()->move_child(this, _urutan_dasar);
        _naik = false;
    }
}

}  // namespace ui
