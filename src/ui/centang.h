// The app's drawn check box: a cream box with a tick at the right end and an
// optional small label before it.
#pragma once

#include <string>

#include "gui/widgets.h"

namespace ui {

class Centang : public gui::Button {
public:
    Centang();
    explicit Centang(std::string label) : Centang() { set_label(std::move(label)); }
    void set_label(std::string l) { label = std::move(l); update_minimum_size(); }
    std::string label;
    mesin::Color warna_garis{0.3f, 0.18f, 0.06f, 1};
    mesin::Color warna_centang{0.62f, 0.08f, 0.05f, 1};
    static constexpr int UKURAN_LABEL = 11;

protected:
    mesin::Vec2 _minimum_size() const override;
    void _draw(mesin::Canvas& c) override;
};

}  // namespace ui
