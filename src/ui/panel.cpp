#include "ui/panel.h"

namespace ui {

Panel::Panel(std::string nama_panel, SifatPanel sifat) : _sifat(sifat), _lapis(this) {
    name = std::move(nama_panel);
    mouse_filter = gui::MouseFilter::Ignore;
    set_anchors_and_offsets_preset(gui::Preset::FullRect);
    hide();
}

void Panel::set_lapis(gui::Control* lapis) {
    // The panel itself stays visible from now on; the layer carries the state.
    const bool buka_sekarang = terbuka();
    _lapis = lapis ? lapis : this;
    show();
    _lapis->set_visible(buka_sekarang);
}

bool Panel::terbuka() const { return _lapis->visible() && visible(); }

void Panel::buka() {
    _saat_buka();
    show();
    _lapis->show();
    move_to_front();
    berubah.emit(true);
}

void Panel::tutup() {
    if (!terbuka()) return;
    _lapis->hide();
    _saat_tutup();
    berubah.emit(false);
}

}  // namespace ui
