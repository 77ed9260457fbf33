#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
std::deque<std::string>& Sink() {
    static std::deque<std::string> sink;
    return sink;
}
bool gEcho = true;
}  // namespace

void Log::Line(std::string_view text) {
    if (gEcho) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
    }
    auto& sink = Sink();
    if (sink.size() == kSinkCapacity) sink.pop_front();
    sink.emplace_back(text);
}

const std::deque<std::string>& Log::Lines() {
    return Sink();
}

bool Log::Contains(std::string_view fragment) {
    for (const auto& line : Sink()) {
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

void Log::Clear() {
    Sink().clear();
}

void Log::SetEcho(bool echo) {
    gEcho = echo;
}

}  // namespace engine
