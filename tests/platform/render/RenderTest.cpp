// Real frames through SDL's offscreen driver (Mesa EGL, software): skipped, never failed, where
// no GL context can be made.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "app/Frame.h"
#include "platform/camera/Camera.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Screen.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"

using namespace Engine;

namespace {

using Rgb = std::array<int, 3>;

void ExpectPixel(const Image& img, Vector2 at, Rgb want, int tolerance = 3) {
    auto p = img.Pixel(int(at.x), int(at.y));
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(int(p[i]), want[i], tolerance)
            << "channel " << i << " at (" << at.x << ", " << at.y << ")";
}

UiQuad Quad(float x0, float y0, float x1, float y1, Color color, const Texture* texture = nullptr) {
    UiQuad q;
    q.corners[0] = {x0, y0}, q.corners[1] = {x1, y0}, q.corners[2] = {x1, y1};
    q.corners[3] = {x0, y1};
    q.uv[0] = {0, 0}, q.uv[1] = {1, 0}, q.uv[2] = {1, 1}, q.uv[3] = {0, 1};
    q.color = color;
    q.texture = texture;
    return q;
}

MeshRenderer* AddBox(const char* name, Vector3 at, float size, Color color) {
    GameObject* go = GameObject::Create(name);
    go->transform()->localPosition = at;
    auto* m = go->AddComponent<MeshRenderer>();
    m->size = {size, size, size};
    m->color = color;
    return m;
}

class Frames : public ::testing::Test {
  protected:
    void SetUp() override {
        auto w = Window::Open({.width = 540, .height = 960, .offscreen = true});
        if (!w) GTEST_SKIP() << "no GL context can be made here: " << w.Error();
        window = std::move(w.Value());
        auto r = Renderer::Create(*window);
        ASSERT_TRUE(r) << r.Error();
        renderer = std::move(r.Value());

        GameObject* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        camera = go->AddComponent<Camera>();
        camera->backgroundColor = {0.1f, 0.2f, 0.3f, 1};
        go->transform()->localPosition = {0, 0, -5};

        // Light travelling away from the camera: faces turned to it get ambient + light, the
        // faces turned away ambient alone.
        auto* s = GameObject::Create("Lighting")->AddComponent<RenderSettingsComponent>();
        s->lightDirection = {0, 0, 1};
        s->lightColor = {0.5f, 0.5f, 0.5f, 1};
        s->ambientColor = {0.5f, 0.5f, 0.5f, 1};
        s->fogColor = {1, 1, 0, 1};
        s->fogStart = 20;
        s->fogEnd = 30;
    }
    void TearDown() override {
        renderer.reset();
        window.reset();
    }
    Vector2 ScreenOf(Vector3 world) const {
        Vector3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }

    App::HeadlessRuntime rt;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    Camera* camera = nullptr;
};

const Rgb kBackground{26, 51, 77};

TEST_F(Frames, SceneAndQuadsLandWhereExpected) {
    EXPECT_EQ(window->DrawableWidth(), 540);
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);

    AddBox("Near", {0, 0, 0}, 2, {1, 0, 0, 1});
    AddBox("Far", {0, 14, 40}, 4, {0, 1, 0, 1});  // beyond the fog's end
    AddBox("Hidden", {0, 2, 0}, 1, {1, 1, 1, 1})->gameObject()->SetActive(false);

