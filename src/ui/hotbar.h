// The hotbar on the HUD: a grid of ten spell boxes (5 columns, 2 rows) and
// the switch button that shows the shown hotbar's number (1 to 3) and goes
// to the next one. It only shows and reports: what the cells hold and what
// a tap, a drop or a drag away does is decided by its owner (the interface
// root, with IsiHotbar and BukuSihir).
//
// Placement: `tata_letak` gives the default place of the display mode,
// anchored to the bottom right of its parent (the HUD): the cells shrink
// with the room the chat box leaves, between KOTAK_MIN and the mode's
// largest cell; the switch button sits where the attack cluster's third arc
// button goes. Whoever lays the HUD out later may place both anew.
//
// Lifting (`angkat`): while a spell is dragged out of a panel the grid is
// drawn and hit-tested above every panel, at the same place on screen, so
// it can take the drop; it stays among the HUD's children meanwhile.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "gui/control.h"
#include "kontrol/kotak_seret.h"
#include "ui/sihir_kotak.h"
#include "ui/ui_gaya.h"

namespace gui {
class Button;
class GridContainer;
}  // namespace gui

namespace ui {

class BukuSihir;
class IsiHotbar;

class Hotbar : public gui::Control {
public:
    static constexpr int SEL = 10, KOLOM = 5;
    static constexpr float JARAK = 6;
    static constexpr float KOTAK_TABLET = 87, KOTAK_HP = 60, KOTAK_MIN = 48;
    // The room the HUD keeps on the bottom row (from its layout).
    static constexpr float KIRI_BAWAH = 30 + 180 + 20, TEPI_BAWAH = 30, CHAT_MIN = 300;
    static constexpr float SERANG_TABLET = 180, SERANG_HP = 140, BUSUR_TABLET = 64, BUSUR_HP = 56;

    Hotbar();

    // The default place for a mode and the parent's width.
    void tata_letak(ModeTampilan mode);
    // The cell size the default place gives for a view width.
    static float ukuran_kotak(ModeTampilan mode, float lebar_view);

    // Refills every box from the shown hotbar and the spell book.
    void segarkan(const IsiHotbar& isi, const BukuSihir& buku, int64_t sekarang_ms);
    // Only the aether overlays.
    void segarkan_jeda(const BukuSihir& buku, int64_t sekarang_ms);

    // Lifted, it comes back down by itself at the next end of any drag.
    void angkat(bool naik);
    bool terangkat() const { return is_top_level(); }

    KotakSihir* kotak(int i) const { return _kotak[(size_t)i]; }
    gui::Button* tombol_ganti() const { return _ganti; }
    gui::GridContainer* kisi() const { return _kisi; }
    // Made by the owner in the HUD (beside the attack cluster), not in the grid.
    void set_tombol_ganti(gui::Button* b);

    std::function<void(int i)> saat_ketuk;
    std::function<void(int i, const kontrol::Muatan&)> saat_jatuh;
    // A cell of hotbar n (the one shown when its drag began) let go of over
    // nothing that takes it.
    std::function<void(int n, int i)> saat_dibuang;
    std::function<void()> saat_ganti;

private:
    gui::GridContainer* _kisi = nullptr;
    std::array<KotakSihir*, SEL> _kotak{};
    std::array<int, SEL> _slot{};
    int _hotbar = 0;       // the shown hotbar the boxes were filled from
    int _hotbar_seret = 0; // the shown hotbar when the last drag from a cell began
    JagaSeret _jaga;
    gui::Button* _ganti = nullptr;
    ModeTampilan _mode = ModeTampilan::TABLET;
};

}  // namespace ui
