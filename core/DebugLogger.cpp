/*
 * Puts the prefix before each message and hands it to the engine's log, after a level test that
 * errors skip. Levels are compared as numbers, so their order in the enum matters.
 */
#include "core/DebugLogger.h"

#include "platform/engine/Debug.h"

namespace Kelvo::Common {

DebugLogger::DebugLogger(std::string prefix, LoggingLevel logLevel, bool printCallStack)
    : Prefix(std::move(prefix)), LogLevel(logLevel), printCallStack(printCallStack) {}

bool DebugLogger::IsLoggingOn() const {
    return ForceEnabled || LogLevel > LoggingLevel::ErrorsOnly;
}

bool DebugLogger::PrintCallStack() const {
    return ForceEnabled || printCallStack || LogLevel == LoggingLevel::Full;
}

// The trace is collected only when asked for, so messages without one do not pay for it.
std::string DebugLogger::Tail(bool withStack) const {
    return withStack ? "\n\n" + Engine::Debug::StackTrace(3) : std::string();
}

void DebugLogger::Log(std::string_view message, const Engine::Object* context) const {
    // Returning here, before the text is joined, spares a suppressed message the cost of its
    // string and trace.
    if (!ForceEnabled && LogLevel < LoggingLevel::Informational) return;
    Engine::Debug::Log(Prefix + std::string(message) + Tail(PrintCallStack()), context);
}

void DebugLogger::LogWarning(std::string_view message, const Engine::Object* context) const {
    if (!ForceEnabled && LogLevel < LoggingLevel::Full) return;
    Engine::Debug::LogWarning(Prefix + std::string(message) + Tail(PrintCallStack()), context);
}

void DebugLogger::LogError(std::string_view message, const Engine::Object* context) const {
    // Errors are written at every level, always with the call stack.
    Engine::Debug::LogError(Prefix + std::string(message) + Tail(true), context);
}

}  // namespace Kelvo::Common
