// The opening and ending movies: the committed crawls, their colours, timing and size on screen, the pictures, skip,
// the endings' close, and one hand-over to the title menu however the movie ends.
#include <algorithm>
#include <string>

#include "Classes/MenuScene.h"
#include "Classes/MovieScene.h"
#include "Classes/Translation.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/MessageBox.h"
#include "engine/Sprite.h"
#include "tests/FrameWait.h"
#include "tests/game/SceneFlowFixture.h"

using namespace engine;

namespace {

class MovieSceneTest : public SceneFlowFixture {
protected:
    void SetUp() override
    {
        SceneFlowFixture::SetUp();
        commands.clear();
        // Title and message are joined without a space, and count compares whole strings, so a
        // command sent with an argument does not count as the bare command word.
        setMessageBoxHook(
            [this](const char* message, const char* title) { commands.push_back(std::string(title) + message); });
    }
    void TearDown() override
    {
        // The hook holds this fixture's address, so it goes before the fixture does.
        setMessageBoxHook({});
        SceneFlowFixture::TearDown();
    }

    // Swaps in a new movie scene, starts the numbered movie and gives it one zero-length frame, so
    // the time a test then runs counts from the start.
    MovieScene* play(int n)
    {
        movie = runLayer<MovieScene>();
        movie->showMovie(n);
        Director::getInstance()->tick(0);
        return movie.get();
    }

    Node* background() const { return movie->getChildByTag(MovieScene::kTagBackground); }
    Node* black() const { return background()->getChildByTag(MovieScene::kTagBlackLayer); }
    // Gives null past the last line, which is what ends the loops over the lines.
    Label* line(size_t i) const { return dynamic_cast<Label*>(black()->getChildByTag(MovieScene::kTagLine + int(i))); }
    Node* skipButton() const
    {
        return black()->getChildByTag(MovieScene::kTagSkipMenu)->getChildByTag(MovieScene::kTagSkipButton);
    }
    int count(const std::string& command) const { return int(std::count(commands.begin(), commands.end(), command)); }
    // How many planes the background holds.
    int planes() const
    {
        // Counting the children shows a doubled plane, which a lookup by tag would hide.
        int n = 0;
        for (const auto& child : background()->getChildren())
            n += child->getTag() == MovieScene::kTagPlane;
        return n;
    }
    // Runs in steps of a tenth of a second; the game time until the title menu is the settled scene, -1 when it
    // is not by `limit`.
    double runUntilMenu(double limit)
    {
        // The result counts from this call, so callers add what they ran before it. It moves in
        // tenths of a second, which the 0.25 s tolerance of the callers covers.
        const double from = engine::Director::getInstance()->getTotalTime();
        run(0.1);
        if (!framewait::runFramesUntil(limit - 0.1, [&] { return settledSceneName() == "MenuScene"; }, {.step = 0.1}))
            return -1;
        return engine::Director::getInstance()->getTotalTime() - from;
    }

    RefPtr<MovieScene> movie;
    std::vector<std::string> commands;
};

struct Shape {
    int movie;
    size_t lines;
    std::vector<size_t> blanks;
    size_t pinkFrom;
    double crawlEnd;
};
// Blanks and the first pink line are zero-based; 23 of 23 means no pink line. The ends fit 0.7 s
// between line starts plus 16 s for the last line: 0.7 x 22 + 16 = 31.4, 0.7 x 24 + 16 = 32.8 and
// 0.7 x 25 + 16 = 33.5.
const Shape kShapes[] = {{1, 23, {8, 14, 16, 18, 20}, 23, 31.4},
                         {2, 25, {2, 10, 17, 18, 19, 22}, 20, 32.8},
                         {3, 26, {3, 10, 16, 19, 20, 24, 25}, 21, 33.5}};

} // namespace

TEST_F(MovieSceneTest, CrawlsHaveTheirLinesBlanksAndColoursAndStartBelowTheScreen)
{
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.movie);
        play(s.movie);
        const Size win = Director::getInstance()->getWinSize();
        size_t shown = 0;
        for (size_t i = 0; line(i); ++i, ++shown) {
            bool blank = std::find(s.blanks.begin(), s.blanks.end(), i) != s.blanks.end();
            EXPECT_EQ(line(i)->getString().empty(), blank) << i;
            EXPECT_EQ(line(i)->getColor(), i >= s.pinkFrom ? Color3B(255, 182, 193) : Color3B::WHITE) << i;
            EXPECT_FLOAT_EQ(line(i)->getPositionY(), -line(i)->getContentSize().height) << i;
            EXPECT_FLOAT_EQ(line(i)->getPositionX(), win.width / 2);
        }
        EXPECT_EQ(shown, s.lines);
        EXPECT_EQ(s.lines - std::min(s.lines, s.pinkFrom), s.movie == 1 ? 0u : 5u) << "the endings' last five are pink";
    }
}

