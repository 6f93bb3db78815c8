#pragma once
// A levelled logger with its own prefix, for services that log more or less as configured.
#include <string>
#include <string_view>

#include "platform/engine/Object.h"

namespace Kelvo::Common {

class DebugLogger {
  public:
    enum class LoggingLevel { ErrorsOnly = 0, Informational = 1, Full = 2 };

    std::string Prefix;
    LoggingLevel LogLevel = LoggingLevel::ErrorsOnly;
    bool printCallStack = false;

    // When set, every level is written and call stacks are always appended.
    static inline bool ForceEnabled = false;

    DebugLogger(std::string prefix, LoggingLevel logLevel, bool printCallStack);

    bool IsLoggingOn() const;
    bool PrintCallStack() const;

    void Log(std::string_view message, const Engine::Object* context = nullptr) const;
    void LogWarning(std::string_view message, const Engine::Object* context = nullptr) const;
    void LogError(std::string_view message, const Engine::Object* context = nullptr) const;

  private:
    std::string Tail(bool withStack) const;
};

}  // namespace Kelvo::Common
