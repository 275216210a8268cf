// Opening a shared library on demand and looking up its entry points.
#include "engine/SharedLibrary.h"

#include "engine/Log.h"

#include <dlfcn.h>

namespace engine {

SharedLibrary::SharedLibrary(const char* soname) : soname_(soname) { }

SharedLibrary::~SharedLibrary()
{
    if (opener_.joinable())
        opener_.join();
}

void SharedLibrary::open()
{
    // Local: its symbols stay out of the global scope, so nothing resolves to them by accident.
    handle_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        log("%s could not be opened: %s", soname_, why ? why : "unknown reason");
    }
}

bool SharedLibrary::available()
{
    std::call_once(opened_, [this] { open(); });
    return handle_ != nullptr;
}

void SharedLibrary::openInBackground()
{
    std::call_once(opening_, [this] { opener_ = std::thread([this] { available(); }); });
}

void* SharedLibrary::symbol(const char* name)
{
    if (!available())
        return nullptr;
    void* found = dlsym(handle_, name);
    if (!found)
        log("%s has no %s", soname_, name);
    return found;
}

} // namespace engine
