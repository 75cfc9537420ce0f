// Contact sheets of a written data folder, drawn through the client's own
// readers: tiles, character parts, creatures, the mount, effects, items,
// legend marks and class icons, saved as PNG.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace data {

// Writes the sheets into `keluar`; the paths written (empty on failure).
std::vector<std::string> tulis_lembar(const std::filesystem::path& data, const std::filesystem::path& keluar);

}  // namespace data
