#include "ui/antarmuka_ui.h"

namespace ui {

bool AntarmukaUi::tutup_semua() {
    ++semua_ditutup;
    const bool ada = ada_terbuka || tukar_dengan.has_value();
    ada_terbuka = false;
    tukar_dengan.reset();
    return ada;
}

void AntarmukaUi::tutup_tukar() {
    ++tukar_ditutup;
    tukar_dengan.reset();
}

}  // namespace ui
