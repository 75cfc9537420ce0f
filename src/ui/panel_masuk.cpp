/*
 * Builds the login card and the back button, and passes what the player does to the callbacks
 * `masuk` and `kembali`. The panel judges nothing itself: name and password go out as typed, and
 * the text under the button is whatever `set_pesan` was given. The constructor creates all
 * controls, and the other methods use those pointers without a check.
 */
#include "ui/panel_masuk.h"

#include <memory>

#include "ui/angkat_papan_ketik.h"
#include "gui/containers.h"
#include "gui/line_edit.h"
#include "gui/widgets.h"

namespace ui {

using namespace gui;
using mesin::Color;
using mesin::Vec2;

PanelMasuk::PanelMasuk() : Panel("PanelMasuk", SifatPanel{.bisa_ditutup = false, .layar_penuh = true}) {
    // The panel covers the whole screen, so it must not take presses that miss its card and
    // button.
    mouse_filter = MouseFilter::Ignore;
    _kembali = add<Button>("BACK");
    UiGaya::gaya_tombol_emas(_kembali);
    _kembali->set_font_size(20);
    _kembali->set_anchors(0, 0, 0, 0);
    _kembali->set_offsets(16, 16, 16 + 130, 16 + 48);
    _kembali->set_custom_minimum_size({130, 48});
    _kembali->pressed.connect([this] {
        // Tested at the press, so the callback may be set after construction or left empty.
        if (kembali) kembali();
    });

    _kartu = add<PanelContainer>();
    _kartu->name = "kartu";
    _kartu->set_style(UiGaya::gaya_bingkai());
    _kartu->set_custom_minimum_size({460, 0});
    _kartu->set_anchors(0.5f, 1, 0.5f, 1);
    _kartu->set_offsets(0, -JARAK_BAWAH, 0, -JARAK_BAWAH);
    // Both anchors and offsets meet in one point at the bottom centre, so the size comes from the
    // minimum width and the content. The card widens to both sides and grows upwards: a message
    // that wraps raises the top edge.
    _kartu->set_grow(GrowDirection::Both, GrowDirection::Begin);
    // Scaled about its bottom centre, so it stays on the bottom edge.
    _kartu->resized.connect([this] {
        // The pivot depends on the size, which changes with the message, so it is set anew on each
        // resize.
        _kartu->set_pivot_offset({_kartu->size().x * 0.5f, _kartu->size().y});
    });
    _kartu->set_scale(_skala);

    auto* kolom = _kartu->add<VBox>();
    kolom->set_separation(10);
    auto* t = kolom->add<Label>("Login");
    t->set_font_size(26);
    t->set_color(Color(0.95f, 0.82f, 0.45f));
    t->set_align(HAlign::Center);
    _nama = UiGaya::isian(kolom, "Character name");
    _sandi = UiGaya::isian(kolom, "Password", true);
    for (LineEdit* f : {_nama, _sandi}) f->set_custom_minimum_size({0, 42});
    _nama->set_max_length(32);
    _sandi->set_max_length(32);
    _nama->text_submitted.connect([this](const std::string&) { _sandi->grab_focus(); });
    _sandi->text_submitted.connect([this](const std::string&) { _kirim(); });

    _tombol = kolom->add<Button>("Login");
    UiGaya::gaya_tombol_emas(_tombol);
    _tombol->set_font_size(20);
    _tombol->set_custom_minimum_size({280, 46});
    _tombol->size_flags_h = size_flags::SHRINK_CENTER;
    _tombol->pressed.connect([this] { _kirim(); });

    _pesan = kolom->add<Label>();
    _pesan->set_font_size(18);
    _pesan->set_color(UiGaya::KRIM);
    _pesan->set_autowrap(true);
    _pesan->set_align(HAlign::Center);
    _pesan->set_custom_minimum_size({0, 26});
    // Comes last because it is given the card and both fields, which must exist by then.
    _angkat = static_cast<AngkatPapanKetik*>(
        add_internal(std::make_unique<AngkatPapanKetik>(_kartu, std::vector<LineEdit*>{_nama, _sandi})));
}

// Shared by the button and Enter in the password field. Empty fields are passed on too, so the
// receiver has to deal with them.
void PanelMasuk::_kirim() {
    if (masuk) masuk(_nama->text(), _sandi->text());
}

void PanelMasuk::set_pesan(const std::string& teks) { _pesan->set_text(teks); }

const std::string& PanelMasuk::pesan() const { return _pesan->text(); }

void PanelMasuk::set_nama(const std::string& nama) { _nama->set_text(nama); }

void PanelMasuk::set_sandi(const std::string& sandi) { _sandi->set_text(sandi); }

void PanelMasuk::tata_letak(ModeTampilan mode) {
    _skala = mode == ModeTampilan::HP ? SKALA_KARTU_HP : SKALA_KARTU;
    _kartu->set_scale(_skala);
    _kembali->set_scale(mode == ModeTampilan::HP ? 1.25f : 1.0f);
}

// Only the password is cleared; the name and the last message stay.
void PanelMasuk::bersihkan_sesi() {
    // The password of the ended session does not wait in the field.
    _sandi->set_text("");
}

}  // namespace ui