TEST_F(MovieSceneTest, EveryCrawlLineFitsTheScreenAtBothSizesInBothLanguages)
{
    Translation::setLocaleDir(GRUMBO_LOCALE_DIR);
    for (const char* language : {"zh", "en"}) {
        ASSERT_TRUE(Translation::setLanguage(language));
        for (auto [w, h] : {std::pair{640, 960}, std::pair{320, 480}}) {
            SCOPED_TRACE(std::string(language) + " " + std::to_string(w));
            useWindow(w, h);
            for (const Shape& s : kShapes) {
                play(s.movie);
                const float width = Director::getInstance()->getWinSize().width;
                for (size_t i = 0; line(i); ++i) {
                    // The content size leaves out the label's own scale, so a line shrunk to fit
                    // is measured by the product. The 10 spare units are 5 on either side of a
                    // centred line.
                    float shown = line(i)->getContentSize().width * line(i)->getScaleX();
                    EXPECT_LE(shown, width - 10)
                        << "movie " << s.movie << " line " << i << ": " << line(i)->getString();
                }
                if (std::string(language) == "en") {
                    EXPECT_EQ(line(0)->getString().find("北海道"), std::string::npos) << "the crawl reads English";
                }
            }
        }
    }
    // The locale folder is global, so it is cleared for the tests that follow.
    Translation::setLocaleDir("");
}

TEST_F(MovieSceneTest, LinesRiseInTurnAndTheOpeningLeavesForTheMenuOnceWhenItsCrawlEnds)
{
    play(1);
    const float top = Director::getInstance()->getWinSize().height;
    run(0.7 * 3 + 7.5);
    EXPECT_GT(line(3)->getPositionY(), 0);
    EXPECT_LT(line(3)->getPositionY(), top / 2 + 20);
    EXPECT_LT(line(4)->getPositionY(), line(3)->getPositionY()) << "each line starts 0.7 s after the one before";
    EXPECT_EQ(line(2)->getOpacity(), 255) << "faded in within 8 s";
    EXPECT_LT(line(3)->getOpacity(), 255);
    EXPECT_EQ(AudioEngine::getInstance()->getCurrentMusicName(), "opening_Short.mp3");
    EXPECT_FLOAT_EQ(AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.4f);
    double menuAt = runUntilMenu(40) + 0.7 * 3 + 7.5;
    EXPECT_NEAR(menuAt, 31.4 + 0.3, 0.25);
    run(3);
    EXPECT_EQ(settledSceneName(), "MenuScene");
    EXPECT_EQ(count("hide_adview"), 1);
    // The movie's own banner call and the menu's.
    EXPECT_EQ(count("show_adview"), 2);
}

TEST_F(MovieSceneTest, PicturesShowInTurnDimmedEachForEightAndAHalfSeconds)
{
    play(2);
    auto opacity = [&](int i) { return black()->getChildByTag(MovieScene::kTagPicture + i)->getOpacity(); };
    EXPECT_EQ(black()->getChildByTag(MovieScene::kTagPicture)->getColor(), Color3B(122, 122, 122));
    struct At {
        double t;
        int a, b, c;
    };
    double now = 0;
    // With 8.5 s a picture, the checks fall inside the first (4), just past its end (8.6), inside
    // the second (13, of 8.5 to 17) and third (22, of 17 to 25.5), and after the last (27). Times
    // are absolute, so the loop runs the difference.
    for (const At& at : {At{4, 255, 0, 0}, At{8.6, 0, 0, 0}, At{13, 0, 255, 0}, At{22, 0, 0, 255}, At{27, 0, 0, 0}}) {
        run(at.t - now);
        now = at.t;
        SCOPED_TRACE(at.t);
        EXPECT_EQ(opacity(0), at.a);
        EXPECT_EQ(opacity(1), at.b);
        EXPECT_EQ(opacity(2), at.c);
    }
}

TEST_F(MovieSceneTest, SkipDuringTheOpeningGoesStraightToTheMenu)
{
    play(1);
    run(5);
    ASSERT_NO_FATAL_FAILURE(tap(skipButton()));
    run(0.5);
    EXPECT_EQ(settledSceneName(), "MenuScene");
}

struct EndingCase {
    int movie;
    double crawlEnd;
    // Seconds the title takes to fall after the crawl; the plane waits for it. Zero where a ribbon
    // is shown instead.
    double drop;
    bool ribbon;
};

