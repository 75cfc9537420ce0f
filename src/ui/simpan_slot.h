// Keeping one record per slot, for the root's kept records.
#pragma once

#include <map>
#include <optional>

#include "ui/antarmuka_ui.h"

namespace ui {

template <class M, class V>
void simpan_slot(M& peta, int slot, const std::optional<V>& nilai) {
    if (slot < 0 || slot >= BatasSimpanan::SLOT_MAKS) return;
    if (nilai) peta[slot] = *nilai;
    else peta.erase(slot);
}

}  // namespace ui
