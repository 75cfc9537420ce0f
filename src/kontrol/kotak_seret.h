// A framed cell of the bag, spell list and hotbar: tapped, dragged onto
// another cell, or dragged away.
//
// The drag payload is a Muatan holding "jenis" (the payload kind) and
// "nomor" (the slot), merged with the cell's own `muatan` (whose fields win).
// A cell accepts a payload of its own kind from another slot (or whatever
// boleh_jatuh accepts), lit with SOROT while it hovers. `saat_dibuang` runs
// when the pointer is let go over nothing that takes the drop, never when
// the drag is cancelled (Escape).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "gui/containers.h"

namespace mesin {
class Texture;
}  // namespace mesin
namespace gui {
class TextureRect;
}  // namespace gui

namespace kontrol {

using Nilai = std::variant<int64_t, std::string>;
using Muatan = std::map<std::string, Nilai>;

// A field of a payload: its number (0 when absent or text) or text ("" when
// absent or a number).
int64_t angka(const Muatan& m, const std::string& kunci);
std::string teks(const Muatan& m, const std::string& kunci);

class KotakSeret : public gui::PanelContainer {
public:
    static constexpr mesin::Color SOROT{1.45f, 1.4f, 1.05f, 1};
    static constexpr double LAMA_SOROT = 0.12;
    static constexpr float JARAK_KETUK = 12.0f;

    KotakSeret();

    std::string jenis_muatan = "tas";
    int nomor = 0;
    bool ada_isi = false;
    Muatan muatan;

    std::function<void()> saat_ketuk;
    std::function<void(int dari)> saat_jatuh;
    std::function<void(const Muatan&)> saat_jatuh_data;
    std::function<bool(const Muatan&)> boleh_jatuh;
    std::function<void()> saat_seret_mulai;
    std::function<void()> saat_seret_selesai;
    std::function<void()> saat_dibuang;

    // The cell's picture (null: none).
    void set_gambar(std::shared_ptr<mesin::Texture> t);
    const std::shared_ptr<mesin::Texture>& gambar() const;
    gui::TextureRect* gambar_rect() const { return _gambar; }
    bool sedang_diseret() const { return _diseret; }
    bool disorot() const { return _sorot > 0; }
    // The payload a drag from this cell carries.
    Muatan muatan_seret() const;
    // Whether a payload may be dropped here.
    bool terima(const std::any& data) const;

protected:
    // The control that follows the pointer while dragging (sized as the
    // cell, centred on the pointer). A cell that shows more than its
    // picture (a spell icon) gives its own copy.
    virtual std::unique_ptr<gui::Control> _buat_pratinjau();
    bool _gui_input(const mesin::InputEvent& e) override;
    std::any _get_drag_data(mesin::Vec2) override;
    bool _can_drop_data(mesin::Vec2, const std::any& d) override;
    void _drop_data(mesin::Vec2, const std::any& d) override;
    void _process(double dt) override;

private:
    gui::TextureRect* _gambar;
    mesin::Vec2 _tekan;
    bool _ditekan = false;
    bool _diseret = false;
    double _sorot = 0;
};

}  // namespace kontrol
