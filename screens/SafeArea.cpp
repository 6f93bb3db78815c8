/*
 * Lowers the top edge of its rectangle on tall screens, and fits again only when the screen size
 * differs from the one last fitted.
 */
#include "screens/SafeArea.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/gui/Canvas.h"

using namespace Engine;

float SafeArea::TopInset(Vector2 screen) {
    if (screen.x <= 0 || screen.y / screen.x <= kTallAspect) return 0;
    return screen.y * kTopShare;
}

void SafeArea::OnEnable() {
    Fit();
}

void SafeArea::Update() {
    if (Screen::size() != fittedFor_) Fit();
}

void SafeArea::Fit() {
    auto* rect = dynamic_cast<RectTransform*>(transform());
    if (!rect) return;
    const UI::Canvas* canvas = GetComponentInParent<UI::Canvas>();
    const float scale = canvas ? canvas->rootCanvas()->scaleFactor() : 1.f;
    fittedFor_ = Screen::size();
    // Pixels become canvas units here: 1080 by 2400 is above the limit, so 72 pixels, or 36 units
    // at scale 2.
    const float inset = scale > 0 ? TopInset(fittedFor_) / scale : 0.f;
    rect->SetOffsetMax(Vector2(rect->offsetMax().x, -inset));
}
