// Per-call cost of the right-to-left helpers on a settings-sized Arabic message.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "localisation/StringExtension.h"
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
}
BENCHMARK(BM_FixRtlLetters);

void BM_FixRtlLettersUtf16(benchmark::State& state) {
    const std::u16string text = Engine::Utf8ToUtf16(kSentence);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Kelvo::Common::StringExtension::FixRtlLetters(text));
    }
}
BENCHMARK(BM_FixRtlLettersUtf16);

// A popup message: 400 px wide at 24 px, about five lines.
void BM_ConvertWrapped(benchmark::State& state) {
    const Engine::Font& font = BenchFont();
    const std::u16string text = Engine::Utf8ToUtf16(kSentence);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Engine::TextShaper::ConvertWrapped(text, 400, font, 24));
    }
}
BENCHMARK(BM_ConvertWrapped);

}  // namespace
