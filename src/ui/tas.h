// The bag: the grid of item boxes (a control any panel can hold) and the bag
// panel that shows it framed.
//
// The grid shows a bag record it does not own (slot -> item, as the server
// reports it) and changes nothing in it: a box dragged onto another box
// only reports the move, and the server's slot reports bring the new state.
// Box i (from 0) shows slot i + 1; the boxes are brought to the bag size by
// adding or removing boxes at the end, never rebuilt as a whole.
//
// A refresh asked for while any drag is in progress waits until the drag
// has ended (a record arriving mid-drag must not change or remove the box
// under the finger, or the drop would be lost); an ended drag, dropped or
// cancelled, then applies it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gui/containers.h"
#include "kontrol/kotak_seret.h"
#include "protokol/rekaman.h"
#include "ui/panel.h"

namespace aset {
class QvItem;
}  // namespace aset
namespace gui {
class Button;
class Label;
}  // namespace gui

namespace ui {

inline constexpr int SLOT_TAS = 27;       // bag size when the server names none
inline constexpr int SLOT_TAS_MAKS = 52;  // the letters a..z, A..Z
// The bag size for the last stats record: `maks_tas` clamped to 1..52 when
// it is above 0, else 27.
int slot_tas(const protokol::Stats& s);

// An amount typed by the player: digits, optionally grouped by commas in
// threes ("12,500"), surrounding blanks ignored; above the largest number
// it saturates. None for anything else ("-5", "1.5", "", "1,5").
std::optional<int64_t> baca_jumlah(const std::string& teks);

using IsiTas = std::map<int, protokol::InfoBarang>;

// One box: the item picture and its amount at the lower right.
class KotakTas : public kontrol::KotakSeret {
public:
    KotakTas();
    gui::Label* label_jumlah() const { return _jumlah; }

private:
    gui::Label* _jumlah;
};

class KisiTas : public gui::GridContainer {
public:
    static constexpr int KOLOM = 9;
    static constexpr float JARAK = 6;
    static constexpr float SISI_PANEL = 52;  // the bag panel's boxes

    static constexpr float SISI_KARAKTER = 62;  // the character panel's bag tab
    // The group every box joins, for a grid inside a finger-scrolled list:
    // a box must then be held before it drags, and a short swipe scrolls.
    static constexpr const char* GRUP_TAHAN = "pegangan_tahan";

    // grup: a group each box joins ("" none).
    explicit KisiTas(float sisi = SISI_PANEL, std::string grup = "");

    // The bag shown (it outlives the grid) and the icon reader of the
    // login (asked at each refresh; none leaves the boxes blank).
    void set_sumber(const IsiTas* tas, std::function<aset::QvItem*()> ikon);
    // The bag size: boxes are added or removed at the end.
    void set_ukuran(int slot);
    // Fills every box from the bag (waits while a drag is in progress).
    void segarkan();

    // A tap on a box that holds an item: its slot.
    std::function<void(int slot)> saat_ketuk;
    // A box dropped onto another box of the bag.
    std::function<void(int dari, int ke)> saat_pindah;

    int ukuran() const { return (int)_kotak.size(); }
    KotakTas* kotak(int slot) const;
    bool ada_tertunda() const { return _tertunda; }

protected:
    void _process(double dt) override;

private:
    bool _sedang_seret() const;
    void _terapkan();
    void _isi(KotakTas& k);

    float _sisi;
    std::string _grup;
    const IsiTas* _tas = nullptr;
    std::function<aset::QvItem*()> _ikon;
    std::vector<KotakTas*> _kotak;
    int _ukuran = SLOT_TAS;
    bool _tertunda = false;
};

// The framed bag panel: title, grid, "Close"; a tap on the dimmer closes it.
class PanelTas : public Panel {
public:
    static constexpr float LEBAR = 560, TINGGI = 460;

    PanelTas();
    KisiTas& kisi() { return *_kisi; }
    gui::Button* tombol_tutup() const { return _tutup; }

protected:
    void _saat_buka() override;

private:
    KisiTas* _kisi;
    gui::Button* _tutup;
};

}  // namespace ui
