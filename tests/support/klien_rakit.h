// The client put together as main() does it (the interface over the scene,
// input to the interface first, the world drawn under it), in the test
// driver's headless window, for tests that play a real local server.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "mesin/canvas.h"
#include "mesin/input.h"
#include "mesin/test_driver.h"
#include "sesi/adegan.h"
#include "ui/antarmuka_ui.h"

namespace uji {

// The window size PELWYN_GAMBAR_UKURAN=WxH asks for (pictures at a phone
// size), else the driver's default.
inline mesin::AppConfig ukuran_gambar() {
    mesin::AppConfig c = mesin::TestDriver::default_config();
    if (const char* uk = std::getenv("PELWYN_GAMBAR_UKURAN")) {
        int w = 0, h = 0;
        if (std::sscanf(uk, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
            c.width = w;
            c.height = h;
        }
    }
    return c;
}

// Makes the driver, the interface and the scene and wires them; false when
// the window could not be made. `gambar_dunia` off leaves the world undrawn.
inline bool rakit_klien(std::unique_ptr<mesin::TestDriver>& d, std::unique_ptr<ui::AntarmukaUi>& u,
                        std::unique_ptr<sesi::Adegan>& a,
                        const mesin::AppConfig& c = mesin::TestDriver::default_config(), bool gambar_dunia = true) {
    d = std::make_unique<mesin::TestDriver>(c);
    if (!d->ok()) return false;
    u = std::make_unique<ui::AntarmukaUi>();
    a = std::make_unique<sesi::Adegan>(*u, *u);
    d->app().frame.connect([&d, &a](double dt) {
        a->world().ukuran_layar = d->app().logical_size();
        a->frame(dt);
    });
    if (gambar_dunia) d->app().draw.connect([&a](mesin::Canvas& cv) { a->gambar(cv); });
    u->pasang(d->app());
    u->masukan_dunia.connect([&a](const mesin::InputEvent& e) { a->masukan(e); });
    return true;
}

}  // namespace uji
