/*
 * Runs connectivity checks as coroutines of one component and publishes the answer for the whole
 * runtime. Awake leads to Init, which subscribes to the checker's own change event and starts
 * checking, once or on a repeating timer. A check first asks the device for reachability, then
 * pings the next address until it answers or times out, and starts another check when that fails.
 * Announcements go through the runtime's dispatcher queue, while a caller can poll the task that
 * CheckConnectivity returns.
 */
#include "services/InternetChecker.h"

#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/sdk/Network.h"
#include "platform/sdk/Settings.h"

namespace Kelvo::Common {

namespace {

struct Published {
    explicit Published(Engine::Runtime&) {}
    BooleanCallback onInternetStateChange;
    bool isConnected = false;
    bool isCheckingForInternet = false;
};

Published& P() {
    return Engine::Runtime::Current().Facility<Published>();
}

const char* YesNo(bool value) {
    return value ? "True" : "False";
}

const char* StateName(bool connected) {
    return connected ? "Connected" : "Disconnected";
}

void Announce(bool connected) {
    P().onInternetStateChange.Invoke(connected);
}

}  // namespace

BooleanCallback& InternetChecker::OnInternetStateChange() {
    return P().onInternetStateChange;
}

bool InternetChecker::IsConnected() {
    return P().isConnected;
}

bool InternetChecker::IsCheckingForInternet() {
    return P().isCheckingForInternet;
}

void ConnectivitySettings::Reflect(Engine::TypeBuilder& t) {
    t.Field("PingAddresses", &ConnectivitySettings::PingAddresses);
}

InternetChecker::InternetChecker() {
    if (auto settings = Sdk::LoadSettings<ConnectivitySettings>(ConnectivitySettings::kResourcePath,
                                                                "[InternetChecker]:"))
        PingAddresses = settings->PingAddresses;
}

void InternetChecker::Awake() {
    Singleton::Awake();
    // A second checker is on its way out: it must not start checks of its own.
    if (Instance() != this) return;
    Init();
}

void InternetChecker::OnDestroy() {
    Singleton::OnDestroy();
    // The handler captures this and sits in a callback list that belongs to the runtime, so it has
    // to go before the component does. Zero means Init never added one.
    if (stateHandler) OnInternetStateChange().Remove(stateHandler);
    // The checks of the checker end with it.
    if (isInitialized) P().isCheckingForInternet = false;
}

void InternetChecker::Init() {
    if (isInitialized) return;
    debugLogger.LogLevel = LoggingLevel;
    debugLogger.Log(":Init()");
    // Leaving here keeps isInitialized false and starts no timer, so a later CheckConnectivity
    // runs Init again and logs the error again.
    if (PingAddresses.empty()) {
        debugLogger.LogError("<color=red> Fetal:</color> You need to add at least one address to "
                             "use in connectivity checks!");
        return;
    }
    stateHandler = OnInternetStateChange().Add([this](bool connected) {
        debugLogger.Log(std::string("OnInternetStateChange => new state: ") + StateName(connected));
        P().isCheckingForInternet = false;
        P().isConnected = connected;
    });
    // The timer finds its method by this text, which must match the name registered in Reflect.
    if (AutoCheckForConnectChanges)
        InvokeRepeating("CheckConnectivity", 0, AutoCheckInterval);
    else
        CheckConnectivity();
    isInitialized = true;
}

// The coroutine and the task share one optional: empty means still running. If the coroutine is
// stopped before it fills it, IsCompleted stays false.
InternetChecker::CheckTask InternetChecker::CheckConnectivity() {
    CheckTask task;
    StartCoroutine(CheckConnectivityCo(task.result_));
    return task;
}

Engine::Routine InternetChecker::CheckConnectivityCo(std::shared_ptr<std::optional<bool>> result) {
    if (!isInitialized) Init();
    debugLogger.Log(":CheckConnectivity()");
    // Without addresses there is nothing to check (Init has said so).
    if (PingAddresses.empty()) {
        *result = false;
        co_return;
    }
    // The index moves on after every ping, successful or not, and can stand one past the end: with
    // two addresses it goes 0, 1, 2, and 2 wraps to 0 here.
    if (pingAddressIndex >= int(PingAddresses.size())) pingAddressIndex = 0;
    Published& p = P();
    if (p.isCheckingForInternet) {
        debugLogger.Log("Check is already in-progress.. waiting for it to finish!");
        co_await Engine::WaitWhile([&p] { return p.isCheckingForInternet; });
        *result = p.isConnected;
        co_return;
    }
    p.isCheckingForInternet = true;
    const std::string address = PingAddresses[size_t(pingAddressIndex)];
    debugLogger.Log("Starting check using => [" + std::to_string(pingAddressIndex) + "]:" + address);
    auto& queue = Engine::Runtime::Current().dispatcher;

    if (Sdk::Network::Reachability() == Sdk::NetworkReachability::NotReachable) {
        // Repeated unreachable checks announce only once. isConnected is not written in this
        // branch; Init's handler sets it when the queue runs the announcement.
        if (lastCheck != 0) {
            lastCheck = 0;
            queue.Post([] { Announce(false); });
        }
        Latency = -1;
        debugLogger.Log("Internet is not available");
        p.isCheckingForInternet = false;
        *result = false;
        co_return;
    }

    debugLogger.Log("Ping...");
    // Kept by this check: a check that overlaps it cannot take its ping away.
    auto current = std::make_shared<Sdk::Ping>(address);
    ping = current;
    ++pingAddressIndex;
    // Unscaled: slow motion in the game must not stretch a network time-out.
    pingStartTime = Engine::Time::unscaledTime();
    const double start = pingStartTime;
    bool timedOut = false;
    // isDone is asked first, so a ping that finishes in the very frame the limit passes still
    // counts as an answer.
    co_await Engine::WaitUntil([&] {
        if (current->isDone()) return true;
        timedOut = Engine::Time::unscaledTime() - start > ConnectionTimeout;
        return timedOut;
    });
    debugLogger.Log(std::string("Ping result -> timeOut: ") + YesNo(timedOut) +
                    ", ping.isDone: " + YesNo(current->isDone()) +
                    ", ping.time: " + std::to_string(current->time()) + ".");
    // A finished ping must also report a positive time: done with 23 is connected, done with 0 or
    // -1 is not.
    p.isConnected = !timedOut && current->isDone() && current->time() > 0;
    Latency = current->time();
    debugLogger.Log(std::string("Result -> ") + StateName(p.isConnected) +
                    ", Latency: " + std::to_string(Latency) + ".");
    if (lastCheck != 1) {
        lastCheck = 1;
        queue.Post([] { Announce(P().isConnected); });
    }
    // The member may already hold a later check's ping, which must stay.
    if (ping == current) ping.reset();
    current.reset();
    // Cleared before the retry below, which would otherwise take the branch that waits for a
    // running check.
    p.isCheckingForInternet = false;
    if (!p.isConnected) {
        // The retry's own task is dropped, so the caller's task ends false even if the next
        // address answers.
        CheckConnectivity();  // the next address, at once
        *result = false;
        co_return;
    }
    *result = true;
}

void InternetChecker::Reflect(Engine::TypeBuilder& t) {
    t.Field("PingAddresses", &InternetChecker::PingAddresses);
    t.Field("ConnectionTimeout", &InternetChecker::ConnectionTimeout);
    t.Field("AutoCheckForConnectChanges", &InternetChecker::AutoCheckForConnectChanges);
    t.Field("AutoCheckInterval", &InternetChecker::AutoCheckInterval);
    t.Method("CheckConnectivity", &InternetChecker::CheckConnectivityByName);
}

}  // namespace Kelvo::Common
