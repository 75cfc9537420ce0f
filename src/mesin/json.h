// The one place game code includes JSON from: nlohmann-json under our names,
// and a parse that reports failure as nullopt instead of throwing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace mesin {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;  // keeps object keys in file order

// The parsed document, or nullopt when the text is not valid JSON (including
// invalid UTF-8 inside strings). Never throws.
inline std::optional<Json> parse_json(std::string_view text) {
    Json j = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

inline std::optional<OrderedJson> parse_ordered_json(std::string_view text) {
    OrderedJson j = OrderedJson::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

// Text of a document. Invalid UTF-8 in strings is replaced by U+FFFD instead
// of throwing; indent < 0 gives one line.
template <typename J>
std::string dump_json(const J& j, int indent = -1) {
    return j.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace mesin
