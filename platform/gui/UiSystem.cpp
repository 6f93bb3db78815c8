/*
 * Lays out the canvases and turns them into draw quads and raycast hits. PrepareFrame does the
 * shared work: it flattens each root canvas into a list of nodes, runs layout, derives matrices,
 * group settings and clips, and sorts the layers. Build walks that frame forwards to draw back to
 * front, while RaycastFrame walks it backwards to meet the topmost graphic first. GuiState carries
 * the canvas list, the glyph atlas and the last published positions from one call to the next.
 */
#include "platform/gui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneList.h"
#include "platform/engine/Screen.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/GuiState.h"
#include "platform/gui/Layout.h"
#include "platform/gui/RectLayout.h"

namespace Engine::UI {

namespace {

// One object of the flattened hierarchy. `parent` indexes Frame::nodes and is -1 for a root
// canvas; a parent stands before its children, so one forward pass can inherit from it. `clip` has
// meaning only while `clipped` is true and `clipEmpty` is false.
struct Node {
    GameObject* go;
    RectTransform* rect;
    int parent;
    glm::mat4 world;
    float alpha;
    bool interactable;
    bool blocks;
    bool raycast;
    bool clipped;
    bool clipEmpty;
    bool drawOwn;  // false under a mask that hides its own graphic
    Rect clip;
    int layer;
};

// A run of nodes sorted as one unit: a root canvas, or a nested canvas that overrides sorting.
// `nodes` holds indices into Frame::nodes in hierarchy order.
struct Layer {
    Canvas* canvas;
    int sortingOrder;
    std::vector<int> key;
    std::vector<int> nodes;
};

struct Frame {
    std::vector<Node> nodes;
    std::vector<Layer> layers;
};

// Scene order, then sibling indices from the root: the order a hierarchy lists objects in.
std::vector<int> HierarchyKey(GameObject* go) {
    std::vector<int> key;
    // The indices are gathered from the object up to the root and reversed at the end. In scene 0,
    // the second child of the third root gets {0, 2, 1}; its parent's key {0, 2} is a prefix and
    // so compares as smaller.
    for (Transform* t = go->transform(); t; t = t->parent())
        key.push_back(t->GetSiblingIndex());
    auto& scenes = Runtime::Current().Scenes();
    int sceneIndex = static_cast<int>(scenes.Loaded().size());  // kept objects list last
    for (size_t i = 0; i < scenes.Loaded().size(); ++i)
        if (scenes.Loaded()[i].get() == go->GetScene()) sceneIndex = static_cast<int>(i);
    key.push_back(sceneIndex);
    std::reverse(key.begin(), key.end());
    return key;
}

template <class T>
T* Enabled(GameObject* go) {
    for (auto& c : go->Components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->Enabled()) return t;
    return nullptr;
}

Rect ScreenBounds(const glm::mat4& m, const Rect& r) {
    // All four corners are transformed because rotation can make any of them the extreme one. A
    // 100 by 100 square turned by 45 degrees gives bounds of about 141 by 141.
    Vector2 lo(INFINITY), hi(-INFINITY);
    for (Vector2 p :
         {r.min(), Vector2(r.x + r.width, r.y), r.max(), Vector2(r.x, r.y + r.height)}) {
        Vector2 s(m * glm::vec4(p, 0, 1));
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Intersect(const Rect& a, const Rect& b, Rect& out) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width),
          y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that merely touch do not intersect: spans 0 to 10 and 10 to 20 give x0 = x1 = 10.
    // `out` is written only on success and after the inputs are read, so it may be the same object
    // as `a` or `b`, as Finish relies on.
    if (x1 <= x0 || y1 <= y0) return false;
    out = Rect{x0, y0, x1 - x0, y1 - y0};
    return true;
}

glm::mat4 LocalMatrixOf(const RectTransform* rt) {
    Vector2 p = rt->LocalPivotPosition();
    // Points are scaled first, then rotated, then moved, so both scale and rotation act about the
    // pivot.
    glm::mat4 m = glm::translate(glm::mat4(1), Vector3(p, rt->localPosition.value().z));
    m *= glm::mat4_cast(rt->localRotation);
    return glm::scale(m, rt->localScale);
}

// Takes positions code set through the Transform API into the anchored position, before layout
// groups get their say.
void Absorb(GuiState& gui, const std::vector<Node>& nodes, size_t first) {
    // Starts after the root canvas, whose position Finish neither writes nor publishes.
    for (size_t i = first + 1; i < nodes.size(); ++i) {
        RectTransform* rt = nodes[i].rect;
        Vector2 lp(rt->localPosition);
        auto it = gui.published.find(nodes[i].go->GetInstanceID());
        // Finish stores exactly the value it writes, so any difference means code has moved the
        // object since. An object not published yet counts as moved when its position is not zero.
        bool moved = it != gui.published.end() ? lp != it->second : lp != Vector2(0);
        // The bracket is the part of the pivot position that does not come from anchoredPosition.
        // With anchoredPosition 10 and a pivot at 110 that part is 100, so a position set to 150
        // gives an anchoredPosition of 50.
        if (moved) rt->anchoredPosition = lp - (rt->LocalPivotPosition() - rt->anchoredPosition);
    }
}

void RunLayout(const std::vector<Node>& nodes, size_t first) {
    auto calc = [&](bool horizontal) {
        // Nodes are listed parents first, so going backwards measures children before the parents
        // that add up their sizes.
        for (size_t i = nodes.size(); i-- > first;)
            for (auto& c : nodes[i].go->Components()) {
                auto* b = dynamic_cast<Behaviour*>(c.get());
                auto* e = dynamic_cast<ILayoutElement*>(c.get());
                if (!b || !e || !b->Enabled()) continue;
                if (horizontal)
                    e->CalculateLayoutInputHorizontal();
                else
                    e->CalculateLayoutInputVertical();
            }
    };
    auto set = [&](bool horizontal) {
        // Sizes are handed out from parents to children. On one object the size fitters run before
        // the layout groups, so a group arranges its children in the fitted size.
        for (size_t i = first; i < nodes.size(); ++i) {
            GameObject* go = nodes[i].go;
            for (auto& c : go->Components())
                if (auto* f = dynamic_cast<ContentSizeFitter*>(c.get()); f && f->Enabled()) {
                    if (horizontal)
                        f->SetLayoutHorizontal();
                    else
                        f->SetLayoutVertical();
                }
            for (auto& c : go->Components())
                if (auto* g = dynamic_cast<LayoutGroup*>(c.get()); g && g->Enabled()) {
                    if (horizontal)
                        g->SetLayoutHorizontal();
                    else
                        g->SetLayoutVertical();
                }
        }
    };
    // The horizontal passes must finish before the vertical ones start, because a height can
    // depend on the width: wrapped text reports its preferred height at its current width.
    calc(true);
    set(true);
    calc(false);
    set(false);
}

void Collect(GameObject* go, int parent, int layer, std::vector<Node>& nodes,
             std::vector<Layer>& layers) {
    auto* rt = dynamic_cast<RectTransform*>(go->transform());
    // Returning here leaves out the whole subtree, not just this object.
    if (!rt || !go->ActiveInHierarchy()) return;
    // The root already has its layer from PrepareFrame. A nested canvas opens a new one only when
    // it overrides sorting, and since `layer` is passed by value, its descendants join that layer
    // while its siblings keep the old one.
    if (parent >= 0)
        if (auto* c = Enabled<Canvas>(go); c && c->overrideSorting) {
            layers.push_back(Layer{c, c->sortingOrder, HierarchyKey(go), {}});
            layer = static_cast<int>(layers.size()) - 1;
        }
    Node n{};
    n.go = go;
    n.rect = rt;
    n.parent = parent;
    n.layer = layer;
    nodes.push_back(n);
    int self = static_cast<int>(nodes.size()) - 1;
    for (Transform* child : rt->Children())
        Collect(child->gameObject(), self, layer, nodes, layers);
}

// Matrices, group settings and clipping, from the root down (after layout).
void Finish(GuiState& gui, std::vector<Node>& nodes, size_t first, const Canvas& root) {
    for (size_t i = first; i < nodes.size(); ++i) {
        Node& n = nodes[i];
        const Node* p = n.parent >= 0 ? &nodes[n.parent] : nullptr;
        if (!p) {
            n.world = root.ScreenMatrix();
            n.alpha = 1;
            n.interactable = n.blocks = true;
            n.raycast = n.clipped = n.clipEmpty = false;
            n.drawOwn = true;
        } else {
            Vector2 lp = n.rect->LocalPivotPosition();
            n.rect->localPosition = Vector3(lp, n.rect->localPosition.value().z);
            // Recorded so that the next Absorb can tell this position from one set by code.
            gui.published[n.go->GetInstanceID()] = lp;
            n.world = p->world * LocalMatrixOf(n.rect);
            n.alpha = p->alpha;
            n.interactable = p->interactable;
            n.blocks = p->blocks;
            n.raycast = p->raycast;
            n.clipped = p->clipped;
            n.clipEmpty = p->clipEmpty;
            n.clip = p->clip;
            n.drawOwn = true;
        }
        if (auto* g = Enabled<CanvasGroup>(n.go)) {
            // Such a group replaces what was inherited; otherwise the values combine, so an alpha
            // of 0.5 inside another 0.5 gives 0.25, and one false flag is enough to switch the
            // subtree off.
            if (g->ignoreParentGroups) {
                n.alpha = g->alpha;
                n.interactable = g->interactable;
                n.blocks = g->blocksRaycasts;
            } else {
                n.alpha *= g->alpha;
                n.interactable = n.interactable && g->interactable;
                n.blocks = n.blocks && g->blocksRaycasts;
            }
        }
        if (Enabled<GraphicRaycaster>(n.go) && n.go->GetComponent<Canvas>()) n.raycast = true;
        auto* rectMask = Enabled<RectMask2D>(n.go);
        auto* mask = Enabled<Mask>(n.go);
        if (rectMask || mask) {
            // Both kinds of mask clip to the screen bounds of the rectangle, whatever its rotation
            // or the shape of its graphic. The clip covers this node as well as its descendants.
            Rect r = ScreenBounds(n.world, n.rect->rect());
            if (!n.clipped) {
                n.clipped = true;
                n.clip = r;
            } else if (!n.clipEmpty && !Intersect(n.clip, r, n.clip)) {
                // Once empty, a clip stays empty for the whole subtree, and `clip` keeps its last
                // value, which must not be read.
                n.clipEmpty = true;
            }
            if (r.width <= 0 || r.height <= 0) n.clipEmpty = true;
            // Hides only this node's graphic, since children start again with drawOwn true.
            // Raycasts do not look at drawOwn, so the hidden graphic can still be hit.
            if (mask && !mask->showMaskGraphic) n.drawOwn = false;
        }
    }
}

void Prune(GuiState& gui) {
    std::erase_if(gui.canvases, [](const Ref<Canvas>& c) { return !c; });
    long frame = Runtime::Current().time.frameCount;
    // Looking up each published id is left to one call in every 600 frames or more; null canvases
    // are dropped on each call.
    if (frame - gui.lastPrune < 600) return;
    gui.lastPrune = frame;
    Runtime& rt = Runtime::Current();
    std::erase_if(gui.published, [&](const auto& e) { return !rt.FindByInstanceId(e.first); });
}

Frame PrepareFrame() {
    GuiState& gui = Gui();
    Prune(gui);
    std::vector<Canvas*> roots;
    for (auto& ref : gui.canvases) {
        Canvas* c = ref.Get();
        if (c && c->Enabled() && c->gameObject()->ActiveInHierarchy() && c->isRootCanvas() &&
            c->rectTransform())
            roots.push_back(c);
    }
    Frame frame;
    for (Canvas* c : roots) {
        c->FitToScreen();
        size_t first = frame.nodes.size();
        // The layer is added before Collect runs, because its index is handed down to the nodes.
        frame.layers.push_back(Layer{c, c->sortingOrder, HierarchyKey(c->gameObject()), {}});
        Collect(c->gameObject(), -1, static_cast<int>(frame.layers.size()) - 1, frame.nodes,
                frame.layers);
        // The order matters: Absorb takes in moves made by code, layout may then override them,
        // and Finish writes the resulting positions and matrices that AfterLayout can see.
        Absorb(gui, frame.nodes, first);
        for (size_t i = first; i < frame.nodes.size(); ++i)
            for (auto* e : frame.nodes[i].go->GetComponents<ICanvasElement>())
                e->BeforeLayout();
        RunLayout(frame.nodes, first);
        Finish(gui, frame.nodes, first, *c);
        for (size_t i = first; i < frame.nodes.size(); ++i)
            for (auto* e : frame.nodes[i].go->GetComponents<ICanvasElement>())
                e->AfterLayout();
    }
    // This must come before the sort, because Node::layer is an index into the unsorted list and
    // no longer matches afterwards.
    for (size_t i = 0; i < frame.nodes.size(); ++i)
        frame.layers[frame.nodes[i].layer].nodes.push_back(static_cast<int>(i));
    // At equal sorting order the hierarchy decides, so a nested canvas comes after the canvas that
    // contains it and is drawn over it.
    std::stable_sort(frame.layers.begin(), frame.layers.end(), [](const Layer& a, const Layer& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.key < b.key;
    });
    return frame;
}

}  // namespace

void UiSystem::UpdateLayout() {
    (void)PrepareFrame();
}

GlyphAtlas& UiSystem::Atlas() {
    return Gui().atlas;
}

void UiSystem::Build(DrawList& out) {
    out.Clear();
    Frame frame = PrepareFrame();
    GuiState& gui = Gui();
    std::vector<LocalQuad> quads;
    for (const Layer& layer : frame.layers) {
        for (int index : layer.nodes) {
            const Node& n = frame.nodes[index];
            if (n.clipEmpty || !n.drawOwn || n.alpha <= 0) continue;
            for (auto* g : n.go->GetComponents<Graphic>()) {
                if (!g->Enabled()) continue;
                // Cleared for each graphic, so the mesh effects below change only that graphic's
                // quads. They run before the transform, in the node's local space.
                quads.clear();
                GraphicContext ctx{layer.canvas->scaleFactor(), &gui.atlas};
                g->PopulateQuads(quads, ctx);
                for (auto* e : n.go->GetComponents<BaseMeshEffect>())
                    if (e->Enabled()) e->ModifyMesh(quads);
                Color tint = g->canvasRendererColor();
                for (const LocalQuad& q : quads) {
                    UiQuad u;
                    Vector2 lo(INFINITY), hi(-INFINITY);
                    for (int k = 0; k < 4; ++k) {
                        u.corners[k] = Vector2(n.world * glm::vec4(q.pos[k], 0, 1));
                        u.uv[k] = q.uv[k];
                        lo = glm::min(lo, u.corners[k]);
                        hi = glm::max(hi, u.corners[k]);
                    }
                    // Alphas multiply: a quad at 1 with a tint of 0.5 in a group of 0.5 is drawn
                    // at 0.25.
                    u.color = Color{q.color.r * tint.r, q.color.g * tint.g, q.color.b * tint.b,
                                    q.color.a * tint.a * n.alpha};
                    if (u.color.a <= 0) continue;
                    u.texture = q.texture;
                    u.alphaOnly = q.alphaOnly;
                    if (n.clipped) {
                        Rect box{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, unused;
                        // A zero-size quad (a caret, a hairline) still counts when it is inside.
                        box.width = std::max(box.width, 1e-3f);
                        box.height = std::max(box.height, 1e-3f);
                        // Drops only quads whose bounds lie outside the clip; one that is partly
                        // inside is kept whole and carries the clip rectangle with it.
                        if (!Intersect(box, n.clip, unused)) continue;
                        u.clip = n.clip;
                    }
                    out.quads.push_back(u);
                }
            }
        }
    }
    // Runs after the loops, since populating quads can add glyphs to the atlas.
    gui.atlas.ApplyChanges();
}

void UiSystem::BuildWorldText(std::vector<WorldQuad>& out) {
    out.clear();
    GuiState& gui = Gui();
    for (WorldText* t : Runtime::Current().Facility<SceneList<WorldText>>().InOrder()) {
        const GameObject* o = t->gameObject();
        if (o && o->ActiveInHierarchy() && t->Enabled()) t->BuildQuads(gui.atlas, out);
    }
    gui.atlas.ApplyChanges();
}

namespace {

// Every raycast target under the point in a laid-out frame, topmost first; `first` stops at the
// first one.
void RaycastFrame(const Frame& frame, Vector2 screenPoint, bool first,
                  std::vector<RaycastResult>& results) {
    // Walks layers, nodes and graphics in the reverse of the order Build draws them, so the first
    // hit is the one on top.
    for (size_t l = frame.layers.size(); l-- > 0;) {
        const Layer& layer = frame.layers[l];
        for (size_t k = layer.nodes.size(); k-- > 0;) {
            const Node& n = frame.nodes[layer.nodes[k]];
            // Alpha plays no part here: a fully transparent graphic is skipped by Build but still
            // takes hits unless its group stops blocking raycasts.
            if (!n.raycast || !n.blocks || n.clipEmpty) continue;
            if (n.clipped && !n.clip.Contains(screenPoint)) continue;
            Vector2 local;
            if (!RectTransformUtility::ScreenToLocal(n.world, screenPoint, local)) continue;
            auto graphics = n.go->GetComponents<Graphic>();
            for (size_t g = graphics.size(); g-- > 0;) {
                Graphic* gr = graphics[g];
                if (!gr->Enabled() || !gr->raycastTarget || !gr->HitTest(local)) continue;
                // The depth reported is the node's position within its layer, so it compares only
                // between hits of the same layer.
                results.push_back(
                    RaycastResult{n.go, gr, layer.sortingOrder, static_cast<int>(k), screenPoint});
                if (first) return;
            }
        }
    }
}

}  // namespace

std::vector<RaycastResult> UiSystem::Raycast(Vector2 screenPoint) {
    std::vector<RaycastResult> results;
    // Prepares a fresh frame, so hits reflect the current hierarchy, at the cost of a full layout
    // for each call.
    RaycastFrame(PrepareFrame(), screenPoint, false, results);
    return results;
}

std::vector<GameObject*> UiSystem::TopmostAt(const std::vector<Vector2>& screenPoints) {
    // One frame serves all the points, which avoids a layout per point. The result has one entry
    // per point in the same order, null where nothing was hit.
    const Frame frame = PrepareFrame();
    std::vector<GameObject*> topmost;
    std::vector<RaycastResult> hit;
    for (Vector2 point : screenPoints) {
        hit.clear();
        RaycastFrame(frame, point, true, hit);
        topmost.push_back(hit.empty() ? nullptr : hit.front().gameObject);
    }
    return topmost;
}

}  // namespace Engine::UI
