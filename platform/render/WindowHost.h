#pragma once
// What the window needs from where it runs: a desktop, whose GL driver comes as shared objects,
// or a browser page, whose canvas follows the page's viewport and pixel ratio.
#include <functional>
#include <string>
#include <vector>

struct SDL_Window;

namespace Engine::WindowHost {

// The shared objects loaded now (none in a page).
std::vector<std::string> LoadedModules();
// Keeps loaded what came in since `before`, so that SDL's unloading of the GL driver leaves no
// one-time allocations to look leaked, and the next window opens fast.
void KeepModulesLoadedSince(const std::vector<std::string>& before);

// The window's size in points: as asked on the desktop, the viewport's in a page.
void ChooseSize(int& width, int& height);
// Once a frame: in a page, sizes the window to the viewport and the canvas to it times the pixel
// ratio when either changed (a resize, a rotation, a zoom). True when it did.
bool FollowPage(SDL_Window* window);
// In a page, `hidden` hears the page go hidden (true: its tab in the background, the phone
// locked) and come back (false); nothing calls it on the desktop. Empty: stop listening.
void WatchVisibility(std::function<void(bool)> hidden);

}  // namespace Engine::WindowHost
