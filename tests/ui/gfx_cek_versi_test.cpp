// The version overlay with injected clicks: Later goes on, Exit quits, the
// download button only with an address, and the overlay blocks the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mesin/test_driver.h"
#include "ui/cek_versi.h"

using namespace mesin;
using namespace gui;

namespace {

// The button behind is added to the root before the overlay, so cek is the later sibling and
// covers it; the blocking checks depend on that order. Both counters and the list of opened
// addresses are written by the callbacks connected in the constructor, which capture this.
struct Fixture {
    TestDriver d;
    Ui ui;
    ui::CekVersi* cek;
    Button* behind;
    int lanjut = 0, behind_pressed = 0;
    std::vector<std::string> opened;
    Fixture() {
        ui.attach(d.app());
        behind = ui.root().add<Button>("Play");
        behind->set_rect({560, 330, 160, 60});
        behind->pressed.connect([this] { ++behind_pressed; });
        cek = ui.root().add<ui::CekVersi>();
        // The injected opener only records the address and reports success, so a press on the
        // download button starts nothing outside the test.
        cek->buka_url = [this](const std::string& u) {
            opened.push_back(u);
            return true;
        };
        cek->lanjut.connect([this] { ++lanjut; });
        // One frame passes before any test reads a rectangle, since clicks are aimed at laid-out
        // positions.
        d.step();
    }
    // wajib sets the flag and the matching title, while the address is passed separately, so a
    // test can combine a required notice with an empty address.
    unduh::Pemberitahuan notice(bool wajib, std::string url) {
        unduh::Pemberitahuan p;
        p.wajib = wajib;
        p.judul = wajib ? "Update Required" : "Update Available";
        p.pesan = "A new version of Pelwyn is available.";
        p.info = "Your version: 1.2   •   Latest version: 1.3";
        p.url = std::move(url);
        p.terbaru = "1.3";
        return p;
    }
    // The centre is read at the moment of the click, so a button that the overlay has just laid
    // out is hit where it now stands; the following frame lets the press take effect.
    void click(Button* b) {
        d.click(b->global_rect().center());
        d.step();
    }
};

}  // namespace

TEST(GfxCekVersi, LaterHidesAndGoesOnWhileTheDownloadStays) {
    Fixture f;
    EXPECT_FALSE(f.cek->tampil());
    f.cek->tampilkan(f.notice(false, "https://example.org/pelwyn.apk"));
    f.d.step();
    ASSERT_TRUE(f.cek->tampil());
    EXPECT_EQ(f.cek->judul()->text(), "Update Available");
    EXPECT_EQ(f.cek->tombol_kedua()->text(), "Later");
    ASSERT_TRUE(f.cek->tombol_unduh()->is_visible_in_tree());
    EXPECT_EQ(f.cek->tombol_unduh()->text(), "Download Update");

    // The point lies outside the button behind, which spans 560 to 720 by 330 to 390; the next
    // click goes straight to that button's centre at (640, 360).
    f.d.click({100, 100});  // the dimmed screen takes the press
    f.d.click(f.behind->global_rect().center());
    f.d.step();
    EXPECT_EQ(f.behind_pressed, 0) << "nothing behind the notice can be used";

    f.click(f.cek->tombol_unduh());
    EXPECT_EQ(f.opened, (std::vector<std::string>{"https://example.org/pelwyn.apk"}));
    EXPECT_TRUE(f.cek->tampil()) << "the notice stays after opening the download";
    EXPECT_EQ(f.lanjut, 0);

    f.click(f.cek->tombol_kedua());
    EXPECT_FALSE(f.cek->tampil());
    EXPECT_EQ(f.lanjut, 1);
    EXPECT_FALSE(f.d.app().quitting());
    // The same button that ignored its click above now counts one, which also proves that the
    // earlier zero was not due to a wrong position.
    f.click(f.behind);
    EXPECT_EQ(f.behind_pressed, 1) << "the screen is usable again";
}

TEST(GfxCekVersi, RequiredNoticeWithoutAddressOnlyExits) {
    Fixture f;
    f.cek->tampilkan(f.notice(true, ""));
    f.d.step();
    EXPECT_EQ(f.cek->judul()->text(), "Update Required");
    EXPECT_FALSE(f.cek->tombol_unduh()->is_visible_in_tree()) << "no download button without an address";
    EXPECT_EQ(f.cek->tombol_kedua()->text(), "Exit");
    f.click(f.cek->tombol_kedua());
    EXPECT_TRUE(f.d.app().quitting());
    EXPECT_EQ(f.lanjut, 0);
    EXPECT_TRUE(f.opened.empty());
}

TEST(GfxCekVersi, NoAddressGoesOnAtOnce) {
    Fixture f;
    // An address of blanks counts as none: lanjut fires once and no notice appears.
    f.cek->periksa("  ");
    f.d.step();
    EXPECT_EQ(f.lanjut, 1);
    EXPECT_FALSE(f.cek->tampil());
}
