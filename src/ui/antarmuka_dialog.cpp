// The NPC dialogs, menus and shops, the crafting panel.
#include "ui/antarmuka_ui.h"

namespace ui {

void AntarmukaUi::_pasang_dialog() {}

bool AntarmukaUi::_buka_panel_dialog(dunia::JenisPanel) { return false; }

}  // namespace ui
