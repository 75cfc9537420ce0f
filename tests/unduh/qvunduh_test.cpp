/*
 * Runs QvUnduh against local servers, plain and TLS, and checks what ends up in the target folder.
 * A test fills the server with files and a manifest built by entry(), lets run() drive one
 * download to its end, then compares signals, folder contents and the list of requests. The
 * recurring rule is that a failed run must leave the old manifest in place, so that a later run
 * can carry on from there. State passes from run to run within a test, in the folder, the server
 * and the QvUnduh object, so the order of the steps matters.
 */
#include "unduh/qvunduh.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <thread>

#include "mesin/digest.h"
#include "mesin/files.h"
#include "mesin/tasks.h"
#include "mesin/settings.h"
#include "support/tiny_http.h"
#include "support/tls_server.h"

using unduh::QvUnduh;

namespace {

// The settings file (its "ca_file" among them) lives in a folder of this
// process, set before anything reads it: the tests run side by side.
struct FolderPengguna : testing::Environment {
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("pelwyn-unduh-pengguna-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        setenv("XDG_DATA_HOME", dir.c_str(), 1);
    }
    void TearDown() override { mesin::remove_tree(dir); }
    std::filesystem::path dir;
};
// The variable exists for its initialiser: registration happens before main() starts the tests,
// and googletest takes ownership of the object, so nothing here deletes it.
[[maybe_unused]] testing::Environment* const folder_pengguna =
    testing::AddGlobalTestEnvironment(new FolderPengguna);

// A data server whose files and manifest the test sets.
struct Server {
    // Taken by the handler and by set() and drop(), so a request sees a file either as it was
    // before a change or as it is after it.
    std::mutex mu;
    std::map<std::string, std::string> files;  // path without the leading "/"
    std::string slow;                          // this file waits 300 ms before its answer
    std::string cut;                           // this file is cut half-way
    // http has to stay the last member: its handler reads the fields above, so they must be built
    // before it and destroyed after it.
    uji::TinyHttp http{[this](const std::string& path) {
        // The test for an empty path matters because substr(1) on an empty string throws.
        std::string name = path.empty() ? "" : path.substr(1);
        std::string body;
        bool found = false;
        bool wait = false;
        bool cut_here = false;
        {
            std::lock_guard<std::mutex> lock(mu);
            auto it = files.find(name);
            if (it != files.end()) {
                body = it->second;
                found = true;
            }
            wait = name == slow;
            cut_here = name == cut;
        }
        // The wait comes after the lock is released, on a copy of the body, so a slow answer does
        // not hold up set(), drop() or another request.
        if (wait) std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (!found) return uji::Jawaban{404, "<h1>Not Found</h1>", ""};
        // The fourth field announces the full length while half the bytes are sent. For a file of
        // 200000 bytes the client is promised 200000 and gets 100000, under a status of 200.
        if (cut_here) return uji::Jawaban{200, body.substr(0, body.size() / 2), "", (int64_t)body.size()};
        return uji::Jawaban{200, body, ""};
    }};
    void set(const std::string& name, const std::string& body) {
        std::lock_guard<std::mutex> lock(mu);
        files[name] = body;
    }
    void drop(const std::string& name) {
        std::lock_guard<std::mutex> lock(mu);
        files.erase(name);
    }
};

struct Hasil {
    std::vector<std::string> selesai, gagal;
    std::vector<std::tuple<int64_t, int64_t, std::string>> kemajuan;
};

// Drives one download to its end and returns what the signals reported. Each turn pumps the main
// task queue and calls proses() until sibuk() turns false; after 20 seconds the loop gives up, and
// the caller may then find neither selesai nor gagal filled.
Hasil run(QvUnduh& u, const std::string& url) {
    Hasil r;
    auto a = u.selesai.connect([&](const std::string& f) { r.selesai.push_back(f); });
    auto b = u.gagal.connect([&](const std::string& m) { r.gagal.push_back(m); });
    auto c = u.kemajuan.connect([&](int64_t d, int64_t t, const std::string& n) { r.kemajuan.emplace_back(d, t, n); });
    u.mulai(url);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (u.sibuk() && std::chrono::steady_clock::now() < until) {
        mesin::Tasks::main().pump();
        u.proses();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The handlers hold references to the local r, and u outlives this call and is run again, so
    // they must be taken off before returning.
    u.selesai.disconnect(a);
    u.gagal.disconnect(b);
    u.kemajuan.disconnect(c);
    return r;
}

// Builds one manifest entry; entry("b.dat", "bee", false) gives {"nama": "b.dat", "ukuran": 3}.
// The name goes in unescaped, so it must not contain quotes or backslashes.
std::string entry(const std::string& name, const std::string& body, bool with_sidik = true) {
    std::string e = "{\"nama\": \"" + name + "\", \"ukuran\": " + std::to_string(body.size());
    if (with_sidik) e += ", \"sidik\": \"" + mesin::sha1_hex(body) + "\"";
    return e + "}";
}

// Every file under the folder, names relative to it, with its bytes (a
// fingerprint for large ones, to keep failure lines short).
std::map<std::string, std::string> snapshot(const std::filesystem::path& dir) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    // A missing folder sets ec and yields an empty map rather than an exception. Directories are
    // passed over, so an empty one left behind would not show in a comparison.
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec); !ec && it != std::filesystem::end(it);
         it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::string bytes = mesin::read_text(it->path()).value_or("<unreadable>");
        if (bytes.size() > 200) bytes = std::to_string(bytes.size()) + " bytes, sha1 " + mesin::sha1_hex(bytes);
        out[it->path().lexically_relative(dir).string()] = bytes;
    }
    return out;
}

class QvUnduhTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together give each test a folder of its own. SetUp just clears
        // the path; the folder itself is left for QvUnduh to create.
        dir = std::filesystem::temp_directory_path() / ("pelwyn-unduh-" + std::to_string(getpid()) + "-" +
                                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        mesin::remove_tree(dir);
    }
    void TearDown() override {
        mesin::remove_tree(dir);
        mesin::remove_tree(dir.string() + "-server");  // what the HTTPS tests serve
        // Settings outlive the fixture, so a test that stops early at an ASSERT must not leave its
        // CA file to the next one.
        mesin::settings().erase("unduh", "ca_file");
    }
    std::string read(const std::string& name) { return mesin::read_text(dir / name).value_or("<none>"); }
    std::filesystem::path dir;
    Server srv;
};

}  // namespace

TEST_F(QvUnduhTest, FreshFolderIsFilledAndUnsafeNamesAreNeverWritten) {
    std::string a(2 << 20, 'a'), b = "bee";
    srv.set("a.dat", a);
    srv.set("sub/b.dat", b);
    // Holding back the first file gives the loop in run() time to see a progress report for it.
    srv.slow = "a.dat";
    std::string manifest = "{\"berkas\": [" + entry("a.dat", a) + ", " + entry("sub/b.dat", b, false) + ", " +
                           entry("../evil.dat", "x") + ", " + entry("/tmp/abs.dat", "x") + "]}";
    // The server has neither of the two unsafe names, so a request for one would end in a 404 and
    // a failed run.
    srv.set("manifest.json", manifest);
    QvUnduh u(dir);
    testing::internal::CaptureStdout();
    Hasil r = run(u, srv.http.url() + "/ ");  // trimmed, trailing "/" dropped
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(r.gagal, std::vector<std::string>{});
    ASSERT_EQ(r.selesai.size(), 1u);
    EXPECT_EQ(read("a.dat"), a);
    EXPECT_EQ(read("sub/b.dat"), b);
    EXPECT_EQ(read("manifest.json"), manifest);  // saved byte for byte
    EXPECT_FALSE(mesin::exists(dir.parent_path() / "evil.dat"));
    EXPECT_NE(out.find("[unduh] perlu diperbarui: a.dat"), std::string::npos);
    EXPECT_NE(out.find("[unduh] nama berkas ditolak: ../evil.dat"), std::string::npos);
    // Progress while the slow file was on its way: finished bytes 0, total of both files.
    ASSERT_FALSE(r.kemajuan.empty());
    // 2097152 + 3 = 2097155 bytes: the refused entries do not count towards the total.
    EXPECT_EQ(std::get<1>(r.kemajuan.front()), (int64_t)(a.size() + b.size()));
    EXPECT_EQ(std::get<2>(r.kemajuan.front()), "a.dat");
    EXPECT_TRUE(QvUnduh::sudah_lengkap(dir));

    // Nothing new: only the manifest is asked for, and it completes at once.
    size_t asked = srv.http.requested().size();
    Hasil again = run(u, srv.http.url());
    EXPECT_EQ(again.selesai.size(), 1u);
    EXPECT_EQ(srv.http.requested().size(), asked + 1);
}

