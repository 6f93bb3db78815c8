#include "platform/sdk/Sandbox.h"

#include "platform/sdk/AdMediationSandbox.h"
#include "platform/sdk/MobileAdsSandbox.h"
#include "platform/sdk/SandboxFile.h"

namespace Sdk {

Sandbox::Sandbox(Engine::Runtime& rt)
    : file_(SandboxFile::Read()), rt_(rt), viewing_(rt.Facility<Viewing>()) {
    ads_.Load(file_);
    mediation_ = std::make_shared<Sdk::AdMediationSandbox>(StandInParts{ads_, presenter_, viewing_}, rt);
    mobileAds_ = std::make_shared<Sdk::MobileAdsSandbox>(StandInParts{ads_, presenter_, viewing_}, rt);
}

Sandbox::~Sandbox() = default;

Sandbox& Sandbox::Current() {
    return Engine::Runtime::Current().Facility<Sandbox>();
}

void Sandbox::Step() {
    const bool covered = presenter_.Overlay() || mediation_->DebuggerShown();
    // The back key belongs to a show that covers the app, as it would to the advertisement's
    // own activity: it closes the show and never reaches the game behind it. A show asked for
    // and coming up this step is on top already: the key closes it once it is up, and the screen
    // beneath neither closes under it nor asks for another.
    bool closeOnceUp = false;
    if (presenter_.Busy() && rt_.input.TakeKeyDown(Engine::KeyCode::Escape)) {
        if (presenter_.Overlay())
            presenter_.Close();
        else
            closeOnceUp = true;
    } else if (mediation_->DebuggerShown() && rt_.input.TakeKeyDown(Engine::KeyCode::Escape)) {
        mediation_->CloseMediationDebugger();
    }
    presenter_.Update(rt_.time.unscaledTime, viewing_.viewer.load(), [this] { return GetLanguage(); });
    if (closeOnceUp) presenter_.Close();
    mediation_->Step();
    mobileAds_->Step();
    // A press made while a show or the debugger covered the app was theirs, even when it went
    // this very frame: it reaches nothing that lies beneath.
    if (covered && !presenter_.Overlay() && !mediation_->DebuggerShown()) rt_.input.UsePointer();
}

std::shared_ptr<AdMediation> AdMediation::Current() {
    Sandbox& s = Sandbox::Current();
    if (s.installedMediation_) return s.installedMediation_;
    return s.mediation_;
}

void AdMediation::Install(std::shared_ptr<AdMediation> service) {
    Sandbox::Current().installedMediation_ = std::move(service);
}

std::shared_ptr<MobileAds> MobileAds::Current() {
    Sandbox& s = Sandbox::Current();
    if (s.installedMobileAds_) return s.installedMobileAds_;
    return s.mobileAds_;
}

void MobileAds::Install(std::shared_ptr<MobileAds> service) {
    Sandbox::Current().installedMobileAds_ = std::move(service);
}

}  // namespace Sdk
