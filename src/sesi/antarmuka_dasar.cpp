/*
 * Each closing call raises its own counter, then empties the shared tukar_dengan.
 */
#include "sesi/antarmuka_dasar.h"

namespace sesi {

void AntarmukaDasar::tutup_semua() {
    ++semua_ditutup;
    tukar_dengan.reset();
}

void AntarmukaDasar::tutup_tukar() {
    ++tukar_ditutup;
    tukar_dengan.reset();
}

}  // namespace sesi
