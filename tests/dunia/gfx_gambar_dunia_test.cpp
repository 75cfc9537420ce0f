// The map drawing on the software renderer with the sample town: shadows
// composited as one group, the warp marker with and without the effect
// archive, water shimmering with the palette clock, health bars and damage
// numbers over creatures. With PELWYN_TANGKAPAN set to a folder the scenes
// are also saved there as render_*.png.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "antarmuka_rekam.h"
#include "kota_uji.h"
#include "aset/qvwarna.h"
#include "data/lib/dunia.h"
#include "data/lib/katalog.h"
#include "data/lib/tulis.h"
#include "dunia/gambar_dunia.h"
#include "mesin/canvas.h"
#include "mesin/clock.h"
#include "mesin/log.h"

using namespace uji;
using mesin::Rgba;
using mesin::Vec2;

namespace {

namespace fs = std::filesystem;

int beda(Rgba a, Rgba b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }
bool dekat(Rgba a, mesin::Color c, int tol = 4) {
    return std::abs(a.r - c.r8()) <= tol && std::abs(a.g - c.g8()) <= tol && std::abs(a.b - c.b8()) <= tol;
}

class KotaGfx : public testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new fs::path(fs::temp_directory_path() / mesin::strf("pelwyn_render_kota_%d", (int)getpid()));
        fs::remove_all(*folder);
        data::OpsiTulis o;
        o.kecil = true;
        o.detik_musik = 1.0;
        std::string galat;
        ASSERT_TRUE(data::tulis_data(*folder, o, galat)) << galat;
        kota = new data::Dunia(data::buat_dunia());
    }
    static void TearDownTestSuite() {
        fs::remove_all(*folder);
        delete folder;
        delete kota;
    }

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        mesin::Clock::set_manual(true);
        aset::QvWarna::lupakan();
        ukuran(480, 320);
        ASSERT_TRUE(kota_.muat(*folder, *kota));
        gd._siapkan_tile_sebagian();
    }
    void TearDown() override {
        canvas.reset();
        mesin::Clock::set_manual(false);
        aset::QvWarna::lupakan();
    }

    void ukuran(int w, int h) {
        canvas = mesin::Canvas::create_offscreen(w, h, "software");
        ASSERT_TRUE(canvas);
        d.ukuran_layar = {(float)w, (float)h};
    }
    void langkah(double dt) {
        mesin::Clock::advance(dt);
        d.frame(dt);
    }
    // The camera on cell (x, y).
    void lihat(int x, int y) { d.kamera = {x * 48.0f + 24, y * 48.0f + 24}; }
    // A world point on the screen.
    Vec2 layar(Vec2 w) const { return w - d.pusat_layar() + d.ukuran_layar / 2.0f; }

    // An entity record facing down; the caller sets its looks, then shows it.
    static protokol::InfoEntitas rekaman(uint32_t id, const char* kind, int x, int y) {
        protokol::InfoEntitas e;
        e.kind = kind;
        e.id = id;
        e.x = x;
        e.y = y;
        e.dir = 2;
        return e;
    }
    dunia::Entitas& tampilkan(const protokol::InfoEntitas& e) {
        d.on_entity_seen(e);
        return d.entities.at(e.id);
    }
    dunia::Entitas& makhluk_di(uint32_t id, int x, int y, int look = data::R_SERIGALA) {
        protokol::InfoEntitas e = rekaman(id, "mob", x, y);
        e.look = look;
        return tampilkan(e);
    }
    dunia::Entitas& pemain_di(uint32_t id, int x, int y, const std::string& nama, int armor = 0, int hair = 1) {
        protokol::InfoEntitas e = rekaman(id, "player", x, y);
        e.name = nama;
        e.armor = armor;
        e.face = 0;
        e.hair = hair;
        e.hair_color = 2;
        e.senjata = 1;
        return tampilkan(e);
    }
    mesin::Image lukis() {
        canvas->begin_frame({}, mesin::colors::black);
        gd.gambar(*canvas);
        mesin::Image img = canvas->read_pixels();
        canvas->end_frame();
        return img;
    }
    void simpan(const mesin::Image& img, const char* nama) {
        const char* dir = std::getenv("PELWYN_TANGKAPAN");
        if (dir && *dir) {
            EXPECT_TRUE(img.save_png((fs::path(dir) / nama).string()));
        }
    }

    static fs::path* folder;
    static data::Dunia* kota;
    std::unique_ptr<mesin::Canvas> canvas;
    DuniaKota kota_;
    dunia::Dunia& d = kota_.d;
    AntarmukaRekam& ui = kota_.ui;
    dunia::GambarDunia& gd = kota_.gd;
    aset::QvAssets* tile() { return kota_.tile.get(); }
};
fs::path* KotaGfx::folder = nullptr;
data::Dunia* KotaGfx::kota = nullptr;

}  // namespace

