// The mouse is finger 0; real fingers get ids from 1. Mouse events SDL makes up from fingers are ignored, so a
// touch screen does not press twice.
#include "engine/backend/sdl/SdlInput.h"

#include "engine/Application.h"
#include "engine/BackKey.h"
#include "engine/Director.h"
#include "engine/Keyboard.h"
#include "engine/Layer.h"
#include "engine/TouchDispatcher.h"

#include <SDL.h>

namespace engine::sdl {

namespace {

// SDL events enter through handle(), which sends window and key events to their own helpers and
// turns pointer events into touches, wheel steps or secondary clicks. Positions start as window
// pixels, are tested against the viewport where a press begins, and pass through the Director into
// design points before they are handed on. Three flags carry state between events: whether a left
// press is under way, whether the application was last told it is in the background, and whether
// the window was closed. The handlers are optional, so an unset one means its event is dropped or
// a default is used.
constexpr int kMouseTouch = 0;

// Fingers take ids 1 to 999; 1000 is the script's.
int fingerTouch(SDL_FingerID id) { return 1 + static_cast<int>((id % 999 + 999) % 999); }

Point toDesign(float windowX, float windowY) { return Director::getInstance()->convertToGL(Point(windowX, windowY)); }

// Whether a window pixel lies on the picture rather than on the black bars beside it.
bool onPicture(float windowX, float windowY)
{
    const Rect& viewport = Director::getInstance()->getViewportRect();
    // The left and top edges count as picture, the right and bottom ones do not: with origin 100
    // and width 800, x = 100 is inside and x = 900 is outside.
    return windowX >= viewport.origin.x && windowX < viewport.origin.x + viewport.size.width &&
        windowY >= viewport.origin.y && windowY < viewport.origin.y + viewport.size.height;
}

bool isEditKey(SDL_Keycode key)
{
    return key == SDLK_BACKSPACE || key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE;
}

// The engine's name for an SDL key; None for keys the game has no use for.
Key engineKey(SDL_Keycode key)
{
    // SDL's codes for letters and digits are their ASCII characters, and the cast carries them
    // over unchanged, so Key must keep the same values for them.
    if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9))
        return static_cast<Key>(key);
    // Function keys map by distance from F1, so F3 becomes Key::F1 + 2. Key must list F1 to F12
    // without gaps.
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (key - SDLK_F1));
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Return;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_DELETE:
        return Key::Delete;
    case SDLK_HOME:
        return Key::Home;
    case SDLK_END:
        return Key::End;
    case SDLK_PAGEUP:
        return Key::PageUp;
    case SDLK_PAGEDOWN:
        return Key::PageDown;
    default:
        return Key::None;
    }
}

} // namespace

KeyPress keyPressOf(int sdlKey, int sdlModifiers)
{
    KeyPress press;
    press.key = engineKey(sdlKey);
    // Each KMOD mask covers the left and the right key, so either one sets the flag.
    press.ctrl = (sdlModifiers & KMOD_CTRL) != 0;
    press.alt = (sdlModifiers & KMOD_ALT) != 0;
    press.shift = (sdlModifiers & KMOD_SHIFT) != 0;
    return press;
}

void SdlInput::setTextHandlers(std::function<void(const std::string&)> typed,
                               std::function<void(const std::string&)> composing)
{
    typed_ = std::move(typed);
    composing_ = std::move(composing);
}

// Minimising can bring both a minimised and a focus-lost event, and restoring a similar pair.
// Comparing with the stored state lets only the first of each pair reach the application.
void SdlInput::setInBackground(bool background)
{
    // A minimised window is the phone's background: the application stops its frame loop and music.
    if (background == inBackground_)
        return;
    inBackground_ = background;
    if (Application* app = Application::getInstance()) {
        if (background)
            app->applicationDidEnterBackground();
        else
            app->applicationWillEnterForeground();
    }
}

