/*
 * Fades a graphic's renderer tint and builds the extra quads of mesh effects. A fade runs as a
 * tween on rendererColor_, whose address is the key for killing it when a new fade starts or the
 * graphic is destroyed. Shadow and Outline rebuild the quad list with the tinted copies first and
 * the source quads last, so the graphic is drawn over its effect.
 */
#include "platform/gui/Graphic.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/gui/Canvas.h"

namespace Engine::UI {

RectTransform* Graphic::rectTransform() const {
    // Null when the transform is not a rectangle, which is why HitTest checks it.
    return dynamic_cast<RectTransform*>(transform());
}

Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>();
}

bool Graphic::HitTest(Vector2 localPoint) const {
    RectTransform* rt = rectTransform();
    return rt && rt->rect().Contains(localPoint);
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    // An older fade would go on overwriting the colour set below.
    TweenManager::Kill(&rendererColor_);
    if (!useAlpha) target.a = rendererColor_.a;
    if (duration <= 0 || !Enabled() || !gameObject()->ActiveInHierarchy()) {
        rendererColor_ = target;
        return;
    }
    // The callbacks check a Ref instead of capturing a bare this.
    Ref<Graphic> self(this);
    Tween::To([self] { return self ? self->rendererColor_ : Color{}; },
              [self](Color c) {
                  if (self) self->rendererColor_ = c;
              },
              target, duration)
        .SetEase(Ease::Linear)
        .SetRealTime(ignoreTimeScale)
        .SetTarget(&rendererColor_)
        .SetAliveCheck([self] { return static_cast<bool>(self); });
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    Color target = rendererColor_;
    target.a = alpha;
    CrossFadeColor(target, duration, ignoreTimeScale, true);
}

void Graphic::OnDestroy() {
    TweenManager::Kill(&rendererColor_);
}

void Graphic::Reflect(TypeBuilder& t) {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
}

void Shadow::AppendCopy(const std::vector<LocalQuad>& source, std::vector<LocalQuad>& out,
                        Vector2 offset) const {
    // Source and out must be different vectors, since push_back may reallocate during the loop.
    for (const LocalQuad& q : source) {
        LocalQuad c = q;
        for (auto& p : c.pos)
            p += offset;
        c.color = effectColor;
        // An effect alpha of 0.5 over a quad alpha of 0.5 gives 0.25.
        if (useGraphicAlpha) c.color.a *= q.color.a;
        out.push_back(c);
    }
}

void Shadow::ModifyMesh(std::vector<LocalQuad>& quads) {
    std::vector<LocalQuad> out;
    out.reserve(quads.size() * 2);
    AppendCopy(quads, out, effectDistance);
    out.insert(out.end(), quads.begin(), quads.end());
    quads = std::move(out);
}

void Shadow::Reflect(TypeBuilder& t) {
    t.Field("effectColor", &Shadow::effectColor);
    t.Field("effectDistance", &Shadow::effectDistance);
    t.Field("useGraphicAlpha", &Shadow::useGraphicAlpha);
}

void Outline::ModifyMesh(std::vector<LocalQuad>& quads) {
    std::vector<LocalQuad> out;
    // Four copies plus the source quads.
    out.reserve(quads.size() * 5);
    Vector2 d = effectDistance;
    for (Vector2 offset :
         {Vector2(d.x, d.y), Vector2(d.x, -d.y), Vector2(-d.x, d.y), Vector2(-d.x, -d.y)})
        AppendCopy(quads, out, offset);
    out.insert(out.end(), quads.begin(), quads.end());
    quads = std::move(out);
}

void RectMask2D::Reflect(TypeBuilder&) {}

void Mask::Reflect(TypeBuilder& t) {
    t.Field("showMaskGraphic", &Mask::showMaskGraphic);
}

}  // namespace Engine::UI