TEST_F(KotaGfx, ShadowsOfCreaturesOnOneAnotherAreNoDarkerThanOne) {
    lihat(56, 48);
    langkah(0);
    const mesin::Image kosong = lukis();
    makhluk_di(1, 56, 48);
    langkah(0);
    const mesin::Image satu = lukis();
    ASSERT_FALSE(gd.goresan_bayangan().empty());
    // The shadow: floor pixels darkened to 68 %.
    int bayangan = 0;
    for (int y = 0; y < satu.height(); ++y)
        for (int x = 0; x < satu.width(); ++x) {
            const Rgba a = kosong.get_pixel(x, y), b = satu.get_pixel(x, y);
            if (beda(a, b) > 6 && std::abs(b.r - a.r * 0.68) <= 2 && std::abs(b.g - a.g * 0.68) <= 2 &&
                std::abs(b.b - a.b * 0.68) <= 2)
                ++bayangan;
        }
    EXPECT_GT(bayangan, 100);
    // A second creature on the same cell: its shadow lies exactly on the
    // first; drawn one by one they would darken the floor to 46 %.
    makhluk_di(2, 56, 48);
    langkah(0);
    const mesin::Image dua = lukis();
    ASSERT_EQ(gd.goresan_bayangan().size(), 2u);
    int lain = 0;
    for (int y = 0; y < satu.height(); ++y)
        for (int x = 0; x < satu.width(); ++x) lain += beda(satu.get_pixel(x, y), dua.get_pixel(x, y)) > 3;
    EXPECT_EQ(lain, 0);
}

// The shadows are drawn once and composited again while they stay; what
// shows must be what drawing them anew shows (forced by a clip over the
// whole view, which changes nothing else), frame after frame, after the
// camera moved and after the creature walked.
TEST_F(KotaGfx, ShadowsKeptBetweenFramesAreThoseOfTheMomentNow) {
    lihat(56, 48);
    makhluk_di(1, 56, 48);
    pemain_di(2, 57, 49, "Ani");
    langkah(0);
    auto sama_dengan_baru = [&](const char* saat) {
        SCOPED_TRACE(saat);
        const mesin::Image lama = lukis();
        const mesin::Image lagi = lukis();
        canvas->begin_frame({}, mesin::colors::black);
        canvas->push_clip({0, 0, 480, 320});
        gd.gambar(*canvas);
        const mesin::Image baru = canvas->read_pixels();
        canvas->pop_clip();
        canvas->end_frame();
        lukis();  // kept again without the clip, for the next change
        int lain = 0, lain_lagi = 0;
        for (int y = 0; y < baru.height(); ++y)
            for (int x = 0; x < baru.width(); ++x) {
                lain += beda(lama.get_pixel(x, y), baru.get_pixel(x, y)) > 0;
                lain_lagi += beda(lagi.get_pixel(x, y), baru.get_pixel(x, y)) > 0;
            }
        EXPECT_EQ(lain, 0);
        EXPECT_EQ(lain_lagi, 0);
        return baru;
    };
    const mesin::Image awal = sama_dengan_baru("first");
    d.kamera = d.kamera + Vec2{7, 3};
    sama_dengan_baru("camera moved");
    makhluk_di(1, 55, 48);
    langkah(1.0);
    const mesin::Image jalan = sama_dengan_baru("creature walked");
    int lain = 0;
    for (int y = 0; y < jalan.height(); ++y)
        for (int x = 0; x < jalan.width(); ++x) lain += beda(awal.get_pixel(x, y), jalan.get_pixel(x, y)) > 0;
    EXPECT_GT(lain, 100);
}

