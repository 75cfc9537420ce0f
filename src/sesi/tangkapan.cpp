/*
 * Reads the screenshot options and works through the pictures as a chain: a timer starts ambil,
 * which waits for the next draw, saves, and sets a timer for the following picture or quits the
 * app. The app is captured by reference in each link, so it must outlive the chain.
 */
#include "sesi/tangkapan.h"

#include <cstdlib>
#include <memory>

#include "mesin/app.h"
#include "mesin/log.h"
#include "mesin/timers.h"

namespace sesi {

namespace {
constexpr double JEDA_TANGKAPAN = 0.09;

bool ends_with(const std::string& s, const std::string& tail) {
    // The size test comes first because the unsigned subtraction would wrap around for a text
    // shorter than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A real number or a whole number, the whole text; false otherwise.
bool parse_real(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str() || *end != '\0') return false;
    out = v;
    return true;
}

bool parse_int(const std::string& s, int& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // Text after the number is refused. A number too big for long comes back as the type's limit,
    // which the range test also refuses, so the cast to int cannot lose digits.
    if (end == s.c_str() || *end != '\0' || v < -1000000 || v > 1000000) return false;
    out = (int)v;
    return true;
}

void ambil(mesin::App& app, std::string path, int shots, int k) {
    // The picture of the next frame drawn.
    app.after_next_draw([&app, path, shots, k](mesin::Canvas&) {
        std::string file = nama_tangkapan(path, shots, k);
        // A failed save only leaves out the log line; the chain goes on and still ends with the
        // quit.
        if (app.save_screenshot(file)) mesin::log_line("[shot] disimpan ke " + file);
        if (k + 1 < shots) {
            mesin::Timers::main().after(JEDA_TANGKAPAN, [&app, path, shots, k] { ambil(app, path, shots, k + 1); });
        } else {
            app.quit(0);
        }
    });
}
}  // namespace

OpsiTangkapan baca_opsi_tangkapan(const std::vector<std::string>& args) {
    OpsiTangkapan o;
    for (size_t i = 0; i < args.size(); ++i) {
        bool has_next = i + 1 < args.size();
        if (args[i] == "--shot" && has_next) {
            o.path = args[++i];
        } else if (args[i] == "--wait" && has_next) {
            double v;
            // A refused value keeps the default, and i stays put so that the next word is still
            // tried as an option.
            if (parse_real(args[i + 1], v) && v >= 0) { o.wait = v; ++i; }
        } else if (args[i] == "--shots" && has_next) {
            int v;
            if (parse_int(args[i + 1], v) && v >= 1) { o.shots = v; ++i; }
        }
    }
    return o;
}

std::string nama_tangkapan(const std::string& path, int shots, int k) {
    // Numbers start at 0: three shots to "a.png" give a_0.png, a_1.png and a_2.png, and "a" gives
    // a_0.png onwards.
    if (shots <= 1) return path;
    std::string suffix = "_";
    suffix += std::to_string(k);
    suffix += ".png";
    if (ends_with(path, ".png")) return path.substr(0, path.size() - 4) + suffix;
    return path + suffix;
}

void jadwalkan_tangkapan(mesin::App& app, const OpsiTangkapan& opsi) {
    if (opsi.path.empty()) return;
    std::string path = opsi.path;
    int shots = opsi.shots;
    mesin::Timers::main().after(opsi.wait, [&app, path, shots] { ambil(app, path, shots, 0); });
}

}  // namespace sesi
