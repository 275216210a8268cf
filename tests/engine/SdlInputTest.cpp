// Window events as the engine sees them: touches in design points from mouse and fingers, the back key, quitting,
// resizing, the wheel and typing — fed as made-up SDL events, so no display is needed.
#include "engine/backend/sdl/SdlInput.h"

#include "EngineFixture.h"

#include "engine/Application.h"
#include "engine/Keyboard.h"
#include "engine/Layer.h"
#include "engine/Touch.h"
#include "engine/TouchDispatcher.h"

#include <SDL.h>

using namespace engine;

namespace {

// Turns each touch callback into a line such as "began 0 (50,380)", so a test can compare a whole
// sequence at once. The note method returns true, which onTouchBegan passes on as its answer that
// the touch is taken.
class Recorder : public TouchDelegate {
public:
    bool onTouchBegan(Touch* t) override { return note("began", t); }
    void onTouchMoved(Touch* t) override { note("moved", t); }
    void onTouchEnded(Touch* t) override { note("ended", t); }
    bool note(const char* what, Touch* t)
    {
        char line[64];
        // Coordinates are rounded to whole points, and snprintf cuts anything longer than the
        // buffer.
        std::snprintf(line, sizeof line, "%s %d (%.0f,%.0f)", what, t->getID(), t->getLocation().x, t->getLocation().y);
        seen.push_back(line);
        return true;
    }
    std::vector<std::string> seen;
};

class BackLayer : public Layer {
public:
    void keyBackClicked() override { ++presses; }
    // Returns true for every key, to say it was used. Back presses are counted apart, so a test
    // can tell which of the two ways a key took.
    bool keyPressed(const KeyPress& press) override
    {
        keys.push_back(keyPressName(press));
        return true;
    }
    int presses = 0;
    std::vector<std::string> keys;
};

SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT)
{
    // SDL_Event is a union, so it is zeroed first and then only the member that belongs to the
    // event type is filled in.
    SDL_Event e{};
    e.type = type;
    // Names the mouse the event came from. SDL puts SDL_TOUCH_MOUSEID here when it has made the
    // mouse event out of a finger.
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y)
{
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    // SDL gives finger positions as fractions of the window from 0 to 1, not as pixels.
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(SDL_Keycode sym, Uint16 mod = KMOD_NONE, bool repeat = false)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    // Set by SDL when the key is being held down and the press is an automatic repeat.
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

} // namespace

class SdlInputTest : public EngineTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first, and the frame size is set before any event, since positions
        // are mapped through it.
        EngineTest::SetUp();
        director()->setFrameSize(Size(640, 960)); // two window pixels per design point
        TouchDispatcher::getInstance()->addTargetedDelegate(&recorder, 0, true);
        // Reads the member at the moment of asking, so a test can switch typing on halfway by
        // setting textInput.
        input.setTextInputQuery([this] { return textInput; });
    }
    void TearDown() override
    {
        // The dispatcher has the address of a member of this fixture, so it must let go before the
        // fixture is destroyed.
        TouchDispatcher::getInstance()->removeAllDelegates();
        // Some tests resize the window, so the usual size is put back before the base class tears
        // down.
        director()->setFrameSize(Size(640, 960));
        EngineTest::TearDown();
    }

    Recorder recorder;
    sdl::SdlInput input;
    bool textInput = false;
};

TEST_F(SdlInputTest, MouseDragBecomesOneTouchInDesignPoints)
{
    input.handle(mouseMotion(10, 10)); // no button held: nothing
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
    input.handle(mouseMotion(140, 200));
    input.handle(mouseButton(SDL_MOUSEBUTTONUP, 140, 300));
    input.handle(mouseMotion(200, 200)); // released: nothing
    // Pixels are halved and y is turned to count from the bottom of the 480 point picture:
    // (100,200) becomes 50 and 480 - 100 = 380. The release at (140,300) reports its own place,
    // (70,330), though no motion led there.
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"began 0 (50,380)", "moved 0 (70,380)", "ended 0 (70,330)"}));
}

TEST_F(SdlInputTest, OtherButtonsAndMouseEventsMadeFromFingersAreIgnored)
{
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200, 0, SDL_BUTTON_RIGHT));
    // Fingers arrive as events of their own as well, so taking these too would make two touches
    // out of one.
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_TOUCH_MOUSEID));
    input.handle(mouseButton(SDL_MOUSEBUTTONUP, 100, 200, SDL_TOUCH_MOUSEID));
    EXPECT_TRUE(recorder.seen.empty());
}

TEST_F(SdlInputTest, FingersAreTouchesOfTheirOwn)
{
    input.handle(finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f));
    input.handle(finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
    input.handle(finger(SDL_FINGERUP, 7, 0.5f, 0.25f));
    // Finger 7 becomes touch 8, one higher, which leaves 0 to the mouse. Fractions scale to 320 by
    // 480: 0.25 across is 80, and 0.25 down is 480 - 120 = 360.
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"began 8 (80,240)", "moved 8 (160,240)", "ended 8 (160,360)"}));
}

