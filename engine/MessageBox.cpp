// The message box goes to whatever the host installed; without a host it is only logged.
#include "engine/MessageBox.h"

#include "engine/Log.h"

namespace engine {

namespace {
MessageBoxHook& hook()
{
    static MessageBoxHook h;
    return h;
}
} // namespace

void setMessageBoxHook(MessageBoxHook h) { hook() = std::move(h); }

void messageBox(const char* message, const char* title)
{
    const char* m = message ? message : "";
    const char* t = title ? title : "";
    if (hook())
        hook()(m, t);
    else
        log("message box [%s] %s", t, m);
}

} // namespace engine
