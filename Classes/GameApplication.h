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

    // What the game starts with until the loading scene takes over (the host passes the engine demo).
    static void setFirstSceneFactory(SceneFactory factory);
    // The title menu the game returns to from the background; until the menu scene exists nothing is shown.
    static void setTitleSceneFactory(SceneFactory factory);

private:
    void setUpDisplay();
    void loadSpriteSheets();
    engine::RefPtr<engine::Scene> createFirstScene();
    void returnToTitleMenu();
};
