#include "ui/ProfanityFilter.h"

#include <unicode/unistr.h>
#include <unicode/uregex.h>
#include <unicode/uvernum.h>

#include <array>
#include <chrono>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SharedLibrary.h"

namespace Kelvo {

namespace {

// A runaway attempt (nested repeats over a long junk run) is stopped after this many steps of
// the match engine, each on the order of a millisecond, and counts as no match.
constexpr int32_t kMatchTimeLimit = 50;

#define TARNFELL_REGEX_FUNCTIONS(X) \
    X(uregex_open)                  \
    X(uregex_clone)                 \
    X(uregex_close)                 \
    X(uregex_setText)               \
    X(uregex_setTimeLimit)          \
    X(uregex_setRegion)             \
    X(uregex_useTransparentBounds)  \
    X(uregex_useAnchoringBounds)    \
    X(uregex_lookingAt)             \
    X(uregex_hitEnd)                \
    X(uregex_end)

// ICU's regular expressions live in its i18n library, which nothing else needs: it is opened
// when the lists are first compiled.
struct RegexLibrary {
    TARNFELL_REGEX_FUNCTIONS(TARNFELL_LIBRARY_MEMBER)
    std::string why;  // empty when the library and every function were found
};

constexpr const char* kIcuI18n = "libicui18n.so." TARNFELL_LIBRARY_SYMBOL(U_ICU_VERSION_MAJOR_NUM);

const RegexLibrary& Regex() {
    static const RegexLibrary regex = [] {  // thread-safe, once
        RegexLibrary r;
        Engine::SharedLibraries libraries;
#define TARNFELL_REGEX_FIND(name) r.name = TARNFELL_LIBRARY_FIND(libraries, kIcuI18n, name);
        TARNFELL_REGEX_FUNCTIONS(TARNFELL_REGEX_FIND)
#undef TARNFELL_REGEX_FIND
        r.why = libraries.Why("ICU's regular expressions");
        return r;
    }();
    return regex;
}

struct RegexCloser {
    void operator()(URegularExpression* regex) const { Regex().uregex_close(regex); }
};
using RegexPtr = std::unique_ptr<URegularExpression, RegexCloser>;

// A matcher of `pattern` over `text`, which it reads in place (keep it alive and unchanged),
// limited in time and seeing the whole text from each region; null when ICU refuses.
RegexPtr Matcher(const URegularExpression& pattern, const icu::UnicodeString& text) {
    const RegexLibrary& re = Regex();
    UErrorCode status = U_ZERO_ERROR;
    RegexPtr m(re.uregex_clone(&pattern, &status));
    if (U_FAILURE(status)) return nullptr;
    re.uregex_setText(m.get(), text.getBuffer(), text.length(), &status);
    re.uregex_setTimeLimit(m.get(), kMatchTimeLimit, &status);
    if (U_FAILURE(status)) return nullptr;
    return m;
}

// Whether `m` matches from `at` on. The region starts the attempt at `at`; transparent bounds let
// word boundaries and look-arounds see the text around it.
bool MatchesFrom(URegularExpression* m, int32_t at, int32_t length, UErrorCode& status) {
    const RegexLibrary& re = Regex();
    re.uregex_setRegion(m, at, length, &status);
    re.uregex_useTransparentBounds(m, true, &status);
    re.uregex_useAnchoringBounds(m, false, &status);
    return re.uregex_lookingAt(m, -1, &status);
}

const std::string kArabicRanges = "\u0600-\u06FF\u0750-\u077F\uFB50-\uFC3F\uFE70-\uFEFC";

enum ListId { Arabic, ArabicExact, Arabeezy, ArabeezyExact, English, Other, ListCount };
constexpr std::array<const char*, ListCount> kListNames = {
    "badWordsAr", "badWordsArExact", "badWordsArabeezy", "badWordsArabeezyExact",
    "badWordsEn", "badWordsOther"};

// Entries bounded by white space begin with this look-behind; the filter checks it itself (see
// Entry) instead of leaving it to the regex engine.
constexpr std::string_view kSpaceStart = R"((?<=(^|\s)))";

// A whole call (every position of one list) gives up after this long, on top of the engine's
// own per-attempt limit, so no text can keep the game waiting.
constexpr auto kCallBudget = std::chrono::milliseconds(250);

// A list behaves as the alternation of its entries, tried in list order at each position of the
// text, leftmost position first. It is matched entry by entry: at a position only the entries
// that can begin with the character there are tried, in list order, so the first that matches
// is the one the alternation would take. Tried as one alternation at every position, a
// 10,000-character text took over half a second.
struct Entry {
    bool spaceStart = false;  // begins with kSpaceStart, which is stripped from the pattern
    RegexPtr pattern;
};

struct List {
    std::vector<Entry> entries;
    // Which entries can begin with a character, found the first time the character is met.
    std::mutex mutex;
    std::unordered_map<UChar32, std::vector<int>> startingWith;
};

using Lists = std::array<List, ListCount>;

// True when the text is at its start or right after a white-space character, as \s counts them.
bool AtSpaceStart(const icu::UnicodeString& text, int32_t at) {
    if (at <= 0) return true;
    const UChar32 c = text.char32At(text.moveIndex32(at, -1));
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || (U_GET_GC_MASK(c) & U_GC_Z_MASK);
}

// Whether a match of the pattern can begin with `c`: matched against `c` alone, the engine either
// matches or runs into the end of the text wanting more. It is tried after nothing, after a
// space and after a letter, so word boundaries and text starts before `c` are allowed for.
bool CanBeginWith(const URegularExpression& pattern, UChar32 c) {
    for (const char16_t* before : {u"", u" ", u"x"}) {
        icu::UnicodeString text(before);
        const int32_t at = text.length();
        text.append(c);
        RegexPtr m = Matcher(pattern, text);
        if (!m) return true;
        UErrorCode status = U_ZERO_ERROR;
        if (MatchesFrom(m.get(), at, text.length(), status) || U_FAILURE(status)) return true;
        if (Regex().uregex_hitEnd(m.get(), &status) || U_FAILURE(status)) return true;
    }
    return false;
}

const std::vector<int>& EntriesStartingWith(List& list, UChar32 c) {
    std::lock_guard lock(list.mutex);
    auto [it, added] = list.startingWith.try_emplace(c);
    if (added)
        for (int i = 0; i < static_cast<int>(list.entries.size()); ++i)
            if (CanBeginWith(*list.entries[i].pattern, c)) it->second.push_back(i);
    return it->second;
}

void CompileList(const std::vector<std::string>& entries, const char* name, List& out) {
    for (size_t i = 0; i < entries.size(); ++i) {
        std::string_view e = entries[i];
        Entry entry;
        entry.spaceStart = e.substr(0, kSpaceStart.size()) == kSpaceStart;
        if (entry.spaceStart) e.remove_prefix(kSpaceStart.size());
        UParseError where{};
        UErrorCode status = U_ZERO_ERROR;
        const auto source = icu::UnicodeString::fromUTF8(
            icu::StringPiece(e.data(), static_cast<int32_t>(e.size())));
        entry.pattern.reset(
            Regex().uregex_open(source.getBuffer(), source.length(), 0, &where, &status));
        if (U_FAILURE(status)) {
            Engine::Debug::LogError(std::string("[ProfanityFilter]: entry ") +
                                    std::to_string(i + 1) + " of " + name + " does not compile (" +
                                    u_errorName(status) + "); the list matches nothing.");
            out.entries.clear();
            return;
        }
        out.entries.push_back(std::move(entry));
    }
}

// The compiled lists belong to the running engine, read from its assets on first use.
struct LoadedLists {
    Lists lists;
    std::once_flag once;
};

Lists& Load() {
    LoadedLists& loaded = Engine::Runtime::Current().Facility<LoadedLists>();
    Lists& lists = loaded.lists;
    std::call_once(loaded.once, [&lists] {
        if (!Regex().why.empty()) {
            Engine::Debug::LogError("[ProfanityFilter]: " + Regex().why + "; no word is filtered.");
            return;
        }
        auto json = Engine::Resources::ReadJson("Profanity-Lists");
        if (!json) {
            Engine::Debug::LogError("[ProfanityFilter]: " + json.Error() +
                                    "; no word is filtered.");
            return;
        }
        const auto& doc = json.Value();
        for (int i = 0; i < ListCount; ++i) {
            std::vector<std::string> entries;
            auto it = doc.is_object() ? doc.find(kListNames[i]) : doc.end();
            bool valid = it != doc.end() && it->is_array();
            if (valid)
                for (const auto& e : *it) {
                    if (!e.is_string()) {
                        valid = false;
                        break;
                    }
                    entries.push_back(e.get<std::string>());
                }
            if (!valid) {
                Engine::Debug::LogError(
                    std::string("[ProfanityFilter]: Profanity-Lists has no list "
                                "of texts under \"") +
                    kListNames[i] + "\"; it matches nothing.");
                continue;
            }
            CompileList(entries, kListNames[i], lists[i]);
        }
    });
    return lists;
}

// Finds the leftmost match of one list in one text.
class ListMatcher {
  public:
    ListMatcher(ListId id, const icu::UnicodeString& text)
        : id_(id), list_(Load()[id]), text_(text), deadline_(Clock::now() + kCallBudget) {
        matchers_.resize(list_.entries.size());
    }

