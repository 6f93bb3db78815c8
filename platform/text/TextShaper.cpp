#include "platform/text/TextShaper.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ushape.h>
#include <unicode/utext.h>

#include <climits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/text/Font.h"
#include "platform/text/Utf.h"

namespace Engine {

namespace {

using Options = TextShaper::Options;

// Text longer than this is far beyond any UI string and is passed through unshaped rather than
// risking ICU's 32-bit lengths.
constexpr size_t kMaxLength = INT32_MAX / 4;

// Arabic diacritics, as dropped when tashkeel is not shown. The spacing presentation forms of
// the marks go too; those drawn on a tatweel keep the tatweel so the word keeps its length.
bool IsTashkeel(char16_t c) {
    return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
           (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) ||
           (c >= 0x06E7 && c <= 0x06E8) || (c >= 0x06EA && c <= 0x06ED) ||
           (c >= 0x08D3 && c <= 0x08E1) || (c >= 0x08E3 && c <= 0x08FF) ||
           (c >= 0xFC5E && c <= 0xFC63) || c == 0xFE70 || c == 0xFE72 || c == 0xFE74 ||
           c == 0xFE76 || c == 0xFE78 || c == 0xFE7A || c == 0xFE7C || c == 0xFE7E;
}
bool IsTatweelWithTashkeel(char16_t c) {
    return c == 0xFE71 || c == 0xFE77 || c == 0xFE79 || c == 0xFE7B || c == 0xFE7D || c == 0xFE7F;
}

bool IsParagraphSeparator(char16_t c) {
    return c == u'\n' || c == u'\r' || (c >= 0x1C && c <= 0x1E) || c == 0x85 || c == 0x2028 ||
           c == 0x2029;
}

bool IsSpace(char16_t c) {
    return u_isUWhiteSpace(c) && !IsParagraphSeparator(c);
}

// Nothing in the text needs shaping or reordering when it is below the Hebrew block and laid out
// left to right: the common case of English UI text.
bool IsPlainLeftToRight(std::u16string_view text, UBiDiLevel level) {
    if (level != 0) return false;
    for (char16_t c : text) {
        if (c >= 0x0590) return false;
    }
    return true;
}

std::u16string Normalized(std::u16string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return std::u16string(text);
    // Read-only alias: no copy unless normalisation changes something.
    const icu::UnicodeString alias(false, text.data(), static_cast<int32_t>(text.size()));
    if (nfc->isNormalized(alias, status) || U_FAILURE(status)) return std::u16string(text);
    status = U_ZERO_ERROR;
    icu::UnicodeString composed = nfc->normalize(alias, status);
    if (U_FAILURE(status)) return std::u16string(text);
    return std::u16string(composed.getBuffer(), static_cast<size_t>(composed.length()));
}

std::u16string Prepared(std::u16string_view text, const Options& options) {
    // Composed text first, so that an alef followed by a combining hamza becomes one letter
    // before the marks are dropped.
    std::u16string composed = Normalized(text);
    if (options.ShowTashkeel) return composed;
    std::u16string out;
    out.reserve(composed.size());
    for (char16_t c : composed) {
        if (IsTatweelWithTashkeel(c)) {
            out.push_back(0x0640);
        } else if (!IsTashkeel(c)) {
            out.push_back(c);
        }
    }
    return out;
}

// One call of u_shapeArabic; the input is returned unchanged if ICU refuses it.
std::u16string Shape(std::u16string_view text, uint32_t flags) {
    if (text.empty()) return {};
    const auto length = static_cast<int32_t>(text.size());
    std::u16string out(text.size(), u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t written = u_shapeArabic(text.data(), length, out.data(), length, flags, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.assign(static_cast<size_t>(written), u'\0');
        status = U_ZERO_ERROR;
        written = u_shapeArabic(text.data(), length, out.data(), written, flags, &status);
    }
    if (U_FAILURE(status)) return std::u16string(text);
    out.resize(static_cast<size_t>(written));
    return out;
}

struct BidiCloser {
    void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};

// One bidi object per thread, reused so that its buffers are allocated once.
UBiDi* ThreadBidi() {
    thread_local std::unique_ptr<UBiDi, BidiCloser> bidi(ubidi_open());
    return bidi.get();
}

UBiDiLevel ParagraphLevel(std::u16string_view paragraph, const Options& options) {
    if (options.LeftToRightContext) return 0;
    UBiDiDirection direction =
        ubidi_getBaseDirection(paragraph.data(), static_cast<int32_t>(paragraph.size()));
    return direction == UBIDI_LTR ? 0 : 1;
}

// Letters joined, then the line in visual order with mirrored brackets and without the
// invisible direction controls. Marks stay after their base letter, where a left-to-right glyph
// run expects them.
std::u16string DisplayLine(std::u16string_view line, UBiDiLevel level) {
    if (line.empty()) return {};
    if (IsPlainLeftToRight(line, level)) return std::u16string(line);
    const std::u16string shaped = Shape(
        line, U_SHAPE_LETTERS_SHAPE | U_SHAPE_LENGTH_GROW_SHRINK | U_SHAPE_TEXT_DIRECTION_LOGICAL);
    UBiDi* bidi = ThreadBidi();
    if (!bidi || shaped.empty()) return shaped;
    UErrorCode status = U_ZERO_ERROR;
    ubidi_setPara(bidi, shaped.data(), static_cast<int32_t>(shaped.size()), level, nullptr,
                  &status);
    if (U_FAILURE(status)) return shaped;
    std::u16string out(shaped.size(), u'\0');
    int32_t written = ubidi_writeReordered(
        bidi, out.data(), static_cast<int32_t>(out.size()),
        UBIDI_DO_MIRRORING | UBIDI_KEEP_BASE_COMBINING | UBIDI_REMOVE_BIDI_CONTROLS, &status);
    if (U_FAILURE(status)) return shaped;
    out.resize(static_cast<size_t>(written));
    return out;
}

std::u16string ShapedDigits(std::u16string_view paragraph, const Options& options) {
    if (options.DigitMode != TextShaper::Digits::ContextDependent) return std::u16string(paragraph);
    const uint32_t context = options.LeftToRightContext ? U_SHAPE_DIGITS_ALEN2AN_INIT_LR
                                                        : U_SHAPE_DIGITS_ALEN2AN_INIT_AL;
    return Shape(paragraph, context | U_SHAPE_DIGIT_TYPE_AN | U_SHAPE_TEXT_DIRECTION_LOGICAL);
}

size_t TrimmedEnd(std::u16string_view text, size_t begin, size_t end) {
    while (end > begin && IsSpace(text[end - 1]))
        --end;
    return end;
}

struct BreakIteratorDeleter {
    void operator()(icu::BreakIterator* it) const { delete it; }
};
using BreakIteratorPtr = std::unique_ptr<icu::BreakIterator, BreakIteratorDeleter>;

// Building break rules is slow, so each thread clones its own pair once.
icu::BreakIterator* ThreadBreaker(bool lines) {
    thread_local BreakIteratorPtr lineBreaker;
    thread_local BreakIteratorPtr characterBreaker;
    BreakIteratorPtr& slot = lines ? lineBreaker : characterBreaker;
    if (!slot) {
        UErrorCode status = U_ZERO_ERROR;
        slot.reset(
            lines ? icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status)
                  : icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) slot.reset();
    }
    return slot.get();
}

// Walks the boundaries of a text after position 0, up to and including its end, on demand.
class BoundaryWalk {
  public:
    BoundaryWalk(icu::BreakIterator* breaker, std::u16string_view text)
        : breaker_(breaker), length_(static_cast<int32_t>(text.size())) {
        UErrorCode status = U_ZERO_ERROR;
        utext_ = breaker_ ? utext_openUChars(nullptr, text.data(), length_, &status) : nullptr;
        if (utext_ && U_SUCCESS(status)) breaker_->setText(utext_, status);
        // The iterator keeps a shallow clone that still points at `text`; it is read only while
        // this walk lives, and never again before the next setText.
        live_ = utext_ && U_SUCCESS(status);
    }
    ~BoundaryWalk() {
        if (utext_) utext_close(utext_);
    }
    BoundaryWalk(const BoundaryWalk&) = delete;
    BoundaryWalk& operator=(const BoundaryWalk&) = delete;