    auto checker = std::make_shared<Texture>(2, 2);
    checker->filterLinear = false;
    const uint8_t px[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    std::copy(std::begin(px), std::end(px), checker->Pixels().begin());
    auto glyph = std::make_shared<Texture>(1, 1);
    glyph->Pixels() = {128, 0, 0, 0};  // coverage in red; alpha deliberately 0

    DrawList ui;
    ui.quads.push_back(Quad(20, 20, 120, 120, {0, 1, 0, 1}));
    ui.quads.push_back(Quad(200, 20, 300, 120, {1, 1, 1, 0.5f}));
    ui.quads.push_back(Quad(400, 20, 500, 120, {1, 1, 1, 1}, checker.get()));
    UiQuad clipped = Quad(20, 150, 120, 250, {0, 0, 1, 1});
    clipped.clip = {20, 150, 50, 100};
    ui.quads.push_back(clipped);
    UiQuad text = Quad(400, 150, 500, 250, {1, 1, 1, 1}, glyph.get());
    text.alphaOnly = true;
    ui.quads.push_back(text);
    ui.quads.push_back(Quad(20, 400, 120, 500, {1, 1, 0, 1}));
    ui.quads.push_back(Quad(70, 400, 170, 500, {1, 0, 1, 1}));  // later quads cover earlier ones

    renderer->Render(ui);
    Image img = renderer->ReadPixels();
    ASSERT_EQ(img.width, 540);
    ASSERT_EQ(img.height, 960);

    // The near box shows its lit front face: fully red. (Its back face, or a wrong winding,
    // would give half red.)
    ExpectPixel(img, {270, 480}, {255, 0, 0});
    ExpectPixel(img, ScreenOf({0, 14, 38}), {255, 255, 0});  // all fog
    ExpectPixel(img, ScreenOf({0, 2, -0.5f}), kBackground);  // inactive objects are not drawn
    ExpectPixel(img, {5, 950}, kBackground);

    ExpectPixel(img, {70, 70}, {0, 255, 0});
    ExpectPixel(img, {250, 70}, {140, 153, 166});  // half white over the background
    ExpectPixel(img, {425, 45}, {255, 0, 0});      // texture rows: bottom first
    ExpectPixel(img, {475, 45}, {0, 255, 0});
    ExpectPixel(img, {425, 95}, {0, 0, 255});
    ExpectPixel(img, {475, 95}, {255, 255, 255});
    ExpectPixel(img, {40, 200}, {0, 0, 255});
    ExpectPixel(img, {100, 200}, kBackground);      // outside the clip
    ExpectPixel(img, {450, 200}, {141, 153, 166});  // half coverage from the red channel
    ExpectPixel(img, {50, 450}, {255, 255, 0});
    ExpectPixel(img, {100, 450}, {255, 0, 255});

    EXPECT_EQ(renderer->Stats().meshesDrawn, 2);
    EXPECT_EQ(renderer->Stats().quads, 7);
}

TEST_F(Frames, TexturesFollowTheirVersionAndOddMeshesStillDrawRight) {
    // Mirrored by its scale: still its front face lit, not culled away.
    MeshRenderer* box = AddBox("Mirrored", {0, 0, 0}, 1, {1, 0, 0, 1});
    box->transform()->localScale = {-2, 2, 2};
    AddBox("Behind", {0, 0, -20}, 1, {1, 1, 1, 1});
    MeshRenderer* flat = AddBox("Flat", {0, 2, -2}, 1, {1, 1, 1, 1});
    flat->size = {1, 0, 1};

    auto tex = std::make_shared<Texture>(1, 1);
    tex->Pixels() = {0, 0, 255, 255};
    DrawList ui;
    ui.quads.push_back(Quad(20, 20, 120, 120, {1, 1, 1, 1}, tex.get()));

    LogCapture cap;
    renderer->Render(ui);
    ExpectPixel(renderer->ReadPixels(), {270, 480}, {255, 0, 0});
    ExpectPixel(renderer->ReadPixels(), {70, 70}, {0, 0, 255});
    EXPECT_EQ(renderer->Stats().textureUploads, 1);
    EXPECT_EQ(renderer->Stats().meshesCulled, 1);
    EXPECT_EQ(renderer->Stats().meshesInvalid, 1);
    EXPECT_EQ(cap.Count("[MeshRenderer] Flat draws nothing: box size must be positive, got "
                        "(1, 0, 1)"),
              1);

    renderer->Render(ui);
    EXPECT_EQ(renderer->Stats().textureUploads, 0);  // unchanged: no upload

    tex->Pixels() = {255, 255, 0, 255};
    renderer->Render(ui);
    ExpectPixel(renderer->ReadPixels(), {70, 70}, {0, 0, 255});  // changed but not applied
    tex->Apply();
    renderer->Render(ui);
    ExpectPixel(renderer->ReadPixels(), {70, 70}, {255, 255, 0});
    EXPECT_EQ(cap.Messages(LogType::Warning).size(), 1u);  // the flat box, once

    // A texture whose pixels do not match its size is reported, and its quads skipped.
    auto broken = std::make_shared<Texture>(4, 4);
    broken->Pixels().resize(3);
    ui.quads.push_back(Quad(200, 20, 300, 120, {1, 1, 1, 1}, broken.get()));
    renderer->Render(ui);
    renderer->Render(ui);
    EXPECT_EQ(renderer->Stats().quads, 1);
    EXPECT_EQ(cap.Messages(LogType::Error).size(), 1u);
    ExpectPixel(renderer->ReadPixels(), {250, 70}, kBackground);

    // Without a main camera only the quads are drawn, over black.
    camera->gameObject()->SetActive(false);
    renderer->Render(ui);
    ExpectPixel(renderer->ReadPixels(), {270, 480}, {0, 0, 0});
    ExpectPixel(renderer->ReadPixels(), {70, 70}, {255, 255, 0});
}

TEST_F(Frames, SeeThroughAndUnlitMeshesOverTheSky) {
    auto* s = GameObject::Find("Lighting")->GetComponent<RenderSettingsComponent>();
    s->fog = false;
    s->sky = true;
    s->skyTopColor = {0, 0, 1, 1};
    s->skyHorizonColor = {1, 1, 1, 1};
    s->skyGroundColor = {0, 1, 0, 1};

    AddBox("Solid", {-1, 0, 0}, 1, {1, 0, 0, 1});
    AddBox("Glass", {-1, 0, -1}, 0.6f, {0, 0, 1, 0.5f});  // in front
    MeshRenderer* glow = AddBox("Glow", {1, 0, 0}, 1, {0.2f, 0.4f, 0.6f, 1});
    glow->unlit = true;
    AddBox("Hidden", {1, 1.2f, 0}, 0.5f, {1, 1, 1, 0});

    renderer->Render();
    Image img = renderer->ReadPixels();
    // Half blue over the lit red face (ambient + light: full red).
    ExpectPixel(img, ScreenOf({-1, 0, -1.4f}), {128, 0, 128}, 4);
    // Unlit: its own colour, though the light would brighten it.
    ExpectPixel(img, ScreenOf({1, 0, -0.5f}), {51, 102, 153});
    // Alpha 0 draws nothing: the sky shows there, just above the horizon, near white.
    auto above = img.Pixel(int(ScreenOf({1, 1.2f, 0}).x), int(ScreenOf({1, 1.2f, 0}).y));
    EXPECT_GT(int(above[0]), 120);
    EXPECT_GT(int(above[2]), 200);
    // The top row looks 30 degrees up, most of the way to the top colour; the bottom row looks
    // down, at the ground colour.
    ExpectPixel(img, {270, 959}, {82, 82, 255}, 8);
    ExpectPixel(img, {270, 0}, {0, 255, 0});
    EXPECT_EQ(renderer->Stats().meshesDrawn, 3);
}

// Meshes are drawn as the scene holds them, whenever they were made: see-through ones at one
// depth blend in object order, a mesh added later to an older object included; one shown after
// it was made is drawn, a destroyed one is not.
TEST_F(Frames, MeshesAreDrawnInTheSceneOrderWheneverMade) {
    GameObject* older = GameObject::Create("Older");
    MeshRenderer* newer = AddBox("Newer", {0, 0, 0}, 2, {0, 0, 1, 0.5f});
    auto* first = older->AddComponent<MeshRenderer>();
    first->size = {2, 2, 2};
    first->color = {1, 0, 0, 0.5f};
    first->unlit = newer->unlit = true;
    MeshRenderer* late = AddBox("Late", {1.5f, 1.5f, 0}, 0.5f, {0, 1, 0, 1});
    late->gameObject()->SetActive(false);
    MeshRenderer* gone = AddBox("Gone", {-1.5f, 1.5f, 0}, 0.5f, {1, 1, 1, 1});

    renderer->Render();
    late->gameObject()->SetActive(true);
    Object::DestroyImmediate(gone->gameObject());
    renderer->Render();
    Image img = renderer->ReadPixels();
    // Red over the background, then blue over that (the other way round gives (134, 13, 83)).
    ExpectPixel(img, {270, 480}, {70, 13, 147}, 4);
    ExpectPixel(img, ScreenOf({1.5f, 1.5f, -0.25f}), {0, 255, 0}, 60);
    ExpectPixel(img, ScreenOf({-1.5f, 1.5f, -0.25f}), kBackground);
    EXPECT_EQ(renderer->Stats().meshesDrawn, 3);
}

// Programs kept as the driver's binaries: a second renderer takes them instead of compiling and
// draws the same pixels; a damaged file is compiled again and replaced.
TEST_F(Frames, KeptProgramsDrawTheSamePixelsAsCompiledOnes) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tarnfell-kept-programs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    struct Cleanup {
        std::filesystem::path dir;
        ~Cleanup() { std::filesystem::remove_all(dir); }
    } cleanup{dir};

