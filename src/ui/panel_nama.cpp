/*
 * Keeps both name lists in memory for one owner and edits whichever list `_jenis` selects.
 * `buka_daftar` loads the owner's lists, picks the kind and draws the rows; it has to run before
 * `tambah` or `hapus`, which save under the owner it set. Each accepted edit then takes the same
 * path: change the vector, write it to the settings, announce it, and rebuild the rows.
 */
#include "ui/panel_nama.h"

#include <algorithm>

#include "gui/containers.h"
#include "gui/line_edit.h"
#include "gui/widgets.h"
#include "mesin/log.h"
#include "mesin/settings.h"
#include "mesin/text.h"
#include "ui/kotak_chat.h"
#include "ui/ui_gaya.h"

namespace ui {

using namespace gui;
using mesin::Color;

namespace {

// Changes only the ASCII letters A to Z and ignores the locale, so the settings keys and name
// comparisons come out the same on every machine.
std::string kecil(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    return s;
}

// Compares both sides in lower case, so "Demo" is found when the list holds "demo". The stored
// spelling is left alone.
bool ada_tanpa_huruf_besar(const std::vector<std::string>& d, const std::string& nama) {
    const std::string k = kecil(nama);
    return std::any_of(d.begin(), d.end(), [&](const std::string& n) { return kecil(n) == k; });
}

}  // namespace

// Any kind other than "abaikan" gets the friend limit, the same fallback `buka_daftar` uses.
size_t PanelDaftarNama::batas(const std::string& jenis) { return jenis == ABAIKAN ? BATAS_ABAIKAN : BATAS_TEMAN; }

PanelDaftarNama::PanelDaftarNama() : Panel("PanelDaftarNama") {
    BingkaiPanel b = UiGaya::bingkai_panel(this, 460, 500);
    set_lapis(b.layer);
    _judul = b.kolom->add<Label>("FRIENDS  (F3)");
    _judul->set_font_size(24);
    _judul->set_color(UiGaya::EMAS);
    _judul->set_align(HAlign::Center);

    auto* gulir = b.kolom->add<ScrollContainer>();
    gulir->set_custom_minimum_size({0, 300});
    gulir->size_flags_v = size_flags::FILL | size_flags::EXPAND;
    _baris = gulir->add<VBox>();
    _baris->set_separation(6);
    _baris->size_flags_h = size_flags::FILL | size_flags::EXPAND;

    auto* baris_tambah = b.kolom->add<HBox>();
    baris_tambah->set_separation(8);
    _isian = baris_tambah->add<LineEdit>();
    _isian->set_placeholder("Player name");
    _isian->set_max_length(PANJANG_NAMA);
    _isian->set_font_size(18);
    _isian->set_custom_minimum_size({0, 44});
    _isian->size_flags_h = size_flags::FILL | size_flags::EXPAND;
    _isian->text_submitted.connect([this](const std::string& t) { tambah(t); });
    _tambah = baris_tambah->add<Button>("Add");
    UiGaya::gaya_tombol_emas(_tambah);
    _tambah->set_custom_minimum_size({100, 44});
    _tambah->pressed.connect([this] { tambah(_isian->text()); });

    _tutup = b.kolom->add<Button>("Close");
    UiGaya::gaya_tombol(_tutup, 8);
    _tutup->set_custom_minimum_size({140, 42});
    _tutup->size_flags_h = size_flags::SHRINK_CENTER;
    _tutup->pressed.connect([this] { tutup(); });
}

// Looks up without `operator[]`, which would insert an entry and cannot be used in a const method.
// An unknown or not yet loaded kind gives a static empty list, so the returned reference stays
// valid.
const std::vector<std::string>& PanelDaftarNama::daftar(const std::string& jenis) const {
    static const std::vector<std::string> kosong;
    auto it = _daftar_nama.find(jenis);
    return it == _daftar_nama.end() ? kosong : it->second;
}

// The lists and `_jenis` must both be in place before `_segarkan`, which draws from them.
void PanelDaftarNama::buka_daftar(const std::string& jenis, const std::string& pemilik) {
    _muat_daftar_nama(pemilik);
    _jenis = jenis == ABAIKAN ? ABAIKAN : TEMAN;
    _judul->set_text(_jenis == TEMAN ? "FRIENDS  (F3)" : "IGNORE LIST  (F9)");
    _isian->clear();
    _segarkan();
    buka();
}

void PanelDaftarNama::_muat_daftar_nama(const std::string& pemilik) {
    // The same owner in another letter case keeps the lists in memory. `_dimuat` is needed because
    // `_pemilik` starts empty: an empty owner name would otherwise count as loaded already.
    if (_dimuat && kecil(pemilik) == kecil(_pemilik)) return;
    _pemilik = pemilik;
    _dimuat = true;
    mesin::SettingsFile& cfg = mesin::settings();
    for (const char* j : {TEMAN, ABAIKAN}) {
        std::vector<std::string>& d = _daftar_nama[j];
        d.clear();
        const mesin::SettingsValue::List isi = cfg.get_list(j, kecil(pemilik));
        size_t dibuang = 0;
        for (const mesin::SettingsValue& v : isi) {
            const std::string n = mesin::trim(v.as_text());
            // Entries are checked in file order against those already kept, so the first of two
            // equal names stays, and dropped entries do not use up the limit. With 22 valid,
            // distinct friends the first 20 are kept and 2 are counted as dropped. The file itself
            // changes only when `_simpan` next writes that list.
            if (!v.is_text() || !nama_pemain_sah(n) || ada_tanpa_huruf_besar(d, n) || d.size() >= batas(j)) {
                ++dibuang;
                continue;
            }
            d.push_back(n);
        }
        if (dibuang > 0)
            mesin::log_line(mesin::strf("[ui] daftar %s %s: %zu entri dibuang (nama tidak sah, ganda atau lewat batas %zu)",
                                        j, kecil(pemilik).c_str(), dibuang, batas(j)));
    }
}

// An empty or already listed name is ignored without a message, while an invalid name or a full
// list is reported through `chat`. In all these cases the field keeps its text, so the player can
// correct it.
void PanelDaftarNama::tambah(const std::string& masukan) {
    const std::string nama = mesin::trim(masukan);
    if (nama.empty()) return;
    std::vector<std::string>& d = _daftar_nama[_jenis];
    if (ada_tanpa_huruf_besar(d, nama)) return;
    if (!nama_pemain_sah(nama)) {
        if (chat) chat(KotakChat::PESAN_NAMA_SALAH, WARNA_PENUH);
        return;
    }
    if (d.size() >= batas(_jenis)) {
        if (chat) chat(mesin::strf("The list is full (%zu names).", batas(_jenis)), WARNA_PENUH);
        return;
    }
    d.push_back(nama);
    // `nama` is a trimmed copy, so clearing the field here does not affect the steps below.
    _isian->clear();
    _simpan();
    _umumkan(nama, true);
    _segarkan();
}

// Needs the exact stored spelling, which the row's button passes on; a name in another letter case
// removes nothing.
void PanelDaftarNama::hapus(const std::string& nama) {
    std::vector<std::string>& d = _daftar_nama[_jenis];
    auto it = std::find(d.begin(), d.end(), nama);
    if (it == d.end()) return;
    const std::string n = *it;  // the row's text may go with the row
    d.erase(it);
    _simpan();
    _umumkan(n, false);
    _segarkan();
}

// Rewrites the whole list of the current kind only; the other kind's entry is untouched.
void PanelDaftarNama::_simpan() {
    mesin::SettingsValue::List isi;
    for (const std::string& n : _daftar_nama[_jenis]) isi.emplace_back(n);
    mesin::settings().set(_jenis, kecil(_pemilik), mesin::SettingsValue(std::move(isi)));
}

// Runs after the vector has changed, so the friend hook receives the list as it now stands.
void PanelDaftarNama::_umumkan(const std::string& nama, bool tambah) {
    if (_jenis == TEMAN) {
        if (teman_diubah) teman_diubah(_daftar_nama[TEMAN]);
    } else if (abaikan_diubah) {
        abaikan_diubah(nama, tambah);
    }
}

void PanelDaftarNama::_segarkan() {
    // This can run inside the press of a "Remove" button that belongs to one of these very rows.
    _baris->queue_free_children();
    const std::vector<std::string>& d = _daftar_nama[_jenis];
    if (d.empty()) {
        _baris->add_child(UiGaya::label_kecil("No names yet."));
        return;
    }
    for (const std::string& n : d) {
        auto* baris = _baris->add<HBox>();
        baris->set_separation(8);
        auto* nama = baris->add<Button>(n);
        nama->name = "nama_" + n;
        UiGaya::gaya_tombol(nama, 8);
        nama->set_text_align(HAlign::Left);
        nama->set_custom_minimum_size({0, 42});
        nama->size_flags_h = size_flags::FILL | size_flags::EXPAND;
        if (_jenis == TEMAN) {
            nama->tooltip_text = "Whisper";
            // The name is captured by value, as the loop's reference points into a vector that
            // later edits change.
            nama->pressed.connect([this, n] {
                tutup();
                if (bisik) bisik(n);
            });
        }
        auto* hapus_t = baris->add<Button>("Remove");
        hapus_t->name = "hapus_" + n;
        UiGaya::gaya_tombol(hapus_t, 8);
        hapus_t->set_custom_minimum_size({84, 42});
        hapus_t->pressed.connect([this, n] { hapus(n); });
    }
}

}  // namespace ui
