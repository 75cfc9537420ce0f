// The Pelwyn client.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "mesin/app.h"
#include "mesin/canvas.h"
#include "mesin/font.h"
#include "mesin/input.h"
#include "sesi/adegan.h"
#include "sesi/tangkapan.h"
#include "sesi/unduh_langsung.h"

namespace {

void usage() {
    std::puts(
        "pelwyn [options]\n"
        "  --shot PATH   save a screenshot (PNG) after --wait seconds, then quit\n"
        "  --wait S      seconds before the first screenshot (default 12.0)\n"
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
    }
    mesin::AppConfig config;
    config.title = "Pelwyn";
    config.args = args;
    mesin::App app(config);
    if (!app.ok()) return 1;

    sesi::Adegan adegan;
    dunia::Dunia& world = adegan.world();
    app.input.connect([&](const mesin::InputEvent& e) { adegan.masukan(e); });
    app.frame.connect([&](double dt) {
        world.ukuran_layar = app.logical_size();
        adegan.frame(dt);
    });

    auto title = mesin::Font::interface_font(64);
    auto small = mesin::Font::interface_font(20);
    app.draw.connect([&](mesin::Canvas& c) {
        mesin::Vec2 size = app.logical_size();
        // The world once its map has cells, else the title screen.
        const bool ada_dunia = world.cells.jumlah() > 0;
        if (ada_dunia) adegan.gambar(c);
        else c.fill_rect({0, 0, size.x, size.y}, mesin::Color(0.07f, 0.09f, 0.13f));
        if (title && !ada_dunia) {
            mesin::Vec2 t = title->measure("Pelwyn");
            c.draw_text(*title, "Pelwyn", {(size.x - t.x) * 0.5f, size.y * 0.5f - t.y}, mesin::Color(1, 0.85f, 0.45f),
                        3, mesin::Color(0.2f, 0.1f, 0, 1));
        }
        if (small) {
            // The status line, else the last failure shown at the login panel.
            const ui::AntarmukaUi& ui = adegan.ui();
            std::string line = "Starting...";
            if (!ui.status.empty()) line = ui.status;
            else if (!ui.kegagalan.empty()) line = ui.kegagalan.back();
            mesin::Vec2 t = small->measure(line);
            // Over the world the status line sits at the top, outlined.
            if (ada_dunia)
                c.draw_text(*small, line, {(size.x - t.x) * 0.5f, 12}, mesin::Color(1, 1, 1), 2, mesin::Color(0, 0, 0, 0.8f));
            else
                c.draw_text(*small, line, {(size.x - t.x) * 0.5f, size.y * 0.5f + 16}, mesin::Color(0.8f, 0.8f, 0.85f));
        }
    });

    adegan.mulai(app.user_args(), &app);
    sesi::UnduhLangsung unduh(app, app.user_args());
    sesi::jadwalkan_tangkapan(app, sesi::baca_opsi_tangkapan(app.user_args()));
    // For the start-up benchmark: quit once the first frame is on the screen.
    if (std::getenv("PELWYN_KELUAR_FRAME_PERTAMA")) app.after_next_draw([&](mesin::Canvas&) { app.quit(); });
    return app.run();
}
