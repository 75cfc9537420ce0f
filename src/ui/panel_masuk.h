// The login panel: the card with the character name, the password (hidden)
// and the "Login" button at the bottom centre, with its message line, and
// "BACK" at the top left (to the front panel) over the backdrop. The
// button and Enter in the password field hand both texts to the root's
// login glue; the password is never kept here after that.
#pragma once

#include <functional>
#include <string>

#include "ui/panel.h"
#include "ui/ui_gaya.h"

namespace gui {
class Button;
class Label;
class LineEdit;
class PanelContainer;
}  // namespace gui

namespace ui {

class AngkatPapanKetik;

class PanelMasuk : public Panel {
public:
    static constexpr float SKALA_KARTU = 0.7f;
    static constexpr float SKALA_KARTU_HP = 0.7f * 1.25f;
    static constexpr float JARAK_BAWAH = 24.0f;

    PanelMasuk();
    // Name and password, when the player asks to log in.
    std::function<void(const std::string&, const std::string&)> masuk;
    std::function<void()> kembali;
    void set_pesan(const std::string& teks);
    const std::string& pesan() const;
    void set_nama(const std::string& nama);
    void tata_letak(ModeTampilan mode) override;
    void bersihkan_sesi() override;

    gui::LineEdit* isian_nama() const { return _nama; }
    gui::LineEdit* isian_sandi() const { return _sandi; }
    gui::Button* tombol_masuk() const { return _tombol; }
    gui::Label* label_pesan() const { return _pesan; }
    gui::PanelContainer* kartu() const { return _kartu; }
    gui::Button* tombol_back() const { return _kembali; }
    // Raises the card above the on-screen keyboard while a field has the focus.
    AngkatPapanKetik* angkat() const { return _angkat; }
    // Fills both fields (the development build's automatic login).
    void set_sandi(const std::string& sandi);

private:
    void _kirim();
    gui::PanelContainer* _kartu = nullptr;
    gui::LineEdit* _nama = nullptr;
    gui::LineEdit* _sandi = nullptr;
    gui::Button* _tombol = nullptr;
    gui::Label* _pesan = nullptr;
    gui::Button* _kembali = nullptr;
    AngkatPapanKetik* _angkat = nullptr;
    float _skala = SKALA_KARTU;
};

}  // namespace ui
