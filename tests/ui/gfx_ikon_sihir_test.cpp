// The spell icon painter on the software renderer: resource pictures, effect
// icons inside the badge, and the symbol badge with its fallbacks.
#include <gtest/gtest.h>

#include <cstdlib>

#include "aset/fixture.h"
#include "aset/qvefek.h"
#include "aset/qvikonsihir.h"
#include "mesin/canvas.h"
#include "mesin/files.h"
#include "ui/ikon_sihir.h"

using namespace uji;

namespace {

constexpr int W = 64;
const mesin::Color LATAR(0.1f, 0.2f, 0.3f);

int beda(mesin::Rgba a, mesin::Rgba b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

class IkonSihirGambar : public FolderUji {
protected:
    void SetUp() override {
        FolderUji::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        canvas = mesin::Canvas::create_offscreen(W, W, "software");
        ASSERT_TRUE(canvas);
        mesin::set_resource_dir(dir / "res");
    }
    void TearDown() override {
        mesin::set_resource_dir({});
        canvas.reset();
        FolderUji::TearDown();
    }
    mesin::Image lukis(ui::IkonSihir& p, std::string_view nama, mesin::Rect r = {0, 0, W, W}) {
        canvas->begin_frame({}, LATAR);
        p.gambar(*canvas, r, nama);
        mesin::Image img = canvas->read_pixels();
        canvas->end_frame();
        return img;
    }
    // Effects 1: one solid 6 x 6 frame of colour index 200; 2: frames whose masks show nothing.
    std::unique_ptr<aset::QvEfek> buat_efek() {
        FrameUji padat = frame_uji(6, 6);
        for (auto& p : padat.piksel) p = 200;
        FrameUji kosong = frame_uji(6, 6);
        kosong.topeng = Bytes(6, 0);
        tulis(dir / "efx0.dat", dat({{"a.epf", epf({padat, kosong})}}));
        Bytes tbl;
        u32le(tbl, 2);
        for (uint32_t i = 0; i < 2; ++i) {
            for (uint32_t v : {i, 2u, (uint32_t)-1, (uint32_t)-1, 0u, 0u, 0u}) u32le(tbl, v);
            for (int k = 0; k < 2; ++k)
                for (uint32_t v : {i, 100u, 0u, 0u}) u32le(tbl, v);
        }
        Bytes frm;
        u32le(frm, 0);
        tulis(dir / "efx.dat", dat({{"effect.frm", frm},
                                    {"effect.pal", pal_berkas({pal_uji(0)}, 1)},
                                    {"effect.tbl", acak_tabel(tbl)}}));
        testing::internal::CaptureStdout();
        auto e = std::make_unique<aset::QvEfek>(dir, aset::KunciAcak());
        testing::internal::GetCapturedStdout();
        return e;
    }
    std::unique_ptr<mesin::Canvas> canvas;
};

TEST_F(IkonSihirGambar, ResourcePictureStretchedWithBorder) {
    mesin::make_dirs(dir / "res/data");
    mesin::make_dirs(dir / "res/ikon_skill");
    mesin::write_file_atomic(dir / "res/data/ikon_skill.json",
                             std::string_view(R"({"sihir": {"zap": "zap", "lost": "lost"}})"));
    mesin::write_file_atomic(dir / "res/ikon_skill/zap.webp",
                             mesin::Image(8, 8, {250, 10, 10, 255}).encode_webp_lossless());
    ui::IkonSihir p;
    ASSERT_TRUE(p.tekstur_skill("  ZAP "));
    // Looked up by the base name; 56 px wide: a border of 2 px.
    mesin::Image img = lukis(p, "Zap (III)", {0, 0, 56, 56});
    EXPECT_LE(beda(img.get_pixel(28, 28), {250, 10, 10, 255}), 3);
    EXPECT_LE(beda(img.get_pixel(1, 1), {113, 5, 5, 255}), 6) << "the border darkens the picture";
    EXPECT_LE(beda(img.get_pixel(2, 2), {250, 10, 10, 255}), 3);
    EXPECT_LE(beda(img.get_pixel(60, 60), {26, 51, 77, 255}), 3) << "nothing outside the rectangle";
    // A listed picture that is missing falls back to the badge, once logged.
    testing::internal::CaptureStdout();
    mesin::Image lost = lukis(p, "Lost");
    lukis(p, "Lost");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[ikon] gambar ikon_skill/lost.webp tidak bisa dibaca\n");
    ui::IkonSihir tanpa_peta;
    EXPECT_EQ(lost, [&] {
        mesin::set_resource_dir(dir / "kosong");
        return lukis(tanpa_peta, "Lost");
    }());
}

TEST_F(IkonSihirGambar, EffectIconInsideTheBadgeAndItsFallback) {
    auto efek = buat_efek();
    ASSERT_TRUE(efek->siap());
    aset::QvIkonSihir sihir(efek.get(), {{"solid", 1}, {"ghost", 2}});
    ui::IkonSihir p;
    mesin::Image polos = lukis(p, "Ghost");
    p.set_sumber(&sihir);
    mesin::Image img = lukis(p, "Solid");
    // The square icon fills the badge less max(2, 0.08 w) = 5.12 on each side.
    EXPECT_EQ(img.get_pixel(32, 32), warna_uji(200, 0));
    EXPECT_EQ(img.get_pixel(7, 32), warna_uji(200, 0));
    EXPECT_NE(img.get_pixel(4, 32), warna_uji(200, 0));
    // An effect whose frames show no pixel gives no icon: the symbol badge is drawn.
    EXPECT_EQ(lukis(p, "Ghost"), polos);
    EXPECT_EQ(sihir.texture("ghost"), nullptr);
}

TEST_F(IkonSihirGambar, EveryKindDrawsItsSymbol) {
    ui::IkonSihir p;
    const char* nama[] = {"Heal", "Doom",   "Venom",    "Fireball", "Ice Storm", "Thunder", "Shield",
                          "Stealth", "Haste", "Sleep", "Holy Light", "Rage",    "Slash",   "Quiet Art"};
    for (const char* n : nama) {
        mesin::Image img = lukis(p, n);
        // The corners outside the rounded box keep the background.
        EXPECT_LE(beda(img.get_pixel(0, 0), {26, 51, 77, 255}), 3) << n;
        mesin::Rgba isi = img.get_pixel(5, 40);  // the badge's fill, clear of highlight, dots and ring
        int simbol = 0;
        for (int y = 30; y < 46; ++y)  // below the highlight
            for (int x = 18; x < 46; ++x) simbol += beda(img.get_pixel(x, y), isi) > 40;
        EXPECT_GT(simbol, 30) << n << " (" << ui::IkonSihir::jenis(n).nama << ")";
    }
    // The symbol is lighter than the badge's fill, in the kind's hue (green for healing).
    mesin::Image heal = lukis(p, "Heal");
    mesin::Rgba c = heal.get_pixel(32, 32), f = heal.get_pixel(5, 40);
    EXPECT_GT(c.g, c.r);
    EXPECT_GT(c.g, c.b);
    EXPECT_GT(c.r + c.g + c.b, f.r + f.g + f.b + 150);
    EXPECT_GT(f.g, f.r);
}

}  // namespace
