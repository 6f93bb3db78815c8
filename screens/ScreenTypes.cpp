/*
 * Ties component classes to the names the type registry knows them by, after the UI types have
 * been registered by their own function. It ends by connecting the purchase code's failure notice
 * to the toast.
 */
#include "screens/ScreenTypes.h"

#include "ads/Purchases.h"
#include "platform/engine/TypeRegistry.h"
#include "screens/BackManager.h"
#include "screens/BlackFade.h"
#include "screens/CommonIcons.h"
#include "screens/LoadingScreen.h"
#include "screens/NotificationsUI.h"
#include "screens/NotifyUI.h"
#include "screens/PopupsUiController.h"
#include "screens/RewardPopup.h"
#include "screens/SafeArea.h"
#include "screens/SettingsPanel.h"
#include "screens/SmallWidgets.h"
#include "screens/SplashVideoPlayer.h"
#include "screens/StoreUI.h"
#include "screens/TranslatedText.h"
#include "ui/UiTypes.h"

void RegisterScreenTypes() {
    using Engine::TypeRegistry;
    Kelvo::RegisterUiTypes();
    // The string is the key and leaves out the namespace, so Kelvo::BackManager is found as
    // "BackManager". Renaming a class may leave its key alone, but changing the key breaks the
    // lookup for data that still holds the old name.
    TypeRegistry::Register<Kelvo::BackManager>("BackManager");
    TypeRegistry::Register<Kelvo::BackButton>("BackButton");
    TypeRegistry::Register<Kelvo::Common::BlackFade>("BlackFade");
    TypeRegistry::Register<LoadingScreen>("LoadingScreen");
    TypeRegistry::Register<NotifyUI>("NotifyUI");
    TypeRegistry::Register<SettingsPanel>("SettingsPanel");
    TypeRegistry::Register<StoreUI>("StoreUI");
    TypeRegistry::Register<RewardPopup>("RewardPopup");
    TypeRegistry::Register<SafeArea>("SafeArea");
    TypeRegistry::Register<UIItemSelector>("UIItemSelector");
    TypeRegistry::Register<IndexedObjectSelector>("IndexedObjectSelector");
    TypeRegistry::Register<ExtendedToggle>("ExtendedToggle");
    TypeRegistry::Register<Events>("Events");
    TypeRegistry::Register<TranslatedText>("TranslatedText");
    TypeRegistry::Register<Kelvo::Common::CommonIcons>("CommonIcons");
    TypeRegistry::Register<Kelvo::Common::NotificationsUI>("NotificationsUI");
    TypeRegistry::Register<Kelvo::Common::PopupsUiController>("PopupsUiController");
    TypeRegistry::Register<Kelvo::SplashVideoPlayer>("SplashVideoPlayer");
    // Passing the function in lets the purchase code raise a toast without naming the screen class
    // itself.
    Kelvo::Ads::SetFailureNotice(&NotifyUI::Show);
}
