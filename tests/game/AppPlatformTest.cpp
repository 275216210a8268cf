// Host requests: every command word with its argument through the message-box hook, and the host's two answers.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Classes/AppPlatform.h"
#include "engine/Log.h"
#include "engine/MessageBox.h"

namespace {

// title, message
using Sent = std::pair<std::string, std::string>;

// Checks what the game asks of its host and what it makes of the host's replies. Requests leave
// through the engine's message-box hook, which the fixture points at the sent list before each
// test, so a test calls an AppPlatform function and then reads the list. Replies go the other way:
// a test registers a callable under a method name, and the getter must return what it answers.
// Hook and callables outlive a single test, so TearDown clears them.
class HostCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hook receives the message first and the title second; they are stored swapped, so
        // that first is the command word and second its argument.
        engine::setMessageBoxHook(
            [this](const char* message, const char* title) { sent.emplace_back(title, message); });
        AppPlatform::setSiteBase("https://site.test");
    }
    void TearDown() override
    {
        // The hook's lambda holds this fixture's address, so it must go before the fixture is
        // destroyed.
        engine::setMessageBoxHook({});
        AppPlatform::setHostCall("getUUID", {});
        AppPlatform::setHostCall("getOSVer", {});
    }
    std::vector<Sent> sent;
};

TEST_F(HostCommands, EachCommandSendsItsWordAndArgument)
{
    // Lambdas without captures convert to the plain function pointer in call, which lets them
    // share a table with functions named directly.
    struct {
        int tn;
        void (*call)();
        Sent expected;
    } cases[] = {
        {1, AppPlatform::gotoPorvo, {"goto_porvo", ""}},
        {2, [] { AppPlatform::showSite(2); }, {"show_site", "https://site.test/app/puzzle/rule.html"}},
        {3, [] { AppPlatform::showSite(3); }, {"show_site", "https://site.test/app/puzzle/credit.html"}},
        {4, [] { AppPlatform::showSite(1); }, {"show_site", "https://site.test/app/puzzle/support.html"}},
        {5, [] { AppPlatform::showSite(9); }, {"show_site", "https://site.test/app/puzzle/support.html"}},
        {6, [] { AppPlatform::callSNSApp("我的分数", 1); }, {"twitter", "我的分数"}},
        {7, [] { AppPlatform::callSNSApp("t", 2); }, {"facebook", "t"}},
        {8, [] { AppPlatform::callSNSApp("t", 3); }, {"line", "t"}},
        {9, AppPlatform::requestReview, {"request_review", ""}},
        {10, AppPlatform::showIndicator, {"show_indicator", ""}},
        {11, AppPlatform::hideIndicator, {"hide_indicator", ""}},
        {12, AppPlatform::showAdView, {"show_adview", ""}},
        {13, AppPlatform::hideAdView, {"hide_adview", ""}},
        {14, [] { AppPlatform::copyClipBoad("3b9ac9fb"); }, {"copy_uid", "3b9ac9fb"}},
    };
    for (const auto& c : cases) {
        // Emptied for each row, so the size check below counts this call's requests alone.
        sent.clear();
        c.call();
        // Fatal, because the next line reads sent[0], which an empty list does not have.
        ASSERT_EQ(sent.size(), 1u) << c.tn;
        EXPECT_EQ(sent[0], c.expected) << c.tn;
    }
}

TEST_F(HostCommands, UnknownShareTypesAndBannerSetUpSendNothing)
{
    // 0 and 4 lie just outside the share types 1 to 3 that send a command in the table above.
    AppPlatform::callSNSApp("t", 0);
    AppPlatform::callSNSApp("t", 4);
    AppPlatform::initAdview();
    EXPECT_TRUE(sent.empty());
}

TEST_F(HostCommands, HostAnswersComeFromTheRegisteredCalls)
{
    EXPECT_EQ(AppPlatform::getUUID(), std::nullopt) << "no host method";
    engine::LogCapture log;
    EXPECT_EQ(AppPlatform::getOSVer(), "");

    AppPlatform::setHostCall("getUUID", [] { return std::optional<std::string>("0f3c-uuid"); });
    AppPlatform::setHostCall("getOSVer", [] { return std::optional<std::string>("4.2.2"); });
    EXPECT_EQ(AppPlatform::getUUID(), "0f3c-uuid");
    EXPECT_EQ(AppPlatform::getOSVer(), "4.2.2");
    EXPECT_TRUE(log.contains("os ver 4.2.2"));

    // A registered method that answers with no value must read the same as having no method at
    // all.
    AppPlatform::setHostCall("getUUID", [] { return std::optional<std::string>(); });
    EXPECT_EQ(AppPlatform::getUUID(), std::nullopt);
}

} // namespace
