/*
 * One unsynchronized pointer picks the service; Current() reads it on each call, so a reference
 * kept earlier misses later installs.
 */
#include "engine/platform/SoundService.h"

#include "engine/platform/SoundRecorder.h"

namespace engine {
namespace {
SoundService* gCurrent = nullptr;
}  // namespace

SoundService& SoundService::Current() {
    return gCurrent != nullptr ? *gCurrent : SoundRecorder::Fallback();
}

void SoundService::SetCurrent(SoundService* service) {
    gCurrent = service;
}

}  // namespace engine
