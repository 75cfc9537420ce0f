#include "unduh/qvunduh.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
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

// A data server whose files and manifest the test sets.
struct Server {
    std::mutex mu;
    std::map<std::string, std::string> files;  // path without the leading "/"
    std::string slow;                          // this file waits 300 ms before its answer
    std::string cut;                           // this file is cut half-way
    uji::TinyHttp http{[this](const std::string& path) {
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
        if (wait) std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (!found) return uji::Jawaban{404, "", ""};
        if (cut_here) return uji::Jawaban{200, body.substr(0, body.size() / 2), "", (int64_t)body.size()};
        return uji::Jawaban{200, body, ""};
    }};
    void set(const std::string& name, const std::string& body) {
        std::lock_guard<std::mutex> lock(mu);
        files[name] = body;
    }
};

struct Hasil {
    std::vector<std::string> selesai, gagal;
    std::vector<std::tuple<int64_t, int64_t, std::string>> kemajuan;
};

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
    u.selesai.disconnect(a);
    u.gagal.disconnect(b);
    u.kemajuan.disconnect(c);
    return r;
}

std::string entry(const std::string& name, const std::string& body, bool with_sidik = true) {
    std::string e = "{\"nama\": \"" + name + "\", \"ukuran\": " + std::to_string(body.size());
    if (with_sidik) e += ", \"sidik\": \"" + mesin::sha1_hex(body) + "\"";
    return e + "}";
}

class QvUnduhTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("pelwyn-unduh-" + std::to_string(getpid()) + "-" +
                                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        mesin::remove_tree(dir);
    }
    void TearDown() override { mesin::remove_tree(dir); }
    std::string read(const std::string& name) { return mesin::read_text(dir / name).value_or("<none>"); }
    std::filesystem::path dir;
    Server srv;
};

}  // namespace

TEST_F(QvUnduhTest, FreshFolderIsFilledAndUnsafeNamesAreNeverWritten) {
    std::string a(2 << 20, 'a'), b = "bee";
    srv.set("a.dat", a);
    srv.set("sub/b.dat", b);
    srv.slow = "a.dat";
    std::string manifest = "{\"berkas\": [" + entry("a.dat", a) + ", " + entry("sub/b.dat", b, false) + ", " +
                           entry("../evil.dat", "x") + ", " + entry("/tmp/abs.dat", "x") + "]}";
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
    EXPECT_EQ(std::get<1>(r.kemajuan.front()), (int64_t)(a.size() + b.size()));
    EXPECT_EQ(std::get<2>(r.kemajuan.front()), "a.dat");
    EXPECT_TRUE(QvUnduh::sudah_lengkap(dir));

    // Nothing new: only the manifest is asked for, and it completes at once.
    size_t asked = srv.http.requested().size();
    Hasil again = run(u, srv.http.url());
    EXPECT_EQ(again.selesai.size(), 1u);
    EXPECT_EQ(srv.http.requested().size(), asked + 1);
}

TEST_F(QvUnduhTest, StaleFilesGoChangedFingerprintsAreFetchedAgain) {
    std::string a1 = "version one", a2 = "version two", c = "cee";  // a1 and a2 have the same size
    srv.set("a.dat", a1);
    srv.set("c.dat", c);
    srv.set("manifest.json", "{\"berkas\": [" + entry("a.dat", a1) + ", " + entry("c.dat", c, false) + "]}");
    QvUnduh u(dir);
    ASSERT_EQ(run(u, srv.http.url()).selesai.size(), 1u);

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
    EXPECT_NE(mesin::file_size(dir / "b.dat").value_or(0), b.size());

    srv.cut.clear();
    size_t before = srv.http.requested().size();
    Hasil again = run(u, srv.http.url());
    ASSERT_EQ(again.selesai.size(), 1u);
    auto asked = srv.http.requested();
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
    EXPECT_EQ(refused.gagal, std::vector<std::string>{"failed to download manifest.json (code 0)"});

    mesin::settings().set("unduh", "ca_file", tls.ca_file());
    Hasil ok = run(u, tls.url());
    mesin::settings().erase("unduh", "ca_file");
    mesin::remove_tree(served);
    ASSERT_EQ(ok.selesai.size(), 1u) << (ok.gagal.empty() ? "" : ok.gagal[0]);
    EXPECT_EQ(read("x.dat"), x);
    EXPECT_TRUE(QvUnduh::sudah_lengkap(dir));
}