    AddBox("Box", {0, 0, 0}, 2, {1, 0.5f, 0, 1});
    AddBox("Glass", {0.5f, 0.5f, -1.5f}, 1, {0, 0.4f, 1, 0.5f});
    GameObject::Create("Sky")->AddComponent<RenderSettingsComponent>()->sky = true;
    auto glyph = std::make_shared<Texture>(1, 1);
    glyph->Pixels() = {200, 0, 0, 0};
    DrawList ui;
    ui.quads.push_back(Quad(20, 20, 220, 120, {0, 1, 0, 0.5f}));
    UiQuad text = Quad(300, 20, 400, 120, {1, 1, 1, 1}, glyph.get());
    text.alphaOnly = true;
    ui.quads.push_back(text);
    auto frame = [&] {
        renderer->Render(ui);
        return renderer->ReadPixels().pixels;
    };
    const auto compiledBefore = frame();  // the fixture's renderer keeps nothing

    auto remake = [&] {
        renderer.reset();
        auto r = Renderer::Create(*window, dir);
        EXPECT_TRUE(r) << r.Error();
        if (r) renderer = std::move(r.Value());
        return bool(renderer);
    };
    ASSERT_TRUE(remake());
    const int kept = renderer->ProgramsFromCache();
    EXPECT_EQ(kept, 0);
    EXPECT_EQ(frame(), compiledBefore);
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        files += e.path().extension() == ".bin";
    if (files == 0) GTEST_SKIP() << "this driver gives no program binaries";
    EXPECT_EQ(files, 3);

