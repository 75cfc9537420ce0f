// The spell panel: the learned spells in slot order, each row an icon to
// drag onto a hotbar cell and a button that casts. A row's text carries the
// spell's hotbar marks ("[1-3, 2-7]  Fire Bolt") and, while the slot cools
// down, the aether left as of the last rebuild.
//
// While an icon is dragged the panel is moved far below the view (still
// open, out of sight) so the hotbar under it can take the drop, and it is
// not rebuilt; it comes back, and is rebuilt, at every end of the drag (a
// drop, a release on nothing, Escape, the row freed) and when it closes.
#pragma once

#include <functional>
#include <string>

#include "ui/panel.h"
#include "ui/sihir_kotak.h"

namespace gui {
class Button;
class Label;
class VBox;
}  // namespace gui

namespace ui {

class BukuSihir;
class IsiHotbar;

class PanelSihir : public Panel {
public:
    static constexpr float LEBAR = 420, TINGGI = 460;
    static constexpr float GESER_SERET = 100000;  // how far the panel moves aside during a drag
    static constexpr const char* PESAN_KOSONG = "No spells learned yet.";

    PanelSihir();

    // Rebuilds the rows (deferred while an icon is dragged).
    void isi(const BukuSihir& buku, const IsiHotbar& hotbar, int64_t sekarang_ms);
    bool tersingkir() const { return _tersingkir; }

    std::function<void(int slot)> saat_rapal;

    gui::VBox* baris() const { return _baris; }
    gui::Button* tombol_tutup() const { return _tutup; }
    // The row button of a slot, null when none.
    gui::Button* tombol_sihir(int slot) const;

protected:
    void _saat_tutup() override;

private:
    void _bangun();
    void _seret_mulai();
    void _kembali();

    const BukuSihir* _buku = nullptr;
    const IsiHotbar* _hotbar = nullptr;
    int64_t _sekarang = 0;
    gui::VBox* _baris = nullptr;
    gui::Button* _tutup = nullptr;
    JagaSeret _jaga;
    bool _tersingkir = false;
    bool _tertunda = false;
};

}  // namespace ui
