// Command words become desktop actions: pages open in the browser, shares in the service's web share page,
// the user id goes on the clipboard; advertising has no desktop form and is only logged.
#include "host/DesktopHost.h"

#include "Classes/AppPlatform.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/MessageBox.h"

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

// Turns the message boxes the game raises into desktop actions. After install() hooks the engine's
// message box and two AppPlatform calls to this object, a box's title picks the action in
// handleMessageBox and its message is the argument. Addresses pass through openChecked, and the
// actions themselves are the Effects functions given to the constructor, where one left empty is
// skipped. The device id is read from its file, or made, on the first request and then kept.
extern char** environ;

namespace {

const char* const kUuidFile = "uuid";
const char* const kSettingsFile = "host.cfg";

// Text of blanks only gives an empty string. For " a b" the ends are 1 and 3, so three characters
// are kept and the inner blank stays.
std::string trim(const std::string& s)
{
    size_t a = s.find_first_not_of(" \t\r\n");
    size_t b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

bool isWebAddress(const std::string& address)
{
    if (address.rfind("https://", 0) != 0 && address.rfind("http://", 0) != 0)
        return false;
    // Refuses blanks and control characters. The bytes are taken as unsigned so that those above
    // 0x7f, as in UTF-8 text, do not compare as negative and get refused.
    for (unsigned char c : address)
        if (c < 0x21 || c == 0x7f)
            return false;
    return true;
}

// xdg-open with the address as its one argument; no shell ever sees it.
void spawnOpener(const std::string& address)
{
    char program[] = "xdg-open";
    // The argument list wants writable characters, hence this copy and the array above instead of
    // a literal.
    std::string arg = address;
    char* argv[] = {program, arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
        engine::log("could not start xdg-open for %s", address.c_str());
        return;
    }
    // Without a desktop session xdg-open runs the browser itself and lasts as long as it does, so it is
    // reaped off the main thread: the game keeps running and no zombie is left.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
}

// Writes 32 hex digits with dashes after the 8th, 12th, 16th and 20th, the 8-4-4-4-12 form that
// isUuid accepts when the id is read back.
std::string randomUuid()
{
    std::random_device device;
    std::uniform_int_distribution<int> nibble(0, 15);
    const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) {
        int v = nibble(device);
        if (i == 12)
            v = 4; // version 4: random
        // Keeps the low two bits and sets the top one: 13 (1101) becomes 9 (1001), so this digit
        // is 8, 9, a or b.
        if (i == 16)
            v = 8 | (v & 3); // the RFC 4122 variant
        id += hex[v];
        if (i == 7 || i == 11 || i == 15 || i == 19)
            id += '-';
    }
    return id;
}

} // namespace

// A missing file simply leaves the defaults, and a key given twice keeps its last value.
DesktopHost::Settings DesktopHost::loadSettings(const std::string& writableDir)
{
    Settings s;
    std::ifstream in(writableDir + "/" + kSettingsFile);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        size_t eq = line.find('=');
        std::string key = eq == std::string::npos ? line : trim(line.substr(0, eq));
        std::string value = eq == std::string::npos ? "" : trim(line.substr(eq + 1));
        if (key == "site_base")
            s.siteBase = value;
        else if (key == "porvo_url")
            s.porvoAddress = value;
        else if (key == "os_version")
            s.osVersion = value;
        else
            engine::log("%s line %d: unknown setting '%s'", kSettingsFile, number, key.c_str());
    }
    return s;
}

// No showIndicator is set here; a caller that wants the spinner adds its own.
DesktopHost::Effects DesktopHost::desktopEffects()
{
    Effects e;
    e.openAddress = spawnOpener;
    e.copyToClipboard = [](const std::string& text) {
        if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_SetClipboardText(text.c_str()) != 0)
            engine::log("no clipboard to copy to");
    };
    e.showMessageBox = [](const std::string& title, const std::string& message) {
        // Without SDL video, or when the box fails, the text goes to the log so that it is not
        // lost.
        if (!SDL_WasInit(SDL_INIT_VIDEO) ||
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(), nullptr) != 0)
            engine::log("message box [%s] %s", title.c_str(), message.c_str());
    };
    return e;
}