    ASSERT_TRUE(remake());
    EXPECT_EQ(renderer->ProgramsFromCache(), 3);
    EXPECT_EQ(frame(), compiledBefore);

    // A file cut short: that program is compiled again, and its file made whole again.
    const auto sky = dir / "sky.bin";
    std::filesystem::resize_file(sky, std::filesystem::file_size(sky) / 2);
    ASSERT_TRUE(remake());
    EXPECT_EQ(renderer->ProgramsFromCache(), 2);
    EXPECT_EQ(frame(), compiledBefore);
    ASSERT_TRUE(remake());
    EXPECT_EQ(renderer->ProgramsFromCache(), 3);
}

class AppMoments : public Behaviour {
  public:
    std::vector<std::string> seen;
    void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
    void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
};

void Push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y;
    } else {
        e.button.button = button, e.button.x = x, e.button.y = y;
    }
    return e;
}
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id, e.tfinger.x = x, e.tfinger.y = y;
    return e;
}
SDL_Event Key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}
SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

TEST_F(Frames, EveryMouseButtonIsTheFingerUntilItIsLetGo) {
    auto frame = [&] {
        EXPECT_TRUE(window->PumpEvents(rt));
        rt.Step(1.f / 60);
    };
    for (Uint8 button : {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT}) {
        SCOPED_TRACE(int(button));
        const Uint8 other = button == SDL_BUTTON_LEFT ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
        Push(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, button));
        Push(Mouse(SDL_MOUSEBUTTONDOWN, 50, 50, other));  // the finger is already down
        frame();
        EXPECT_TRUE(Input::GetMouseButtonDown(0));
        EXPECT_EQ(Input::mousePosition(), Vector2(10.5f, 939.5f));
        Push(Mouse(SDL_MOUSEBUTTONUP, 50, 50, other));
        frame();
        EXPECT_TRUE(Input::GetMouseButton(0));
        Push(Mouse(SDL_MOUSEBUTTONUP, 100, 200, button));
        frame();
        EXPECT_TRUE(Input::GetMouseButtonUp(0));
        EXPECT_FALSE(Input::GetMouseButton(0));
    }
    // The side buttons are not the finger.
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_X1));
    frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    Push(Mouse(SDL_MOUSEBUTTONUP, 10, 20, SDL_BUTTON_X1));
    frame();
}

