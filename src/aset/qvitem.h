// Item icons: the frames of "item.epf" in "misc.dat", each drawn with the
// palette that "item.tbl" (scrambled, optional) names for it, recoloured for
// a dye colour.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "aset/acak.h"
#include "aset/palet.h"
#include "aset/qvassets.h"
#include "mesin/texture.h"

namespace aset {

class QvItem {
public:
    // Numbers from here up are ground items: the same icon as number - BENDERA_TANAH.
    static constexpr int BENDERA_TANAH = 49152;
    static constexpr size_t REKAMAN_TBL = 40;

    explicit QvItem(std::filesystem::path folder);
    QvItem(std::filesystem::path folder, const KunciAcak& kunci);
    QvItem(const QvItem&) = delete;
    QvItem& operator=(const QvItem&) = delete;

    // Whether the reader has a palette to draw with.
    bool ok() const { return !_palet.empty(); }
    // The icon `nomor` in dye colour `warna`; null when it has no picture.
    std::shared_ptr<mesin::Texture> icon(int nomor, int warna = 0);

    int jumlah_ikon() const { return _epf.count; }
    int jumlah_palet() const { return (int)_palet.size(); }
    const std::vector<uint32_t>& tabel() const { return _tbl; }

    // The palette number of each icon from "item.tbl": the record count in
    // the group at byte 0, 40-byte records from byte 8, each with its
    // palette number in the group 8 bytes in. Stops at the first record
    // that does not fit whole.
    static std::vector<uint32_t> baca_tbl(std::span<const uint8_t> berkas, const KunciAcak& kunci);

private:
    QvAssets::Epf _epf;
    std::vector<Palet> _palet;
    std::vector<uint32_t> _tbl;
    std::map<std::pair<int, int>, std::shared_ptr<mesin::Texture>> _cache;
};

}  // namespace aset
