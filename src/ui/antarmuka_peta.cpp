// The minimap in the HUD and the full map it opens.
#include "ui/antarmuka_ui.h"

#include "dunia/gambar_dunia.h"
#include "ui/hud.h"
#include "ui/minimap.h"
#include "ui/peta_penuh.h"

namespace ui {

void AntarmukaUi::_pasang_peta() {
    // The minimap's tap opens the full map.
    _peta_penuh = pasang_panel<PetaPenuh>();
    _peta_penuh->set_minimap(_hud->minimap());
    _hud->minimap()->tanda_warp = [this] { return _warp; };
    _hud->minimap()->diketuk.connect([this] { _peta_penuh->buka_peta(); });
}

void AntarmukaUi::pakai_peta(const dunia::Dunia* d, const dunia::GambarDunia* gambar) {
    _hud->minimap()->set_dunia(d, [gambar] { return gambar && gambar->tile_sedang_disiapkan(); });
    _peta_penuh->set_dunia(d);
}

void AntarmukaUi::_buka_peta() {
    if (!_di_dunia || !_peta_penuh->buka_peta()) _peta_tertunda = true;
}

void AntarmukaUi::_per_frame_peta() {
    if (_peta_tertunda && _di_dunia && _peta_penuh->buka_peta()) _peta_tertunda = false;
}

}  // namespace ui
