// Key names are the words scripts and bug reports use; a press walks the same layers the back key does.
#include "engine/Keyboard.h"

#include "engine/BackKey.h"
#include "engine/Layer.h"
#include "engine/Ref.h"

#include <array>
#include <utility>

namespace engine {

namespace {

// Turns key names into presses and back, and passes a press along until something takes it.
// Parsing strips modifier prefixes up to the last plus sign and looks up the word that is left;
// naming goes the other way through the same table. Delivery asks the window handler first, then
// sends a bare Escape to the back key and other presses to the layer BackKey::target() picks. The
// handler is a single function shared by the whole process.
struct NamedKey {
    std::string_view name;
    Key key;
};

constexpr std::array kNamedKeys{
    NamedKey{"escape", Key::Escape}, NamedKey{"return", Key::Return},     NamedKey{"space", Key::Space},
    NamedKey{"tab", Key::Tab},       NamedKey{"left", Key::Left},         NamedKey{"right", Key::Right},
    NamedKey{"up", Key::Up},         NamedKey{"down", Key::Down},         NamedKey{"backspace", Key::Backspace},
    NamedKey{"delete", Key::Delete}, NamedKey{"home", Key::Home},         NamedKey{"end", Key::End},
    NamedKey{"pageup", Key::PageUp}, NamedKey{"pagedown", Key::PageDown},
};

std::optional<Key> keyNamed(std::string_view name)
{
    for (const NamedKey& named : kNamedKeys)
        if (named.name == name)
            return named.key;
    // A letter or digit is its own key code, so the character is simply cast; upper-case letters
    // find no key.
    if (name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9')))
        return static_cast<Key>(name[0]);
    // A lone "f" was already taken as a letter above. For "f11", n goes 1, then 11, giving F1 +
    // 10; "f0" and "f13" fall through to no key.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
        int n = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9')
                return std::nullopt;
            n = n * 10 + (c - '0');
        }
        if (n >= 1 && n <= 12)
            return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
    }
    return std::nullopt;
}

std::string nameOf(Key key)
{
    for (const NamedKey& named : kNamedKeys)
        if (named.key == key)
            return std::string(named.name);
    int code = static_cast<int>(key);
    if (code >= static_cast<int>(Key::F1) && code <= static_cast<int>(Key::F12))
        return "f" + std::to_string(code - static_cast<int>(Key::F1) + 1);
    if (code > ' ' && code < 0x7f)
        return std::string(1, static_cast<char>(code));
    return "none";
}

std::function<bool(const KeyPress&)>& windowHandler()
{
    // Built on first use, so a handler can be set even while other statics are still being
    // initialised.
    static std::function<bool(const KeyPress&)> handler;
    return handler;
}

} // namespace

std::optional<KeyPress> parseKeyPress(std::string_view name)
{
    KeyPress press;
    // "ctrl+shift+z" sets ctrl, then shift, and leaves "z" for the lookup. Modifiers may come in
    // any order, but one unknown word rejects the whole name.
    for (;;) {
        size_t plus = name.find('+');
        if (plus == std::string_view::npos)
            break;
        std::string_view modifier = name.substr(0, plus);
        if (modifier == "ctrl")
            press.ctrl = true;
        else if (modifier == "alt")
            press.alt = true;
        else if (modifier == "shift")
            press.shift = true;
        else
            return std::nullopt;
        name.remove_prefix(plus + 1);
    }
    std::optional<Key> key = keyNamed(name);
    if (!key)
        return std::nullopt;
    press.key = *key;
    return press;
}

std::string keyPressName(const KeyPress& press)
{
    std::string out;
    if (press.ctrl)
        out += "ctrl+";
    if (press.alt)
        out += "alt+";
    if (press.shift)
        out += "shift+";
    return out + nameOf(press.key);
}

void Keyboard::setWindowHandler(std::function<bool(const KeyPress&)> handler) { windowHandler() = std::move(handler); }

bool Keyboard::press(const KeyPress& press)
{
    // An empty std::function throws when called, so it is tested first.
    if (windowHandler() && windowHandler()(press))
        return true;
    if (press.is(Key::Escape))
        return BackKey::press();
    Layer* layer = BackKey::target();
    if (!layer)
        return false;
    // The reference keeps the layer alive should its own key handler remove it from the scene.
    RefPtr<Layer> keep(layer);
    return layer->keyPressed(press);
}

} // namespace engine