    // The leftmost match starting at or after `from`; false when there is none, or when matching
    // ran out of time (reported once, and taken as no match).
    bool Find(int32_t from, int32_t& start, int32_t& end) {
        if (list_.entries.empty()) return false;
        for (int32_t at = from; at < text_.length() && !timedOut_; at = text_.moveIndex32(at, 1)) {
            const bool spaceStart = AtSpaceStart(text_, at);
            for (int i : EntriesStartingWith(list_, text_.char32At(at))) {
                if (list_.entries[i].spaceStart && !spaceStart) continue;
                if (LookingAt(i, at, end)) {
                    start = at;
                    return true;
                }
            }
            if (Clock::now() > deadline_) TimeOut();
        }
        return false;
    }
    bool TimedOut() const { return timedOut_; }

  private:
    using Clock = std::chrono::steady_clock;

    bool LookingAt(int entry, int32_t at, int32_t& end) {
        auto& m = matchers_[entry];
        if (!m) m = Matcher(*list_.entries[entry].pattern, text_);
        if (!m) return false;
        UErrorCode status = U_ZERO_ERROR;
        const bool found = MatchesFrom(m.get(), at, text_.length(), status);
        if (status == U_REGEX_TIME_OUT) TimeOut();
        if (!found || U_FAILURE(status)) return false;
        end = Regex().uregex_end(m.get(), 0, &status);
        return U_SUCCESS(status);
    }