// On a renderer where a kept layer is cheap, a world that stayed is drawn
// into one and composited from there: the frames look as the one drawn
// directly, and a change shows in the very next frame.
TEST_F(KotaGfx, WorldThatStaysIsCompositedFromItsLayerAndAChangeShowsAtOnce) {
    canvas = mesin::Canvas::create_offscreen(480, 320, "opengl");
    if (!canvas) GTEST_SKIP() << "opengl renderer not available";
    lihat(56, 48);
    makhluk_di(1, 56, 48);
    pemain_di(2, 57, 49, "Ani");
    langkah(0);
    auto terburuk = [](const mesin::Image& a, const mesin::Image& b) {
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) n = std::max(n, beda(a.get_pixel(x, y), b.get_pixel(x, y)));
        return n;
    };
    auto lain = [](const mesin::Image& a, const mesin::Image& b) {
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) n += beda(a.get_pixel(x, y), b.get_pixel(x, y)) > 0;
        return n;
    };
    // Drawn directly, then into the layer, then from it alone.
    const mesin::Image langsung = lukis();
    const int panggilan = canvas->draw_calls();
    const mesin::Image ke_lapis = lukis();
    const mesin::Image dari_lapis = lukis();
    EXPECT_LE(canvas->draw_calls(), 2) << "drawn from the layer, not again";
    EXPECT_GT(panggilan, 20);
    EXPECT_EQ(terburuk(langsung, ke_lapis), 0);
    EXPECT_EQ(terburuk(langsung, dari_lapis), 0);
    // The creature walks a cell: the next frame shows it there.
    makhluk_di(1, 55, 48);
    langkah(1.0);
    const mesin::Image sesudah = lukis();
    EXPECT_GT(lain(dari_lapis, sesudah), 100);
    lukis();
    EXPECT_EQ(terburuk(sesudah, lukis()), 0);
    // So does the camera moving.
    d.kamera = d.kamera + Vec2{5, 0};
    EXPECT_GT(lain(sesudah, lukis()), 100);
}

TEST_F(KotaGfx, WarpMarkerFallsBackToTheDrawnEllipseWithoutEffects) {
    lihat(116, 45);  // the east gate: warp cells (119, 44) to (119, 46) on the road
    langkah(0);
    mesin::Clock::advance(0.3);
    ui.warp = false;
    const mesin::Image mati = lukis();
    EXPECT_FALSE(gd.warp_terlihat());
    ui.warp = true;
    gd._gambar_ulang();
    const mesin::Image dengan_efek = lukis();
    EXPECT_TRUE(gd.warp_terlihat());
    simpan(dengan_efek, "render_warp_efek.png");
    gd.set_aset(tile(), nullptr);  // no effect archive
    gd.susun();
    const mesin::Image gambar = lukis();
    simpan(gambar, "render_warp_gambar.png");

    const Vec2 pusat = layar({119.5f * 48, 44.6f * 48});  // the top one, clear of the trees
    auto selisih = [&](const mesin::Image& a, const mesin::Image& b) {
        int n = 0;
        for (int y = (int)pusat.y - 50; y < (int)pusat.y + 20; ++y)
            for (int x = (int)pusat.x - 30; x < (int)pusat.x + 30; ++x) n += beda(a.get_pixel(x, y), b.get_pixel(x, y)) > 20;
        return n;
    };
    EXPECT_GT(selisih(mati, dengan_efek), 20);
    EXPECT_GT(selisih(mati, gambar), 20);
    EXPECT_GT(selisih(dengan_efek, gambar), 20);
    // The ring (radius 17 + 3 pulse, on the ground) in the warp colour lightened.
    const double t = mesin::Clock::msec() / 1000.0;
    const float r = 17 + 3 * (0.5f + 0.5f * (float)std::sin(3 * t));
    Rgba cincin{0, 0, 0, 0};
    for (int x = (int)(pusat.x + r) - 2; x <= (int)(pusat.x + r) + 2; ++x)
        if (gambar.get_pixel(x, (int)pusat.y).b > cincin.b) cincin = gambar.get_pixel(x, (int)pusat.y);
    EXPECT_GT(cincin.b, 200);
    EXPECT_GT(cincin.b, cincin.g + 40);
    // The marker layer keeps drawing while a marker is in view, and stops
    // when none is.
    lihat(20, 70);
    lukis();
    EXPECT_FALSE(gd.warp_terlihat());
}

