/*
 * Ties each level-play component class to the text name that scene and template data use for it,
 * then registers the levels list as a data asset. The registrations don't depend on one another
 * here, but they have to run before data naming these types is loaded.
 */
#include "gameplay/GameplayTypes.h"

#include "gameplay/ActionTrigger.h"
#include "gameplay/BodyHitBox.h"
#include "gameplay/EffectComponents.h"
#include "gameplay/EnemyController.h"
#include "gameplay/ExplosionBarrel.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameplayUI.h"
#include "gameplay/Hostage.h"
#include "gameplay/LevelPace.h"
#include "gameplay/PlayerController.h"
#include "gameplay/PlayerGun.h"
#include "gameplay/SightTutorial.h"
#include "gameplay/SoundManager.h"
#include "gameplay/SurfaceMaterial.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"

void RegisterGameplayTypes() {
    using Engine::TypeRegistry;
    // The string is the lookup key, not the C++ name: a class can be renamed freely while its
    // string stays, but a changed string no longer matches data saved under the old one.
    TypeRegistry::Register<GameManager>("GameManager");
    TypeRegistry::Register<PlayerController>("PlayerController");
    TypeRegistry::Register<ActionTrigger>("ActionTrigger");
    TypeRegistry::Register<CameraRigController>("CameraRigController");
    TypeRegistry::Register<LevelPace>("LevelPace");
    TypeRegistry::Register<SightTutorial>("SightTutorial");
    TypeRegistry::Register<PlayerGun>("PlayerGun");
    TypeRegistry::Register<GunCursorUI>("GunCursorUI");
    TypeRegistry::Register<UIBulletHolder>("UIBulletHolder");
    TypeRegistry::Register<EnemyController>("EnemyController");
    TypeRegistry::Register<Hostage>("Hostage");
    TypeRegistry::Register<ExplosionBarrel>("ExplosionBarrel");
    TypeRegistry::Register<GameplayUI>("GameplayUI");
    TypeRegistry::Register<SoundManager>("SoundManager");
    TypeRegistry::Register<FootStep>("FootStep");
    TypeRegistry::Register<AutoDestroy>("AutoDestroy");
    TypeRegistry::Register<Rotate>("Rotate");
    TypeRegistry::Register<MuzzleFlash>("MuzzleFlash");
    TypeRegistry::Register<BodyHitBox>("BodyHitBox");
    TypeRegistry::Register<Burst>("Burst");
    TypeRegistry::Register<BlobShadow>("BlobShadow");
    TypeRegistry::Register<Scatter>("Scatter");
    TypeRegistry::Register<SurfaceMaterial>("SurfaceMaterial");
    // LevelsList is a data asset, not a component, so it goes to Resources instead of the
    // TypeRegistry.
    Engine::Resources::RegisterDataAsset<LevelsList>();
}
