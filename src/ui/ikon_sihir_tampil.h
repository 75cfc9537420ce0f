// A spell icon as a control: paints the icon of `nama` in the largest
// centred square of its area. With a drag slot above 0 it can be dragged
// (onto the hotbar): the payload is {"jenis": "sihir", "nomor": slot} and a
// 56 x 56 copy of the icon follows the pointer.
#pragma once

#include <string>

#include "gui/control.h"

namespace ui {

class IkonSihirTampil : public gui::Control {
public:
    static constexpr float UKURAN_PRATINJAU = 56;
    static constexpr float ALFA_PRATINJAU = 0.85f;
    static constexpr const char* GRUP_PEGANGAN = "pegangan_seret";

    IkonSihirTampil();

    void set_nama(std::string nama);
    const std::string& nama() const { return _nama; }
    // 0: not draggable, and pointer input passes through.
    void set_slot_seret(int slot);
    int slot_seret() const { return _slot; }

    mesin::Signal<> seret_mulai;
    mesin::Signal<> seret_selesai;

protected:
    void _draw(mesin::Canvas& c) override;
    std::any _get_drag_data(mesin::Vec2) override;

private:
    std::string _nama;
    int _slot = 0;
    bool _diseret = false;
};

}  // namespace ui