TEST_F(SdlInputTest, EscapeIsTheBackKeyUnlessATextBoxIsTyping)
{
    RefPtr<BackLayer> layer = makeRef<BackLayer>();
    layer->init();
    layer->setKeypadEnabled(true);
    scene->addChild(layer.get());
    std::vector<int> editKeys;
    // In place before the first Escape, so the single Escape in the final list shows that the
    // first one went to the layer alone.
    input.setEditKeyHandler([&](int k) { editKeys.push_back(k); });
    input.handle(key(SDLK_ESCAPE));
    EXPECT_EQ(layer->presses, 1);
    // From here keys belong to the text box: Escape and Backspace go to the edit handler, while
    // the letter and the arrow reach neither that handler nor the layer.
    textInput = true;
    input.handle(key(SDLK_ESCAPE));
    input.handle(key(SDLK_BACKSPACE));
    input.handle(key(SDLK_a)); // letters arrive as text, not keys
    input.handle(key(SDLK_LEFT));
    EXPECT_EQ(layer->presses, 1);
    EXPECT_TRUE(layer->keys.empty());
    EXPECT_EQ(editKeys, (std::vector<int>{SDLK_ESCAPE, SDLK_BACKSPACE}));
}

TEST_F(SdlInputTest, KeysReachTheLayerWithTheirModifiersAndTheWindowSeesThemFirst)
{
    RefPtr<BackLayer> layer = makeRef<BackLayer>();
    layer->init();
    layer->setKeypadEnabled(true);
    scene->addChild(layer.get());
    std::vector<std::string> window;
    // Returning true uses the key up. Only F11 does so, which is why it appears in the window's
    // list and not in the layer's.
    Keyboard::setWindowHandler([&](const KeyPress& k) {
        window.push_back(keyPressName(k));
        return k.is(Key::F11);
    });
    // Left and right modifiers get the same name, so left Ctrl reads as "ctrl" and right Alt as
    // "alt". The keypad's Enter likewise reads as "return".
    input.handle(key(SDLK_s, KMOD_LCTRL));
    input.handle(key(SDLK_RETURN, KMOD_RALT));
    input.handle(key(SDLK_z, KMOD_LCTRL | KMOD_LSHIFT));
    input.handle(key(SDLK_KP_ENTER));
    input.handle(key(SDLK_F11));
    input.handle(key(SDLK_LEFT, KMOD_NONE, true));   // a held arrow walks on
    input.handle(key(SDLK_RETURN, KMOD_NONE, true)); // a held Return does not press again
    input.handle(key(SDLK_CAPSLOCK));                // no use to the game
    // The handler is set through a static function and refers to a local list, so it is removed
    // before that list goes out of scope.
    Keyboard::setWindowHandler(nullptr);
    EXPECT_EQ(window, (std::vector<std::string>{"ctrl+s", "alt+return", "ctrl+shift+z", "return", "f11", "left"}));
    EXPECT_EQ(layer->keys, (std::vector<std::string>{"ctrl+s", "alt+return", "ctrl+shift+z", "return", "left"}));
    EXPECT_EQ(layer->presses, 0);
}

TEST_F(SdlInputTest, ClosingEndsTheDirectorAndResizingMovesTheLetterbox)
{
    int redraws = 0;
    input.setRedrawHandler([&] { ++redraws; });
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    // For a size change SDL puts the new width in data1 and the new height in data2.
    resize.window.data1 = 960;
    resize.window.data2 = 960;
    input.handle(resize);
    // The scale is the smaller of 960 / 320 = 3 and 960 / 480 = 2, so the picture is 640 pixels
    // wide and the other 320 are split between two bars.
    EXPECT_EQ(director()->getFrameSize(), Size(960, 960));
    EXPECT_EQ(redraws, 1);
    // 2 pixels per point and 160 pixels of bar on each side now.
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 160 + 100, 200));
    EXPECT_EQ(recorder.seen, std::vector<std::string>{"began 0 (50,380)"});

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(input.isClosed());
    input.handle(quit);
    EXPECT_TRUE(input.isClosed());
    EXPECT_TRUE(director()->isEnding());
}

