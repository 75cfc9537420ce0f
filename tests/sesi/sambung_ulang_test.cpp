// Reconnecting in the world: with the setting on, a connection lost in the
// world logs in again by itself with growing waits, back into the world;
// five failed attempts, or the notice's cancel, end the session as before.
#include <algorithm>
#include <string>

#include "mesin/settings.h"
#include "sesi/adegan_uji.h"

namespace {

class SambungUlang : public AdeganLoopback {
protected:
    void SetUp() override {
        AdeganLoopback::SetUp();
        mesin::settings().set("sambung", "ulang", true);
    }
    void TearDown() override {
        mesin::settings().erase("sambung", "ulang");
        AdeganLoopback::TearDown();
    }
    int hitung(const std::string& baris) const { return (int)std::count(u.baris.begin(), u.baris.end(), baris); }
    // The map server's side of a login that the login server redirected.
    void alihkan_lagi(int ke) {
        int mp = peta.listener.port();
        Bytes d{1, 0, 0, 127, (uint8_t)(mp >> 8), (uint8_t)mp, 0, 0, 2, 'K', 'Y', 6};
        Bytes nm = ascii("Rahmat");
        d.insert(d.end(), nm.begin(), nm.end());
        d.insert(d.end(), {1, 2, 3, 4});
        login.send(QvProto::build_plain(3, d));
        ASSERT_TRUE(run_until([&] { return peta.diterima == ke; }));
    }
};

TEST_F(SambungUlang, ALostConnectionLogsInAgainAndComesBackToTheWorld) {
    TangkapStdout tangkap;
    masuk_dunia();
    if (HasFatalFailure()) return;
    login.drop();  // the client left the login server for the map server
    peta.drop();
    ASSERT_TRUE(run_until([&] { return a.menyambung_ulang(); }));
    EXPECT_EQ(hitung("sambung_ulang 1/5"), 1);
    EXPECT_TRUE(u.kegagalan.empty());
    EXPECT_EQ(u.putus, 0);
    EXPECT_FALSE(a.di_dunia());

    // Nothing before the first wait is over, then the login of the same character.
    maju(sesi::JEDA_SAMBUNG_ULANG[0] - 0.1);
    diam();
    EXPECT_EQ(login.diterima, 1);
    maju(0.1);
    ASSERT_TRUE(run_until([&] { return login.diterima == 2; }));
    EXPECT_EQ(sapa().data, creds("Rahmat", SANDI));
    alihkan_lagi(2);
    if (HasFatalFailure()) return;
    sambut();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(a.di_dunia());
    EXPECT_FALSE(a.menyambung_ulang());
    EXPECT_EQ(hitung("sambung_ulang_selesai"), 1);
    EXPECT_TRUE(u.kegagalan.empty());
    EXPECT_EQ(u.masuk.size(), 2u);
    const std::string out = tangkap.ambil();
    EXPECT_NE(out.find("[net] tersambung lagi (percobaan 1)"), std::string::npos) << out;
    EXPECT_EQ(out.find(SANDI), std::string::npos) << out;
}

TEST_F(SambungUlang, FiveFailedAttemptsWithGrowingWaitsEndTheSession) {
    masuk_dunia();
    if (HasFatalFailure()) return;
    login.drop();  // the client left the login server for the map server
    peta.drop();
    ASSERT_TRUE(run_until([&] { return a.menyambung_ulang(); }));
    for (int coba = 1; coba <= sesi::SAMBUNG_ULANG_MAKS; ++coba) {
        SCOPED_TRACE(coba);
        const double jeda = sesi::JEDA_SAMBUNG_ULANG[(size_t)coba - 1];
        EXPECT_EQ(hitung("sambung_ulang " + std::to_string(coba) + "/5"), 1);
        maju(jeda - 0.1);
        diam(10);
        EXPECT_EQ(login.diterima, coba);
        maju(0.1);
        ASSERT_TRUE(run_until([&] { return login.diterima == coba + 1; }));
        // The login server refuses the login and closes: one failure, not two.
        login.send(QvProto::build_plain(2, Bytes{0, 1, 4, 'b', 'u', 's', 'y'}));
        diam(5);
        login.drop();
        if (coba < sesi::SAMBUNG_ULANG_MAKS) {
            ASSERT_TRUE(run_until([&] { return hitung("sambung_ulang " + std::to_string(coba + 1) + "/5") == 1; }));
        }
    }
    ASSERT_TRUE(run_until([&] { return !u.kegagalan.empty(); }));
    EXPECT_EQ(u.kegagalan, std::vector<std::string>{"Disconnected from the server."});
    EXPECT_EQ(u.putus, 1);
    EXPECT_EQ(hitung("sambung_ulang 6/5"), 0);
    EXPECT_EQ(hitung("sambung_ulang_selesai"), 1);
    EXPECT_FALSE(a.menyambung_ulang());
    maju(60);
    diam();
    EXPECT_EQ(login.diterima, sesi::SAMBUNG_ULANG_MAKS + 1);
}

TEST_F(SambungUlang, CancelEndsTheSessionAndNoAttemptFollows) {
    masuk_dunia();
    if (HasFatalFailure()) return;
    login.drop();  // the client left the login server for the map server
    peta.drop();
    ASSERT_TRUE(run_until([&] { return a.menyambung_ulang(); }));
    u.batal_sambung_ulang.emit();
    EXPECT_FALSE(a.menyambung_ulang());
    EXPECT_EQ(u.kegagalan, std::vector<std::string>{"Disconnected from the server."});
    EXPECT_EQ(hitung("sambung_ulang_selesai"), 1);
    maju(60);
    diam();
    EXPECT_EQ(login.diterima, 1);
}

TEST_F(SambungUlang, OffByDefault) {
    mesin::settings().erase("sambung", "ulang");
    masuk_dunia();
    if (HasFatalFailure()) return;
    login.drop();  // the client left the login server for the map server
    peta.drop();
    ASSERT_TRUE(run_until([&] { return !u.kegagalan.empty(); }));
    EXPECT_FALSE(a.menyambung_ulang());
    EXPECT_EQ(hitung("sambung_ulang 1/5"), 0);
    EXPECT_EQ(u.putus, 1);
}

}  // namespace
