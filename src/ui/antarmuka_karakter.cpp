// The character board, the character panel with its status and legend.
#include "ui/antarmuka_ui.h"

namespace ui {

void AntarmukaUi::_pasang_karakter() {}

bool AntarmukaUi::_buka_panel_karakter(dunia::JenisPanel) { return false; }

}  // namespace ui
