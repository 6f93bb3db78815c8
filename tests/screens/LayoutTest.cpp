// The menu's layout on the shapes of real screens: tall phones, the reference phone and a wide
// tablet window. Each shape opens the menu's screens and checks where their buttons lie.
#include <algorithm>
#include <array>

#include "bot/ButtonTaps.h"
#include "platform/camera/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/gui/RectLayout.h"
#include "platform/render/MeshRenderer.h"
#include "tests/screens/FlowFixture.h"

namespace FlowTest {
namespace {

using UI::RectTransformUtility;

// One screen size in pixels, and the parameter that each test of the suite is run with.
struct Shape {
    int width, height;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Shape.
// Without it a failure would print the parameter as raw bytes.
void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.width << "x" << s.height;
}

class MenuLayout : public FlowFixture, public ::testing::WithParamInterface<Shape> {
  protected:
    void SetUp() override {
        FlowFixture::SetUp();
        // The size is set here, before a test opens the menu, so OpenMenu already loads the scene
        // at the shape under test.
        Screen::SetSize(GetParam().width, GetParam().height);
    }
    // An ASSERT leaves only the function it stands in: when one fails here the test is marked
    // failed, but its body carries on after the call.
    void OpenMenu() {
        ASSERT_TRUE(SceneManager::LoadSceneNow("MainMenu").Ok());
        ASSERT_TRUE(Settle());
    }
    // A null object, or one whose transform is no RectTransform, gives a default Rect instead of a
    // crash, so callers that need a real one check its size.
    static Rect ScreenRectOf(GameObject* go) {
        auto* rect = go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
        return rect ? RectTransformUtility::ScreenRect(rect) : Rect{};
    }
    // The name is checked with EXPECT because ASSERT macros return without a value and so can't
    // stand in a function that returns a Rect.
    static Rect ScreenRectOf(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        EXPECT_NE(go, nullptr) << name;
        return ScreenRectOf(go);
    }
    // Every button a touch reaches on the screen now shown lies on the screen and, on a tall
    // phone, below its top 3 %.
    void ExpectButtonsClearOfTheTop(const std::string& screen) {
        const float h = float(GetParam().height);
        // The comparison is strict. 1080x2340 is exactly 19.5:9 and keeps its full height as the
        // ceiling, while 1080x2400 (2.22 against 2.17) counts as tall and gets 2400 * 0.97 = 2328.
        const bool tall = float(GetParam().height) / float(GetParam().width) > 19.5f / 9.f;
        const float ceiling = tall ? h * 0.97f : h;
        const auto buttons = ButtonTaps::Reachable();
        // With no buttons the loop below would check nothing and pass.
        EXPECT_FALSE(buttons.empty()) << screen;
        for (const auto& b : buttons) {
            const Rect r = ScreenRectOf(b.name);
            // Screen y grows upwards, so the upper edge is the one held against the ceiling. The
            // half pixel here and below absorbs rounding in the layout.
            EXPECT_LE(r.max().y, ceiling + 0.5f) << screen << ": " << b.name;
            EXPECT_GE(r.x, -0.5f) << screen << ": " << b.name;
            EXPECT_LE(r.max().x, float(GetParam().width) + 0.5f) << screen << ": " << b.name;
        }
    }
};

TEST_P(MenuLayout, NoButtonOfAnyScreenSitsUnderAStatusBar) {
    OpenMenu();
    ExpectButtonsClearOfTheTop("main");
    for (const char* open : {"CharactersBttn", "GunsBttn", "SettingsBttn"}) {
        Tap(open);
        ASSERT_TRUE(Settle());
        ExpectButtonsClearOfTheTop(open);
        // Each pass has to end on the main screen again, because the next opening button is tapped
        // there.
        Back();
        ASSERT_TRUE(Settle());
    }
}

TEST_P(MenuLayout, TheBannerLeavesPlayWhole) {
    QuickAds();
    OpenMenu();
    ASSERT_TRUE(RunUntil([] { return GameObject::Find("[Test banner]") != nullptr; }, 5));
    Settle();
    // The stand-in's banner: 50 dp, larger on the screen than a real one on most devices.
    const Rect banner =
        ScreenRectOf(GameObject::Find("[Test banner]")->transform()->GetChild(0)->gameObject());
    const Rect play = ScreenRectOf("PlayBttn");
    // A banner without height would let the comparison below pass without proving anything.
    ASSERT_GT(banner.height, 0.f);
    // The banner lies below Play, so Play's lower edge has to clear the banner's upper one.
    EXPECT_GT(play.y, banner.max().y) << "Play " << play.y << ", banner " << banner.max().y;
}

// The corners of the box around a mesh, in world space.
std::array<Vector3, 8> Corners(const MeshRenderer& mesh) {
    // Boxes and ramps take their extent from size, the other kinds from radius and height. For
    // those the half height is never less than the radius: radius 0.5 with height 0.6 gives 0.5,
    // not 0.3.
    const bool box = mesh.kind == MeshKind::Box || mesh.kind == MeshKind::Ramp;
    const Vector3 half =
        box ? mesh.size * 0.5f
            : Vector3(mesh.radius, std::max(mesh.height * 0.5f, mesh.radius), mesh.radius);
    const glm::mat4 model = mesh.ModelMatrix();
    std::array<Vector3, 8> out{};
    // The three low bits of i pick the sign on x, y and z, so the eight values cover each corner
    // once: i = 5 (binary 101) is +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
        const Vector3 local((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                            (i & 4) ? half.z : -half.z);
        // The fourth component is 1 so that the matrix's translation applies as well as its
        // rotation and scale.
        out[size_t(i)] = Vector3(model * glm::vec4(local, 1));
    }
    return out;
}

// Projects the box around each of the stand's meshes to the screen and requires the rectangle
// around the projected corners to miss the screen.
TEST_P(MenuLayout, TheGunsStandStaysOutOfTheMainView) {
    OpenMenu();
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    GameObject* stand = GameObject::Find("GunStand");
    ASSERT_NE(stand, nullptr);
    const auto meshes = stand->GetComponentsInChildren<MeshRenderer>();
    ASSERT_FALSE(meshes.empty());
    for (const MeshRenderer* mesh : meshes) {
        // The bounds start inside out, so the first corner sets all four of them.
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        bool behind = false;
        for (const Vector3& corner : Corners(*mesh)) {
            const Vector3 p = camera->WorldToScreenPoint(corner);
            behind = behind || p.z <= 0;
            left = std::min(left, p.x), right = std::max(right, p.x);
            bottom = std::min(bottom, p.y), top = std::max(top, p.y);
        }
        // A point at or behind the camera has no meaningful screen position, so one such corner
        // spoils the bounds and the mesh is passed over.
        if (behind) continue;
        // The rectangles overlap only if they do so on both axes. Touching an edge doesn't count:
        // at 540x960 a mesh whose left is exactly 540 is off the screen.
        const bool onScreen = right > 0 && left < float(GetParam().width) && top > 0 &&
                              bottom < float(GetParam().height);
        EXPECT_FALSE(onScreen) << mesh->gameObject()->GetName() << " spans x " << left << ".."
                               << right;
    }
}

// The reference phone, common tall phones (20:9, 19.5:9, 21:9), an older 16:9 one and a
// tablet's window.
INSTANTIATE_TEST_SUITE_P(Shapes, MenuLayout,
                         ::testing::Values(Shape{540, 960}, Shape{720, 1280}, Shape{1080, 2340},
                                           Shape{1080, 2400}, Shape{1440, 3200}, Shape{1080, 2520},
                                           Shape{1536, 2048}, Shape{1668, 2388}),
                         [](const auto& info) {
                             // Gives names such as 540x960. GoogleTest allows only letters, digits
                             // and underscores here and needs each name to be unique, so two equal
                             // shapes can't be listed.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace FlowTest
