// The desktop host: command words carried out through the message box, share addresses, the kept device id,
// the settings file.
#include "host/DesktopHost.h"

#include "Classes/AppPlatform.h"
#include "engine/FileUtils.h"
#include "engine/MessageBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

// Takes the place of the real desktop: each effect appends its argument here in call order, so a
// test can check both what was asked for and that nothing else was.
struct Recorded {
    std::vector<std::string> opened;
    std::vector<std::string> copied;
    std::vector<bool> indicator;
    std::vector<std::string> boxes;
};

// A directory of its own for each instance, removed with its contents at the end of the scope, so
// ids and settings files do not pass from one test to another.
class ScratchDir {
public:
    ScratchDir()
    {
        // mkdtemp writes the final name over the X characters, which is why the pattern is a
        // modifiable string and is itself used as the path afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "grumbo-host-XXXXXX").string();
        path = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~ScratchDir() { std::filesystem::remove_all(path); }
    // The stream is a temporary, closed at the end of the statement, so the file is complete when
    // this returns. An existing file of that name is replaced.
    void write(const std::string& name, const std::string& text) const { std::ofstream(path + "/" + name) << text; }
    std::string path;
};

} // namespace

// Puts an installed host with recording effects under each test, so that calls made through
// AppPlatform and the message box end in the recorded lists.
class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings.siteBase = "https://pages.example";
        host = std::make_unique<DesktopHost>(settings, effects(), dir.path);
        host->install();
    }
    void TearDown() override
    {
        // The host goes first, then the site base, which is static and would otherwise carry this
        // fixture's address into later tests.
        host.reset();
        AppPlatform::setSiteBase("https://www.grumbo-games.example");
    }
    // The callbacks hold a pointer to the fixture, so a host built with them must not outlive it.
    DesktopHost::Effects effects()
    {
        DesktopHost::Effects e;
        e.openAddress = [this](const std::string& a) { seen.opened.push_back(a); };
        e.copyToClipboard = [this](const std::string& t) { seen.copied.push_back(t); };
        e.showIndicator = [this](bool on) { seen.indicator.push_back(on); };
        e.showMessageBox = [this](const std::string& t, const std::string& m) { seen.boxes.push_back(t + "|" + m); };
        return e;
    }

    ScratchDir dir;
    DesktopHost::Settings settings;
    // Held by pointer so that a test can drop it and build another on the same directory, as a
    // restart of the game would.
    std::unique_ptr<DesktopHost> host;
    Recorded seen;
};

TEST_F(DesktopHostTest, GameCallsReachTheirDesktopEffects)
{
    AppPlatform::showSite(2);
    AppPlatform::callSNSApp("我得了 100 分!", 1);
    AppPlatform::callSNSApp("x&y", 3);
    AppPlatform::copyClipBoad("uid-42");
    AppPlatform::showIndicator();
    AppPlatform::hideIndicator();
    ASSERT_EQ(seen.opened.size(), 3u);
    EXPECT_EQ(seen.opened[0], "https://pages.example/app/puzzle/rule.html");
    // Each Chinese character is three bytes in UTF-8 and so gives three escapes, the space becomes
    // %20, and the digits pass unchanged.
    EXPECT_EQ(seen.opened[1], "https://twitter.com/intent/tweet?text=%E6%88%91%E5%BE%97%E4%BA%86%20100%20%E5%88%86%21");
    // An unescaped & would end the text parameter after the x.
    EXPECT_EQ(seen.opened[2], "https://social-plugins.line.me/lineit/share?text=x%26y");
    EXPECT_EQ(seen.copied, std::vector<std::string>{"uid-42"});
    EXPECT_EQ(seen.indicator, (std::vector<bool>{true, false}));
    EXPECT_FALSE(host->isIndicatorShown());
    EXPECT_TRUE(seen.boxes.empty());
}

TEST_F(DesktopHostTest, LoggedCommandsOpenNothingAndOtherTitlesShowABox)
{
    // A command word travels as the box's title with the text as its argument. Porvo belongs in
    // this list because the fixture sets no address for it.
    for (const char* word : {"show_adview", "hide_adview", "show_adcrops", "request_review", "goto_porvo"})
        engine::messageBox("", word);
    EXPECT_TRUE(seen.opened.empty());
    EXPECT_TRUE(seen.boxes.empty());
    // A title that is no command word must come through as a real box, recorded as title, bar,
    // message.
    engine::messageBox("网络连接失败", "错误");
    EXPECT_EQ(seen.boxes, std::vector<std::string>{"错误|网络连接失败"});
}

TEST_F(DesktopHostTest, OnlyWebAddressesAreOpened)
{
    // Opening needs an http or https address without spaces. Other schemes, an option-like word
    // and an empty text must be dropped silently.
    const struct {
        int id;
        const char* address;
        bool opened;
    } cases[] = {
        {1, "https://pages.example/a.html", true}, {2, "http://pages.example/a.html", true},
        {3, "file:///etc/passwd", false},          {4, "--help", false},
        {5, "https://pages.example/a b", false},   {6, "", false},
        {7, "javascript:alert(1)", false},
    };
    for (const auto& c : cases) {
        // The list grows over the whole test, so it is emptied to count this case alone.
        seen.opened.clear();
        engine::messageBox(c.address, "show_site");
        EXPECT_EQ(seen.opened.size(), c.opened ? 1u : 0u) << "case " << c.id;
    }
}

TEST_F(DesktopHostTest, PorvoOpensItsAddressOnlyWhenOneIsSet)
{
    // The host from SetUp was built without a Porvo address, so the changed settings need a new
    // one.
    host.reset();
    settings.porvoAddress = "https://porvo.example/";
    host = std::make_unique<DesktopHost>(settings, effects(), dir.path);
    host->install();
    AppPlatform::gotoPorvo();
    EXPECT_EQ(seen.opened, std::vector<std::string>{"https://porvo.example/"});
}

