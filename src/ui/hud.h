// The in-world layer of the interface: the movement control at the bottom
// left, the status line in the right column, the chat box along the bottom
// between the movement control and the hotbar's place, and the menu button
// at the top right. It is shown once the world is entered and hidden on the
// front screen. The other HUD elements join it as their panels are built.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gui/control.h"
#include "mesin/settings.h"
#include "mesin/signal.h"
#include "ui/ui_gaya.h"

namespace gui {
class Button;
class Label;
class ProgressBar;
}
namespace kontrol {
class KontrolArah;
}

namespace ui {

class KotakChat;
class Minimap;

// The movement controls the player can choose (settings "kontrol" / "gerak").
enum class KontrolGerak : uint8_t { JOYSTICK, DPAD };
const char* teks_kontrol_gerak(KontrolGerak k);
// An unknown stored value means the joystick.
KontrolGerak kontrol_gerak_dari(const std::string& teks);

// The user's placement of one HUD element over its default: an offset, a
// scale about its centre, and (for the resizable ones) a change of size.
struct NilaiTata {
    float dx = 0, dy = 0, skala = 1, dw = 0, dh = 0;
    bool bawaan() const { return dx == 0 && dy == 0 && skala == 1 && dw == 0 && dh == 0; }
    bool operator==(const NilaiTata&) const = default;
};
// The layout of one display mode: element key to value (absent: the default).
using Tata = std::map<std::string, NilaiTata>;

inline constexpr float SKALA_TATA_MIN = 0.6f, SKALA_TATA_MAKS = 1.8f;
// A stored value as the layout reads it: [dx, dy, scale, dw, dh], the scale
// clamped, a missing size change 0; a list shorter than three items, or any
// number that is not finite, gives the default.
NilaiTata nilai_tata_dari(const mesin::SettingsValue::List& v);
mesin::SettingsValue::List daftar_tata(const NilaiTata& n);
// The settings section of a mode's layout ("tata_tablet", "tata_hp").
std::string bagian_tata(ModeTampilan mode);

// A HUD element the layout places: its key, its control, its display name.
struct ElemenTata {
    std::string kunci;
    gui::Control* kontrol = nullptr;
    std::string nama;
};

class Hud : public gui::Control {
public:
    // The movement control's place: bottom left, 180 square.
    static constexpr float UKURAN_BAWAH = 180.0f;
    static constexpr float ATAS_BAWAH = -210.0f;   // from the bottom edge
    static constexpr float TEPI_BAWAH = 30.0f;
    // The experience bar along the bottom edge; the bottom row stands that
    // much higher.
    static constexpr float TINGGI_EXP = 20.0f, ANGKAT_EXP = 22.0f;
    // The status line under the minimap's place in the right column.
    static constexpr float STATUS_KIRI = -232.0f, STATUS_KANAN = -12.0f;
    static constexpr float STATUS_ATAS = 142.0f, STATUS_TINGGI = 26.0f;
    // The minimap right above the status line, as wide as it.
    static constexpr float MINIMAP_ATAS = 12.0f;

    Hud();
    // Puts a new movement control in place of the old one (the direction
    // goes back to none first).
    void pasang_kontrol(KontrolGerak jenis);
    kontrol::KontrolArah* kontrol() const { return _kontrol; }
    // The movement control hides while a text field has the focus or a
    // full-view panel is open; hiding lets go of it, so no direction sticks.
    void set_kontrol_tampil(bool tampil);
    void set_alfa_tombol(float alfa);
    void set_status(const std::string& teks);
    gui::Label* label_status() const { return _status; }
    Minimap* minimap() const { return _minimap; }
    // The experience and its percentage: "EXP  12,345   67%".
    void set_exp(int64_t exp, int persen);
    gui::ProgressBar* bar_exp() const { return _exp; }
    gui::Label* label_exp() const { return _label_exp; }

    // --- chat box and menu button -------------------------------------------
    // The menu button: right-anchored, x -296 to -240, y 10 to 58.
    static constexpr float MENU_KIRI = -296, MENU_KANAN = -240, MENU_ATAS = 10, MENU_BAWAH = 58;
    // Widths the chat box leaves to the attack cluster and the hotbar.
    static constexpr float SERANG_TABLET = 180, SERANG_HP = 140;
    static constexpr float KOTAK_HOTBAR = 87, KOTAK_HOTBAR_HP = 60, CHAT_MIN = 300;
    KotakChat* chat() const { return _chat; }
    gui::Button* tombol_menu() const { return _menu; }
    // Places the chat box for the mode and the view size (again on every resize).
    void tata_letak(ModeTampilan mode);
    mesin::Signal<> menu_ditekan;

    // The movement control's direction changes (0 to 3, -1 none).
    mesin::Signal<int> arah_berubah;

    // --- the layout ------------------------------------------------------------
    // Every element the layout can place, in this order, with its display name.
    struct KunciTata {
        const char* kunci;
        const char* nama;
    };
    static const std::vector<KunciTata>& urutan_tata();
    // Registers a control of the HUD as a layout element (one line per
    // element, from whoever builds it); a key outside the order is refused.
    // The control must stay a child of the HUD while it is registered.
    bool daftar_elemen(const std::string& kunci, gui::Control* kontrol);
    void lepas_elemen(const std::string& kunci);
    // The registered elements in layout order.
    std::vector<ElemenTata> elemen_tata() const;
    static bool bisa_ubah_ukuran(const std::string& kunci) { return kunci == "chat" || kunci == "hotbar"; }
    static mesin::Vec2 ukuran_min_tata(const std::string& kunci);
    const Tata& tata() const { return _tata; }
    // The layout in use, applied at once (nothing is saved).
    void set_tata(Tata tata);
    // Makes it the layout, replaces the mode's section in one settings
    // write (only entries that differ from the default) and applies it.
    void simpan_tata(Tata tata);
    // Reads the mode's saved layout and applies it.
    void muat_tata(ModeTampilan mode);
    // Lays the layout over the elements' current default places and keeps
    // every element on screen.
    void terapkan_tata();
    // The offset the last application gave the element (after keeping it on screen).
    mesin::Vec2 geser_efektif(const std::string& kunci) const;
    // An element's rectangle as drawn (its scale about its centre), in HUD coordinates.
    mesin::Rect kotak_tampil(const gui::Control* c) const;
    // Called after every application (the editor redraws).
    mesin::Signal<> tata_diterapkan;

private:
    // What an application wrote into an element's offsets, so the next one
    // can take it off again whatever the default placement did meanwhile.
    struct Tulisan {
        float l, t, r, b, dx, dy, dw, dh;
    };
    void _terapkan_satu(const ElemenTata& e);
    void _muat_tata_saja(ModeTampilan mode);
    void _tata_status();
    std::map<std::string, gui::Control*> _elemen;
    std::map<std::string, Tulisan> _tulisan;
    std::map<std::string, mesin::Vec2> _geser;
    Tata _tata;
    std::optional<ModeTampilan> _mode_tata;  // the mode whose layout is loaded
    bool _menerapkan = false;

    kontrol::KontrolArah* _kontrol = nullptr;
    gui::Label* _status = nullptr;
    KotakChat* _chat = nullptr;
    gui::Button* _menu = nullptr;
    ModeTampilan _mode = ModeTampilan::TABLET;
    Minimap* _minimap = nullptr;
    gui::ProgressBar* _exp = nullptr;
    gui::Label* _label_exp = nullptr;
    float _alfa = 0.75f;
};

}  // namespace ui
