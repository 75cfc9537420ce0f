/*
 * Turns typed values and whole settings texts into their written form and back, and makes each
 * change to the file as a load, an edit and a full rewrite under one mutex. A text is cut into
 * lines, a cursor walks each line, and the first reason for failure it records goes up to
 * parse_settings, which adds the line number. A file that does not parse is renamed during the
 * load, so even a plain read can change the disk. Writer and reader must stay in step: whatever
 * set() writes is parsed again by the next read.
 */
#include "mesin/settings.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#include "mesin/files.h"
#include "mesin/log.h"

namespace fs = std::filesystem;

namespace mesin {

namespace {

bool is_plain_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '-';
}

bool is_plain_name(std::string_view s) {
    // An empty name has to be quoted, because read_name refuses a plain name of no characters.
    if (s.empty()) return false;
    for (char c : s)
        if (!is_plain_char(c)) return false;
    return true;
}

// ---- Writing -------------------------------------------------------------

void write_quoted(std::string& out, std::string_view s) {
    static const char hex[] = "0123456789abcdef";
    out += '"';
    for (char ch : s) {
        // Taken as unsigned so that UTF-8 bytes from 0x80 up are not negative and do not pass the
        // test for control characters below.
        unsigned char c = (unsigned char)ch;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (c < 0x20 || c == 0x7f) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

// A name with a space, such as "hotbar Sri Ayu", must be quoted, since read_name ends a plain name
// at the first character outside the plain set.
void write_name(std::string& out, std::string_view name) {
    if (is_plain_name(name))
        out += name;
    else
        write_quoted(out, name);
}

void write_real(std::string& out, double d) {
    // The words for nan and the infinities are handled first and must match the ones read_word
    // knows.
    if (std::isnan(d)) {
        out += "nan";
        return;
    }
    if (std::isinf(d)) {
        out += d < 0 ? "-inf" : "inf";
        return;
    }
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, d);  // shortest text that reads back exactly
    std::string_view text(buf, (size_t)(res.ptr - buf));
    out += text;
    // Keeps the type through a round trip: 5.0 comes out of to_chars as "5", which would read back
    // as a whole number, so it becomes "5.0". A text like "1e+20" already reads as a real.
    if (text.find_first_of(".eE") == std::string_view::npos) out += ".0";
}

// std::visit picks the overload for the stored type, and the list overload calls back into this
// function, so the recursion goes as deep as the lists nest.
void write_value(std::string& out, const SettingsValue& v) {
    struct Visit {
        std::string& out;
        void operator()(const std::string& s) const { write_quoted(out, s); }
        void operator()(bool b) const { out += b ? "true" : "false"; }
        void operator()(int64_t n) const {
            char buf[32];
            auto res = std::to_chars(buf, buf + sizeof buf, n);
            out.append(buf, (size_t)(res.ptr - buf));
        }
        void operator()(double d) const { write_real(out, d); }
        void operator()(const SettingsValue::List& l) const {
            out += '[';
            for (size_t i = 0; i < l.size(); ++i) {
                if (i) out += ", ";
                write_value(out, l[i]);
            }
            out += ']';
        }
    };
    std::visit(Visit{out}, v.v);
}

// True when no list in v nests deeper than kMaxDepth (stops looking there).
bool depth_ok(const SettingsValue& v, int depth) {
    // Only lists add depth, so a text or number inside the innermost allowed list still passes.
    if (!v.is_list()) return true;
    // The same limit as in read_value, so a value that passes here can be read back. With depth
    // 199 this list is the 200th and is accepted; with depth 200 it is refused.
    if (depth + 1 > SettingsValue::kMaxDepth) return false;
    for (const SettingsValue& item : v.as_list())
        if (!depth_ok(item, depth + 1)) return false;
    return true;
}

// ---- Reading -------------------------------------------------------------

struct Reader {
    explicit Reader(std::string_view text) : s(text) {}

    // A view of text owned by the caller, which has to outlive the reader.
    std::string_view s;
    size_t i = 0;
    std::string err;

    bool at_end() const { return i >= s.size(); }
    // Gives '\0' at the end, which matches none of the characters callers look for, so they can
    // test the next character without checking for the end first.
    char peek() const { return i < s.size() ? s[i] : '\0'; }
    void skip_ws() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    }
    // The rest of the line is empty or a comment.
    bool at_line_end() {
        skip_ws();
        return at_end() || s[i] == '#' || s[i] == ';';
    }
    // Keeps the first reason, which comes from the innermost failure, and returns false so that
    // callers can write "return r.fail(...)".
    bool fail(const char* why) {
        if (err.empty()) err = why;
        return false;
    }
};

// Encodes one code point in one to four bytes, for example 0xE9 as C3 A9. Surrogates must be
// paired up or refused by the caller, as nothing here checks for them.
void append_utf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += (char)cp;
    } else if (cp < 0x800) {
        out += (char)(0xC0 | (cp >> 6));
        out += (char)(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += (char)(0xE0 | (cp >> 12));
        out += (char)(0x80 | ((cp >> 6) & 0x3F));
        out += (char)(0x80 | (cp & 0x3F));
    } else {
        out += (char)(0xF0 | (cp >> 18));
        out += (char)(0x80 | ((cp >> 12) & 0x3F));
        out += (char)(0x80 | ((cp >> 6) & 0x3F));
        out += (char)(0x80 | (cp & 0x3F));
    }
}