TEST_F(SdlInputTest, TouchesAreMappedThroughTheLetterboxAtEveryWindowShape)
{
    // The 320 x 480 design picture centred at its proportions; presses on the black bars touch nothing.
    const struct {
        int tn;
        int width, height;      // the window
        // Half of what the scaled picture leaves over. Case 1 takes the smaller of 1600 / 320 = 5
        // and 900 / 480 = 1.875, making the picture 600 wide and its left edge (1600 - 600) / 2 =
        // 500. Case 2 is 900 high and starts at (1400 - 900) / 2 = 250.
        int pictureX, pictureY; // the picture's top left corner in the window
        float scale;            // window pixels per design point
        int barX, barY;         // a pixel on a bar (-1: the picture fills the window)
    } cases[] = {
        {1, 1600, 900, 500, 0, 1.875f, 100, 450}, // wide: bars left and right
        {2, 600, 1400, 0, 250, 1.875f, 300, 100}, // tall: bars above and below
        {3, 640, 960, 0, 0, 2.0f, -1, -1},        // the design's own shape: no bars
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << c.tn);
        SDL_Event resize{};
        resize.type = SDL_WINDOWEVENT;
        resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        resize.window.data1 = c.width;
        resize.window.data2 = c.height;
        input.handle(resize);
        // Lines from the case before would otherwise be compared again.
        recorder.seen.clear();
        // The picture's centre, and a point a quarter in from its top left corner.
        int cx = c.width / 2, cy = c.height / 2;
        // 80 and 120 are a quarter of 320 and 480. In case 1 the point is 500 + 150 = 650 across
        // and 225 down.
        int qx = c.pictureX + int(80 * c.scale), qy = c.pictureY + int(120 * c.scale);
        input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, cx, cy));
        input.handle(mouseButton(SDL_MOUSEBUTTONUP, qx, qy));
        if (c.barX >= 0) {
            input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, c.barX, c.barY));
            input.handle(mouseButton(SDL_MOUSEBUTTONUP, c.barX, c.barY));
            // The same bar pixel as a finger, turned into the fractions SDL uses, so both kinds of
            // press are checked against the bars.
            input.handle(finger(SDL_FINGERDOWN, 3, float(c.barX) / c.width, float(c.barY) / c.height));
        }
        // The same two lines for every window, because the points are chosen by their place in the
        // design: the centre, and 480 - 120 = 360 from the bottom. A press on a bar adds neither a
        // began nor an ended line.
        EXPECT_EQ(recorder.seen, (std::vector<std::string>{"began 0 (160,240)", "ended 0 (80,360)"}));
    }
}

TEST_F(SdlInputTest, ASceneThatAsksFirstKeepsTheWindowOpenOnClose)
{
    bool mayClose = false;
    int asked = 0;
    // Takes mayClose by reference, so the answer can change between two quit events. A false
    // answer holds back both the closed flag and the director's end.
    input.setCloseQuery([&] {
        asked++;
        return mayClose;
    });
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    input.handle(quit);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(input.isClosed());
    EXPECT_FALSE(director()->isEnding());
    mayClose = true;
    // The earlier refusal is not remembered: the second quit event is judged by the new answer and
    // closes.
    input.handle(quit);
    EXPECT_TRUE(input.isClosed());
    EXPECT_TRUE(director()->isEnding());
}

TEST_F(SdlInputTest, WheelAndTypingReachTheirHandlers)
{
    std::vector<std::string> got;
    // The position arrives in design points, like a touch: pixel (320,480) is (160,240). The steps
    // keep SDL's sign, so -2 stays -2.
    input.setWheelHandler([&](float steps, Point at) {
        got.push_back("wheel " + std::to_string(int(steps)) + " " + std::to_string(int(at.x)) + "," +
                      std::to_string(int(at.y)));
    });
    // The first handler gets finished text, the second the text still being composed by an input
    // method.
    input.setTextHandlers([&](const std::string& t) { got.push_back("typed " + t); },
                          [&](const std::string& t) { got.push_back("composing " + t); });
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    wheel.wheel.mouseX = 320;
    wheel.wheel.mouseY = 480;
    input.handle(wheel);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The event holds a fixed character array, so the UTF-8 text is copied in with its size as the
    // limit.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "猪");
    input.handle(text);
    SDL_Event edit{};
    edit.type = SDL_TEXTEDITING;
    std::snprintf(edit.edit.text, sizeof edit.edit.text, "%s", "zhu");
    input.handle(edit);
    EXPECT_EQ(got, (std::vector<std::string>{"wheel -2 160,240", "typed 猪", "composing zhu"}));
}

namespace {

// Logs the two changes of state in one list, so their order can be checked as well as their
// number.
class CountingApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { log.push_back("background"); }
    void applicationWillEnterForeground() override { log.push_back("foreground"); }
    std::vector<std::string> log;
};

SDL_Event windowEvent(Uint8 what)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

} // namespace

TEST_F(SdlInputTest, MinimisingOrLosingTheFocusIsTheBackgroundAndComingBackTheForegroundOnce)
{
    // Merely constructed and handed to nothing, so the events have to find it through its
    // Application base.
    CountingApp app;
    input.handle(windowEvent(SDL_WINDOWEVENT_RESTORED)); // already in front: nothing
    input.handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    input.handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    input.handle(windowEvent(SDL_WINDOWEVENT_RESTORED));
    input.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)); // in front already
    input.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    input.handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED)); // minimised after losing the focus: still away
    input.handle(windowEvent(SDL_WINDOWEVENT_RESTORED));
    input.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    // Nine events give four entries, because a change is told only when the state really differs.
    // The second minimise, the one after losing the focus, and each focus gain after a restore
    // find the state already as they would set it.
    EXPECT_EQ(app.log, (std::vector<std::string>{"background", "foreground", "background", "foreground"}));
}
