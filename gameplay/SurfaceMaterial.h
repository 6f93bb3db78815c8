#pragma once
// What a prop is made of, so that a missed shot leaves the impact its surface would: dust on
// earth, sand, stone and snow, sparks on metal, splinters on wood. The level data names it; a
// name outside the list is a level fault that `levels validate` reports (a shot on it falls back
// to the gun's plain impact).
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/ObjectTemplate.h"
#include "platform/engine/Component.h"

class SurfaceMaterial : public Engine::Behaviour {
  public:
    std::string material = "earth";

    static void Reflect(Engine::TypeBuilder& t);
};

// The names a level may give.
std::span<const std::string_view> KnownMaterials();
bool IsKnownMaterial(std::string_view material);

// The material of what a shot struck: that of the object or of the nearest parent that names
// one; empty when none does.
std::string_view MaterialOf(const Engine::GameObject* struck);

// The impact effect the gun leaves on one material.
struct MaterialImpact {
    std::string material;
    ObjectTemplate fx;

    static void Reflect(Engine::TypeBuilder& t);
};
