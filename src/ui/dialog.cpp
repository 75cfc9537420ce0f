/*
 * One panel serves both the server's dialogs and the interface's own prompts. Each opening first
 * resets the shared state through _mulai, then fills the text, field or rows, and shows the panel
 * last. The npc id tells the two kinds apart: with 0, _kirim sends nothing and callbacks do the
 * work. _menunggu records that the server still expects an answer, and _terjawab tells the close
 * hook that the closing itself is the result of an answer, so no cancellation follows.
 */
#include "ui/dialog.h"

#include <algorithm>
#include <filesystem>

#include "aset/qvitem.h"
#include "aset/qvmob.h"
#include "gui/containers.h"
#include "gui/line_edit.h"
#include "gui/rich_text.h"
#include "gui/widgets.h"
#include "mesin/font.h"
#include "mesin/log.h"
#include "mesin/text.h"
#include "mesin/texture.h"
#include "protokol/net.h"
#include "ui/kotak_chat.h"
#include "ui/ui_gaya.h"

namespace ui {

using namespace gui;
using mesin::Color;
using protokol::QvClient;

namespace {

constexpr float LEBAR_DAFTAR = 588, LEBAR_TEKS = 420, LEBAR_POTRET = 150;
constexpr float LEBAR_TOMBOL = 170, TINGGI_TOMBOL = 50, TINGGI_ISIAN = 44, TINGGI_KEMBALI = 44;
constexpr float SISI_IKON = 40;
constexpr Color KERTAS{0.93f, 0.87f, 0.74f, 1};
constexpr Color TEPI_KERTAS{0.55f, 0.36f, 0.16f, 1};

// The plain style draws nothing and adds no margin, so ordinary rows sit directly on the panel.
// The table style takes 10 pixels on each side, which _set_tata_tabel subtracts from the list
// width.
StyleRef gaya_kertas(bool tabel) {
    StyleBox s;
    if (tabel) {
        s.set_bg(KERTAS).set_border_all(5, TEPI_KERTAS).set_radius_all(4).set_margin_all(10);
    } else {
        s.draw_center = false;
        s.set_margin_all(0);
    }
    return make_style(s);
}

// The monospace font of table menus: the device's own monospace files
// first, else the first installed family of the list. Chosen once.
const std::string& berkas_huruf_tabel() {
    static const std::string pilihan = [] {
        for (const char* p : {"/system/fonts/DroidSansMono.ttf", "/system/fonts/CutiveMono.ttf"}) {
            std::error_code ec;
            // A file that exists but does not open as a font is passed over for the next
            // candidate.
            if (std::filesystem::exists(p, ec) && mesin::Font::open(p, PanelDialog::UKURAN_HURUF_TABEL))
                return std::string(p);
        }
        for (const char* f : {"Droid Sans Mono", "Noto Sans Mono", "Roboto Mono", "Cutive Mono", "monospace",
                              "Consolas", "Courier New"}) {
            std::string b = mesin::Font::find_family_file(f);
            if (!b.empty()) return b;
        }
        // An empty result is kept like any other; _huruf_tabel then returns null and the rows only
        // get a font size.
        return std::string();
    }();
    return pilihan;
}

void gaya_baris_tabel(Button* b, bool sorot) {
    StyleBox s;
    s.set_bg(sorot ? PanelDialog::LATAR_TABEL_SOROT : Color(0, 0, 0, 0));
    s.draw_center = sorot;
    // The margins are the same with and without the highlight, so the text does not shift when a
    // row is selected.
    s.content_margin = {6, 1, 6, 1};
    b->styles.set_all(make_style(s));
    b->has_font_colors = true;
    b->font_colors.set_all(sorot ? PanelDialog::TINTA_TABEL_SOROT : PanelDialog::TINTA_TABEL);
}

// The lines of a text for the rich text view: its own line breaks, no markup.
std::string untuk_tampil(const std::string& bersih) {
    std::string r;
    r.reserve(bersih.size());
    // Dropping carriage returns turns a CRLF pair into a single line break.
    for (char c : bersih)
        if (c != '\r') r += c;
    return RichTextLabel::escape(r);
}

}  // namespace

PanelDialog::PanelDialog() : Panel("PanelDialog", {.bisa_ditutup = true, .layar_penuh = true}) {
    BingkaiPanel b = UiGaya::bingkai_panel(this, LEBAR, TINGGI);
    set_lapis(b.layer);
    _bingkai = b.bingkai;
    b.kolom->set_separation(8);
    _buat_atas(b.kolom);
    _buat_bawah(b.kolom);
    set_process(true);
}

// Lifts the frame above the on-screen keyboard while the text field has the focus, and lowers it
// again when the keyboard, the focus or the dialog goes. It recomputes the lift on each call and
// touches the layout only when the value changes.
void PanelDialog::_process(double) {
    float naik = 0;
    Ui* u = ui();
    if (u && terbuka() && _isian->is_visible_in_tree() && _isian->has_focus()) {
        const float papan = u->keyboard_height();
        if (papan > 0) {
            const mesin::Rect r = _bingkai->global_rect();
            // The current lift is added back because the measured rectangle already includes it.
            // Computing from the lifted position would give a smaller lift next time, and the
            // frame would jump up and down.
            const float atas = r.y + _naik, bawah = r.y + r.h + _naik;  // where it stands unlifted
            naik = std::max(0.0f, bawah - (u->view_size().y - papan - KotakChat::JARAK_PAPAN_KETIK));
            // The lift stops where the top edge reaches the view's top. With the frame from 100 to
            // 620 and the usable area ending at 400, 220 would be needed but only 100 is applied.
            naik = std::min(naik, std::max(0.0f, atas));
        }
    }
    if (naik == _naik) return;
    // Going from lift 0 to 100 gives -100, which moves both edges up equally and keeps the frame's
    // height.
    const float geser = _naik - naik;
    _bingkai->set_offset(Side::Top, _bingkai->offset(Side::Top) + geser);
    _bingkai->set_offset(Side::Bottom, _bingkai->offset(Side::Bottom) + geser);
    _naik = naik;
}

void PanelDialog::_buat_atas(VBox* kolom) {
    auto* atas = kolom->add<HBox>();
    atas->set_separation(12);
    _bingkai_potret = atas->add<PanelContainer>();
    _bingkai_potret->name = "potret";
    _bingkai_potret->set_style(UiGaya::gaya_bingkai());
    _bingkai_potret->set_custom_minimum_size({LEBAR_POTRET, TINGGI_POTRET});
    _gambar = _bingkai_potret->add<TextureRect>();
    _gambar->set_expand(true);
    _gambar->stretch = StretchMode::KeepAspectCentered;
    _teks = atas->add<RichTextLabel>();
    _teks->name = "teks";
    _teks->set_custom_minimum_size({LEBAR_TEKS, TINGGI_TEKS});
    _teks->size_flags_h = size_flags::EXPAND_FILL;
    _teks->set_scroll_active(true);
    _teks->set_font_size(18);
    _teks->default_color = UiGaya::KRIM;

    _isian = kolom->add<LineEdit>();
    _isian->name = "isian";
    _isian->set_custom_minimum_size({0, TINGGI_ISIAN});
    _isian->set_font_size(18);
    _isian->text_submitted.connect([this](const std::string&) { tekan_ok(); });
    _isian->hide();

    _kertas = kolom->add<PanelContainer>();
    _kertas->set_style(gaya_kertas(false));
    _kertas->mouse_filter = MouseFilter::Pass;
    _kertas->size_flags_v = size_flags::EXPAND_FILL;
    _gulir = _kertas->add<ScrollContainer>();
    _gulir->name = "pilihan";
    _gulir->horizontal_enabled = false;
    _gulir->set_custom_minimum_size({LEBAR_DAFTAR, TINGGI_DAFTAR});
    _baris = _gulir->add<VBox>();
    _baris->set_separation(6);
    _baris->size_flags_h = size_flags::EXPAND_FILL;
}

void PanelDialog::_buat_bawah(VBox* kolom) {
    auto* bawah = kolom->add<HBox>();
    bawah->set_separation(16);
    bawah->set_alignment(BoxAlign::Center);
    _batal = bawah->add<Button>("CANCEL");
    _batal->name = "batal";
    UiGaya::gaya_tombol(_batal, 10);
    _batal->set_custom_minimum_size({LEBAR_TOMBOL, TINGGI_TOMBOL});
    _batal->pressed.connect([this] { tekan_batal(); });
    _ok = bawah->add<Button>("OK");
    _ok->name = "ok";
    UiGaya::gaya_tombol_emas(_ok);
    _ok->set_custom_minimum_size({LEBAR_TOMBOL, TINGGI_TOMBOL});
    _ok->pressed.connect([this] { tekan_ok(); });
}

Control* PanelDialog::potret() const { return _bingkai_potret; }

std::shared_ptr<mesin::Font> PanelDialog::_huruf_tabel() {
    const std::string& berkas = berkas_huruf_tabel();
    if (berkas.empty()) return nullptr;
    return mesin::Font::open(berkas, UKURAN_HURUF_TABEL);
}

// --- opening ------------------------------------------------------------------

void PanelDialog::_mulai(uint32_t npc, BentukTampil bentuk) {
    // A server dialog that still waits is answered before a prompt of the
    // interface takes its place, so the server is never left waiting for a
    // dialog the player can no longer see. A new server dialog needs no
    // such answer: the server moved on by itself.
    if (npc == 0 && _menunggu && terbuka()) {
        if (auto j = jawaban_batal(_bentuk)) _kirim(*j);
    }
    _menunggu = false;
    _lanjut_teks = nullptr;
    // Undoes the table sizes of a previous dialog, so prompts that never set the layout themselves
    // start from the plain one.
    _set_tata_tabel(false);
    _npc = npc;
    _bentuk = bentuk;
    _lanjut = false;
    _isian->hide();
    _isian->release_focus();
    _gambar->set_texture(nullptr);
    _gambar->set_modulate(mesin::colors::white);
    _bingkai_potret->hide();
    // The rows are queued for removal because this may run inside the pressed handler of one of
    // them, when its action opens another dialog. _pilihan drops its pointers at the same time so
    // none outlives its button.
    _baris->queue_free_children();
    _pilihan.clear();
    _sorot = -1;
    _gulir->set_v_scroll(0);
}

// Shows a server dialog. Text entry, buying and selling have their own fill methods, which also
// open the panel; the remaining forms share the menu path below.
void PanelDialog::buka_dialog(const protokol::InfoDialog& d) {
    _mulai(d.npc, bentuk_tampil(d.bentuk));
    _teks->set_text(untuk_tampil(rapikan_teks(d.teks)));
    _set_potret(d);
    _lanjut = d.lanjut;
    // Set after _mulai, which clears it. From here on, closing without an answer makes _saat_tutup
    // send the cancellation.
    _menunggu = d.npc != 0;
    switch (_bentuk) {
        case BentukTampil::MASUKAN: _isi_masukan(d); return;
        case BentukTampil::BELI: _isi_toko(d); return;
        case BentukTampil::JUAL: _isi_jual(d); return;
        default: break;
    }
    const bool tabel = menu_tabel(d.menu);
    // A table with as many rows as the one last answered is taken for its refresh. If row 5 of 12
    // was answered at scroll 80, the next 12-row table opens with row 5 highlighted at scroll 80,
    // and one tap on it answers again.
    const bool ulang = tabel && _ingat.jumlah == (int)d.menu.size();
    // Comes before _isi_pilihan, which reads _tabel to choose the row height, font and style.
    _set_tata_tabel(tabel);
    _isi_pilihan(d.menu);
    // These rows are not added to _pilihan, so one tap answers and OK stays enabled.
    if (d.menu.empty()) {
        if (d.kembali) {
            Button* k = _tambah_tombol("Back", TINGGI_KEMBALI);
            k->pressed.connect([this] { _jawab(QvClient::DIALOG_KEMBALI); });
        }
        if (d.lanjut) {
            Button* n = _tambah_tombol("Next", TINGGI_BARIS);
            n->pressed.connect([this] { _jawab(QvClient::DIALOG_LANJUT); });
        }
    }
    if (ulang && _ingat.nomor >= 1 && _ingat.nomor <= (int)_pilihan.size()) _sorot_pilihan(_ingat.nomor);
    _perbarui_ok();
    _tampilkan();
    if (ulang) {
        // The remembered place applies once the new rows are laid out.
        if (Ui* u = ui()) u->update_layout();
        _gulir->set_v_scroll(_ingat.gulir);
    }
}

void PanelDialog::_set_tata_tabel(bool tabel) {
    _tabel = tabel;
    _kertas->set_style(gaya_kertas(tabel));
    _gulir->set_custom_minimum_size({LEBAR_DAFTAR - (tabel ? 20.0f : 0.0f), tabel ? TINGGI_DAFTAR_TABEL : TINGGI_DAFTAR});
    _baris->set_separation(tabel ? 0 : 6);
    _teks->set_custom_minimum_size({LEBAR_TEKS, tabel ? TINGGI_TEKS_TABEL : TINGGI_TEKS});
    _bingkai_potret->set_custom_minimum_size({LEBAR_POTRET, tabel ? TINGGI_POTRET_TABEL : TINGGI_POTRET});
}

void PanelDialog::_set_potret(const protokol::InfoDialog& d) {
    // _mulai has already hidden the portrait, so each early return leaves the dialog without one.
    if (d.gambar == 0) return;
    std::shared_ptr<mesin::Texture> t;
    // Kind 2 takes the picture from the item icons, any other kind from the creature sprites. An
    // unset source, or one that returns null, gives no portrait.
    if (d.gambar_jenis == 2) {
        if (aset::QvItem* i = ikon_barang ? ikon_barang() : nullptr) t = i->icon(d.gambar, d.warna);
    } else if (aset::QvMob* m = sprite_makhluk ? sprite_makhluk() : nullptr) {
        t = m->sprite(d.gambar, 2, 0, d.warna, false).tex;
    }
    if (!t) return;
    _gambar->set_texture(std::move(t));
    _bingkai_potret->show();
}

Button* PanelDialog::_tambah_tombol(const std::string& teks, float tinggi) {
    auto* b = _baris->add<Button>(teks);
    UiGaya::gaya_tombol(b, 8);
    b->set_text_align(HAlign::Left);
    b->set_custom_minimum_size({0, tinggi});
    b->size_flags_h = size_flags::EXPAND_FILL;
    return b;
}

void PanelDialog::_isi_pilihan(const std::vector<std::string>& menu) {
    std::shared_ptr<mesin::Font> mono = _tabel ? _huruf_tabel() : nullptr;
    for (size_t i = 0; i < menu.size(); ++i) {
        // Rows are numbered from 1, and this number is what the answer carries. _sorot_pilihan
        // relies on the row at index i having number i + 1.
        const int n = (int)i + 1;
        Button* b = _tambah_tombol(menu[i], _tabel ? TINGGI_BARIS_TABEL : TINGGI_BARIS);
        b->name = "pilihan_" + std::to_string(n);
        if (_tabel) {
            b->focus_mode = FocusMode::None;
            if (mono) b->set_font(mono);
            else b->set_font_size(UKURAN_HURUF_TABEL);
            gaya_baris_tabel(b, false);
        }
        b->pressed.connect([this, n] { _tekan_pilihan(n); });
        _pilihan.push_back(b);
    }
}

void PanelDialog::_isi_masukan(const protokol::InfoDialog& d) {
    _isian->set_max_length(d.batas.value_or(protokol::InfoDialog::BATAS_MASUKAN));
    _isian->keyboard_type = KeyboardType::Default;
    _isian->set_text(d.nilai.value_or(""));
    _isian->show();
    _ok->set_disabled(false);
    _tampilkan();
    _isian->grab_focus();
}

void PanelDialog::_isi_toko(const protokol::InfoDialog& d) {
    aset::QvItem* ikon = ikon_barang ? ikon_barang() : nullptr;
    for (const protokol::BarangToko& g : d.barang) {
        Button* b = _tambah_tombol(g.nama, TINGGI_TOKO);
        b->tooltip_text = g.ket;
        if (ikon) {
            b->set_icon(ikon->icon(g.ikon, g.warna));
            b->set_icon_max(SISI_IKON);
        }
        auto* harga = b->add<Label>(mesin::strf("%s coins", UiGaya::ribuan(g.harga).c_str()));
        harga->set_color(WARNA_HARGA);
        harga->set_font_size(16);
        harga->set_align(HAlign::Right);
        harga->set_anchors_and_offsets_preset(Preset::RightWide, 12);
        // Copied because g refers into the dialog passed in, which need not live until the press.
        const std::string nama = g.nama;
        b->pressed.connect([this, nama] {
            // Closing comes before the callback, so a dialog that the callback opens is not closed
            // right after.
            _tutup_terjawab();
            if (beli) beli(_npc, nama);
        });
    }
    // A tap on a row is the purchase, so OK has nothing to confirm.
    _ok->set_disabled(true);
    _tampilkan();
}

void PanelDialog::_isi_jual(const protokol::InfoDialog& d) {
    static const std::map<int, protokol::InfoBarang> kosong;
    const std::map<int, protokol::InfoBarang>& isi = tas ? tas() : kosong;
    aset::QvItem* ikon = ikon_barang ? ikon_barang() : nullptr;
    for (int n : d.slot) {
        // The dialog counts slots from 0 while the bag's map is keyed from 1: slot 0 looks up key
        // 1. Slots without an entry get no row, and the sale reports the number as the dialog gave
        // it.
        auto it = isi.find(n + 1);
        if (it == isi.end()) continue;
        const protokol::InfoBarang& barang = it->second;
        Button* b = _tambah_tombol(barang.nama, TINGGI_TOKO);
        b->name = "jual_" + std::to_string(n);
        if (ikon) {
            b->set_icon(ikon->icon(barang.icon, barang.color));
            b->set_icon_max(SISI_IKON);
        }
        if (barang.jumlah > 1) {
            auto* jumlah = b->add<Label>(mesin::strf("x%lld", (long long)barang.jumlah));
            jumlah->set_font_size(16);
            jumlah->set_align(HAlign::Right);
            jumlah->set_anchors_and_offsets_preset(Preset::RightWide, 12);
        }
        b->pressed.connect([this, n] {
            _tutup_terjawab();
            if (jual) jual(_npc, n);
        });
    }
    _ok->set_disabled(true);
    _tampilkan();
}

void PanelDialog::_tampilkan() {
    buka();
    UiGaya::pasang_gulir_sentuh(*this);
}

// --- the interface's own prompts -------------------------------------------------

void PanelDialog::dialog_pilihan(const std::string& pesan, std::vector<Pilihan> pilihan) {
    // With npc 0 no answer reaches the server. One tap runs the row's action, without the
    // highlighting step of server menus.
    _mulai(0, BentukTampil::PILIHAN);
    _teks->set_text(RichTextLabel::escape(pesan));
    for (Pilihan& p : pilihan) {
        Button* b = _tambah_tombol(p.teks, TINGGI_BARIS);
        b->set_text_align(HAlign::Center);
        if (p.merah) {
            StyleBox s;
            s.set_bg(WARNA_MERAH).set_radius_all(8).set_border_all(2, Color(1, 1, 1, 0.25f)).set_margin_all(4);
            b->styles.set_all(make_style(s));
        }
        b->pressed.connect([this, aksi = std::move(p.aksi)] {
            const auto jalan = aksi;  // the row goes when the panel is reused
            _tutup_terjawab();
            if (jalan) jalan();
        });
        _pilihan.push_back(b);
    }
    _ok->set_disabled(true);
    _tampilkan();
}

void PanelDialog::konfirmasi(const std::string& pesan, const std::string& teks_ya, std::function<void()> aksi) {
    // A null action only closes the panel.
    dialog_pilihan(pesan, {{teks_ya, std::move(aksi), true}, {"Cancel", nullptr, false}});
}

void PanelDialog::konfirmasi_hapus(const std::string& pesan, std::function<void()> aksi) {
    dialog_pilihan(pesan, {{"Yes, delete", std::move(aksi), true}, {"No", nullptr, false}});
}

void PanelDialog::tanya_teks(const std::string& judul, int batas, std::function<void(const std::string&)> lanjut,
                             bool angka) {
    _mulai(0, BentukTampil::TEKS);
    _teks->set_text(RichTextLabel::escape(judul));
    _isian->set_max_length(batas);
    _isian->keyboard_type = angka ? KeyboardType::Number : KeyboardType::Default;
    _isian->clear();
    _isian->show();
    // Stored after _mulai, which clears any earlier callback.
    _lanjut_teks = std::move(lanjut);
    _ok->set_disabled(false);
    _tampilkan();
    _isian->grab_focus();
}

// --- answering ------------------------------------------------------------------

void PanelDialog::_tekan_pilihan(int n) {
    // The first tap highlights and a second on the same row answers. Tapping 3 and then 4 only
    // moves the highlight; 4 again sends 4.
    if (n == _sorot) _jawab(n);
    else _sorot_pilihan(n);
}

void PanelDialog::_sorot_pilihan(int n) {
    for (size_t i = 0; i < _pilihan.size(); ++i) {
        Button* b = _pilihan[i];
        const bool ini = (int)i + 1 == n;
        if (_tabel) gaya_baris_tabel(b, ini);
        else b->set_modulate(ini ? WARNA_SOROT : mesin::colors::white);
    }
    _sorot = n;
    _perbarui_ok();
}

// OK is blocked only while there are rows and none is highlighted. Without rows it stays usable,
// and tekan_ok then answers with next or quit.
void PanelDialog::_perbarui_ok() { _ok->set_disabled(!_pilihan.empty() && _sorot < 1); }

void PanelDialog::_jawab(int n) {
    // The place is read while the rows and scroll still belong to this menu. It survives the
    // closing because _saat_tutup returns early for an answered dialog; an unanswered closing
    // forgets it.
    if (_tabel && _bentuk == BentukTampil::MENU) _ingat = {(int)_pilihan.size(), _gulir->v_scroll(), n};
    _kirim(jawaban_pilihan(_bentuk, n));
    _tutup_terjawab();
}

void PanelDialog::_tutup_terjawab() {
    _menunggu = false;
    // The flag is up only during tutup(), where _saat_tutup reads it to skip the cancellation.
    // Left set, it would silence the next real cancel.
    _terjawab = true;
    tutup();
    _terjawab = false;
}

void PanelDialog::_kirim(const JawabanDialog& j) {
    // Cleared before the callback runs, so the same dialog is not answered a second time by the
    // close hook or by _mulai.
    _menunggu = false;
    if (_npc != 0 && jawab) jawab(_npc, j);
}

void PanelDialog::tekan_ok() {
    // Enter in the text field also lands here, so the disabled state of OK has to be checked
    // again.
    if (!terbuka() || _ok->disabled()) return;
    if (_bentuk == BentukTampil::TEKS) {
        // Taken out before closing, because _saat_tutup clears the member. The text is copied
        // early as well, since the callback may open another prompt that empties the field.
        auto lanjut = std::move(_lanjut_teks);
        _lanjut_teks = nullptr;
        const std::string teks = _isian->text();
        _tutup_terjawab();
        if (lanjut) lanjut(teks);
        return;
    }
    if (_bentuk == BentukTampil::MASUKAN) {
        JawabanDialog j;
        j.bentuk = BentukJawab::MASUKAN;
        j.teks = _isian->text();
        _kirim(j);
        _tutup_terjawab();
        return;
    }
    if (_sorot >= 1) {
        _jawab(_sorot);
        return;
    }
    // Reached when no row is highlighted: the answer is next if the dialog offered it, otherwise
    // quit.
    _jawab(_lanjut ? QvClient::DIALOG_LANJUT : QvClient::DIALOG_KELUAR);
}

// Closing without the answered flag is what makes _saat_tutup send the cancellation.
void PanelDialog::tekan_batal() { tutup(); }

void PanelDialog::_saat_tutup() {
    // CANCEL, Escape, the back request and "close all" all end here; an
    // answered dialog has nothing left to send.
    _isian->release_focus();
    _lanjut_teks = nullptr;
    if (_terjawab) return;
    _ingat = {};
    if (_menunggu) {
        // Not every form needs a cancel answer; when jawaban_batal gives none, nothing is sent.
        if (auto j = jawaban_batal(_bentuk)) _kirim(*j);
    }
    _menunggu = false;
}

void PanelDialog::bersihkan_sesi() {
    // Must precede tutup(), whose close hook would otherwise send a cancellation. The _mulai call
    // after it drops the old npc id and rows.
    _menunggu = false;  // the server of that session is gone
    tutup();
    _mulai(0, BentukTampil::PESAN);
    _teks->clear();
    _ingat = {};
}

}  // namespace ui