bool read_hex4(Reader& r, uint32_t& cp) {
    // i does not pass the end of s, so the subtraction cannot wrap, and the loop below can index
    // four characters without further checks.
    if (r.s.size() - r.i < 4) return r.fail("\\u tanpa empat angka heksadesimal");
    cp = 0;
    for (int k = 0; k < 4; ++k) {
        char c = r.s[r.i++];
        uint32_t d;
        if (c >= '0' && c <= '9') d = (uint32_t)(c - '0');
        else if (c >= 'a' && c <= 'f') d = (uint32_t)(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') d = (uint32_t)(c - 'A' + 10);
        else return r.fail("\\u tanpa empat angka heksadesimal");
        // Each digit shifts the earlier ones up by four bits: "00e9" runs through 0, 0, 14 and
        // 233.
        cp = cp * 16 + d;
    }
    return true;
}

// A quoted text; the reader stands on the opening quote.
bool read_quoted(Reader& r, std::string& out) {
    ++r.i;
    for (;;) {
        if (r.at_end()) return r.fail("teks tidak ditutup dengan tanda kutip");
        unsigned char c = (unsigned char)r.s[r.i++];
        if (c == '"') return true;
        // A raw tab is refused too; inside quotes it has to be written as \t.
        if (c < 0x20) return r.fail("karakter kendali di dalam teks");
        if (c != '\\') {
            out += (char)c;
            continue;
        }
        // Reached when a backslash is the last character of the line; without the test the next
        // read would go past the end.
        if (r.at_end()) return r.fail("teks tidak ditutup dengan tanda kutip");
        char e = r.s[r.i++];
        switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
            uint32_t cp;
            if (!read_hex4(r, cp)) return false;
            // A low surrogate can only follow a high one, so one that comes first is an error.
            if (cp >= 0xDC00 && cp <= 0xDFFF) return r.fail("\\u pengganti tanpa pasangan");
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                uint32_t lo;
                // The length is tested first, so both index reads stay inside the line.
                if (r.s.size() - r.i < 2 || r.s[r.i] != '\\' || r.s[r.i + 1] != 'u')
                    return r.fail("\\u pengganti tanpa pasangan");
                r.i += 2;
                if (!read_hex4(r, lo)) return false;
                if (lo < 0xDC00 || lo > 0xDFFF) return r.fail("\\u pengganti tanpa pasangan");
                // Joins the two halves, ten bits from each: D83D and DE00 give 0x10000 + 0xF400 +
                // 0x200 = 0x1F600.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
            }
            append_utf8(out, cp);
            break;
        }
        default: return r.fail("escape tidak dikenal di dalam teks");
        }
    }
}

// A section or key name: plain or quoted.
bool read_name(Reader& r, std::string& out) {
    if (r.peek() == '"') return read_quoted(r, out);
    size_t start = r.i;
    while (!r.at_end() && is_plain_char(r.s[r.i])) ++r.i;
    // No reason is recorded here, so parse_settings can tell from the empty err to use its own
    // wording for a section or a key.
    if (r.i == start) return false;
    out.assign(r.s.substr(start, r.i - start));
    return true;
}

