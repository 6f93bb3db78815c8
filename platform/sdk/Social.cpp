/*
 * Keeps two flags for the current Runtime, initialised and auto-log, and records the app events
 * that depend on them. Init goes to the service thread and back through the main-thread queue
 * before the first flag turns on. The install event needs both flags, so whichever turns on second
 * triggers it.
 */
#include "platform/engine/Runtime.h"
#include "platform/sdk/Social.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/engine/Debug.h"
#include "platform/engine/Paths.h"
#include "platform/engine/PrivateFiles.h"
#include "platform/sdk/EventLog.h"
#include "platform/sdk/ServiceThread.h"

namespace Sdk {

namespace fs = std::filesystem;

namespace {

struct Service {
    explicit Service(Engine::Runtime& rt) : queue(rt.dispatcher), thread(rt) {}
    bool initialized = false;
    bool autoLog = false;
    Engine::MainThreadQueue& queue;
    // Declared last so that it is destroyed first: its destructor joins the thread while the flags
    // above still exist.
    ServiceThread thread;
};

Service& S() {
    return Engine::Runtime::Current().Facility<Service>();
}

// The first launch of the app on this device (data folder), reported once.
void ReportInstallOnce() {
    const fs::path marker = Engine::Paths::DataDir() / Social::kInstallMarker;
    std::error_code ec;
    if (fs::exists(marker, ec)) return;
    Engine::CreatePrivateFolders(marker.parent_path());
    // The marker is created before the event is appended, so a process that dies in between loses
    // the report rather than repeating it on a later launch.
    const int fd = Engine::OpenPrivateFile(marker, O_WRONLY);
    if (fd < 0) return;  // cannot remember it: do not report it on every launch
    ::close(fd);
    EventLog::Append(Social::kService, "fb_mobile_app_install", nullptr);
}

}  // namespace

bool Social::IsInitialized() {
    return S().initialized;
}

void Social::Init(std::function<void()> onInitComplete) {
    Service& s = S();
    s.thread.Schedule(kInitLatency, [&s, done = std::move(onInitComplete)]() mutable {
        s.queue.Post([&s, done = std::move(done)] {
            s.initialized = true;
            if (s.autoLog) ReportInstallOnce();
            if (done) done();
        });
    });
}

void Social::ActivateApp() {
    if (!S().initialized) {
        Engine::Debug::LogError("[Social] ActivateApp: the service is not initialised yet.");
        return;
    }
    EventLog::Append(kService, "fb_mobile_activate_app", nullptr);
}

void Social::SetAutoLogAppEventsEnabled(bool enabled) {
    Service& s = S();
    s.autoLog = enabled;
    if (enabled && s.initialized) ReportInstallOnce();
}

bool Social::AutoLogAppEventsEnabled() {
    return S().autoLog;
}

}  // namespace Sdk
