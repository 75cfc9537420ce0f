/*
 * Shows the member list and passes the player's actions on through callbacks. A whole list or a
 * single member's update changes `_anggota`, and the rows are then rebuilt from it. Inviting and
 * pressing the switch both arm one shared countdown, which the frame step runs down before asking
 * for the list again. The switch's label follows `set_terima`, not the press itself.
 */
#include "ui/grup.h"

#include <cmath>

#include "gui/containers.h"
#include "gui/line_edit.h"
#include "gui/widgets.h"
#include "mesin/text.h"
#include "ui/ui_gaya.h"

namespace ui {

using namespace gui;

namespace {

constexpr float LEBAR_BAR = 100;

// A percentage bar of the shared look, narrowed to fit two beside a name.
std::unique_ptr<HBox> bar_kecil(const std::string& judul, int persen, mesin::Color warna) {
    auto row = UiGaya::baris_persen(judul, persen, warna);
    row->set_separation(4);
    // Relies on the bar being the row's second child; if it is not, the row simply keeps its
    // normal width.
    if (auto* bar = dynamic_cast<ProgressBar*>(row->child(1))) bar->set_custom_minimum_size({LEBAR_BAR, 22});
    return row;
}

}  // namespace

std::string PanelGrup::nama_tampil(const protokol::AnggotaGrup& a) {
    // "Ana [x]" gives "Ana". Without a " [", `find` returns npos and `substr` keeps the whole
    // name.
    std::string n = a.nama.substr(0, a.nama.find(" ["));
    return a.ketua ? "* " + n : n;
}

int PanelGrup::persen(int64_t nilai, int64_t maks) {
    // A maximum of 0 or less counts as 1, which avoids dividing by zero: 0 of 0 gives 0. Halves
    // round away from zero, so 1 of 8 (12.5) gives 13.
    return (int)std::lround((double)nilai * 100.0 / (double)std::max<int64_t>(maks, 1));
}

PanelGrup::PanelGrup() : Panel("PanelGrup", SifatPanel{.layar_penuh = true}) {
    BingkaiPanel b = UiGaya::bingkai_panel(this, 440, 560);
    set_lapis(b.layer);
    auto* judul = b.kolom->add<Label>("GROUP");
    judul->set_font_size(24);
    judul->set_color(UiGaya::EMAS);
    judul->set_align(HAlign::Center);

    auto* gulir = b.kolom->add<ScrollContainer>();
    gulir->set_custom_minimum_size({408, 280});
    gulir->size_flags_v = size_flags::FILL | size_flags::EXPAND;
    _baris = gulir->add<VBox>();
    _baris->set_separation(12);
    _baris->size_flags_h = size_flags::FILL | size_flags::EXPAND;

    auto* baris_undang = b.kolom->add<HBox>();
    baris_undang->set_separation(8);
    _isian = baris_undang->add<LineEdit>();
    _isian->name = "nama_undangan";
    _isian->set_placeholder("Player name");
    _isian->set_font_size(18);
    _isian->set_custom_minimum_size({0, 46});
    _isian->size_flags_h = size_flags::FILL | size_flags::EXPAND;
    // Enter and the Invite button share `undang`, so both get the same trimming and empty check.
    _isian->text_submitted.connect([this](const std::string& t) { undang(t); });
    _undang = baris_undang->add<Button>("Invite");
    _undang->name = "undang";
    UiGaya::gaya_tombol_emas(_undang);
    _undang->set_custom_minimum_size({110, 46});
    _undang->pressed.connect([this] { undang(_isian->text()); });

    _tombol_terima = b.kolom->add<Button>();
    _tombol_terima->name = "terima_undangan";
    UiGaya::gaya_tombol(_tombol_terima, 8);
    _tombol_terima->set_custom_minimum_size({0, 46});
    _tombol_terima->pressed.connect([this] { tekan_terima(); });
    // Sets the button's text as well as the flag, so the button has to exist by now.
    set_terima(true);

    _tutup = b.kolom->add<Button>("Close");
    _tutup->name = "tutup";
    UiGaya::gaya_tombol(_tutup, 8);
    _tutup->set_custom_minimum_size({140, 42});
    _tutup->size_flags_h = size_flags::SHRINK_CENTER;
    _tutup->pressed.connect([this] { tutup(); });
    // The delayed request is counted down in `_process`, so without frame processing it would
    // never be sent.
    set_process(true);
    _segarkan();
}

void PanelGrup::set_grup(const std::vector<protokol::AnggotaGrup>& anggota) {
    _anggota = anggota;
    _segarkan();
}

// The maxima stay as the last full list gave them, and the new percentages are worked out against
// those.
void PanelGrup::update_grup(uint32_t id, const std::string& teks, int64_t hp, int64_t mp) {
    for (protokol::AnggotaGrup& a : _anggota) {
        if (a.id != id) continue;
        a.hp = hp;
        a.mp = mp;
        if (!teks.empty()) a.nama = teks;
        _segarkan();
        return;
    }
}

void PanelGrup::alih() {
    if (terbuka()) {
        tutup();
        return;
    }
    // Until the reply arrives the panel shows the members it already had.
    buka();
    if (grup_minta) grup_minta();
}

void PanelGrup::undang(const std::string& masukan) {
    const std::string nama = mesin::trim(masukan);
    // Blank input leaves the field as it is and arms no request.
    if (nama.empty()) return;
    if (grup_undang) grup_undang(nama);
    _isian->clear();
    // Arming again restarts the full delay rather than adding a second request: invitations at 0 s
    // and 0.3 s lead to one request, about 0.8 s after the first.
    _tunda_minta();
}

void PanelGrup::tekan_terima() {
    // `_terima` is left alone here; the label changes when `set_terima` is next called with the
    // new state.
    if (grup_terima_diubah) grup_terima_diubah();
    _tunda_minta();
}

void PanelGrup::set_terima(bool terima) {
    _terima = terima;
    _tombol_terima->set_text(std::string("Accept group invites: ") + (terima ? "ON" : "OFF"));
}

void PanelGrup::set_nama_undangan(const std::string& nama) { _isian->set_text(nama); }

void PanelGrup::maju(double detik) {
    // Zero means that nothing is pending, so idle frames end here.
    if (_minta_dalam <= 0) return;
    _minta_dalam -= detik;
    if (_minta_dalam <= 0) {
        // Cleared before the callback runs, so a delay armed from inside it is not wiped. With
        // steps of 0.2 s, a delay of 0.5 s fires on the third.
        _minta_dalam = 0;
        if (grup_minta) grup_minta();
    }
}

void PanelGrup::bersihkan_sesi() {
    // Drops a pending request, which would otherwise go out after the session it belonged to.
    _minta_dalam = 0;
    _anggota.clear();
    _isian->clear();
    set_terima(true);
    _segarkan();
}

void PanelGrup::_segarkan() {
    // Rows are replaced on each refresh, so a pointer to a row must not be kept across one.
    _baris->queue_free_children();
    if (_anggota.empty()) {
        auto* l = _baris->add<Label>("Not in a group yet.");
        l->set_font_size(16);
        l->set_color(mesin::Color(1, 1, 1, 0.6f));
        return;
    }
    for (const protokol::AnggotaGrup& a : _anggota) {
        auto* row = _baris->add<HBox>();
        row->set_separation(6);
        auto* nama = row->add<Label>(nama_tampil(a));
        nama->set_font_size(16);
        nama->set_color(UiGaya::KRIM);
        nama->set_ellipsis(true);
        nama->size_flags_h = size_flags::FILL | size_flags::EXPAND;
        // `bar_kecil` returns a unique_ptr, and the row takes ownership of the bar here.
        row->add_child(bar_kecil("HP", persen(a.hp, a.hp_maks), MERAH_HP));
        row->add_child(bar_kecil("MP", persen(a.mp, a.mp_maks), BIRU_MP));
    }
}

}  // namespace ui
