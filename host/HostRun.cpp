// The frame loops of the binary. Headless frames draw only when a screenshot falls due, so a headless run
// without screenshots goes as fast as the CPU allows.
#include "host/HostRun.h"
#include "Classes/PuzzleScene.h"
#include "host/QuitSignal.h"

#include "host/AutoPlay.h"
#include "host/BusyIndicator.h"
#include "host/DesktopHost.h"
#include "host/EditBoxInput.h"
#include "host/GalleryScene.h"
#include "host/SceneProbe.h"
#include "host/StageEditorScene.h"
#include "host/WheelInput.h"
#include "host/WindowState.h"

#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/FileUtils.h"
#include "engine/FontCache.h"
#include "engine/HttpClient.h"
#include "engine/Keyboard.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/TouchDispatcher.h"
#include "engine/Transition.h"
#include "engine/UserDefault.h"
#include "engine/backend/sdl/Offscreen.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cxxabi.h>
#include <fstream>
#include <sstream>
#include <thread>
#include <typeinfo>

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60;

std::string kindOf(const Node& node)
{
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : typeid(node).name();
    std::free(name);
    return out;
}

void dumpNode(const Node& node, int depth, std::ostringstream& out)
{
    char line[256];
    std::snprintf(line, sizeof line, "%*s%s tag=%d pos=(%.1f,%.1f) size=(%.1f,%.1f)%s", depth * 2, "",
                  kindOf(node).c_str(), node.getTag(), node.getPositionX(), node.getPositionY(),
                  node.getContentSize().width, node.getContentSize().height, node.isVisible() ? "" : " hidden");
    out << line;
    if (auto* label = dynamic_cast<const Label*>(&node))
        out << " text=\"" << label->getString() << "\"";
    out << "\n";
    for (const auto& child : node.getChildren())
        dumpNode(*child, depth + 1, out);
}

void writeDump(const std::string& file)
{
    // One JSON object: the scene and its visible texts; in a stage the board's state, elsewhere the node tree.
    const Size& frame = Director::getInstance()->getFrameSize();
    std::string fields = SceneProbe::dumpFields(SceneProbe::currentScene()) + "\"window\": [" +
        std::to_string(int(frame.width)) + ", " + std::to_string(int(frame.height)) + "], ";
    if (PuzzleScene* puzzle = PuzzleScene::running()) {
        if (!puzzle->dumpState(file, fields))
            log("dump %s could not be written", file.c_str());
        return;
    }
    if (StageEditorScene* editor = StageEditorScene::running()) {
        if (!editor->writeDump(file, fields))
            log("dump %s could not be written", file.c_str());
        return;
    }
    std::ofstream out(file, std::ios::binary);
    out << "{" << fields << "\"tree\": " << SceneProbe::jsonString(dumpRunningTree()) << "}\n";
    if (!out)
        log("dump %s could not be written", file.c_str());
}

std::optional<Point> locateTag(int tag)
{
    Node* node = SceneProbe::topmostWithTag(SceneProbe::currentScene(), tag);
    if (!node)
        return std::nullopt;
    return Director::getInstance()->convertToUI(SceneProbe::centreInWorld(node));
}

bool typeText(const std::string& text)
{
    EditBox* box = EditBox::getEditing();
    if (!box)
        return false;
    box->insertText(text);
    return true;
}

// A script step that could not be played ends the run: one line, exit code 2.
bool scriptFailed(const HostRunOptions& o)
{
    if (!o.script || o.script->error().empty())
        return false;
    std::fprintf(stderr, "grumbo: script: %s\n", o.script->error().c_str());
    return true;
}

// Script touches are window pixels; the dispatcher wants design points.
void scriptTouch(int id, Point pixel, InputScript::Step::Kind phase)
{
    Point at = Director::getInstance()->convertToGL(pixel);
    TouchDispatcher* touches = TouchDispatcher::getInstance();
    if (phase == InputScript::Step::Kind::Down)
        touches->touchBegan(id, at);
    else if (phase == InputScript::Step::Kind::Move)
        touches->touchMoved(id, at);
    else
        touches->touchEnded(id, at);
}