// Reads an unquoted value: a fixed word or a number. The character that ends the word is left for
// the caller, so in "[1, 2]" the bracket after 2 is still there to close the list.
bool read_word(Reader& r, SettingsValue& out) {
    size_t start = r.i;
    while (!r.at_end()) {
        char c = r.s[r.i];
        // A comment sign ends the word without a space before it, so "5#x" gives 5.
        if (c == ' ' || c == '\t' || c == ',' || c == '[' || c == ']' || c == '"' || c == '#' || c == ';') break;
        ++r.i;
    }
    std::string_view w = r.s.substr(start, r.i - start);
    if (w.empty()) return r.fail("nilai tidak ada");
    if (w == "true") out = SettingsValue(true);
    else if (w == "false") out = SettingsValue(false);
    else if (w == "inf") out = SettingsValue(HUGE_VAL);
    else if (w == "-inf") out = SettingsValue(-HUGE_VAL);
    else if (w == "nan") out = SettingsValue(std::nan(""));
    else {
        // The characters alone decide the type: '.', 'e', 'E' or '+' makes a real, otherwise the
        // number is whole. So "1e5" is a real and "-5" an integer. Whether the order of the
        // characters makes sense is left to from_chars.
        bool real = false, digit = false;
        for (char c : w) {
            if (c >= '0' && c <= '9') digit = true;
            else if (c == '.' || c == 'e' || c == 'E' || c == '+') real = true;
            else if (c != '-') return r.fail("nilai tidak dikenal");
        }
        // Stops words such as "-" or "e", which hold number characters but no digit.
        if (!digit) return r.fail("nilai tidak dikenal");
        const char* first = w.data();
        const char* last = w.data() + w.size();
        if (real) {
            double d = 0;
            auto res = std::from_chars(first, last, d);
            if (res.ec == std::errc::result_out_of_range) return r.fail("angka di luar jangkauan");
            // from_chars stops at the first character it cannot use, so the end must be checked as
            // well: "1.2.3" stops at the second dot and is refused.
            if (res.ec != std::errc() || res.ptr != last) return r.fail("angka tidak sah");
            out = SettingsValue(d);
        } else {
            int64_t n = 0;
            auto res = std::from_chars(first, last, n);
            // A whole number beyond int64, such as 9223372036854775808, is an error and is not
            // turned into a real.
            if (res.ec == std::errc::result_out_of_range) return r.fail("angka di luar jangkauan");
            if (res.ec != std::errc() || res.ptr != last) return r.fail("angka tidak sah");
            out = SettingsValue(n);
        }
    }
    return true;
}

// One value; `depth` counts the lists around it.
bool read_value(Reader& r, SettingsValue& out, int depth) {
    r.skip_ws();
    if (r.at_end()) return r.fail("nilai tidak ada");
    char c = r.peek();
    if (c == '"') {
        std::string s;
        if (!read_quoted(r, s)) return false;
        out = SettingsValue(std::move(s));
        return true;
    }
    // These two tests give "[1, ]" and "[1,,2]" a clear reason; a comma before the closing bracket
    // is not allowed.
    if (c == ']') return r.fail("nilai tidak ada sebelum ']'");
    if (c == ',') return r.fail("nilai tidak ada sebelum ','");
    if (c != '[') return read_word(r, out);

    // Checked before going deeper, so the recursion is bounded whatever the text holds. The
    // outermost list is read with depth 0.
    if (depth + 1 > SettingsValue::kMaxDepth) return r.fail("daftar bersarang terlalu dalam");
    ++r.i;
    SettingsValue::List items;
    r.skip_ws();
    // The empty list needs its own path, because read_value would refuse the ']' as a missing
    // value.
    if (r.peek() == ']') {
        ++r.i;
        out = SettingsValue(std::move(items));
        return true;
    }
    for (;;) {
        SettingsValue item;
        if (!read_value(r, item, depth + 1)) return false;
        items.push_back(std::move(item));
        r.skip_ws();
        if (r.at_end()) return r.fail("daftar tidak ditutup dengan ']'");
        // Takes the separator as well, so after a comma the next round starts at the next item.
        char sep = r.s[r.i++];
        if (sep == ']') break;
        if (sep != ',') return r.fail("',' atau ']' diharapkan di dalam daftar");
    }
    out = SettingsValue(std::move(items));
    return true;
}

}  // namespace

