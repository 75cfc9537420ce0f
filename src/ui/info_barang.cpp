/*
 * Turns a bag or worn item into label and value rows and shows them with buttons that fit the kind
 * of item. Both rincian_barang overloads reduce their record to one RincianBarang, so baris_info
 * and _isi need not know where the item came from. buka_barang and buka_pakai follow the same
 * order: _isi empties and refills the panel, the buttons are added, then buka shows it. What a
 * button does is left to the callbacks pakai, buang and lepas.
 */
#include "ui/info_barang.h"

#include "aset/qvitem.h"
#include "gui/containers.h"
#include "gui/widgets.h"
#include "mesin/text.h"
#include "ui/ui_gaya.h"

namespace ui {

using namespace gui;
using mesin::Color;

namespace {

const Color WARNA_NILAI{1, 0.85f, 0.4f, 1};
const Color MERAH_TUA{0.55f, 0.12f, 0.1f, 1};
const Color BIRU_LEPAS{0.16f, 0.36f, 0.72f, 1};
const Color ABU_TUTUP{0.34f, 0.34f, 0.34f, 1};

// A text shorter than awal compares unequal and gives false; an empty awal gives true.
bool diawali(const std::string& s, const std::string& awal) { return s.compare(0, awal.size(), awal) == 0; }

void warnai(Button* b, Color c) {
    StyleBox s;
    s.set_bg(c).set_radius_all(8).set_border_all(1, Color(1, 1, 1, 0.3f)).set_margin_all(4);
    StyleBox t = s;
    t.set_bg(Color(c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, 1));
    // set_all comes first: after the pressed style it would replace the darker colour, which is
    // 0.7 of the base (red 0.55 becomes 0.385).
    b->styles.set_all(make_style(s));
    b->styles.pressed = make_style(t);
    b->has_font_colors = true;
    b->font_colors.set_all(mesin::colors::white);
}

}  // namespace

RincianBarang rincian_barang(const protokol::InfoBarang& b) {
    return {b.icon, b.color, b.nama, b.asli, b.jumlah, b.bertumpuk, b.dura, b.pemilik};
}

RincianBarang rincian_barang(const protokol::BarangPakai& b) {
    // Filled by position, so the order must match the fields of RincianBarang. A worn item has no
    // amount and no owner; bertumpuk = false makes its durability row appear.
    return {b.ikon, b.warna, b.nama, b.asli, std::nullopt, false, b.dura, {}};
}

std::vector<BarisInfo> baris_info(const RincianBarang& r) {
    std::vector<BarisInfo> d;
    // The row is left out when the shown name already starts with the original one, as "Sword +3"
    // does with "Sword".
    if (!r.asli.empty() && !diawali(r.nama, r.asli)) d.push_back({"Original name", r.asli});
    if (r.jumlah && *r.jumlah > 1) d.push_back({"Amount", mesin::thousands(*r.jumlah)});
    // The item records carry no maximum durability: the plain number.
    if (!r.bertumpuk) d.push_back({"Durability", mesin::thousands(r.dura)});
    if (!r.pemilik.empty()) d.push_back({"Owner", r.pemilik});
    return d;
}

PanelInfoBarang::PanelInfoBarang() : Panel("PanelInfoBarang", SifatPanel{true, true}) {
    BingkaiPanel b = UiGaya::bingkai_panel(this, LEBAR, TINGGI);
    set_lapis(b.layer);
    StyleBox gaya;
    gaya.set_bg(Color(0.16f, 0.17f, 0.19f, 0.98f)).set_radius_all(14).set_border_all(3, UiGaya::EMAS).set_margin_all(16);
    b.bingkai->set_style(make_style(gaya));
    _gambar = b.kolom->add<TextureRect>();
    _gambar->set_expand(true);
    _gambar->set_custom_minimum_size({84, 84});
    _gambar->size_flags_h = size_flags::SHRINK_CENTER;
    _nama = b.kolom->add<Label>();
    _nama->set_font_size(18);
    _nama->set_align(HAlign::Center);
    _nama->set_autowrap(true);
    _rincian = b.kolom->add<VBox>();
    _rincian->set_separation(4);
    // The rows take the spare height, which keeps the buttons below them at the bottom edge.
    _rincian->size_flags_v = size_flags::EXPAND_FILL;
    _tombol = b.kolom->add<VBox>();
    _tombol->set_separation(6);
}

Button* PanelInfoBarang::tombol(const std::string& teks) const {
    // The cast gives null both for no match and for a child that is not a button.
    return dynamic_cast<Button*>(_tombol->find_child("tombol_" + teks));
}

void PanelInfoBarang::_isi(const RincianBarang& r, aset::QvItem* ikon) {
    // Clears the old buttons too, so _isi has to run before new ones are added.
    _rincian->queue_free_children();
    _tombol->queue_free_children();
    _gambar->set_texture(ikon ? ikon->icon(r.ikon, r.warna) : nullptr);
    _nama->set_text(r.nama);
    for (const BarisInfo& baris : baris_info(r)) {
        auto* h = _rincian->add<HBox>();
        h->set_separation(10);
        auto* l = h->add<Label>(baris.label);
        l->set_custom_minimum_size({150, 0});
        l->set_align(HAlign::Right, VAlign::Top);
        l->set_color(mesin::colors::white);
        auto* v = h->add<Label>(baris.nilai);
        v->set_color(WARNA_NILAI);
        v->set_autowrap(true);
        v->size_flags_h = size_flags::EXPAND_FILL;
    }
}

Button* PanelInfoBarang::_tambah_tombol(Control* induk, const std::string& teks, std::function<void()> aksi) {
    auto* b = induk->add<Button>(teks);
    b->name = "tombol_" + teks;
    b->pressed.connect([this, aksi = std::move(aksi)] {
        // Closing comes before the action, so an action that opens this panel again is not undone
        // by tutup. An empty aksi makes a button that only closes.
        tutup();
        if (aksi) aksi();
    });
    return b;
}

void PanelInfoBarang::buka_barang(int slot, const protokol::InfoBarang& b, aset::QvItem* ikon) {
    _isi(rincian_barang(b), ikon);
    Button* pakai_b = _tambah_tombol(_tombol, "Use", [this, slot] {
        // The callback is read at the press, not when the panel opens, so it may be set or changed
        // in between.
        if (pakai) pakai(slot);
    });
    UiGaya::gaya_tombol_emas(pakai_b);
    Button* buang_b = _tambah_tombol(_tombol, "Drop", [this, slot] {
        if (buang) buang(slot);
    });
    warnai(buang_b, MERAH_TUA);
    Button* tutup_b = _tambah_tombol(_tombol, "Close", {});
    UiGaya::gaya_tombol(tutup_b, 8);
    for (Button* t : {pakai_b, buang_b, tutup_b}) t->set_custom_minimum_size({0, 32});
    buka();
}

void PanelInfoBarang::buka_pakai(int nomor, const protokol::BarangPakai& b, aset::QvItem* ikon) {
    _isi(rincian_barang(b), ikon);
    auto* baris = _tombol->add<HBox>();
    baris->set_separation(16);
    baris->size_flags_h = size_flags::SHRINK_CENTER;
    // The parent is the row, not _tombol, which puts the two buttons side by side.
    Button* lepas_b = _tambah_tombol(baris, "UNEQUIP", [this, nomor] {
        if (lepas) lepas(nomor);
    });
    warnai(lepas_b, BIRU_LEPAS);
    Button* tutup_b = _tambah_tombol(baris, "CLOSE", {});
    warnai(tutup_b, ABU_TUTUP);
    for (Button* t : {lepas_b, tutup_b}) t->set_custom_minimum_size({140, 46});
    buka();
}

}  // namespace ui