    // The next boundary, or none after the end of the text.
    std::optional<size_t> Next() {
        if (done_) return std::nullopt;
        int32_t b = icu::BreakIterator::DONE;
        if (live_) b = started_ ? breaker_->next() : breaker_->following(0);
        started_ = true;
        if (b == icu::BreakIterator::DONE || b >= length_) {
            done_ = true;
            return static_cast<size_t>(length_);
        }
        return static_cast<size_t>(b);
    }

  private:
    icu::BreakIterator* breaker_;
    int32_t length_;
    UText* utext_ = nullptr;
    bool live_ = false;
    bool started_ = false;
    bool done_ = false;
};

// Greedy line filling whose cost follows the length of the text: each segment between break
// opportunities is shaped and measured once, the sums pick the break, and only the chosen line
// (and its neighbour) is checked in its exact display form. Shaping never joins letters across a
// break opportunity, so the sums rarely differ from the display form; where they do, the check
// moves the break.
class LineWrapper {
  public:
    LineWrapper(std::u16string_view paragraph, UBiDiLevel level, float width, const Font& font,
                float fontSize)
        : text_(paragraph), level_(level), width_(width), font_(font), fontSize_(fontSize) {}

    // Appends the paragraph's lines, in display form, separated by "\n".
    void AppendTo(std::u16string& out) {
        MeasureSegments();
        size_t start = 0;
        bool first = true;
        size_t k = 0;  // the segment the line starts in
        while (k < ends_.size()) {
            if (start != Begin(k) || !Fits(start, ends_[k])) {
                // The line starts inside a segment (split before) or its first segment is wider
                // than a line: split it between characters.
                const size_t split = WidestCharacterRun(start, ends_[k]);
                if (split < ends_[k]) {
                    Emit(out, start, TrimmedEnd(text_, start, split), first);
                    start = split;
                    continue;
                }
            }
            // [start, ends_[k]) fits: add the following segments that fit too.
            const double head =
                start == Begin(k) ? trimmed_[k] : Width(start, TrimmedEnd(text_, start, ends_[k]));
            size_t last = k;
            double full = head + spaces_[k];
            while (last + 1 < ends_.size() && full + trimmed_[last + 1] <= width_ + kSlack) {
                ++last;
                full += trimmed_[last] + spaces_[last];
            }
            const size_t guess = last;
            while (last > k && !Fits(start, ends_[last]))
                --last;
            if (last == guess) {
                while (last + 1 < ends_.size() && Fits(start, ends_[last + 1]))
                    ++last;
            }
            // The paragraph's last line keeps its trailing spaces.
            const bool end = last + 1 == ends_.size();
            Emit(out, start, end ? text_.size() : TrimmedEnd(text_, start, ends_[last]), first);
            start = ends_[last];
            k = last + 1;
        }
    }