// ---- SettingsValue ---------------------------------------------------------

const std::string& SettingsValue::as_text() const {
    // Returned by reference, so the fallback must outlive the call. Otherwise the reference points
    // into this value and lasts only as long as the stored text does.
    static const std::string empty;
    return is_text() ? std::get<std::string>(v) : empty;
}

double SettingsValue::as_real(double def) const {
    if (is_real()) return std::get<double>(v);
    // Whole numbers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
    if (is_int()) return (double)std::get<int64_t>(v);
    return def;
}

const SettingsValue::List& SettingsValue::as_list() const {
    // Static for the same reason as in as_text(): the caller gets a reference.
    static const List empty;
    return is_list() ? std::get<List>(v) : empty;
}

std::string SettingsValue::to_text() const {
    std::string out;
    write_value(out, *this);
    return out;
}

std::optional<SettingsValue> SettingsValue::parse(std::string_view text) {
    Reader r{text};
    SettingsValue out;
    if (!read_value(r, out, 0)) return std::nullopt;
    r.skip_ws();
    // The value must fill the whole text. Comments are not skipped here as they are on a file
    // line, so "1 # x" gives nullopt.
    if (!r.at_end()) return std::nullopt;
    return out;
}

// ---- Whole file ------------------------------------------------------------

std::string format_settings(const SettingsData& data) {
    // This heading is itself a comment line, which parse_settings skips, so it is written anew
    // each time and does not pile up.
    std::string out = "# Pengaturan Pelwyn: [bagian], lalu satu 'kunci = nilai' per baris.\n";
    // Both maps are sorted, so sections and keys come out in name order and not in the order they
    // had in the file. A section without keys still gets its heading.
    for (const auto& [section, keys] : data) {
        out += '\n';
        out += '[';
        write_name(out, section);
        out += "]\n";
        for (const auto& [key, value] : keys) {
            write_name(out, key);
            out += " = ";
            write_value(out, value);
            out += '\n';
        }
    }
    return out;
}

std::optional<SettingsData> parse_settings(std::string_view text, std::string* error) {
    // Skips a UTF-8 byte order mark, which would otherwise make the first line unreadable. The
    // length is tested before the bytes are compared.
    if (text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0) text.remove_prefix(3);
    SettingsData data;
    // Points into data. Adding further sections does not move the existing entries of a std::map,
    // so the pointer stays valid.
    SettingsSection* current = nullptr;
    int line_no = 0;
    size_t pos = 0;
    // Captures by reference, so the message carries the number of the line being read when it is
    // called.
    auto fail = [&](const std::string& why) -> std::optional<SettingsData> {
        if (error) *error = strf("baris %d: %s", line_no, why.c_str());
        return std::nullopt;
    };
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // A last line without a newline is still read, and a newline at the very end does not add
        // an empty line after it.
        pos = nl == std::string_view::npos ? text.size() : nl + 1;
        ++line_no;
        // Accepts lines that end in CR LF; the CR would otherwise count as leftover text.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        Reader r{line};
        r.skip_ws();
        if (r.at_end() || r.peek() == '#' || r.peek() == ';') continue;

        if (r.peek() == '[') {
            ++r.i;
            r.skip_ws();
            std::string name;
            if (!read_name(r, name)) return fail(r.err.empty() ? "nama bagian tidak sah" : r.err);
            r.skip_ws();
            if (r.peek() != ']') return fail("nama bagian tidak ditutup dengan ']'");
            ++r.i;
            if (!r.at_line_end()) return fail("sisa teks setelah nama bagian");
            // Creates the section or finds the earlier one, which is how repeated headings merge.
            current = &data[name];
            continue;
        }

        std::string key;
        if (!read_name(r, key)) return fail(r.err.empty() ? "nama kunci tidak sah" : r.err);
        r.skip_ws();
        if (r.peek() != '=') return fail("tanda '=' tidak ada");
        ++r.i;
        SettingsValue value;
        // read_value records a reason on each path that fails, so err is not empty here, unlike
        // after read_name.
        if (!read_value(r, value, 0)) return fail(r.err);
        if (!r.at_line_end()) return fail("sisa teks setelah nilai");
        if (!current) return fail("kunci sebelum bagian pertama");
        // emplace does not replace an existing key but reports it, which also catches a key
        // repeated under a second heading of the same section.
        if (!current->emplace(std::move(key), std::move(value)).second) return fail("kunci ganda");
    }
    return data;
}

