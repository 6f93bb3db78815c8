#pragma once
// Starts the mobile analytics service: checks on the service's thread that it can run, tells the
// analytics logger whether it is ready, then starts push notifications.
#include <atomic>
#include <memory>

#include "core/DebugLogger.h"
#include "core/Singleton.h"
#include "platform/sdk/MobileAnalytics.h"

namespace Kelvo::Firebase {

class FirebaseManager : public Generics::Singleton<FirebaseManager> {
  public:
    using DependencyStatus = Sdk::DependencyStatus;

    static inline Common::DebugLogger DebugLogger{"", Common::DebugLogger::LoggingLevel::ErrorsOnly,
                                                  true};

    // The check has finished and reported the service available.
    bool IsReady() const;
    bool IsInitialized() const { return isInitialized; }
    void SetIsInitialized(bool value) { isInitialized = value; }
    bool IsCheckingDependency() const { return check->isCheckingDependency; }
    DependencyStatus Status() const { return check->dependencyStatus; }

    void Awake() override;
    void Init();

    static void Reflect(Engine::TypeBuilder& t);

  private:
    // Written by the check's completion on the service's thread, read on the main thread; shared
    // so that a completion arriving after this component is gone writes to live memory.
    struct Check {
        std::atomic<bool> isCheckingDependency{false};
        std::atomic<DependencyStatus> dependencyStatus{DependencyStatus::UnavailableOther};
    };

    bool isInitialized = false;
    bool isInitializing = false;
    std::shared_ptr<Check> check = std::make_shared<Check>();
};

}  // namespace Kelvo::Firebase
