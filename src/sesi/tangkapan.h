// The screenshot option of the command line: "--shot" PATH, with "--wait" S
// (seconds, default 12.0) and "--shots" N (default 1). After S seconds N
// pictures are taken 0.09 s apart, each of the next frame drawn; then the
// app quits.
#pragma once

#include <string>
#include <vector>

namespace mesin { class App; }

namespace sesi {

struct OpsiTangkapan {
    std::string path;   // empty: no screenshots
    double wait = 12.0;
    int shots = 1;
};

// Reads the screenshot options from the user arguments.
OpsiTangkapan baca_opsi_tangkapan(const std::vector<std::string>& args);

// The file of picture k: the path itself when one picture is taken, else the
// path with ".png" replaced by "_k.png" (appended when it has no ".png").
std::string nama_tangkapan(const std::string& path, int shots, int k);

// Schedules the pictures on the app's timers; nothing when path is empty.
void jadwalkan_tangkapan(mesin::App& app, const OpsiTangkapan& opsi);

}  // namespace sesi
