/*
 * Fits the game's per-frame work into a runtime. Small facilities each override one moment of the
 * frame and pass the call on to the platform code, handing it their runtime where it is needed.
 * InstallEach puts them into their slots and leaves the drawing to its caller, which is where
 * Install and InstallWith differ; both then set who ends full-screen shows. GameDrawing gathers
 * canvas quads and world text into one draw list for the renderer, and RendererOf finds that
 * renderer again through the runtime.
 */
#include "app/Frame.h"

#include <vector>

#include "localisation/LanguageSelector.h"
#include "platform/audio/Audio.h"
#include "platform/camera/Camera.h"
#include "platform/engine/Runtime.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/UiSystem.h"
#include "platform/physics/Physics.h"
#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/Purchasing.h"
#include "platform/sdk/Sandbox.h"
#include "platform/sdk/ServiceThread.h"
#include "platform/tween/Tween.h"
#include "screens/FlowTypes.h"

namespace App {

namespace {

using Engine::FrameFacility;
using Engine::Runtime;

struct ShowsStep final : FrameFacility {
    explicit ShowsStep(Runtime& r) : rt(r) {}
    void AfterInput() override {
        // FindFacility may answer null, unlike Facility, so a runtime without a Sandbox simply
        // skips this step.
        if (Sdk::Sandbox* ads = rt.FindFacility<Sdk::Sandbox>()) ads->Step();
    }
    Runtime& rt;
};

struct ServiceWorkStep final : FrameFacility {
    explicit ServiceWorkStep(Runtime& r) : rt(r) {}
    void AfterInput() override { Sdk::ServiceThread::RunDue(rt); }
    Runtime& rt;
};

struct WidgetsStep final : FrameFacility {
    explicit WidgetsStep(Runtime& r) : rt(r) {}
    void AfterInput() override {
        Engine::UI::EventSystem::SendPointerEvents(rt);
    }
    Runtime& rt;
};

struct StoreDialogStep final : FrameFacility {
    explicit StoreDialogStep(Runtime& r) : rt(r) {}
    void AfterInput() override { Sdk::Purchasing::Step(rt); }
    Runtime& rt;
};

struct PhysicsStep final : FrameFacility {
    explicit PhysicsStep(Runtime& r) : rt(r) {}
    void FixedStep(float step) override {
        Engine::Physics::FixedStep(rt, step);
    }
    Runtime& rt;
};

struct TweensStep final : FrameFacility {
    explicit TweensStep(Runtime& r) : rt(r) {}
    // Both times are passed on, so the tween code can choose between scaled and unscaled time.
    void Animate(float scaled, float unscaled) override {
        Engine::TweenManager::Animate(rt, scaled, unscaled);
    }
    Runtime& rt;
};

struct AudioStep final : FrameFacility {
    explicit AudioStep(Runtime& r) : rt(r) {}
    void FrameEnd() override {
        Engine::Audio::FrameEnd(rt);
    }
    Runtime& rt;
};

// Text placed in the world is drawn over the 3D scene and under the canvases: its quads are
// projected through the main camera; those not wholly in front of it are left out.
void AddWorldText(const std::vector<Engine::UI::WorldQuad>& world, Engine::DrawList& ui) {
    const Engine::Camera* camera = Engine::Camera::main();
    if (!camera || world.empty()) return;
    std::vector<Engine::UiQuad> projected;
    for (const auto& w : world) {
        Engine::UiQuad q;
        bool visible = true;
        for (int i = 0; i < 4; ++i) {
            Engine::Vector3 p = camera->WorldToScreenPoint(w.corners[i]);
            // All four corners must lie beyond the near plane, as a corner at or behind the camera
            // has no usable screen position. With the plane at 0.3, a quad with one corner at
            // depth 0.2 and three at 0.5 is dropped whole, not clipped.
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
    // Goes in at the front because quads later in the list are drawn on top: world quads W1, W2
    // and canvas quads C1, C2 end up as W1, W2, C1, C2.
    ui.quads.insert(ui.quads.begin(), projected.begin(), projected.end());
}

// The game's drawing with its renderer, or a drawing of the caller's.
class GameDrawing final : public FrameFacility {
  public:
    explicit GameDrawing(std::unique_ptr<Engine::Renderer> r) : renderer(std::move(r)) {}
    // Leaves renderer null, so RendererOf answers null for a drawing of the caller's.
    explicit GameDrawing(std::function<void()> draw) : draw_(std::move(draw)) {}

    void Render() override {
        // The caller's drawing replaces the whole of the game's: no canvas or world text is built
        // for it. With neither a drawing nor a renderer, as in a headless run, the frame draws
        // nothing.
        if (draw_) return draw_();
        if (!renderer) return;
        Engine::UI::UiSystem::Build(ui_);
        // Drops the last frame's quads but keeps the vector's memory for this one.
        worldText_.clear();
        Engine::UI::UiSystem::BuildWorldText(worldText_);
        AddWorldText(worldText_, ui_);
        renderer->Render(ui_);
    }

    const std::unique_ptr<Engine::Renderer> renderer;

  private:
    std::function<void()> draw_;
    Engine::DrawList ui_;
    std::vector<Engine::UI::WorldQuad> worldText_;
};

// Who ends full-screen shows: with pictures the player, headless their behaviour.
void SetViewer(Runtime& rt, bool player) {
    rt.Facility<Sdk::Viewing>().viewer = player ? Sdk::Viewer::Player : Sdk::Viewer::Behaviour;
}

}  // namespace

void FrameList::Install(Runtime& rt, std::unique_ptr<Engine::Renderer> renderer) {
    // Read before the move below: afterwards renderer is null, and a windowed run would be set up
    // as a headless one.
    const bool player = renderer != nullptr;
    InstallEach(rt, [&](Engine::FrameSlot slot) { rt.Install<GameDrawing>(slot, std::move(renderer)); });
    SetViewer(rt, player);
}

void FrameList::InstallWith(Runtime& rt, std::function<void()> draw) {
    InstallEach(rt, [&](Engine::FrameSlot slot) { rt.Install<GameDrawing>(slot, std::move(draw)); });
    // A drawing of the caller's counts as headless, so shows are ended by their behaviour and do
    // not wait for a player.
    SetViewer(rt, false);
}

void FrameList::InstallEach(Runtime& rt,
                            const std::function<void(Engine::FrameSlot)>& installDrawing) {
    rt.Install<ShowsStep>(Engine::FrameSlot(Shows), rt);
    rt.Install<ServiceWorkStep>(Engine::FrameSlot(ServiceWork), rt);
    rt.Install<WidgetsStep>(Engine::FrameSlot(Widgets), rt);
    rt.Install<StoreDialogStep>(Engine::FrameSlot(StoreDialog), rt);
    rt.Install<PhysicsStep>(Engine::FrameSlot(Physics), rt);
    rt.Install<TweensStep>(Engine::FrameSlot(Tweens), rt);
    // Must be called exactly once: both callers move their renderer or function into the facility,
    // so a second call would install an empty drawing.
    installDrawing(Engine::FrameSlot(Drawing));
    rt.Install<AudioStep>(Engine::FrameSlot(Audio), rt);
}

void InstallFrameFacilities(Runtime& rt, std::unique_ptr<Engine::Renderer> renderer) {
    FrameList::Install(rt, std::move(renderer));
    InstallLevelOverlays(rt);
    // Stored as a function, not a value, so the language is looked up at each call and follows a
    // change made during the run.
    rt.Facility<Sdk::Viewing>().language = [] {
        return Kelvo::LanguageSelector::IsEnglish() ? Sdk::Language::English
                                                    : Sdk::Language::Arabic;
    };
}

HeadlessRuntime::HeadlessRuntime() {
    // The null renderer also makes SetViewer choose Behaviour.
    FrameList::Install(*this, nullptr);
    InstallLevelOverlays(*this);
}

// The pointer is borrowed: the drawing facility owns the renderer, so it must not be deleted or
// kept beyond the runtime.
Engine::Renderer* RendererOf(Runtime& rt) {
    GameDrawing* drawing = rt.FindFacility<GameDrawing>();
    return drawing ? drawing->renderer.get() : nullptr;
}

}  // namespace App
