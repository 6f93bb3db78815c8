#pragma once
// The frame as the game runs it: the facilities that take part in it, installed in one list.
#include <memory>

namespace Engine {
class Runtime;
class Renderer;
}  // namespace Engine

namespace App {

// Installs, in `rt`, the facilities that take part in the frame, each at its moment:
//   after input   the advertising stand-ins: shows start and end (with a renderer the player
//                 closes them, headless their behaviour does), banners come and go; then the
//                 widgets: pointer events reach buttons, toggles, sliders and fields
//   fixed steps   physics: trigger contacts
//   animate       tweens move on
//   render        the scene, then text placed in the world, then the canvases (with a renderer)
//   frame end     audio: voices that have ended are dropped
// The renderer, when given, belongs to the runtime from then on and goes with it.
void InstallFrameFacilities(Engine::Runtime& rt, std::unique_ptr<Engine::Renderer> renderer);

// The renderer installed in `rt`, or null for a run without pictures.
Engine::Renderer* RendererOf(Engine::Runtime& rt);

}  // namespace App
