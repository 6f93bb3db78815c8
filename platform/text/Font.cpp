/*
 * Opens a font file through FreeType and answers how wide text runs, how tall lines are and what a
 * glyph looks like. The FreeType functions come from a table filled once by name at run time; Load
 * checks that table before calling through it, then builds an Impl that owns the library and face
 * handles. Widths go through a lazily filled cache of advances in font units and are scaled to the
 * pixel size last, so one cached number serves every size. The Impl's mutex covers that cache and
 * the face's changeable state, while plain metrics are read without it.
 */
#include "platform/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <cstdlib>
#include <mutex>
#include <system_error>
#include <unordered_map>

#include "platform/engine/Paths.h"
#include "platform/engine/SharedLibrary.h"

namespace Engine {

namespace {

// This one list produces both the members of the table and their lookups, so a function added here
// gets both.
#define TARNFELL_FREETYPE_FUNCTIONS(X) \
    X(FT_Init_FreeType)                \
    X(FT_Done_FreeType)                \
    X(FT_New_Face)                     \
    X(FT_Done_Face)                    \
    X(FT_Select_Charmap)               \
    X(FT_Set_Pixel_Sizes)              \
    X(FT_Get_Char_Index)               \
    X(FT_Get_Advance)                  \
    X(FT_Load_Glyph)                   \
    X(FT_Error_String)

// FreeType, opened by the first font loaded (commands that draw no text never need it).
struct FreeType {
    TARNFELL_FREETYPE_FUNCTIONS(TARNFELL_LIBRARY_MEMBER)
    std::string why;  // empty when the library and every function were found
};

const FreeType& Ft() {
    static const FreeType ft = [] {  // thread-safe, once
        FreeType f;
        SharedLibraries libraries;
#define TARNFELL_FREETYPE_FIND(name) \
    f.name = TARNFELL_LIBRARY_FIND(libraries, "libfreetype.so.6", name);
        TARNFELL_FREETYPE_FUNCTIONS(TARNFELL_FREETYPE_FIND)
#undef TARNFELL_FREETYPE_FIND
        f.why = libraries.Why("FreeType");
        return f;
    }();
    return ft;
}

constexpr int kMaxRenderSize = 1024;
// Zero cannot mark an empty cache slot, because it is the real advance of characters that take no
// space.
constexpr std::int32_t kUnknown = -1;

std::string FreeTypeError(FT_Error error) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned>(error));
    std::string text = std::string("FreeType error ") + code;
    // The library may have no text for an error and return null; error 2 then reads just "FreeType
    // error 0x02".
    if (const char* what = Ft().FT_Error_String(error)) text += std::string(" (") + what + ")";
    return text;
}

bool TakesNoSpace(char32_t c) {
    auto cp = static_cast<UChar32>(c);
    return u_charType(cp) == U_CONTROL_CHAR ||
           u_hasBinaryProperty(cp, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

}  // namespace

struct Font::Impl {
    std::filesystem::path path;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    float unitsPerEm = 1;

    // Guards the face as well as the caches: FreeType does not allow one face to be used from two
    // threads at once.
    mutable std::mutex mutex;
    // Design advances in font units, filled on first use.
    mutable std::vector<std::int32_t> bmpAdvances = std::vector<std::int32_t>(0x10000, kUnknown);
    // Code points from 0x10000 up go here, which keeps the table above at 65536 entries of 4
    // bytes, 256 KiB per font.
    mutable std::unordered_map<char32_t, std::int32_t> otherAdvances;

    ~Impl() {
        // The face must go first, since closing the library also frees the faces opened from it.
        // Either handle is null when Load stopped early.
        if (face) Ft().FT_Done_Face(face);
        if (library) Ft().FT_Done_FreeType(library);
    }

    // Caller holds the mutex.
    std::int32_t AdvanceUnits(char32_t c) const {
        std::int32_t* slot = nullptr;
        if (c < 0x10000) {
            slot = &bmpAdvances[c];
            if (*slot != kUnknown) return *slot;
        } else if (auto it = otherAdvances.find(c); it != otherAdvances.end()) {
            return it->second;
        }
        std::int32_t units = 0;
        if (!TakesNoSpace(c)) {
            FT_Fixed advance = 0;
            FT_UInt glyph = Ft().FT_Get_Char_Index(face, c);
            // FT_LOAD_NO_SCALE gives the advance in font units, whatever pixel size RenderGlyph
            // last set on the face. A failure leaves 0, which is cached like any other value and
            // not tried again.
            if (Ft().FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) == 0) {
                units = static_cast<std::int32_t>(advance);
            }
        }
        if (slot) {
            *slot = units;
        } else {
            otherAdvances.emplace(c, units);
        }
        return units;
    }

    // At 16 pixels with 2048 units per em the factor is 0.0078125, so an advance of 1024 units
    // becomes 8 pixels. A size of zero or less gives width 0.
    float Scale(float pixelSize) const { return pixelSize > 0 ? pixelSize / unitsPerEm : 0.0f; }
};