// The greedy player a script's "play" step starts; its own choices are seeded by the device clock.
AutoPlay& autoPlay()
{
    static AutoPlay player;
    return player;
}

InputScript::Actions scriptActions(std::function<void(const std::string&)> screenshot)
{
    InputScript::Actions a;
    a.play = [](int moves) { autoPlay().start(static_cast<uint64_t>(engine::Clock::now()), moves); };
    a.touch = scriptTouch;
    a.key = [](const KeyPress& press) {
        // A typing box takes Escape and Return as the keyboard's edit keys do.
        EditBox* box = EditBox::getEditing();
        if (box && (press.is(Key::Escape) || press.is(Key::Return)))
            box->endEditing(press.is(Key::Return));
        else
            Keyboard::press(press);
    };
    a.screenshot = std::move(screenshot);
    a.dump = writeDump;
    a.locate = locateTag;
    a.quit = [] { Director::getInstance()->end(); };
    a.sleep = [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); };
    // A scene counts once its transition is over: touches are off until then.
    a.sceneName = [] {
        Scene* running = Director::getInstance()->getRunningScene();
        return dynamic_cast<TransitionScene*>(running) ? std::string() : SceneProbe::sceneName(running);
    };
    a.type = typeText;
    return a;
}

bool timeUp(const HostRunOptions& o) { return o.runFor && Director::getInstance()->getTotalTime() >= *o.runFor - 1e-9; }

// The default window shrinks to the display's usable area; a size asked for on the command line is kept.
std::pair<int, int> fitToScreen(const HostRunOptions& o)
{
    SDL_Rect usable{0, 0, 0, 0};
    if (!o.windowSizeChosen && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        // Left initialised for the window that follows: quitting here would reconnect to the display.
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
            usable = SDL_Rect{0, 0, 0, 0};
    }
    return fitWindowToScreen(o.windowWidth, o.windowHeight, usable.w, usable.h);
}

// The window of the last run comes back (size, fullscreen) unless --window asks for a size.
std::unique_ptr<sdl::SdlWindow> createWindow(HostRunOptions& o)
{
    std::optional<WindowState> kept = o.windowSizeChosen ? std::nullopt : WindowState::load(o.writableDir);
    if (kept) {
        o.windowWidth = kept->width;
        o.windowHeight = kept->height;
    }
    auto [width, height] = fitToScreen(o);
    if (width != o.windowWidth)
        log("window %dx%d fits the screen", width, height);
    o.windowWidth = width;
    o.windowHeight = height;
    std::unique_ptr<sdl::SdlWindow> window = sdl::SdlWindow::create("grumbo", width, height, o.renderer);
    // The window can be resized up to its display or made fullscreen there: the game picks its pictures for that.
    SDL_Rect display{0, 0, 0, 0};
    if (window && SDL_GetDisplayBounds(0, &display) == 0)
        Director::getInstance()->setReachableFrameSize(Size(float(display.w), float(display.h)));
    if (window && kept && kept->fullscreen)
        window->setFullscreen(true);
    return window;
}

void keepWindowState(const HostRunOptions& o, const sdl::SdlWindow& window)
{
    WindowState state;
    window.getWindowedSize(state.width, state.height);
    state.fullscreen = window.isFullscreen();
    if (!state.save(o.writableDir))
        log("window state could not be kept in %s", o.writableDir.c_str());
}

