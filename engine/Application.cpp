// The application delegate's registration.
#include "engine/Application.h"

namespace engine {

namespace {
// The most recently constructed Application is recorded here; a destructor clears the pointer only
// if it is its own.
Application* g_instance = nullptr;
}

Application* Application::getInstance() { return g_instance; }

Application::Application() { g_instance = this; }

Application::~Application()
{
    if (g_instance == this)
        g_instance = nullptr;
}

} // namespace engine
