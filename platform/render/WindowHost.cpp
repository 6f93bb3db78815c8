/*
 * Splits into two builds on __EMSCRIPTEN__. In a page, sizes come from the browser's viewport,
 * FollowPage compares them and the pixel ratio with the last ones seen, and visibility changes go
 * to one stored listener. On the desktop the sizing and visibility functions do nothing, and the
 * work is listing the loaded shared objects and pinning those that arrived since an earlier list.
 */
#include "platform/render/WindowHost.h"

#include <SDL2/SDL.h>

#include <algorithm>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#else
#include <dlfcn.h>
#include <link.h>
#endif

namespace Engine::WindowHost {

#ifdef __EMSCRIPTEN__

namespace {
// Static storage, because the browser callback is a captureless function pointer and cannot carry
// the listener itself.
std::function<void(bool)>& VisibilityListener() {
    static std::function<void(bool)> listener;
    return listener;
}

double lastRatio = 0;

void ViewportSize(int& width, int& height) {
    // The canvas covers the page's viewport, in CSS pixels.
    const double w = EM_ASM_DOUBLE({ return window.innerWidth; });
    const double h = EM_ASM_DOUBLE({ return window.innerHeight; });
    // Rounds to the nearest pixel and never goes below 1: 412.6 gives 413, and a collapsed
    // viewport of 0 gives 1.
    width = std::max(1, static_cast<int>(std::lround(w)));
    height = std::max(1, static_cast<int>(std::lround(h)));
}
}  // namespace

std::vector<std::string> LoadedModules() {
    return {};
}

void KeepModulesLoadedSince(const std::vector<std::string>&) {}

void ChooseSize(int& width, int& height) {
    ViewportSize(width, height);
    lastRatio = emscripten_get_device_pixel_ratio();
}

bool FollowPage(SDL_Window* window) {
    int width = 0, height = 0, current = 0, currentHeight = 0;
    ViewportSize(width, height);
    SDL_GetWindowSize(window, &current, &currentHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    if (width == current && height == currentHeight && ratio == lastRatio) return false;
    lastRatio = ratio;
    // SDL sets the canvas to the size times the pixel ratio and keeps its CSS size at the size.
    SDL_SetWindowSize(window, width, height);
    return true;
}

void WatchVisibility(std::function<void(bool)> hidden) {
    // Stored before registering, since the choice between callback and nullptr below tests the
    // stored listener.
    VisibilityListener() = std::move(hidden);
    emscripten_set_visibilitychange_callback(
        nullptr, false,
        VisibilityListener() ? +[](int, const EmscriptenVisibilityChangeEvent* e, void*) -> EM_BOOL {
            if (VisibilityListener()) VisibilityListener()(e->hidden);
            return false;
        }
                             : nullptr);
}

#else

std::vector<std::string> LoadedModules() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    // KeepModulesLoadedSince runs a binary search over this list, so it must stay sorted.
    std::sort(names.begin(), names.end());
    return names;
}

void KeepModulesLoadedSince(const std::vector<std::string>& before) {
    // RTLD_NOLOAD loads nothing new: it only lets RTLD_NODELETE be added to an object that is
    // already resident.
    for (const auto& name : LoadedModules())
        if (!std::binary_search(before.begin(), before.end(), name))
            dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

void ChooseSize(int&, int&) {}

bool FollowPage(SDL_Window*) {
    return false;
}

void WatchVisibility(std::function<void(bool)>) {}

#endif

}  // namespace Engine::WindowHost
