// The character board: the HUD card with the player's portrait, class
// emblem, name, level and class, health and mana bars, and under the card a
// row of up to six running buffs with their time left (or a quantity). It is
// drawn entirely by code, has no children and ignores the pointer; whoever
// places it (the HUD's board area by default) covers it with a button of its
// own. Its size follows its content: 300 x 88, plus 44 while a buff runs;
// `tinggi_berubah` tells the parent when that changes.
//
// Buffs are a map from name to value: a positive value is the end time in
// clock milliseconds, a negative value -v a quantity v shown in place of a
// time. The board removes timed buffs that have run out by itself, checked
// once per whole second of the clock; everything else is set from outside.
//
// The class table (`info_kelas`) maps a class name to its path, class icon
// and mark; it is static so the player list can use it too.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dunia/gambar_lapis.h"
#include "gui/control.h"
#include "mesin/signal.h"

namespace mesin {
class Texture;
}

namespace ui {

class PapanKarakter : public gui::Control {
public:
    static constexpr float LEBAR = 300, TINGGI_DASAR = 88, TINGGI_SIHIR = 44;
    static constexpr mesin::Rect POTRET{6, 6, 76, 76};
    static constexpr float R_LAMBANG = 12, KIRI_TEKS = 92, IKON = 24, JARAK_IKON = 31;
    static constexpr int MAKS_IKON = 6;
    static constexpr mesin::Color EMAS{0.93f, 0.76f, 0.36f, 1};
    static constexpr mesin::Color EMAS_GELAP{0.45f, 0.32f, 0.12f, 1};
    static constexpr mesin::Color LATAR{0.04f, 0.05f, 0.08f, 0.7f};
    static constexpr mesin::Color LATAR_POTRET{0.14f, 0.17f, 0.24f, 1};
    static constexpr mesin::Color MERAH{0.8f, 0.16f, 0.18f, 1};
    static constexpr mesin::Color BIRU{0.16f, 0.42f, 0.88f, 1};

    // A class's path (0 to 5), class icon number and mark (0 to 10).
    struct InfoKelas {
        int path = 0;
        int ikon = 0;
        int mark = 0;
        bool operator==(const InfoKelas&) const = default;
    };
    // The entry of the trimmed, lower-cased class name; none when unknown.
    static std::optional<InfoKelas> info_kelas(std::string_view kelas);
    // The class icon number, 0 when the class is not in the table.
    static int ikon_dari_kelas(std::string_view kelas);

    // The labels under the buff icons: whole seconds left (negative as 0)
    // as "%dh", "%dm" or "%ds" in whole units; a quantity as "%.1fM",
    // "%.1fk" or the number, the unit chosen after rounding to one decimal
    // (999,950 is "1.0M", never "1000.0k").
    static std::string sisa(int64_t detik);
    static std::string singkat(int64_t jumlah);

    PapanKarakter();

    void set_nama(std::string nama, std::string kelas);
    void set_level(int level);
    void set_hp(int64_t hp, int64_t maks);
    void set_mp(int64_t mp, int64_t maks);
    // The own character's head layers and the square cut out of them; an
    // empty picture leaves the portrait plain.
    void set_potret(dunia::Potret potret);
    void set_lambang(std::shared_ptr<mesin::Texture> lambang);
    // Sets (value != 0) or removes (0) one buff; see the header comment.
    void set_sihir(const std::string& nama, int64_t nilai);
    void kosongkan_sihir();
    const std::map<std::string, int64_t>& sihir() const { return _sihir; }
    // Everything the board shows back to an empty card (session end).
    void kosongkan();

    const std::string& nama() const { return _nama; }
    const std::string& kelas() const { return _kelas; }
    int level() const { return _level; }
    bool ada_lambang() const { return _lambang != nullptr; }
    bool ada_potret() const { return !_potret.gambar.kosong(); }
    // 88, plus 44 while there is at least one buff.
    float tinggi() const;
    // Re-measures (minimum size and size 300 x tinggi) and redraws; emits
    // `tinggi_berubah` when the height changed.
    void perbarui();
    mesin::Signal<float> tinggi_berubah;

protected:
    mesin::Vec2 _minimum_size() const override { return {LEBAR, tinggi()}; }
    void _draw(mesin::Canvas& c) override;
    void _process(double) override;

private:
    void _gambar_kartu(mesin::Canvas& c);
    void _gambar_potret(mesin::Canvas& c);
    void _gambar_lambang(mesin::Canvas& c);
    void _gambar_teks(mesin::Canvas& c);
    void _gambar_bar(mesin::Canvas& c, const char* label, float y, int64_t nilai, int64_t maks, mesin::Color warna);
    void _gambar_sihir(mesin::Canvas& c);
    // Removes the timed buffs that have run out; true when one was removed.
    bool _buang_habis(int64_t sekarang_ms);

    std::string _nama, _kelas;
    int _level = 0;
    int64_t _hp = 0, _hp_maks = 0, _mp = 0, _mp_maks = 0;
    dunia::Potret _potret;
    std::shared_ptr<mesin::Texture> _lambang;
    std::map<std::string, int64_t> _sihir;
    float _tinggi_terukur = TINGGI_DASAR;
    int64_t _detik_terakhir = -1;  // the clock's whole second of the last buff check
};

}  // namespace ui
