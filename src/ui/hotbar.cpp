/*
 * Builds a grid of spell boxes and passes their taps, drops and discards to the owner's callbacks,
 * tagged with the cell index. `segarkan` turns the names held by IsiHotbar into spell slots
 * through BukuSihir, fills the boxes and tags their drag payloads. The slots stay cached, so
 * `segarkan_jeda` can update the overlays without looking names up again.
 */
#include "ui/hotbar.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gui/containers.h"
#include "gui/widgets.h"
#include "ui/hotbar_isi.h"
#include "ui/sihir_buku.h"
#include "ui/sihir_kotak.h"

namespace ui {

using namespace gui;

Hotbar::Hotbar() {
    name = "Hotbar";
    mouse_filter = MouseFilter::Ignore;
    _kisi = add<GridContainer>();
    _kisi->set_columns(KOLOM);
    _kisi->set_separation(JARAK, JARAK);
    _kisi->set_anchors_and_offsets_preset(Preset::FullRect);
    for (int i = 0; i < SEL; ++i) {
        auto* k = _kisi->add<KotakSihir>(KOTAK_TABLET);
        k->name = "hotbar_" + std::to_string(i);
        k->set_nomor_teks(std::to_string(i + 1));
        k->saat_ketuk = [this, i] {
            if (saat_ketuk) saat_ketuk(i);
        };
        // `_hotbar` is read when the drop is tested, not when the box is built, so the rule
        // follows the hotbar shown by the latest `segarkan`.
        k->boleh_jatuh = [this, i](const kontrol::Muatan& m) {
            return aturan_jatuh_hotbar(m, i, _hotbar).jenis != JatuhHotbar::Jenis::TOLAK;
        };
        k->saat_jatuh_data = [this, i](const kontrol::Muatan& m) {
            if (saat_jatuh) saat_jatuh(i, m);
        };
        // Remembered here because `segarkan` may change `_hotbar` in mid-drag; the discard must
        // name the hotbar the spell came from.
        k->saat_seret_mulai = [this] { _hotbar_seret = _hotbar; };
        k->saat_dibuang = [this, i] {
            if (saat_dibuang) saat_dibuang(_hotbar_seret, i);
        };
        _kotak[(size_t)i] = k;
    }
    tata_letak(_mode);
}

// Tablet, 1100 wide: 1100 - 230 - 230 - 20 - 300 leaves 320, less 24 for four gaps, over 5,
// floored: 59. At 1000 the result 39 is raised to KOTAK_MIN, and the chat box gives up the
// difference.
float Hotbar::ukuran_kotak(ModeTampilan mode, float lebar) {
    const bool hp = mode == ModeTampilan::HP;
    const float kanan = TEPI_BAWAH + (hp ? SERANG_HP : SERANG_TABLET) + 20;
    const float ruang = lebar - KIRI_BAWAH - kanan - 20 - CHAT_MIN;
    return std::clamp(std::floor((ruang - 24) / 5), KOTAK_MIN, hp ? KOTAK_HP : KOTAK_TABLET);
}

void Hotbar::tata_letak(ModeTampilan mode) {
    _mode = mode;
    const bool hp = mode == ModeTampilan::HP;
    // The constructor gets here before there is a parent, hence the 1280 fallback.
    const float lebar_view = parent() && parent()->size().x > 0 ? parent()->size().x : 1280.0f;
    const float kotak = ukuran_kotak(mode, lebar_view);
    for (KotakSihir* k : _kotak) k->set_ukuran(kotak);
    const float w = KOLOM * kotak + (KOLOM - 1) * JARAK, h = 2 * kotak + JARAK;
    const float serang = hp ? SERANG_HP : SERANG_TABLET;
    const float kanan = TEPI_BAWAH + serang + 20;
    set_anchors(1, 1, 1, 1);
    set_offsets(-kanan - w, -TEPI_BAWAH - h, -kanan, -TEPI_BAWAH);
    if (!_ganti) return;
    // The third arc button around the attack button, at 305 degrees.
    const float busur = hp ? BUSUR_HP : BUSUR_TABLET;
    // y grows downwards, so the negative sine puts the button above the attack button's centre. On
    // a tablet the radius is 90 + 8 + 32 = 130, giving a centre near (-45, -227) from the corner.
    const float sudut = 305.0f * std::numbers::pi_v<float> / 180.0f;
    const float jari = serang / 2 + 8 + busur / 2;
    const float cx = -TEPI_BAWAH - serang / 2 + std::cos(sudut) * jari;
    const float cy = -TEPI_BAWAH - serang / 2 + std::sin(sudut) * jari;
    _ganti->set_anchors(1, 1, 1, 1);
    _ganti->set_offsets(cx - busur / 2, cy - busur / 2, cx + busur / 2, cy + busur / 2);
}

void Hotbar::set_tombol_ganti(Button* b) {
    _ganti = b;
    _ganti->name = "ganti_hotbar";
    _ganti->tooltip_text = "Switch hotbar";
    UiGaya::gaya_tombol(_ganti, 32);
    _ganti->set_font_size(30);
    _ganti->has_font_colors = true;
    _ganti->font_colors.set_all(UiGaya::EMAS);
    _ganti->pressed.connect([this] {
        if (saat_ganti) saat_ganti();
    });
    // The constructor's pass skipped the button, which was still null then.
    tata_letak(_mode);
}

void Hotbar::segarkan(const IsiHotbar& isi, const BukuSihir& buku, int64_t sekarang) {
    _hotbar = isi.aktif();
    for (int i = 0; i < SEL; ++i) {
        KotakSihir* k = _kotak[(size_t)i];
        const int slot = isi.dimuat() ? buku.slot_nama(isi.nama(i)) : 0;
        _slot[(size_t)i] = slot;
        k->isi(slot, buku.cari(slot));
        k->muatan["asal"] = std::string(IsiHotbar::ASAL_HOTBAR);
        k->muatan["indeks"] = (int64_t)i;
        k->muatan["hotbar"] = (int64_t)_hotbar;
    }
    if (_ganti) _ganti->set_text(std::to_string(_hotbar + 1));
    segarkan_jeda(buku, sekarang);
}

void Hotbar::segarkan_jeda(const BukuSihir& buku, int64_t sekarang) {
    for (int i = 0; i < SEL; ++i) {
        const int slot = _slot[(size_t)i];
        _kotak[(size_t)i]->set_jeda(slot > 0 ? buku.sisa_aether(slot, sekarang) : 0);
    }
}

void Hotbar::angkat(bool naik) {
    if (naik) _jaga.tunggu(ui(), [this] { angkat(false); });
    else _jaga.lepas();
    if (naik != is_top_level()) set_top_level(naik);
}

}  // namespace ui