std::filesystem::path Font::DefaultPath() {
    std::error_code ec;
    const std::filesystem::path shipped = Paths::Assets() / "fonts" / "DejaVuSans.ttf";
    if (std::filesystem::is_regular_file(shipped, ec)) return shipped;
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

Result<Font> Font::Load(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        return Failure{"Font file not found: " + file.string()};
    }
    if (!std::filesystem::is_regular_file(file, ec)) {
        return Failure{"Font path is not a file: " + file.string()};
    }
    // Must come before the first call through the table, whose entries are only usable when `why`
    // is empty.
    if (!Ft().why.empty()) return Failure{"Cannot start FreeType: " + Ft().why};
    // From here on Impl owns the handles, so each early return below releases what was opened so
    // far.
    auto impl = std::make_unique<Impl>();
    impl->path = file;
    if (FT_Error e = Ft().FT_Init_FreeType(&impl->library)) {
        impl->library = nullptr;
        return Failure{"Cannot start FreeType: " + FreeTypeError(e)};
    }
    if (FT_Error e = Ft().FT_New_Face(impl->library, file.c_str(), 0, &impl->face)) {
        impl->face = nullptr;
        return Failure{"Cannot read font " + file.string() + ": " + FreeTypeError(e)};
    }
    // Scale divides by the units per em, so zero is refused here; a bitmap-only face has no design
    // units to scale.
    if (!FT_IS_SCALABLE(impl->face) || impl->face->units_per_EM == 0) {
        return Failure{"Font " + file.string() + " is not a scalable font"};
    }
    // The lookups pass Unicode code points, so the face has to use a Unicode map before any of
    // them run.
    if (Ft().FT_Select_Charmap(impl->face, FT_ENCODING_UNICODE) != 0) {
        return Failure{"Font " + file.string() + " has no Unicode character map"};
    }
    impl->unitsPerEm = static_cast<float>(impl->face->units_per_EM);
    return Font(std::move(impl));
}

// Defined here because destroying or moving the unique_ptr needs the complete Impl. A moved-from
// Font holds null, and the methods below do not check for that: only destroy it or assign to it.
Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::Font(Font&&) noexcept = default;
Font& Font::operator=(Font&&) noexcept = default;
Font::~Font() = default;

const std::filesystem::path& Font::Path() const {
    return impl_->path;
}

std::string Font::Name() const {
    std::string name = impl_->face->family_name ? impl_->face->family_name : "";
    if (impl_->face->style_name && *impl_->face->style_name) {
        if (!name.empty()) name += ' ';
        name += impl_->face->style_name;
    }
    return name;
}

bool Font::HasGlyph(char32_t codePoint) const {
    std::lock_guard lock(impl_->mutex);
    // FreeType returns index 0 for a code point the face does not map.
    return Ft().FT_Get_Char_Index(impl_->face, codePoint) != 0;
}

float Font::Advance(char32_t codePoint, float pixelSize) const {
    std::lock_guard lock(impl_->mutex);
    return static_cast<float>(impl_->AdvanceUnits(codePoint)) * impl_->Scale(pixelSize);
}

