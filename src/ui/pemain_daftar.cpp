/*
 * Shows the players online in columns by path, sorted and filtered on the client. `set_daftar`
 * keeps a copy of the list, and whatever affects the view (new list, sort order, hunter filter,
 * session end) goes through `_segarkan_heroes`, which rebuilds all columns from that copy. `susun`
 * does the sorting and grouping without touching any widget, and hands back pointers into the list
 * it was given. Switching the order or the filter therefore needs no new request; one is sent when
 * the panel is opened through `alih`.
 */
#include "ui/pemain_daftar.h"

#include <algorithm>

#include "gui/containers.h"
#include "gui/widgets.h"
#include "mesin/log.h"
#include "mesin/text.h"
#include "ui/ui_gaya.h"

namespace ui {

using namespace gui;
using mesin::Color;

namespace {

// Changes only the letters A to Z, whatever the locale; other bytes, such as those of accented
// letters, compare as they are.
char kecil(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }

// Gives the sort a consistent order: "anna" and "Anna" count as equal, neither coming before the
// other.
bool kurang_tanpa_huruf_besar(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return kecil(x) < kecil(y); });
}

int kolom_path(int path) {
    for (int i = 0; i < PanelDaftarPemain::JUMLAH_KOLOM; ++i)
        if (PanelDaftarPemain::KOLOM_HEROES[(size_t)i] == path) return i;
    return PanelDaftarPemain::JUMLAH_KOLOM - 1;  // the peasants' column takes every other group
}

}  // namespace

// The sizes are compared first because `std::equal` reads as many characters from `b` as `a` has,
// and would run past the end of a shorter one.
bool sama_tanpa_huruf_besar(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return kecil(x) == kecil(y);
           });
}

// The result points into `daftar`, so that list must outlive it and stay unchanged while it is in
// use. Players are filtered, sorted as one list and then dealt out, which leaves each column in
// sorted order.
PanelDaftarPemain::Kolom PanelDaftarPemain::susun(const std::vector<protokol::EntriPemain>& daftar, bool urut_nama,
                                                   bool hanya_hunter) {
    std::vector<const protokol::EntriPemain*> urut;
    urut.reserve(daftar.size());
    for (const protokol::EntriPemain& e : daftar)
        if (!hanya_hunter || e.hunter != 0) urut.push_back(&e);
    if (urut_nama)
        std::stable_sort(urut.begin(), urut.end(), [](auto* a, auto* b) { return kurang_tanpa_huruf_besar(a->nama, b->nama); });
    else
        std::stable_sort(urut.begin(), urut.end(), [](auto* a, auto* b) { return a->mark > b->mark; });
    Kolom k;
    for (const protokol::EntriPemain* e : urut) k[(size_t)kolom_path(e->path)].push_back(e);
    return k;
}

// Numbers without a colour of their own get the near-white default.
Color PanelDaftarPemain::warna_nama(int warna) {
    switch (warna) {
        case 63: return {0.45f, 0.95f, 0.55f, 1};
        case 250: return {1.0f, 0.85f, 0.3f, 1};
        default: return {0.95f, 0.95f, 0.95f, 1};
    }
}

PanelDaftarPemain::PanelDaftarPemain() : Panel("PanelDaftarPemain", SifatPanel{.layar_penuh = true}) {
    BingkaiPanel b = UiGaya::bingkai_panel(this, 1120, 660);
    set_lapis(b.layer);

    auto* atas = b.kolom->add<HBox>();
    atas->set_separation(10);
    auto* judul = atas->add<Label>("HEROES");
    judul->set_font_size(26);
    judul->set_color(Color(0.988f, 0.867f, 0.514f, 1));
    judul->size_flags_h = size_flags::FILL | size_flags::EXPAND;
    // Created without text; `_segarkan_heroes` writes the label and the style to match the current
    // order.
    _urut = atas->add<Button>();
    _urut->name = "urut";
    _urut->set_custom_minimum_size({170, 44});
    _urut->pressed.connect([this] { alih_urut(); });
    _hunter = atas->add<Button>("HUNTER");
    _hunter->name = "hunter";
    _hunter->set_custom_minimum_size({120, 44});
    _hunter->pressed.connect([this] { alih_hunter(); });
    _tutup = atas->add<Button>("X");
    _tutup->name = "tutup";
    UiGaya::gaya_tombol_emas(_tutup);
    _tutup->set_custom_minimum_size({56, 44});
    _tutup->pressed.connect([this] { tutup(); });

    auto* kolom = b.kolom->add<HBox>();
    kolom->set_separation(8);
    kolom->size_flags_v = size_flags::FILL | size_flags::EXPAND;
    for (int i = 0; i < JUMLAH_KOLOM; ++i) {
        auto isi = std::make_unique<VBox>();
        isi->set_separation(4);
        auto* t = isi->add<Label>(KELOMPOK_PATH[(size_t)KOLOM_HEROES[(size_t)i]]);
        t->set_font_size(16);
        t->set_color(UiGaya::EMAS);
        t->set_align(HAlign::Center);
        auto* gulir = isi->add<ScrollContainer>();
        gulir->set_custom_minimum_size({0, 440});
        gulir->size_flags_v = size_flags::FILL | size_flags::EXPAND;
        // Remembered before `isi` is handed over below. Moving the `unique_ptr` leaves the widget
        // where it is, so the pointer remains good, but `isi` itself must not be used afterwards.
        _kolom[(size_t)i] = gulir->add<VBox>();
        _kolom[(size_t)i]->set_separation(2);
        _kolom[(size_t)i]->size_flags_h = size_flags::FILL | size_flags::EXPAND;
        auto* bingkai = UiGaya::bingkai_ceruk(kolom, std::move(isi));
        bingkai->size_flags_h = size_flags::FILL | size_flags::EXPAND;
    }
    _jumlah = b.kolom->add<Label>();
    _jumlah->name = "jumlah";
    _jumlah->set_font_size(15);
    _jumlah->set_color(UiGaya::KRIM);
    // Has to come last, since it writes to the buttons, the columns and the count label made
    // above.
    _segarkan_heroes();
}

