#include "engine/core/Log.h"

#include <cstdio>
#include <system_error>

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

// The log file of a window run: line-buffered, so a crash loses at most the line being written.
struct FileSink {
    std::FILE* file = nullptr;
    std::filesystem::path path;
    std::uintmax_t size = 0;
    std::uintmax_t maxBytes = Log::kMaxFileBytes;
};
FileSink gFile;

bool OpenFile(const char* mode) {
    gFile.file = std::fopen(gFile.path.c_str(), mode);
    if (!gFile.file) return false;
    std::setvbuf(gFile.file, nullptr, _IOLBF, 4096);
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(gFile.path, ec);
    gFile.size = ec ? 0 : size;
    return true;
}

// Moves the full file aside; a rename that fails starts the file over rather than let it grow.
void Rotate() {
    std::fclose(gFile.file);
    gFile.file = nullptr;
    std::error_code ec;
    std::filesystem::rename(gFile.path, Log::RotatedName(gFile.path), ec);
    OpenFile("w");
}

void WriteToFile(std::string_view text) {
    if (!gFile.file) return;
    if (gFile.size >= gFile.maxBytes) {
        Rotate();
        if (!gFile.file) return;
    }
    std::fwrite(text.data(), 1, text.size(), gFile.file);
    std::fputc('\n', gFile.file);
    gFile.size += text.size() + 1;
}
}  // namespace

void Log::Line(std::string_view text) {
    if (gEcho) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
    }
    WriteToFile(text);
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

bool Log::echo() {
    return gEcho;
}

bool Log::SetFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    CloseFile();
    gFile.path = file;
    gFile.maxBytes = maxBytes;
    if (!OpenFile("a")) {
        std::fprintf(stderr, "swarm-arena: cannot write the log file %s\n", file.c_str());
        return false;
    }
    if (gFile.size >= gFile.maxBytes) Rotate();
    return gFile.file != nullptr;
}

void Log::CloseFile() {
    if (gFile.file) std::fclose(gFile.file);
    gFile.file = nullptr;
    gFile.size = 0;
}

std::filesystem::path Log::RotatedName(const std::filesystem::path& file) {
    std::filesystem::path rotated = file;
    rotated += ".1";
    return rotated;
}

}  // namespace engine
