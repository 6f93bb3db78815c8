/*
 * Runs a dependency check in the background and starts push notifications once it has succeeded.
 * Awake begins the check, whose completion stores the status, clears the checking flag and posts
 * Init to the main thread. Init does its work once: called during the check it polls, and it gives
 * up when the service is unavailable.
 */
#include "services/FirebaseManager.h"

#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/TypeRegistry.h"
#include "services/CloudMessaging.h"

namespace Kelvo::Firebase {

namespace {
constexpr float kInitPoll = 0.2f;
}  // namespace

bool FirebaseManager::IsReady() const {
    // The completion stores the status before it clears the flag, so whoever sees the flag cleared
    // also sees the new status.
    return !check->isCheckingDependency && check->dependencyStatus == DependencyStatus::Available;
}

void FirebaseManager::Awake() {
    Singleton::Awake();
    DebugLogger.Log("[FirebaseManager]::Awake : Checking Firebase dependencies.");
    // Set before the check starts, because the completion clears it on another thread; set
    // afterwards, it could undo that and stay true.
    check->isCheckingDependency = true;
    Engine::MainThreadQueue* queue = &Engine::Runtime::Current().dispatcher;
    Sdk::MobileAnalytics::CheckAndFixDependenciesAsync(
        [check = check, queue, self = Engine::Ref<FirebaseManager>(this)](DependencyStatus status) {
            check->dependencyStatus = status;
            // Logged before the check counts as finished: from then on the main thread may
            // change the logger.
            const std::string name(Sdk::ToString(status));
            if (status != DependencyStatus::Available)
                DebugLogger.LogError("[FirebaseManager]: Could not resolve all Firebase "
                                     "dependencies: " + name);
            else
                DebugLogger.Log("[FirebaseManager]: Firebase DependencyStatus = " + name + ".");
            check->isCheckingDependency = false;
            // Init belongs on the main thread. The manager may be gone when the queue gets to it,
            // hence the test of self.
            queue->Post([self] {
                if (self) self->Init();
            });
        });
}

void FirebaseManager::Init() {
    if (isInitialized || isInitializing) return;
    if (check->isCheckingDependency) {
        Invoke("Init", kInitPoll);
        return;
    }
    if (check->dependencyStatus != DependencyStatus::Available) {
        Engine::Debug::LogError("FirebaseManager::Init() : ## FIREBASE NOT AVAILABLE, Status: " +
                                std::string(Sdk::ToString(check->dependencyStatus)));
        return;
    }
    // Keeps a call made from within the start-up below from entering it again.
    isInitializing = true;
    DebugLogger.LogLevel = Common::DebugLogger::LoggingLevel::ErrorsOnly;
    DebugLogger.Log("[FirebaseManager]::Init()");
    CloudMessaging::Initialize();
    isInitialized = true;
    isInitializing = false;
}

void FirebaseManager::Reflect(Engine::TypeBuilder& t) {
    // Must match the name that Init passes to Invoke when it polls.
    t.Method("Init", &FirebaseManager::Init);
}

}  // namespace Kelvo::Firebase
