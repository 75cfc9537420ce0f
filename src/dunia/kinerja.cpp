/*
 * Adds up frame figures over a period and, when the period ends, either logs them or drops them.
 * The world's per-frame signal drives `_catat_kinerja`, while named durations gather in
 * `aset::QvKinerja` and image counters in `aset::QvAssets`. Each period closes in
 * `_mulai_periode`, which clears the sums and notes new starting values for the counters.
 */
#include "dunia/kinerja.h"

#include <algorithm>
#include <string>

#include "aset/qvassets.h"
#include "aset/qvkinerja.h"
#include "dunia/dunia.h"
#include "dunia/gambar_dunia.h"
#include "mesin/app.h"
#include "mesin/log.h"
#include "mesin/texture.h"
#include "protokol/net.h"

namespace dunia {

namespace {

constexpr double MB = 1048576.0;

// The running app's figures. The platform layer measures no render times: those stay 0.
AngkaMesin angka_app() {
    AngkaMesin a;
    // Without a running app the process time and draw calls keep their zero defaults; the memory
    // figures come from static calls and are filled in either way.
    if (const mesin::App* app = mesin::App::current()) {
        a.proses_usec = app->stats().process_usec;
        a.draw_call = app->stats().draw_calls;
    }
    a.memori_texture = mesin::Texture::memory_bytes();
    a.memori = mesin::App::memory_bytes();
    return a;
}

}  // namespace

Kinerja::Kinerja(Dunia& dunia, protokol::QvClient& client, GambarDunia* gambar)
    : _dunia(dunia), _gambar(gambar), _sumber(angka_app) {
    const mesin::ConnectionId dunia_id = dunia.langkah_kinerja.connect([this](double dt) { _catat_kinerja(dt); });
    // The disconnect functions hold the world and the client by reference and run in the
    // destructor, so both must outlive this object.
    _putus.push_back([&dunia, dunia_id] { dunia.langkah_kinerja.disconnect(dunia_id); });
    const mesin::ConnectionId net_id =
        client.waktu_poll.connect([](int64_t usec) { aset::QvKinerja::tambah("net", usec); });
    _putus.push_back([&client, net_id] { client.waktu_poll.disconnect(net_id); });
    _mulai_periode();
}

Kinerja::~Kinerja() {
    for (auto& f : _putus) f();
}

void Kinerja::_mulai_periode() {
    _detik = 0;
    _frame = 0;
    _terlama = 0;
    _lambat = 0;
    _proses_usec = 0;
    _draw_call = 0;
    _render_cpu_ms = 0;
    _render_gpu_ms = 0;
    _dunia.kin_gerak = false;
    // The shared counters are not reset, only their values noted: 120 now and 150 at the end of
    // the period are reported as 30 new images.
    _gambar_awal = aset::QvAssets::gambar_dibuat.load();
    _usec_gambar_awal = aset::QvAssets::usec_gambar.load();
    if (_gambar) _gambar->ambil_waktu();
}

void Kinerja::_catat_kinerja(double dt) {
    _detik += dt;
    ++_frame;
    _terlama = std::max(_terlama, dt);
    if (dt > FRAME_LAMBAT) ++_lambat;
    // A source set to an empty function gives zeros here; calling it would throw.
    const AngkaMesin a = _sumber ? _sumber() : AngkaMesin{};
    _proses_usec += a.proses_usec;
    _draw_call += a.draw_call;
    // Render times count from the frame after measuring was switched on.
    if (!_pertama) {
        _render_cpu_ms += a.render_cpu_ms;
        _render_gpu_ms += a.render_gpu_ms;
    }
    _pertama = false;
    // The period ends with the first frame that reaches 5 seconds, so it can run longer; the frame
    // rate therefore divides by `_detik` and not by PERIODE.
    if (_detik < PERIODE) return;

    // Turns sums into values per frame: 1,500,000 usec over 300 frames gives 1500 ms / 300 = 5.0
    // ms.
    const double f = (double)std::max<int64_t>(1, _frame);
    if (_dunia.kin_gerak || _lambat > 0) {
        const WaktuGambar w = _gambar ? _gambar->ambil_waktu() : WaktuGambar{};
        const int antre = _gambar ? (int)_gambar->antre_tile().size() : 0;
        // Both memory figures are those of the period's last frame, not averages.
        mesin::log_line(mesin::strf(
            "[kinerja] %.0f fps, frame terlama %.0f ms, lambat(>25ms) %d, proses %.1f ms/frame, draw call "
            "%.0f/frame, gambar dunia %.1f ms/frame (lantai %.1f, bayangan %.1f), gambar baru %d (%.0f ms), "
            "antre tile %d, memori texture %.0f MB, memori %.0f MB",
            _frame / _detik, _terlama * 1000.0, _lambat, _proses_usec / 1000.0 / f, _draw_call / f,
            w.dunia / 1000.0 / f, w.lantai / 1000.0 / f, w.bayangan / 1000.0 / f,
            (int)(aset::QvAssets::gambar_dibuat.load() - _gambar_awal),
            (aset::QvAssets::usec_gambar.load() - _usec_gambar_awal) / 1000.0, antre, a.memori_texture / MB,
            a.memori / MB));
        std::string rincian;
        for (const auto& [nama, usec] : aset::QvKinerja::ambil()) {
            rincian += nama;
            rincian += mesin::strf(" %.1f, ", usec / 1000.0 / f);
        }
        mesin::log_line(mesin::strf("[kinerja] rincian ms/frame: %srender cpu %.1f, render gpu %.1f", rincian.c_str(),
                                    _render_cpu_ms / f, _render_gpu_ms / f));
    } else {
        aset::QvKinerja::ambil();
    }
    _mulai_periode();
}

}  // namespace dunia
