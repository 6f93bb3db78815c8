#include "gameplay/EffectComponents.h"

#include "gameplay/SoundManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

using namespace Engine;

void FootStep::Reflect(TypeBuilder& t) {
    t.Field("soundFootStep", &FootStep::soundFootStep);
    t.Field("soundFootStepVolume", &FootStep::soundFootStepVolume);
    t.Method("Sound", &FootStep::Sound);
}

void FootStep::Sound() {
    SoundManager::PlaySfx(soundFootStep, soundFootStepVolume);
}

void AutoDestroy::Reflect(TypeBuilder& t) {
    t.Field("onlyDisactive", &AutoDestroy::onlyDisactive);
    t.Field("destroyAfterTime", &AutoDestroy::destroyAfterTime);
}

void AutoDestroy::Start() {
    StartCoroutine(DestroyCo(), "DestroyCo");
}

Routine AutoDestroy::DestroyCo() {
    co_await WaitForSeconds{destroyAfterTime};
    if (onlyDisactive)
        gameObject()->SetActive(false);
    else
        Object::Destroy(gameObject());
}

void Rotate::Reflect(TypeBuilder& t) {
    t.Field("Speed", &Rotate::Speed);
}

void Rotate::Start() {
    rectComponent = dynamic_cast<RectTransform*>(transform());
}

void Rotate::Update() {
    if (RectTransform* r = rectComponent.Get())
        r->localRotation =
            r->localRotation * Transform::FromEuler({0, 0, Speed * Time::deltaTime()});
}
