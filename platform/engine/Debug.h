#pragma once
// Log channels: information, warning and error. Messages go unchanged to every sink; a sink decides
// how to present them. Safe to call from any thread.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Object;

enum class LogType { Info = 0, Warning = 1, Error = 2 };

struct LogEntry {
    LogType type;
    std::string message;
    std::string context;  // name of the object the message concerns, if any
};

class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

class Debug {
  public:
    static void Log(std::string_view message);
    static void Log(std::string_view message, const Object* context);
    static void LogWarning(std::string_view message);
    static void LogWarning(std::string_view message, const Object* context);
    static void LogError(std::string_view message);
    static void LogError(std::string_view message, const Object* context);
    static void Write(LogType type, std::string_view message, std::string_view context = {});

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);

    // The stderr sink is on from the start; quiet tools raise its threshold.
    static void SetStderrLevel(LogType minimum);
    // Nothing at all on stderr while quiet (fuzzing runs the loaders thousands of times a second).
    static void SetStderrQuiet(bool quiet);
    // Appends every message to a file (--log-file). Returns false when the file cannot be opened.
    static bool OpenLogFile(const std::string& path);

    // The current call stack as text, one frame a line (used by levelled loggers).
    static std::string StackTrace(int skipFrames = 1);
};

// Collects messages while it lives; for tests.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    std::vector<std::string> Messages(LogType type) const;
    int Count(std::string_view message) const;
    bool Contains(std::string_view fragment) const;
    void Clear();

  private:
    struct Sink;
    std::shared_ptr<Sink> sink_;
};

}  // namespace Engine
