// HTTP(S) requests against servers on loopback: a small plain-HTTP server in
// the test (development builds allow http to loopback only), and for TLS
// the openssl command's test server with a certificate made for the test.
#include "mesin/https.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "mesin/files.h"
#include "mesin/tasks.h"
#include "support/tiny_http.h"
#include "support/tls_server.h"

using namespace mesin;

namespace {

std::string big_body() {
    std::string b(3 * 1024 * 1024 + 17, 'x');
    for (size_t i = 0; i < b.size(); ++i) b[i] = (char)('a' + (i * 7) % 26);
    return b;
}

// /ok, /big (3 MiB), /missing (404), /redir (to plain http, which must not
// be followed), /slow (2 s delay).
uji::Jawaban route(const std::string& path) {
    if (path == "/ok") return {200, "hello", ""};
    if (path == "/big") return {200, big_body(), ""};
    if (path == "/redir") return {302, "", "Location: http://127.0.0.1:1/ok\r\n"};
    if (path == "/slow") {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        return {200, "late", ""};
    }
    return {404, "no", ""};
}

std::optional<HttpResponse> wait(HttpRequest& r, double seconds = 20) {
    std::optional<HttpResponse> got;
    auto id = r.completed.connect([&](const HttpResponse& resp) { got = resp; });
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!got && std::chrono::steady_clock::now() < until) {
        Tasks::main().pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    r.completed.disconnect(id);
    return got;
}

std::filesystem::path temp_dir() {
    auto d = std::filesystem::temp_directory_path() / ("pelwyn-https-" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    return d;
}

}  // namespace

TEST(Https, OnlyHttpsOrLoopbackHttpMayStart) {
    struct Case { const char* url; HttpStart want; };
    const Case cases[] = {
        {"https://data.example.org/manifest.json", HttpStart::Ok},
        {"http://127.0.0.1:8080/x", HttpStart::Ok},  // development build, loopback
        {"http://localhost/x", HttpStart::Ok},
        {"http://data.example.org/x", HttpStart::NotAllowed},
        {"ftp://data.example.org/x", HttpStart::NotAllowed},
        {"file:///etc/passwd", HttpStart::BadUrl},
        {"", HttpStart::BadUrl},
        {"not a url", HttpStart::BadUrl},
    };
    for (const auto& c : cases) EXPECT_EQ(HttpRequest::check_url(c.url), c.want) << c.url;
    EXPECT_FALSE(open_in_browser("file:///etc/passwd"));
    EXPECT_FALSE(open_in_browser("javascript:alert(1)"));
}

TEST(Https, MemoryRequestStatusAndLimits) {
    uji::TinyHttp srv(route);
    HttpRequest r;
    r.set_ca_file("");  // keep the settings file out of these tests
    ASSERT_EQ(r.get(srv.url("/ok")), HttpStart::Ok);
    EXPECT_TRUE(r.busy());
    EXPECT_EQ(r.get(srv.url("/ok")), HttpStart::Busy);
    auto ok = wait(r);
    ASSERT_TRUE(ok);
    EXPECT_FALSE(r.busy());
    EXPECT_EQ(ok->result, HttpResult::Success);
    EXPECT_EQ(ok->status, 200);
    EXPECT_EQ(std::string(ok->body.begin(), ok->body.end()), "hello");

    ASSERT_EQ(r.get(srv.url("/missing")), HttpStart::Ok);
    auto missing = wait(r);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->result, HttpResult::Success);
    EXPECT_EQ(missing->status, 404);

    r.set_max_body(1000);
    ASSERT_EQ(r.get(srv.url("/big")), HttpStart::Ok);
    auto big = wait(r);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->result, HttpResult::BodyTooLarge);

    ASSERT_EQ(r.get(srv.url("/redir")), HttpStart::Ok);  // redirect to plain http: refused
    auto redir = wait(r);
    ASSERT_TRUE(redir);
    EXPECT_NE(redir->result, HttpResult::Success);

    r.set_timeout(0.3);
    ASSERT_EQ(r.get(srv.url("/slow")), HttpStart::Ok);
    auto slow = wait(r);
    ASSERT_TRUE(slow);
    EXPECT_EQ(slow->result, HttpResult::Timeout);
}

TEST(Https, DownloadStraightToFileAndCleanUpOnFailure) {
    uji::TinyHttp srv(route);
    auto dir = temp_dir();
    HttpRequest r;
    r.set_ca_file("");  // keep the settings file out of these tests
    ASSERT_EQ(r.download(srv.url("/big"), dir / "big.bin"), HttpStart::Ok);
    auto done = wait(r);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->result, HttpResult::Success);
    EXPECT_EQ(done->bytes, (int64_t)big_body().size());
    EXPECT_TRUE(done->body.empty());
    auto data = read_text(dir / "big.bin");
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, big_body());

    // A file that cannot be created is reported, not written elsewhere.
    ASSERT_EQ(r.download(srv.url("/ok"), dir / "no" / "such" / "dir" / "f"), HttpStart::Ok);
    auto cant = wait(r);
    ASSERT_TRUE(cant);
    EXPECT_EQ(cant->result, HttpResult::FileCantOpen);

    // A failed download leaves no partial file behind.
    r.set_timeout(0.3);
    ASSERT_EQ(r.download(srv.url("/slow"), dir / "slow.bin"), HttpStart::Ok);
    auto slow = wait(r);
    ASSERT_TRUE(slow);
    EXPECT_EQ(slow->result, HttpResult::Timeout);
    EXPECT_FALSE(mesin::exists(dir / "slow.bin"));
    remove_tree(dir);
}

TEST(Https, CancelledRequestIsNeverDelivered) {
    uji::TinyHttp srv(route);
    HttpRequest r;
    r.set_ca_file("");  // keep the settings file out of these tests
    int delivered = 0;
    r.completed.connect([&](const HttpResponse&) { ++delivered; });
    ASSERT_EQ(r.get(srv.url("/slow")), HttpStart::Ok);
    r.cancel();
    EXPECT_FALSE(r.busy());
    ASSERT_EQ(r.get(srv.url("/ok")), HttpStart::Ok);  // a new request may start at once
    auto ok = wait(r);
    ASSERT_TRUE(ok);
    EXPECT_EQ(std::string(ok->body.begin(), ok->body.end()), "hello");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Tasks::main().pump();
    EXPECT_EQ(delivered, 1);
}

// TLS: the certificate is checked against the system store, and a private
// server is trusted only through the extra CA file.
TEST(Https, CertificateIsVerifiedAndExtraCaFileIsTrusted) {
    auto dir = temp_dir() / "tls";
    std::filesystem::create_directories(dir);
    {
        std::ofstream(dir / "hello.txt") << "over tls";
    }
    uji::TlsServer srv(dir);
    if (!srv.ok()) GTEST_SKIP() << "no openssl command";
    HttpRequest r;
    r.set_ca_file("");  // system store only: the test's own certificate is unknown there
    ASSERT_EQ(r.get(srv.url("/hello.txt")), HttpStart::Ok);
    auto untrusted = wait(r);
    r.set_ca_file(srv.ca_file());
    ASSERT_EQ(r.get(srv.url("/hello.txt")), HttpStart::Ok);
    auto trusted = wait(r);
    remove_tree(dir.parent_path());
    ASSERT_TRUE(untrusted);
    EXPECT_EQ(untrusted->result, HttpResult::TlsError);
    ASSERT_TRUE(trusted);
    EXPECT_EQ(trusted->result, HttpResult::Success) << trusted->error;
    EXPECT_EQ(std::string(trusted->body.begin(), trusted->body.end()), "over tls");
}
