// The application object: display and asset set-up at launch, the first scene, and background/foreground handling.
#pragma once

#include <functional>

#include "engine/Application.h"
#include "engine/Ref.h"

namespace engine {
class Scene;
}

class GameApplication : public engine::Application {
public:
    using SceneFactory = std::function<engine::RefPtr<engine::Scene>()>;

    // The five sprite sheets every scene draws from, in loading order.
    static const char* const kSpriteSheets[5];

    // Display, asset folder, design size, sprite sheets, the first scene and the banner; true on success.
    bool applicationDidFinishLaunching() override;
    // Stops the frame loop and pauses the music.
    void applicationDidEnterBackground() override;
    // Restarts the frame loop and the music; back on a map (or the out-of-lives popup) it goes to the title menu.
    void applicationWillEnterForeground() override;

    // What the game starts with instead of the loading scene (a stage, the gallery, a tool's own scene).
    static void setFirstSceneFactory(SceneFactory factory);
    // What the game returns to from the background instead of the title menu (tests).
    static void setTitleSceneFactory(SceneFactory factory);

private:
    void setUpDisplay();
    void loadSpriteSheets();
    engine::RefPtr<engine::Scene> createFirstScene();
    void returnToTitleMenu();
};