// An object without a file list (a server's error answer, say) is no
// manifest: reading it as an empty list would delete every data file.
TEST_F(QvUnduhTest, AManifestWithoutAFileListChangesNothing) {
    std::string a = "alpha";
    srv.set("a.dat", a);
    srv.set("manifest.json", "{\"berkas\": [" + entry("a.dat", a) + "]}");
    QvUnduh u(dir);
    ASSERT_EQ(run(u, srv.http.url()).selesai.size(), 1u);
    auto before = snapshot(dir);
    // No list, an object in its place, and null: each parses as JSON and must still be refused.
    for (const char* bad : {R"({"error": "maintenance"})", R"({"berkas": {"a.dat": 5}})", R"({"berkas": null})"}) {
        srv.set("manifest.json", bad);
        EXPECT_EQ(run(u, srv.http.url()).gagal, std::vector<std::string>{"cannot read manifest"}) << bad;
        EXPECT_EQ(snapshot(dir), before) << bad;
    }
    // Such a manifest saved by an earlier version does not make the folder complete.
    mesin::write_file_atomic(dir / "manifest.json", std::string(R"({"error": "maintenance"})"));
    // a.dat is still present here, so the answer turns on the manifest alone.
    EXPECT_FALSE(QvUnduh::sudah_lengkap(dir));
}

TEST_F(QvUnduhTest, ListEntriesWithoutAUsableNameAreSkipped) {
    std::string a = "alpha";
    srv.set("a.dat", a);
    // If one of these were taken for a file, the server would answer 404 and the run would fail.
    // sudah_lengkap() is asked about the same saved manifest afterwards and has to skip the same
    // entries.
    srv.set("manifest.json", "{\"berkas\": [1, \"b.dat\", null, [], {\"nama\": 5}, {\"ukuran\": 3}, {\"nama\": \"\"}, "
                             "{\"nama\": \"sub/\", \"ukuran\": 1}, {\"nama\": \".\"}, " +
                                 entry("a.dat", a) + "]}");
    QvUnduh u(dir);
    Hasil r = run(u, srv.http.url());
    ASSERT_EQ(r.gagal, std::vector<std::string>{});
    EXPECT_EQ(r.selesai.size(), 1u);
    EXPECT_EQ(read("a.dat"), a);
    EXPECT_TRUE(QvUnduh::sudah_lengkap(dir));
}

