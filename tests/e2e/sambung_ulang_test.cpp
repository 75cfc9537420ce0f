// Reconnecting in the world against the local server as a real program:
// killed and started again, the client logs in by itself and is back on the
// same map; killed for good, the notice and then the front screen.
#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_uji.h"

TEST_F(E2e, AServerRestartedInTheWorldBringsTheClientBackToTheSameMap) {
    pengaturan_tambahan = "[sambung]\nulang = true\n";
    // In the field, so "the same map" is not the map every login starts on.
    mulai_server(R"({"mulai": {"peta": 2, "x": 10, "y": 10, "arah": 1}, "makhluk_diam": true})");
    if (HasFatalFailure()) return;
    uji::Proses& k = mulai_klien("demo", "demo");
    ASSERT_TRUE(k.tunggu("[map] #2 ", 20)) << k.keluaran() << server->keluaran();
    server->bunuh(SIGKILL);
    const auto putus = k.tunggu("[net] menyambung ulang 1/5", 10);
    ASSERT_TRUE(putus) << k.keluaran();
    // Down for the first attempts, then up again with the same accounts.
    ASSERT_TRUE(k.tunggu("[net] menyambung ulang 2/5", 10, *putus)) << k.keluaran();
    mulai_server(R"({"mulai": {"peta": 2, "x": 10, "y": 10, "arah": 1}, "makhluk_diam": true})");
    if (HasFatalFailure()) return;
    const auto lagi = k.tunggu("[net] tersambung lagi", 30, *putus);
    ASSERT_TRUE(lagi) << k.keluaran();
    EXPECT_TRUE(k.tunggu("[map] #2 ", 10, *putus)) << k.keluaran();
    EXPECT_TRUE(k.jalan());
    EXPECT_EQ(k.keluaran().find("Disconnected from the server"), std::string::npos) << k.keluaran();
}

TEST_F(E2e, AServerGoneForGoodEndsTheReconnectWithTheNotice) {
    pengaturan_tambahan = "[sambung]\nulang = true\n";
    mulai_server();
    if (HasFatalFailure()) return;
    uji::Proses& k = mulai_klien("demo", "demo");
    ASSERT_TRUE(k.tunggu("[map] #1 ", 20)) << k.keluaran();
    server->bunuh(SIGKILL);
    // 1 + 2 + 4 + 8 + 16 seconds of waits, each attempt refused at once.
    EXPECT_TRUE(k.tunggu("[net] menyambung ulang gagal", 45)) << k.keluaran();
    EXPECT_TRUE(k.tunggu("[ui] layar depan: PanelMasuk", 5)) << k.keluaran();
    EXPECT_TRUE(k.jalan());
}
