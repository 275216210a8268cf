// The application delegate: the game's object the host calls at launch and around background periods.
#pragma once

namespace engine {

class Application {
public:
    // The one application object (null before it is constructed).
    static Application* getInstance();
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The process has finished launching: set up the display and run the first scene; false to quit.
    virtual bool applicationDidFinishLaunching() = 0;
    // The application went to the background.
    virtual void applicationDidEnterBackground() = 0;
    // The application came back to the foreground.
    virtual void applicationWillEnterForeground() = 0;
};

} // namespace engine
