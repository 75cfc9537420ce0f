#include "ui/sambung_ulang.h"

#include "mesin/log.h"

namespace ui {

using namespace gui;

PanelSambungUlang::PanelSambungUlang()
    : Panel("PanelSambungUlang", SifatPanel{.bisa_ditutup = false, .tutup_di_latar = false}) {
    _b = UiGaya::bingkai_panel(this, 460, 200);
    _b.kolom->set_separation(18);
    _b.kolom->set_alignment(BoxAlign::Center);
    _pesan = _b.kolom->add<Label>();
    _pesan->set_font_size(20);
    _pesan->set_color(UiGaya::KRIM);
    _pesan->set_autowrap(true);
    _pesan->set_align(HAlign::Center);
    _pesan->size_flags_v = size_flags::EXPAND_FILL;
    _batal = _b.kolom->add<Button>("Cancel");
    UiGaya::gaya_tombol_emas(_batal);
    _batal->set_font_size(20);
    _batal->set_custom_minimum_size({190, 52});
    _batal->size_flags_h = size_flags::SHRINK_CENTER;
    _batal->pressed.connect([this] {
        tutup();
        if (batal) batal();
    });
    set_lapis(_b.layer);
}

void PanelSambungUlang::tampilkan(int coba, int maks) {
    _pesan->set_text(mesin::strf("Reconnecting...\nAttempt %d of %d", coba, maks));
    buka();
}

}  // namespace ui
