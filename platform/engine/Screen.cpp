/*
 * Holds the screen's size, density and sleep timeout in variables shared by the whole process, not
 * one set per runtime; the setters only store values for the getters to return.
 */
#include "platform/engine/Screen.h"

#include <algorithm>

namespace Engine {

namespace {
int screenWidth = 540, screenHeight = 960;
float screenDpi = 160;
int screenSleepTimeout = Screen::SystemSetting;
}  // namespace

int Screen::width() {
    return screenWidth;
}
int Screen::height() {
    return screenHeight;
}
Vector2 Screen::size() {
    return {float(screenWidth), float(screenHeight)};
}
void Screen::SetSize(int width, int height) {
    // At least one pixel each way: SetSize(0, -5) gives 1 by 1.
    screenWidth = std::max(width, 1);
    screenHeight = std::max(height, 1);
}
float Screen::dpi() {
    return screenDpi;
}
void Screen::SetDpi(float dpi) {
    screenDpi = dpi;
}
int Screen::sleepTimeout() {
    return screenSleepTimeout;
}
void Screen::SetSleepTimeout(int timeout) {
    screenSleepTimeout = timeout;
}

}  // namespace Engine
