/*
 * Builds one dialog that is reused for every question: the constructor lays out the widgets and
 * wires the buttons once, then tanya fills in both texts, stores the action and opens the panel.
 * The action waits in _aksi until the yes button takes it.
 */
#include "ui/hud_konfirmasi.h"

#include <utility>

#include "gui/containers.h"
#include "gui/widgets.h"

namespace ui {

using namespace gui;

PanelKonfirmasi::PanelKonfirmasi() : Panel("PanelKonfirmasi") {
    _b = UiGaya::bingkai_panel(this, 460, 200);
    _b.kolom->set_separation(18);
    _b.kolom->set_alignment(BoxAlign::Center);
    _pesan = _b.kolom->add<Label>();
    _pesan->set_font_size(22);
    _pesan->set_color(UiGaya::KRIM);
    _pesan->set_autowrap(true);
    _pesan->set_align(HAlign::Center);
    _pesan->size_flags_v = size_flags::EXPAND_FILL;
    auto* baris = _b.kolom->add<HBox>();
    baris->set_separation(16);
    baris->size_flags_h = size_flags::SHRINK_CENTER;
    _batal = baris->add<Button>("Cancel");
    UiGaya::gaya_tombol(_batal, 10);
    // The caption starts empty because tanya sets it for each question.
    _ya = baris->add<Button>("");
    UiGaya::gaya_tombol_emas(_ya);
    for (Button* b : {_batal, _ya}) {
        b->set_font_size(20);
        b->set_custom_minimum_size({160, 52});
    }
    _batal->pressed.connect([this] { tutup(); });
    _ya->pressed.connect([this] {
        // Taken out first: the action may end the session and close everything.
        auto aksi = std::move(_aksi);
        // A moved-from std::function has an unspecified state, so the member is emptied by hand; a
        // second press then finds nothing to run.
        _aksi = nullptr;
        tutup();
        if (aksi) aksi();
    });
    set_lapis(_b.layer);
}

void PanelKonfirmasi::tanya(const std::string& pesan, const std::string& ya, std::function<void()> aksi) {
    _pesan->set_text(pesan);
    _ya->set_text(ya);
    _aksi = std::move(aksi);
    buka();
}

}  // namespace ui
