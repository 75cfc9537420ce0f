/*
 * Builds the password change and story panels, and decides whether typed account fields may be
 * sent. The checks are plain functions that return the message to show, or nothing when the input
 * passes; registration and password change share the same test of the new password. A panel's
 * constructor builds the common frame, fills its column and hands the layer to the base class. On
 * submit the fields are read, checked and passed to the owner's `kirim` callback.
 */
#include "ui/panel_akun.h"

#include "gui/containers.h"
#include "gui/line_edit.h"
#include "gui/widgets.h"
#include "mesin/text.h"

namespace ui {

using namespace gui;
using mesin::Color;

// Works on bytes: "é" in UTF-8 fails because both its bytes lie above 0x7e. An empty string
// passes, so callers that need text must test for that themselves.
bool ascii_cetak(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

namespace {

// Takes ASCII letters, digits and underscore, with no digit in front: "ab_1" passes, "1abc" does
// not. The empty test must stay ahead of the read of `s[0]`.
bool pengenal(const std::string& s) {
    if (s.empty() || (s[0] >= '0' && s[0] <= '9')) return false;
    for (char c : s) {
        const bool huruf = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!huruf && !(c >= '0' && c <= '9') && c != '_') return false;
    }
    return true;
}

std::optional<std::string> tolak_sandi_baru(const std::string& sandi, const std::string& ulang) {
    // Comes before the length test because `size()` counts bytes; past this line bytes and
    // characters are the same number. "abcdefgé" is 8 characters but 9 bytes, and gets the accent
    // message, not the length one.
    if (!ascii_cetak(sandi)) return PESAN_ASCII;
    // The password is judged as typed, so spaces count. An empty one is refused here.
    if (sandi.size() < 3 || sandi.size() > 8) return PESAN_SANDI;
    if (ulang != sandi) return PESAN_SANDI_BEDA;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> tolak_daftar(const std::string& nama, const std::string& sandi, const std::string& ulang) {
    const std::string n = mesin::trim(nama);
    // No separate ASCII test is needed, since `pengenal` is stricter. "  Ayla " is judged as
    // "Ayla", 4 long, and passes.
    if (n.size() < 4 || n.size() > 15 || !pengenal(n)) return PESAN_NAMA;
    return tolak_sandi_baru(sandi, ulang);
}

std::optional<std::string> tolak_ganti_sandi(const std::string& nama, const std::string& lama,
                                             const std::string& baru, const std::string& ulang) {
    const std::string n = mesin::trim(nama);
    if (n.empty()) return PESAN_NAMA_KOSONG;
    // Name and old password get no length rule here. An empty old password passes this test and is
    // caught by the next line with its own message.
    if (!ascii_cetak(n) || !ascii_cetak(lama)) return PESAN_ASCII;
    if (lama.empty()) return PESAN_SANDI_LAMA;
    return tolak_sandi_baru(baru, ulang);
}

BingkaiAkun buat_bingkai_akun(Control* induk, const std::string& judul, float lebar, float tinggi) {
    BingkaiAkun b;
    b.layer = induk->add<Control>();
    b.layer->name = "layer";
    b.layer->mouse_filter = MouseFilter::Ignore;
    b.layer->set_anchors_and_offsets_preset(Preset::FullRect);
    b.layer->hide();
    b.bingkai = b.layer->add<PanelContainer>();
    b.bingkai->set_style(UiGaya::gaya_bingkai());
    b.bingkai->set_custom_minimum_size({lebar, tinggi});
    b.bingkai->set_anchors_and_offsets_preset(Preset::Center);
    b.kolom = b.bingkai->add<VBox>();
    b.kolom->set_separation(10);
    auto* t = b.kolom->add<Label>(judul);
    t->set_font_size(26);
    t->set_color(Color(0.95f, 0.82f, 0.45f));
    t->set_align(HAlign::Center);
    UiGaya::pasang_muat_hp(induk, b.layer, b.bingkai, {lebar, tinggi});

    // A child of the layer, not of the frame, so it keeps to the view's top left wherever the
    // centred frame lies: x from 16 to 146, y from 16 to 64.
    b.kembali = b.layer->add<Button>("BACK");
    UiGaya::gaya_tombol_emas(b.kembali);
    b.kembali->set_font_size(20);
    b.kembali->set_anchors(0, 0, 0, 0);
    b.kembali->set_offsets(16, 16, 16 + 130, 16 + 48);
    b.kembali->set_custom_minimum_size({130, 48});
    return b;
}

// Sets the scale outright, so repeated calls do not add up. At 1.25 the 130 x 48 button shows as
// 162.5 x 60.
void tata_kembali(Button* b, ModeTampilan mode) { b->set_scale(mode == ModeTampilan::HP ? 1.25f : 1.0f); }

Button* tombol_utama(Control* induk, const std::string& teks, float lebar) {
    auto* b = induk->add<Button>(teks);
    UiGaya::gaya_tombol_emas(b);
    b->set_font_size(20);
    b->set_custom_minimum_size({lebar, 48});
    b->size_flags_h = size_flags::SHRINK_CENTER;
    return b;
}

Button* tombol_biasa(Control* induk, const std::string& teks, float lebar) {
    auto* b = induk->add<Button>(teks);
    UiGaya::gaya_tombol(b, 8);
    b->set_font_size(18);
    b->set_custom_minimum_size({lebar, 40});
    b->size_flags_h = size_flags::SHRINK_CENTER;
    return b;
}

Label* baris_pesan(Control* induk) {
    auto* l = induk->add<Label>();
    l->name = "pesan";
    l->set_font_size(18);
    l->set_color(UiGaya::KRIM);
    l->set_autowrap(true);
    l->set_align(HAlign::Center);
    // Reserves height while the text is empty, so a short first message does not push the layout.
    l->set_custom_minimum_size({0, 26});
    return l;
}

// --- password change -----------------------------------------------------------

PanelGantiSandi::PanelGantiSandi()
    : Panel("PanelGantiSandi", SifatPanel{.bisa_ditutup = false, .layar_penuh = true}) {
    _b = buat_bingkai_akun(this, "Change Password");
    // The callback is tested at the press, not here, so the owner can assign it after
    // construction; calling an empty `std::function` would throw.
    _b.kembali->pressed.connect([this] {
        if (kembali) kembali();
    });
    _nama = UiGaya::isian(_b.kolom, "Character name");
    _lama = UiGaya::isian(_b.kolom, "Old password", true);
    _baru = UiGaya::isian(_b.kolom, "New password", true);
    _ulang = UiGaya::isian(_b.kolom, "Repeat new password", true);
    for (LineEdit* f : {_nama, _lama, _baru, _ulang}) {
        f->set_custom_minimum_size({0, 42});
        // Longer than the 8 characters allowed, so an overlong password reaches the check and is
        // refused with a message instead of being cut.
        f->set_max_length(32);
    }
    // Submitting a field moves the focus down; in the last one it sends, as the button does.
    _nama->text_submitted.connect([this](const std::string&) { _lama->grab_focus(); });
    _lama->text_submitted.connect([this](const std::string&) { _baru->grab_focus(); });
    _baru->text_submitted.connect([this](const std::string&) { _ulang->grab_focus(); });
    _ulang->text_submitted.connect([this](const std::string&) { _kirim(); });
    _ganti = tombol_utama(_b.kolom, "Change Password");
    _ganti->pressed.connect([this] { _kirim(); });
    tombol_biasa(_b.kolom, "Back")->pressed.connect([this] {
        if (kembali) kembali();
    });
    _pesan = baris_pesan(_b.kolom);
    set_lapis(_b.layer);
}

void PanelGantiSandi::_kirim() {
    if (auto tolak = tolak_ganti_sandi(_nama->text(), _lama->text(), _baru->text(), _ulang->text())) {
        set_pesan(*tolak);
        return;
    }
    // Set before the callback runs, so a message the callback sets at once is not overwritten.
    set_pesan(PESAN_KIRIM);
    // Trimmed again because the check trimmed only its own copy. The passwords go out exactly as
    // typed.
    if (kirim) kirim(mesin::trim(_nama->text()), _lama->text(), _baru->text());
}

void PanelGantiSandi::set_pesan(const std::string& teks) { _pesan->set_text(teks); }
const std::string& PanelGantiSandi::pesan() const { return _pesan->text(); }
void PanelGantiSandi::set_nama(const std::string& nama) { _nama->set_text(nama); }
void PanelGantiSandi::tata_letak(ModeTampilan mode) { tata_kembali(_b.kembali, mode); }

// Empties the three password fields; the name stays.
void PanelGantiSandi::bersihkan_sesi() {
    for (LineEdit* f : {_lama, _baru, _ulang}) f->set_text("");
}

// --- story ------------------------------------------------------------------------

const char* const PanelCerita::CERITA =
    "Long ago the four guardian spirits bound the scattered isles of Pelwyn together with a song, and "
    "for an age the lands knew peace. The song has faded, the seas have grown wild, and old things stir "
    "again in the deep woods and under the hills.\n\n"
    "Every newcomer wakes on the Isle of Beginnings, a quiet tutorial island where the townsfolk teach "
    "the ways of sword, spell and trade. Beyond its harbour lies the mainland, where rival clans contest "
    "every road, mine and market.\n\n"
    "Four paths lie open: the warrior, who stands in the front line; the rogue, quick and unseen; the "
    "mage, who bends the elements from afar; and the poet, whose verses heal and strengthen allies. "
    "Choose your totem, and find your place in the song.";

PanelCerita::PanelCerita() : Panel("PanelCerita", SifatPanel{.bisa_ditutup = false, .layar_penuh = true}) {
    _b = buat_bingkai_akun(this, "Story", 620, 400);
    _b.kembali->pressed.connect([this] {
        if (kembali) kembali();
    });
    auto* teks = _b.kolom->add<Label>(CERITA);
    teks->set_font_size(18);
    teks->set_color(UiGaya::KRIM);
    teks->set_autowrap(true);
    teks->set_custom_minimum_size({588, 240});
    tombol_biasa(_b.kolom, "Back")->pressed.connect([this] {
        if (kembali) kembali();
    });
    set_lapis(_b.layer);
}

void PanelCerita::tata_letak(ModeTampilan mode) { tata_kembali(_b.kembali, mode); }

}  // namespace ui
