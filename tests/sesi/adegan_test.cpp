// The scene root against a login server and a map server played over real
// loopback sockets, with the clock under the test's control.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "mesin/log.h"
#include "sesi/adegan_uji.h"

// Drives the scene root through login, map entry, lost connections and logout, and checks what
// reaches the recording interface u, standard output and the two socket servers. The loopback
// tests follow a fixed order: sapa answers the greeting and returns the login request, alihkan
// redirects the client to the map server, and sambut sends the map info and position that put it
// in the world. Sockets advance only while run_until or diam steps the frames, whereas retry
// delays pass when maju moves the clock. The plain Adegan tests use no server and feed log lines
// or client signals straight in.
TEST_F(AdeganLoopback, LoginOptionStartsALoginAndTheWorldIsEntered) {
    TangkapStdout tangkap;
    a.mulai({"--login", "Rahmat", SANDI, folder, server, "--autowalk", "2"}, nullptr);
    EXPECT_EQ(a.world().autowalk(), 2);
    EXPECT_EQ(a.data_dir, folder);
    EXPECT_EQ(a.char_name, "Rahmat");
    EXPECT_NE(u.aset.efek, nullptr);
    EXPECT_NE(u.suara, nullptr);

    Frame r = sapa();
    EXPECT_EQ(r.op, 3);
    EXPECT_EQ(r.data, creds("Rahmat", SANDI));

    // Redirect to the map server, map info and first position: in the world.
    alihkan();
    EXPECT_EQ(u.status, "Entering map...");
    sambut();
    // A failed ASSERT inside sambut returns only from sambut, so the test has to stop itself here.
    if (HasFatalFailure()) return;
    EXPECT_EQ(u.masuk, std::vector<std::string>{"Rahmat"});
    // The player list is asked for on entry (after the map login and the map's own requests).
    std::vector<int> ops;
    EXPECT_TRUE(run_until([&] {
        // take() hands over the frames in batches while the condition runs many times, so the op
        // numbers are gathered outside the lambda.
        for (Frame& f : peta.take()) ops.push_back(f.op);
        return std::find(ops.begin(), ops.end(), 24) != ops.end();
    }));
    std::string out = tangkap.ambil();
    // The port is left out of the expected text because it is chosen at run time.
    EXPECT_NE(out.find("[net] entering map server 127.0.0.1:"), std::string::npos) << out;
    // The password must not show up in the printed log; the retry test checks the same.
    EXPECT_EQ(out.find(SANDI), std::string::npos) << out;
}

// The interface's default server (its settings: tests/ui) is the one used.
TEST_F(AdeganLoopback, LoginOptionWithoutAServerUsesTheConfiguredDefault) {
    // Set before mulai, since the arguments below end at the folder and name no server.
    u.server = server;
    a.mulai({"--login", "Rahmat", SANDI, folder}, nullptr);
    EXPECT_EQ(a.client().port, login.listener.port());
    EXPECT_EQ(sapa().data, creds("Rahmat", SANDI));
}

TEST_F(AdeganLoopback, MissingLoginArgumentsAreIgnored) {
    // The folder is missing: a name and a password alone must neither open a connection nor start
    // a session.
    a.mulai({"--login", "Rahmat", SANDI}, nullptr);
    diam();
    EXPECT_EQ(login.diterima, 0);
    EXPECT_EQ(a.nomor_sesi(), 0);
    EXPECT_TRUE(a.char_name.empty());
}

