/*
 * Picks one of up to two font files for each text and renders or measures the text at a given
 * pixel size. Render and Measure both go through FaceFor and then AtSize, so a measured text and a
 * drawn one use the same font. SDL_ttf must be initialised before a Font is made and stay so until
 * it is destroyed.
 */
#include "platform/sdl/Font.h"

#include <SDL_ttf.h>

#include <cstring>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace sdl {

namespace {

// The font opened at this size is only asked which glyphs it has; even a text of 16 pixels gets
// its own entry in sizes.
constexpr int kOpenSize = 16;

// The next code point of UTF-8 text, advancing the cursor; broken bytes read as themselves.
Uint32 NextCodePoint(const unsigned char*& p) {
    const unsigned char lead = *p++;
    // The bytes E4 B8 AD, for example: the lead asks for 2 more and gives 4, and the next two
    // bring it to 0x138 and then 0x4E2D.
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    Uint32 cp = extra == 3   ? lead & 0x07u
                : extra == 2 ? lead & 0x0Fu
                : extra == 1 ? lead & 0x1Fu
                             : lead;
    // The closing zero is no continuation byte, so a sequence cut short by the end of the text
    // stops before it.
    for (; extra > 0 && (*p & 0xC0) == 0x80; --extra)
        cp = (cp << 6) | (*p++ & 0x3Fu);
    return cp;
}

}  // namespace

Font::Font(const std::optional<std::filesystem::path>& preferred) {
    if (preferred && Open(primary_, *preferred)) {
        if (!Open(fallback_, kDefaultFile)) {
            engine::Log::Line(std::string("font cannot be opened: ") + kDefaultFile +
                              "; Chinese texts may not show (install fonts-wqy-microhei)");
        }
        return;
    }
    if (preferred) {
        engine::Log::Line("font cannot be opened: " + preferred->string() + " (" + TTF_GetError() +
                          "); using " + kDefaultFile);
    }
    // With no fallback open, FaceFor gives every text to this face, whatever glyphs it lacks.
    if (Open(primary_, kDefaultFile)) return;
    engine::Log::Line(std::string("font cannot be opened: ") + kDefaultFile + " (" +
                      TTF_GetError() + "); texts are not drawn (install fonts-wqy-microhei)");
}

Font::~Font() {
    Close(primary_);
    Close(fallback_);
}

bool Font::Open(Face& face, const std::filesystem::path& file) {
    // FreeType reads the file as it needs it, so a device or a huge file is refused first.
    const std::optional<std::uintmax_t> bytes = engine::Files::RegularFileSize(file);
    if (!bytes || *bytes > kMaxFileBytes) {
        std::error_code ec;
        const std::string reason = !std::filesystem::exists(file, ec) ? "no such file"
                                   : !bytes
                                       ? "not a regular file"
                                       : "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        // Set as SDL_ttf's error because the constructor's log lines read the reason from
        // TTF_GetError.
        TTF_SetError("%s", reason.c_str());
        return false;
    }
    // Face 0 of a collection (.ttc) is the one with the full CJK set.
    face.font = TTF_OpenFontIndex(file.c_str(), kOpenSize, 0);
    // AtSize opens this path again for each new size, so the file has to stay in place.
    face.file = file;
    return face.font != nullptr;
}

void Font::Close(Face& face) {
    for (Sized& s : face.sizes) {
        if (s.font) TTF_CloseFont(s.font);
        s = Sized{};
    }
    if (face.font) TTF_CloseFont(face.font);
    face.font = nullptr;
}

// The cache keeps the font returned, and a later call for another size may close it. An empty slot
// has used 0 and a filled one at least 1, so empty slots are taken first, then the one whose last
// use is oldest.
TTF_Font* Font::AtSize(Face& face, int pixelSize) {
    if (!face.font || pixelSize <= 0) return nullptr;
    Sized* slot = &face.sizes[0];
    for (Sized& s : face.sizes) {
        if (s.font && s.size == pixelSize) {
            s.used = ++face.uses;
            return s.font;
        }
        if (s.used < slot->used) slot = &s;
    }
    // Opened before the old font is closed, so a failure leaves the cache as it was.
    TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), pixelSize, 0);
    if (!font) return nullptr;
    if (slot->font) TTF_CloseFont(slot->font);
    *slot = {font, pixelSize, ++face.uses};
    return font;
}

bool Font::ShowsAll(TTF_Font* font, const char* utf8) {
    for (auto p = reinterpret_cast<const unsigned char*>(utf8); *p;) {
        const Uint32 cp = NextCodePoint(p);
        if (cp > ' ' && !TTF_GlyphIsProvided32(font, cp)) return false;
    }
    return true;
}

// The primary must be loaded. A single missing glyph sends the whole text to the fallback.
Font::Face& Font::FaceFor(const char* utf8) {
    if (!fallback_.font || ShowsAll(primary_.font, utf8)) return primary_;
    return fallback_;
}

SDL_Surface* Font::Render(const char* utf8, int pixelSize, int align, int wrapWidth) {
    if (!utf8 || !*utf8 || !loaded()) return nullptr;
    TTF_Font* font = AtSize(FaceFor(utf8), pixelSize);
    if (!font) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    int width = 0;
    const bool manyLines = std::strchr(utf8, '\n') != nullptr;
    // The width is that of the whole string, so several short lines may count as too wide;
    // wrapping then still leaves each line that fits alone.
    const bool tooWide =
        wrapWidth > 0 && TTF_SizeUTF8(font, utf8, &width, nullptr) == 0 && width > wrapWidth;
    if (!manyLines && !tooWide) return TTF_RenderUTF8_Blended(font, utf8, white);
    TTF_SetFontWrappedAlign(font, align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                               : TTF_WRAPPED_ALIGN_RIGHT);
    // A wrap width of 0 breaks at newlines only.
    return TTF_RenderUTF8_Blended_Wrapped(font, utf8, white,
                                          tooWide ? static_cast<Uint32>(wrapWidth) : 0u);
}

}  // namespace sdl

namespace sdl {

glm::ivec2 Font::Measure(const char* utf8, int pixelSize) {
    if (!utf8 || !*utf8 || !loaded()) return glm::ivec2(0);
    TTF_Font* font = AtSize(FaceFor(utf8), pixelSize);
    if (!font) return glm::ivec2(0);
    int width = 0;
    if (TTF_SizeUTF8(font, utf8, &width, nullptr) != 0) return glm::ivec2(0);
    return {width, TTF_FontHeight(font)};
}

}  // namespace sdl
