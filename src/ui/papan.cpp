/*
 * Shows the boards panel as a three-level view (boards, posts of one board, one post) rebuilt from
 * whichever record comes last. A click sends a request through a callback, and the reply reaches
 * `isi_papan`, which throws away the old rows and fills the same column again. `_papan_kini` and
 * `_kiriman_kini` hold the place in that view: the row handlers, Back, writing and deleting take
 * their numbers from them. Callbacks are tested before use, so the panel works with some of them
 * unset. The permission to delete comes with the list of posts and is kept for the post opened
 * from it.
 */
#include "ui/papan.h"

#include <cctype>

#include "gui/containers.h"
#include "gui/widgets.h"
#include "mesin/log.h"
#include "mesin/text.h"
#include "ui/ui_gaya.h"

namespace ui {

using namespace gui;
using mesin::Color;

namespace {

constexpr float LEBAR_BARIS = 716, TINGGI_BARIS = 46;
constexpr Color ABU{0.68f, 0.68f, 0.68f, 1};

}  // namespace

// Copies plain text and skips from each '<' to the next '>', so "a<br>b<i>c</i>" becomes "a", a
// line break, then "bc". Only "<br>" and "<BR>" break the line; a mixed "<Br>" is dropped like
// other tags.
std::string PanelPapan::rapikan(std::string_view teks) {
    std::string keluar;
    size_t i = 0;
    while (i < teks.size()) {
        if (teks[i] != '<') {
            keluar += teks[i++];
            continue;
        }
        const size_t akhir = teks.find('>', i + 1);
        const std::string_view tag = teks.substr(i, akhir == std::string_view::npos ? std::string_view::npos : akhir - i + 1);
        if (tag == "<br>" || tag == "<BR>") keluar += '\n';
        // With no closing '>' the rest of the text counts as the tag and is dropped: "abc<de"
        // gives "abc". Moving `i` to the end also finishes the loop.
        i = akhir == std::string_view::npos ? teks.size() : akhir + 1;
    }
    return mesin::trim(keluar);
}

std::string PanelPapan::tanggal(int bulan, int hari) { return mesin::strf("%02d/%02d", bulan, hari); }

PanelPapan::PanelPapan() : Panel("PanelPapan", SifatPanel{.layar_penuh = true}) {
    BingkaiPanel b = UiGaya::bingkai_panel(this, 760, 560);
    set_lapis(b.layer);
    auto* atas = b.kolom->add<HBox>();
    atas->set_separation(10);
    _judul = atas->add<Label>("Loading...");
    _judul->name = "judul";
    _judul->set_font_size(20);
    _judul->set_color(WARNA_JUDUL);
    _judul->set_ellipsis(true);
    _judul->size_flags_h = size_flags::FILL | size_flags::EXPAND;
    _tulis = atas->add<Button>("Write");
    _tulis->name = "tulis";
    UiGaya::gaya_tombol_emas(_tulis);
    _tulis->set_custom_minimum_size({104, 36});
    _tulis->pressed.connect([this] { tulis(); });
    // Hidden until a list of posts arrives with `boleh_tulis` set; `isi_papan` hides it again for
    // each record.
    _tulis->hide();

    auto* gulir = b.kolom->add<ScrollContainer>();
    gulir->set_custom_minimum_size({LEBAR_BARIS, 0});
    gulir->size_flags_v = size_flags::FILL | size_flags::EXPAND;
    _baris = gulir->add<VBox>();
    _baris->set_separation(6);
    _baris->size_flags_h = size_flags::FILL | size_flags::EXPAND;

    auto* bawah = b.kolom->add<HBox>();
    bawah->set_separation(10);
    _kembali = bawah->add<Button>("Back");
    _kembali->name = "kembali";
    _tutup = bawah->add<Button>("Close");
    _tutup->name = "tutup";
    for (Button* t : {_kembali, _tutup}) {
        UiGaya::gaya_tombol(t, 8);
        t->set_custom_minimum_size({0, 46});
        t->size_flags_h = size_flags::FILL | size_flags::EXPAND;
    }
    _kembali->pressed.connect([this] { kembali(); });
    _tutup->pressed.connect([this] { tutup(); });
}

// Opens at once and asks afterwards. Rows from an earlier visit stay in place under the
// "Loading..." title until `isi_papan` replaces them.
void PanelPapan::buka_papan() {
    _papan_kini = 0;
    _judul->set_text("Loading...");
    buka();
    if (papan_daftar) papan_daftar();
}

// Two requests go out, the list of boards and then the mailbox. Each record replaces the one
// before, so the mailbox stays on screen when its answer comes second.
void PanelPapan::buka_surat() {
    buka_papan();
    _papan_kini = SURAT;
    if (papan_isi) papan_isi(SURAT);
}

// One clickable line: `kiri` takes the free width and is cut with an ellipsis, `kanan` is a small
// grey note left out when empty. Without an `aksi` the button is disabled, which is how "No posts
// yet." is shown. The button is returned so the caller can name it.
Button* PanelPapan::_tambah_baris(const std::string& kiri, const std::string& kanan, std::function<void()> aksi) {
    auto* b = _baris->add<Button>();
    UiGaya::gaya_tombol(b, 8);
    b->set_custom_minimum_size({0, TINGGI_BARIS});
    b->size_flags_h = size_flags::FILL | size_flags::EXPAND;
    auto* isi = b->add<HBox>();
    // The box covers the whole button, so it must let the pointer through for the click to reach
    // the button.
    isi->mouse_filter = MouseFilter::Ignore;
    isi->set_anchors_and_offsets_preset(Preset::FullRect);
    isi->set_offsets(14, 0, -14, 0);
    auto* l = isi->add<Label>(kiri);
    l->set_font_size(17);
    l->set_color(UiGaya::KRIM);
    l->set_ellipsis(true);
    l->size_flags_h = size_flags::FILL | size_flags::EXPAND;
    if (!kanan.empty()) {
        auto* r = isi->add<Label>(kanan);
        r->set_font_size(13);
        r->set_color(ABU);
    }
    if (aksi)
        b->pressed.connect(std::move(aksi));
    else
        b->set_disabled(true);
    return b;
}

void PanelPapan::isi_papan(const protokol::InfoPapan& p) {
    buka();
    _baris->queue_free_children();
    // The old buttons are on their way out with the rows. Left set, `_ya_hapus` would also make
    // `_konfirmasi_hapus` believe a question is already open and ignore the next delete.
    _hapus = _ya_hapus = nullptr;
    _judul->set_text(p.nama);
    _tulis->hide();
    if (p.bentuk == "daftar_papan") {
        _papan_kini = _kiriman_kini = 0;
        // Copied into each row's handler, because the handlers run long after this call has
        // returned.
        const auto buka_satu = [this](int papan) {
            _papan_kini = papan;
            if (papan_isi) papan_isi(papan);
        };
        _tambah_baris("Mailbox", {}, [buka_satu] { buka_satu(SURAT); })->name = "papan_0";
        for (const protokol::EntriPapan& e : p.daftar)
            _tambah_baris(e.judul, {}, [buka_satu, id = e.id] { buka_satu(id); })->name = mesin::strf("papan_%d", e.id);
    } else if (p.bentuk == "daftar_kiriman") {
        _papan_kini = p.papan;
        _kiriman_kini = 0;
        // A missing flag counts as no. It is stored because `_isi_kiriman` decides on the delete
        // button later, when a different record is being shown.
        _papan_boleh_hapus = p.boleh_hapus.value_or(false);
        if (p.boleh_tulis.value_or(false)) _tulis->show();
        if (p.daftar.empty()) _tambah_baris("No posts yet.", {}, {});
        for (const protokol::EntriPapan& e : p.daftar) {
            const std::string kanan = mesin::strf("%s  %s", e.penulis.c_str(), tanggal(e.bulan, e.tanggal).c_str());
            // The post's id is copied, since `e` belongs to a record that may be gone by the time
            // of the click.
            _tambah_baris(e.judul, kanan, [this, id = e.id] {
                if (papan_baca) papan_baca(_papan_kini, id);
            })->name = mesin::strf("kiriman_%d", e.id);
        }
    } else if (p.bentuk == "kiriman") {
        _isi_kiriman(p);
    }
}

// Expects `isi_papan` to have emptied the rows first. Absent fields fall back to empty text and
// zeros, so a post without a date reads "00/00".
void PanelPapan::_isi_kiriman(const protokol::InfoPapan& p) {
    _kiriman_kini = p.id.value_or(0);
    const std::string judul = p.judul.value_or("");
    _judul->set_text(judul);
    auto* kepala = _baris->add<Label>(mesin::strf("%s   %s", p.penulis.value_or("").c_str(),
                                                 tanggal(p.bulan.value_or(0), p.tanggal.value_or(0)).c_str()));
    kepala->set_font_size(13);
    kepala->set_color(ABU);
    auto* isi = _baris->add<Label>(rapikan(p.isi.value_or("")));
    isi->name = "isi_kiriman";
    isi->set_font_size(16);
    isi->set_color(UiGaya::KRIM);
    isi->set_autowrap(true);
    isi->set_custom_minimum_size({700, 0});
    if (!_papan_boleh_hapus) return;
    _hapus = _baris->add<Button>("Delete post");
    _hapus->name = "hapus";
    UiGaya::gaya_tombol(_hapus, 8);
    _hapus->set_custom_minimum_size({160, 42});
    _hapus->size_flags_h = size_flags::SHRINK_BEGIN;
    _hapus->pressed.connect([this, judul] { _konfirmasi_hapus(judul); });
}

void PanelPapan::_konfirmasi_hapus(const std::string& judul) {
    // A second press on "Delete post" while the question is open would add the question again
    // below the first.
    if (_ya_hapus) return;
    auto* t = _baris->add<Label>(mesin::strf(
        "Hapus kiriman \"%s\"?\n\nKiriman yang sudah dihapus tidak bisa dikembalikan.", judul.c_str()));
    t->set_font_size(15);
    t->set_color(Color(1, 0.8f, 0.4f, 1));
    t->set_autowrap(true);
    auto* row = _baris->add<HBox>();
    row->set_separation(10);
    _ya_hapus = row->add<Button>("Yes, delete");
    _ya_hapus->name = "ya_hapus";
    UiGaya::gaya_tombol_emas(_ya_hapus);
    _ya_hapus->set_custom_minimum_size({160, 42});
    auto* batal = row->add<Button>("Cancel");
    UiGaya::gaya_tombol(batal, 8);
    batal->set_custom_minimum_size({120, 42});
    _ya_hapus->pressed.connect([this] {
        // Taken before the callbacks run, so the delete and the list request name the same board
        // even if a callback changes the members.
        const int papan = _papan_kini, kiriman = _kiriman_kini;
        if (papan_hapus) papan_hapus(papan, kiriman);
        // Back to the list, asked afresh so the deleted post is gone from it.
        _kiriman_kini = 0;
        if (papan_isi) papan_isi(papan);
    });
    batal->pressed.connect([this, t, row] {
        t->queue_free();
        row->queue_free();
        // Allows the question to be asked again after Cancel.
        _ya_hapus = nullptr;
    });
}

// A non-zero post number means a post is shown, otherwise a non-zero board number means its list.
// The number is cleared before asking, so pressing again before the answer goes one level further:
// from post 7 on board 3, three presses ask for board 3, ask for the boards, then close.
void PanelPapan::kembali() {
    if (_kiriman_kini != 0) {
        _kiriman_kini = 0;
        if (papan_isi) papan_isi(_papan_kini);
    } else if (_papan_kini != 0) {
        _papan_kini = 0;
        if (papan_daftar) papan_daftar();
    } else {
        tutup();
    }
}

void PanelPapan::tulis() { _tanya_judul(); }

void PanelPapan::_tanya_judul() {
    if (!tanya) return;
    tanya("Post title", "Type the title (at most 52 characters), then Enter.", [this](const std::string& t) {
        const std::string judul = mesin::trim(t);
        // An answer of nothing but blanks gives up writing.
        if (judul.empty()) return;
        // `size()` counts bytes: 30 characters of two bytes each make 60 and are refused.
        if (judul.size() > JUDUL_MAKS) {
            if (pesan) pesan(PESAN_JUDUL_PANJANG);
            _tanya_judul();
            return;
        }
        _tanya_isi(t);
    });
}

// Reached only from `_tanya_judul`, which has already checked that `tanya` is set. The handler
// keeps its own copy of the title, so a body that is too long is asked for again without losing
// it.
void PanelPapan::_tanya_isi(const std::string& judul) {
    tanya("Post body", "Type the post, then Enter.", [this, judul](const std::string& isi) {
        if (isi.size() > ISI_MAKS) {
            if (pesan) pesan(PESAN_ISI_PANJANG);
            _tanya_isi(judul);
            return;
        }
        const int papan = _papan_kini;
        if (papan_tulis) papan_tulis(papan, judul, isi);
        if (papan_isi) papan_isi(papan);
    });
}

// Returns the panel to its state after construction, so that no rows, numbers or delete permission
// carry over into the next session.
void PanelPapan::bersihkan_sesi() {
    tutup();
    _baris->queue_free_children();
    _hapus = _ya_hapus = nullptr;
    _papan_kini = _kiriman_kini = 0;
    _papan_boleh_hapus = false;
    _judul->set_text("Loading...");
    _tulis->hide();
}

}  // namespace ui
