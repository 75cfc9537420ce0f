// Entity drawing on the software renderer: the marker of an entity without
// a picture with its kind and look, the player's sprites, selection
// highlight and name label, and a scene drawn from the sample data.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <cstdlib>
#include <new>

#include "antarmuka_rekam.h"
#include "aset/fixture.h"
#include "aset/qvchar.h"
#include "aset/qvitem.h"
#include "aset/qvmob.h"
#include "aset/qvtunggangan.h"
#include "aset/qvwarna.h"
#include "data/lib/tulis.h"
#include "dunia/gambar_entitas.h"
#include "mesin/canvas.h"
#include "mesin/clock.h"
#include "mesin/font.h"
#include "mesin/log.h"
#include "protokol/net.h"
#include "protokol/qvproto.h"

// Allocations are counted while a test asks for it. The replacement pair
// below is malloc/free underneath; GCC cannot tell.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<bool> g_hitung{false};
std::atomic<long> g_alokasi{0};
}  // namespace

void* operator new(std::size_t n) {
    if (g_hitung.load(std::memory_order_relaxed)) g_alokasi.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    std::abort();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace uji;
using mesin::Vec2;

namespace {

constexpr int W = 240;
const mesin::Color LATAR(0.1f, 0.1f, 0.1f);

int beda(mesin::Rgba a, mesin::Rgba b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

class GambarEntitasGfx : public FolderUji {
protected:
    void SetUp() override {
        FolderUji::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        mesin::Clock::set_manual(true);
        aset::QvWarna::lupakan();
        canvas = mesin::Canvas::create_offscreen(W, W, "software");
        ASSERT_TRUE(canvas);
    }
    void TearDown() override {
        canvas.reset();
        mesin::Clock::set_manual(false);
        aset::QvWarna::lupakan();
        FolderUji::TearDown();
    }
    dunia::Entitas& entitas(uint32_t id, const char* kind, int x, int y, int look = 0) {
        dunia::Entitas& e = d.entities[id];
        e.id = id;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.look = look;
        return e;
    }
    // Draws the entities with the world point `pusat` at the canvas centre.
    void gambar(std::initializer_list<uint32_t> id, Vec2 pusat) {
        canvas->begin_frame({}, LATAR);
        mesin::TransformScope t(*canvas, mesin::Transform2D::translation(W / 2.0f - pusat.x, W / 2.0f - pusat.y));
        for (uint32_t i : id) g.gambar(*canvas, d.entities.at(i));
    }
    mesin::Image lukis(std::initializer_list<uint32_t> id, Vec2 pusat) {
        gambar(id, pusat);
        mesin::Image img = canvas->read_pixels();
        canvas->end_frame();
        return img;
    }

    std::unique_ptr<mesin::Canvas> canvas;
    protokol::QvClient c{protokol::QvKunci::bawaan()};
    AntarmukaRekam ui;
    dunia::Dunia d{c, ui};
    dunia::GambarEntitas g{d};
};

}  // namespace

TEST_F(GambarEntitasGfx, AnEntityWithoutAPictureShowsItsKindAndLookOnAMarker) {
    // Foot point (264, 288) at the canvas centre.
    const Vec2 kaki{W / 2.0f, W / 2.0f};
    auto font = mesin::Font::interface_font(10);
    ASSERT_TRUE(font);
    struct Kasus {
        const char* kind;
        const char* teks;    // nullptr: no text
        mesin::Color warna;  // the kind's colour
        mesin::Rgba isi;     // its disc at opacity 0.75 over the background
    } kasus[] = {{"mob", "mob 812", {1, 0.4f, 0.4f}, {198, 83, 83, 255}},
                 {"npc", "npc 812", {0.5f, 0.8f, 1}, {102, 160, 198, 255}},
                 {"item", nullptr, {1, 0.9f, 0.4f}, {198, 179, 83, 255}}};
    for (const Kasus& k : kasus) {
        dunia::Entitas& e = entitas(1, k.kind, 5, 5, 812);
        const mesin::Image img = lukis({1}, {264, 288});
        EXPECT_EQ(e.atas, -28) << k.kind;
        EXPECT_LE(beda(img.get_pixel((int)kaki.x, (int)kaki.y - 16), k.isi), 6) << k.kind;
        // Below the marker only the text: the same pixels as the text alone,
        // centred, its baseline 4 px below the foot point.
        canvas->begin_frame({}, LATAR);
        if (k.teks) {
            const float lebar = font->measure(k.teks).x;
            canvas->draw_text(*font, k.teks, {kaki.x - lebar / 2, kaki.y + 4 - (float)font->ascent()},
                              k.warna);
        }
        const mesin::Image teks = canvas->read_pixels();
        canvas->end_frame();
        int tinta = 0, salah = 0;
        for (int y = (int)kaki.y - 4; y < (int)kaki.y + 12; ++y)
            for (int x = 0; x < W; ++x) {
                if (beda(teks.get_pixel(x, y), img.get_pixel(x, y)) > 3) ++salah;
                if (beda(teks.get_pixel(x, y), {26, 26, 26, 255}) > 30) ++tinta;
            }
        EXPECT_EQ(salah, 0) << k.kind;
        EXPECT_EQ(tinta > 20, k.teks != nullptr) << k.kind;
    }
}

// One body frame of 10 x 20 whose bottom sits 2 px above the foot point,
// in colour index 7 of a palette where it is pure green.
void tulis_badan(const std::filesystem::path& dir) {
    FrameUji f = frame_uji(10, 20, -5, -22);
    for (auto& p : f.piksel) p = 7;
    Bytes dsc;
    isi(dsc, 23);
    u32le(dsc, 1);
    for (uint32_t v : {0u, 0u, 0u, 1u}) u32le(dsc, v);
    isi(dsc, 14);
    u32le(dsc, 1);
    u32le(dsc, 2);
    isi(dsc, 4);
    u32le(dsc, 1);
    isi(dsc, 5);
    u16le(dsc, 65535);
    isi(dsc, 2);
    tulis(dir / "char.dat", dat({{"body.dsc", dsc},
                                 {"body.pal", pal_berkas({pal_rekaman([](int i) {
                                                 return i == 7 ? mesin::Rgba{0, 255, 0, 255} : mesin::Rgba{0, 0, 0, 255};
                                             })},
                                                         1)}}));
    tulis(dir / "body0.dat", dat({{"f.epf", epf({f})}}));
}

TEST_F(GambarEntitasGfx, APlayerIsItsSpritesWithTheHighlightWhenSelectedAndItsName) {
    tulis_badan(dir);
    aset::QvChar karakter(dir);
    g.set_aset(&karakter, nullptr, nullptr, nullptr);
    dunia::Entitas& e = entitas(4, "player", 5, 5);
    e.armor = 0;
    e.dir = 2;
    const int kx = W / 2, ky = W / 2;
    mesin::Image img = lukis({4}, {264, 288});
    EXPECT_EQ(e.atas, -22);
    EXPECT_EQ(img.get_pixel(kx, ky - 10), (mesin::Rgba{0, 255, 0, 255}));
    EXPECT_EQ(img.get_pixel(kx - 5, ky - 22), (mesin::Rgba{0, 255, 0, 255}));
    EXPECT_EQ(img.get_pixel(kx - 6, ky - 10), (mesin::Rgba{26, 26, 26, 255}));
    // Selected: the sprites' box grown by 2 px, tinted and outlined 2 px wide.
    d.sasaran = 4;
    img = lukis({4}, {264, 288});
    EXPECT_LE(beda(img.get_pixel(kx - 7, ky - 10), {104, 128, 245, 255}), 8);  // outline
    EXPECT_LE(beda(img.get_pixel(kx - 8, ky - 10), {26, 26, 26, 255}), 2);     // outside it
    EXPECT_LE(beda(img.get_pixel(kx, ky - 10), {18, 236, 41, 255}), 8);        // tinted sprite
    // The name: centred, baseline 16 px below the foot point.
    d.sasaran = 0;
    e.name = "Rahmat";
    img = lukis({4}, {264, 288});
    int x0 = W, x1 = -1, y1 = -1;
    for (int y = ky + 1; y < W; ++y)
        for (int x = 0; x < W; ++x)
            if (beda(img.get_pixel(x, y), {26, 26, 26, 255}) > 60) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    ASSERT_GE(x1, 0);
    EXPECT_NEAR((x0 + x1) / 2.0, kx, 2.0);
    EXPECT_NEAR(y1, ky + 16, 1.5);  // no descenders in the name
}

TEST_F(GambarEntitasGfx, DrawingAgainAllocatesNothing) {
    tulis_badan(dir);
    aset::QvChar karakter(dir);
    g.set_aset(&karakter, nullptr, nullptr, nullptr);
    for (uint32_t id = 1; id <= 3; ++id) {
        dunia::Entitas& e = entitas(id, "player", 4 + (int)id, 5);
        e.armor = 0;
        e.dir = 2;
        e.name = "Rahmat";
    }
    d.entities.at(2).emosi = 11;
    d.entities.at(2).emosi_mulai = mesin::Clock::seconds();
    d.visual[3] = {6 * 48.0f + 24, 5 * 48.0f + 30};  // walking
    entitas(4, "mob", 6, 6, 812);
    entitas(5, "item", 7, 6, 3);
    d.sasaran = 1;
    std::vector<dunia::SpriteBagian> bayangan;
    const auto frame = [&] {
        gambar({1, 2, 3, 4, 5}, {264, 288});
        canvas->end_frame();
        for (auto& [id, e] : d.entities) {
            bayangan.clear();
            g.sprite_entitas(e, bayangan);
        }
        mesin::Clock::advance(0.09);
    };
    // Sprites are built the first time a combination is seen: one round of
    // the standing loop and of the dance first.
    for (int i = 0; i < 12; ++i) frame();
    ASSERT_EQ(bayangan.size(), 0u);  // the item, drawn last, has none
    ASSERT_LT(d.entities.at(3).atas, -20.0f);
    g_alokasi = 0;
    g_hitung = true;
    for (int i = 0; i < 12; ++i) frame();
    g_hitung = false;
    EXPECT_EQ(g_alokasi.load(), 0);
}

// Players, creatures, an item and markers drawn from freshly written sample
// data: every entity leaves pixels at its place. With PELWYN_TANGKAPAN set
// to a folder the picture is kept there as entity_scene.png.
TEST_F(GambarEntitasGfx, SampleScene) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / mesin::strf("pelwyn_entitas_%d", (int)getpid());
    data::OpsiTulis opsi;
    opsi.kecil = true;
    opsi.detik_musik = 1.0;
    std::string galat;
    ASSERT_TRUE(data::tulis_data(folder, opsi, galat)) << galat;
    aset::QvWarna::siapkan(folder);
    aset::QvChar karakter(folder);
    aset::QvMob makhluk(folder);
    aset::QvTunggangan tunggangan(folder);
    aset::QvItem ikon(folder);
    g.set_aset(&karakter, &makhluk, &tunggangan, &ikon);
    canvas = mesin::Canvas::create_offscreen(960, 600, "software");
    ASSERT_TRUE(canvas);
    const int look[][6] = {{0, 0, 0, 0, 65535, 0}, {1, 1, 1, 1, 1, 1}, {10002, 0, 2, 2, 20001, 0}, {2, 1, 0, 3, 0, 1}};
    for (int i = 0; i < 4; ++i) {
        dunia::Entitas& e = entitas(10 + i, "player", 1 + 2 * i, 2);
        e.armor = look[i][0];
        e.face = look[i][1];
        e.hair = look[i][2];
        e.hair_color = look[i][3];
        e.senjata = look[i][4];
        e.sepatu = look[i][5];
        e.name = mesin::strf("Pemain %d", i);
        e.dir = 2;
    }
    d.entities.at(11).emosi = 3;
    d.entities.at(11).emosi_mulai = mesin::Clock::seconds();
    d.entities.at(12).state = 3;
    d.entities.at(12).disguise = 1;
    d.sasaran = 13;
    entitas(20, "mob", 1, 4, 1);
    entitas(21, "mob", 3, 4, 2).dir = 1;
    entitas(22, "npc", 5, 4, 7);
    entitas(23, "item", 7, 4, 1);
    entitas(24, "mob", 9, 4, 812);
    entitas(25, "item", 8, 3, 60000);
    canvas->begin_frame(mesin::Transform2D::scaling(2, 2), LATAR);
    for (auto& [id, e] : d.entities) g.gambar(*canvas, e);
    const mesin::Image gambar = canvas->read_pixels();
    canvas->end_frame();
    if (const char* simpan = std::getenv("PELWYN_TANGKAPAN"))
        gambar.save_png(std::filesystem::path(simpan) / "entity_scene.png");
    std::filesystem::remove_all(folder);
    const mesin::Rgba latar = gambar.get_pixel(0, 0);
    for (const auto& [id, e] : d.entities) {
        // Something is drawn within the entity's cell or just above it (at scale 2).
        int berbeda = 0;
        for (int y = (e.y * 48 - 24) * 2; y < (e.y + 1) * 48 * 2; y += 2)
            for (int x = e.x * 48 * 2; x < (e.x + 1) * 48 * 2; x += 2)
                if (x >= 0 && y >= 0 && x < gambar.width() && y < gambar.height() &&
                    beda(gambar.get_pixel(x, y), latar) > 30) {
                    ++berbeda;
                }
        EXPECT_GT(berbeda, 20) << "entity " << id << " (" << e.kind << ")";
        if (e.kind == "player") {
            EXPECT_LT(e.atas, 0) << id;
        }
    }
}
