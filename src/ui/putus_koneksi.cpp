#include "ui/putus_koneksi.h"

namespace ui {

using namespace gui;

PemberitahuanPutus::PemberitahuanPutus() : Panel("PemberitahuanPutus") {
    Pemberitahuan p = UiGaya::pemberitahuan(this, 520, 230, "OK");
    _b = p.b;
    _pesan = p.pesan;
    _ok = p.tombol;
    _ok->pressed.connect([this] { tutup(); });
    set_lapis(_b.layer);
}

void PemberitahuanPutus::tampilkan(const std::string& teks) {
    _pesan->set_text(teks.empty() ? TEKS_BAWAAN : teks);
    buka();
}

}  // namespace ui
