// The profanity filter on a 10,000-character chat log (mixed Arabic, Arabeezy and English, a few
// offensive words), beside the cost of compiling the lists, which the filter pays only once.
#include <benchmark/benchmark.h>
#include <unicode/regex.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Frame.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/text/Utf.h"
#include "ui/ProfanityFilter.h"

namespace {

// Whole lines are appended in turn, line i % 9 at step i, until the log holds at least 10,000
// UTF-16 units, so it ends at or just past that length. The text is static and built on the first
// call, which the benchmark makes before its timed loop.
const std::string& ChatLog() {
    static const std::string text = [] {
        const char* lines[] = {"good game everyone ",
                               "يا جماعة اللعبة حلوة ",
                               "yalla ya shabab ",
                               "that was close ",
                               "مرحبا بالجميع ",
                               "you idiot ",
                               "ya kalb ",
                               "nice shot ",
                               "يا غبي "};
        std::string t;
        // Length is counted in UTF-16 units because an Arabic letter takes two bytes in UTF-8 but
        // one unit here; counting bytes would stop the log short.
        for (int i = 0; Engine::Utf8ToUtf16(t).size() < 10000; ++i)
            t += lines[i % 9];
        return t;
    }();
    return text;
}

// Fails the run when the lists are missing: timing a filter that filters nothing is no figure.
// The lists are read into the runtime the benchmark makes.
void RequireLists() {
    // Calling the filter here, ahead of the timed loops, also means that whatever it sets up on
    // first use is done before timing starts.
    if (!Kelvo::ProfanityFilter::ContainsProfanity("you idiot")) {
        std::fprintf(stderr, "bench_profanity: the profanity lists did not load\n");
        std::exit(1);
    }
}

void BM_ContainsProfanityCleanText(benchmark::State& state) {
    App::HeadlessRuntime rt;
    RequireLists();
    std::string text;
    while (Engine::Utf8ToUtf16(text).size() < 10000)
        text += "good game everyone, يا جماعة اللعبة حلوة yalla ya shabab ";
    bool found = false;
    for (auto _ : state)
        benchmark::DoNotOptimize(found = Kelvo::ProfanityFilter::ContainsProfanity(text));
    if (found) state.SkipWithError("the clean text was flagged");
    state.counters["chars"] = static_cast<double>(Engine::Utf8ToUtf16(text).size());
}
BENCHMARK(BM_ContainsProfanityCleanText)->Unit(benchmark::kMillisecond);

void BM_ReplaceProfanityChatLog(benchmark::State& state) {
    App::HeadlessRuntime rt;
    RequireLists();
    const std::string& text = ChatLog();
    std::string masked;
    for (auto _ : state)
        benchmark::DoNotOptimize(masked = Kelvo::ProfanityFilter::ReplaceProfanity(text));
    size_t hits = 0;
    for (size_t at = masked.find("****"); at != std::string::npos; at = masked.find("****", at + 4))
        ++hits;
    if (hits == 0) state.SkipWithError("no word was masked");
    state.counters["chars"] = static_cast<double>(Engine::Utf8ToUtf16(text).size());
    state.counters["masked"] = static_cast<double>(hits);
}
BENCHMARK(BM_ReplaceProfanityChatLog)->Unit(benchmark::kMillisecond);

// What each call would cost if it compiled its lists again.
void BM_CompileEveryList(benchmark::State& state) {
    auto json = Engine::Resources::ReadJson("Profanity-Lists");
    if (!json) {
        state.SkipWithError("no Profanity-Lists asset");
        return;
    }
    std::vector<icu::UnicodeString> alternations;
    for (const auto& [name, entries] : json.Value().items()) {
        // The size is above 1 once an entry has been added, so the bar goes only between entries:
        // "ab" and "cd" give "(ab|cd)".
        std::string joined = "(";
        for (const auto& e : entries)
            joined += (joined.size() > 1 ? "|" : "") + e.get<std::string>();
        alternations.push_back(icu::UnicodeString::fromUTF8(joined + ")"));
    }
    for (auto _ : state)
        for (const auto& a : alternations) {
            UParseError where{};
            // The status starts afresh for each list, since ICU calls do nothing when handed a
            // status that already holds a failure.
            UErrorCode status = U_ZERO_ERROR;
            // The caller owns the compiled pattern, so freeing it is part of the time measured;
            // deleting null does nothing.
            delete icu::RegexPattern::compile(a, 0, where, status);
        }
    state.counters["lists"] = static_cast<double>(alternations.size());
}
BENCHMARK(BM_CompileEveryList)->Unit(benchmark::kMillisecond);

}  // namespace