  private:
    static constexpr float kSlack = 1e-3f;

    size_t Begin(size_t k) const { return k == 0 ? 0 : ends_[k - 1]; }

    // Each segment's width without its trailing spaces, and the width of those spaces.
    void MeasureSegments() {
        BoundaryWalk walk(ThreadBreaker(true), text_);
        size_t begin = 0;
        while (auto end = walk.Next()) {
            const size_t trimmed = TrimmedEnd(text_, begin, *end);
            ends_.push_back(*end);
            trimmed_.push_back(Width(begin, trimmed));
            spaces_.push_back(font_.Width(text_.substr(trimmed, *end - trimmed), fontSize_));
            begin = *end;
        }
    }

    // The width of [begin, end) shaped on its own, in logical order (order does not change a
    // width).
    double Width(size_t begin, size_t end) const {
        const std::u16string_view piece = text_.substr(begin, end - begin);
        if (IsPlainLeftToRight(piece, 0)) return font_.Width(piece, fontSize_);
        return font_.Width(Shape(piece, U_SHAPE_LETTERS_SHAPE | U_SHAPE_LENGTH_GROW_SHRINK |
                                            U_SHAPE_TEXT_DIRECTION_LOGICAL),
                           fontSize_);
    }

    // Whether [begin, end), without its trailing spaces, fits in its exact display form.
    bool Fits(size_t begin, size_t end) const {
        const size_t trimmed = TrimmedEnd(text_, begin, end);
        const std::u16string line = DisplayLine(text_.substr(begin, trimmed - begin), level_);
        return font_.Width(line, fontSize_) <= width_ + kSlack;
    }

