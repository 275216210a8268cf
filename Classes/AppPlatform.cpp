// Host commands travel as the message box's title with the argument as its message; values come from host calls.
#include "Classes/AppPlatform.h"

#include <map>

#include "engine/Log.h"
#include "engine/MessageBox.h"

namespace {

// The map is a function-local static, so it is built on first use and a host may register an
// answer even while other files' globals are still being set up.
std::map<std::string, AppPlatform::HostCall>& hostCalls()
{
    static std::map<std::string, AppPlatform::HostCall> calls;
    return calls;
}

std::string& siteBase()
{
    static std::string base = "https://www.grumbo-games.example";
    return base;
}

void sendCommand(const char* command, const std::string& argument = "")
{
    engine::messageBox(argument.c_str(), command);
}

// Nullopt has two sources: no callable is registered under the name, or the registered one
// answered nullopt itself. Callers cannot tell them apart.
std::optional<std::string> callHost(const std::string& method)
{
    auto found = hostCalls().find(method);
    // The function is tested as well as the iterator, because calling an empty std::function
    // throws.
    if (found == hostCalls().end() || !found->second)
        return std::nullopt;
    return found->second();
}

} // namespace

void AppPlatform::gotoPorvo() { sendCommand("goto_porvo"); }

std::string AppPlatform::siteAddress(int type)
{
    switch (type) {
    case 2:
        return siteBase() + "/app/puzzle/rule.html";
    case 3:
        return siteBase() + "/app/puzzle/credit.html";
    default:
        return siteBase() + "/app/puzzle/support.html";
    }
}

void AppPlatform::showSite(int type) { sendCommand("show_site", siteAddress(type)); }

void AppPlatform::callSNSApp(const char* text, int type)
{
    static const char* const kServices[] = {"twitter", "facebook", "line"};
    // This check must stay ahead of the lookup: types count from 1 and the array from 0, so type 3
    // reads kServices[2], "line", while 0 or 4 would read outside it.
    if (type < 1 || type > 3)
        return;
    // Null text turns into "" here, since a std::string must not be built from a null pointer.
    sendCommand(kServices[type - 1], text ? text : "");
}

void AppPlatform::requestReview() { sendCommand("request_review"); }

void AppPlatform::showIndicator() { sendCommand("show_indicator"); }

void AppPlatform::hideIndicator() { sendCommand("hide_indicator"); }

void AppPlatform::showAdView() { sendCommand("show_adview"); }

void AppPlatform::hideAdView() { sendCommand("hide_adview"); }

void AppPlatform::copyClipBoad(const char* text) { sendCommand("copy_uid", text ? text : ""); }

void AppPlatform::initAdview() { }

std::optional<std::string> AppPlatform::getUUID() { return callHost("getUUID"); }

std::string AppPlatform::getOSVer()
{
    // A missing answer becomes "", which DisplaySetup::majorVersion reads as 0 and so leads to the
    // "SD" folder; "4.2.2" reads as 4.
    std::string version = callHost("getOSVer").value_or("");
    engine::log("os ver %s", version.c_str());
    return version;
}

void AppPlatform::setHostCall(const std::string& method, HostCall call)
{
    // Registering a name again replaces its earlier answer.
    if (call)
        hostCalls()[method] = std::move(call);
    else
        hostCalls().erase(method);
}

// Addresses are put together on each siteAddress call, so a new base applies from the next one.
void AppPlatform::setSiteBase(const std::string& base) { siteBase() = base; }
