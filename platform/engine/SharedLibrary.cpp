#include "platform/engine/SharedLibrary.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace Engine {

void* SharedLibraries::Find(const char* file, const char* name) {
    if (Failed()) return nullptr;
#ifdef __EMSCRIPTEN__
    failedFile_ = file;
    error_ = std::string("the page opens no shared library (") + name + ")";
    return nullptr;
#else
    void* handle = nullptr;
    for (auto& [opened, h] : handles_)
        if (opened == file) handle = h;
    if (!handle) {
        // Local, so that the library's names do not stand in the way of later lookups.
        handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
        if (handle) handles_.emplace_back(file, handle);
    }
    void* symbol = handle ? dlsym(handle, name) : nullptr;
    if (!symbol) {
        const char* error = dlerror();
        failedFile_ = file;
        error_ = error ? error : "no reason given";
    }
    return symbol;
#endif
}

}  // namespace Engine
