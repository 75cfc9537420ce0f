/*
 * Turns a direction and a duration into one press, push and release of a finger on the movement
 * control. A frame handler waits until the scene is in the world, then a timer presses and pushes,
 * and a second timer lets go. The three callbacks share one Sentuh object but hold it weakly, so
 * its owner decides how long the script lives.
 */
#include "sesi/sentuh_uji.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "kontrol/joystick.h"
#include "mesin/app.h"
#include "mesin/log.h"
#include "mesin/test_driver.h"
#include "mesin/timers.h"
#include "sesi/adegan.h"
#include "ui/antarmuka_ui.h"

namespace sesi {

namespace {

constexpr double TUNGGU_SENTUH = 4.0;     // seconds after the world is entered
constexpr float DORONG = 80.0f;           // pixels from the control's middle
constexpr double DETIK_MAKS = 60.0;
constexpr int JARI = 0;

// Indexed by arah; y grows downwards, so {0, -1} is up.
const mesin::Vec2 LANGKAH[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

struct Sentuh {
    Sentuh(mesin::App& a, ui::AntarmukaUi& u, Adegan& g, OpsiSentuh o) : app(a), ui(u), adegan(g), opsi(o) {}
    mesin::App& app;
    ui::AntarmukaUi& ui;
    Adegan& adegan;
    OpsiSentuh opsi;
    mesin::ConnectionId frame = 0;
    bool dijadwalkan = false;
    mesin::Vec2 titik;

    // The app is held by reference and used here, so it has to outlive this object.
    ~Sentuh() { app.frame.disconnect(frame); }

    void catat(const char* apa) {
        const dunia::Petak& me = adegan.world().me;
        mesin::log_line(mesin::strf("[uji] sentuh gerak %s di %d,%d", apa, me.x, me.y));
    }
};

}  // namespace

OpsiSentuh baca_opsi_sentuh(const std::vector<std::string>& args) {
    OpsiSentuh o;
    for (size_t i = 0; i + 2 < args.size(); ++i) {
        if (args[i] != "--sentuh-gerak") continue;
        int d = -1;
        const std::string& a = args[i + 1];
        auto [p, ec] = std::from_chars(a.data(), a.data() + a.size(), d);
        const double s = std::atof(args[i + 2].c_str());
        // Malformed pairs are skipped and the last good one wins. atof gives 0 for text that is no
        // number, which !(s > 0) refuses along with NaN; 90 seconds become 60.
        if (ec != std::errc() || p != a.data() + a.size() || d < 0 || d > 3 || !(s > 0)) continue;
        o.arah = d;
        o.detik = std::min(s, DETIK_MAKS);
    }
    return o;
}

std::shared_ptr<void> jadwalkan_sentuh(mesin::App& app, ui::AntarmukaUi& ui, Adegan& adegan, const OpsiSentuh& opsi) {
    if (opsi.arah < 0) return nullptr;
    auto sentuh = std::make_shared<Sentuh>(app, ui, adegan, opsi);
    // A strong pointer in the frame handler would keep the object alive through its own
    // connection, and the destructor that disconnects it would never run.
    std::weak_ptr<Sentuh> lemah = sentuh;
    sentuh->frame = app.frame.connect([lemah](double) {
        auto t = lemah.lock();
        if (!t || t->dijadwalkan || !t->adegan.di_dunia()) return;
        // The handler stays connected and runs on each frame, so this flag is what keeps the touch
        // to a single one.
        t->dijadwalkan = true;
        mesin::Timers::main().after(TUNGGU_SENTUH, [lemah] {
            auto s = lemah.lock();
            if (!s || !s->ui.hud().kontrol()) return;
            // Measured at the press, not at scheduling, so the control's current place counts. A
            // middle of (100, 500) with direction 1 gives the point (180, 500).
            const mesin::Vec2 m = s->ui.hud().kontrol()->global_rect().center();
            s->titik = m + LANGKAH[s->opsi.arah] * DORONG;
            s->catat("tekan");
            mesin::push_touch(s->app, mesin::InputType::TouchDown, JARI, m);
            mesin::push_touch(s->app, mesin::InputType::TouchMotion, JARI, s->titik, s->titik - m);
            mesin::Timers::main().after(s->opsi.detik, [lemah] {
                auto l = lemah.lock();
                if (!l) return;
                mesin::push_touch(l->app, mesin::InputType::TouchUp, JARI, l->titik);
                l->catat("lepas");
            });
        });
    });
    return sentuh;
}

}  // namespace sesi
