#pragma once
// The frame as the game runs it: the facilities that take part in it, in one list, and the
// runtime as every run of the game sets it up (the window's, the commands', the bot's, the
// tests').
#include <functional>
#include <memory>

#include "platform/engine/Runtime.h"

namespace Engine {
class Renderer;
}  // namespace Engine

namespace App {

// The facilities that take part in the frame, each in its slot; at every moment of the frame
// they run in this order, whichever code touched their rooms first:
//   Shows        after input: the advertising stand-ins start and end shows (with a renderer the
//                player closes them, headless their behaviour does), banners come and go
//   ServiceWork  after input: the service stand-ins' threads get the work that has come due
//   Widgets      after input: pointer events reach buttons, toggles, sliders and fields
//   StoreDialog  after input: the purchase dialog comes and goes, answered as its behaviour says
//   Physics      fixed steps: trigger contacts
//   Tweens       animate: tweens move on
//   Drawing      render: the scene, then text placed in the world, then the canvases
//   Audio        frame end: voices that have ended are dropped
// Each one steps the state of its room in the runtime, which is made when first used; a room
// that nothing used has nothing to step.
struct FrameList {
    enum Slot { Shows, ServiceWork, Widgets, StoreDialog, Physics, Tweens, Drawing, Audio };

    // Installs the list in `rt`. The renderer, when given, belongs to the runtime from then on
    // and goes with it; without one nothing is drawn.
    static void Install(Engine::Runtime& rt, std::unique_ptr<Engine::Renderer> renderer);
    // As above with `draw` in the render moment in place of the game's drawing (benchmarks that
    // time a drawing of their own).
    static void InstallWith(Engine::Runtime& rt, std::function<void()> draw);

  private:
    static void InstallEach(Engine::Runtime& rt,
                            const std::function<void(Engine::FrameSlot)>& installDrawing);
};

// The runtime as the game runs it: the frame's list, the screens' fade and loading overlays that
// level play reaches, and the stand-ins' screens in the game's language. The renderer as in
// FrameList::Install.
void InstallFrameFacilities(Engine::Runtime& rt, std::unique_ptr<Engine::Renderer> renderer);

// A runtime for the bot's runs, the headless commands and the tests: the frame's list and the
// level overlays; the stand-ins' screens keep their own language (Arabic), as these runs have
// always seen them.
class HeadlessRuntime final : public Engine::Runtime {
  public:
    HeadlessRuntime();
};

// The renderer installed in `rt`, or null for a run without pictures.
Engine::Renderer* RendererOf(Engine::Runtime& rt);

}  // namespace App
