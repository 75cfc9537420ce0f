/*
 * Builds the pill once in the constructor; afterwards only the name text, the stored id and the
 * visibility change. Opening and closing set the id together with the visibility, and a press
 * reads that id when it happens, so one button connection serves each new target. An id of 0
 * stands for no target and turns a press into a no-op.
 */
#include "ui/bar_sasaran.h"

#include "gui/containers.h"
#include "gui/style.h"
#include "gui/widgets.h"

namespace ui {

using namespace gui;
using mesin::Color;

namespace {

StyleRef gaya(Color isi, float radius, float tepi, Color warna_tepi, float margin) {
    StyleBox s;
    s.set_bg(isi).set_radius_all(radius).set_border_all(tepi, warna_tepi).set_margins(margin, 6);
    return make_style(s);
}

}  // namespace

BarSasaran::BarSasaran() : Panel("BarSasaran", SifatPanel{.bisa_ditutup = false}) {
    _pil = add<PanelContainer>();
    _pil->name = "pil_sasaran";
    _pil->set_style(gaya(Color(0.06f, 0.05f, 0.04f, 0.82f), 29, 2, Color(0.85f, 0.68f, 0.32f, 0.8f), 14));
    // Both horizontal anchors sit at the middle and growth goes both ways, so the pill stays
    // centred when a longer name widens it.
    _pil->set_anchors(0.5f, 0, 0.5f, 0);
    _pil->set_grow(GrowDirection::Both, GrowDirection::End);
    _pil->set_offsets(0, ATAS, 0, ATAS);
    auto* baris = _pil->add<HBox>();
    baris->set_separation(12);

    auto* cakram = baris->add<PanelContainer>();
    cakram->set_style(gaya(Color(0.16f, 0.14f, 0.12f, 1), 18, 0, Color(), 0));
    cakram->set_custom_minimum_size({36, 36});
    cakram->size_flags_v = size_flags::SHRINK_CENTER;
    auto* tanda = cakram->add<Label>("\u25CF");
    tanda->set_font_size(18);
    tanda->set_color(Color(0.95f, 0.35f, 0.3f, 1));
    tanda->set_align(HAlign::Center);

    _nama = baris->add<Label>("?");
    _nama->name = "nama_sasaran";
    _nama->set_font_size(24);
    _nama->set_color(mesin::colors::white);
    _nama->set_custom_minimum_size({LEBAR_NAMA_MIN, 0});
    _nama->set_ellipsis(true);

    _klik = baris->add<Button>("CLICK");
    _klik->name = "klik_sasaran";
    _klik->focus_mode = FocusMode::None;
    _klik->set_font_size(20);
    _klik->set_custom_minimum_size({140, 46});
    _klik->styles.set_all(gaya(HIJAU, 23, 2, Color(0.6f, 0.95f, 0.6f, 0.9f), 10));
    // Must follow set_all, which would overwrite the darker pressed style.
    _klik->styles.pressed = gaya(Color(0.14f, 0.48f, 0.22f, 1), 23, 2, Color(0.6f, 0.95f, 0.6f, 0.9f), 10);
    _klik->has_font_colors = true;
    _klik->font_colors.set_all(mesin::colors::white);
    _klik->pressed.connect([this] { klik(); });
}

void BarSasaran::buka_sasaran(const std::string& nama, uint32_t id) {
    _id_sasaran = id;
    _nama->set_text(nama.empty() ? "?" : nama);
    buka();
}

void BarSasaran::tutup_sasaran() {
    _id_sasaran = 0;
    tutup();
}

void BarSasaran::klik() {
    // The callback is tested too, because calling an empty std::function throws.
    if (_id_sasaran != 0 && klik_sasaran) klik_sasaran(_id_sasaran);
}

}  // namespace ui
