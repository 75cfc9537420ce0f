/*
 * Builds the registration form and turns its choices into the look sent with name and password.
 * The choices live in the `_dp_` integers: each pick method changes one and calls `_segarkan`,
 * which derives marks, totem text, icons and preview from them, so the integers and not the
 * buttons are the state. `_kirim` checks the fields and hands the trimmed name, the password and
 * `tampilan()` to the callback. Sprites may arrive later through `pakai_sprite`; the form works
 * without them.
 */
#include "ui/panel_daftar.h"

#include <random>

#include "aset/qvchar.h"
#include "gui/containers.h"
#include "gui/line_edit.h"
#include "gui/widgets.h"
#include "mesin/canvas.h"
#include "mesin/text.h"
#include "mesin/texture.h"
#include "ui/panel_akun.h"

namespace ui {

using namespace gui;
using mesin::Color;
using mesin::Vec2;

// The look as it will be seen: the body, face and hair layers at double
// size, anchored at (105, 150) of the 210 x 220 preview.
class PanelDaftar::Pratinjau : public Control {
public:
    Pratinjau() {
        mouse_filter = MouseFilter::Ignore;
        // `_draw` has this size written into its numbers, so the two must change together.
        set_custom_minimum_size({210, 220});
        size_flags_h = size_flags::SHRINK_CENTER;
    }
    std::vector<aset::Sprite> lapis;

protected:
    void _draw(mesin::Canvas& c) override {
        c.fill_rounded_rect({0, 0, 210, 220}, 8, Color(0, 0, 0, 0.35f));
        for (const aset::Sprite& s : lapis) {
            // Tested before `tex` is dereferenced; a missing layer is left out and the others
            // still draw.
            if (s.kosong()) continue;
            // The offset is doubled like the sprite, which keeps the layers aligned: an offset of
            // (-20, -40) puts the corner at (65, 70).
            const Vec2 pos = Vec2{105, 150} + s.offset * 2.0f;
            c.draw_texture_rect(*s.tex, {pos.x, pos.y, (float)s.tex->width() * 2, (float)s.tex->height() * 2});
        }
    }
};

namespace {

Label* judul_kecil(Control* induk, const std::string& teks) {
    auto* l = induk->add<Label>(teks);
    l->set_font_size(18);
    l->set_color(UiGaya::EMAS);
    return l;
}

}  // namespace

PanelDaftar::PanelDaftar() : Panel("PanelDaftar", SifatPanel{.bisa_ditutup = false, .layar_penuh = true}) {
    _p = UiGaya::buat_panel_lebar(this, "NEW CHARACTER");

    // Left: the look.
    auto* kiri = _p.baris->add<VBox>();
    kiri->set_separation(10);
    kiri->set_custom_minimum_size({250, 0});
    judul_kecil(kiri, "APPEARANCE");
    _pratinjau = kiri->add<Pratinjau>();
    auto* baris_sex = kiri->add<HBox>();
    baris_sex->set_separation(8);
    baris_sex->set_alignment(BoxAlign::Center);
    const char* nama_sex[2] = {"MALE", "FEMALE"};
    // Index 0 is male and 1 female, as in `_dp_sex`. The handler captures `s` by value because the
    // loop variable is gone when the button is pressed.
    for (int s = 0; s < 2; ++s) {
        _sex[(size_t)s] = baris_sex->add<Button>(nama_sex[s]);
        _sex[(size_t)s]->set_custom_minimum_size({110, 40});
        _sex[(size_t)s]->set_font_size(16);
        _sex[(size_t)s]->pressed.connect([this, s] { pilih_sex(s); });
    }
    tombol_biasa(kiri, "RANDOM", 228)->pressed.connect([this] { acak(); });
    auto* petunjuk = kiri->add<Label>("Name: 4-15 letters, no numbers or spaces.\nPassword: 3-8 characters.");
    petunjuk->set_font_size(14);
    petunjuk->set_color(Color(0.75f, 0.75f, 0.75f));
    petunjuk->set_autowrap(true);

    // Middle: name, password, hair and face.
    auto* tengah = _p.baris->add<VBox>();
    tengah->set_separation(6);
    tengah->size_flags_h = size_flags::EXPAND_FILL;
    _nama = UiGaya::isian(tengah, "NAME");
    _sandi = UiGaya::isian(tengah, "PASSWORD", true);
    _ulang = UiGaya::isian(tengah, "REPEAT PASSWORD", true);
    for (LineEdit* f : {_nama, _sandi, _ulang}) {
        f->set_custom_minimum_size({0, 42});
        f->set_max_length(32);
    }
    _nama->text_submitted.connect([this](const std::string&) { _sandi->grab_focus(); });
    _sandi->text_submitted.connect([this](const std::string&) { _ulang->grab_focus(); });
    _ulang->text_submitted.connect([this](const std::string&) { _kirim(); });
    judul_kecil(tengah, "HAIR");
    // The grid builder gets `_sel_rambut` to fill with the cells; `_segarkan` later walks that
    // vector to mark them and set their icons.
    tengah->add_child(UiGaya::kisi(JUMLAH_RAMBUT, KOLOM_RAMBUT, [this](int i) { pilih_rambut(i); }, _sel_rambut));
    judul_kecil(tengah, "FACE");
    tengah->add_child(UiGaya::kisi(JUMLAH_WAJAH, KOLOM_WAJAH, [this](int i) { pilih_wajah(i); }, _sel_wajah));

    // Right: totem and hair colour.
    auto* kanan = _p.baris->add<VBox>();
    kanan->set_separation(8);
    kanan->set_custom_minimum_size({400, 0});
    judul_kecil(kanan, "TOTEM");
    auto* kisi_totem = kanan->add<GridContainer>();
    kisi_totem->set_columns(2);
    kisi_totem->set_separation(8, 8);
    // The loop follows the size of `TOTEM`, while `_totem` has room for 4 buttons; a longer table
    // needs a longer array.
    for (int i = 0; i < (int)TOTEM.size(); ++i) {
        Button* b = kisi_totem->add<Button>(TOTEM[(size_t)i].nama);
        b->set_custom_minimum_size({190, 44});
        b->set_font_size(17);
        b->pressed.connect([this, i] { pilih_totem(i); });
        _totem[(size_t)i] = b;
    }
    _keterangan = kanan->add<Label>();
    _keterangan->set_font_size(16);
    _keterangan->set_color(UiGaya::KRIM);
    _keterangan->set_autowrap(true);
    _keterangan->set_custom_minimum_size({390, 66});
    judul_kecil(kanan, "HAIR COLOR");
    kanan->add_child(UiGaya::kisi(JUMLAH_WARNA, KOLOM_WARNA, [this](int i) { pilih_warna(i); }, _sel_warna));

    // Below: create, cancel, message.
    auto* bawah = _p.kolom->add<HBox>();
    bawah->set_separation(16);
    bawah->set_alignment(BoxAlign::Center);
    _buat = bawah->add<Button>("CREATE");
    UiGaya::gaya_tombol_emas(_buat);
    _buat->set_font_size(20);
    _buat->set_custom_minimum_size({240, 50});
    _buat->pressed.connect([this] { _kirim(); });
    _batal = bawah->add<Button>("CANCEL");
    UiGaya::gaya_tombol(_batal, 10);
    _batal->set_font_size(20);
    _batal->set_custom_minimum_size({200, 50});
    _batal->pressed.connect([this] {
        if (kembali) kembali();
    });
    _pesan = baris_pesan(_p.kolom);
    set_lapis(_p.layer);
    // Has to come last, because it writes to the totem text, the preview and the buttons made
    // above.
    _segarkan();
}

// The pointer is stored, not owned, and read at each refresh, so it must stay valid until
// replaced. Null empties the preview.
void PanelDaftar::pakai_sprite(aset::QvChar* k) {
    _karakter = k;
    _segarkan();
}

void PanelDaftar::set_pesan(const std::string& teks) { _pesan->set_text(teks); }
const std::string& PanelDaftar::pesan() const { return _pesan->text(); }
void PanelDaftar::tata_letak(ModeTampilan) {}

// Only the two password fields are emptied; name and look stay.
void PanelDaftar::bersihkan_sesi() {
    _sandi->set_text("");
    _ulang->set_text("");
}

void PanelDaftar::pilih_sex(int s) {
    // Any value but 1 becomes 0.
    _dp_sex = s == 1 ? 1 : 0;
    _segarkan();
}
void PanelDaftar::pilih_rambut(int i) {
    // An index outside the grid, such as 18, leaves the old choice in place. The pickers for face,
    // colour and totem do the same.
    if (i >= 0 && i < JUMLAH_RAMBUT) _dp_rambut = i;
    _segarkan();
}
void PanelDaftar::pilih_wajah(int i) {
    if (i >= 0 && i < JUMLAH_WAJAH) _dp_wajah = i;
    _segarkan();
}
void PanelDaftar::pilih_warna(int i) {
    if (i >= 0 && i < JUMLAH_WARNA) _dp_warna = i;
    _segarkan();
}
void PanelDaftar::pilih_totem(int i) {
    // The range test matters beyond the marking: `_segarkan` indexes `TOTEM` with this value.
    if (i >= 0 && i < (int)TOTEM.size()) _dp_totem = i;
    _segarkan();
}

void PanelDaftar::acak() {
    // The totem stays: it is a choice of play, not of looks.
    static std::mt19937 acak{std::random_device{}()};
    // Both ends of the distribution are included, hence the minus 1: hair falls in 0 to 17. The
    // static generator is seeded once, at the first call, and reused by later ones.
    _dp_rambut = std::uniform_int_distribution<int>(0, JUMLAH_RAMBUT - 1)(acak);
    _dp_wajah = std::uniform_int_distribution<int>(0, JUMLAH_WAJAH - 1)(acak);
    _dp_warna = std::uniform_int_distribution<int>(0, JUMLAH_WARNA - 1)(acak);
    _dp_sex = std::uniform_int_distribution<int>(0, 1)(acak);
    _segarkan();
}

protokol::Tampilan PanelDaftar::tampilan() const {
    protokol::Tampilan t;
    t.wajah = _dp_wajah;
    t.rambut = _dp_rambut;
    t.warna_rambut = _dp_warna;
    t.sex = _dp_sex;
    t.totem = _dp_totem;
    return t;
}

// Puts the password in both fields so the repeat test passes. The other checks apply as for typed
// input, and a refusal shows in the message line.
void PanelDaftar::daftar_langsung(const std::string& nama, const std::string& sandi) {
    _nama->set_text(nama);
    _sandi->set_text(sandi);
    _ulang->set_text(sandi);
    _kirim();
}

void PanelDaftar::_kirim() {
    if (auto tolak = tolak_daftar(_nama->text(), _sandi->text(), _ulang->text())) {
        set_pesan(*tolak);
        return;
    }
    // Shown before the callback runs, so an answer it sets at once is kept.
    set_pesan(PESAN_KIRIM);
    if (kirim) kirim(mesin::trim(_nama->text()), _sandi->text(), tampilan());
}

int PanelDaftar::lapis_pratinjau() const {
    int n = 0;
    // Adds 1 for each layer that is not empty: 0 without sprites, at most 3 with them.
    for (const aset::Sprite& s : _pratinjau->lapis) n += !s.kosong();
    return n;
}

void PanelDaftar::_segarkan() {
    for (int i = 0; i < (int)_sel_rambut.size(); ++i) UiGaya::tandai(_sel_rambut[(size_t)i], i == _dp_rambut);
    for (int i = 0; i < (int)_sel_wajah.size(); ++i) UiGaya::tandai(_sel_wajah[(size_t)i], i == _dp_wajah);
    for (int i = 0; i < (int)_sel_warna.size(); ++i) UiGaya::tandai(_sel_warna[(size_t)i], i == _dp_warna);
    for (int s = 0; s < 2; ++s) UiGaya::tandai(_sex[(size_t)s], s == _dp_sex);
    for (int i = 0; i < (int)_totem.size(); ++i) UiGaya::tandai(_totem[(size_t)i], i == _dp_totem);
    _keterangan->set_text(TOTEM[(size_t)_dp_totem].keterangan);
    // Cleared ahead of the null test, so losing the sprite source leaves no old look in the
    // preview.
    _pratinjau->lapis.clear();
    if (!_karakter) return;
    // Hair cells wear the chosen colour and colour cells show the chosen hair, so picking either
    // changes both grids. With hair 5 and colour 3, hair cell 5 and colour cell 3 ask for the same
    // sprite.
    for (int i = 0; i < (int)_sel_rambut.size(); ++i)
        _sel_rambut[(size_t)i]->set_icon(_karakter->sprite("hair", i, 2, 0, _dp_warna).tex);
    for (int i = 0; i < (int)_sel_wajah.size(); ++i)
        _sel_wajah[(size_t)i]->set_icon(_karakter->sprite("face", i, 2, 0, 0).tex);
    for (int i = 0; i < (int)_sel_warna.size(); ++i)
        _sel_warna[(size_t)i]->set_icon(_karakter->sprite("hair", _dp_rambut, 2, 0, i).tex);
    // The order here is the drawing order: the face covers the body and the hair covers both.
    _pratinjau->lapis = {_karakter->sprite("body", _dp_sex, 2, 0, 0), _karakter->sprite("face", _dp_wajah, 2, 0, 0),
                         _karakter->sprite("hair", _dp_rambut, 2, 0, _dp_warna)};
}

}  // namespace ui
