/*
 * Turns each log call into one LogEntry and hands it to every registered sink, in the order they
 * were added, under a single mutex. The list starts with the stderr sink; log files and captures
 * join it through AddSink. That mutex is not recursive, so a sink must not log, or add or remove
 * sinks, from inside its Write. A capture has a second mutex of its own, because its entries are
 * also read outside the channel lock.
 */
#include "platform/engine/Debug.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <execinfo.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/engine/Object.h"

namespace Engine {

namespace {

const char* LevelTag(LogType type) {
    switch (type) {
        case LogType::Info:
            return "info";
        case LogType::Warning:
            return "warning";
        case LogType::Error:
            return "error";
    }
    return "?";
}

// An error "lost" with the context "Door" becomes "[error] lost  (Door)"; without a context the
// brackets are left out.
std::string Present(const LogEntry& e) {
    std::string line = "[";
    line += LevelTag(e.type);
    line += "] ";
    line += e.message;
    if (!e.context.empty()) line += "  (" + e.context + ")";
    return line;
}

class StderrSink : public LogSink {
  public:
    void Write(const LogEntry& e) override {
        // Levels compare by their enum values: with a minimum of Warning (1), Info (0) is dropped
        // and Error (2) is written. Both settings are read and changed under the channel mutex.
        if (quiet || e.type < minimum) return;
        std::fprintf(stderr, "%s\n", Present(e).c_str());
    }
    LogType minimum = LogType::Info;
    bool quiet = false;
};

class FileSink : public LogSink {
  public:
    explicit FileSink(const std::string& path) : out(path, std::ios::app) {}
    // The flush hands each line to the system at once, so a crash doesn't lose lines already
    // logged.
    void Write(const LogEntry& e) override { out << Present(e) << '\n' << std::flush; }
    std::ofstream out;
};

struct Channels {
    std::mutex mutex;
    // Must stay declared before `sinks`, which copies it during initialization. The typed pointer
    // lets the stderr setters reach its fields.
    std::shared_ptr<StderrSink> stderrSink = std::make_shared<StderrSink>();
    std::vector<std::shared_ptr<LogSink>> sinks{stderrSink};
};

Channels& State() {
    static Channels channels;
    return channels;
}

std::string ContextName(const Object* context) {
    // Runs before Write takes the mutex, so a GetName that logs does not deadlock.
    return context ? context->GetName() : "";
}

}  // namespace

void Debug::Write(LogType type, std::string_view message, std::string_view context) {
    // The entry owns copies of the text, and is built before locking to keep the locked part
    // short.
    LogEntry entry{type, std::string(message), std::string(context)};
    auto& s = State();
    std::lock_guard lock(s.mutex);
    for (auto& sink : s.sinks)
        sink->Write(entry);
}

void Debug::Log(std::string_view m) {
    Write(LogType::Info, m);
}
void Debug::Log(std::string_view m, const Object* c) {
    Write(LogType::Info, m, ContextName(c));
}
void Debug::LogWarning(std::string_view m) {
    Write(LogType::Warning, m);
}
void Debug::LogWarning(std::string_view m, const Object* c) {
    Write(LogType::Warning, m, ContextName(c));
}
void Debug::LogError(std::string_view m) {
    Write(LogType::Error, m);
}
void Debug::LogError(std::string_view m, const Object* c) {
    Write(LogType::Error, m, ContextName(c));
}

void Debug::AddSink(std::shared_ptr<LogSink> sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.push_back(std::move(sink));
}

void Debug::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Removes every registration of this sink; one that was not added changes nothing.
    s.sinks.erase(std::remove(s.sinks.begin(), s.sinks.end(), sink), s.sinks.end());
}

void Debug::SetStderrLevel(LogType minimum) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrSink->minimum = minimum;
}

void Debug::SetStderrQuiet(bool quiet) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrSink->quiet = quiet;
}

bool Debug::OpenLogFile(const std::string& path) {
    auto sink = std::make_shared<FileSink>(path);
    // A failed open shows in the stream's state, and the sink is then dropped without being
    // registered.
    if (!sink->out) return false;
    AddSink(std::move(sink));
    return true;
}

std::string Debug::StackTrace(int skipFrames) {
#ifdef __EMSCRIPTEN__
    // No execinfo in the browser: its own call stack, one frame a line.
    std::string stack(std::max(emscripten_get_callstack(EM_LOG_C_STACK, nullptr, 0), 0), '\0');
    if (!stack.empty()) emscripten_get_callstack(EM_LOG_C_STACK, stack.data(), stack.size());
    stack.resize(std::strlen(stack.c_str()));
    size_t start = 0;
    // Each turn moves past one newline: in "ab\ncd" the first goes from 0 to 3. With no newline
    // left, find gives npos, the min brings that to the last index, and `start` becomes the size,
    // so the result is empty.
    for (int i = 0; i < skipFrames && start < stack.size(); ++i)
        start = std::min(stack.find('\n', start), stack.size() - 1) + 1;
    return stack.substr(start);
#else
    // Frames beyond the 64 innermost are cut off.
    void* frames[64];
    int count = backtrace(frames, 64);
    char** symbols = backtrace_symbols(frames, count);
    std::string text;
    // A negative skip counts as 0, and one past the last frame gives an empty text.
    for (int i = std::max(skipFrames, 0); i < count; ++i) {
        text += symbols ? symbols[i] : "?";
        text += '\n';
    }
    // The array and its strings are one block, so a single free releases them; freeing null does
    // nothing.
    std::free(symbols);
    return text;
#endif
}

// ---- capture ----

struct LogCapture::Sink : LogSink {
    void Write(const LogEntry& e) override {
        std::lock_guard lock(mutex);
        entries.push_back(e);
    }
    mutable std::mutex mutex;
    std::vector<LogEntry> entries;
};

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) {
    Debug::AddSink(sink_);
}
LogCapture::~LogCapture() {
    // Waits for the channel mutex, so no Write to this sink is still running afterwards.
    Debug::RemoveSink(sink_);
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(sink_->mutex);
    return sink_->entries;
}

std::vector<std::string> LogCapture::Messages(LogType type) const {
    std::vector<std::string> out;
    // Entries returns a copy, so the loop holds no lock and misses messages logged meanwhile.
    for (const auto& e : Entries())
        if (e.type == type) out.push_back(e.message);
    return out;
}

int LogCapture::Count(std::string_view message) const {
    int n = 0;
    // Counts whole-message matches, unlike Contains, which looks for a part.
    for (const auto& e : Entries())
        n += e.message == message;
    return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& e : Entries())
        if (e.message.find(fragment) != std::string::npos) return true;
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(sink_->mutex);
    sink_->entries.clear();
}

}  // namespace Engine
