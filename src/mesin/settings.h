// The settings file: named sections of key = value lines, every value typed.
//
//   # '#' or ';' starts a comment, on its own line or after a value
//   [akun]
//   masuk_otomatis = false
//   nama = "Rahmat"
//   ["hotbar Sri Ayu"]
//   isi = [["sihir", 3], ["barang", "a"], []]
//   [suara]
//   volume = 0.5
//
// Values: texts in double quotes with JSON escapes (\" \\ \n \t \uXXXX ...;
// other bytes, UTF-8 included, are kept as they are), true / false, whole
// numbers (int64, no '.' or exponent), reals (always with '.', an exponent,
// or one of inf / -inf / nan; written in the shortest form that reads back
// bit-exact), and lists in brackets, mixed and nested. Section and key names
// are plain when they match [A-Za-z0-9_.-]+ and quoted texts otherwise. A
// section may appear more than once (its keys are merged); a key given twice
// in one section, a key before any section, or anything else that does not
// read marks the whole file as damaged. Comments are not kept when the file
// is written again.
//
// SettingsFile holds no copy: every read loads the file, and every change
// loads it, changes one value and writes the whole file back atomically. A
// damaged file is moved aside to "<name>.rusak" (replacing an older one) the
// first time it is read, and then counts as empty.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace mesin {

struct SettingsValue {
    using List = std::vector<SettingsValue>;
    using Variant = std::variant<std::string, bool, int64_t, double, List>;

    // Lists deeper than this are refused (on reading and by set()).
    static constexpr int kMaxDepth = 200;

    Variant v;

    // An empty list. Note that braces build lists: SettingsValue{5} is [5],
    // SettingsValue{} and a nested {} are [] — use SettingsValue(5) or = 5
    // for a single value, and parentheses for a copy.
    SettingsValue() : v(List{}) {}
    SettingsValue(const char* s) : v(std::string(s ? s : "")) {}
    SettingsValue(std::string s) : v(std::move(s)) {}
    SettingsValue(std::string_view s) : v(std::string(s)) {}
    SettingsValue(bool b) : v(b) {}
    // Every integer type except bool and the character types becomes int64
    // (unsigned values above INT64_MAX wrap).
    template <typename T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
                 !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t> &&
                 !std::is_same_v<T, wchar_t>)
    SettingsValue(T n) : v((int64_t)n) {}
    SettingsValue(double d) : v(d) {}
    SettingsValue(float f) : v((double)f) {}
    SettingsValue(List l) : v(std::move(l)) {}
    SettingsValue(std::initializer_list<SettingsValue> items) : v(List(items)) {}

    bool is_text() const { return std::holds_alternative<std::string>(v); }
    bool is_bool() const { return std::holds_alternative<bool>(v); }
    bool is_int() const { return std::holds_alternative<int64_t>(v); }
    bool is_real() const { return std::holds_alternative<double>(v); }
    bool is_list() const { return std::holds_alternative<List>(v); }

    // The text, or an empty text when this is not a text.
    const std::string& as_text() const;
    bool as_bool(bool def = false) const { return is_bool() ? std::get<bool>(v) : def; }
    // Only a whole number; a real (even 1.0) gives def.
    int64_t as_int(int64_t def = 0) const { return is_int() ? std::get<int64_t>(v) : def; }
    // A real, or a whole number converted to a real.
    double as_real(double def = 0.0) const;
    // The items, or an empty list when this is not a list.
    const List& as_list() const;

    // The value as it is written in the file, e.g. ["a", 1, 2.0].
    std::string to_text() const;
    // Reads one value written as in the file (surrounding spaces allowed).
    static std::optional<SettingsValue> parse(std::string_view text);

    // Same type and same value (1 and 1.0 differ; reals compare as doubles).
    bool operator==(const SettingsValue& o) const { return v == o.v; }
};

using SettingsSection = std::map<std::string, SettingsValue, std::less<>>;
using SettingsData = std::map<std::string, SettingsSection, std::less<>>;

// The whole file as text, and back. parse_settings gives nullopt for a damaged
// text, with the reason (and line) in *error when error is given.
std::string format_settings(const SettingsData& data);
std::optional<SettingsData> parse_settings(std::string_view text, std::string* error = nullptr);

class SettingsFile {
public:
    explicit SettingsFile(std::filesystem::path path);
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    const std::filesystem::path& path() const { return _path; }

    // Every section; empty when the file is missing, unreadable or damaged.
    SettingsData load();

    std::optional<SettingsValue> get(std::string_view section, std::string_view key);
    // The value when it has the type asked for (get_real also takes a whole
    // number), else def.
    std::string get_text(std::string_view section, std::string_view key, std::string_view def = {});
    bool get_bool(std::string_view section, std::string_view key, bool def = false);
    int64_t get_int(std::string_view section, std::string_view key, int64_t def = 0);
    double get_real(std::string_view section, std::string_view key, double def = 0.0);
    SettingsValue::List get_list(std::string_view section, std::string_view key, SettingsValue::List def = {});

    // Loads the file, sets one value, and writes the file back. False (file
    // untouched) when the value nests deeper than kMaxDepth, when the file
    // exists but can neither be read nor moved aside, or when writing fails.
    bool set(std::string_view section, std::string_view key, const SettingsValue& value);
    // Removes one key (and its section when that becomes empty). True when the
    // key is gone afterwards.
    bool erase(std::string_view section, std::string_view key);
    // Replaces a whole section with these keys in one write (an empty one
    // removes the section). False as for set().
    bool set_section(std::string_view section, const SettingsSection& keys);

    std::vector<std::string> sections();
    std::vector<std::string> keys(std::string_view section);

private:
    struct Loaded;
    Loaded _load_locked();

    std::filesystem::path _path;
    std::mutex _mu;  // one load-change-save at a time within this process
};

// The process-wide settings on user_data_dir() / "pengaturan.cfg"; the path is
// fixed at the first call.
SettingsFile& settings();

}  // namespace mesin
