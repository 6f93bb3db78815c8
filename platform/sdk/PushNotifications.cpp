/*
 * Gives the app a subscription id that survives restarts. Initialize first looks for an id stored
 * under the same app id; failing that, it schedules work that generates one, writes it out and
 * then publishes it, and until then PushSubscriptionId answers nothing. The state is a facility of
 * the current runtime, and only the subscription id, which the worker writes, is guarded by the
 * mutex. A new delay matters only if set before Initialize does its scheduling.
 */
#include "platform/engine/Runtime.h"
#include "platform/sdk/PushNotifications.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <random>

#include "platform/engine/Debug.h"
#include "platform/engine/Paths.h"
#include "platform/engine/PrivateFiles.h"
#include "platform/sdk/ServiceThread.h"

namespace Sdk {

namespace fs = std::filesystem;

namespace {

struct PushService {
    explicit PushService(Engine::Runtime& rt) : thread(rt) {}
    PushNotifications::LogLevel alertLevel = PushNotifications::LogLevel::Warn;
    double delay = PushNotifications::kDefaultSubscriptionDelay;
    std::string appId;
    std::mutex mutex;  // the id is issued on the service's thread
    std::optional<std::string> subscriptionId;
    // Declared last so that it is destroyed first: its destructor joins the worker while the mutex
    // and the id, which scheduled work reaches by reference, still exist.
    ServiceThread thread;
};

PushService& PushState() {
    return Engine::Runtime::Current().Facility<PushService>();
}

fs::path StatePath() {
    return Engine::Paths::DataDir() / PushNotifications::kStateFile;
}

std::string NewId() {
    std::random_device device;
    std::mt19937_64 bits((uint64_t(device()) << 32) ^ device());
    uint64_t high = bits(), low = bits();
    // Clears bits 12 to 15 and sets them to 4, so the third group starts with 4; the next line
    // forces the top two bits to 10, so a fourth group drawn as f123 becomes b123.
    high = (high & ~0xF000ull) | 0x4000ull;                    // version 4
    low = (low & ~(3ull << 62)) | (2ull << 62);                // variant 1
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", unsigned(high >> 32),
                  unsigned((high >> 16) & 0xFFFF), unsigned(high & 0xFFFF), unsigned(low >> 48),
                  static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
    return text;
}

// The id kept for `appId` by an earlier run, if any.
std::optional<std::string> StoredId(const std::string& appId) {
    // Reads two whitespace-separated words, as Store writes them. A missing file fails the
    // extraction and counts as no id, as does one kept for another app.
    std::ifstream in(StatePath());
    std::string storedApp, storedId;
    if (!(in >> storedApp >> storedId) || storedApp != appId ||
        !PushNotifications::IsValidAppId(storedId))
        return std::nullopt;
    return storedId;
}

// Written whole to a temporary file and renamed over the old one.
void Store(const std::string& appId, const std::string& id) {
    std::error_code ec;
    Engine::CreatePrivateFolders(StatePath().parent_path());
    fs::path temp = StatePath();
    temp += ".tmp";
    fs::remove(temp, ec);  // made afresh, so that it is created private
    const int fd = Engine::OpenPrivateFile(temp, O_WRONLY | O_TRUNC);
    const bool written = fd >= 0 && Engine::WriteWhole(fd, appId + '\n' + id + '\n');
    if (fd >= 0) ::close(fd);
    // The rename is skipped here, so the previous state file stays as it was.
    if (!written) {
        Engine::Debug::LogError("[PushNotifications] Cannot keep the subscription in " +
                                temp.string());
        return;
    }
    fs::rename(temp, StatePath(), ec);
}

}  // namespace

void PushNotifications::SetAlertLevel(LogLevel level) {
    PushState().alertLevel = level;
}

PushNotifications::LogLevel PushNotifications::AlertLevel() {
    return PushState().alertLevel;
}

bool PushNotifications::IsValidAppId(std::string_view id) {
    if (id.size() != 36) return false;
    for (size_t i = 0; i < id.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // The cast matters: isxdigit is undefined for negative char values.
        if (dash ? id[i] != '-' : !std::isxdigit(static_cast<unsigned char>(id[i]))) return false;
    }
    return true;
}

bool PushNotifications::Initialize(std::string_view appId) {
    PushService& s = PushState();
    if (!IsValidAppId(appId)) {
        Engine::Debug::LogError(
            "[PushNotifications] Initialize: the app id is not a 36-character identifier of the "
            "8-4-4-4-12 hexadecimal form; push notifications stay off.");
        return false;
    }
    // Later calls with a valid id change nothing, even if that id differs from the first.
    if (!s.appId.empty()) return true;
    s.appId = std::string(appId);
    if (auto stored = StoredId(s.appId)) {
        std::lock_guard lock(s.mutex);
        s.subscriptionId = stored;
        return true;
    }
    // The app id is copied so that the worker need not read s.appId. Storing comes before locking,
    // which keeps file writes outside the mutex; if storing fails, the id still serves this run.
    s.thread.Schedule(s.delay, [&s, app = s.appId] {
        std::string id = NewId();
        Store(app, id);
        std::lock_guard lock(s.mutex);
        s.subscriptionId = id;
    });
    return true;
}

bool PushNotifications::IsInitialized() {
    return !PushState().appId.empty();
}

std::optional<std::string> PushNotifications::PushSubscriptionId() {
    PushService& s = PushState();
    std::lock_guard lock(s.mutex);
    return s.subscriptionId;
}

void PushNotifications::SetSubscriptionDelay(double seconds) {
    PushState().delay = seconds;
}

}  // namespace Sdk