// A file that fails in any way (status, cut transfer, wrong fingerprint)
// leaves the file it was to replace, and the manifest, as they were.
TEST_F(QvUnduhTest, AFailedFileLeavesTheOldFileAndManifestUntouched) {
    std::string a1 = "version one", a2 = "version two";  // the same size: only the fingerprint tells
    srv.set("a.dat", a1);
    srv.set("manifest.json", "{\"berkas\": [" + entry("a.dat", a1) + "]}");
    QvUnduh u(dir);
    ASSERT_EQ(run(u, srv.http.url()).selesai.size(), 1u);
    auto before = snapshot(dir);

    srv.set("manifest.json", "{\"berkas\": [" + entry("a.dat", a2) + "]}");
    struct Case {
        const char* what;
        std::function<void()> serve;
        std::string gagal;
    };
    // The cases build on each other: the first removes a.dat, the second puts it back but cuts it,
    // the third lifts the cut and serves 11 wrong bytes, the same count as "version two", so the
    // size alone cannot give it away. The cut transfer reports code 200 because the status arrived
    // before the break.
    const Case cases[] = {
        {"404", [&] { srv.drop("a.dat"); }, "failed to download a.dat (code 404)"},
        {"cut", [&] { srv.set("a.dat", a2);
                    srv.cut = "a.dat"; }, "failed to download a.dat (code 200)"},
        {"other bytes", [&] { srv.set("a.dat", "version 2!!");
                    srv.cut.clear(); },
         "file a.dat was corrupted while downloading, please retry"},
    };
    for (const auto& c : cases) {
        c.serve();
        EXPECT_EQ(run(u, srv.http.url()).gagal, std::vector<std::string>{c.gagal}) << c.what;
        EXPECT_EQ(snapshot(dir), before) << c.what;  // no temporary file left either
    }
    // The same object must recover once the server is right again.
    srv.set("a.dat", a2);
    ASSERT_EQ(run(u, srv.http.url()).selesai.size(), 1u);
    EXPECT_EQ(read("a.dat"), a2);
}

TEST_F(QvUnduhTest, StaleFilesGoChangedFingerprintsAreFetchedAgain) {
    std::string a1 = "version one", a2 = "version two", c = "cee";  // a1 and a2 have the same size
    srv.set("a.dat", a1);
    srv.set("c.dat", c);
    srv.set("manifest.json", "{\"berkas\": [" + entry("a.dat", a1) + ", " + entry("c.dat", c, false) + "]}");
    QvUnduh u(dir);
    ASSERT_EQ(run(u, srv.http.url()).selesai.size(), 1u);

    // Written after the first run, so the saved manifest knows nothing of these changes.
    mesin::write_file_atomic(dir / "old.dat", std::string("stale"));
    mesin::write_file_atomic(dir / "A.DAT", std::string("other case"));
    mesin::write_file_atomic(dir / "c.dat", std::string("CEE"));  // right size, no fingerprint anywhere
    srv.set("a.dat", a2);
    srv.set("manifest.json", "{\"berkas\": [" + entry("a.dat", a2) + ", " + entry("c.dat", c, false) + "]}");
    testing::internal::CaptureStdout();
    Hasil r = run(u, srv.http.url());
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(r.selesai.size(), 1u) << (r.gagal.empty() ? "" : r.gagal[0]);
    EXPECT_FALSE(mesin::exists(dir / "old.dat"));
    EXPECT_NE(out.find("[unduh] berkas usang dihapus: old.dat"), std::string::npos);
    EXPECT_TRUE(mesin::exists(dir / "A.DAT"));  // differs from a listed name only in case: kept
    EXPECT_EQ(read("a.dat"), a2);               // same size, new fingerprint: fetched again
    EXPECT_EQ(read("c.dat"), "CEE");            // same size, no fingerprints: left alone
}

TEST_F(QvUnduhTest, CorruptedDownloadIsDeletedAndTheOldManifestKept) {
    srv.set("a.dat", "good");
    srv.set("manifest.json", "{\"berkas\": [" + entry("a.dat", "good") + "]}");
    QvUnduh u(dir);
    ASSERT_EQ(run(u, srv.http.url()).selesai.size(), 1u);
    std::string old_manifest = read("manifest.json");

    // "evil" and "nice" both have four bytes, so the fingerprint has to catch it.
    srv.set("b.dat", "evil");  // the server sends other bytes than its manifest promises
    srv.set("manifest.json", "{\"berkas\": [" + entry("a.dat", "good") + ", " + entry("b.dat", "nice") + "]}");
    Hasil r = run(u, srv.http.url());
    ASSERT_EQ(r.gagal, std::vector<std::string>{"file b.dat was corrupted while downloading, please retry"});
    EXPECT_FALSE(mesin::exists(dir / "b.dat"));
    EXPECT_EQ(read("manifest.json"), old_manifest);

    srv.set("b.dat", "nice");  // a retry fetches it again
    Hasil retry = run(u, srv.http.url());
    EXPECT_EQ(retry.selesai.size(), 1u);
    EXPECT_EQ(read("b.dat"), "nice");
}

