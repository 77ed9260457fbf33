/*
 * Turns resource names into files under one root folder and gives back text, sprites or sound
 * paths. A lookup checks the name, then tries a fixed list of extensions in order; text and sprite
 * files are read up to a byte limit. A sprite's size comes from the PNG header or the SVG root
 * element, without decoding the picture. Sprite results stay in a process-wide cache until the
 * root changes or the cache is cleared. Failures are logged on the way and come back as an empty
 * optional.
 */
#include "engine/platform/Resources.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <system_error>
#include <utility>

#include "engine/core/FromChars.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

#ifndef SWARM_DEFAULT_ASSETS_DIR
#define SWARM_DEFAULT_ASSETS_DIR "assets"
#endif

namespace engine {
namespace fs = std::filesystem;

namespace {

// Kept as doubles so that unit conversion and viewBox scaling are rounded just once, when
// LoadSpriteFile builds the Sprite.
struct Size {
    double width = 0;
    double height = 0;
};

// The attributes of the SVG root element that decide its size.
struct SvgRoot {
    // These are views into the document given to ParseSvgRoot and must not outlive it. An empty
    // optional means the attribute is absent.
    std::optional<std::string_view> width;
    std::optional<std::string_view> height;
    std::optional<std::string_view> viewBox;
};

// A function-local static is built on first call, so the root is ready even for code that runs
// during static initialisation.
fs::path& RootPath() {
    static fs::path root = fs::path(SWARM_DEFAULT_ASSETS_DIR) / "Resources";
    return root;
}

// An entry holding nullopt records a failed load, which is different from having no entry.
std::map<std::string, std::optional<Sprite>, std::less<>>& SpriteCache() {
    static std::map<std::string, std::optional<Sprite>, std::less<>> cache;
    return cache;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool ValidName(std::string_view name) {
    // An empty name would point at the folder itself, and a zero byte would end the path early in
    // system calls that take C strings.
    if (name.empty() || name.find('\0') != std::string_view::npos) {
        Log::Line("resource name is not valid: '" + std::string(name) + "'");
        return false;
    }
    const fs::path path(name);
    // Joining a rooted path with operator/ can discard the root folder, so such names are refused.
    // The loop compares whole components: "a..b" passes, while "a/../b" fails even though it would
    // stay inside.
    bool escapes = path.has_root_path();
    for (const auto& part : path)
        escapes = escapes || part == "..";
    if (escapes) Log::Line("resource name leaves the resource folder: " + std::string(name));
    return !escapes;
}

// First existing regular file among name + each extension.
template <std::size_t N>
std::optional<fs::path> FindFile(std::string_view name, const std::array<const char*, N>& exts) {
    for (const char* ext : exts) {
        // The extension is appended, not substituted, so dots within the name survive: "ship.v2"
        // becomes "ship.v2.svg".
        fs::path file = RootPath() / (std::string(name) + ext);
        // With an error code the check does not throw on a file system error; that candidate just
        // counts as absent.
        std::error_code ec;
        if (fs::is_regular_file(file, ec)) return file;
    }
    Log::Line("resource not found: " + std::string(name));
    return std::nullopt;
}

// A length in CSS pixels, or 0 when missing or in relative units (%, em) that cannot be resolved
// without a viewport.
double ParseLength(std::optional<std::string_view> attribute) {
    if (!attribute) return 0;
    const std::string_view text = Trim(*attribute);
    double value = 0;
    const auto [end, ec] = FromChars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc()) return 0;
    static const std::map<std::string_view, double> kUnits = {
        {"", 1.0},         {"px", 1.0},       {"pt", 96.0 / 72.0}, {"pc", 16.0},
        {"mm", 96 / 25.4}, {"cm", 96 / 2.54}, {"in", 96.0}};
    // What follows the number is the unit: "12pt" gives 12 * 96 / 72 = 16, while "50%" finds no
    // unit and gives 0.
    const auto unit = kUnits.find(Trim(text.substr(static_cast<std::size_t>(end - text.data()))));
    if (unit == kUnits.end() || !std::isfinite(value) || value <= 0) return 0;
    return value * unit->second;
}

// "min-x min-y width height", separated by spaces and/or commas.
std::optional<Size> ParseViewBox(std::string_view text) {
    std::array<double, 4> numbers{};
    const char* cursor = text.data();
    const char* const end = text.data() + text.size();
    for (double& number : numbers) {
        // Separators are skipped before each number, so "0 0 24 24" and "0,0,24,24" read the same.
        // With fewer than four numbers the conversion meets the end and fails.
        while (cursor != end && (IsSpace(*cursor) || *cursor == ','))
            ++cursor;
        const auto [next, ec] = FromChars(cursor, end, number);
        if (ec != std::errc() || !std::isfinite(number)) return std::nullopt;
        cursor = next;
    }
    // Anything but white space after the fourth number makes the whole viewBox invalid.
    if (!Trim(std::string_view(cursor, static_cast<std::size_t>(end - cursor))).empty())
        return std::nullopt;
    // Both sides must be positive because SvgSize divides by them.
    if (numbers[2] <= 0 || numbers[3] <= 0) return std::nullopt;
    return Size{numbers[2], numbers[3]};
}

// Skips the XML prolog (declaration, comments, doctype); returns the offset just after "<svg".
std::optional<std::size_t> FindSvgStart(std::string_view doc) {
    std::size_t pos = 0;
    while ((pos = doc.find('<', pos)) != std::string_view::npos) {
        const std::string_view rest = doc.substr(pos);
        std::size_t skipTo = std::string_view::npos;
        if (rest.starts_with("<?")) {
            skipTo = doc.find("?>", pos);
        } else if (rest.starts_with("<!--")) {
            skipTo = doc.find("-->", pos);
        } else if (rest.starts_with("<!")) {
            skipTo = doc.find('>', pos);
        } else if (rest.starts_with("<svg") && rest.size() > 4 &&
                   (IsSpace(rest[4]) || rest[4] == '>' || rest[4] == '/')) {
            // The character after the name was checked too, so an element such as "<svgx" is not
            // taken for the root.
            return pos + 4;
        } else {
            return std::nullopt;  // the root element is something else
        }
        if (skipTo == std::string_view::npos) return std::nullopt;
        // One step into the end mark is enough, because the next search looks for '<' and passes
        // over the rest of it.
        pos = skipTo + 1;
    }
    return std::nullopt;
}

std::optional<SvgRoot> ParseSvgRoot(std::string_view doc) {
    const auto start = FindSvgStart(doc);
    if (!start) return std::nullopt;
    SvgRoot root;
    std::size_t i = *start;
    for (;;) {
        while (i < doc.size() && IsSpace(doc[i]))
            ++i;
        if (i >= doc.size()) return std::nullopt;
        // The scan stops where the root tag ends, so the drawing inside it is not examined.
        if (doc[i] == '>' || doc[i] == '/') return root;
        const std::size_t nameEnd = doc.find_first_of(" \t\r\n=/>", i);
        // If no name end was found, nameEnd is npos; this search then gives npos as well and the
        // next line returns.
        const std::size_t eq = doc.find_first_not_of(" \t\r\n", nameEnd);
        if (eq == std::string_view::npos || doc[eq] != '=') return std::nullopt;
        const std::size_t open = doc.find_first_not_of(" \t\r\n", eq + 1);
        if (open == std::string_view::npos || (doc[open] != '"' && doc[open] != '\'')) {
            return std::nullopt;
        }
        // Searching for the same quote character that opened the value lets the other kind appear
        // inside it.
        const std::size_t close = doc.find(doc[open], open + 1);
        if (close == std::string_view::npos) return std::nullopt;
        const std::string_view name = doc.substr(i, nameEnd - i);
        const std::string_view value = doc.substr(open + 1, close - open - 1);
        if (name == "width") root.width = value;
        if (name == "height") root.height = value;
        if (name == "viewBox") root.viewBox = value;
        i = close + 1;
    }
}

// Explicit width/height win; a missing one follows the viewBox, keeping its width-to-height ratio.
std::optional<Size> SvgSize(std::string_view doc) {
    const auto root = ParseSvgRoot(doc);
    if (!root) return std::nullopt;
    const double width = ParseLength(root->width);
    const double height = ParseLength(root->height);
    if (width > 0 && height > 0) return Size{width, height};
    const auto box = root->viewBox ? ParseViewBox(*root->viewBox) : std::nullopt;
    if (!box) return std::nullopt;
    // With width 200 and a viewBox of 100 by 50, the height becomes 200 * 50 / 100 = 100.
    if (width > 0) return Size{width, width * box->height / box->width};
    if (height > 0) return Size{height * box->width / box->height, height};
    return box;
}

std::uint32_t BigEndian32(const unsigned char* bytes) {
    // Each byte is widened to unsigned 32 bits before the shift; promoted to int, a top byte of
    // 0x80 or more would shift into the sign bit. The bytes 00 00 01 00 give 256.
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

std::optional<Size> ImageSize(const fs::path& file, std::string_view bytes) {
    // LoadSpriteFile tries only .svg and .png, so what is not a PNG here is an SVG.
    if (file.extension() != ".png") return SvgSize(bytes);
    const auto png = Resources::PngSize(bytes);
    if (!png) return std::nullopt;
    return Size{static_cast<double>(png->first), static_cast<double>(png->second)};
}

std::optional<Sprite> LoadSpriteFile(std::string_view name) {
    if (!ValidName(name)) return std::nullopt;
    static constexpr std::array<const char*, 2> kExts = {".svg", ".png"};
    auto file = FindFile(name, kExts);
    if (!file) return std::nullopt;
    const Files::BoundedRead bytes = Files::ReadAtMost(*file, Resources::kMaxSpriteFileBytes);
    if (bytes.status == Files::ReadStatus::tooLarge) {
        Log::Line("resource " + file->string() + " is larger than " +
                  std::to_string(Resources::kMaxSpriteFileBytes) + " bytes: not read");
        return std::nullopt;
    }
    const auto size =
        bytes.status == Files::ReadStatus::ok ? ImageSize(*file, bytes.text) : std::nullopt;
    // 0.5 is the smallest side that lround takes up to 1, so no sprite gets a zero side. Written
    // as a negated >=, the test would refuse NaN too. Read failures other than tooLarge also end
    // here, through the empty size.
    if (!size || !(size->width >= 0.5 && size->height >= 0.5)) {
        Log::Line("resource has no usable image size: " + std::string(name) + " (" +
                  file->string() + ")");
        return std::nullopt;
    }
    // Compared as doubles before the casts to int below, since a PNG header can hold sides up to
    // 4294967295.
    if (std::max(size->width, size->height) > static_cast<double>(Resources::kMaxImageSide)) {
        Log::Line("resource " + file->string() + " is " + std::to_string(std::lround(size->width)) +
                  " x " + std::to_string(std::lround(size->height)) + " pixels, more than " +
                  std::to_string(Resources::kMaxImageSide) + " on a side: not loaded");
        return std::nullopt;
    }
    return Sprite{std::string(name), std::move(*file), static_cast<int>(std::lround(size->width)),
                  static_cast<int>(std::lround(size->height))};
}

}  // namespace

void Resources::SetRoot(fs::path root) {
    RootPath() = std::move(root);
    // Cached sprites hold paths under the old root, and cached failures may exist under the new
    // one.
    ClearCache();
}

const fs::path& Resources::Root() {
    return RootPath();
}

std::optional<std::string> Resources::LoadText(std::string_view name, std::size_t limit) {
    if (!ValidName(name)) return std::nullopt;
    // The bare name comes last: "intro" finds intro.txt before intro.json, and "data.csv" is
    // matched as written once data.csv.txt and data.csv.json are not found.
    static constexpr std::array<const char*, 3> kExts = {".txt", ".json", ""};
    const auto file = FindFile(name, kExts);
    if (!file) return std::nullopt;
    Files::BoundedRead read = Files::ReadAtMost(*file, limit);
    if (read.status == Files::ReadStatus::tooLarge) {
        Log::Line("resource " + file->string() + " is larger than " + std::to_string(limit) +
                  " bytes: not read");
    }
    if (read.status != Files::ReadStatus::ok) return std::nullopt;
    // The move is needed because read.text is a member, which a plain return would copy into the
    // optional.
    return std::move(read.text);
}

std::optional<Sprite> Resources::LoadSprite(std::string_view name) {
    auto& cache = SpriteCache();
    const auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    // Failures are stored as well, so a missing sprite is searched for and logged once, not on
    // every call. A file added later is noticed only after ClearCache or SetRoot.
    return cache.emplace(std::string(name), LoadSpriteFile(name)).first->second;
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> Resources::PngSize(std::string_view bytes) {
    // The signature, then the IHDR chunk that must come first: its length, name, width, height.
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    // 24 bytes reach just past the height: signature at 0, chunk length at 8, chunk name at 12,
    // width at 16, height at 20. Zero sizes are passed on; LoadSpriteFile refuses them.
    if (bytes.size() < 24 || !bytes.starts_with(kSignature) || bytes.substr(12, 4) != "IHDR")
        return std::nullopt;
    const auto* head = reinterpret_cast<const unsigned char*>(bytes.data());
    return std::pair(BigEndian32(head + 16), BigEndian32(head + 20));
}

std::optional<fs::path> Resources::FindSound(std::string_view name) {
    if (!ValidName(name)) return std::nullopt;
    static constexpr std::array<const char*, 2> kExts = {".ogg", ".wav"};
    // Only the path is returned and the file is not opened; .ogg wins when both exist.
    return FindFile(name, kExts);
}

void Resources::ClearCache() {
    SpriteCache().clear();
}

}  // namespace engine