const EndingCase kEndingCases[] = {{2, 32.8, 0.5, false}, {3, 33.5, 0, true}};

class MovieEnding : public MovieSceneTest, public ::testing::WithParamInterface<EndingCase> { };

TEST_P(MovieEnding, ClosesWithThePlaneAndTheTitleThenTheMenu)
{
    const EndingCase& c = GetParam();
    play(c.movie);
    // For movie 2 the plane is due at 32.8 + 0.5 = 33.3 s: none at 33.1, one at 33.4. For movie 3
    // it is due at 33.5, between 33.3 and 33.6.
    run(c.crawlEnd + c.drop - 0.2);
    EXPECT_EQ(planes(), 0);
    run(0.3);
    EXPECT_EQ(planes(), 1);
    EXPECT_EQ(black()->getChildrenCount(), 0u) << "the crawl, pictures and skip went";
    if (c.movie == 2) {
        Node* title = background()->getChildByTag(MovieScene::kTagTitleDrop);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(labelText(title), "向世界!!");
    }
    run(2.6);
    EXPECT_EQ(black()->getOpacity(), 0) << "the picture behind shows";
    if (c.movie == 2) {
        EXPECT_EQ(background()->getChildByTag(MovieScene::kTagTitleDrop)->getColor(), Color3B(0, 0, 0));
    }
    Node* ribbon = background()->getChildByTag(MovieScene::kTagRibbon);
    EXPECT_EQ(ribbon != nullptr, c.ribbon);
    if (ribbon) {
        EXPECT_FLOAT_EQ(ribbon->convertToWorldSpaceAR(Point()).y, Director::getInstance()->getWinSize().height / 2);
    }
    EXPECT_EQ(settledSceneName(), "MovieScene");
    // 2.9 is the 0.3 and 2.6 s run since the check that found no plane, up to 0.2 s before the
    // plane appears.
    double menuAt = runUntilMenu(10) + 2.9;
    EXPECT_NEAR(menuAt, 9.0 + 0.3, 0.25) << "the plane waits 1 s, flies 3 s and stays 5 s";
    run(1);
    EXPECT_EQ(count("show_adview"), 2);
}

INSTANTIATE_TEST_SUITE_P(Endings, MovieEnding, ::testing::ValuesIn(kEndingCases),
                         [](const ::testing::TestParamInfo<EndingCase>& info) {
                             return "Movie" + std::to_string(info.param.movie);
                         });

class MovieEndingSkip : public MovieSceneTest, public ::testing::WithParamInterface<int> { };

TEST_P(MovieEndingSkip, SkipDuringTheLastLineClosesOnce)
{
    const int n = GetParam();
    play(n);
    double crawlEnd = n == 2 ? 32.8 : 33.5;
    run(crawlEnd - 0.2);
    // Two presses 0.2 s before the crawl ends by itself give three triggers for one close. The 0.6
    // s after covers the rest of the crawl and the 0.5 s title drop, with one plane expected.
    ASSERT_NO_FATAL_FAILURE(doubleTap(skipButton()));
    run(0.6);
    EXPECT_EQ(planes(), 1);
    EXPECT_LE(background()->getChildrenCount(), 4u) << "one title or ribbon, one plane, the black layer";
    EXPECT_GT(runUntilMenu(12), 0);
    // Longer than the 9 s of a close, so a second close begun late would still reach the menu and
    // show up in the count.
    run(12);
    EXPECT_EQ(count("show_adview"), 2) << "one hand-over to the menu";
}

INSTANTIATE_TEST_SUITE_P(Endings, MovieEndingSkip, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Movie" + std::to_string(info.param);
                         });

TEST_F(MovieSceneTest, SkipDuringEndingTwoDropsTheTitleThenThePlaneFliesAndTheMenuFollowsNineSecondsLater)
{
    play(2);
    run(6);
    ASSERT_NO_FATAL_FAILURE(tap(skipButton()));
    EXPECT_NE(background()->getChildByTag(MovieScene::kTagTitleDrop), nullptr);
    EXPECT_NE(line(0), nullptr) << "the crawl stays while the title drops";
    // The press starts the 0.5 s title drop, and the crawl goes when it ends; from then the 9 s
    // close begins, so the time to the menu needs no addition here.
    run(0.55);
    EXPECT_EQ(line(0), nullptr);
    EXPECT_EQ(planes(), 1);
    double menuAt = runUntilMenu(12);
    EXPECT_NEAR(menuAt, 9.0 + 0.3, 0.25);
}
