/*
 * Connects the menu and level flow to the engine: one function registers the component types under
 * their names, the other gives level play its overlay actions as callbacks, so they can be run
 * without naming the overlay classes.
 */
#include "screens/FlowTypes.h"

#include "gameplay/GameManager.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/TypeRegistry.h"
#include "progress/CashText.h"
#include "progress/CharacterSelector.h"
#include "screens/BlackFade.h"
#include "screens/CharactersScreen.h"
#include "screens/LevelEndScreen.h"
#include "screens/LoadingScreen.h"
#include "screens/MainMenu.h"
#include "screens/MenuMusic.h"
#include "screens/ScreenTypes.h"
#include "screens/SplashScreen.h"

void RegisterFlowTypes() {
    using Engine::TypeRegistry;
    RegisterScreenTypes();
    TypeRegistry::Register<CashText>("CashText");
    TypeRegistry::Register<CharacterSelector>("CharacterSelector");
    TypeRegistry::Register<CharactersScreen>("CharactersScreen");
    TypeRegistry::Register<LevelEndScreen>("LevelEndScreen");
    TypeRegistry::Register<MainMenu>("MainMenu");
    TypeRegistry::Register<MenuMusic>("MenuMusic");
    TypeRegistry::Register<SplashScreen>("SplashScreen");
}

// Fills the LevelOverlays of the given Runtime. Installing again simply replaces both callbacks,
// which capture nothing and so depend on no object's lifetime.
void InstallLevelOverlays(Engine::Runtime& rt) {
    LevelOverlays& overlays = rt.Facility<LevelOverlays>();
    overlays.FadeOut = [](float duration) {
        Kelvo::Common::BlackFade::FadeOut(nullptr, duration, Engine::Ease::InOutSine);
    };
    overlays.HideLoading = [] { LoadingScreen::HideLoading(false); };
}