DesktopHost::DesktopHost(Settings settings, Effects effects, std::string writableDir)
    : settings_(std::move(settings)), effects_(std::move(effects)), writableDir_(std::move(writableDir))
{
}

// The hooks hold a pointer to this object, so they must go before it does. An object that was
// never installed leaves the hooks alone, as they may belong to another.
DesktopHost::~DesktopHost()
{
    if (!installed_)
        return;
    engine::setMessageBoxHook({});
    AppPlatform::setHostCall("getUUID", {});
    AppPlatform::setHostCall("getOSVer", {});
}

// From here on the object must stay at its address, since the lambdas capture it. The hook
// receives the message first and the title second.
void DesktopHost::install()
{
    installed_ = true;
    engine::setMessageBoxHook([this](const char* message, const char* title) { handleMessageBox(message, title); });
    AppPlatform::setHostCall("getUUID", [this]() -> std::optional<std::string> { return deviceId(); });
    AppPlatform::setHostCall("getOSVer", [this]() -> std::optional<std::string> { return settings_.osVersion; });
    if (!settings_.siteBase.empty())
        AppPlatform::setSiteBase(settings_.siteBase);
}

void DesktopHost::openChecked(const std::string& address)
{
    if (!isWebAddress(address)) {
        engine::log("not opening '%s': not a web address", address.c_str());
        return;
    }
    if (effects_.openAddress)
        effects_.openAddress(address);
}

// Titles that are not command words fall through to the last branch and show as ordinary message
// boxes.
void DesktopHost::handleMessageBox(const std::string& message, const std::string& title)
{
    if (title == "show_site") {
        openChecked(message);
    } else if (title == "twitter" || title == "facebook" || title == "line") {
        openChecked(shareAddress(title, message, AppPlatform::siteAddress(0)));
    } else if (title == "copy_uid") {
        if (effects_.copyToClipboard)
            effects_.copyToClipboard(message);
    } else if (title == "show_indicator" || title == "hide_indicator") {
        indicator_ = title == "show_indicator";
        if (effects_.showIndicator)
            effects_.showIndicator(indicator_);
    } else if (title == "goto_porvo") {
        engine::log("host: goto_porvo");
        if (!settings_.porvoAddress.empty())
            openChecked(settings_.porvoAddress);
    } else if (title == "show_adview" || title == "hide_adview" || title == "show_adcrops" ||
               title == "request_review") {
        engine::log("host: %s", title.c_str());
    } else if (effects_.showMessageBox) {
        effects_.showMessageBox(title, message);
    }
}

// A missing or malformed stored id is replaced by a new one. If that cannot be written it still
// serves for this run, but the next run will make another.
std::string DesktopHost::deviceId()
{
    if (!uuid_.empty())
        return uuid_;
    std::string path = writableDir_ + "/" + kUuidFile;
    engine::FileUtils::getInstance()->removeLeftoverTemporaries(path);
    std::string stored = trim(engine::FileUtils::getInstance()->getFileData(path));
    if (isUuid(stored)) {
        uuid_ = stored;
        return uuid_;
    }
    uuid_ = randomUuid();
    if (!engine::FileUtils::getInstance()->writeFileAtomically(path, uuid_ + "\n"))
        engine::log("device id could not be stored in %s", path.c_str());
    return uuid_;
}

// Works byte by byte, so a blank becomes %20 and a two-byte UTF-8 letter such as C3 A9 becomes
// %C3%A9.
std::string DesktopHost::percentEncode(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // Room for the percent sign, two hex digits and the terminating null.
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

std::string DesktopHost::shareAddress(const std::string& service, const std::string& text, const std::string& siteBase)
{
    std::string encoded = percentEncode(text);
    if (service == "twitter")
        return "https://twitter.com/intent/tweet?text=" + encoded;
    if (service == "facebook")
        return "https://www.facebook.com/sharer/sharer.php?u=" + percentEncode(siteBase) + "&quote=" + encoded;
    if (service == "line")
        return "https://social-plugins.line.me/lineit/share?text=" + encoded;
    // An unknown service gives an empty address, which openChecked refuses.
    return {};
}

bool DesktopHost::isUuid(const std::string& text)
{
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // At the four dash positions only a dash passes, elsewhere only a hex digit of either
        // case; the version and variant digits are not looked at.
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}