float Font::Width(std::u16string_view text, float pixelSize) const {
    // Summed as whole font units and scaled once at the end, so rounding does not build up along a
    // long text.
    std::int64_t units = 0;
    {
        std::lock_guard lock(impl_->mutex);
        const auto length = static_cast<int32_t>(text.size());
        for (int32_t i = 0; i < length;) {
            UChar32 c;
            // Moves `i` itself, by two for a surrogate pair: D83D DE00 is read as U+1F600 and adds
            // one advance.
            U16_NEXT(text.data(), i, length, c);
            units += impl_->AdvanceUnits(static_cast<char32_t>(c));
        }
    }
    return static_cast<float>(units) * impl_->Scale(pixelSize);
}

float Font::LineHeight(float pixelSize) const {
    // No lock here or in the two methods below: these face fields are in font units, and setting a
    // pixel size does not change them.
    return static_cast<float>(impl_->face->height) * impl_->Scale(pixelSize);
}

float Font::Ascender(float pixelSize) const {
    return static_cast<float>(impl_->face->ascender) * impl_->Scale(pixelSize);
}

float Font::Descender(float pixelSize) const {
    return static_cast<float>(impl_->face->descender) * impl_->Scale(pixelSize);
}

Result<GlyphBitmap> Font::RenderGlyph(char32_t codePoint, int pixelSize) const {
    // Checked before the cast to unsigned below, where a negative size would turn into a huge one.
    if (pixelSize < 1 || pixelSize > kMaxRenderSize) {
        return Failure{"Glyph size " + std::to_string(pixelSize) + " is outside 1 to " +
                       std::to_string(kMaxRenderSize)};
    }
    std::lock_guard lock(impl_->mutex);
    FT_Face face = impl_->face;
    // Changes the shared face, and the next load overwrites its single glyph slot, so the lock is
    // held until the pixels are copied out. A width of 0 means the same as the height.
    if (FT_Error e = Ft().FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize))) {
        return Failure{"Cannot set glyph size: " + FreeTypeError(e)};
    }
    FT_UInt glyph = Ft().FT_Get_Char_Index(face, codePoint);
    if (FT_Error e = Ft().FT_Load_Glyph(face, glyph, FT_LOAD_RENDER)) {
        return Failure{"Cannot render glyph U+" + std::to_string(static_cast<unsigned>(codePoint)) +
                       ": " + FreeTypeError(e)};
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;

    GlyphBitmap out;
    out.Width = static_cast<int>(bitmap.width);
    out.Height = static_cast<int>(bitmap.rows);
    out.BearingX = slot->bitmap_left;
    out.BearingY = slot->bitmap_top;
    out.Advance = static_cast<float>(impl_->AdvanceUnits(codePoint)) *
                  impl_->Scale(static_cast<float>(pixelSize));
    // A glyph without ink, such as a space, has no rows or columns: Pixels stays empty and the
    // loop does not run.
    out.Pixels.assign(static_cast<size_t>(out.Width) * static_cast<size_t>(out.Height), 0);
    for (int row = 0; row < out.Height; ++row) {
        // A negative pitch means the rows are stored bottom-up.
        const int rowIndex = bitmap.pitch >= 0 ? row : out.Height - 1 - row;
        // The pitch is the distance between rows in bytes and may be larger than the row's pixels
        // need, so it is used here instead of Width.
        const unsigned char* src =
            bitmap.buffer + static_cast<std::ptrdiff_t>(rowIndex) * std::abs(bitmap.pitch);
        std::uint8_t* dst = out.Pixels.data() + static_cast<size_t>(row) * out.Width;
        for (int col = 0; col < out.Width; ++col) {
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                // One bit per pixel, leftmost in the highest bit: column 10 is in byte 1 under
                // mask 0x20, and becomes full or no coverage.
                dst[col] = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
            } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                dst[col] = src[col];
            } else {
                return Failure{"Glyph bitmap has an unsupported pixel format"};
            }
        }
    }
    return out;
}

}  // namespace Engine