// ---- SettingsFile ----------------------------------------------------------

struct SettingsFile::Loaded {
    // Left empty when the file is missing, unreadable or damaged; writable tells a caller whether
    // it may save over what is there.
    SettingsData data;
    bool writable = true;  // false: saving would destroy a file we could not read
};

SettingsFile::SettingsFile(fs::path path) : _path(std::move(path)) {}

// The caller must hold _mu. The mutex is not recursive, so the changing methods call this
// directly; going through load() would lock it twice.
SettingsFile::Loaded SettingsFile::_load_locked() {
    Loaded out;
    const std::string name = path_to_utf8(_path.filename());
    std::error_code ec;
    // Looks at the path itself without following a link, so a dangling link counts as present.
    // Only a path reported as not found gives an empty result here; any other status goes on to
    // the read.
    if (fs::symlink_status(_path, ec).type() == fs::file_type::not_found) return out;
    std::optional<std::string> text = read_text(_path);
    if (!text) {
        log_line("[pengaturan] tidak bisa membaca " + path_to_utf8(_path));
        // The contents are unknown, so later saves are blocked rather than replacing them with a
        // nearly empty file.
        out.writable = false;
        return out;
    }
    std::string why;
    if (std::optional<SettingsData> parsed = parse_settings(*text, &why)) {
        out.data = std::move(*parsed);
        return out;
    }
    log_line("[pengaturan] " + name + " " + why);
    fs::path aside = _path;
    // Adds to the file name instead of adding a path part: pengaturan.cfg becomes
    // pengaturan.cfg.rusak.
    aside += ".rusak";
    fs::rename(_path, aside, ec);
    std::error_code ignored;
    // A failed rename blocks saving only while the file is still there. If it has vanished in the
    // meantime, nothing is left to protect and the load counts as empty and writable.
    if (ec && fs::symlink_status(_path, ignored).type() != fs::file_type::not_found) {
        log_line("[pengaturan] berkas rusak " + name + " tidak bisa dipindahkan dan tidak akan ditimpa");
        out.writable = false;
        return out;
    }
    log_line("[pengaturan] berkas rusak, disimpan sebagai " + name + ".rusak");
    return out;
}

// Returns a snapshot: once the lock is released, another thread may change the file.
SettingsData SettingsFile::load() {
    std::lock_guard<std::mutex> lock(_mu);
    return _load_locked().data;
}

std::optional<SettingsValue> SettingsFile::get(std::string_view section, std::string_view key) {
    // Each call reads and parses the whole file, so code that needs many values does better with
    // one load().
    SettingsData data = load();
    auto s = data.find(section);
    if (s == data.end()) return std::nullopt;
    auto k = s->second.find(key);
    if (k == s->second.end()) return std::nullopt;
    // The map is local and about to go, so the value is moved out instead of copied.
    return std::move(k->second);
}

std::string SettingsFile::get_text(std::string_view section, std::string_view key, std::string_view def) {
    auto v = get(section, key);
    // as_text() takes no default, so the type is tested here; otherwise a number would give an
    // empty text instead of def.
    return v && v->is_text() ? v->as_text() : std::string(def);
}

bool SettingsFile::get_bool(std::string_view section, std::string_view key, bool def) {
    auto v = get(section, key);
    // A missing key and a value of another type both end in def, the second through as_bool().
    return v ? v->as_bool(def) : def;
}

int64_t SettingsFile::get_int(std::string_view section, std::string_view key, int64_t def) {
    auto v = get(section, key);
    return v ? v->as_int(def) : def;
}

double SettingsFile::get_real(std::string_view section, std::string_view key, double def) {
    auto v = get(section, key);
    return v ? v->as_real(def) : def;
}

