#pragma once
namespace Kelvo::Ads {

// Makes the advertising components loadable by name from scenes and templates.
void RegisterAdsTypes();

// Brings the ad services into the run when no scene carries them: the template
// "Templates/Ads/AdServices" (the ads manager, and the app-open manager with its unit ids),
// kept across scene loads. Does nothing when an ads manager exists already.
void StartAdServices();

}  // namespace Kelvo::Ads