TEST_F(QvUnduhTest, FailureTexts) {
    QvUnduh u(dir);
    // Each step gets one stage further: the address, the manifest's download, its content, then a
    // listed file. None of the runs succeeds, so the folder must not count as complete at the end.
    EXPECT_EQ(run(u, "ftp://example.org").gagal, std::vector<std::string>{"cannot reach address: ftp://example.org"});
    EXPECT_EQ(run(u, srv.http.url()).gagal, std::vector<std::string>{"failed to download manifest.json (code 404)"});
    srv.set("manifest.json", "[1, 2]");
    EXPECT_EQ(run(u, srv.http.url()).gagal, std::vector<std::string>{"cannot read manifest"});
    srv.set("manifest.json", "{\"berkas\": [" + entry("gone.dat", "zz") + "]}");
    EXPECT_EQ(run(u, srv.http.url()).gagal, std::vector<std::string>{"failed to download gone.dat (code 404)"});
    EXPECT_FALSE(QvUnduh::sudah_lengkap(dir));
}

TEST_F(QvUnduhTest, CutTransferKeepsTheOldManifestAndTheNextRunFetchesOnlyWhatIsMissing) {
    std::string a = "alpha", b(200000, 'b'), c = "gamma";
    srv.set("a.dat", a);
    srv.set("manifest.json", "{\"berkas\": [" + entry("a.dat", a) + "]}");
    QvUnduh u(dir);
    ASSERT_EQ(run(u, srv.http.url()).selesai.size(), 1u);
    std::string old_manifest = read("manifest.json");

    srv.set("b.dat", b);
    srv.set("c.dat", c);
    srv.set("manifest.json",
            "{\"berkas\": [" + entry("a.dat", a) + ", " + entry("b.dat", b) + ", " + entry("c.dat", c) + "]}");
    srv.cut = "b.dat";
    Hasil cut = run(u, srv.http.url());
    ASSERT_EQ(cut.gagal, std::vector<std::string>{"failed to download b.dat (code 200)"});
    EXPECT_EQ(read("manifest.json"), old_manifest);
    // A missing file counts as size 0 and passes too; the point is that no full-sized b.dat
    // appears from a transfer of 100000 bytes.
    EXPECT_NE(mesin::file_size(dir / "b.dat").value_or(0), b.size());

    srv.cut.clear();
    size_t before = srv.http.requested().size();
    Hasil again = run(u, srv.http.url());
    ASSERT_EQ(again.selesai.size(), 1u);
    auto asked = srv.http.requested();
    // a.dat is not asked for again, being unchanged, while c.dat is, which shows that the cut run
    // ended without storing it.
    EXPECT_EQ(std::vector<std::string>(asked.begin() + (long)before, asked.end()),
              (std::vector<std::string>{"/manifest.json", "/b.dat", "/c.dat"}));
    EXPECT_EQ(read("b.dat"), b);
}

// Over real HTTPS: the private server's certificate is trusted only through
// the "ca_file" setting.
TEST_F(QvUnduhTest, HttpsWithTheCaFileSettingAndRefusedWithoutIt) {
    auto served = dir.string() + "-server";
    mesin::make_dirs(served);
    std::string x = "data over tls";
    mesin::write_file_atomic(std::filesystem::path(served) / "x.dat", x);
    mesin::write_file_atomic(std::filesystem::path(served) / "manifest.json", "{\"berkas\": [" + entry("x.dat", x) + "]}");
    uji::TlsServer tls(served);
    if (!tls.ok()) GTEST_SKIP() << "no openssl command";

    mesin::settings().erase("unduh", "ca_file");
    QvUnduh u(dir);
    Hasil refused = run(u, tls.url());
    // Code 0 stands for no HTTP answer at all: the certificate is refused before a status line can
    // arrive.
    EXPECT_EQ(refused.gagal, std::vector<std::string>{"failed to download manifest.json (code 0)"});

    mesin::settings().set("unduh", "ca_file", tls.ca_file());
    Hasil ok = run(u, tls.url());
    mesin::settings().erase("unduh", "ca_file");
    mesin::remove_tree(served);
    ASSERT_EQ(ok.selesai.size(), 1u) << (ok.gagal.empty() ? "" : ok.gagal[0]);
    EXPECT_EQ(read("x.dat"), x);
    EXPECT_TRUE(QvUnduh::sudah_lengkap(dir));
}

