// The in-world layer of the interface: the movement control at the bottom
// left, the status line in the right column, the chat box along the bottom
// between the movement control and the hotbar's place, and the menu button
// at the top right. It is shown once the world is entered and hidden on the
// front screen. The other HUD elements join it as their panels are built.
#pragma once

#include <cstdint>
#include <string>

#include "gui/control.h"
#include "mesin/signal.h"
#include "ui/ui_gaya.h"

namespace gui {
class Button;
class Label;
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

class Hud : public gui::Control {
public:
    // The movement control's place: bottom left, 180 square.
    static constexpr float UKURAN_BAWAH = 180.0f;
    static constexpr float ATAS_BAWAH = -210.0f;   // from the bottom edge
    static constexpr float TEPI_BAWAH = 30.0f;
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

private:
    kontrol::KontrolArah* _kontrol = nullptr;
    gui::Label* _status = nullptr;
    KotakChat* _chat = nullptr;
    gui::Button* _menu = nullptr;
    ModeTampilan _mode = ModeTampilan::TABLET;
    Minimap* _minimap = nullptr;
    float _alfa = 0.75f;
};

}  // namespace ui
