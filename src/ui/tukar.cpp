/*
 * Runs the window of a trade between two players: two columns of offered items and gold, a
 * question for an amount and a list for picking an item from the bag. `buka_tukar` decides which
 * column is ours, and `tambah_baris` and `set_emas` then fill the columns from reports. The
 * player's choices leave through the callbacks `tambah`, `jumlah`, `emas_diatur`, `setuju` and
 * `batal`; the panel does not enter an offered item itself but waits for the report. `_kita` is
 * the shared switch: below 0 no trade is open and most of the methods do nothing.
 */
#include "ui/tukar.h"

#include "aset/qvitem.h"
#include "gui/containers.h"
#include "gui/line_edit.h"
#include "gui/widgets.h"
#include "mesin/log.h"
#include "mesin/text.h"
#include "ui/ui_gaya.h"

namespace ui {

using namespace gui;
using mesin::Color;

namespace {

const Color WARNA_PESAN{0.6f, 1, 0.7f, 1};
const Color SOROT_BARIS{0.85f, 0.68f, 0.32f, 0.35f};

Button* tombol_emas(Control* induk, const std::string& teks) {
    auto* b = induk->add<Button>(teks);
    UiGaya::gaya_tombol_emas(b);
    b->set_font_size(19);
    b->set_custom_minimum_size({170, 50});
    // Keeps the keyboard focus out of these buttons, so pressing one does not take it from an
    // entry field.
    b->focus_mode = FocusMode::None;
    return b;
}

// A stack of 12 reads "Name (12)"; a single item shows its name alone.
std::string sisa_teks(const protokol::InfoBarang& b) {
    return b.jumlah > 1 ? mesin::strf("%s (%lld)", b.nama.c_str(), (long long)b.jumlah) : b.nama;
}

}  // namespace

PanelTukar::PanelTukar() : Panel("PanelTukar", SifatPanel{false, true}) {
    BingkaiPanel b = UiGaya::bingkai_panel(this, LEBAR, TINGGI);
    set_lapis(b.layer);
    _bingkai = b.bingkai;
    auto* judul = b.kolom->add<Label>("EXCHANGE");
    judul->set_font_size(24);
    judul->set_color(UiGaya::EMAS);
    judul->set_align(HAlign::Center);

    auto* kolom = b.kolom->add<HBox>();
    kolom->set_separation(16);
    kolom->size_flags_v = size_flags::EXPAND_FILL;
    for (size_t k = 0; k < 2; ++k) _buat_kolom(kolom, k);

    _pesan = b.kolom->add<Label>();
    _pesan->set_font_size(15);
    _pesan->set_color(WARNA_PESAN);
    _pesan->set_align(HAlign::Center);
    _pesan->set_autowrap(true);

    _baris_jumlah = b.kolom->add<HBox>();
    _baris_jumlah->set_separation(10);
    _baris_jumlah->size_flags_h = size_flags::SHRINK_CENTER;
    auto* tanya = _baris_jumlah->add<Label>("How many?");
    tanya->set_font_size(17);
    tanya->set_color(UiGaya::KRIM);
    _isian_jumlah = _baris_jumlah->add<LineEdit>();
    _isian_jumlah->set_custom_minimum_size({110, 40});
    _isian_jumlah->set_max_length(3);
    _isian_jumlah->keyboard_type = KeyboardType::Number;
    // Enter in the field and the OK button share one handler, so both follow the same checks.
    _isian_jumlah->text_submitted.connect([this](const std::string&) { _jumlah_ok(); });
    _ok_jumlah = _baris_jumlah->add<Button>("OK");
    UiGaya::gaya_tombol_emas(_ok_jumlah);
    _ok_jumlah->set_custom_minimum_size({80, 40});
    _ok_jumlah->pressed.connect([this] { _jumlah_ok(); });
    _baris_jumlah->hide();

    auto* tombol = b.kolom->add<HBox>();
    tombol->set_separation(20);
    tombol->size_flags_h = size_flags::SHRINK_CENTER;
    _ok = tombol_emas(tombol, "OK");
    _ok->pressed.connect([this] { _ok_ditekan(); });
    _tambah = tombol_emas(tombol, "ADD");
    _tambah->pressed.connect([this] { buka_tambah(); });
    _batal = tombol_emas(tombol, "CANCEL");
    // Only passes the wish on; the window stays open until `tutup_tukar` is called.
    _batal->pressed.connect([this] {
        if (batal) batal();
    });

    // The add list: a second dimmed layer above the trade.
    BingkaiPanel t = UiGaya::bingkai_panel(b.layer, LEBAR_TAMBAH, TINGGI_TAMBAH);
    _lapis_tambah = t.layer;
    _bingkai_tambah = t.bingkai;
    auto* judul_t = t.kolom->add<Label>("ADD AN ITEM");
    judul_t->set_font_size(22);
    judul_t->set_color(UiGaya::EMAS);
    judul_t->set_align(HAlign::Center);
    auto gulir_milik = std::make_unique<ScrollContainer>();
    // The raw pointer is taken before the ownership moves into the frame below; afterwards
    // `gulir_milik` is empty.
    ScrollContainer* gulir = gulir_milik.get();
    _gulir_tambah = gulir;
    gulir->size_flags_v = size_flags::EXPAND_FILL;
    _daftar = gulir->add<VBox>();
    _daftar->set_separation(4);
    _daftar->size_flags_h = size_flags::EXPAND_FILL;
    UiGaya::bingkai_ceruk(t.kolom, std::move(gulir_milik), true);
    auto* tombol_t = t.kolom->add<HBox>();
    tombol_t->set_separation(20);
    tombol_t->size_flags_h = size_flags::SHRINK_CENTER;
    _tambah_ok = tombol_emas(tombol_t, "ADD");
    _tambah_ok->pressed.connect([this] {
        if (_pilih <= 0) return;
        // Copied first because `tutup_tambah` sets `_pilih` back to 0. The list is closed before
        // the callback, so whatever the callback opens is not hidden again.
        const int slot = _pilih;
        tutup_tambah();
        if (tambah) tambah(slot);
    });
    _tambah_batal = tombol_emas(tombol_t, "CANCEL");
    _tambah_batal->pressed.connect([this] { tutup_tambah(); });
}

// Builds column `k` (0 left, 1 right) without knowing whose it is; `buka_tukar` assigns the sides
// for each trade. As above, each pointer kept in `c` is taken before its control is moved into a
// frame.
void PanelTukar::_buat_kolom(HBox* induk, size_t k) {
    Kolom& c = _kolom[k];
    auto* v = induk->add<VBox>();
    v->set_separation(8);
    v->size_flags_h = size_flags::EXPAND_FILL;
    auto nama = std::make_unique<Label>();
    c.nama = nama.get();
    c.nama->set_font_size(17);
    c.nama->set_color(mesin::colors::white);
    c.nama->set_ellipsis(true);
    UiGaya::bingkai_ceruk(v, std::move(nama));
    auto level = std::make_unique<Label>("LEVEL  ");
    c.level = level.get();
    c.level->set_font_size(16);
    c.level->set_color(UiGaya::EMAS);
    UiGaya::bingkai_ceruk(v, std::move(level));
    auto gulir = std::make_unique<ScrollContainer>();
    gulir->set_custom_minimum_size({0, TINGGI_DAFTAR});
    c.gulir = gulir.get();
    c.baris = gulir->add<VBox>();
    c.baris->set_separation(6);
    c.baris->size_flags_h = size_flags::EXPAND_FILL;
    UiGaya::bingkai_ceruk(v, std::move(gulir), true);
    auto* emas = v->add<HBox>();
    emas->set_separation(10);
    auto* l = emas->add<Label>("GOLD");
    l->set_font_size(16);
    l->set_color(UiGaya::EMAS);
    c.emas = emas->add<LineEdit>();
    c.emas->set_text("0");
    c.emas->set_font_size(17);
    c.emas->set_max_length(14);
    c.emas->keyboard_type = KeyboardType::Number;
    c.emas->set_custom_minimum_size({0, 40});
    c.emas->size_flags_h = size_flags::EXPAND_FILL;
}

// In HP mode the frames have no minimum height and follow their content, so the lists get fixed
// heights of their own. Otherwise the frames are fixed and the add list, with a minimum of 0,
// expands into the space left.
void PanelTukar::tata_letak(ModeTampilan mode) {
    const bool hp = mode == ModeTampilan::HP;
    _bingkai->set_custom_minimum_size({LEBAR, hp ? 0.0f : TINGGI});
    _bingkai_tambah->set_custom_minimum_size({LEBAR_TAMBAH, hp ? 0.0f : TINGGI_TAMBAH});
    _gulir_tambah->set_custom_minimum_size({0, hp ? TINGGI_TAMBAH_HP : 0.0f});
    for (Kolom& c : _kolom) c.gulir->set_custom_minimum_size({0, hp ? TINGGI_DAFTAR_HP : TINGGI_DAFTAR});
}

void PanelTukar::set_sumber(const IsiTas* tas, std::function<aset::QvItem*()> ikon, std::function<int64_t()> emas) {
    _tas = tas;
    _ikon = std::move(ikon);
    _emas_kita = std::move(emas);
}

bool PanelTukar::tambah_terbuka() const { return _lapis_tambah->visible(); }

// Starts a trade from a clean state: rows, counters, gold, message and any open question of the
// previous trade are reset before the window is shown. The names and levels go to the sides chosen
// by `kita_kiri`.
void PanelTukar::buka_tukar(const std::string& nama, int level, bool kita_kiri, const std::string& nama_kita,
                            const std::string& level_kita) {
    // An index into `_kolom`, so the other side is 1 - `_kita`: when we are on the right, ours is
    // column 1 and theirs 0.
    _kita = kita_kiri ? 0 : 1;
    Kolom& kita = _kolom[(size_t)_kita];
    Kolom& lawan = _kolom[(size_t)(1 - _kita)];
    kita.nama->set_text(nama_kita);
    kita.level->set_text("LEVEL  " + level_kita);
    lawan.nama->set_text(nama);
    lawan.level->set_text("LEVEL  " + std::to_string(level));
    for (Kolom& c : _kolom) {
        c.baris->queue_free_children();
        // `tambah_baris` tests this counter and not the list itself, so it has to be reset
        // together with the rows.
        c.jumlah_baris = 0;
        c.lewat_batas = false;
        c.emas->set_text("0");
        // Only our own gold can be typed; the partner's field just displays what `set_emas`
        // reports.
        c.emas->editable = &c == &kita;
    }
    _emas_dilaporkan = {0, 0};
    _pesan->set_text("");
    _baris_jumlah->hide();
    _isian_jumlah->clear();
    _slot_tanya = -1;
    tutup_tambah();
    buka();
}

void PanelTukar::tutup_tukar() {
    // From here on a late row or gold report is dropped, and OK and ADD have no effect, until the
    // next `buka_tukar`.
    _kita = -1;
    _slot_tanya = -1;
    tutup_tambah();
    tutup();
}

void PanelTukar::bersihkan_sesi() {
    tutup_tukar();
    for (Kolom& c : _kolom) {
        c.baris->queue_free_children();
        c.jumlah_baris = 0;
        c.nama->set_text("");
        c.emas->set_text("0");
    }
    _pesan->set_text("");
}

// `sisi` 0 means our side and any other value the partner's, whichever column that is on screen.
// With `_kita` 1, side 0 goes to column 1 and side 1 to column 0.
void PanelTukar::tambah_baris(int sisi, const std::string& teks, int ikon, int warna) {
    if (_kita < 0) return;
    const size_t k = sisi == 0 ? (size_t)_kita : (size_t)(1 - _kita);
    Kolom& c = _kolom[k];
    if (c.jumlah_baris >= BARIS_MAKS) {
        // The flag keeps the log to one line per side, however many rows arrive beyond the limit.
        if (!c.lewat_batas) mesin::log_line(mesin::strf("[tukar] lebih dari %zu baris di satu sisi; sisanya tidak ditampilkan", BARIS_MAKS));
        c.lewat_batas = true;
        return;
    }
    ++c.jumlah_baris;
    auto* h = c.baris->add<HBox>();
    h->set_separation(8);
    auto* g = h->add<TextureRect>();
    g->set_expand(true);
    g->set_custom_minimum_size({32, 32});
    // The reader is asked anew for every row and may be missing; the row then keeps an empty
    // picture space beside its text.
    aset::QvItem* sumber = _ikon ? _ikon() : nullptr;
    if (sumber) g->set_texture(sumber->icon(ikon, warna));
    auto* l = h->add<Label>(teks);
    l->set_font_size(15);
    l->set_autowrap(true);
    l->size_flags_h = size_flags::EXPAND_FILL;
}

void PanelTukar::set_emas(int sisi, int64_t jumlah) {
    if (_kita < 0) return;
    const size_t k = sisi == 0 ? (size_t)_kita : (size_t)(1 - _kita);
    // Remembered apart from the field because the player can edit the text, while `_ok_ditekan`
    // needs the amount that was really reported.
    _emas_dilaporkan[k] = jumlah;
    _kolom[k].emas->set_text(std::to_string(jumlah));
}

void PanelTukar::pesan(const std::string& teks) { _pesan->set_text(teks); }

// Opens the question for one slot. A second call replaces the slot and clears the typed text, so
// only the latest question can be answered.
void PanelTukar::tanya_jumlah(int slot) {
    _slot_tanya = slot;
    _isian_jumlah->clear();
    _baris_jumlah->show();
    _isian_jumlah->grab_focus();
}

// Ends the question in one of two ways: a valid amount is reported through `jumlah`, an empty
// field drops the question without a report. A wrong amount shows the allowed range and leaves the
// question open for another try.
void PanelTukar::_jumlah_ok() {
    if (_slot_tanya < 0) return;
    const std::string t = mesin::trim(_isian_jumlah->text());
    if (!t.empty()) {
        int batas = JUMLAH_MAKS;
        if (_tas) {
            auto it = _tas->find(_slot_tanya);
            // The limit is the smaller of JUMLAH_MAKS and the stack held: a stack of 12 under a
            // larger JUMLAH_MAKS allows 1 to 12. A slot missing from the bag leaves JUMLAH_MAKS in
            // force. The cast fits because the amount is already known to be below an int.
            if (it != _tas->end() && it->second.jumlah >= 1 && it->second.jumlah < batas) batas = (int)it->second.jumlah;
        }
        const std::optional<int64_t> n = baca_jumlah(t);
        if (!n || *n < 1 || *n > batas) {
            _pesan->set_text(mesin::strf("Type an amount from 1 to %d.", batas));
            return;
        }
        // The slot is copied and the question closed before the callback runs, so a callback that
        // asks the next question through `tanya_jumlah` is not undone afterwards.
        const int slot = _slot_tanya;
        _slot_tanya = -1;
        _isian_jumlah->clear();
        _baris_jumlah->hide();
        if (jumlah) jumlah(slot, (int)*n);
        return;
    }
    _slot_tanya = -1;
    _baris_jumlah->hide();
}

// Checks the typed gold and then confirms the offer. An empty field counts as 0; text that is no
// amount, or more gold than we have, shows a message and sends nothing.
void PanelTukar::_ok_ditekan() {
    if (_kita < 0) return;
    const std::string t = mesin::trim(_kolom[(size_t)_kita].emas->text());
    int64_t n = 0;
    if (!t.empty()) {
        const std::optional<int64_t> dibaca = baca_jumlah(t);
        if (!dibaca) {
            _pesan->set_text(PESAN_EMAS_SALAH);
            return;
        }
        n = *dibaca;
    }
    // What the player can offer: the gold held plus what is on the table.
    const int64_t punya = (_emas_kita ? _emas_kita() : 0) + _emas_dilaporkan[(size_t)_kita];
    if (n > punya) {
        _pesan->set_text(PESAN_EMAS_KURANG);
        return;
    }
    // The gold goes out before the agreement, so that the agreement follows the amount it is meant
    // for.
    if (emas_diatur) emas_diatur(n);
    if (setuju) setuju();
}

void PanelTukar::buka_tambah() {
    if (_kita < 0) return;
    _daftar->queue_free_children();
    // No row is chosen yet, and ADD does nothing until `_pilih_baris` sets a slot above 0.
    _pilih = 0;
    aset::QvItem* sumber = _ikon ? _ikon() : nullptr;
    if (_tas)
        for (const auto& [slot, b] : *_tas) {
            if (slot < 1 || slot > _slot_maks) continue;
            auto* r = _daftar->add<Button>(sisa_teks(b));
            // `_pilih_baris` recognises the chosen row by this name, so the two must stay alike.
            r->name = "baris_" + std::to_string(slot);
            UiGaya::gaya_tombol(r, 6);
            r->set_text_align(HAlign::Left);
            r->set_font_size(16);
            r->set_icon_max(30);
            if (sumber) r->set_icon(sumber->icon(b.icon, b.color));
            r->set_custom_minimum_size({0, 40});
            r->size_flags_h = size_flags::EXPAND_FILL;
            // The slot is captured by value, since the loop variable is gone by the time the
            // button is pressed.
            r->pressed.connect([this, slot] { _pilih_baris(slot); });
        }
    if (_daftar->child_count() == 0) _daftar->add_child(UiGaya::label_kecil("Nothing to offer."));
    _lapis_tambah->show();
    _lapis_tambah->move_to_front();
}

// Restyles every row on each choice, which also takes the highlight off the row chosen before.
// Children that are not buttons, such as the "Nothing to offer." label, are skipped.
void PanelTukar::_pilih_baris(int slot) {
    _pilih = slot;
    for (size_t i = 0; i < _daftar->child_count(); ++i) {
        auto* b = dynamic_cast<Button*>(_daftar->child(i));
        if (!b) continue;
        const bool dipilih = b->name == "baris_" + std::to_string(slot);
        b->set_self_modulate(mesin::colors::white);
        if (dipilih) {
            StyleBox s;
            s.set_bg(SOROT_BARIS).set_radius_all(6).set_border_all(2, UiGaya::EMAS).set_margin_all(4);
            b->styles.set_all(make_style(s));
        } else {
            UiGaya::gaya_tombol(b, 6);
        }
    }
}

// Also drops the choice, so a slot picked in an earlier list cannot be added later. It may be
// called when the list is already hidden, as `buka_tukar` and `tutup_tukar` do.
void PanelTukar::tutup_tambah() {
    _lapis_tambah->hide();
    _pilih = 0;
}

}  // namespace ui
