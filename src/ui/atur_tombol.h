// The on-screen editor of the HUD layout: a full-view layer over the HUD
// that takes every pointer event. A tap selects the smallest element under
// it, a drag moves it (snapping to the view, the other elements and the
// grid), the handles of the chat box and the hotbar resize them, the slider
// scales the selection. It works on a copy: nothing is written until
// "Save"; "Cancel" (and Escape) put back the layout it opened with.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "mesin/signal.h"
#include "ui/hud.h"
#include "ui/panel.h"

namespace gui {
class Button;
class Label;
class PanelContainer;
class Slider;
}  // namespace gui

namespace ui {

class AturTombol : public Panel {
public:
    static constexpr float JARAK_TEMPEL = 10.001f;  // snapping reach
    static constexpr float GRID = 16;
    static constexpr float PEGANGAN = 18;       // handle side
    static constexpr float JANGKAU_PEGANGAN = 30;

    explicit AturTombol(Hud& hud);

    void buka_editor();
    void simpan();
    void batal();
    void bawaan();
    void pilih(const std::string& kunci);
    const std::string& terpilih() const { return _pilih; }
    // Moves the selection by a pointer motion (snapping on top).
    void geser(mesin::Vec2 rel);
    // Percent of scale / 100, clamped to the layout's limits.
    void atur_skala(float s);
    // Resizes the chat box or the hotbar: arah picks the sides (-1 left or
    // top, 1 right or bottom, 0 that axis untouched).
    void ubah_ukuran(std::array<int, 2> arah, mesin::Vec2 rel);
    const Tata& kerja() const { return _kerja; }
    bool rata() const { return _rata; }
    bool grid() const { return _grid; }
    void set_rata(bool nyala);
    void set_grid(bool nyala);
    gui::PanelContainer* bilah() const { return _bilah; }
    gui::Label* label_nama() const { return _nama; }
    gui::Button* tombol_simpan() const { return _simpan; }
    gui::Button* tombol_batal() const { return _batal; }
    gui::Button* tombol_bawaan() const { return _bawaan; }
    // The guides of the last snap (x lines, y lines).
    const std::vector<float>& garis_x() const { return _garis_x; }
    const std::vector<float>& garis_y() const { return _garis_y; }
    // The handles of the selected resizable element, in the order
    // top-left, top, top-right, left, right, bottom-left, bottom, bottom-right.
    std::vector<mesin::Rect> pegangan() const;

    mesin::Signal<> selesai;
    // "Save" hands its copy here (the root saves and applies it).
    std::function<void(const Tata&)> simpan_tata;

protected:
    void _draw(mesin::Canvas& c) override;
    bool _gui_input(const mesin::InputEvent& e) override;
    void _saat_tutup() override;

private:
    void _terapkan();
    void _segarkan_bilah();
    mesin::Vec2 _tempel(const std::string& kunci);
    void _tata_bilah();
    std::optional<ElemenTata> _elemen(const std::string& kunci) const;

    Hud& _hud;
    Tata _awal, _kerja;
    std::string _pilih;
    mesin::Vec2 _mentah;
    mesin::Vec2 _ujung;  // the pointer's last position
    std::optional<std::array<int, 2>> _arah_ubah;  // a handle drag
    bool _seret = false;
    bool _selesai = false;  // closed by Save or Cancel
    int _jari = -1;         // the finger followed (-1 the mouse)
    bool _rata = true, _grid = false;
    std::vector<float> _garis_x, _garis_y;
    gui::PanelContainer* _bilah = nullptr;
    gui::Label* _nama = nullptr;
    gui::Slider* _ukuran = nullptr;
    gui::Label* _persen = nullptr;
    gui::Button* _tombol_rata = nullptr;
    gui::Button* _tombol_grid = nullptr;
    gui::Button* _bawaan = nullptr;
    gui::Button* _batal = nullptr;
    gui::Button* _simpan = nullptr;
};

}  // namespace ui
