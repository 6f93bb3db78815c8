#pragma once
// Per-runtime state of the widget system (internal): enabled canvases, the rectangle positions
// published to transforms, pointer tracking and the glyph atlas. A facility of the runtime, made
// on first use; the frame's list sends pointer events right after each frame's input.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/gui/PointerEvents.h"
#include "platform/gui/GlyphAtlas.h"

namespace Engine::UI {

class Canvas;

struct PointerTracker {
    PointerEventData data;
    bool pressed = false;
    bool seen = false;
    Vector2 lastPosition{0, 0};
    std::vector<Ref<GameObject>> hovered;
};

struct GuiState {
    std::vector<Ref<Canvas>> canvases;
    // Local positions last written to rect transforms, by instance id: a different value later
    // means code moved the element through its Transform.
    std::unordered_map<uint64_t, Vector2> published;
    long lastPrune = 0;
    PointerTracker pointer;
    Ref<GameObject> selected;
    float dragThreshold = 10;
    GlyphAtlas atlas;
};

GuiState& Gui();

}  // namespace Engine::UI
