// The keyboard shortcuts, the HUD and its button editor.
#include "ui/antarmuka_ui.h"

namespace ui {

void AntarmukaUi::_pasang_hud() {}

bool AntarmukaUi::_buka_panel_hud(dunia::JenisPanel) { return false; }

}  // namespace ui
