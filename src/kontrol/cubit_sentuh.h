// Two-finger pinch tracking: zoom factor, centre and pan of the first two
// fingers down. Fed with touch events by its owner (a map view).
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "mesin/geom.h"
#include "mesin/input.h"

namespace kontrol {

struct HasilCubit {
    float faktor = 1;     // distance now / distance at the last report
    mesin::Vec2 pusat;    // centre of the two fingers
    mesin::Vec2 geser;    // movement of the centre since the last report
};

class CubitSentuh {
public:
    // A touch press or release (other events are ignored).
    void sentuh(const mesin::InputEvent& e);
    // A touch drag: the pinch step, or nothing while fewer than two fingers
    // are down (or the finger is not known).
    std::optional<HasilCubit> seret(const mesin::InputEvent& e);
    int jumlah_jari() const { return (int)_jari.size(); }
    // Two fingers were down at some time since the first finger of this
    // gesture went down (tells the end of a pinch from a tap).
    bool pernah_cubit = false;

private:
    void _mulai();
    std::vector<std::pair<int, mesin::Vec2>> _jari;  // in the order they went down
    float _jarak = 0;
    mesin::Vec2 _pusat;
};

}  // namespace kontrol
