/*
 * Draws a timed notice and a lasting line of text over the world. `tampilkan_minitext` starts a
 * countdown that `maju` runs down from `_process` until the notice hides; the lasting line changes
 * only by a new text or by `bersihkan_sesi`.
 */
#include "ui/teks_layar.h"

#include "gui/widgets.h"

namespace ui {

using namespace gui;

TeksLayar::TeksLayar() : Panel("TeksLayar", SifatPanel{.bisa_ditutup = false}) {
    _minitext = add<Label>();
    _minitext->name = "minitext";
    _minitext->set_font_size(19);
    _minitext->set_color(WARNA_MINITEXT);
    _minitext->set_shadow(mesin::colors::black, {1, 1});
    _minitext->set_align(HAlign::Center);
    _minitext->set_anchors(0, 0, 1, 0);
    _minitext->set_offsets(0, ATAS_MINITEXT, 0, ATAS_MINITEXT + 26);
    _minitext->hide();

    _teks_layar = add<Label>();
    _teks_layar->name = "teks_layar";
    _teks_layar->set_font_size(16);
    _teks_layar->set_color(WARNA_TEKS_LAYAR);
    _teks_layar->set_shadow(mesin::colors::black, {1, 1});
    const float atas = BAWAH_PAPAN_KARAKTER + JARAK_TEKS_LAYAR;
    _teks_layar->set_anchors(0, 0, 1, 0);
    // Spans the view with 12 left free on each side (the right offset is negative) and from 132 to
    // 154 down.
    _teks_layar->set_offsets(KIRI_TEKS_LAYAR, atas, -KIRI_TEKS_LAYAR, atas + 22);
    set_process(true);
    // Always shown: the lines themselves hide when they have nothing to say.
    show();
}

void TeksLayar::tampilkan_minitext(const std::string& teks) {
    _minitext->set_text(teks);
    _minitext->show();
    _minitext_sisa = LAMA_MINITEXT;
}

void TeksLayar::tampilkan_teks_layar(const std::string& teks) { _teks_layar->set_text(teks); }

void TeksLayar::maju(double detik) {
    // At 0 nothing is running, so the hiding below happens once per notice. With 0.5 s left, a
    // step of 0.6 gives -0.1, which is set back to 0.
    if (_minitext_sisa <= 0) return;
    _minitext_sisa -= detik;
    if (_minitext_sisa <= 0) {
        _minitext_sisa = 0;
        _minitext->hide();
    }
}

bool TeksLayar::minitext_tampil() const { return _minitext->visible(); }
const std::string& TeksLayar::minitext() const { return _minitext->text(); }
const std::string& TeksLayar::teks_layar() const { return _teks_layar->text(); }

void TeksLayar::bersihkan_sesi() {
    _minitext_sisa = 0;
    _minitext->hide();
    _minitext->set_text({});
    _teks_layar->set_text({});
}

}  // namespace ui
