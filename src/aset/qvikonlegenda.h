// Legend marks: the frames of "symbols.epf" in "misc.dat", placed by their
// offset on a 12 x 12 square in the base palette recoloured for the mark.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <utility>

#include "aset/palet.h"
#include "aset/qvassets.h"
#include "mesin/texture.h"

namespace aset {

class QvIkonLegenda {
public:
    static constexpr int SISI = 12;

    explicit QvIkonLegenda(const std::filesystem::path& folder);
    QvIkonLegenda(const QvIkonLegenda&) = delete;
    QvIkonLegenda& operator=(const QvIkonLegenda&) = delete;

    bool siap() const { return _siap; }
    // Mark `nomor` (0-based frame) in colour `warna`; null when the frame
    // does not exist or has no picture.
    std::shared_ptr<mesin::Texture> texture(int nomor, int warna = 0);
    // The same picture as an image (not cached); empty when there is none.
    mesin::Image gambar(int nomor, int warna = 0) const;

private:
    bool _siap = false;
    QvAssets::Epf _epf;
    std::map<std::pair<int, int>, std::shared_ptr<mesin::Texture>> _cache;
};

}  // namespace aset
