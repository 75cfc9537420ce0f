// Class icons: the frames of "icon.epf" in "bint2.dat", drawn with the first
// palette of "userlist.pal".
#pragma once

#include <filesystem>
#include <map>
#include <memory>

#include "aset/palet.h"
#include "aset/qvassets.h"
#include "mesin/texture.h"

namespace aset {

class QvIkonKelas {
public:
    explicit QvIkonKelas(const std::filesystem::path& folder);
    QvIkonKelas(const QvIkonKelas&) = delete;
    QvIkonKelas& operator=(const QvIkonKelas&) = delete;

    bool siap() const { return _siap; }
    // Class icon `nomor` (1-based: icon n is frame n - 1); null for 0 and
    // below, and for frames without a picture.
    std::shared_ptr<mesin::Texture> texture(int nomor);

private:
    bool _siap = false;
    QvAssets::Epf _epf;
    Palet _palet;
    std::map<int, std::shared_ptr<mesin::Texture>> _cache;
};

}  // namespace aset
