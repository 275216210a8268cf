// Requests to the host application: command words over the engine's message box, and two values the host answers.
#pragma once

#include <functional>
#include <optional>
#include <string>

class AppPlatform {
public:
    // A host answer to a static call; nullopt when the host has no such method.
    using HostCall = std::function<std::optional<std::string>()>;

    // Opens the maker's porvo page.
    static void gotoPorvo();
    // Opens a page of the maker's site: 2 the rules, 3 the credits, anything else support.
    static void showSite(int type);
    // Shares text: 1 Twitter, 2 Facebook, 3 LINE; other types send nothing.
    static void callSNSApp(const char* text, int type);
    // Asks the store for a review.
    static void requestReview();
    // Shows the busy indicator.
    static void showIndicator();
    // Hides the busy indicator.
    static void hideIndicator();
    // Shows the advertising banner.
    static void showAdView();
    // Hides the advertising banner.
    static void hideAdView();
    // Puts text (the player's user ID) on the clipboard.
    static void copyClipBoad(const char* text);
    // Prepares the advertising banner; the host needs nothing for it.
    static void initAdview();

    // The device's unique identifier; nullopt when the host cannot give one.
    static std::optional<std::string> getUUID();
    // The host's OS version text (e.g. "4.2.2"); empty when the host cannot give one.
    static std::string getOSVer();

    // The host registers its answer to a static call ("getUUID", "getOSVer"); an empty function removes it.
    static void setHostCall(const std::string& method, HostCall call);
    // The address the site pages live under (scheme and host, no trailing "/").
    static void setSiteBase(const std::string& base);
    // The full address showSite sends for a page type.
    static std::string siteAddress(int type);
};