TEST_F(KotaGfx, WaterShimmersWithThePaletteClockWhileGrassStays) {
    ukuran(1280, 720);
    lihat(93, 45);  // the stream and its bridge on the east road
    langkah(0);
    const mesin::Image a = lukis();
    langkah(0.25);
    const mesin::Image b = lukis();
    simpan(a, "render_air_1.png");
    simpan(b, "render_air_2.png");
    int air_beda = 0, rumput_beda = 0;
    const mesin::IRect area = d._visible_cells();
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) {
            const std::optional<dunia::Sel> s = d.cells.di(x, y);
            // Cells under no object tile (a lamp's flame flickers over the cell above it).
            bool bebas = true;
            for (int k = 0; k <= 3; ++k) {
                const std::optional<dunia::Sel> bawah = d.cells.di(x, y + k);
                bebas = bebas && !(bawah && (*bawah)[2] != 0);
            }
            if (!s || !bebas) continue;
            const Vec2 p = layar({x * 48.0f + 24, y * 48.0f + 24});
            if (p.x < 0 || p.y < 0 || p.x >= 1280 || p.y >= 720) continue;
            const int n = beda(a.get_pixel((int)p.x, (int)p.y), b.get_pixel((int)p.x, (int)p.y)) > 0;
            if ((*s)[0] == data::L_AIR || (*s)[0] == data::L_AIR_DALAM) air_beda += n;
            else if ((*s)[0] == data::L_RUMPUT1) rumput_beda += n;
        }
    EXPECT_GT(air_beda, 10);
    EXPECT_EQ(rumput_beda, 0);
}

TEST_F(KotaGfx, HealthBarsAndDamageNumbersOverCreatures) {
    ukuran(1280, 720);
    d.on_moved(60, 38);
    pemain_di(100, 60, 38, "Rahmat");
    ASSERT_EQ(d.me_id, 100);
    pemain_di(101, 49, 39, "Sari", 10002, 2);  // north of the tree at (49, 40): under its crown
    pemain_di(102, 55, 40, "Dewi", 1, 0);
    makhluk_di(1, 56, 38);
    makhluk_di(2, 57, 39, data::R_LENDIR);
    makhluk_di(3, 64, 39, data::R_TIKUS);
    d.sasaran = 3;
    d.on_efek(2, 3, 3);
    d.on_mob_health(1, 30, 1234, false);
    d.on_mob_health(2, 20, 87, true);
    d.on_mob_health(102, 80, -15, false);
    langkah(0);
    langkah(0.05);
    const mesin::Image img = lukis();
    simpan(img, "render_kota.png");

    auto bar = [&](uint32_t id) { return layar(d._puncak(id, d.entities.at(id))) - Vec2{24, 13}; };
    const Vec2 kuning = bar(1), merah = bar(2), hijau = bar(3);
    EXPECT_TRUE(dekat(img.get_pixel((int)kuning.x + 5, (int)kuning.y + 4), {0.95f, 0.75f, 0.2f}));
    EXPECT_TRUE(dekat(img.get_pixel((int)merah.x + 5, (int)merah.y + 4), {0.95f, 0.2f, 0.2f}));
    EXPECT_TRUE(dekat(img.get_pixel((int)hijau.x + 40, (int)hijau.y + 4), {0.3f, 0.85f, 0.3f}));
    // The number above creature 1's bar: red text on a black outline.
    auto merah_di_atas = [&](const mesin::Image& g, Vec2 p) {
        int n = 0;
        for (int y = (int)p.y - 40; y < (int)p.y; ++y)
            for (int x = (int)p.x - 10; x < (int)p.x + 58; ++x) {
                const Rgba c = g.get_pixel(x, y);
                n += c.r > 200 && c.g > 80 && c.g < 150 && c.b < 120;
            }
        return n;
    };
    EXPECT_GT(merah_di_atas(img, kuning), 10);

    ui.bangunan = true;
    simpan(lukis(), "render_semi.png");
    ui.bangunan = false;

    for (int i = 0; i < 80; ++i) langkah(1.0 / 60);
    const mesin::Image nanti = lukis();
    EXPECT_EQ(merah_di_atas(nanti, kuning), 0);  // gone after 1.2 s
    EXPECT_TRUE(dekat(nanti.get_pixel((int)kuning.x + 5, (int)kuning.y + 4), {0.95f, 0.75f, 0.2f}));
    mesin::Clock::advance(10);
    langkah(0);
    const mesin::Image lama = lukis();
    EXPECT_FALSE(dekat(lama.get_pixel((int)kuning.x + 5, (int)kuning.y + 4), {0.95f, 0.75f, 0.2f}));
    EXPECT_TRUE(dekat(lama.get_pixel((int)hijau.x + 40, (int)hijau.y + 4), {0.3f, 0.85f, 0.3f}));
}