SettingsValue::List SettingsFile::get_list(std::string_view section, std::string_view key, SettingsValue::List def) {
    auto v = get(section, key);
    // v is a local copy, so its list can be moved out.
    if (v && v->is_list()) return std::get<SettingsValue::List>(std::move(v->v));
    return def;
}

bool SettingsFile::set(std::string_view section, std::string_view key, const SettingsValue& value) {
    // Checked before anything is loaded. A value over the limit could be written but not read
    // back, and the next load would treat the whole file as damaged.
    if (!depth_ok(value, 0)) {
        // The views need not end in a zero byte, so the lengths are passed along with the
        // pointers.
        log_line(strf("[pengaturan] nilai %.*s / %.*s bersarang terlalu dalam, tidak disimpan", (int)section.size(),
                      section.data(), (int)key.size(), key.data()));
        return false;
    }
    // Held from the load to the write, so two threads cannot both start from the same contents and
    // lose one of the changes.
    std::lock_guard<std::mutex> lock(_mu);
    Loaded l = _load_locked();
    if (!l.writable) return false;
    // Creates the section when it is missing; this changes only the loaded copy until the write
    // below.
    SettingsSection& sec = l.data[std::string(section)];
    auto it = sec.find(key);
    // Compared as written, so 0.0 and -0.0 (equal as doubles) still count as a change.
    if (it != sec.end() && it->second.to_text() == value.to_text()) return true;
    sec.insert_or_assign(std::string(key), value);
    return write_file_atomic(_path, format_settings(l.data));
}

bool SettingsFile::erase(std::string_view section, std::string_view key) {
    std::lock_guard<std::mutex> lock(_mu);
    Loaded l = _load_locked();
    if (!l.writable) return false;
    auto s = l.data.find(section);
    // A section or key that is not there already meets the request, so the result is true and
    // nothing is written.
    if (s == l.data.end()) return true;
    auto k = s->second.find(key);
    if (k == s->second.end()) return true;
    s->second.erase(k);
    // Without this the file would keep a heading with no keys, and sections() would go on listing
    // it.
    if (s->second.empty()) l.data.erase(s);
    return write_file_atomic(_path, format_settings(l.data));
}

bool SettingsFile::set_section(std::string_view section, const SettingsSection& keys) {
    // Every value is checked before the load, so one that is too deep leaves the whole section as
    // it was.
    for (const auto& [key, value] : keys)
        if (!depth_ok(value, 0)) {
            log_line(strf("[pengaturan] nilai %.*s / %s bersarang terlalu dalam, tidak disimpan", (int)section.size(),
                          section.data(), key.c_str()));
            return false;
        }
    std::lock_guard<std::mutex> lock(_mu);
    Loaded l = _load_locked();
    if (!l.writable) return false;
    auto s = l.data.find(section);
    // An empty map means removal; assigning it would leave a bare heading in the file.
    if (keys.empty()) {
        if (s == l.data.end()) return true;
        l.data.erase(s);
    } else {
        // Replaces the old map, so keys missing from the new one are dropped. Unlike set(), this
        // writes even when nothing differs.
        l.data[std::string(section)] = keys;
    }
    return write_file_atomic(_path, format_settings(l.data));
}

std::vector<std::string> SettingsFile::sections() {
    std::vector<std::string> out;
    // The loop keeps the map returned by load() alive until it ends. Names come out sorted.
    for (const auto& entry : load()) out.push_back(entry.first);
    return out;
}

std::vector<std::string> SettingsFile::keys(std::string_view section) {
    std::vector<std::string> out;
    // Kept in a variable because the iterator from find() points into it.
    SettingsData data = load();
    auto s = data.find(section);
    // An unknown section gives an empty result, the same as a section without keys.
    if (s != data.end())
        for (const auto& entry : s->second) out.push_back(entry.first);
    return out;
}

SettingsFile& settings() {
    // A local static is built once even when several threads arrive together, so callers share one
    // object and with it one mutex. A second SettingsFile on the same path would have its own
    // mutex and would not wait for this one.
    static SettingsFile instance(user_data_dir() / "pengaturan.cfg");
    return instance;
}

}  // namespace mesin
