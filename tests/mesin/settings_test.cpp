/*
 * Checks the settings store from single values up to the file on disk, and a few JSON helpers at
 * the end. Values are written through one SettingsFile and read through another, so the text on
 * disk is what gets tested. The parser is run on hand-written and damaged text, and a file it
 * refuses must be moved aside and logged, after which reading starts from empty. Log output is
 * checked by capturing stdout around the calls that may write to it. The file tests share a
 * fixture that gives each its own folder.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "mesin/files.h"
#include "mesin/json.h"
#include "mesin/log.h"
#include "mesin/settings.h"

namespace fs = std::filesystem;

namespace mesin {
// Readable failure messages.
void PrintTo(const SettingsValue& v, std::ostream* os) { *os << v.to_text(); }
}  // namespace mesin

using namespace mesin;

namespace {

// Matched as a part of the output, because the line number of the damage is searched for
// separately.
const char kDamagedLine[] = "[pengaturan] berkas rusak, disimpan sebagai pengaturan.cfg.rusak";

// Gives each test an empty folder of its own, named by process id and a counter, so tests in one
// run and runs side by side do not share files. The settings file itself is not created, so a test
// starts in the missing-file state.
class SettingsTest : public testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> n{0};
        dir = fs::temp_directory_path() / strf("pelwyn-settings-%d-%d", (int)getpid(), n++);
        // A process id can come round again after a run that ended before its cleanup, so
        // leftovers are removed first.
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = dir / "pengaturan.cfg";
    }
    void TearDown() override {
        // With an error code, a failed cleanup is ignored instead of throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The suffix is added to the full name, giving pengaturan.cfg.rusak; replacing the extension
    // would give a different file.
    fs::path aside() const { return fs::path(path.string() + ".rusak"); }

    // All files a test makes lie below this folder, so removing it cleans up everything.
    fs::path dir;
    fs::path path;
};

// Gives the stored pattern of a double, which tells -0.0 from 0.0 where == does not.
uint64_t bits(double d) {
    uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

// Same type and value, reals bit for bit (so -0.0 differs from 0.0 and NaN matches NaN).
bool same(const SettingsValue& a, const SettingsValue& b) {
    // Comparing the held type first keeps 1 and 1.0 apart, and lets the branches below look at the
    // type of `a` alone.
    if (a.v.index() != b.v.index()) return false;
    if (a.is_real()) return bits(a.as_real()) == bits(b.as_real()) || (std::isnan(a.as_real()) && std::isnan(b.as_real()));
    if (a.is_list()) {
        if (a.as_list().size() != b.as_list().size()) return false;
        // Elements go through same() again, so reals inside nested lists are compared bit for bit
        // too.
        for (size_t i = 0; i < a.as_list().size(); ++i)
            if (!same(a.as_list()[i], b.as_list()[i])) return false;
        return true;
    }
    return a == b;
}

// Wraps the number 1 in `depth` lists: 0 gives a plain 1, 2 gives [[1]]. With kMaxDepth it is the
// deepest value that may be stored, with one more the first that is refused.
SettingsValue nested(int depth) {
    SettingsValue v(1);
    for (int i = 0; i < depth; ++i) v = SettingsValue::List{v};
    return v;
}

// An empty list inside depth - 1 more lists.
SettingsValue empty_nested(int depth) {
    SettingsValue v = SettingsValue::List{};
    // Counting starts at 1 because the innermost empty list is itself one level. The written form
    // is therefore `depth` opening brackets followed by as many closing ones.
    for (int i = 1; i < depth; ++i) v = SettingsValue::List{v};
    return v;
}

}  // namespace

// ---- Values ------------------------------------------------------------------

TEST(SettingsValueTest, ConstructorsAndAccessors) {
    EXPECT_TRUE(SettingsValue(5).is_int());
    EXPECT_TRUE(SettingsValue((uint8_t)200).is_int());
    EXPECT_EQ(SettingsValue((uint8_t)200).as_int(), 200);
    EXPECT_TRUE(SettingsValue(INT64_MIN).is_int());
    EXPECT_TRUE(SettingsValue(2.5f).is_real());
    // A string literal converts to bool more readily than to std::string in C++, so without a
    // constructor of its own "x" would become true.
    EXPECT_TRUE(SettingsValue("x").is_text());
    EXPECT_TRUE(SettingsValue(std::string("x")).is_text());
    EXPECT_TRUE(SettingsValue(true).is_bool());
    // A default value is an empty list, which is why {} inside a braced list stands for one.
    EXPECT_TRUE(SettingsValue().is_list());
    EXPECT_EQ((SettingsValue{5}).as_list().size(), 1u) << "braces build a list";

    EXPECT_EQ(SettingsValue(1.0).as_int(7), 7) << "a real is not a whole number, even 1.0";
    // Conversion goes one way: a whole number can be read as a real, but the line above shows that
    // a real is not read as a whole number.
    EXPECT_EQ(SettingsValue(3).as_real(), 3.0);
    EXPECT_EQ(SettingsValue("t").as_real(-1.0), -1.0);
    EXPECT_EQ(SettingsValue(1).as_bool(true), true);
    EXPECT_EQ(SettingsValue(3).as_text(), "");
    EXPECT_TRUE(SettingsValue("t").as_list().empty());

    // Equality takes the type into account, so a number differs from the same number as a real or
    // as text.
    EXPECT_NE(SettingsValue(1), SettingsValue(1.0));
    EXPECT_NE(SettingsValue("1"), SettingsValue(1));
    EXPECT_EQ((SettingsValue{1, "a", SettingsValue::List{}}), (SettingsValue{1, "a", {}}));
}

TEST(SettingsValueTest, WrittenForm) {
    // The text has to carry the type: 1.0 keeps its point so that it does not read back as a whole
    // number. Reals use the shortest digits that give the same double, hence 123456789012345680.0.
    // Control characters and 0x7f are escaped, while UTF-8 stays as it is.
    const struct {
        SettingsValue v;
        const char* text;
    } cases[] = {
        {SettingsValue(1), "1"},
        {SettingsValue(-42), "-42"},
        {SettingsValue(1.0), "1.0"},
        {SettingsValue(0.1), "0.1"},
        {SettingsValue(-0.0), "-0.0"},
        {SettingsValue(1e300), "1e+300"},
        {SettingsValue(123456789012345678.0), "123456789012345680.0"},
        {SettingsValue(std::numeric_limits<double>::infinity()), "inf"},
        {SettingsValue(-std::numeric_limits<double>::infinity()), "-inf"},
        {SettingsValue(std::nan("")), "nan"},
        {SettingsValue(true), "true"},
        {SettingsValue("a\"b\\c\n\t\x01\x7f \xc3\xbc"), "\"a\\\"b\\\\c\\n\\t\\u0001\\u007f \xc3\xbc\""},
        {SettingsValue{"sihir", 3, {}, {2.5}}, "[\"sihir\", 3, [], [2.5]]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.v.to_text(), c.text);
        std::optional<SettingsValue> back = SettingsValue::parse(c.text);
        ASSERT_TRUE(back) << c.text;
        // Uses same() because nan is not equal to itself and -0.0 would pass as 0.0.
        EXPECT_TRUE(same(*back, c.v)) << c.text;
    }
}

// ---- Round trips through the file ---------------------------------------------

TEST_F(SettingsTest, EveryTypeRoundTrips) {
    const double inf = std::numeric_limits<double>::infinity();
    // The controls entry gives its length of 7 because the text holds a zero byte, at which a
    // plain C string would end.
    const std::vector<std::pair<std::string, SettingsValue>> values = {
        {"quotes", SettingsValue("say \"hi\"")},
        {"backslashes", SettingsValue("C:\\dir\\ \\\"")},
        {"newlines", SettingsValue("a\nb\r\nc\n")},
        {"tabs", SettingsValue("\tx\t")},
        {"controls", SettingsValue(std::string("\x01\x1f\x7f\0end", 7))},
        {"unicode", SettingsValue("\xc3\x9cn\xc3\xaf\x63\xc3\xb8\x64\xc3\xa9 \xe2\x9c\x93 \xe6\x97\xa5\xe6\x9c\xac")},
        {"emoji", SettingsValue("\xf0\x9f\x8e\xae")},
        {"not_utf8", SettingsValue("\xff\xfe bytes")},
        {"empty", SettingsValue("")},
        {"syntax_inside", SettingsValue("] = [\"x\" # ; [akun]")},
        {"yes", SettingsValue(true)},
        {"no", SettingsValue(false)},
        {"zero", SettingsValue(0)},
        {"minus_one", SettingsValue(-1)},
        {"int_max", SettingsValue(INT64_MAX)},
        {"int_min", SettingsValue(INT64_MIN)},
        {"tenth", SettingsValue(0.1)},
        {"tiny", SettingsValue(-2.5e-300)},
        {"one_real", SettingsValue(1.0)},
        {"huge", SettingsValue(1e300)},
        {"neg_zero", SettingsValue(-0.0)},
        {"denormal", SettingsValue(5e-324)},
        {"big_whole_real", SettingsValue(123456789012345678.0)},
        {"max_real", SettingsValue(std::numeric_limits<double>::max())},
        {"inf", SettingsValue(inf)},
        {"minus_inf", SettingsValue(-inf)},
        {"nan", SettingsValue(std::nan(""))},
        {"nested", SettingsValue{{1, {2.5, "x"}}, {}, "a\"b"}},
        {"empty_list", SettingsValue::List{}},
        {"list_of_empty", SettingsValue{SettingsValue::List{}}},
        {"deepest", nested(SettingsValue::kMaxDepth)},
    };
    // A new SettingsFile for each value means that each write has to take over the earlier ones
    // from disk.
    for (const auto& [key, value] : values) ASSERT_TRUE(SettingsFile(path).set("s", key, value)) << key;

    SettingsFile reader(path);
    for (const auto& [key, value] : values) {
        std::optional<SettingsValue> got = reader.get("s", key);
        ASSERT_TRUE(got) << key;
        EXPECT_TRUE(same(*got, value)) << key << ": wrote " << value.to_text() << ", read " << got->to_text();
    }
    // The count shows that no extra key appeared, for instance from text with line breaks or
    // brackets inside.
    EXPECT_EQ(reader.keys("s").size(), values.size());
}

TEST_F(SettingsTest, OddSectionAndKeyNames) {
    // Each name serves once as a section and once as the key in the section before it, wrapping at
    // the end: the last section uses names[0]. The empty string is thus tested in both places.
    const std::vector<std::string> names = {
        "plain.name-1_X", "Sri Ayu", "with \"quotes\"", "[brackets]", "a = b", "# not a comment", "; nor this",
        "", " lead", "tab\there", "line\nbreak", "\xe6\x97\xa5\xe6\x9c\xac"};
    for (size_t i = 0; i < names.size(); ++i)
        ASSERT_TRUE(SettingsFile(path).set(names[i], names[(i + 1) % names.size()], SettingsValue((int64_t)i)));

    SettingsFile reader(path);
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    // Sections come back in plain byte order, not in the order they were written.
    EXPECT_EQ(reader.sections(), sorted);
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(reader.keys(names[i]), std::vector<std::string>{names[(i + 1) % names.size()]});
        EXPECT_EQ(reader.get_int(names[i], names[(i + 1) % names.size()], -1), (int64_t)i);
    }
}

// ---- Reading and changing ------------------------------------------------------

TEST_F(SettingsTest, TypedGettersFallBackOnMissingOrWrongType) {
    SettingsFile f(path);
    ASSERT_TRUE(f.set("s", "n", SettingsValue(3)));
    ASSERT_TRUE(f.set("s", "r", SettingsValue(1.0)));
    ASSERT_TRUE(f.set("s", "t", SettingsValue("teks")));
    ASSERT_TRUE(f.set("s", "l", SettingsValue{1, 2}));

    EXPECT_EQ(f.get_text("s", "t", "d"), "teks");
    EXPECT_EQ(f.get_text("s", "n", "d"), "d");
    EXPECT_EQ(f.get_text("s", "missing", "d"), "d");
    EXPECT_EQ(f.get_text("nosection", "t", "d"), "d");
    EXPECT_EQ(f.get_int("s", "n", -1), 3);
    EXPECT_EQ(f.get_int("s", "r", -1), -1);
    EXPECT_EQ(f.get_real("s", "n", -1.0), 3.0);
    // The real 1.0 is returned here though get_int refused it above: the stored type decides, not
    // whether the value is whole.
    EXPECT_EQ(f.get_real("s", "r", -1.0), 1.0);
    EXPECT_EQ(f.get_real("s", "t", -1.0), -1.0);
    EXPECT_EQ(f.get_bool("s", "n", true), true);
    EXPECT_EQ(f.get_list("s", "l"), (SettingsValue::List{1, 2}));
    EXPECT_EQ(f.get_list("s", "n", {SettingsValue("d")}), SettingsValue::List{SettingsValue("d")});
    // Plain get has no fallback, so an empty result tells a missing key from a stored default.
    EXPECT_FALSE(f.get("s", "missing"));
}

TEST_F(SettingsTest, SetKeepsOtherValuesAndEraseDropsEmptySections) {
    SettingsFile f(path);
    ASSERT_TRUE(f.set("akun", "nama", SettingsValue("Rahmat")));
    ASSERT_TRUE(f.set("akun", "masuk_otomatis", SettingsValue(false)));
    ASSERT_TRUE(f.set("suara", "volume", SettingsValue(0.5)));
    // Setting an existing key replaces its value, and the next checks show that its neighbours are
    // untouched.
    ASSERT_TRUE(f.set("akun", "nama", SettingsValue("Sri")));
    EXPECT_EQ(f.get_text("akun", "nama"), "Sri");
    EXPECT_EQ(f.get_bool("akun", "masuk_otomatis", true), false);
    EXPECT_EQ(f.get_real("suara", "volume"), 0.5);

    // A change that compares equal as doubles is still a change.
    ASSERT_TRUE(f.set("suara", "volume", SettingsValue(0.0)));
    ASSERT_TRUE(f.set("suara", "volume", SettingsValue(-0.0)));
    // The fallback 1.0 has no sign bit, so this fails for a missing value as well as for an
    // unchanged 0.0.
    EXPECT_TRUE(std::signbit(f.get_real("suara", "volume", 1.0)));

    EXPECT_TRUE(f.erase("akun", "nama"));
    EXPECT_FALSE(f.get("akun", "nama"));
    EXPECT_TRUE(f.get("akun", "masuk_otomatis"));
    // Volume was the only key in its section, so the section goes with it and only akun remains.
    EXPECT_TRUE(f.erase("suara", "volume"));
    EXPECT_EQ(f.sections(), std::vector<std::string>{"akun"});
    // Erasing what is not there counts as success, both for a key already erased and for a section
    // that was not there before.
    EXPECT_TRUE(f.erase("suara", "volume"));
    EXPECT_TRUE(f.erase("never", "was"));
    EXPECT_EQ(list_dir(dir), std::vector<std::string>{"pengaturan.cfg"}) << "no temporaries left";
}

TEST_F(SettingsTest, NoCopyIsKept) {
    // Two objects on one file must see each other's changes, so a set has to read the file again,
    // change one value and write the result. Writing from remembered contents would undo the other
    // object's work.
    SettingsFile a(path), b(path);
    ASSERT_TRUE(a.set("s", "x", SettingsValue(1)));
    EXPECT_EQ(b.get_int("s", "x"), 1);
    ASSERT_TRUE(b.set("s", "y", SettingsValue(2)));
    ASSERT_TRUE(a.set("s", "x", SettingsValue(3)));  // must not drop b's y
    EXPECT_EQ(b.get_int("s", "x"), 3);
    EXPECT_EQ(a.get_int("s", "y"), 2);
    // A change made by hand between calls is seen too.
    ASSERT_TRUE(write_file_atomic(path, std::string_view("[s]\nx = 9\n")));
    EXPECT_EQ(a.get_int("s", "x"), 9);
    // The text written by hand has no y, so finding one here would mean that old contents had been
    // kept.
    EXPECT_FALSE(a.get("s", "y"));
}

TEST_F(SettingsTest, MissingFileIsEmpty) {
    // Two parent folders are missing as well; reading must accept that, and the first set has to
    // create them.
    const fs::path deep = dir / "sub" / "deeper" / "pengaturan.cfg";
    SettingsFile f(deep);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(f.load().empty());
    EXPECT_TRUE(f.sections().empty());
    EXPECT_FALSE(f.get("a", "b"));
    // A missing file is a normal start, not damage, so nothing is logged.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(mesin::exists(deep)) << "reading does not create the file";
    ASSERT_TRUE(f.set("a", "b", SettingsValue(1)));
    EXPECT_EQ(f.get_int("a", "b"), 1);
}

TEST_F(SettingsTest, HandWrittenFilesRead) {
    // The expected data is a map of sections, each a map of keys to values. Types count in the
    // comparison: 1e5 is a real because of its exponent, while -0 is the whole number 0.
    const struct {
        const char* name;
        std::string text;
        SettingsData expect;
    } cases[] = {
        {"comments, blanks, indent",
         "# top\n; also\n\n  [akun]  \n\t nama = \"R\"   \n  # inside\nx=1\n",
         {{"akun", {{"nama", SettingsValue("R")}, {"x", SettingsValue(1)}}}}},
        {"crlf and bom", "\xEF\xBB\xBF[s]\r\na = true\r\nb = [1, 2]\r\n",
         {{"s", {{"a", SettingsValue(true)}, {"b", SettingsValue{1, 2}}}}}},
        {"no final newline", "[s]\na = 1", {{"s", {{"a", SettingsValue(1)}}}}},
        {"repeated section merges", "[s]\na = 1\n[t]\nb = 2\n[s]\nc = 3\n",
         {{"s", {{"a", SettingsValue(1)}, {"c", SettingsValue(3)}}}, {"t", {{"b", SettingsValue(2)}}}}},
        {"quoted names and escapes",
         "[\"x y\"]\n\"k \\\"q\\\"\" = \"\\u00fc\\ud83c\\udfae\\/\"\n",
         {{"x y", {{"k \"q\"", SettingsValue("\xc3\xbc\xf0\x9f\x8e\xae/")}}}}},
        {"comment after value and section", "[s] # note\na = 0.5 # loud\nb = [1]; x\nc = 2#x\n",
         {{"s", {{"a", SettingsValue(0.5)}, {"b", SettingsValue{1}}, {"c", SettingsValue(2)}}}}},
        {"empty section", "[empty]\n", {{"empty", {}}}},
        {"list spacing", "[s]\nl = [ 1 ,[ ] ,\"a\" ,[[ ]]]\n",
         {{"s", {{"l", SettingsValue{1, {}, "a", {SettingsValue::List{}}}}}}}},
        {"number forms", "[s]\na = 1e5\nb = 1E-2\nc = -0.5\nd = -0\ne = inf\n",
         {{"s",
           {{"a", SettingsValue(1e5)},
            {"b", SettingsValue(0.01)},
            {"c", SettingsValue(-0.5)},
            {"d", SettingsValue(0)},
            {"e", SettingsValue(HUGE_VAL)}}}}},
        {"only comments", "# nothing\n\n", {}},
        {"deepest list", "[s]\nd = " + std::string(SettingsValue::kMaxDepth, '[') + std::string(SettingsValue::kMaxDepth, ']'),
         {{"s", {{"d", empty_nested(SettingsValue::kMaxDepth)}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        // This calls the parser directly, with no file involved, and `why` carries its reason into
        // the failure message.
        std::optional<SettingsData> got = parse_settings(c.text, &why);
        ASSERT_TRUE(got) << why;
        EXPECT_EQ(*got, c.expect);
    }
}

// ---- Damaged files ---------------------------------------------------------------

TEST_F(SettingsTest, DamagedFileIsMovedAsideThenReplacedByAFreshOne) {
    // The length is given because the first byte is zero; 19 also counts the zero that ends the
    // literal.
    const std::string garbage("\x00\xff[[[ = \"\n\x01garbage", 19);
    // An older damaged file already has the aside name, so the check further down shows that the
    // newest one replaces it.
    ASSERT_TRUE(write_file_atomic(aside(), std::string_view("an older damaged file")));
    ASSERT_TRUE(write_file_atomic(path, std::string_view(garbage)));

    SettingsFile f(path);
    testing::internal::CaptureStdout();
    // An ordinary read is enough to trigger the move; the caller just sees a missing value.
    EXPECT_FALSE(f.get("a", "b"));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(kDamagedLine), std::string::npos) << out;
    EXPECT_FALSE(mesin::exists(path));
    EXPECT_EQ(read_text(aside()), garbage) << "the damaged bytes are kept as they were";

    testing::internal::CaptureStdout();
    // The damaged file is gone from its place by now, so this load takes the quiet missing-file
    // path.
    EXPECT_TRUE(f.load().empty());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "reported once";

    ASSERT_TRUE(f.set("a", "b", SettingsValue(1)));
    EXPECT_EQ(SettingsFile(path).load(), (SettingsData{{"a", {{"b", SettingsValue(1)}}}}));
    EXPECT_EQ(read_text(aside()), garbage);
}

TEST_F(SettingsTest, DamagedInputsTable) {
    const struct {
        const char* name;
        std::string text;
        int line;  // reported in the log
    } cases[] = {
        {"unterminated text", "[s]\na = \"abc\n", 2},
        {"unterminated text after escape", "[s]\na = \"abc\\", 2},
        {"missing =", "[s]\na 1\n", 2},
        {"missing value", "[s]\na =\n", 2},
        {"unknown word", "[s]\na = yes\n", 2},
        {"null", "[s]\na = null\n", 2},
        {"bare text", "[s]\na = Rahmat\n", 2},
        {"unbalanced open", "[s]\na = [1, [2]\n", 2},
        {"unbalanced close", "[s]\nok = 1\na = [1]]\n", 3},
        {"trailing comma", "[s]\na = [1,]\n", 2},
        {"leading comma", "[s]\na = [,1]\n", 2},
        {"missing comma", "[s]\na = [1 2]\n", 2},
        {"two values", "[s]\na = 1 2\n", 2},
        {"key before section", "a = 1\n", 1},
        {"duplicate key", "[s]\na = 1\na = 2\n", 3},
        {"duplicate key in repeated section", "[s]\na = 1\n[t]\n[s]\n\"a\" = 2\n", 5},
        {"bad escape", "[s]\na = \"\\q\"\n", 2},
        {"short \\u", "[s]\na = \"\\u12\"\n", 2},
        {"lone high surrogate", "[s]\na = \"\\ud800x\"\n", 2},
        {"lone low surrogate", "[s]\na = \"\\udc00\"\n", 2},
        {"raw tab in text", "[s]\na = \"x\ty\"\n", 2},
        {"whole number too big", "[s]\na = 9223372036854775808\n", 2},
        {"real too big", "[s]\na = 1e400\n", 2},
        {"plus sign", "[s]\na = +1\n", 2},
        {"hex", "[s]\na = 0x10\n", 2},
        {"two points", "[s]\na = 1.2.3\n", 2},
        {"section not closed", "[s\n", 1},
        {"empty section name", "[]\n", 1},
        {"text after section", "[s] x\n", 1},
        {"bad key character", "[s]\nka/y = 1\n", 2},
        {"nul byte", std::string("[s]\na = 1\0\n", 10), 2},
        {"too deep", "[s]\nd = " + std::string(SettingsValue::kMaxDepth + 1, '[') +
                         std::string(SettingsValue::kMaxDepth + 1, ']') + "\n", 2},
        {"very deep", "[s]\nd = " + std::string(100000, '['), 2},
    };
    // Each text goes through the parser alone and then through a file. The loop can reuse one path
    // because a refused file is moved away, and each round replaces the aside copy of the round
    // before. The 100000 open brackets need the depth limit to stop the parser before nesting
    // exhausts the stack.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(parse_settings(c.text));
        ASSERT_TRUE(write_file_atomic(path, std::string_view(c.text)));
        testing::internal::CaptureStdout();
        EXPECT_TRUE(SettingsFile(path).load().empty());
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find(kDamagedLine), std::string::npos) << out;
        EXPECT_NE(out.find(strf("baris %d:", c.line)), std::string::npos) << out;
        EXPECT_EQ(read_text(aside()), c.text);
    }
}

TEST_F(SettingsTest, RefusedSetLeavesTheFileAlone) {
    SettingsFile f(path);
    ASSERT_TRUE(f.set("s", "a", SettingsValue(1)));
    // The exact bytes are kept, since a refused set must not even rewrite the file with equal
    // contents in another form.
    const std::optional<std::string> before = read_text(path);

    testing::internal::CaptureStdout();
    // One level more than the parser accepts. If it were written, the next read would refuse the
    // whole file as damaged and the value of `a` would be lost with it.
    EXPECT_FALSE(f.set("s", "deep", nested(SettingsValue::kMaxDepth + 1)));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("[pengaturan]"), std::string::npos);
    EXPECT_EQ(read_text(path), before);

    // A settings path that cannot be read is neither overwritten nor moved.
    const fs::path blocked = dir / "blocked.cfg";
    // A folder with something in it stands where the file should be, so the path exists but cannot
    // be read as a file. That must count neither as missing, which would allow a write, nor as
    // damaged, which would move it aside.
    make_dirs(blocked / "inside");
    SettingsFile g(blocked);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(g.set("s", "a", SettingsValue(1)));
    EXPECT_FALSE(g.erase("s", "a"));
    // Ends the capture and drops the text; this part only checks what happens on disk.
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(is_dir(blocked / "inside"));
    EXPECT_FALSE(mesin::exists(dir / "blocked.cfg.rusak"));
}

// ---- The process-wide instance ---------------------------------------------------

// The only test in this binary that calls settings(): its path is fixed at the
// first call, which has to see the environment set here.
TEST_F(SettingsTest, ProcessInstanceLivesInTheUserDataFolder) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // The old value is copied because the pointer from getenv may no longer be valid after setenv.
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    SettingsFile& s = settings();
    // Both calls must return the same object, not equal copies.
    EXPECT_EQ(&s, &settings());
    EXPECT_EQ(s.path(), dir / "xdg" / "pelwyn" / "pengaturan.cfg");
    EXPECT_TRUE(s.set("uji", "x", SettingsValue(1)));
    // A separate object reads the value back, which shows that it reached the file at that path.
    EXPECT_EQ(SettingsFile(dir / "xdg" / "pelwyn" / "pengaturan.cfg").get_int("uji", "x"), 1);
    // An unset variable is different from an empty one, so it is removed again if it was not there
    // before. The shared instance keeps its path in the test folder, which the teardown deletes.
    if (saved) setenv("XDG_DATA_HOME", saved->c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
}

// ---- JSON --------------------------------------------------------------------------

TEST(JsonTest, ParseNeverThrows) {
    std::optional<Json> j = parse_json(R"({"a": 1, "b": 1.0, "c": [true, "x"]})");
    ASSERT_TRUE(j);
    // The number types stay apart as in the settings format: 1 is whole and 1.0 is a real.
    EXPECT_TRUE((*j)["a"].is_number_integer());
    EXPECT_TRUE((*j)["b"].is_number_float());
    EXPECT_EQ((*j)["c"][1], "x");

    // The list covers empty input, a missing value, an open array, bytes that are not UTF-8, text
    // after a complete value and a lone zero byte. Each must give an empty result rather than an
    // exception.
    for (std::string_view bad : {std::string_view(""), std::string_view("{\"a\": }"), std::string_view("[1, 2"),
                                 std::string_view("\"\xff\""), std::string_view("{} trailing"),
                                 std::string_view("\0", 1)})
        EXPECT_FALSE(parse_json(bad)) << bad;

    std::optional<OrderedJson> o = parse_ordered_json(R"({"z": 1, "a": 2})");
    ASSERT_TRUE(o);
    // The ordered form keeps keys as they stand in the text, so z comes before a.
    EXPECT_EQ(o->begin().key(), "z");

    Json s = std::string("\xff ok");
    // The bytes EF BF BD are U+FFFD, the replacement character, standing in for the one bad byte;
    // the rest of the text is kept.
    EXPECT_EQ(dump_json(s), "\"\xef\xbf\xbd ok\"");  // invalid UTF-8 is replaced, not thrown
}
