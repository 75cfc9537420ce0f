/*
 * Builds two stacked views in one framed column, the entry list and the settings box, and shows
 * one at a time by hiding the other. Presses go out through the hooks, while values come back in
 * through `segarkan`, which looks each control up by its index. The constructor therefore fills
 * the control arrays in the same order as the enum values and the option tables. The movement,
 * opacity and scale buttons do not mark themselves when pressed; their highlight moves at the next
 * `segarkan`.
 */
#include "ui/panel_menu.h"

#include <cmath>

#include "gui/containers.h"
#include "gui/widgets.h"
#include "mesin/log.h"
#include "ui/ikon_menu.h"

namespace ui {

using namespace gui;
using mesin::Color;

namespace {

// Indexed by the value of `Saklar`, so the order must follow that enum: the label at index 3 is
// reported as `(Saklar)3`, SUARA. Too few entries would still compile and leave a null pointer for
// the row's text.
constexpr std::array<const char*, JUMLAH_SAKLAR> LABEL_SAKLAR{"Spell Animation", "Semi-trans BLDG", "Warp Markers",
                                                              "Sound", "Music"};

void judul_baris(HBox* baris, const std::string& teks) {
    auto* l = baris->add<Label>(teks);
    l->set_font_size(18);
    l->set_color(UiGaya::KRIM);
    l->size_flags_h = size_flags::FILL | size_flags::EXPAND;
}

}  // namespace

// The list is created before the first `_entri` call, which adds to it. Hooks are tested at press
// time, not here, so the owner may set them after construction; calling an empty `std::function`
// would throw.
PanelMenu::PanelMenu() : Panel("PanelMenu") {
    BingkaiPanel b = UiGaya::bingkai_panel(this, 340, 0);
    set_lapis(b.layer);

    _daftar = b.kolom->add<VBox>();
    _daftar->set_separation(8);
    _entri("Status (F1)", "orang", [this] {
        tutup();
        if (status) status();
    });
    // Unlike its two neighbours this entry leaves the panel open, because the settings box appears
    // inside the same panel.
    _entri("Setting", "gembok", [this] {
        if (setting) setting();
    });
    Button* k = _entri("Log out", "pintu", [this] {
        tutup();
        if (keluar) keluar();
    });
    k->font_colors.set_all(WARNA_KELUAR);

    _kotak = b.kolom->add<VBox>();
    _kotak->name = "kotak_setting";
    _kotak->set_custom_minimum_size({LEBAR_SETTING, TINGGI_SETTING});
    _kotak->set_separation(14);
    auto* judul = _kotak->add<Label>("SETTING");
    judul->set_font_size(24);
    judul->set_color(UiGaya::EMAS);
    judul->set_align(HAlign::Center);

    for (int i = 0; i < JUMLAH_SAKLAR; ++i) {
        auto* baris = _kotak->add<HBox>();
        judul_baris(baris, LABEL_SAKLAR[(size_t)i]);
        auto* t = baris->add<Button>("ON");
        t->name = std::string("saklar_") + LABEL_SAKLAR[(size_t)i];
        UiGaya::gaya_tombol(t, 8);
        t->set_toggle_mode(true);
        // Set before `toggled` is connected, so building the panel reports no change. Every switch
        // starts as ON, matching its caption, until `segarkan` brings the real values.
        t->set_pressed(true, true);
        t->set_custom_minimum_size({96, 40});
        // `t` and `i` are captured by value, since both are gone once the loop has moved on. The
        // caption is changed here because a toggle button keeps the text it was given.
        t->toggled.connect([this, t, i](bool nyala) {
            t->set_text(nyala ? "ON" : "OFF");
            if (saklar_diubah) saklar_diubah((Saklar)i, nyala);
        });
        _saklar[(size_t)i] = t;
    }

    auto* gerak = _kotak->add<HBox>();
    judul_baris(gerak, "Movement");
    for (KontrolGerak g : {KontrolGerak::JOYSTICK, KontrolGerak::DPAD}) {
        auto* t = gerak->add<Button>(g == KontrolGerak::DPAD ? "D-Pad" : "Joystick");
        t->set_custom_minimum_size({100, 40});
        t->pressed.connect([this, g] {
            if (gerak_dipilih) gerak_dipilih(g);
        });
        // The enum value is the index into a two-slot array, so the values of `KontrolGerak` must
        // stay 0 and 1.
        _gerak[(size_t)g] = t;
    }

    auto* alfa = _kotak->add<HBox>();
    judul_baris(alfa, "Buttons");
    for (float a : PILIHAN_ALFA_TOMBOL) {
        // Rounded rather than cut, so a float product just under a whole number still gives the
        // right caption: 0.75 becomes "75%".
        auto* t = alfa->add<Button>(mesin::strf("%d%%", (int)std::lround(a * 100)));
        UiGaya::gaya_tombol(t, 8);
        t->set_custom_minimum_size({56, 40});
        t->pressed.connect([this, a] {
            if (alfa_dipilih) alfa_dipilih(a);
        });
        _alfa.push_back(t);
    }

    auto* skala = _kotak->add<HBox>();
    judul_baris(skala, "Interface");
    for (float kali : PILIHAN_SKALA) {
        auto* t = skala->add<Button>(mesin::strf("%d%%", (int)std::lround(kali * 100)));
        UiGaya::gaya_tombol(t, 6);
        t->set_font_size(15);
        t->set_custom_minimum_size({50, 40});
        t->pressed.connect([this, kali] {
            if (skala_dipilih) skala_dipilih(kali);
        });
        _skala.push_back(t);
    }

    auto* bawah = _kotak->add<HBox>();
    bawah->set_separation(12);
    _edit = bawah->add<Button>("Edit Buttons");
    UiGaya::gaya_tombol_emas(_edit);
    _edit->set_custom_minimum_size({180, 46});
    _edit->size_flags_h = size_flags::FILL | size_flags::EXPAND;
    // Goes back to the list first, so the panel is not left on the settings box when the editor
    // takes over.
    _edit->pressed.connect([this] {
        tampilkan_daftar();
        if (edit_tombol) edit_tombol();
    });
    _kembali = bawah->add<Button>("Back");
    UiGaya::gaya_tombol(_kembali, 8);
    _kembali->set_custom_minimum_size({120, 46});
    _kembali->pressed.connect([this] { tampilkan_daftar(); });
    _kotak->hide();
}

// Shared by all list entries; also records the button so that `entri` can find it. The icon is
// anchored to the middle of the left edge: half its size above and half below centres it, with 8
// units of margin on the left.
Button* PanelMenu::_entri(const std::string& teks, const std::string& ikon, std::function<void()> aksi) {
    auto* t = _daftar->add<Button>(teks);
    UiGaya::gaya_tombol(t, 10);
    t->set_font_size(20);
    t->set_custom_minimum_size({300, TINGGI_ENTRI});
    auto* i = t->add<IkonMenu>(ikon);
    i->set_anchors(0, 0.5f, 0, 0.5f);
    i->set_offsets(8, -IkonMenu::UKURAN / 2, 8 + IkonMenu::UKURAN, IkonMenu::UKURAN / 2);
    t->pressed.connect(std::move(aksi));
    _entri_daftar.push_back(t);
    return t;
}

// Matches the full caption exactly, for example "Status (F1)"; any other text gives null.
Button* PanelMenu::entri(const std::string& teks) const {
    for (Button* b : _entri_daftar)
        if (b->text() == teks) return b;
    return nullptr;
}

void PanelMenu::tampilkan_daftar() {
    _kotak->hide();
    _daftar->show();
}

// The values are set before the box appears, so it never shows old ones.
void PanelMenu::tampilkan_setting(const NilaiSetting& nilai) {
    segarkan(nilai);
    _daftar->hide();
    _kotak->show();
}

bool PanelMenu::setting_tampil() const { return _kotak->visible(); }

void PanelMenu::segarkan(const NilaiSetting& nilai) {
    for (size_t i = 0; i < _saklar.size(); ++i) {
        // The silent set does not run the `toggled` handler, so the caption has to be set
        // separately on the next line.
        _saklar[i]->set_pressed(nilai.saklar[i], true);
        _saklar[i]->set_text(nilai.saklar[i] ? "ON" : "OFF");
    }
    for (size_t g = 0; g < _gerak.size(); ++g) UiGaya::tandai(_gerak[g], (KontrolGerak)g == nilai.gerak);
    for (size_t i = 0; i < _alfa.size(); ++i) {
        // Button i was made from option i, so the same index serves both. The tolerance absorbs
        // float error from a stored value: 0.75 lights the third button, while a value outside the
        // table, such as 0.6, lights none.
        const bool pilih = std::abs(PILIHAN_ALFA_TOMBOL[i] - nilai.alfa_tombol) < 0.001f;
        _alfa[i]->set_modulate(pilih ? UiGaya::SOROT_PILIH : UiGaya::TAK_DIPILIH);
    }
    for (size_t i = 0; i < _skala.size(); ++i) {
        const bool pilih = std::abs(PILIHAN_SKALA[i] - nilai.skala_antarmuka) < 0.001f;
        _skala[i]->set_modulate(pilih ? UiGaya::SOROT_PILIH : UiGaya::TAK_DIPILIH);
    }
}

// The box has ten rows and so nine gaps: 8 instead of 14 takes 54 units off its height on the
// phone layout.
void PanelMenu::tata_letak(ModeTampilan mode) { _kotak->set_separation(mode == ModeTampilan::HP ? 8 : 14); }

}  // namespace ui
