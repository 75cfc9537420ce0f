// The Pelwyn client.
#include <cstdio>
#include <string>
#include <vector>

#include "mesin/app.h"
#include "mesin/canvas.h"
#include "mesin/font.h"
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
    app.set_keep_screen_on(true);
    app.set_clear_color(mesin::colors::black);

    auto title = mesin::Font::interface_font(64);
    auto small = mesin::Font::interface_font(20);
    app.draw.connect([&](mesin::Canvas& c) {
        mesin::Vec2 size = app.logical_size();
        c.fill_rect({0, 0, size.x, size.y}, mesin::Color(0.07f, 0.09f, 0.13f));
        if (title) {
            mesin::Vec2 t = title->measure("Pelwyn");
            c.draw_text(*title, "Pelwyn", {(size.x - t.x) * 0.5f, size.y * 0.5f - t.y}, mesin::Color(1, 0.85f, 0.45f),
                        3, mesin::Color(0.2f, 0.1f, 0, 1));
        }
        if (small) {
            const char* line = "Starting...";
            mesin::Vec2 t = small->measure(line);
            c.draw_text(*small, line, {(size.x - t.x) * 0.5f, size.y * 0.5f + 16}, mesin::Color(0.8f, 0.8f, 0.85f));
        }
    });

    sesi::UnduhLangsung unduh(app, app.user_args());
    sesi::jadwalkan_tangkapan(app, sesi::baca_opsi_tangkapan(app.user_args()));
    return app.run();
}