// Over real HTTPS, from a complete folder: an update that fails at the
// manifest, at a 404 or at a transfer cut half-way leaves every file and the
// manifest byte for byte as they were, and the folder still complete.
TEST_F(QvUnduhTest, OverHttpsAFailedUpdateLeavesTheCompleteFolderAsItWas) {
    auto served = std::filesystem::path(dir.string() + "-server");
    mesin::make_dirs(served / "sub");
    // The server sends each file as its whole answer: status line, headers, body.
    auto answer = [&](const std::string& name, const std::string& status, const std::string& body,
                      size_t announced = 0) {
        std::string head = "HTTP/1.0 " + status + "\r\nContent-Length: " +
                           std::to_string(announced ? announced : body.size()) + "\r\n\r\n";
        mesin::write_file_atomic(served / name, head + body);
    };
    // Old and new versions have equal sizes, 9 and 300000 bytes, so it is the fingerprint in the
    // manifest that calls for a new download.
    std::string a1 = "alpha one", a2 = "alpha two", b1(300000, 'b'), b2(300000, 'B');
    auto manifest = [&](const std::string& a, const std::string& b) {
        return "{\"berkas\": [" + entry("a.dat", a) + ", " + entry("sub/b.dat", b) + "]}";
    };
    answer("manifest.json", "200 OK", manifest(a1, b1));
    answer("a.dat", "200 OK", a1);
    answer("sub/b.dat", "200 OK", b1);
    uji::TlsServer tls(served, uji::TlsServer::Isi::Utuh);
    if (!tls.ok()) GTEST_SKIP() << "no openssl command";
    mesin::settings().set("unduh", "ca_file", tls.ca_file());

    QvUnduh u(dir);
    Hasil first = run(u, tls.url());
    ASSERT_EQ(first.selesai.size(), 1u) << (first.gagal.empty() ? "" : first.gagal[0]);
    auto before = snapshot(dir);
    // Three files: the two data files and the saved manifest, with no temporary file beside them.
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(before["sub/b.dat"], "300000 bytes, sha1 " + mesin::sha1_hex(b1));

    struct Case {
        const char* what;
        std::function<void()> serve;
        std::string gagal;
    };
    // Answers stay in place from case to case. The 404 for a.dat is still served in the last one,
    // but that manifest lists a1 again, which the folder already holds, so a.dat is not needed and
    // b2 is what fails.
    const Case cases[] = {
        {"no file list", [&] { answer("manifest.json", "200 OK", R"({"error": "maintenance"})"); },
         "cannot read manifest"},
        {"404",
         [&] {
             answer("manifest.json", "200 OK", manifest(a2, b1));
             answer("a.dat", "404 Not Found", "<h1>Not Found</h1>");
         },
         "failed to download a.dat (code 404)"},
        {"cut half-way",
         [&] {
             answer("manifest.json", "200 OK", manifest(a1, b2));
             answer("sub/b.dat", "200 OK", b2.substr(0, b2.size() / 2), b2.size());
         },
         "failed to download sub/b.dat (code 200)"},
    };
    for (const auto& c : cases) {
        c.serve();
        EXPECT_EQ(run(u, tls.url()).gagal, std::vector<std::string>{c.gagal}) << c.what;
        EXPECT_EQ(snapshot(dir), before) << c.what;
        EXPECT_TRUE(QvUnduh::sudah_lengkap(dir)) << c.what;
    }
}
