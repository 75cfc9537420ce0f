#include "aset/qvkinerja.h"

namespace aset {

namespace {
// Parts stay listed once seen, so adding never allocates after the first frames.
QvKinerja::Totals& totals() {
    static QvKinerja::Totals t;
    return t;
}
}  // namespace

void QvKinerja::tambah(std::string_view bagian, int64_t usec) {
    for (auto& [name, sum] : totals()) {
        if (name == bagian) {
            sum += usec;
            return;
        }
    }
    totals().emplace_back(std::string(bagian), usec);
}

QvKinerja::Totals QvKinerja::ambil() {
    Totals out;
    for (auto& [name, sum] : totals()) {
        if (sum != 0) out.emplace_back(name, sum);
        sum = 0;
    }
    return out;
}

}  // namespace aset