void SdlInput::handleWindowEvent(const SDL_Event& e)
{
    switch (e.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // The new frame size must be set before the redraw, which derives its mapping from it.
        Director::getInstance()->setFrameSize(Size(float(e.window.data1), float(e.window.data2)));
        if (redraw_)
            redraw_();
        break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
        if (redraw_)
            redraw_();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
        setInBackground(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        setInBackground(false);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        // The application is brought back to the foreground before the redraw handler runs.
        setInBackground(false);
        if (redraw_)
            redraw_();
        break;
    default:
        break;
    }
}

void SdlInput::handleKey(const SDL_Event& e)
{
    SDL_Keycode key = e.key.keysym.sym;
    // Without a query handler, SDL's own text input state decides.
    bool editing = textInputActive_ ? textInputActive_() : SDL_IsTextInputActive() == SDL_TRUE;
    if (editing) {
        // Everything else a typing box gets arrives as text.
        if (editKey_ && isEditKey(key))
            editKey_(key);
        // Returning here keeps typed letters from also acting as game keys. Key repeat is not
        // filtered on this path, so a held backspace keeps deleting.
        return;
    }
    KeyPress press = keyPressOf(key, e.key.keysym.mod);
    // A held arrow walks on; a held button key presses once.
    bool walks = press.key == Key::Left || press.key == Key::Right || press.key == Key::Up || press.key == Key::Down;
    // With repeat set, a held Left passes and a held Return is dropped.
    if (press.key != Key::None && (!e.key.repeat || walks))
        Keyboard::press(press);
}

void SdlInput::handle(const SDL_Event& e)
{
    TouchDispatcher* touches = TouchDispatcher::getInstance();
    switch (e.type) {
    case SDL_QUIT:
        // A refusal leaves both closed_ and the Director untouched, so the game runs on; with no
        // query set, closing goes ahead.
        if (closeQuery_ && !closeQuery_())
            break;
        closed_ = true;
        Director::getInstance()->end();
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(e);
        break;
    case SDL_MOUSEBUTTONDOWN:
        // A press on the bars touches nothing: nothing is drawn there.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !mouseDown_ &&
            onPicture(float(e.button.x), float(e.button.y))) {
            // Set only for a press that began on the picture, so the drag and release of a press
            // on the bars are ignored too.
            mouseDown_ = true;
            touches->touchBegan(kMouseTouch, toDesign(float(e.button.x), float(e.button.y)));
        }
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_RIGHT && !mouseDown_)
            if (Layer* layer = BackKey::target())
                layer->secondaryClicked(toDesign(float(e.button.x), float(e.button.y)));
        break;
    case SDL_MOUSEMOTION:
        // No picture test here or on release: a drag that leaves the picture is still followed and
        // its touch still ends.
        if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown_)
            touches->touchMoved(kMouseTouch, toDesign(float(e.motion.x), float(e.motion.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
            mouseDown_ = false;
            touches->touchEnded(kMouseTouch, toDesign(float(e.button.x), float(e.button.y)));
        }
        break;
    case SDL_MOUSEWHEEL:
        if (wheel_) {
            // Smooth wheels report fractions such as 0.25 in preciseY while y is still 0; the
            // whole steps serve when preciseY is zero.
            float steps = e.wheel.preciseY != 0 ? e.wheel.preciseY : float(e.wheel.y);
            // A flipped wheel reports the opposite sign, so -1 becomes 1 and up stays positive.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                steps = -steps;
            wheel_(steps, toDesign(float(e.wheel.mouseX), float(e.wheel.mouseY)));
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const Size& frame = Director::getInstance()->getFrameSize();
        // SDL gives finger positions as fractions of the window: 0.5 on a frame 1280 wide is pixel
        // 640.
        float x = e.tfinger.x * frame.width, y = e.tfinger.y * frame.height;
        Point at = toDesign(x, y);
        int id = fingerTouch(e.tfinger.fingerId);
        // Only the start of a touch is held to the picture; motion and lifting pass wherever the
        // finger is.
        if (e.type == SDL_FINGERDOWN && !onPicture(x, y))
            break;
        if (e.type == SDL_FINGERDOWN)
            touches->touchBegan(id, at);
        else if (e.type == SDL_FINGERMOTION)
            touches->touchMoved(id, at);
        else
            touches->touchEnded(id, at);
        break;
    }
    case SDL_KEYDOWN:
        handleKey(e);
        break;
    case SDL_TEXTINPUT:
        // The handler receives a temporary string built from the event's buffer, so it must copy
        // any text it wants to keep.
        if (typed_)
            typed_(e.text.text);
        break;
    case SDL_TEXTEDITING:
        if (composing_)
            composing_(e.edit.text);
        break;
    default:
        break;
    }
}

} // namespace engine::sdl
