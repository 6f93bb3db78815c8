// The humanoids of the shipped templates — the six playable characters, the enemy and the
// hostage — are each one piece: every mesh of the body overlaps another, so that no gap opens at
// a neck, a shoulder, a waist or a knee, standing or in any pose the animator gives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "app/Frame.h"
#include "app/GameTypes.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"
#include "platform/render/MeshRenderer.h"

using namespace Engine;

namespace {

constexpr float kTouch = 0.002f;  // parts closer than this count as meeting
constexpr int kGrid = 7;          // sample points per axis through each part

// Whether the point `p` (in the part's own space) lies within `slack` of the part's solid.
bool Inside(const MeshRenderer& m, Vector3 p, float slack) {
    switch (m.kind) {
        case MeshKind::Box:
        case MeshKind::Ramp:  // its box is close enough for a body's parts
            return glm::all(glm::lessThanEqual(glm::abs(p), m.size / 2.f + slack));
        case MeshKind::Sphere:
            return glm::length(p) <= m.radius + slack;
        case MeshKind::Cylinder:
            return glm::length(Vector2(p.x, p.z)) <= m.radius + slack &&
                   std::abs(p.y) <= m.height / 2 + slack;
        case MeshKind::Capsule: {
            const float c = std::max(m.height / 2 - m.radius, 0.f);
            return glm::length(Vector3(p.x, p.y - std::clamp(p.y, -c, c), p.z)) <= m.radius + slack;
        }
    }
    return false;
}

Vector3 HalfExtent(const MeshRenderer& m) {
    switch (m.kind) {
        case MeshKind::Box:
        case MeshKind::Ramp:
            return m.size / 2.f;
        case MeshKind::Sphere:
            return Vector3(m.radius);
        default:
            return {m.radius, std::max(m.height / 2, m.radius), m.radius};
    }
}

struct Part {
    const MeshRenderer* mesh;
    glm::mat4 toWorld, toLocal;
    std::vector<Vector3> points;  // world points inside the part
    Vector3 lo, hi;               // their bounds
};

Part Sample(const MeshRenderer& m) {
    Part part{&m, m.ModelMatrix(), glm::inverse(m.ModelMatrix()),
              {}, Vector3(1e9f),   Vector3(-1e9f)};
    const Vector3 h = HalfExtent(m);
    for (int i = 0; i < kGrid; ++i)
        for (int j = 0; j < kGrid; ++j)
            for (int k = 0; k < kGrid; ++k) {
                const Vector3 p = -h + 2.f * h * Vector3(i, j, k) / float(kGrid - 1);
                if (!Inside(m, p, 0)) continue;
                const Vector3 w(part.toWorld * glm::vec4(p, 1));
                part.points.push_back(w);
                part.lo = glm::min(part.lo, w);
                part.hi = glm::max(part.hi, w);
            }
    return part;
}

bool Meet(const Part& a, const Part& b) {
    if (glm::any(glm::greaterThan(a.lo, b.hi + 0.05f)) ||
        glm::any(glm::greaterThan(b.lo, a.hi + 0.05f)))
        return false;
    auto into = [](const Part& from, const Part& to) {
        return std::any_of(from.points.begin(), from.points.end(), [&](Vector3 w) {
            return Inside(*to.mesh, Vector3(to.toLocal * glm::vec4(w, 1)), kTouch);
        });
    };
    return into(a, b) || into(b, a);
}

// The names of the parts that are not joined to the body's largest piece.
std::vector<std::string> Loose(const GameObject& model) {
    std::vector<Part> parts;
    for (MeshRenderer* m : model.GetComponentsInChildren<MeshRenderer>())
        parts.push_back(Sample(*m));
    std::vector<size_t> root(parts.size());
    std::iota(root.begin(), root.end(), 0);
    std::function<size_t(size_t)> find = [&](size_t i) {
        return root[i] == i ? i : root[i] = find(root[i]);
    };
    for (size_t i = 0; i < parts.size(); ++i)
        for (size_t j = i + 1; j < parts.size(); ++j)
            if (find(i) != find(j) && Meet(parts[i], parts[j])) root[find(i)] = find(j);
    std::vector<size_t> size(parts.size(), 0);
    for (size_t i = 0; i < parts.size(); ++i)
        ++size[find(i)];
    const size_t body = std::max_element(size.begin(), size.end()) - size.begin();
    std::vector<std::string> loose;
    for (size_t i = 0; i < parts.size(); ++i)
        if (find(i) != body) {
            // Parts merged onto one object tell themselves apart by their order there.
            const GameObject* go = parts[i].mesh->gameObject();
            const auto on = go->GetComponents<MeshRenderer>();
            const auto at = std::find(on.begin(), on.end(), parts[i].mesh) - on.begin();
            loose.push_back(go->transform()->parent()->gameObject()->GetName() + "/" +
                            go->GetName() + " mesh " + std::to_string(at + 1));
        }
    return loose;
}

// Every object of a template's tree that holds a skeleton: the models of its characters.
void Models(const Json& node, std::vector<Json>& out) {
    if (!node.contains("children")) return;
    for (const Json& child : node["children"])
        if (child.value("name", "") == "Hips") {
            out.push_back(node);
            return;
        }
    for (const Json& child : node["children"])
        Models(child, out);
}

struct Pose {
    const char* name;
    std::function<void(Animator&)> set;
};

TEST(Bodies, EveryHumanoidIsOnePieceStandingRunningAndInItsActions) {
    App::RegisterGameTypes();
    Paths::SetAssets(std::string(TARNFELL_SOURCE_DIR) + "/assets");
    const Pose poses[] = {
        {"standing", [](Animator&) {}},
        {"running", [](Animator& a) { a.SetFloat("speed", 5); }},
        {"crouching", [](Animator& a) { a.SetBool("isCrouching", true); }},
        {"sliding",
         [](Animator& a) {
             a.SetFloat("speed", 5);
             a.SetBool("isSliding", true);
         }},
        {"in the air", [](Animator& a) { a.SetBool("isGrounded", false); }},
        {"aiming to the side", [](Animator& a) { a.SetBool("looking", true); }},
        {"prone", [](Animator& a) { a.SetBool("prone", true); }},
    };
    int models = 0;
    for (const char* path : {"Templates/Player", "Templates/Enemy", "Templates/Hostage"}) {
        App::HeadlessRuntime rt;
        auto prefab = Resources::Load<Prefab>(path);
        ASSERT_NE(prefab, nullptr) << path;
        std::vector<Json> found;
        Models(prefab->Document(), found);
        for (const Json& json : found)
            for (const Pose& pose : poses) {
                SCOPED_TRACE(std::string(path) + " " + json.value("name", "") + " " + pose.name);
                GameObject* rig = GameObject::Create("Rig");
                auto* animator = rig->AddComponent<Animator>();
                GameObject* model = Instantiate(Prefab(json, path), rig->transform());
                model->SetActive(true);  // a chooser shows one character at a time
                pose.set(*animator);
                // Through the ease into the pose and a whole run cycle, a look every few frames.
                for (int frame = 0; frame < 90; ++frame) {
                    rt.Step(1.f / 60);
                    if (frame >= 40 && frame % 5 == 0) {
                        const auto loose = Loose(*model);
                        EXPECT_TRUE(loose.empty()) << "frame " << frame << ": " << loose.front()
                                                   << " (and " << loose.size() - 1 << " more)";
                        if (!loose.empty()) break;
                    }
                }
                Object::Destroy(rig);
                rt.Step(1.f / 60);
            }
        models += static_cast<int>(found.size());
    }
    EXPECT_EQ(models, 8);  // six characters, the enemy and the hostage
}

}  // namespace
