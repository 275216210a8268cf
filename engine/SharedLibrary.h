// A shared library opened on its first use instead of at start-up: the HTTP, sound and picture-writing libraries
// bring dozens of others with them that the first frame has no need of.
#pragma once

#include <mutex>
#include <thread>

namespace engine {

class SharedLibrary {
public:
    // `soname` is the library's runtime name (libcurl.so.4); nothing is opened yet.
    explicit SharedLibrary(const char* soname);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The entry point `name` as a function of type F, opening the library on the first call from any thread;
    // null when the library or the entry point is missing (logged once per library).
    template <typename F> F* function(const char* name) { return reinterpret_cast<F*>(symbol(name)); }
    // Whether the library could be opened (opens it).
    bool available();
    // Starts opening the library on a thread of its own (once); a use meanwhile waits for it to be open.
    void openInBackground();
    // The runtime name it was made with.
    const char* soname() const { return soname_; }

private:
    void* symbol(const char* name);
    void open();

    const char* soname_;
    std::once_flag opened_;
    void* handle_ = nullptr;
    std::once_flag opening_;
    std::thread opener_;
};

} // namespace engine
