// The tool's own reading of the effect and item tables, used by the
// contact sheets and the tests to check what was written.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace data {

struct FrameEfekTerbaca {
    int frame = 0, waktu = 100;
    float alpha = 1;
};
struct EfekTerbaca {
    std::vector<FrameEfekTerbaca> frame;
    int loop_awal = -1, loop_akhir = -1;  // -1: none
};
// "effect.tbl": every group unscrambled, then the records parsed (the
// record whose stated count is 0 and the scan over empty entries included).
// Index 0 is the empty placeholder; effect n is index n.
std::vector<EfekTerbaca> baca_tabel_efek(std::span<const uint8_t> berkas);
// "item.tbl": the palette number of each icon.
std::vector<int> baca_tabel_item(std::span<const uint8_t> berkas);

}  // namespace data
