// The records of the boards, groups and player lists, the target bar,
// pop-ups and screen texts.
#include "ui/antarmuka_ui.h"

namespace ui {

void AntarmukaUi::_pasang_sosial() {}

bool AntarmukaUi::_buka_panel_sosial(dunia::JenisPanel) { return false; }

void AntarmukaUi::update_grup(uint32_t id, const std::string&, int64_t hp, int64_t mp) {
    for (protokol::AnggotaGrup& a : _simpan.grup) {
        if (a.id != id) continue;
        a.hp = hp;
        a.mp = mp;
    }
}

}  // namespace ui
