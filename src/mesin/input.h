// Input events as the game sees them: in logical (interface) coordinates,
// with no SDL types.
#pragma once

#include <cstdint>
#include <string>

#include "mesin/geom.h"

namespace mesin {

// Key codes. Printable keys are their lower-case character; the others carry
// bit 30, the same values SDL uses, so a code maps through unchanged.
namespace key {
inline constexpr int32_t SCANCODE_MASK = 1 << 30;
constexpr int32_t from_scancode(int32_t sc) { return sc | SCANCODE_MASK; }
inline constexpr int32_t UNKNOWN = 0;
inline constexpr int32_t RETURN = '\r';
inline constexpr int32_t ESCAPE = 27;
inline constexpr int32_t BACKSPACE = '\b';
inline constexpr int32_t TAB = '\t';
inline constexpr int32_t SPACE = ' ';
inline constexpr int32_t DELETE = 127;
inline constexpr int32_t F1 = from_scancode(58);
inline constexpr int32_t F2 = from_scancode(59);
inline constexpr int32_t F3 = from_scancode(60);
inline constexpr int32_t F4 = from_scancode(61);
inline constexpr int32_t F5 = from_scancode(62);
inline constexpr int32_t F6 = from_scancode(63);
inline constexpr int32_t F7 = from_scancode(64);
inline constexpr int32_t F8 = from_scancode(65);
inline constexpr int32_t F9 = from_scancode(66);
inline constexpr int32_t F10 = from_scancode(67);
inline constexpr int32_t F11 = from_scancode(68);
inline constexpr int32_t F12 = from_scancode(69);
inline constexpr int32_t CAPSLOCK = from_scancode(57);
inline constexpr int32_t PRINTSCREEN = from_scancode(70);
inline constexpr int32_t SCROLLLOCK = from_scancode(71);
inline constexpr int32_t INSERT = from_scancode(73);
inline constexpr int32_t HOME = from_scancode(74);
inline constexpr int32_t PAGEUP = from_scancode(75);
inline constexpr int32_t END = from_scancode(77);
inline constexpr int32_t PAGEDOWN = from_scancode(78);
inline constexpr int32_t RIGHT = from_scancode(79);
inline constexpr int32_t LEFT = from_scancode(80);
inline constexpr int32_t DOWN = from_scancode(81);
inline constexpr int32_t UP = from_scancode(82);
inline constexpr int32_t KP_ENTER = from_scancode(88);
inline constexpr int32_t KP_MINUS = from_scancode(86);
inline constexpr int32_t KP_PLUS = from_scancode(87);
inline constexpr int32_t LCTRL = from_scancode(224);
inline constexpr int32_t LSHIFT = from_scancode(225);
inline constexpr int32_t LALT = from_scancode(226);
inline constexpr int32_t LGUI = from_scancode(227);
inline constexpr int32_t RCTRL = from_scancode(228);
inline constexpr int32_t RSHIFT = from_scancode(229);
inline constexpr int32_t RALT = from_scancode(230);
inline constexpr int32_t RGUI = from_scancode(231);
inline constexpr int32_t AC_BACK = from_scancode(270);
}  // namespace key

// Modifier bits (the same as SDL's KMOD_ values).
namespace keymod {
inline constexpr uint16_t LSHIFT = 0x0001, RSHIFT = 0x0002, SHIFT = 0x0003;
inline constexpr uint16_t LCTRL = 0x0040, RCTRL = 0x0080, CTRL = 0x00C0;
inline constexpr uint16_t LALT = 0x0100, RALT = 0x0200, ALT = 0x0300;
}  // namespace keymod

enum class InputType : uint8_t {
    MouseButton,  // button pressed or released
    MouseMotion,
    MouseWheel,
    TouchDown,
    TouchUp,
    TouchMotion,
    Key,          // key pressed or released
    Text,         // text typed (UTF-8)
    Magnify,      // two-finger pinch: factor > 1 grows
};

namespace mouse {
inline constexpr int LEFT = 1, MIDDLE = 2, RIGHT = 3;
}

struct InputEvent {
    InputType type = InputType::MouseMotion;
    Vec2 pos;           // logical coordinates (mouse, touch, magnify centre)
    Vec2 relative;      // motion since the last event of this pointer
    int button = 0;     // mouse button (mouse::LEFT ...)
    bool pressed = false;
    int clicks = 0;     // 2 for a double click
    int index = 0;      // touch finger index, from 0
    Vec2 wheel;         // wheel steps (y > 0 away from the user)
    int32_t keycode = 0;
    uint16_t mods = 0;  // keymod bits, on key and mouse button events
    bool repeat = false;
    std::string text;   // Text events
    float factor = 1;   // Magnify events
    bool emulated = false;  // a mouse event made from a touch, or the reverse
};

}  // namespace mesin
