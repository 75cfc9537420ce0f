/*
 * Drives PeriksaVersi against a local HTTP server and compares what the user would meet, a notice
 * or a quiet go-ahead, together with the exact log text. The helper check() carries one run from
 * server answer to collected result: it wires both signals, starts the check and pumps the main
 * task queue until sibuk() turns false. The tests then expect either one lanjut or one
 * Pemberitahuan. The comparison rule behind that choice is tested directly through banding().
 */
#include "unduh/periksa_versi.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

#include "mesin/tasks.h"
#include "support/tiny_http.h"

using unduh::Pemberitahuan;
using unduh::PeriksaVersi;

TEST(PeriksaVersi, Banding) {
    struct Case { const char* a; const char* b; int want; };
    // Parts are compared as numbers, so 1.10 beats 1.9. Missing parts count as 0 (1.2 equals
    // 1.2.0), spaces around the text are ignored, and a part that is no number, like the x in 1.x,
    // counts as 0 too.
    const Case cases[] = {
        {"1.2", "1.2.0", 0}, {"1.10", "1.9", 1}, {"1.1.9", "1.2", -1}, {" 2 ", "2.0.0", 0},
        {"0", "0.0.1", -1},  {"3", "2.99", 1},   {"1.x", "1.0", 0},    {"", "0", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(PeriksaVersi::banding(c.a, c.b), c.want) << c.a << " vs " << c.b;
}

namespace {
struct Hasil {
    int lanjut = 0;
    std::optional<Pemberitahuan> notice;
    std::string log;
};

Hasil check(const std::string& own, const std::string& body, int status = 200, bool empty_url = false,
            bool silent = false) {
    uji::TinyHttp srv([&](const std::string& path) {
        if (silent) std::this_thread::sleep_for(std::chrono::milliseconds(6500));  // past the time-out
        // Other paths get a 404, so a request for "//versi.json" would show up as a failure. With
        // the "/" added to the URL below, this also checks that the slash is not doubled.
        return path == "/versi.json" ? uji::Jawaban{status, body, ""} : uji::Jawaban{404, "", ""};
    });
    PeriksaVersi p;
    p.set_versi_sendiri(own);
    Hasil h;
    p.lanjut.connect([&] { ++h.lanjut; });
    p.pemberitahuan.connect([&](const Pemberitahuan& n) { h.notice = n; });
    testing::internal::CaptureStdout();
    p.periksa(empty_url ? "  " : srv.url() + "/");
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The limit lies above the 6.5 seconds of a silent server, so the checker's own time-out comes
    // first. A check that never ends leaves lanjut at 0 and no notice, and the assertions fail
    // instead of hanging.
    while (p.sibuk() && std::chrono::steady_clock::now() < until) {
        mesin::Tasks::main().pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    h.log = testing::internal::GetCapturedStdout();
    if (empty_url) {
        EXPECT_TRUE(srv.requested().empty());
    }
    return h;
}
}  // namespace

TEST(PeriksaVersi, NoticesAndGoingOn) {
    auto optional = check("1.2", R"({"minimal": "1.2", "terbaru": "1.3", "url": "https://example.org/app"})");
    ASSERT_TRUE(optional.notice);
    EXPECT_EQ(optional.lanjut, 0);
    EXPECT_FALSE(optional.notice->wajib);
    EXPECT_EQ(optional.notice->judul, "Update Available");
    EXPECT_EQ(optional.notice->pesan, "A new version of Pelwyn is available.");
    EXPECT_EQ(optional.notice->info, "Your version: 1.2   \u2022   Latest version: 1.3");
    EXPECT_EQ(optional.notice->url, "https://example.org/app");
    EXPECT_EQ(optional.log, "[versi] aplikasi 1.2, minimal 1.2, terbaru 1.3\n");

    // 1.1.9 is below the minimum, which makes the notice compulsory; "pesan" replaces the standard
    // text and a missing "url" comes out empty.
    auto required = check("1.1.9", R"({"minimal": 1.2, "pesan": "Please update."})");
    ASSERT_TRUE(required.notice);
    EXPECT_TRUE(required.notice->wajib);
    EXPECT_EQ(required.notice->judul, "Update Required");
    EXPECT_EQ(required.notice->pesan, "Please update.");
    EXPECT_EQ(required.notice->url, "");

    auto current = check("1.2", R"({"minimal": "1.2"})");  // the minimum is also the latest
    EXPECT_FALSE(current.notice);
    EXPECT_EQ(current.lanjut, 1);
}

TEST(PeriksaVersi, EveryFailureGoesOn) {
    auto missing = check("1.0", "", 404);
    EXPECT_EQ(missing.lanjut, 1);
    EXPECT_EQ(missing.log, "[versi] versi.json tidak terbaca (hasil 0, kode 404), lanjut\n");
    auto broken = check("1.0", "[\"not an object\"]");
    EXPECT_EQ(broken.lanjut, 1);
    EXPECT_EQ(broken.log, "[versi] versi.json rusak, lanjut\n");
    // The body would force an update if it were read in time, so a lanjut without a notice proves
    // that the late answer was not used.
    auto late = check("1.0", R"({"minimal": "9"})", 200, false, true);
    EXPECT_EQ(late.lanjut, 1);
    EXPECT_FALSE(late.notice);
    EXPECT_EQ(late.log, "[versi] versi.json tidak terbaca (hasil 10, kode 0), lanjut\n");
    auto none = check("1.0", "", 200, true);
    EXPECT_EQ(none.lanjut, 1);
    EXPECT_FALSE(none.notice);
}

// A version written as a JSON number keeps its digits as written: 1.10 is
// not 1.1.
TEST(PeriksaVersi, NumberVersionsKeepTheirDigits) {
    struct Case {
        const char* own;
        const char* body;
        const char* want;  // "required", "optional" or "none"
        const char* log;
    };
    // Read as a floating-point value, 1.10 would turn into 1.1; the first row would then find 1.9
    // newer and give no notice.
    const Case cases[] = {
        {"1.9", R"({"minimal": 1.10})", "required", "minimal 1.10, terbaru 1.10"},
        {"1.9", R"({"minimal": "1.10"})", "required", "minimal 1.10, terbaru 1.10"},
        {"1.10", R"({"minimal": 1.9})", "none", "minimal 1.9, terbaru 1.9"},
        {"1.2", R"({"minimal": 1.10})", "required", "minimal 1.10, terbaru 1.10"},
        {"1.2", R"({"minimal": 1.2, "terbaru": 1.10})", "optional", "minimal 1.2, terbaru 1.10"},
        {"1.2", R"({"minimal": "1.2", "terbaru": "1.10"})", "optional", "minimal 1.2, terbaru 1.10"},
        {"1.10", R"({"minimal": 1.2, "terbaru": 1.10})", "none", "minimal 1.2, terbaru 1.10"},
        {"2", R"({"minimal": 2, "terbaru": 3})", "optional", "minimal 2, terbaru 3"},
        // Only the top level counts; a later key of the same name wins.
        {"1.9", R"({"lama": {"minimal": 0.5}, "minimal": 1.0, "minimal": 1.10})", "required",
         "minimal 1.10, terbaru 1.10"},
    };
    for (const auto& c : cases) {
        auto h = check(c.own, c.body);
        std::string got = !h.notice ? "none" : h.notice->wajib ? "required" : "optional";
        EXPECT_EQ(got, c.want) << c.own << " with " << c.body;
        EXPECT_EQ(h.lanjut, got == "none" ? 1 : 0) << c.own << " with " << c.body;
        EXPECT_EQ(h.log, std::string("[versi] aplikasi ") + c.own + ", " + c.log + "\n") << c.own << " with " << c.body;
    }
}
