// The silhouettes of the empty equipment boxes: a picture drawn on a 40 x 40
// design grid, scaled by min(width, height) / 40 x 0.7 and centred, in
// brown. Kinds: "wajah" face, "helm" helmet, "mahkota" crown, "pedang"
// sword, "baju" shirt, "perisai" kite shield, "sarung" glove, "bintang"
// star, "mantel" coat, "jubah" robe, "kalung" necklace, "sepatu" boots; any
// other kind draws nothing.
#pragma once

#include <string>

#include "gui/control.h"

namespace ui {

class IkonSlot : public gui::Control {
public:
    static constexpr mesin::Color WARNA{0.5f, 0.35f, 0.15f, 0.85f};
    static constexpr float GRID = 40, SKALA = 0.7f;

    explicit IkonSlot(std::string jenis = {});
    const std::string& jenis() const { return _jenis; }
    // Whether the kind has a drawing.
    static bool dikenal(const std::string& jenis);

protected:
    void _draw(mesin::Canvas& c) override;

private:
    std::string _jenis;
};

}  // namespace ui
