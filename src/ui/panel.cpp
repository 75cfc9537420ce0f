#include "ui/panel.h"

#include "gui/widgets.h"
#include "mesin/input.h"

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
    if (_lapis == this) return;
    for (const auto& anak : _lapis->all_children()) {
        auto* latar = dynamic_cast<gui::ColorRect*>(anak.get());
        if (!latar || latar->mouse_filter != gui::MouseFilter::Stop || latar->on_gui_input) continue;
        // The release reaches the control the press began on: a press on the
        // card that ends over the background closes nothing.
        latar->on_gui_input = [this](const mesin::InputEvent& e) {
            const bool lepas = (e.type == mesin::InputType::MouseButton && !e.pressed &&
                                e.button == mesin::mouse::LEFT && !e.emulated) ||
                               e.type == mesin::InputType::TouchUp;
            if (lepas && terbuka()) latar_dilepas.emit();
            return false;
        };
    }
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