// Once the view is rebuilt, the player's own entry is looked up, ignoring case, and `gm_terlihat`
// is called if its colour is `WARNA_GM`. That happens for each list received, not just the first.
// The search ends at the first match, and with no own name set nothing matches.
void PanelDaftarPemain::set_daftar(const std::vector<protokol::EntriPemain>& daftar) {
    _daftar = daftar;
    _segarkan_heroes();
    for (const protokol::EntriPemain& e : _daftar) {
        if (_nama_sendiri.empty() || !sama_tanpa_huruf_besar(e.nama, _nama_sendiri)) continue;
        if (e.warna == WARNA_GM && gm_terlihat) gm_terlihat();
        break;
    }
}

// Opening shows the columns from the last list at once; the request then brings a fresh one
// through `set_daftar`.
void PanelDaftarPemain::alih() {
    if (terbuka()) {
        tutup();
        return;
    }
    buka();
    if (daftar_pemain_minta) daftar_pemain_minta();
}

void PanelDaftarPemain::alih_urut() {
    _urut_nama = !_urut_nama;
    _segarkan_heroes();
}

void PanelDaftarPemain::alih_hunter() {
    _hanya_hunter = !_hanya_hunter;
    _segarkan_heroes();
}

// Only the list is emptied. The chosen order and the hunter filter carry over to the next session.
void PanelDaftarPemain::bersihkan_sesi() {
    _daftar.clear();
    _segarkan_heroes();
}

void PanelDaftarPemain::_segarkan_heroes() {
    const auto gaya = [](Button* t, bool emas) {
        if (emas)
            UiGaya::gaya_tombol_emas(t);
        else
            UiGaya::gaya_tombol(t, 8);
    };
    _urut->set_text(_urut_nama ? "SORT: NAME" : "SORT: MARK");
    gaya(_urut, _urut_nama);
    gaya(_hunter, _hanya_hunter);

    // Built from the member `_daftar` rather than a temporary, so the pointers in `k` hold for the
    // whole rebuild.
    const Kolom k = susun(_daftar, _urut_nama, _hanya_hunter);
    size_t tampil = 0;
    for (size_t i = 0; i < k.size(); ++i) {
        VBox* v = _kolom[i];
        v->queue_free_children();
        // Counted before the cut to `BARIS_MAKS`, so the total includes players without a row.
        tampil += k[i].size();
        const size_t n = std::min(k[i].size(), BARIS_MAKS);
        for (size_t r = 0; r < n; ++r) {
            const protokol::EntriPemain& e = *k[i][r];
            auto* latar = v->add<PanelContainer>();
            StyleBox s;
            // Even rows get a faint light background and odd rows a fully transparent one, which
            // makes stripes. Each column starts again at row 0.
            s.set_bg(r % 2 == 0 ? Color(1, 1, 1, 0.05f) : Color(0, 0, 0, 0)).set_margins(4, 2);
            latar->set_style(make_style(s));
            auto* row = latar->add<HBox>();
            row->set_separation(4);
            auto* mark = row->add<Label>(mesin::strf("%d", e.mark));
            // A fixed minimum width keeps marks of one and two digits from shifting the space left
            // for the names.
            mark->set_custom_minimum_size({34, 24});
            mark->set_font_size(13);
            mark->set_color(UiGaya::EMAS);
            auto* nama = row->add<Label>(e.nama);
            nama->set_font_size(15);
            nama->set_align(HAlign::Right);
            nama->set_ellipsis(true);
            nama->set_color(warna_nama(e.warna));
            nama->size_flags_h = size_flags::FILL | size_flags::EXPAND;
            if (e.hunter != 0) {
                auto* h = row->add<Label>("H");
                h->set_font_size(15);
                h->set_color(WARNA_HUNTER);
            }
        }
        // A column of `BARIS_MAKS` + 3 players shows `BARIS_MAKS` rows and then "+3 more"; one
        // that fits exactly gets no such line.
        if (k[i].size() > n) v->add_child(UiGaya::label_kecil(mesin::strf("+%zu more", k[i].size() - n)));
    }
    // With the filter on, the number covers the hunters alone, which the added note makes plain.
    _jumlah->set_text(mesin::strf("%zu players online%s", tampil, _hanya_hunter ? "  (hunters only)" : ""));
}

}  // namespace ui
