// Keys beyond the back key: a key with its modifiers, as the desktop keyboard and scripts press them, and where a
// press goes (the window's own keys, then the back key, then the topmost keypad-enabled layer).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Letters and digits are their own lower-case characters; the other keys sit above the character range.
enum class Key : int {
    None = 0,
    Tab = '\t',
    Return = '\r',
    Escape = 27,
    Space = ' ',
    Left = 0x100,
    Right,
    Up,
    Down,
    Backspace,
    Delete,
    Home,
    End,
    PageUp,
    PageDown,
    F1,
    F11 = F1 + 10,
    F12 = F1 + 11,
};

struct KeyPress {
    Key key = Key::None;
    bool ctrl = false;
    bool alt = false;
    bool shift = false;

    // Whether this is the bare key, no modifier held.
    bool is(Key k) const { return key == k && !ctrl && !alt && !shift; }
    bool operator==(const KeyPress&) const = default;
};

// The press a name stands for: "escape", "s", "f11", "ctrl+s", "alt+return", "ctrl+shift+z"; nothing for an
// unknown key or modifier.
std::optional<KeyPress> parseKeyPress(std::string_view name);
// The name parseKeyPress reads back ("ctrl+s").
std::string keyPressName(const KeyPress& press);

class Keyboard {
public:
    // Sees every press first, for the window's own keys (fullscreen); answers whether it took the press.
    static void setWindowHandler(std::function<bool(const KeyPress&)> handler);
    // Delivers a press: to the window's handler, Escape as the back key, anything else to the topmost
    // keypad-enabled layer; false when nobody took it.
    static bool press(const KeyPress& press);
};

} // namespace engine
