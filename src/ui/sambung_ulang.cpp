#include "ui/sambung_ulang.h"

#include "mesin/log.h"

namespace ui {

using namespace gui;

PanelSambungUlang::PanelSambungUlang()
    : Panel("PanelSambungUlang", SifatPanel{.bisa_ditutup = false, .tutup_di_latar = false}) {
    Pemberitahuan p = UiGaya::pemberitahuan(this, 460, 200, "Cancel");
    _b = p.b;
    _pesan = p.pesan;
    _batal = p.tombol;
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