TEST_F(Frames, SdlEventsBecomeEngineInput) {
    auto* app = GameObject::Create("App")->AddComponent<AppMoments>();
    auto frame = [&] {
        EXPECT_TRUE(window->PumpEvents(rt));
        rt.Step(1.f / 60);
    };

    // Left button at window point (10, 20): drawable pixels with the origin bottom-left.
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    Push(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));  // a second pointer is ignored
    frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(10.5f, 939.5f));
    Push(Mouse(SDL_MOUSEMOTION, 100, 200));
    Push(Mouse(SDL_MOUSEBUTTONUP, 100, 200));
    frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(100.5f, 759.5f));

    // The first touch is the primary pointer; touch points are fractions of the window.
    Push(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.25f));
    Push(Finger(SDL_FINGERDOWN, 4, 0.9f, 0.9f));
    frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(270, 720));
    Push(Finger(SDL_FINGERUP, 4, 0.9f, 0.9f));
    frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    // Losing focus lets go of what was held, so nothing sticks down.
    Push(Key(SDL_KEYDOWN, SDLK_LEFT));
    frame();
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Left));
    EXPECT_FALSE(Input::GetKey(KeyCode::Left));

    struct KeyCase {
        SDL_Keycode sym;
        KeyCode key;
    } keys[] = {{SDLK_ESCAPE, KeyCode::Escape}, {SDLK_AC_BACK, KeyCode::Escape},
                {SDLK_RETURN, KeyCode::Return}, {SDLK_BACKSPACE, KeyCode::Backspace},
                {SDLK_UP, KeyCode::Up},         {SDLK_a, KeyCode::Other}};
    for (const auto& k : keys) {
        Push(Key(SDL_KEYDOWN, k.sym));
        frame();
        EXPECT_TRUE(Input::GetKeyDown(k.key)) << SDL_GetKeyName(k.sym);
        Push(Key(SDL_KEYDOWN, k.sym, true));  // auto-repeat is not a new press
        frame();
        EXPECT_FALSE(Input::anyKeyDown());
        Push(Key(SDL_KEYUP, k.sym));
        frame();
        EXPECT_TRUE(Input::GetKeyUp(k.key));
    }

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text,
                "\xd8\xb4"
                "a");  // "شa"
    Push(text);
    frame();
    EXPECT_EQ(Input::inputString(),
              "\xd8\xb4"
              "a");

    Push(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    frame();
    EXPECT_TRUE(window->Minimised());
    Push(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    Push(WindowEvent(SDL_WINDOWEVENT_RESTORED));  // un-maximising is not a resume
    frame();
    EXPECT_EQ(app->seen, (std::vector<std::string>{"blur", "focus", "pause", "resume"}));

    SDL_SetWindowSize(window->Handle(), 300, 500);
    frame();
    EXPECT_EQ(Screen::width(), 300);
    EXPECT_EQ(Screen::height(), 500);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(window->PumpEvents(rt));
}

TEST_F(Frames, OnlyOneWindowAtATime) {
    auto second = Window::Open({.offscreen = true});
    ASSERT_FALSE(second);
    EXPECT_NE(second.Error().find("one is already open"), std::string::npos);
}

TEST(Window, NoVideoDeviceIsAClearFailure) {
    auto w = Window::Open({.videoDriver = "no-such-driver"});
    ASSERT_FALSE(w);
    EXPECT_NE(w.Error().find("no video device with driver \"no-such-driver\""), std::string::npos)
        << w.Error();
    // With no display at all, a window that shows nothing is refused, not opened unseen.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("SDL_VIDEODRIVER")) {
        auto unseen = Window::Open({});
        ASSERT_FALSE(unseen);
        EXPECT_NE(unseen.Error().find("no display found"), std::string::npos) << unseen.Error();
    }
    // Nothing is left open: a real window can follow.
    auto next = Window::Open({.offscreen = true});
    if (!next) GTEST_SKIP() << next.Error();
}

}  // namespace
