// Time spent per named part of the frame loop ("world", "minimap", "net",
// "ui"), summed until the frame-time report takes the totals.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace aset {

class QvKinerja {
public:
    using Totals = std::vector<std::pair<std::string, int64_t>>;  // in the order parts first appeared

    // Adds microseconds to a part (frame loop only).
    static void tambah(std::string_view bagian, int64_t usec);
    // The totals since the last call; the totals start again from nothing.
    static Totals ambil();
};

}  // namespace aset