int runHeadless(HostRunOptions& o)
{
    Director* director = Director::getInstance();
    bool wantsPictures = !o.screenshot.empty() || (o.script && o.script->hasScreenshots());
    std::unique_ptr<sdl::Offscreen> offscreen;
    if (wantsPictures) {
        offscreen = sdl::Offscreen::create(o.windowWidth, o.windowHeight);
        if (!offscreen) {
            std::fprintf(stderr, "grumbo: no offscreen renderer for screenshots\n");
            return 1;
        }
    }
    bool ok = true;
    // A shot asked for by a step that a wait held back was not foreseen for this frame: it is drawn right after.
    bool lateShot = false;
    auto actions = scriptActions([&](const std::string& file) {
        offscreen->renderer()->requestScreenshot(file);
        lateShot = Director::getInstance()->getRenderer() != offscreen->renderer();
    });
    director->setInputPump([&] {
        if (o.script)
            o.script->playDue(director->getTotalTime(), actions);
        autoPlay().frame(director->getTotalTime());
    });
    // Without a time limit a script run ends with its script (later by its waits); anything else runs until the
    // game ends.
    auto isLastFrame = [&](double now) {
        if (o.runFor)
            return now + kFrame >= *o.runFor - 1e-9;
        return o.script && o.script->finished() && now + kFrame >= o.script->endTime() + kFrame - 1e-9;
    };
    if (o.script && o.script->screenshotDue(0))
        director->setRenderer(offscreen->renderer());
    director->tick(0);
    FileUtils::releaseSyncs();
    bool shotTaken = false;
    while (!director->isEnding()) {
        double now = director->getTotalTime();
        bool last = isLastFrame(now);
        bool scriptShot = o.script && o.script->screenshotDue(now);
        bool shoot = scriptShot || (last && !o.screenshot.empty());
        // Draw only the frames that are photographed.
        director->setRenderer(shoot && offscreen ? offscreen->renderer() : nullptr);
        if (last && !o.screenshot.empty())
            offscreen->renderer()->requestScreenshot(o.screenshot); // a script's shot is asked for in the pump
        director->tick(kFrame);
        // While the game waits on the server, game time keeps pace with the clock, so replies arrive when they
        // would in a window instead of after every timer has run out.
        if (engine::HttpClient::getInstance()->pendingCount() > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(kFrame));
        if (scriptFailed(o)) {
            director->setRenderer(nullptr);
            director->setInputPump(nullptr);
            return 2;
        }
        if (lateShot) {
            director->setRenderer(offscreen->renderer());
            director->tick(0);
            lateShot = false;
            shoot = true;
        }
        if (shoot && offscreen && !offscreen->renderer()->lastScreenshotOk())
            ok = false;
        shotTaken = shotTaken || (last && !o.screenshot.empty());
        if (last)
            break;
    }
    // The game ended by itself: photograph where it stopped.
    if (!o.screenshot.empty() && !shotTaken) {
        director->setRenderer(offscreen->renderer());
        offscreen->renderer()->requestScreenshot(o.screenshot);
        director->tick(0);
        ok = ok && offscreen->renderer()->lastScreenshotOk();
    }
    director->setRenderer(nullptr);
    director->setInputPump(nullptr);
    return ok ? 0 : 1;
}

