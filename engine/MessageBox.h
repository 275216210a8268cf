// The platform message box. The host installs a hook that carries out command words sent as the title
// (with the message as their argument) and shows a box for any other title.
#pragma once

#include <functional>

namespace engine {

using MessageBoxHook = std::function<void(const char* message, const char* title)>;

// Installs the host's handler (an empty hook restores the default, which logs the box).
void setMessageBoxHook(MessageBoxHook hook);
// Shows a message box, or hands a command to the host.
void messageBox(const char* message, const char* title);

} // namespace engine
