// The frame-time report: every 5 seconds in which the player walked or a
// frame was slow, two log lines with the frame rate, the slowest frame, the
// engine's process time and draw calls, the time spent on the world's
// layers, the images built from the data files, the tile preparation
// backlog, memory, and the time per named part of the frame loop.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace protokol {
class QvClient;
}

namespace dunia {

class Dunia;
class GambarDunia;

// The engine's figures for the last frame; 0 where the platform has none.
struct AngkaMesin {
    double proses_usec = 0;
    int draw_call = 0;
    double render_cpu_ms = 0;
    double render_gpu_ms = 0;
    int64_t memori_texture = 0;  // bytes
    int64_t memori = 0;          // bytes
};

class Kinerja {
public:
    static constexpr double PERIODE = 5.0;        // seconds
    static constexpr double FRAME_LAMBAT = 0.025;  // seconds

    // Counts every world frame (the world's bookkeeping step) and adds the
    // network client's poll time as "net". `gambar` may be null.
    Kinerja(Dunia& dunia, protokol::QvClient& client, GambarDunia* gambar);
    ~Kinerja();
    Kinerja(const Kinerja&) = delete;
    Kinerja& operator=(const Kinerja&) = delete;

    // Where the engine's figures come from (default: the running app).
    void set_sumber(std::function<AngkaMesin()> sumber) { _sumber = std::move(sumber); }

    // One frame of `dt` seconds.
    void _catat_kinerja(double dt);

private:
    void _mulai_periode();

    Dunia& _dunia;
    GambarDunia* _gambar;
    std::function<AngkaMesin()> _sumber;
    bool _pertama = true;

    double _detik = 0;
    int64_t _frame = 0;
    double _terlama = 0;
    int _lambat = 0;
    double _proses_usec = 0;
    double _draw_call = 0;
    double _render_cpu_ms = 0;
    double _render_gpu_ms = 0;
    int64_t _gambar_awal = 0;
    int64_t _usec_gambar_awal = 0;

    std::vector<std::function<void()>> _putus;
};

}  // namespace dunia