int runWindow(HostRunOptions& o, sdl::SdlWindow* window, bool& indicator)
{
    Director* director = Director::getInstance();
    sdl::SdlRenderer* renderer = window->renderer();
    director->setRenderer(renderer);
    EditBoxInput text;
    renderer->setOverlay([&indicator, &text](Renderer& r) {
        text.drawComposition(r);
        if (indicator)
            BusyIndicator::draw(r, SDL_GetTicks() / 1000.0);
    });
    window->input().setWheelHandler(WheelInput::apply);
    window->input().setTextHandlers([&text](const std::string& t) { text.typed(t); },
                                    [&text](const std::string& t) { text.composing(t); });
    window->input().setEditKeyHandler([&text](int key) { text.editKey(key); });
    // F11 and Alt+Return are the window's own keys, whatever scene runs.
    Keyboard::setWindowHandler([window](const KeyPress& press) {
        if (!press.is(Key::F11) && !(press.key == Key::Return && press.alt && !press.ctrl && !press.shift))
            return false;
        window->toggleFullscreen();
        return true;
    });
    window->input().setCloseQuery([] {
        // Under a tried stage the editor still holds its edits: the question brings it back first.
        StageEditorScene* editor = StageEditorScene::open();
        if (editor && editor != StageEditorScene::running() && editor->hasUnsavedEdits()) {
            engine::AudioEngine::getInstance()->stopBackgroundMusic();
            engine::Director::getInstance()->popScene();
            return editor->mayClose();
        }
        return !editor || editor->mayClose();
    });
    bool ok = true;
    auto actions = scriptActions([&](const std::string& file) { renderer->requestScreenshot(file); });
    director->setInputPump([&] {
        window->pumpEvents();
        text.follow();
        if (o.script)
            o.script->playDue(director->getTotalTime(), actions);
        autoPlay().frame(director->getTotalTime());
    });
    director->tick(0);
    // The first frame is up: what the start-up wrote is made durable now.
    FileUtils::releaseSyncs();
    // Scripted input and a time limit are counted in game time frame by frame, so such runs never sleep ahead.
    window->setSleepsWhenIdle(!o.script && !o.runFor);
    window->run(
        [&] {
            if (!o.screenshot.empty() && o.runFor && director->getTotalTime() + kFrame >= *o.runFor - 1e-9)
                renderer->requestScreenshot(o.screenshot);
        },
        [&] { return timeUp(o) || (o.script && !o.script->error().empty()); });
    if (scriptFailed(o)) {
        Keyboard::setWindowHandler(nullptr);
        director->setInputPump(nullptr);
        director->setRenderer(nullptr);
        AudioEngine::getInstance()->closeDevice();
        return 2;
    }
    // Closed by the player or ended by the game: the last frame is drawn once more to be saved.
    if (!o.screenshot.empty() && !timeUp(o)) {
        renderer->requestScreenshot(o.screenshot);
        director->tick(0);
    }
    if (!o.screenshot.empty() && !renderer->lastScreenshotOk())
        ok = false;
    Keyboard::setWindowHandler(nullptr);
    director->setInputPump(nullptr);
    director->setRenderer(nullptr);
    AudioEngine::getInstance()->closeDevice();
    return ok ? 0 : 1;
}

} // namespace

std::pair<int, int> fitWindowToScreen(int w, int h, int usableW, int usableH)
{
    // Room for the title bar the window manager adds above the window.
    constexpr int kDecoration = 40;
    usableH -= kDecoration;
    if (usableW <= 0 || usableH <= 0 || (w <= usableW && h <= usableH))
        return {w, h};
    double scale = std::min(double(usableW) / w, double(usableH) / h);
    return {std::max(32, int(w * scale)), std::max(32, int(h * scale))};
}

std::string dumpRunningTree()
{
    std::ostringstream out;
    if (Scene* scene = Director::getInstance()->getRunningScene())
        dumpNode(*scene, 0, out);
    return out.str();
}

int runHost(HostRunOptions o, const std::function<void()>& launch)
{
    // Nothing the start-up writes waits for the disk before the first frame; a kill still loses none of it.
    FileUtils::holdSyncs();
    bool indicator = false;
    DesktopHost::Effects effects = DesktopHost::desktopEffects();
    effects.showIndicator = [&indicator](bool shown) { indicator = shown; };
    if (o.headless) {
        effects.openAddress = [](const std::string& address) { log("host: would open %s", address.c_str()); };
    }
    DesktopHost host(DesktopHost::loadSettings(o.writableDir), effects, o.writableDir);
    host.install();
    Director::getInstance()->setFrameSize(Size(float(o.windowWidth), float(o.windowHeight)));
    int code = 0;
    if (o.headless) {
        launch();
        code = runHeadless(o);
    } else if (QuitSignal::install(); auto window = createWindow(o)) {
        QuitSignal::listen();
        FontCache::preload();
        AudioEngine::getInstance()->openDevice();
        launch();
        code = runWindow(o, window.get(), indicator);
        keepWindowState(o, *window);
    } else {
        std::fprintf(stderr, "grumbo: no display for a window (try --headless)\n");
        code = 1;
    }
    UserDefault::getInstance()->flush();
    FileUtils::releaseSyncs();
    return code;
}
