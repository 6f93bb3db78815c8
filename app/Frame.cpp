/*
 * Sets up what happens in each frame and draws its picture. InstallFrameFacilities configures the
 * ad sandbox, then installs the facilities in the runtime; with a renderer, GameDrawing is among
 * them and owns it. In each Render, GameDrawing collects the canvas quads, puts the projected
 * world text ahead of them and hands the one list to the renderer. RendererOf finds that renderer
 * again through the runtime.
 */
#include "app/Frame.h"

#include <vector>

#include "platform/audio/Audio.h"
#include "platform/camera/Camera.h"
#include "localisation/LanguageSelector.h"
#include "platform/engine/Runtime.h"
#include "platform/gui/UiSystem.h"
#include "platform/physics/Physics.h"
#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/Sandbox.h"
#include "platform/tween/Tween.h"

namespace App {

namespace {

// Text placed in the world is drawn over the 3D scene and under the canvases: its quads are
// projected through the main camera; those not wholly in front of it are left out.
void AddWorldText(const std::vector<Engine::UI::WorldQuad>& world, Engine::DrawList& ui) {
    const Engine::Camera* camera = Engine::Camera::main();
    if (!camera || world.empty()) return;
    std::vector<Engine::UiQuad> projected;
    for (const auto& w : world) {
        Engine::UiQuad q;
        bool visible = true;
        // One corner at or before the near plane drops the whole quad: with the plane at 0.3,
        // depths 5, 5, 5 and 0.3 are left out. Such a corner has no usable place on the screen,
        // and the quad is not clipped.
        for (int i = 0; i < 4; ++i) {
            Engine::Vector3 p = camera->WorldToScreenPoint(w.corners[i]);
            visible = visible && p.z > camera->nearClipPlane;
            q.corners[i] = {p.x, p.y};
            q.uv[i] = w.uv[i];
        }
        if (!visible) continue;
        q.color = w.color;
        q.texture = w.texture;
        q.alphaOnly = w.alphaOnly;
        projected.push_back(q);
    }
    // Put before the canvas quads, which has to follow their collection; the world quads keep
    // their own order among themselves.
    ui.quads.insert(ui.quads.begin(), projected.begin(), projected.end());
}

class GameDrawing final : public Engine::FrameFacility {
  public:
    explicit GameDrawing(std::unique_ptr<Engine::Renderer> r) : renderer(std::move(r)) {}

    void Render() override {
        Engine::UI::UiSystem::Build(ui_);
        // The list is a member so that its memory is reused from frame to frame, and it is emptied
        // first so that the last frame's text does not stay.
        worldText_.clear();
        Engine::UI::UiSystem::BuildWorldText(worldText_);
        AddWorldText(worldText_, ui_);
        renderer->Render(ui_);
    }

    // Const, so the renderer cannot be replaced or given away: the raw pointer from RendererOf
    // holds for as long as this facility lives.
    const std::unique_ptr<Engine::Renderer> renderer;

  private:
    Engine::DrawList ui_;
    std::vector<Engine::UI::WorldQuad> worldText_;
};

}  // namespace

void InstallFrameFacilities(Engine::Runtime& rt, std::unique_ptr<Engine::Renderer> renderer) {
    // Before any service thread exists, so that in each frame the stand-ins step first.
    Sdk::Sandbox& ads = Sdk::Sandbox::Current();
    // Whether there is a renderer has to be asked before it is moved into GameDrawing below; after
    // that the pointer is null.
    ads.SetViewer(renderer ? Sdk::Viewer::Player : Sdk::Viewer::Behaviour);
    ads.SetLanguageSource([] {
        return Kelvo::LanguageSelector::IsEnglish() ? Sdk::Language::English
                                                    : Sdk::Language::Arabic;
    });
    Engine::UI::UiSystem::Install(rt);
    Engine::Physics::Install(rt);
    Engine::TweenManager::Install(rt);
    if (renderer) rt.Install<GameDrawing>(std::move(renderer));
    Engine::Audio::Install(rt);
}

Engine::Renderer* RendererOf(Engine::Runtime& rt) {
    GameDrawing* drawing = rt.FindFacility<GameDrawing>();
    return drawing ? drawing->renderer.get() : nullptr;
}

}  // namespace App
