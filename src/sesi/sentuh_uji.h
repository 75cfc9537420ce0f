// The scripted touch of the command line: "--sentuh-gerak" D S. Once, 4 s
// after the world is first entered, a finger presses the middle of the
// movement control, pushes it 80 pixels towards direction D (0 up, 1 right,
// 2 down, 3 left) and lets go S seconds later. The touch goes through the
// system's own event path, so the interface and the world handle it as a
// player's. It prints "[uji] sentuh gerak ..." with the own tile at the
// press and at the release.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace mesin {
class App;
}
namespace ui {
class AntarmukaUi;
}

namespace sesi {

class Adegan;

struct OpsiSentuh {
    int arah = -1;  // -1: no scripted touch
    double detik = 0;
};

OpsiSentuh baca_opsi_sentuh(const std::vector<std::string>& args);

// Schedules the touch; nothing without the option. The returned object
// keeps it alive (and stops it when dropped).
std::shared_ptr<void> jadwalkan_sentuh(mesin::App& app, ui::AntarmukaUi& ui, Adegan& adegan, const OpsiSentuh& opsi);

}  // namespace sesi
