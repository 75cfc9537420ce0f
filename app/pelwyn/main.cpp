// The Pelwyn client.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "mesin/app.h"
#include "mesin/canvas.h"
#include "mesin/input.h"
#include "sesi/adegan.h"
#include "sesi/sentuh_uji.h"
#include "sesi/tangkapan.h"
#include "ui/antarmuka_ui.h"

namespace {

// Starts the game client: it reads the command line, opens the application, joins scene and
// interface to it and runs the main loop. Requests for help or the version are answered before a
// window exists. In each frame the scene gets the current window size and advances, then draws the
// world, with the interface on top. Input takes the opposite way, through the interface first and
// on to the scene. Most options listed here are not read in this place but handed on to the scene
// and the schedulers through the application's user arguments.
void usage() {
    std::puts(
        "pelwyn [options]\n"
        "  --shot PATH   save a screenshot (PNG) after --wait seconds, then quit\n"
        "  --wait S      seconds before the first screenshot (default 12.0)\n"
        "  --size WxH    window size in screen points (default 1280x720)\n"
        "  --shots N     number of screenshots, 0.09 s apart (default 1)\n"
        "  --unduh URL   update the data folder from the data server at URL\n"
        "  --paksa-unduh update the data folder from the current data address\n"
        "  --login NAME PASS DIR [SERVER]  log in at once (SERVER: host:port)\n"
        "  --autowalk D  walk in direction D (0 up, 1 right, 2 down, 3 left) every frame\n"
        "  --say TEXT    at every entry: say TEXT after 3 s, attack 1 s later\n"
        "  --klik        click the nearest entity 4 s after entering\n"
        "  --klik-diri   click oneself after 4 s, then quit\n"
        "  --pakai SLOT  use the bag item in SLOT after 4 s\n"
        "  --serang      attack six times, 0.8 s apart, after 4 s\n"
        "  --buang SLOT  drop one of SLOT after 4 s, pick up 3 s later\n"
        "  --rapal SLOT  select the nearest entity after 4 s, cast SLOT on it 1.5 s later\n"
        "  --efek N      show effect N on oneself for 8 s, after 3 s\n"
        "  --pilih N     choose row N of the first dialog with N rows or more\n"
        "  --tas         open the bag 4 s after every entry\n"
        "  --daftar NAME PASS  register NAME with PASS\n"
        "  --panel NAME  open an interface panel\n"
        "  --sentuh-gerak D S  4 s after entering: push the movement control towards D by touch for S s\n"
        "  --version     the client's version\n"
        "  --help        this text");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const auto& a : args) {
        if (a == "--help" || a == "-h") {
            usage();
            return 0;
        }
        if (a == "--version") {
            std::printf("pelwyn %s%s\n", mesin::App::version().c_str(), mesin::App::is_dev_build() ? " (development build)" : "");
            return 0;
        }
    }
    mesin::AppConfig config;
    config.title = "Pelwyn";
    config.args = args;
    // The window size, for pictures at phone and tablet sizes.
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        int w = 0, h = 0;
        if (args[i] == "--size" && std::sscanf(args[i + 1].c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0 &&
            w <= 16384 && h <= 16384) {
            config.width = w;
            config.height = h;
        }
    }
    mesin::App app(config);
    if (!app.ok()) return 1;

    // The interface root outlives the scene, which holds it by reference.
    ui::AntarmukaUi antarmuka;
    // The one interface object fills both parameters. Being declared after it, the scene is
    // destroyed first, and the application last of all.
    sesi::Adegan adegan(antarmuka, antarmuka);
    dunia::Dunia& world = adegan.world();
    app.frame.connect([&](double dt) {
        // Set before the scene advances, so a resized window counts in the same frame.
        world.ukuran_layar = app.logical_size();
        adegan.frame(dt);
    });
    app.draw.connect([&](mesin::Canvas& c) {
        // The world once its map has cells; the interface draws over it.
        if (world.cells.jumlah() > 0) {
            adegan.gambar(c);
        } else {
            const mesin::Vec2 size = app.logical_size();
            // Until then a plain fill covers the whole window behind the interface.
            c.fill_rect({0, 0, size.x, size.y}, mesin::Color(0.07f, 0.09f, 0.13f));
        }
    });
    // Attached after the world's drawing, so the interface is drawn on top;
    // input reaches the interface first and only what it leaves reaches the world.
    antarmuka.pasang(app);
    antarmuka.masukan_dunia.connect([&](const mesin::InputEvent& e) { adegan.masukan(e); });

    // Comes after the handlers are connected, so what the start sets off finds them in place.
    adegan.mulai(app.user_args(), &app);
    adegan.pasang_pintasan(antarmuka, &app);
    sesi::jadwalkan_tangkapan(app, sesi::baca_opsi_tangkapan(app.user_args()));
    // The result is kept in a local variable, so it lives until the main loop has returned.
    auto sentuh = sesi::jadwalkan_sentuh(app, antarmuka, adegan, sesi::baca_opsi_sentuh(app.user_args()));
    // For the start-up benchmark: quit once the first frame is on the screen.
    if (std::getenv("PELWYN_KELUAR_FRAME_PERTAMA")) app.after_next_draw([&](mesin::Canvas&) { app.quit(); });
    return app.run();
}
