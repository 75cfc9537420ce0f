/*
 * Draws a spell icon as a control and lets a drag carry its slot number. set_slot_seret decides
 * whether the control takes the pointer at all; _get_drag_data then builds the preview and the
 * payload and raises seret_mulai, and the drag_ended handler closes the pair with seret_selesai.
 * The control and its preview both paint through the shared IKON_SIHIR.
 */
#include "ui/ikon_sihir_tampil.h"

#include <algorithm>

#include "kontrol/kotak_seret.h"
#include "ui/ikon_sihir.h"

namespace ui {

namespace {
// The dragged copy: the same icon, drawn at the preview size.
class PratinjauSihir : public gui::Control {
public:
    explicit PratinjauSihir(std::string nama) : _nama(std::move(nama)) { mouse_filter = gui::MouseFilter::Ignore; }

protected:
    void _draw(mesin::Canvas& c) override { IKON_SIHIR.gambar(c, {0, 0, size().x, size().y}, _nama); }

private:
    std::string _nama;
};
}  // namespace

IkonSihirTampil::IkonSihirTampil() {
    mouse_filter = gui::MouseFilter::Ignore;
    drag_ended.connect([this](bool) {
        // _diseret is set by _get_drag_data alone, so seret_selesai answers only a drag begun on
        // this icon.
        if (!_diseret) return;
        _diseret = false;
        seret_selesai.emit();
    });
    resized.connect([this] { queue_redraw(); });
}

void IkonSihirTampil::set_nama(std::string nama) {
    if (nama == _nama) return;
    _nama = std::move(nama);
    queue_redraw();
}

void IkonSihirTampil::set_slot_seret(int slot) {
    _slot = std::max(0, slot);
    if (_slot > 0) {
        mouse_filter = gui::MouseFilter::Stop;
        add_to_group(GRUP_PEGANGAN);
    } else {
        mouse_filter = gui::MouseFilter::Ignore;
        remove_from_group(GRUP_PEGANGAN);
    }
}

void IkonSihirTampil::_draw(mesin::Canvas& c) {
    if (_nama.empty()) return;
    float s = std::min(size().x, size().y);
    if (s <= 0) return;
    // An 80 x 56 area gives s = 56 and the corner (12, 0).
    IKON_SIHIR.gambar(c, {(size().x - s) * 0.5f, (size().y - s) * 0.5f, s, s}, _nama);
}

std::any IkonSihirTampil::_get_drag_data(mesin::Vec2) {
    if (_slot <= 0) return {};
    auto p = std::make_unique<PratinjauSihir>(_nama);
    p->set_size({UKURAN_PRATINJAU, UKURAN_PRATINJAU});
    // Half the size back, (-28, -28), centres the preview on its origin.
    p->set_position({-UKURAN_PRATINJAU * 0.5f, -UKURAN_PRATINJAU * 0.5f});
    p->set_modulate(mesin::Color(1, 1, 1, ALFA_PRATINJAU));
    set_drag_preview(std::move(p));
    _diseret = true;
    seret_mulai.emit();
    kontrol::Muatan m;
    m["jenis"] = std::string("sihir");
    m["nomor"] = (int64_t)_slot;
    return std::any(m);
}

}  // namespace ui
