// Replay files (replay::Decode). A file that reads is written back and must read to the same
// bytes; a refused one names its problem.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/Check.h"
#include "src/replay/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const replay::DecodeResult d = replay::Decode(bytes, replay::GameVersion());
    if (!d.replay) {
        fuzz::Require(!d.error.empty(), "a refused replay names its problem");
        return 0;
    }
    fuzz::Require(d.replay->frames() <= replay::kMaxFrames, "the frames are bounded");
    std::string again;
    replay::Encode(*d.replay, again);
    const replay::DecodeResult back = replay::Decode(again, replay::GameVersion());
    fuzz::Require(back.replay.has_value(), "a written replay reads");
    std::string twice;
    replay::Encode(*back.replay, twice);
    fuzz::Require(twice == again, "a replay reads back to the same bytes");
    return 0;
}
