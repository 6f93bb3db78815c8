/*
 * Turns recordings from JSON lines into a Recording and back. Reading goes from ReadRecording,
 * which loads the whole file, to ParseRecording, which takes one line at a time and stops at the
 * first bad one with a message that gives source and line number. Member does the type and range
 * checks there. Writing goes straight to the stream and tests nothing but the stream's state.
 */
#include "bot/Recording.h"

#include <fstream>
#include <sstream>
#include <type_traits>

#include "platform/engine/JsonMath.h"
#include "platform/json/JsonUtility.h"

namespace {

// The member `name` of a line as a T, or why not.
template <class T>
Engine::Result<T> Member(const Engine::Json& line, const char* name) {
    auto it = line.find(name);
    if (it == line.end()) return Engine::Failure{std::string("\"") + name + "\" is missing"};
    try {
        return Engine::JsonNumber<T>(*it);
    } catch (const Engine::Json::exception&) {
        // The message quotes the refused value as JSON: an "x" of true reads as "x" is true, not a
        // finite number.
        return Engine::Failure{std::string("\"") + name + "\" is " + it->dump() + ", not " +
                               (std::is_integral_v<T> ? "a whole number in range"
                                                      : "a finite number")};
    }
}

}  // namespace

Engine::Result<Recording> ParseRecording(std::string_view text, const std::string& source) {
    Recording rec;
    std::istringstream in{std::string(text)};
    std::string line;
    // Blank lines are skipped but still counted, so the number matches the one an editor shows.
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty()) continue;
        auto bad = [&](const std::string& why) {
            return Engine::Failure{source + ":" + std::to_string(number) + ": " + why};
        };
        auto parsed = Engine::JsonUtility::Parse(line);
        if (!parsed || !parsed.Value().is_object()) return bad("not a JSON object");
        const Engine::Json& v = parsed.Value();
        // A line with "level" sets the level, and the seed if it has one, and adds no tap. Text
        // without such a line keeps level 1 and no seed.
        if (v.contains("level")) {
            auto level = Member<int>(v, "level");
            if (!level) return bad(level.Error());
            if (level.Value() < 1) return bad("\"level\" counts from 1");
            rec.level = level.Value();
            if (v.contains("seed")) {
                auto seed = Member<uint32_t>(v, "seed");
                if (!seed) return bad(seed.Error());
                rec.seed = seed.Value();
            }
            continue;
        }
        auto frame = Member<long>(v, "frame");
        if (!frame) return bad(frame.Error());
        if (frame.Value() < 0) return bad("\"frame\" counts from 0");
        auto x = Member<float>(v, "x"), y = Member<float>(v, "y");
        if (!x) return bad(x.Error());
        if (!y) return bad(y.Error());
        RecordedTap tap;
        tap.frame = frame.Value();
        tap.point = {x.Value(), y.Value()};
        rec.taps.push_back(tap);
    }
    return rec;
}

Engine::Result<Recording> ReadRecording(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Engine::Failure{"cannot read " + path};
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) return Engine::Failure{"cannot read " + path};
    return ParseRecording(text.str(), path);
}

bool WriteRecording(std::ostream& out, int level, uint32_t seed,
                    const std::vector<RecordedTap>& taps) {
    out << Engine::JsonUtility::Dump({{"level", level}, {"seed", seed}}) << '\n';
    for (const auto& t : taps)
        out << Engine::JsonUtility::Dump({{"frame", t.frame}, {"x", t.point.x}, {"y", t.point.y}})
            << '\n';
    // A stream error sticks, so this one test covers the writes above too; the flush brings out
    // errors still hidden in the buffer.
    return static_cast<bool>(out.flush());
}
