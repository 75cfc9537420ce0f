// The character panel against the local server: the full status it asks
// for on opening carries the worn sword and the legend marks, and the
// picture of the open panel is written.
#include <filesystem>

#include "e2e/e2e_uji.h"

TEST_F(E2e, TheCharacterPanelShowsTheWornSwordAndTheLegendFromTheServer) {
    mulai_server(R"({"makhluk_diam": true})");
    if (HasFatalFailure()) return;
    const fs::path gambar = kerja / "karakter.png";
    uji::Proses& k =
        mulai_klien("demo", "demo", {"--pakai", "3", "--panel", "karakter", "--shot", gambar.string(), "--wait", "6"});
    ASSERT_TRUE(k.tunggu("You put on the Short Sword.", 20)) << k.keluaran() << server->keluaran();
    EXPECT_TRUE(k.tunggu("[karakter] status penuh: 1 terpakai, 2 tanda legenda", 20)) << k.keluaran();
    EXPECT_TRUE(server->tunggu("demo: minta", 5)) << server->keluaran();
    EXPECT_TRUE(k.tunggu("[shot] disimpan ke", 20)) << k.keluaran();
    EXPECT_TRUE(fs::exists(gambar));
}
