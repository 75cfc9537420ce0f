// The drawn icons of the menu buttons, 40 x 40 in gold and dark brown:
// "orang" a person with a plus sign, "special" a five-pointed star,
// "perisai" a blue shield with a gold keyhole, "gembok" a padlock, "buku" a
// red and cream book with a bookmark, "pintu" a door with an arrow pointing
// out. An unknown kind draws nothing.
#pragma once

#include <string>

#include "gui/control.h"

namespace ui {

class IkonMenu : public gui::Control {
public:
    static constexpr float UKURAN = 40.0f;
    static constexpr mesin::Color EMAS{0.93f, 0.74f, 0.32f, 1};
    static constexpr mesin::Color COKLAT{0.27f, 0.16f, 0.07f, 1};

    explicit IkonMenu(std::string jenis = {});
    void set_jenis(std::string jenis) { _jenis = std::move(jenis); }
    const std::string& jenis() const { return _jenis; }

protected:
    mesin::Vec2 _minimum_size() const override { return {UKURAN, UKURAN}; }
    void _draw(mesin::Canvas& c) override;

private:
    std::string _jenis;
};

}  // namespace ui
