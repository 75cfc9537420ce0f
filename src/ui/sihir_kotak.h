// The spell box: a drag cell (kontrol::KotakSeret, payload kind "sihir",
// number = the spell slot) showing the spell's icon, its short name under
// it, a small position number at the top left and, while the slot cools
// down, the aether overlay. The hotbar (87 pixels) and the character panel's
// spells tab (62 pixels, through KisiSihir) are made of them.
//
// An empty box shows "+" and cannot be dragged. The overlay is made on first
// need and afterwards only shown or hidden.
//
// KisiSihir is the spells tab's grid, a control for any parent: one box per
// learned spell in slot order, numbered by position; a tap casts, a box
// dropped onto another moves the spell between the slots, and a drag from it
// tells its owner when it starts and ends (the hotbar is lifted meanwhile so
// it can take the drop). A box has to be held before it drags inside a
// finger-scrolled list (hold-handle group).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/containers.h"
#include "kontrol/kotak_seret.h"
#include "mesin/signal.h"
#include "protokol/rekaman.h"

namespace gui {
class Label;
}

namespace ui {

class IkonSihirTampil;

// Calls its action once at the next end of any drag of the tree (a drop, a
// release on nothing, Escape), also when the drag's source went away
// meanwhile; a new `tunggu` replaces the pending one, and the guard's end
// forgets it.
class JagaSeret {
public:
    JagaSeret() = default;
    JagaSeret(const JagaSeret&) = delete;
    JagaSeret& operator=(const JagaSeret&) = delete;
    ~JagaSeret() { lepas(); }
    void tunggu(gui::Ui* ui, std::function<void()> aksi);
    void lepas();
    bool menunggu() const { return _ui != nullptr; }

private:
    gui::Ui* _ui = nullptr;
    mesin::ConnectionId _id = 0;
};

class KotakSihir : public kontrol::KotakSeret {
public:
    static constexpr float UKURAN_HOTBAR = 87, UKURAN_TAB = 62;
    static constexpr const char* PEGANGAN_TAHAN = "pegangan_tahan";
    static constexpr mesin::Color WARNA_JEDA{1, 0.9f, 0.6f, 1};

    explicit KotakSihir(float ukuran);

    // Fills the box from the spell of a slot (null or slot 0: empty).
    void isi(int slot, const protokol::InfoSihir* s);
    // The small number at the top left.
    void set_nomor_teks(const std::string& teks);
    // Seconds of cool-down shown over the box; 0 hides the overlay.
    void set_jeda(int64_t detik);
    void set_ukuran(float ukuran);

    const std::string& nama_sihir() const { return _nama; }
    gui::Label* label_nama() const { return _label_nama; }
    gui::Label* label_nomor() const { return _label_nomor; }
    // The overlay's text, null before it was first needed.
    gui::Label* label_jeda() const { return _label_jeda; }
    bool jeda_tampil() const;

protected:
    std::unique_ptr<gui::Control> _buat_pratinjau() override;

private:
    IkonSihirTampil* _ikon = nullptr;
    gui::Control* _lapis = nullptr;
    gui::Label* _label_nama = nullptr;
    gui::Label* _label_nomor = nullptr;
    gui::PanelContainer* _jeda = nullptr;
    gui::Label* _label_jeda = nullptr;
    std::string _nama;
};

class KisiSihir : public gui::GridContainer {
public:
    explicit KisiSihir(int kolom = 6);

    // Rebuilds the boxes from the spell book (drag in progress: deferred
    // until it ends, so the dragged box is not freed under the pointer).
    void isi(const std::map<int, protokol::InfoSihir>& sihir);
    const std::vector<KotakSihir*>& kotak() const { return _kotak; }

    std::function<void(int slot)> saat_ketuk;          // cast (an empty slot opens the spell panel)
    std::function<void(int dari, int ke)> saat_pindah;  // a box dropped onto another
    mesin::Signal<> seret_mulai;
    mesin::Signal<> seret_selesai;

private:
    void _bangun();

    std::vector<KotakSihir*> _kotak;
    std::map<int, protokol::InfoSihir> _sihir;
    JagaSeret _jaga;
    bool _diseret = false;
    bool _tertunda = false;
};

}  // namespace ui
