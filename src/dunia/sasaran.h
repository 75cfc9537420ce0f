// Targeting and pointer input: the world's handling of the input that no
// interface element took (taps and clicks on the map, dragging the camera,
// Escape), the attack that first turns to a target one step away, the
// target search that cycles through nearby monsters or characters, and the
// scripted click on the nearest entity.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "dunia/dunia.h"
#include "mesin/geom.h"
#include "mesin/input.h"

namespace dunia {

// What a target search looks for: creatures, or other players.
enum class JenisSasaran { MONSTER, KARAKTER };

class Sasaran {
public:
    static constexpr float BATAS_KETUK = 12.0f;  // a release closer than this to the press is a tap
    static constexpr int CARI_JANGKAUAN = 10;    // tiles, Chebyshev distance
    static constexpr double SIKLUS_JEDA = 4.0;   // seconds in which a repeated search moves on
    static constexpr int JARAK_KLIK_MAKS = 99;   // tiles, Manhattan distance

    Sasaran(Dunia& dunia, Antarmuka& ui, protokol::QvClient& client);

    // An input event the interface did not take; true when it was handled.
    bool masukan(const mesin::InputEvent& ev);

    // A tap on the map at a screen point: selects (and clicks) the first
    // entity on that tile, or clears the target.
    void _ketuk(mesin::Vec2 layar);
    // Attack: turns to a target one step away first, then attacks.
    void serang();
    // Target search: the nearest of the kind, then the next one while the
    // search is repeated within SIKLUS_JEDA.
    void cari_sasaran(JenisSasaran jenis);
    // Selects and clicks the nearest entity (scripted start-up).
    void klik_terdekat();

    bool dragging() const { return _dragging; }

private:
    Dunia& _dunia;
    Antarmuka& _ui;
    protokol::QvClient& _client;

    mesin::Vec2 _drag_awal;
    bool _dragging = false;
    mesin::Vec2 _drag_from;

    std::optional<JenisSasaran> _siklus_jenis;
    double _siklus_waktu = 0;
    std::vector<std::pair<int, uint32_t>> _calon;  // Manhattan distance, id (reused)
};

}  // namespace dunia
