// Per-call cost of the right-to-left helpers on a settings-sized Arabic message and on the
// longest text of the translation table, and of a translation lookup.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/Frame.h"
#include "localisation/LanguageSelector.h"
#include "localisation/LocalisationTypes.h"
#include "localisation/StringExtension.h"
#include "localisation/Translation.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Runtime.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/Font.h"
#include "platform/text/TextShaper.h"
#include "platform/text/Utf.h"

namespace {

const std::string kSentence =
    "تعذر الاتصال بالخادم. يرجى التحقق من اتصالك بالإنترنت ثم المحاولة مرة أخرى، أو أعد تشغيل "
    "اللعبة إذا استمرت المشكلة لأكثر من دقيقة واحدة.";

const Engine::Font& BenchFont() {
    static Engine::Font font = [] {
        auto loaded = Engine::Font::LoadDefault();
        if (!loaded) {
            std::fprintf(stderr, "%s\n", loaded.Error().c_str());
            std::exit(1);
        }
        return std::move(loaded).Value();
    }();
    return font;
}

void BM_FixRtlLetters(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(Kelvo::Common::StringExtension::FixRtlLetters(kSentence));
    }
    state.counters["units"] = static_cast<double>(Engine::Utf8ToUtf16(kSentence).size());
}
BENCHMARK(BM_FixRtlLetters);

void BM_FixRtlLettersUtf16(benchmark::State& state) {
    const std::u16string text = Engine::Utf8ToUtf16(kSentence);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Kelvo::Common::StringExtension::FixRtlLetters(text));
    }
    state.counters["units"] = static_cast<double>(text.size());
}
BENCHMARK(BM_FixRtlLettersUtf16);

// A popup message: 400 px wide at 24 px, about five lines.
void BM_ConvertWrapped(benchmark::State& state) {
    const Engine::Font& font = BenchFont();
    const std::u16string text = Engine::Utf8ToUtf16(kSentence);
    std::u16string wrapped;
    for (auto _ : state) {
        wrapped = Engine::TextShaper::ConvertWrapped(text, 400, font, 24);
        benchmark::DoNotOptimize(wrapped);
    }
    state.counters["lines"] =
        static_cast<double>(std::count(wrapped.begin(), wrapped.end(), u'\n') + 1);
}
BENCHMARK(BM_ConvertWrapped);

// A long text of N words (the Arabic sentence repeated) wrapped at a width: 400 px gives many
// short lines, 10,000,000 px one line as long as the text. The cost should follow the text's
// length either way.
void BM_ConvertWrappedWords(benchmark::State& state) {
    const Engine::Font& font = BenchFont();
    const std::u16string sentence = Engine::Utf8ToUtf16(kSentence + " ");
    const auto wanted = static_cast<size_t>(state.range(0));
    const auto width = static_cast<float>(state.range(1));
    std::u16string text;
    size_t words = 0;
    while (words < wanted) {
        for (char16_t c : sentence) {
            text.push_back(c);
            if (c == u' ' && ++words == wanted) break;
        }
    }
    size_t lines = 0, units = 0;
    for (auto _ : state) {
        const std::u16string wrapped = Engine::TextShaper::ConvertWrapped(text, width, font, 24);
        lines = static_cast<size_t>(std::count(wrapped.begin(), wrapped.end(), u'\n')) + 1;
        units = wrapped.size();
        benchmark::DoNotOptimize(wrapped);
    }
    if (units < text.size() / 2) state.SkipWithError("the wrapped text lost its words");
    state.counters["words"] = static_cast<double>(words);
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_ConvertWrappedWords)
    ->ArgNames({"words", "width"})
    ->Args({1000, 400})
    ->Args({8000, 400})
    ->Args({1000, 10'000'000})
    ->Args({8000, 10'000'000})
    ->Unit(benchmark::kMillisecond);

// The longest Arabic text of the game's translation table, as the game stores it.
const std::string& LongestTranslation() {
    static const std::string longest = [] {
        const auto path = Engine::Paths::Resource("Translation.json");
        std::ifstream in(path);
        const auto doc = Engine::Json::parse(in, nullptr, false);
        if (doc.is_discarded() || !doc.contains("LocalizedWords")) {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            std::exit(1);
        }
        std::string best;
        for (const auto& entry : doc["LocalizedWords"]) {
            const std::string text = entry["Value"].value("Arabic", "");
            if (Engine::Utf8ToUtf16(text).size() > Engine::Utf8ToUtf16(best).size()) best = text;
        }
        return best;
    }();
    return longest;
}

void BM_FixRtlLettersLongestTranslation(benchmark::State& state) {
    const std::string& text = LongestTranslation();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Kelvo::Common::StringExtension::FixRtlLetters(text));
    }
    state.counters["units"] = static_cast<double>(Engine::Utf8ToUtf16(text).size());
}
BENCHMARK(BM_FixRtlLettersLongestTranslation);

// The same text wrapped for a full-width paragraph: 470 px at 20 px.
void BM_ConvertWrappedLongestTranslation(benchmark::State& state) {
    const Engine::Font& font = BenchFont();
    const std::u16string text = Engine::Utf8ToUtf16(LongestTranslation());
    std::u16string wrapped;
    for (auto _ : state) {
        wrapped = Engine::TextShaper::ConvertWrapped(text, 470, font, 20);
        benchmark::DoNotOptimize(wrapped);
    }
    state.counters["lines"] =
        static_cast<double>(std::count(wrapped.begin(), wrapped.end(), u'\n') + 1);
}
BENCHMARK(BM_ConvertWrappedLongestTranslation);

// A runtime and a preferences store of its own, in a temporary folder, for the lookups.
struct LookupWorld {
    LookupWorld() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bench-l10n-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::exit(1);
        dir = pattern;
        if (!Engine::PlayerPrefs::Open(dir / "prefs.sqlite")) std::exit(1);
        Kelvo::RegisterLocalisationTypes();
    }
    ~LookupWorld() {
        runtime.reset();
        Engine::PlayerPrefs::Close();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::unique_ptr<App::HeadlessRuntime> runtime = std::make_unique<App::HeadlessRuntime>();
};

// One toast text: the stored language read from the store, the lookup, and the shaping.
// Argument: 0 Arabic, 1 English.
void BM_TranslationGetFixed(benchmark::State& state) {
    LookupWorld world;
    Kelvo::LanguageSelector::SetSelectedLanguage(static_cast<int>(state.range(0)));
    if (!Kelvo::Translation::Instance()) {
        state.SkipWithError("no Translation asset");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(Kelvo::Translation::GetFixed("no-ads-available"));
    }
}
BENCHMARK(BM_TranslationGetFixed)->Arg(0)->Arg(1)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
