// The on-screen direction pad: four arrow-shaped arms around a dead centre.
// Inside the dead centre the last direction is kept; a press in a corner of
// the square falls through to what lies below.
#pragma once

#include <array>
#include <vector>

#include "kontrol/joystick.h"

namespace kontrol {

class TombolArah : public KontrolArah {
public:
    static constexpr float SISI = 180.0f;
    static constexpr float LEBAR_LENGAN = 66.0f;
    static constexpr float TENGAH_MATI = 14.0f;
    static constexpr float CELAH = 12.0f;
    static constexpr float SUDUT_BULAT = 9.0f;
    static constexpr mesin::Color WARNA_ISI{0.2f, 0.12f, 0.06f, 0.92f};
    static constexpr mesin::Color WARNA_ISI_TEKAN{0.58f, 0.4f, 0.15f, 0.97f};
    static constexpr mesin::Color WARNA_TEPI{0.85f, 0.68f, 0.32f, 1};
    static constexpr mesin::Color WARNA_PANAH{1, 0.9f, 0.68f, 0.9f};
    static constexpr mesin::Color WARNA_PANAH_TEKAN{1, 1, 0.92f, 1};

    TombolArah();
    bool has_point(mesin::Vec2 local) const override;
    // Outline of the arm of a direction, relative to the centre.
    const std::vector<mesin::Vec2>& lengan(int arah) const { return _lengan[(size_t)arah & 3]; }

protected:
    void _nilai(mesin::Vec2 p) override;
    void _draw(mesin::Canvas& c) override;

private:
    std::array<std::vector<mesin::Vec2>, 4> _lengan;
    std::vector<mesin::Vec2> _tmp;  // reused while drawing
};

}  // namespace kontrol
