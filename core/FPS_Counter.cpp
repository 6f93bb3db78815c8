/*
 * Builds its own canvas and label when it wakes, then on each update smooths the frame time, fits
 * the label to the current screen size and rewrites its text. The label reference links the two
 * steps.
 */
#include "core/FPS_Counter.h"

#include <cstdio>

#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Text.h"

namespace Kelvo {

void FPS_Counter::Reflect(Engine::TypeBuilder& t) {
    t.Field("deltaTime", &FPS_Counter::deltaTime);
}

void FPS_Counter::Awake() {
    Engine::GameObject* overlay = Engine::GameObject::Create("FPS overlay", true);
    overlay->transform()->SetParent(transform(), false);
    auto* canvas = overlay->AddComponent<Engine::UI::Canvas>();
    canvas->sortingOrder = 32767;
    Engine::GameObject* text = Engine::GameObject::Create("FPS label", true);
    text->transform()->SetParent(overlay->transform(), false);
    label = text->AddComponent<Engine::UI::Text>();
    label->alignment = Engine::UI::TextAnchor::UpperCenter;
    label->color = {0, 1, 0.5f, 1};
    // Keeps the label from catching pointer input meant for the interface beneath it.
    label->raycastTarget = false;
}

// Each update moves the average a tenth of the way to the newest frame: from 0, steady 20 ms
// frames give 2 ms, then 3.8 ms. Unscaled time keeps the reading independent of the game's time
// scale.
void FPS_Counter::Update() {
    // An exponential moving average of the frame's length.
    deltaTime += (Engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
    if (!label) return;
    const int w = Engine::Screen::width(), h = Engine::Screen::height();
    auto* rect = static_cast<Engine::RectTransform*>(label->transform());
    // Anchors and pivot share the top left corner, so the full-width rectangle hangs from the
    // screen's top edge and the centred text lands in the middle.
    rect->anchorMin = {0, 1};
    rect->anchorMax = {0, 1};
    rect->pivot = {0, 1};
    rect->anchoredPosition = {0, 0};
    rect->sizeDelta = {float(w), float(h * 2 / 100)};
    label->fontSize = h * 2 / 20;
    char text[64];
    // Seconds become milliseconds: 0.0167 prints "16.7 ms (60 fps)". The check avoids dividing by
    // a zero average.
    std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", deltaTime * 1000.0,
                  deltaTime > 0 ? 1.0 / deltaTime : 0.0);
    label->text = text;
}

}  // namespace Kelvo