TEST_F(DesktopHostTest, DeviceIdIsMadeOnceAndKeptAcrossHosts)
{
    std::optional<std::string> first = AppPlatform::getUUID();
    ASSERT_TRUE(first);
    EXPECT_TRUE(DesktopHost::isUuid(*first)) << *first;
    // Index 14 opens the third group, after 8 digits, a dash, 4 digits and a dash. It is the
    // version digit, and 4 marks a random id.
    EXPECT_EQ((*first)[14], '4');
    host.reset();
    // Same directory, new host: an equal id can then come from the stored file and not from
    // memory.
    host = std::make_unique<DesktopHost>(settings, effects(), dir.path);
    host->install();
    EXPECT_EQ(AppPlatform::getUUID(), first);
    // Another directory is another device.
    ScratchDir other;
    // Asked directly and not installed, so AppPlatform goes on answering from the host above.
    DesktopHost elsewhere(settings, effects(), other.path);
    EXPECT_NE(elsewhere.deviceId(), *first);
}

TEST_F(DesktopHostTest, DamagedStoredIdIsReplaced)
{
    host.reset();
    dir.write("uuid", "not-an-id\n");
    DesktopHost fresh(settings, effects(), dir.path);
    std::string id = fresh.deviceId();
    EXPECT_TRUE(DesktopHost::isUuid(id));
    // The new id must also replace the damaged file, with its line end, or the next start would
    // produce yet another id.
    EXPECT_EQ(engine::FileUtils::getInstance()->getFileData(dir.path + "/uuid"), id + "\n");
}

TEST_F(DesktopHostTest, OsVersionComesFromTheSettingsWithADefault)
{
    EXPECT_EQ(AppPlatform::getOSVer(), "4.4");
    // Covers a comment line, an equals sign with and without spaces around it, and an unknown key,
    // which must not disturb the others.
    dir.write("host.cfg", "# desktop host\nos_version = 2.3.6\nsite_base=https://other.example\nbogus = 1\n");
    DesktopHost::Settings read = DesktopHost::loadSettings(dir.path);
    EXPECT_EQ(read.osVersion, "2.3.6");
    EXPECT_EQ(read.siteBase, "https://other.example");
    EXPECT_EQ(read.porvoAddress, "");
}

TEST(DesktopHostText, PercentEncodingKeepsOnlyUnreservedCharacters)
{
    // Encoding works byte by byte, so one character can give several escapes. A space must become
    // %20 and a plus %2B, which keeps the two apart.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"abcXYZ019-_.~", "abcXYZ019-_.~"},
        {"a b+c", "a%20b%2Bc"},
        {"#?&=/", "%23%3F%26%3D%2F"},
        {"猪", "%E7%8C%AA"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopHost::percentEncode(c.in), c.out) << c.in;
    // Both the page address and the text are encoded, so their own colons and slashes cannot be
    // taken for parts of the outer address.
    EXPECT_EQ(DesktopHost::shareAddress("facebook", "hi", "https://a.example"),
              "https://www.facebook.com/sharer/sharer.php?u=https%3A%2F%2Fa.example&quote=hi");
    // An unknown service gives an empty address.
    EXPECT_EQ(DesktopHost::shareAddress("myspace", "hi", ""), "");
}

// The real opener, run against a stand-in xdg-open that acts like a browser started in the foreground:
// it stays until the test lets it go, then writes how it ended.
TEST(DesktopHostOpener, ABrowserThatStaysOpenDoesNotHoldTheGame)
{
    ScratchDir dir;
    // The script notes its argument count and first argument, then polls for the release file 100
    // times at 0.05 s, about 5 s. The result is written under another name and moved into place,
    // so the test cannot read it half written.
    dir.write("xdg-open",
              "#!/bin/sh\n"
              "printf '%s\\n' \"$#\" \"$1\" > \"" +
                  dir.path +
                  "/args\"\n"
                  "i=0\n"
                  "while [ ! -e \"" +
                  dir.path +
                  "/release\" ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i+1)); done\n"
                  "if [ -e \"" +
                  dir.path +
                  "/release\" ]; then r=released; else r=timed-out; fi\n"
                  "echo $r > \"" +
                  dir.path + "/result.tmp\" && mv \"" + dir.path + "/result.tmp\" \"" + dir.path + "/result\"\n");
    std::filesystem::permissions(dir.path + "/xdg-open", std::filesystem::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    // Copied at once, because the setenv below may invalidate the pointer from getenv.
    std::string savedPath = oldPath ? oldPath : "";
    ::setenv("PATH", (dir.path + ":" + savedPath).c_str(), 1);

    // The &, ? and quotes have a meaning to a shell, so the address arrives whole only if it is
    // handed over as a single argument.
    const std::string address = "https://pages.example/a?b=1&c='d'";
    DesktopHost::desktopEffects().openAddress(address);
    // Written after openAddress has returned. Had that call waited for the script, the file would
    // come too late and the script would report timed-out.
    dir.write("release", "");
    std::string result;
    // Waits up to 400 times 25 ms, or 10 s, which is longer than the script's own limit, so a
    // timed-out result is still read. A missing file leaves the text empty and the loop goes on.
    for (int i = 0; i < 400 && result.empty(); ++i) {
        std::ifstream(dir.path + "/result") >> result;
        if (result.empty())
            ::usleep(25000);
    }
    ::setenv("PATH", savedPath.c_str(), 1);

    EXPECT_EQ(result, "released");
    std::ifstream args(dir.path + "/args");
    std::string count, arg;
    std::getline(args, count);
    std::getline(args, arg);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, address);
}
