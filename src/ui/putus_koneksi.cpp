#include "ui/putus_koneksi.h"

namespace ui {

using namespace gui;

PemberitahuanPutus::PemberitahuanPutus() : Panel("PemberitahuanPutus") {
    _b = UiGaya::bingkai_panel(this, 520, 230);
    _b.kolom->set_separation(18);
    _b.kolom->set_alignment(BoxAlign::Center);
    _pesan = _b.kolom->add<Label>();
    _pesan->set_font_size(20);
    _pesan->set_color(UiGaya::KRIM);
    _pesan->set_autowrap(true);
    _pesan->set_align(HAlign::Center);
    _pesan->size_flags_v = size_flags::EXPAND_FILL;
    _ok = _b.kolom->add<Button>("OK");
    UiGaya::gaya_tombol_emas(_ok);
    _ok->set_font_size(20);
    _ok->set_custom_minimum_size({190, 52});
    _ok->size_flags_h = size_flags::SHRINK_CENTER;
    _ok->pressed.connect([this] { tutup(); });
    set_lapis(_b.layer);
}

void PemberitahuanPutus::tampilkan(const std::string& teks) {
    _pesan->set_text(teks.empty() ? TEKS_BAWAAN : teks);
    buka();
}

}  // namespace ui
