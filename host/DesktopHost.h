// The desktop stand-in for the phone's host application: carries out the command words that arrive through the
// engine's message box, and answers the device id and OS version.
#pragma once

#include <functional>
#include <string>

class DesktopHost {
public:
    // What the host reads from "host.cfg" in the writable directory (lines "key = value"; all optional).
    struct Settings {
        std::string siteBase;          // "site_base": where the maker's pages live (empty: the game's built-in address)
        std::string porvoAddress;      // "porvo_url": opened by "goto_porvo" when set
        std::string osVersion = "4.4"; // "os_version": what getOSVer answers
    };
    // The effects on the desktop; tests replace them.
    struct Effects {
        std::function<void(const std::string& address)> openAddress;
        std::function<void(const std::string& text)> copyToClipboard;
        std::function<void(bool shown)> showIndicator;
        std::function<void(const std::string& title, const std::string& message)> showMessageBox;
    };

    // Reads the settings file of `writableDir` (missing file: the defaults; unknown keys are logged and skipped).
    static Settings loadSettings(const std::string& writableDir);
    // The effects of a real desktop: xdg-open (one argument, no shell), the SDL clipboard and message box.
    static Effects desktopEffects();

    DesktopHost(Settings settings, Effects effects, std::string writableDir);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Installs the message-box hook and the answers to "getUUID" and "getOSVer"; the destructor takes them away.
    void install();
    // Carries out one message box: a command word as the title, or a real box for any other title.
    void handleMessageBox(const std::string& message, const std::string& title);
    // The device id: a random UUID made on first use and kept in the writable directory.
    std::string deviceId();
    // Whether the busy indicator is showing.
    bool isIndicatorShown() const { return indicator_; }

    // The web share page of a service ("twitter", "facebook", "line") for a text; empty for another service.
    static std::string shareAddress(const std::string& service, const std::string& text, const std::string& siteBase);
    // Text made safe for a query value: everything but unreserved characters as %XX of its UTF-8 bytes.
    static std::string percentEncode(const std::string& text);
    // Whether a text has the form of a UUID (8-4-4-4-12 hex digits).
    static bool isUuid(const std::string& text);

private:
    void openChecked(const std::string& address);

    Settings settings_;
    Effects effects_;
    std::string writableDir_;
    std::string uuid_;
    bool indicator_ = false;
    bool installed_ = false;
};
