#pragma once
// Small helpers of the level's effects and UI: a footstep sound bound to animation events, an
// effect that removes itself after a while, a spinning UI element, and a muzzle flash that goes
// out by itself, and effects that grow and fade.
#include <memory>
#include <utility>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Layers.h"

namespace Engine {
class MeshRenderer;
class RectTransform;
}  // namespace Engine

class FootStep : public Engine::Behaviour {
  public:
    std::shared_ptr<Engine::AudioClip> soundFootStep;
    float soundFootStepVolume = 0.5f;

    void Sound();

    static void Reflect(Engine::TypeBuilder& t);
};

class AutoDestroy : public Engine::Behaviour {
  public:
    bool onlyDisactive = false;
    float destroyAfterTime = 3;

    void Start() override;

    static void Reflect(Engine::TypeBuilder& t);

  private:
    Engine::Routine DestroyCo();
};

class Rotate : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::RectTransform> rectComponent;
    float Speed = 200;

    void Start() override;
    void Update() override;

    static void Reflect(Engine::TypeBuilder& t);
};

// A flash that shows for `duration` seconds of real time each time its object is activated (a
// gun restarts it by deactivating and activating it), then deactivates the object. With `inView`
// it stands in front of the main camera at `viewOffset` (camera space: x right, y up, z ahead),
// so a shot reads in whatever camera is live.
class MuzzleFlash : public Engine::Behaviour {
  public:
    float duration = 0.06f;
    bool inView = false;
    Engine::Vector3 viewOffset{0.3f, -0.32f, 0.9f};

    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;

    static void Reflect(Engine::TypeBuilder& t);

  private:
    float shown_ = 0;  // real seconds since it lit
    int flashes_ = 0;  // turns each flash a little, so repeated shots do not look stamped
};

// Grows and fades the meshes of an effect (explosions, blood, dust) over `duration` seconds, of
// real time with `realTime` so slow motion does not drag it out: the object's scale goes from
// `startScale` to `endScale` times its own, each mesh's alpha from `startAlpha` to `endAlpha`
// times its own. At the end it stays as it is (alpha 0: nothing shows), or with `hideWhenDone`
// deactivates its object, so that a pool can hand it out again; each enabling starts it over.
class Burst : public Engine::Behaviour {
  public:
    float duration = 0.5f;
    bool realTime = true;
    float startScale = 1, endScale = 1;
    float startAlpha = 1, endAlpha = 0;
    bool hideWhenDone = false;

    void OnEnable() override;
    void Update() override;

    static void Reflect(Engine::TypeBuilder& t);

  private:
    void Show(float progress);

    bool measured_ = false;  // the own scale and alphas are taken on the first enabling
    Engine::Vector3 baseScale_{1, 1, 1};
    std::vector<std::pair<Engine::Ref<Engine::MeshRenderer>, float>> meshes_;  // with own alpha
    float elapsed_ = 0;
};

// Throws an effect's child pieces (splinters, sparks, debris) out from its origin each time it is
// enabled: each flies off within `spread` degrees of the object's up (a struck surface's normal)
// at `speedMin` to `speedMax`, falls with `gravity` and tumbles up to `spin` degrees a second.
// In real time, like Burst. Directions come from a fixed hash of the piece and the burst, never
// from the engine's random numbers, so an effect changes nothing of a run.
class Scatter : public Engine::Behaviour {
  public:
    float speedMin = 1, speedMax = 3;
    float spread = 60;
    float gravity = 9.8f;
    float spin = 720;

    void OnEnable() override;
    void Update() override;

    static void Reflect(Engine::TypeBuilder& t);

  private:
    struct Piece {
        Engine::Ref<Engine::Transform> transform;
        Engine::Vector3 rest{0, 0, 0};
        Engine::Quaternion restRotation{1, 0, 0, 0};
        Engine::Vector3 velocity{0, 0, 0};  // in the object's space
        Engine::Vector3 axis{0, 1, 0};
        float turnRate = 0;
    };
    std::vector<Piece> pieces_;
    float elapsed_ = 0;
    unsigned bursts_ = 0;
};

// A shadow on the ground under its parent (a character): each frame it drops from the parent's
// position onto the nearest ground below, lying flat, and shrinks as the parent rises.
class BlobShadow : public Engine::Behaviour, Engine::TransformFollower {
  public:
    Engine::LayerMask groundLayers;
    float maxDrop = 6;  // higher above the ground than this, no shadow shows

    ~BlobShadow() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    static void Reflect(Engine::TypeBuilder& t);

  private:
    void TransformMoved() override;
    Engine::Vector3 placedFor_{1e30f, 0, 0};  // the parent position it was last placed for
    // Told of every move of the shadow or of one above it (its own placing aside): a character
    // standing still costs nothing.
    bool following_ = false;
    bool moved_ = true;
    bool placing_ = false;
};
