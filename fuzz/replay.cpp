// A recording as `replay` reads it; one that reads back is played for two seconds of the level
// it names, as the replay would play it.
#include "app/GameTypes.h"
#include "bot/Recording.h"
#include "fuzz/FuzzSupport.h"
#include "platform/engine/Runtime.h"
#include "gameplay/GameManager.h"

namespace {
int levels = 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Quiet();
    App::RegisterGameTypes();
    Engine::Runtime rt;
    if (LevelsList* list = LevelsList::Instance()) levels = int(list->LevelsPaths.size());
    if (levels == 0) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto rec = ParseRecording(Fuzz::AsText(data, size), "input");
    if (!rec || rec.Value().level > levels) return 0;
    RunOptions options;
    options.bot = false;
    options.taps = rec.Value().taps;
    options.seed = rec.Value().seed.value_or(options.seed);
    options.frameLimit = 120;
    (void)RunLevel(rec.Value().level - 1, options);
    return 0;
}
