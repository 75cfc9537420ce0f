#include "ui/emosi.h"

#include <string>

#include "gui/containers.h"
#include "gui/style.h"
#include "gui/widgets.h"
#include "ui/hud.h"

namespace ui {

using namespace gui;

PanelEmosi::PanelEmosi() : Panel("PanelEmosi") {
    auto* layer = add<Control>();
    layer->name = "layer";
    layer->mouse_filter = MouseFilter::Ignore;
    layer->set_anchors_and_offsets_preset(Preset::FullRect);
    layer->hide();
    set_lapis(layer);

    _bingkai = layer->add<PanelContainer>();
    _bingkai->name = "bingkai_emosi";
    StyleBox s;
    s.set_bg(mesin::Color(0.09f, 0.08f, 0.07f, 0.9f)).set_radius_all(10).set_border_all(2, UiGaya::EMAS);
    s.set_margins(10, 10);
    _bingkai->set_style(make_style(s));
    _bingkai->set_anchors(1, 0, 1, 0);
    _bingkai->set_grow(GrowDirection::Begin, GrowDirection::End);

    auto* kisi = _bingkai->add<GridContainer>();
    kisi->set_columns(KOLOM);
    kisi->set_separation(6, 6);
    for (int i = 0; i < JUMLAH; ++i) {
        // No face pictures reach the interface yet: the button shows the
        // emote's number (the names stay hidden, as the server only sees
        // the number).
        auto* b = kisi->add<Button>(std::to_string(i + 1));
        b->name = std::string("emosi_") + NAMA_EMOSI[(size_t)i];
        b->focus_mode = FocusMode::None;
        b->set_custom_minimum_size({SISI_TOMBOL, SISI_TOMBOL});
        b->set_font_size(20);
        UiGaya::gaya_tombol(b, 10);
        b->pressed.connect([this, i] { pilih(i); });
        _tombol.push_back(b);
    }
    // Until the HUD's round buttons place it, under the status line of the right column.
    set_jangkar(Hud::STATUS_ATAS + Hud::STATUS_TINGGI + 12, Hud::STATUS_KIRI);
}

void PanelEmosi::set_jangkar(float atas, float kiri_tombol) {
    const float kanan = kiri_tombol - JARAK_PANEL_EMOSI;
    _bingkai->set_offsets(kanan, atas, kanan, atas);
}

void PanelEmosi::alih() {
    if (terbuka())
        tutup();
    else
        buka();
}

void PanelEmosi::pilih(int nomor) {
    if (nomor < 0 || nomor >= JUMLAH) return;
    tutup();
    if (emosi_dipilih) emosi_dipilih(nomor);
}

}  // namespace ui
