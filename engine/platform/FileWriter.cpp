#include "engine/platform/FileWriter.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

FileWriter* gInstalled = nullptr;

}  // namespace

FileWriter& FileWriter::Current() {
    static InlineFileWriter inlineWriter;
    return gInstalled != nullptr ? *gInstalled : inlineWriter;
}

void FileWriter::Install(FileWriter* writer) {
    gInstalled = writer;
}

void FileWriter::Run(Work& work) {
    // A folder that vanishes under a directory_iterator throws; the game goes on without the file.
    try {
        work();
    } catch (const std::exception& e) {
        Log::Line(std::string("files: background write failed: ") + e.what());
    } catch (...) {
        Log::Line("files: background write failed");
    }
}

void InlineFileWriter::Post(Work work) {
    Run(work);
}

}  // namespace engine
