#pragma once
// Draws one frame into a window's back buffer: the 3D scene as the main camera sees it (every
// active MeshRenderer, lit by one directional light, with distance fog), then the widget
// system's draw list on top. See Window.h for the frame loop.
//
// Meshes are uploaded once per distinct shape to a static buffer and drawn instanced, one draw
// per shape; quads are batched while texture, glyph mode and clip stay the same, keeping the
// list's order. Textures are uploaded when their Version() changes. GPU copies nobody used for
// a few seconds are freed.
#include <filesystem>
#include <memory>

#include "platform/engine/Result.h"
#include "platform/render/DrawList.h"
#include "platform/render/Image.h"
#include "platform/render/MeshRenderer.h"

namespace Engine {

class Camera;
class Window;

struct RenderStats {
    int meshesDrawn = 0;
    int meshesCulled = 0;   // outside the camera's view
    int meshesInvalid = 0;  // shapes that could not be generated (logged once per shape)
    int meshBatches = 0;    // instanced draws: one per distinct shape (and mirroring)
    long triangles = 0;     // of the drawn meshes
    int quads = 0;
    int batches = 0;  // quad draws
    int textureUploads = 0;
    double cpuMilliseconds = 0;  // spent in Render (the GPU may still be drawing)
};

class Renderer {
  public:
    // Needs the window's context current on this thread (Window::Open makes it so). The
    // renderer must be destroyed before its window. With a `programCache` folder its shader
    // programs are kept there as the driver's binaries and taken from there on the next run,
    // where the driver can (see ProgramCache.h).
    static Result<std::unique_ptr<Renderer>> Create(Window& window,
                                                    std::filesystem::path programCache = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void Render(const DrawList& ui);
    void Render();  // the scene alone

    // The back buffer as the last Render left it; call before SwapBuffers. Alpha is opaque.
    Image ReadPixels() const;
    // Waits until the GPU has finished the frame (benchmarks).
    void Finish();
    // How many of its shader programs it took from the program cache instead of compiling.
    int ProgramsFromCache() const;

    // Lighting and fog used while the scene has no active "RenderSettings" component.
    RenderSettings settings;
    const RenderStats& Stats() const { return stats_; }

  private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    void DrawScene(const Camera& camera, const RenderSettings& rs);
    void DrawUi(const DrawList& ui);
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
};

}  // namespace Engine
