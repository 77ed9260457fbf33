#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
// A ring of strings whose storage is reused, so logging in a steady frame seldom allocates.
struct Sink {
    std::vector<std::string> lines = std::vector<std::string>(Log::kSinkCapacity);
    std::size_t next = 0;
    std::size_t count = 0;
};

Sink& TheSink() {
    static Sink sink;
    return sink;
}
bool gEcho = true;
}  // namespace

void Log::Line(std::string_view text) {
    if (gEcho) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
    }
    Sink& sink = TheSink();
    sink.lines[sink.next].assign(text);
    sink.next = (sink.next + 1) % kSinkCapacity;
    if (sink.count < kSinkCapacity) ++sink.count;
}

std::vector<std::string> Log::Lines() {
    const Sink& sink = TheSink();
    std::vector<std::string> out;
    out.reserve(sink.count);
    const std::size_t first = (sink.next + kSinkCapacity - sink.count) % kSinkCapacity;
    for (std::size_t i = 0; i < sink.count; ++i)
        out.push_back(sink.lines[(first + i) % kSinkCapacity]);
    return out;
}

bool Log::Contains(std::string_view fragment) {
    for (const std::string& line : Lines()) {
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

void Log::Clear() {
    TheSink().next = 0;
    TheSink().count = 0;
}

void Log::SetEcho(bool echo) {
    gEcho = echo;
}

}  // namespace engine