    void TimeOut() {
        if (timedOut_) return;
        timedOut_ = true;
        Engine::Debug::LogWarning(std::string("[ProfanityFilter]: matching ") + kListNames[id_] +
                                  " took too long; the text is taken as clean for that list.");
    }

    ListId id_;
    List& list_;
    const icu::UnicodeString& text_;
    Clock::time_point deadline_;
    std::vector<RegexPtr> matchers_;
    bool timedOut_ = false;
};

icu::UnicodeString ToUnicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

bool Contains(ListId list, std::string_view text) {
    const auto unicode = ToUnicode(text);
    ListMatcher matcher(list, unicode);
    int32_t start, end;
    return matcher.Find(0, start, end);
}

std::string Replace(ListId list, std::string_view text) {
    const auto unicode = ToUnicode(text);
    ListMatcher matcher(list, unicode);
    icu::UnicodeString masked;
    int32_t at = 0, start, end;
    while (at <= unicode.length() && matcher.Find(at, start, end)) {
        masked.append(unicode, at, start - at).append(u"****", 4);
        at = end;
        if (end == start) {  // an empty match must not stall the scan
            at = unicode.moveIndex32(start, 1);
            masked.append(unicode, start, at - start);
        }
    }
    if (matcher.TimedOut()) return std::string(text);
    if (at < unicode.length()) masked.append(unicode, at, unicode.length() - at);
    std::string out;
    masked.toUTF8String(out);
    return out;
}

}  // namespace

const std::string ProfanityFilter::UNICODE_ARABIC = "[" + kArabicRanges + "]";
const std::string ProfanityFilter::UNICODE_TASHKEEL = "[\u0617-\u061A\u064B-\u0652]";
const std::string ProfanityFilter::UNICODE_SPECIAL_CHARS = "[^a-zA-Z0-9" + kArabicRanges + "]";

std::string ProfanityFilter::StripTashkeel(std::string_view originalString) {
    std::string out;
    out.reserve(originalString.size());
    // Every diacritic of the class is two bytes in UTF-8: 0xD8 0x97-0x9A or 0xD9 0x8B-0x92.
    for (size_t i = 0; i < originalString.size(); ++i) {
        const auto lead = static_cast<unsigned char>(originalString[i]);
        if (i + 1 < originalString.size()) {
            const auto next = static_cast<unsigned char>(originalString[i + 1]);
            if ((lead == 0xD8 && next >= 0x97 && next <= 0x9A) ||
                (lead == 0xD9 && next >= 0x8B && next <= 0x92)) {
                ++i;
                continue;
            }
        }
        out.push_back(originalString[i]);
    }
    return out;
}

bool ProfanityFilter::ContainsProfanity(std::string_view originalString) {
    const std::string text = StripTashkeel(originalString);
    for (int list = 0; list < ListCount; ++list)
        if (Contains(static_cast<ListId>(list), text)) return true;
    return false;
}

bool ProfanityFilter::ContainsProfanityArabic(std::string_view s) {
    return Contains(Arabic, s);
}
bool ProfanityFilter::ContainsProfanityArabicExact(std::string_view s) {
    return Contains(ArabicExact, s);
}
bool ProfanityFilter::ContainsProfanityArabeezy(std::string_view s) {
    return Contains(Arabeezy, s);
}
bool ProfanityFilter::ContainsProfanityArabeezyExact(std::string_view s) {
    return Contains(ArabeezyExact, s);
}
bool ProfanityFilter::ContainsProfanityEnglish(std::string_view s) {
    return Contains(English, s);
}
bool ProfanityFilter::ContainsProfanityOther(std::string_view s) {
    return Contains(Other, s);
}

std::string ProfanityFilter::ReplaceProfanity(std::optional<std::string_view> originalString) {
    if (!originalString || originalString->empty()) return "";
    std::string text = StripTashkeel(*originalString);
    for (int list = 0; list < ListCount; ++list)
        text = Replace(static_cast<ListId>(list), text);
    return text;
}

std::string ProfanityFilter::ReplaceProfanityArabic(std::string_view s) {
    return Replace(Arabic, s);
}
std::string ProfanityFilter::ReplaceProfanityArabicExact(std::string_view s) {
    return Replace(ArabicExact, s);
}
std::string ProfanityFilter::ReplaceProfanityArabeezy(std::string_view s) {
    return Replace(Arabeezy, s);
}
std::string ProfanityFilter::ReplaceProfanityArabeezyExact(std::string_view s) {
    return Replace(ArabeezyExact, s);
}
std::string ProfanityFilter::ReplaceProfanityEnglish(std::string_view s) {
    return Replace(English, s);
}
std::string ProfanityFilter::ReplaceProfanityOther(std::string_view s) {
    return Replace(Other, s);
}

}  // namespace Kelvo
