// A sprite file: the input, after a first byte that picks the format ('P' a PNG, anything else an
// SVG), is written as Art.png or Art.svg in a private resource folder and looked up as the game
// does (Resources::LoadSprite), which reads its natural size from the SVG root element or the PNG
// header. A sprite that is found has a size the drawing code can use.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "fuzz/Check.h"

namespace {

namespace fs = std::filesystem;
using fuzz::Require;

fs::path& Folder() {
    static fs::path folder;
    return folder;
}

void RemoveFolder() {
    std::error_code ec;
    fs::remove_all(Folder(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    std::string name = (fs::temp_directory_path() / "swarm-fuzz-sprite-XXXXXX").string();
    Require(mkdtemp(name.data()) != nullptr, "a private temporary folder");
    Folder() = name;
    std::atexit(RemoveFolder);
    engine::Resources::SetRoot(Folder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0) return 0;
    const bool png = bytes[0] == 'P';
    std::error_code ec;
    fs::remove(Folder() / "Art.png", ec);
    fs::remove(Folder() / "Art.svg", ec);
    const fs::path file = Folder() / (png ? "Art.png" : "Art.svg");
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes + 1), static_cast<std::streamsize>(size - 1));
        Require(static_cast<bool>(out), "the input written as a sprite file");
    }
    engine::Resources::ClearCache();
    const auto sprite = engine::Resources::LoadSprite("Art");
    if (!sprite) return 0;
    Require(sprite->file == file, "the sprite is the file written");
    Require(sprite->width >= 1 && sprite->height >= 1, "a sprite is at least a pixel each way");
    Require(sprite->width <= 65536 && sprite->height <= 65536, "a sprite's side is bounded");
    return 0;
}
