// The direction rule shared by the joystick and the direction pad.
#pragma once

#include "mesin/geom.h"

namespace kontrol {

// Directions: 0 up, 1 right, 2 down, 3 left, -1 none.
// A direction once taken holds until the other axis is 1.25 times larger,
// so a thumb on the diagonal does not flicker between two directions.
inline int pilih_arah(int sekarang, mesin::Vec2 v) {
    float ax = v.x < 0 ? -v.x : v.x, ay = v.y < 0 ? -v.y : v.y;
    auto datar = [&] { return v.x > 0 ? 1 : 3; };
    auto tegak = [&] { return v.y > 0 ? 2 : 0; };
    if (sekarang == 1 || sekarang == 3) return ax * 1.25f >= ay ? datar() : tegak();
    if (sekarang == 0 || sekarang == 2) return ay * 1.25f >= ax ? tegak() : datar();
    return ax > ay ? datar() : tegak();
}

}  // namespace kontrol