TEST_F(AdeganLoopback, ConnectionLostBeforeTheWorldRetriesThreeTimesThenFails) {
    TangkapStdout tangkap;
    a.mulai({"--login", "Rahmat", SANDI, folder, server}, nullptr);
    // Pass number coba begins on connection number coba and ends with connection coba + 1
    // accepted. With a maximum of 3 that makes four connections: the first login and three
    // retries.
    for (int coba = 1; coba <= sesi::COBA_MASUK_MAKS; ++coba) {
        ASSERT_EQ(sapa().data, creds("Rahmat", SANDI)) << coba;
        login.drop();
        ASSERT_TRUE(run_until([&] { return a.coba_masuk() == coba; })) << coba;
        EXPECT_EQ(u.status, "Waiting for the server to close the previous session...");
        // Nothing before the wait is over.
        maju(sesi::JEDA_COBA_MASUK - 0.1);
        // Gives the sockets real time, so that a retry fired too early would show up in the
        // accepted count.
        diam();
        EXPECT_EQ(login.diterima, coba);
        // The last tenth completes the delay, and the retry timer becomes due.
        maju(0.1);
        ASSERT_TRUE(run_until([&] { return login.diterima == coba + 1; })) << coba;
    }
    // While retries remain, a lost connection shows only on the status line and is not reported as
    // a failure.
    EXPECT_TRUE(u.kegagalan.empty());
    ASSERT_EQ(sapa().data, creds("Rahmat", SANDI));
    login.drop();
    ASSERT_TRUE(run_until([&] { return !u.kegagalan.empty(); }));
    EXPECT_EQ(u.kegagalan, std::vector<std::string>{"Disconnected from the server."});
    EXPECT_EQ(u.putus, 1);
    EXPECT_EQ(u.status, "");
    maju(10);
    diam();
    // The fourth loss used up the retries, so further time brings no fifth connection.
    EXPECT_EQ(login.diterima, sesi::COBA_MASUK_MAKS + 1);

    std::string out = tangkap.ambil();
    EXPECT_NE(out.find("[net] putus sebelum masuk dunia, coba lagi 1/3\n"), std::string::npos) << out;
    EXPECT_NE(out.find("[net] putus sebelum masuk dunia, coba lagi 3/3\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("coba lagi 4/3"), std::string::npos) << out;
    EXPECT_EQ(out.find(SANDI), std::string::npos) << out;
}

TEST_F(AdeganLoopback, LogoutOrANewLoginCancelsAPendingRetry) {
    for (bool keluar : {true, false}) {
        SCOPED_TRACE(keluar ? "logout" : "new login");
        // Both passes share one fixture, so the count starts afresh; the logout and drop at the
        // end of the pass close what it left open.
        login.diterima = 0;
        a._mulai("Rahmat", SANDI, folder, server);
        ASSERT_EQ(sapa().op, 3);
        login.drop();
        ASSERT_TRUE(run_until([&] { return a.coba_masuk() == 1; }));
        if (keluar) {
            a._keluar_ke_login();
            EXPECT_EQ(u.kegagalan.back(), "You have logged out.");
            // Logging out gives the interface a message but does not count as a lost connection.
            EXPECT_EQ(u.putus, 0);
        } else {
            a._mulai("Budi", SANDI, folder, server);
            EXPECT_EQ(a.coba_masuk(), 0);
            ASSERT_EQ(sapa().data, creds("Budi", SANDI));
        }
        // Taken after the new login has connected, so that only a leftover retry could still raise
        // it.
        const int sebelum = login.diterima;
        // Goes past the whole delay, at which a retry still pending would fire.
        maju(sesi::JEDA_COBA_MASUK + 1);
        diam();
        EXPECT_EQ(login.diterima, sebelum);
        a._keluar_ke_login();
        login.drop();
        diam(5);
    }
}

TEST_F(AdeganLoopback, ConnectionLostInTheWorldEndsTheSession) {
    masuk_dunia();
    if (HasFatalFailure()) return;
    EXPECT_EQ(a.world().me.x, 2);
    // Kept from before the loss, because ending the session raises the number by one.
    const int sesi_masuk = a.nomor_sesi();

    peta.drop();
    ASSERT_TRUE(run_until([&] { return !u.kegagalan.empty(); }));
    EXPECT_EQ(u.kegagalan, std::vector<std::string>{"Disconnected from the server."});
    EXPECT_EQ(u.putus, 1);
    EXPECT_EQ(u.semua_ditutup, 1);
    EXPECT_EQ(u.sesi_dibersihkan, 1);
    EXPECT_EQ(a.coba_masuk(), 0);
    EXPECT_FALSE(a.di_dunia());
    EXPECT_EQ(a.nomor_sesi(), sesi_masuk + 1);
    // Position 2, 3 from sambut gives way to -1, -1, the position outside a map session.
    EXPECT_EQ(a.world().me, (dunia::Petak{-1, -1}));
    EXPECT_EQ(a.world().map_id, 9);  // the map number stays
    // Never a retry after the world was entered.
    maju(10);
    diam();
    EXPECT_EQ(login.diterima, 1);
}

TEST_F(AdeganLoopback, RefusedConnectionFailsAtOnce) {
    // The address in server was built in SetUp and stays valid as text, but nobody listens on that
    // port any more.
    login.listener.close();
    a.mulai({"--login", "Rahmat", SANDI, folder, server}, nullptr);
    ASSERT_TRUE(run_until([&] { return !u.kegagalan.empty(); }));
    EXPECT_EQ(u.kegagalan, std::vector<std::string>{"Cannot connect to the server."});
    EXPECT_EQ(u.status, "Cannot connect to the server.");
    // A refused connection does not enter the retry path that a connection lost before the world
    // takes.
    EXPECT_EQ(a.coba_masuk(), 0);
}

TEST_F(AdeganLoopback, ServerTextWithoutPortKeepsThePort) {
    a.mulai({}, nullptr);  // the client takes the default server here
    // Has to follow mulai, which would otherwise overwrite this port with the default server's.
    a.client().port = login.listener.port();
    a._mulai("Rahmat", SANDI, folder, "127.0.0.1");
    EXPECT_EQ(sapa().data, creds("Rahmat", SANDI));
}

TEST(Adegan, LogLinesOnTheStatusLineAndFailures) {
    struct Case { const char* baris; const char* status; const char* gagal; };
    // The two map server lines become short fixed texts without the address, and a failed
    // connection gets its own wording. The other lines reach the status line unchanged. A null
    // gagal means that the line must not be reported as a failure.
    const Case cases[] = {
        {"entering map server 127.0.0.1:2001", "Entering map...", nullptr},
        {"moving to map server 10.0.0.2:2002", "Changing map...", nullptr},
        {"failed to connect to the server", "Cannot connect to the server.", "Cannot connect to the server."},
        {"login failed: wrong password", "login failed: wrong password", "login failed: wrong password"},
        {"server requested a patch: wrong client version", "server requested a patch: wrong client version",
         "server requested a patch: wrong client version"},
        {"Connected to login server", "Connected to login server", nullptr},
    };
    for (const Case& c : cases) {
        // A new interface for each case keeps earlier failures out of the list compared below.
        uji::AntarmukaSesi u;
        sesi::Adegan a{u, u};
        TangkapStdout tangkap;
        a._on_log(c.baris);
        std::string out = tangkap.ambil();
        EXPECT_EQ(out, std::string("[net] ") + c.baris + "\n");
        EXPECT_EQ(u.status, c.status) << c.baris;
        std::vector<std::string> want;
        if (c.gagal) want.push_back(c.gagal);
        EXPECT_EQ(u.kegagalan, want) << c.baris;
    }
}

TEST(Adegan, TradeEndsOnItsClosingMessages) {
    struct Case { int jenis, extra; bool selesai; };
    // The kind alone does not decide: 5 with extra 0 closes the trade, as in "Trade complete.",
    // while 5 with extra 1 only tells that the other side accepted and must leave it open.
    const Case cases[] = {{4, 0, true}, {5, 0, true}, {5, 1, false}, {3, 0, false}};
    for (const Case& c : cases) {
        uji::AntarmukaSesi u;
        sesi::Adegan a{u, u};
        a.mulai({}, nullptr);
        a.client().tukar_mulai.emit(77, "Budi", 12);
        ASSERT_EQ(a.tukar_lawan(), 77u);
        // Capture starts after the trade is opened, so the output holds the message's line alone.
        TangkapStdout tangkap;
        a.client().tukar_pesan.emit("ditolak", c.jenis, c.extra);
        std::string out = tangkap.ambil();
        EXPECT_EQ(out, mesin::strf("[tukar] pesan jenis %d extra %d: ditolak\n", c.jenis, c.extra));
        // An opponent id of 0 stands for no open trade.
        EXPECT_EQ(a.tukar_lawan(), c.selesai ? 0u : 77u) << c.jenis << " " << c.extra;
        EXPECT_EQ(u.tukar_ditutup, c.selesai ? 1 : 0);
        // The text goes to the chat whether or not the message ends the trade.
        ASSERT_EQ(u.chat.size(), 1u);
        EXPECT_EQ(u.chat[0].first, "ditolak");
    }
}

TEST(Adegan, ClientEventsPrintTheirLinesAndReachTheInterface) {
    uji::AntarmukaSesi u;
    sesi::Adegan a{u, u};
    a.mulai({}, nullptr);
    protokol::QvClient& c = a.client();
    protokol::InfoBarang pedang;
    pedang.nama = "Pedang Kayu";
    protokol::InfoSihir api;
    api.nama = "Bola Api";
    api.jenis = 2;
    // No shape is set on the dialog, which is why its line prints "bentuk ?"; "pilihan 2" is the
    // number of menu entries.
    protokol::InfoDialog dialog;
    dialog.npc = 42;
    dialog.teks = "Mau beli?";
    dialog.menu = {"Ya", "Tidak"};
    struct Case { std::function<void()> kirim; std::string baris; };
    const Case cases[] = {
        {[&] { c.item_slot.emit(3, pedang); }, "[tas] slot 3: Pedang Kayu\n"},
        {[&] { c.item_slot.emit(4, std::nullopt); }, "[tas] slot 4: kosong\n"},
        {[&] { c.spell_slot.emit(1, api); }, "[sihir] slot 1: Bola Api (jenis 2)\n"},
        {[&] { c.spell_slot.emit(2, std::nullopt); }, "[sihir] slot 2: dihapus\n"},
        {[&] { c.dialog.emit(dialog); }, "[dialog] npc 42 bentuk ? pilihan 2: Mau beli?\n"},
        {[&] { c.minitext.emit("Kamu lelah."); }, "[server] Kamu lelah.\n"},
        {[&] { c.suara.emit(12, 80); }, "[suara] #12 volume 80\n"},
        {[&] { c.musik.emit(5); }, "[musik] #5\n"},
    };
    // The cases run in table order, and the checks on barang below rely on it: entry 0 is the
    // filled slot 3, entry 1 the emptied slot 4.
    for (const Case& k : cases) {
        TangkapStdout tangkap;
        k.kirim();
        EXPECT_EQ(tangkap.ambil(), k.baris);
    }
    const uji::AntarmukaSesi& ui = u;
    ASSERT_EQ(ui.barang.size(), 2u);
    EXPECT_EQ(ui.barang[0].second->nama, "Pedang Kayu");
    EXPECT_FALSE(ui.barang[1].second);
    EXPECT_EQ(ui.jenis_sihir(1), 2);
    EXPECT_EQ(ui.jenis_sihir(2), std::nullopt);
    // An empty slot 2 alone could also mean that the interface was not told; the recorded call
    // shows that the removal reached it.
    EXPECT_TRUE(ui.ada("set_sihir 2"));
    ASSERT_EQ(ui.dialog.size(), 1u);
    EXPECT_EQ(ui.dialog[0].npc, 42u);
    EXPECT_EQ(ui.minitext, std::vector<std::string>{"Kamu lelah."});
}
