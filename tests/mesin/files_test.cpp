/*
 * Runs the file helpers against a real disk, from atomic writes and buffered reads to name checks
 * and the lookup of well-known folders. Each test gets its own temporary folder from the fixture
 * and fills it with put, which itself goes through write_file_atomic, so a broken write shows up
 * in nearly all tests. Failure cases capture stdout, because that is where the log lines appear.
 * Environment variables are swapped for one scope at a time, and the chosen resource folder is
 * state of the whole process that has to be cleared again.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "mesin/files.h"
#include "mesin/log.h"

namespace fs = std::filesystem;
using namespace mesin;

namespace {

// A fresh folder per test, removed afterwards.
class FilesTest : public testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> n{0};
        // The process id separates test runs going on at the same time, and the counter separates
        // tests within one process.
        dir = fs::temp_directory_path() / strf("pelwyn-files-%d-%d", (int)getpid(), n++);
        // Process ids are reused, so a folder left by an earlier run that was killed may have the
        // same name.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The error_code form does not throw on a file system error, so a failed cleanup cannot
        // end the test with an exception.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // A failed ASSERT here returns from put only: the test is marked as failed but carries on
    // after the call.
    void put(const fs::path& p, std::string_view bytes) { ASSERT_TRUE(write_file_atomic(p, bytes)); }

    fs::path dir;
};

// Sets (or with nullopt unsets) an environment variable for one scope.
class EnvVar {
public:
    // Only the pointer is kept, so name must outlive the object; the callers pass literals.
    EnvVar(const char* name, std::optional<std::string> value) : _name(name) {
        // The old value is copied before setenv runs, since that may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv(name)) _old = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~EnvVar() {
        // A variable that did not exist before is removed again, because an empty one is not the
        // same as an unset one.
        if (_old) setenv(_name, _old->c_str(), 1);
        else unsetenv(_name);
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

std::vector<uint8_t> bytes_of(std::string_view s) { return std::vector<uint8_t>(s.begin(), s.end()); }

}  // namespace

// ---- Atomic writes ---------------------------------------------------------

TEST_F(FilesTest, AtomicWriteReplacesContentAndLeavesNoTemporary) {
    const fs::path f = dir / "f.bin";
    // Longer than the new content, so a write that did not cut the old file would leave a visible
    // tail.
    put(f, "old content that is longer");
    // The length is given because the text holds a zero byte; without it the view would end after
    // the 3 bytes of "new".
    const std::vector<uint8_t> fresh = bytes_of(std::string_view("new\0\xff data", 10));
    ASSERT_TRUE(write_file_atomic(f, std::span<const uint8_t>(fresh)));
    EXPECT_EQ(read_file(f), fresh);
    EXPECT_EQ(list_dir(dir), std::vector<std::string>{"f.bin"});

    // Empty content gives an empty file, not a missing one.
    ASSERT_TRUE(write_file_atomic(f, std::string_view()));
    // Qualified because the path argument also brings in std::filesystem::file_size through
    // argument-dependent lookup, which makes the bare name ambiguous.
    EXPECT_EQ(mesin::file_size(f), 0u);

    // Parent folders are made.
    const fs::path deep = dir / "a" / "b" / "c.txt";
    ASSERT_TRUE(write_file_atomic(deep, std::string_view("teks")));
    EXPECT_EQ(read_text(deep), "teks");
    EXPECT_EQ(list_dir(dir / "a" / "b"), std::vector<std::string>{"c.txt"});
}

TEST_F(FilesTest, AtomicWriteFailureLogsAndRemovesTemporary) {
    // A non-empty folder in the way: the rename fails after the data is written.
    make_dirs(dir / "target" / "inside");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(write_file_atomic(dir / "target", std::string_view("x")));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[mesin]"), std::string::npos) << out;
    EXPECT_NE(out.find("target"), std::string::npos) << out;
    // Only the folder that was in the way is left, so the temporary file is gone after the failed
    // rename too.
    EXPECT_EQ(list_dir(dir), std::vector<std::string>{"target"});
    EXPECT_TRUE(is_dir(dir / "target" / "inside"));

    // A file where a parent folder should be.
    put(dir / "plain", "p");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(write_file_atomic(dir / "plain" / "x.txt", std::string_view("x")));
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("x.txt"), std::string::npos) << out;
    EXPECT_EQ(read_text(dir / "plain"), "p");
}

// ---- Whole-file reads ------------------------------------------------------

TEST_F(FilesTest, ReadFileResults) {
    testing::internal::CaptureStdout();
    EXPECT_FALSE(read_file(dir / "missing"));
    EXPECT_FALSE(read_text(dir / "missing" / "deeper"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "a missing file is not worth a log line";

    testing::internal::CaptureStdout();
    EXPECT_FALSE(read_file(dir));  // a folder opens on Linux but must not read as a file
    EXPECT_NE(testing::internal::GetCapturedStdout().find("[mesin]"), std::string::npos);

    put(dir / "empty", "");
    auto empty = read_file(dir / "empty");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());

    // Larger than one read chunk, with every byte value.
    std::string big(200 * 1024 + 7, '\0');
    // i * 7 runs through all 256 byte values but repeats every 256 bytes. Adding i / 251 shifts
    // the pattern along, so chunks that are swapped or read twice do not match.
    for (size_t i = 0; i < big.size(); ++i) big[i] = (char)(i * 7 + i / 251);
    put(dir / "big", big);
    EXPECT_EQ(read_text(dir / "big"), big);
    EXPECT_EQ(read_file(dir / "big"), bytes_of(big));
}

// ---- File ------------------------------------------------------------------

TEST_F(FilesTest, FileSeekAndShortReadAtEnd) {
    put(dir / "f", "0123456789");
    File f;
    ASSERT_TRUE(f.open(dir / "f"));
    EXPECT_EQ(f.size(), 10u);
    uint8_t buf[16] = {};
    EXPECT_EQ(f.read(buf, 4), 4u);
    EXPECT_EQ(std::string((char*)buf, 4), "0123");
    EXPECT_EQ(f.tell(), 4u);
    EXPECT_FALSE(f.eof());

    ASSERT_TRUE(f.seek(8));
    // Only 2 bytes are left from offset 8, so the read is cut short and sets eof.
    EXPECT_EQ(f.read(buf, 5), 2u);
    EXPECT_EQ(std::string((char*)buf, 2), "89");
    EXPECT_TRUE(f.eof());
    EXPECT_EQ(f.read(buf, 5), 0u);

    // One past the end of 10 bytes is refused, and the position stays where the last read left it.
    EXPECT_FALSE(f.seek(11));
    EXPECT_EQ(f.tell(), 10u);
    ASSERT_TRUE(f.seek(2));  // back into data that is already buffered
    EXPECT_EQ(f.read(buf, 3), 3u);
    EXPECT_EQ(std::string((char*)buf, 3), "234");
}

TEST_F(FilesTest, FileRandomReadsMatchContent) {
    // Several buffer sizes long, so reads start, end and cross block edges.
    std::string data(300 * 1024 + 13, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = (char)((i * 2654435761u) >> 13);
    put(dir / "arc", data);
    File f;
    ASSERT_TRUE(f.open(dir / "arc"));
    ASSERT_EQ(f.size(), data.size());

    uint32_t seed = 12345;
    // A fixed seed and wrapping unsigned arithmetic give the same sequence on each run, so a
    // failing step can be repeated.
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    std::vector<uint8_t> buf(100 * 1024);
    for (int step = 0; step < 2000; ++step) {
        // The range goes up to 9 past the size, so offsets beyond the end can come up as well.
        uint64_t off = next() % (data.size() + 10);
        // The largest length is 40000 + 59999 = 99999, which fits into buf with its 102400 bytes.
        size_t n = step % 50 == 0 ? 40000 + next() % 60000 : next() % 200;  // mostly small, now and then large
        SCOPED_TRACE(strf("step %d offset %llu n %zu", step, (unsigned long long)off, n));
        // The offset is compared first because data.size() - off would wrap around for an offset
        // past the end.
        size_t expect_n = off >= data.size() ? 0 : std::min<size_t>(n, data.size() - off);
        if (step % 3 == 0) {
            uint64_t before = f.tell();
            std::vector<uint8_t> got = f.read_at(off, n);
            ASSERT_EQ(got.size(), expect_n);
            ASSERT_EQ(0, std::memcmp(got.data(), data.data() + off, expect_n));
            ASSERT_EQ(f.tell(), before) << "read_at must not move the position";
        } else if (f.seek(off)) {
            ASSERT_EQ(f.read(buf.data(), n), expect_n);
            ASSERT_EQ(0, std::memcmp(buf.data(), data.data() + off, expect_n));
            ASSERT_EQ(f.tell(), off + expect_n);
            // Sequential follow-up read continues where the last one stopped.
            size_t m = next() % 100;
            size_t expect_m = std::min<size_t>(m, data.size() - f.tell());
            // Taken before the read, which moves the position; the comparison below needs the
            // place where the read began.
            uint64_t at = f.tell();
            ASSERT_EQ(f.read(buf.data(), m), expect_m);
            ASSERT_EQ(0, std::memcmp(buf.data(), data.data() + at, expect_m));
        } else {
            // A refused seek is right only past the end: an offset equal to the size must be
            // accepted.
            ASSERT_GT(off, data.size());
        }
    }
}

TEST_F(FilesTest, FileReadAtIsBoundedBySize) {
    put(dir / "f", "abcdef");
    File f;
    ASSERT_TRUE(f.open(dir / "f"));
    EXPECT_EQ(f.read_at(4, SIZE_MAX), bytes_of("ef"));  // a hostile length allocates only what is there
    EXPECT_EQ(f.read_at(0, 6), bytes_of("abcdef"));
    EXPECT_TRUE(f.read_at(6, 1).empty());
    // Offset plus length would wrap around to 9 in 64 bits, so a check on the plain sum would take
    // this for a valid range.
    EXPECT_TRUE(f.read_at(UINT64_MAX, 10).empty());
    EXPECT_TRUE(f.read_at(2, 0).empty());
}

TEST_F(FilesTest, FileOpenFailuresAndMove) {
    File f;
    EXPECT_FALSE(f.open(dir / "missing"));
    EXPECT_FALSE(f.is_open());
    // Captured only to keep the log line about the folder out of the test output.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(f.open(dir));
    testing::internal::GetCapturedStdout();
    uint8_t b = 0;
    // With no file open, reads give nothing and eof is true, so a loop that reads until eof ends
    // at once.
    EXPECT_EQ(f.read(&b, 1), 0u);
    EXPECT_TRUE(f.eof());
    EXPECT_TRUE(f.read_at(0, 1).empty());
    EXPECT_FALSE(f.seek(0));

    put(dir / "f", "xyz");
    ASSERT_TRUE(f.open(dir / "f"));
    ASSERT_TRUE(f.seek(1));
    File g(std::move(f));
    EXPECT_FALSE(f.is_open());
    ASSERT_TRUE(g.is_open());
    // The read position moves along with the open file, so the next byte is the 'y' at index 1.
    EXPECT_EQ(g.tell(), 1u);
    EXPECT_EQ(g.read(&b, 1), 1u);
    EXPECT_EQ(b, 'y');
}

// ---- Folder operations -------------------------------------------------------

TEST_F(FilesTest, ListDirIsSortedByBytes) {
    for (const char* name : {"b", "a", "C", "\xc3\xa4", "10", "9"}) put(dir / path_from_utf8(name), "");
    make_dirs(dir / "sub");
    // Digits come before capitals and capitals before small letters, and "10" precedes "9" because
    // '1' is smaller. The UTF-8 name starts with byte 0xc3, which sorts last only if bytes are
    // compared as unsigned.
    EXPECT_EQ(list_dir(dir), (std::vector<std::string>{"10", "9", "C", "a", "b", "sub", "\xc3\xa4"}));
    EXPECT_TRUE(list_dir(dir / "missing").empty());
    EXPECT_TRUE(list_dir(dir / "a").empty());  // a file, not a folder
}

TEST_F(FilesTest, MakeRemoveExistsSize) {
    EXPECT_TRUE(make_dirs(dir / "x" / "y" / "z"));
    EXPECT_TRUE(make_dirs(dir / "x"));  // already there
    EXPECT_TRUE(is_dir(dir / "x" / "y" / "z"));
    put(dir / "x" / "y" / "f", "12345");
    // A plain file already has that name, so there is no folder to report as made.
    EXPECT_FALSE(make_dirs(dir / "x" / "y" / "f"));
    EXPECT_TRUE(mesin::exists(dir / "x" / "y" / "f"));
    EXPECT_FALSE(is_dir(dir / "x" / "y" / "f"));
    EXPECT_EQ(mesin::file_size(dir / "x" / "y" / "f"), 5u);
    EXPECT_FALSE(mesin::file_size(dir / "x"));
    EXPECT_FALSE(mesin::file_size(dir / "nope"));

    // z is an empty folder, which std::filesystem::remove would delete, so the helper has to check
    // for folders itself.
    EXPECT_FALSE(remove_file(dir / "x" / "y" / "z")) << "remove_file leaves folders alone";
    EXPECT_TRUE(is_dir(dir / "x" / "y" / "z"));
    EXPECT_TRUE(remove_file(dir / "x" / "y" / "f"));
    EXPECT_FALSE(mesin::exists(dir / "x" / "y" / "f"));
    EXPECT_TRUE(remove_file(dir / "x" / "y" / "f")) << "already gone counts as removed";

    // remove_tree removes links inside the tree, not what they point at.
    put(dir / "keep" / "precious", "p");
    // The link sits inside x and points to a folder outside it, so following it would delete the
    // file in keep.
    fs::create_directory_symlink(dir / "keep", dir / "x" / "link");
    EXPECT_TRUE(remove_tree(dir / "x"));
    EXPECT_FALSE(mesin::exists(dir / "x"));
    EXPECT_EQ(read_text(dir / "keep" / "precious"), "p");
    EXPECT_TRUE(remove_tree(dir / "x"));
}

// ---- join_inside -------------------------------------------------------------

TEST_F(FilesTest, JoinInsideTable) {
    struct Case {
        // A std::string with a given length can hold a zero byte; as a C string the last two names
        // would be just "a" and be accepted.
        std::string name;
        const char* expect;  // relative to the base, or nullptr for refused
    };
    // A part that is exactly ".." is refused even where the result would stay inside, as in
    // "a/../b", while dots within a name as in "..a" are fine. Names that come down to the base
    // itself are refused too. Backslashes and drive letters are refused even though Linux allows
    // them in file names.
    const Case cases[] = {
        {"a", "a"},
        {"a/b.txt", "a/b.txt"},
        {"a/./b", "a/b"},
        {"./a", "a"},
        {"a//b", "a/b"},
        {"data/\xc3\xbcn\xc3\xaf.bin", "data/\xc3\xbcn\xc3\xaf.bin"},
        {"..a/b..", "..a/b.."},
        {"", nullptr},
        {".", nullptr},
        {"./", nullptr},
        {"..", nullptr},
        {"../x", nullptr},
        {"a/..", nullptr},
        {"a/../b", nullptr},
        {"a/../../b", nullptr},
        {"/etc/passwd", nullptr},
        {"//server/share", nullptr},
        {"a\\..\\..\\b", nullptr},
        {"\\\\server\\share", nullptr},
        {"C:/Windows", nullptr},
        {"c:x", nullptr},
        {std::string("a\0/../../b", 10), nullptr},
        {std::string("a\0b", 3), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("name: " + c.name);
        std::optional<fs::path> got = join_inside(dir, c.name);
        if (c.expect) {
            ASSERT_TRUE(got);
            EXPECT_EQ(*got, dir / c.expect);
        } else {
            // The streamed *got is evaluated only when the check fails, which is when got does
            // hold a path.
            EXPECT_FALSE(got) << *got;
        }
    }
}

TEST_F(FilesTest, JoinInsideRefusesLinksLeadingOutside) {
    const fs::path base = dir / "base";
    const fs::path outside = dir / "outside";
    make_dirs(base / "sub" / "deep");
    make_dirs(outside);
    put(outside / "secret", "s");
    fs::create_directory_symlink(outside, base / "out_abs");
    // A relative target starts from the folder holding the link, so this one leads from base to
    // its sibling outside.
    fs::create_directory_symlink("../outside", base / "out_rel");
    fs::create_symlink(outside / "secret", base / "file_out");
    fs::create_directory_symlink("sub", base / "in_link");
    // Goes up two levels from base/sub/deep and back down into base/sub, so it never leaves base
    // although it starts with "..".
    fs::create_directory_symlink("../../sub", base / "sub" / "deep" / "up_inside");
    // The target does not exist and lies outside base. A plain exists check follows the link and
    // reports nothing there, yet a file created through it would land outside.
    fs::create_symlink(dir / "nowhere", base / "dead");

    // Links that end inside base are accepted, and so are parts that do not exist yet, because a
    // caller may be about to create them.
    const struct {
        const char* name;
        bool ok;
    } cases[] = {
        {"out_abs/secret", false},
        {"out_abs", false},
        {"out_rel/new.txt", false},
        {"sub/../out_rel/x", false},
        {"file_out", false},
        {"dead/x", false},
        {"dead", false},
        {"in_link/x", true},
        {"sub/deep/up_inside/deep", true},
        {"sub/not/yet/made", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(join_inside(base, c.name).has_value(), c.ok);
    }
    // A base that is itself reached through a link still works.
    fs::create_directory_symlink(base, dir / "base_link");
    // The base has to be resolved as well: in_link leads to the real folder, which does not begin
    // with the path of base_link.
    EXPECT_TRUE(join_inside(dir / "base_link", "in_link/x"));
    EXPECT_FALSE(join_inside(dir / "base_link", "out_abs/x"));
}

// ---- Well-known folders --------------------------------------------------------

TEST_F(FilesTest, UserDataDirFollowsEnvironment) {
    EnvVar home("HOME", path_to_utf8(dir / "home"));
    {
        // HOME stays set for the whole test, but this variable is put back at the end of the
        // block, before the fallback cases.
        EnvVar xdg("XDG_DATA_HOME", path_to_utf8(dir / "xdg"));
        EXPECT_EQ(user_data_dir(), dir / "xdg" / "pelwyn");
        EXPECT_TRUE(is_dir(dir / "xdg" / "pelwyn"));
    }
    // Unset, empty and relative values are all treated alike: the folder under HOME is used
    // instead.
    for (std::optional<std::string> xdg_value : {std::optional<std::string>(), std::optional<std::string>(""),
                                                 std::optional<std::string>("relative/data")}) {
        EnvVar xdg("XDG_DATA_HOME", xdg_value);
        EXPECT_EQ(user_data_dir(), dir / "home" / ".local" / "share" / "pelwyn");
    }
    EXPECT_TRUE(is_dir(dir / "home" / ".local" / "share" / "pelwyn"));
}

TEST_F(FilesTest, ResourceDirOrder) {
    {
        EnvVar res("PELWYN_RES", std::nullopt);
        EXPECT_TRUE(is_dir(resource_dir())) << resource_dir();  // found from the test binary's place
    }
    EnvVar res("PELWYN_RES", path_to_utf8(dir / "env_res"));
    // env_res was never created, so the variable's path is returned without a check that it
    // exists.
    EXPECT_EQ(resource_dir(), dir / "env_res");
    // The variable is still set here, so the folder chosen in code takes precedence over it.
    set_resource_dir(dir / "chosen");
    EXPECT_EQ(resource_dir(), dir / "chosen");
    EXPECT_EQ(res_path("data/x.bin"), dir / "chosen" / "data" / "x.bin");
    // An empty path clears the choice. Without this, later tests in the same process would be sent
    // to a folder that TearDown has removed.
    set_resource_dir({});
    EXPECT_EQ(resource_dir(), dir / "env_res");
}