    // Longest run of whole characters from `begin` that fits, at least one character. Runs are
    // tried at doubling lengths, then bisected, so a long word costs what its lines cost.
    size_t WidestCharacterRun(size_t begin, size_t end) const {
        BoundaryWalk walk(ThreadBreaker(false), text_.substr(begin, end - begin));
        std::vector<size_t> clusters;  // cluster ends, relative to begin, read as far as needed
        auto cluster = [&](size_t n) -> std::optional<size_t> {
            while (clusters.size() <= n) {
                auto next = walk.Next();
                if (!next) return std::nullopt;
                clusters.push_back(*next);
            }
            return begin + clusters[n];
        };
        size_t fits = 0;   // a cluster known to fit (the first one counts even if it does not)
        size_t fails = 0;  // the first cluster known not to fit, or the number of clusters
        for (size_t step = 1;; step *= 2) {
            const auto candidate = cluster(fits + step);
            if (!candidate || !Fits(begin, *candidate)) {
                fails = candidate ? fits + step : clusters.size();
                break;
            }
            fits += step;
        }
        while (fails - fits > 1) {
            const size_t mid = fits + (fails - fits) / 2;
            if (Fits(begin, *cluster(mid)))
                fits = mid;
            else
                fails = mid;
        }
        return *cluster(fits);
    }

    void Emit(std::u16string& out, size_t begin, size_t end, bool& first) const {
        if (!first) out.push_back(u'\n');
        first = false;
        out += DisplayLine(text_.substr(begin, end - begin), level_);
    }

    std::u16string_view text_;
    UBiDiLevel level_;
    float width_;
    const Font& font_;
    float fontSize_;
    std::vector<size_t> ends_;     // segment ends (break opportunities), the last at the end
    std::vector<double> trimmed_;  // each segment's width without its trailing spaces
    std::vector<double> spaces_;   // the width of its trailing spaces
};

// Runs `perParagraph` on each paragraph and keeps the separators between them as they were.
template <class F>
std::u16string ForEachParagraph(std::u16string_view text, const Options& options,
                                F&& perParagraph) {
    if (text.empty()) return {};
    if (text.size() > kMaxLength) return std::u16string(text);
    const std::u16string prepared = Prepared(text, options);
    const std::u16string_view all(prepared);
    std::u16string out;
    out.reserve(all.size() + 8);
    size_t begin = 0;
    while (begin <= all.size()) {
        size_t end = begin;
        while (end < all.size() && !IsParagraphSeparator(all[end]))
            ++end;
        const std::u16string paragraph = ShapedDigits(all.substr(begin, end - begin), options);
        perParagraph(paragraph, ParagraphLevel(paragraph, options), out);
        if (end == all.size()) break;
        size_t next = end + 1;
        if (all[end] == u'\r' && next < all.size() && all[next] == u'\n') ++next;
        out.append(all.substr(end, next - end));
        begin = next;
    }
    return out;
}

}  // namespace

bool TextShaper::IsRightToLeft(char32_t c) {
    switch (u_charDirection(static_cast<UChar32>(c))) {
        case U_RIGHT_TO_LEFT:
        case U_RIGHT_TO_LEFT_ARABIC:
        case U_ARABIC_NUMBER:
            return true;
        default:
            return false;
    }
}

std::u16string TextShaper::Convert(std::u16string_view text, const Options& options) {
    return ForEachParagraph(
        text, options, [](std::u16string_view paragraph, UBiDiLevel level, std::u16string& out) {
            out += DisplayLine(paragraph, level);
        });
}

std::string TextShaper::Convert(std::string_view text, const Options& options) {
    return Utf16ToUtf8(Convert(std::u16string_view(Utf8ToUtf16(text)), options));
}

std::u16string TextShaper::ConvertWrapped(std::u16string_view text, float width, const Font& font,
                                          int fontSize, const Options& options) {
    if (!(width > 0) || fontSize <= 0) return Convert(text, options);
    return ForEachParagraph(
        text, options, [&](std::u16string_view paragraph, UBiDiLevel level, std::u16string& out) {
            LineWrapper(paragraph, level, width, font, static_cast<float>(fontSize)).AppendTo(out);
        });
}

std::string TextShaper::ConvertWrapped(std::string_view text, float width, const Font& font,
                                       int fontSize, const Options& options) {
    return Utf16ToUtf8(
        ConvertWrapped(std::u16string_view(Utf8ToUtf16(text)), width, font, fontSize, options));
}

}  // namespace Engine
