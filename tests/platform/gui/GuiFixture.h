/*
 * Gives a GUI test a runtime of its own, a fixed screen size and short calls for building widgets
 * from a canvas downwards. A test makes the canvas, hangs rectangles under it or under one
 * another, then asks for a layout pass, a draw list or a tap. The screen size is static state that
 * outlives a test, so it is set both before and after one.
 */
#pragma once
// A headless runtime with a 540 x 960 screen and helpers to build small widget trees.
#include <gtest/gtest.h>

#include <string>

#include "app/Frame.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Screen.h"
#include "platform/gui/Gui.h"

namespace GuiTest {

using namespace Engine;
using namespace Engine::UI;

class GuiFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterGuiTypes();
        Screen::SetSize(540, 960);
    }
    void TearDown() override { Screen::SetSize(540, 960); }

    // A root canvas; with `reference` a scaler matching width (0) or height (1).
    Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0,
                       bool raycaster = true) {
        GameObject* go = GameObject::Create(name, true);
        auto* c = go->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        if (raycaster) go->AddComponent<GraphicRaycaster>();
        return c;
    }

    // Null when the transform is of another kind, so it suits objects created with the flag set to
    // true, as the helpers here do.
    static RectTransform* Rt(GameObject* go) {
        return dynamic_cast<RectTransform*>(go->transform());
    }
    static RectTransform* Rt(Component* c) { return Rt(c->gameObject()); }

    // A child element with point anchors at `anchor`, the given pivot, position and size.
    GameObject* MakeRect(const std::string& name, Component* parent, Vector2 anchorMin,
                         Vector2 anchorMax, Vector2 pivot, Vector2 pos, Vector2 size) {
        GameObject* go = GameObject::Create(name, true);
        go->transform()->SetParent(parent->transform(), false);
        RectTransform* rt = Rt(go);
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return go;
    }
    GameObject* MakeRect(const std::string& name, Component* parent, Vector2 pos, Vector2 size) {
        return MakeRect(name, parent, Vector2(0.5f), Vector2(0.5f), Vector2(0.5f), pos, size);
    }
    // Stretched over the whole parent.
    GameObject* MakeFull(const std::string& name, Component* parent) {
        return MakeRect(name, parent, Vector2(0), Vector2(1), Vector2(0.5f), Vector2(0),
                        Vector2(0));
    }

    DrawList Draw() {
        DrawList list;
        UiSystem::Build(list);
        return list;
    }
    void Tap(Vector2 screen) {
        // The tap goes into the input source first, so that the frame stepped next can read it.
        rt.inputSource.Tap(screen);
        rt.Step(1.f / 60);
    }

    App::HeadlessRuntime rt;
};

inline Rect QuadBounds(const UiQuad& q) {
    // Starts from a real corner, not from zero, so a quad away from the origin is not stretched to
    // include it. A turned quad gives the upright box around it.
    Vector2 lo = q.corners[0], hi = q.corners[0];
    for (const auto& c : q.corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace GuiTest
