/*
 * Runs the registration function of each module in turn, from the core and platform modules
 * through localisation, services, ads and gameplay to the flow, and then registers four types
 * directly. Nothing is returned or checked here, so a failure inside one of the calls would not
 * show at this point.
 */
#include "app/GameTypes.h"

#include "ads/AdsTypes.h"
#include "ads/Purchases.h"
#include "app/Gallery.h"
#include "app/ToolkitGallery.h"
#include "core/CoreTypes.h"
#include "gameplay/GameplayTypes.h"
#include "localisation/LocalisationTypes.h"
#include "platform/animation/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/camera/CameraRig.h"
#include "platform/gui/Gui.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdk/SdkTypes.h"
#include "screens/FlowTypes.h"
#include "services/ServicesTypes.h"

namespace App {

void RegisterGameTypes() {
    Kelvo::RegisterCoreTypes();
    Engine::RegisterRenderTypes();
    Engine::RegisterAudioTypes();
    Engine::RegisterPhysicsTypes();
    Engine::RegisterCameraTypes();
    Engine::RegisterAnimationTypes();
    Engine::RegisterGuiTypes();
    Kelvo::RegisterLocalisationTypes();
    Sdk::RegisterSdkTypes();
    Kelvo::RegisterServicesTypes();
    Kelvo::Ads::RegisterAdsTypes();
    RegisterGameplayTypes();
    RegisterFlowTypes();
    Kelvo::Ads::RegisterPurchasesTypes();
    // These four are registered one by one, with the name given as a plain string. Renaming the
    // class does not change that string.
    Engine::TypeRegistry::Register<GalleryController>("GalleryController");
    Engine::TypeRegistry::Register<SoundPage>("SoundPage");
    Engine::TypeRegistry::Register<ToolkitPage>("ToolkitPage");
    Engine::TypeRegistry::Register<PopupsPage>("PopupsPage");
}

}  // namespace App
