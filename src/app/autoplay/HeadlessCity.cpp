#include "app/autoplay/HeadlessCity.h"

#include "app/CityWorld.h"
#include <cmath>

#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/storage/Storage.h"

namespace sky {

HeadlessCity::HeadlessCity(AppOptions options)
    : options_(std::move(options)),
      dt_(options_.fixedDt.value_or(kDefaultFixedDt)),
      clockStart_(options_.utcStart.value_or(std::floor(Device().utcNow()))),
      clock_(clockStart_),
      created_(options_.dataDirCreated) {
    Launch();
}

HeadlessCity::~HeadlessCity() = default;

void HeadlessCity::Launch() {
    world_ = CreateCityWorld(options_, true);
    if (auto* device = world_->GetSystem<Device>()) device->SetUtcNow(clock_);
    if (auto* storage = world_->GetSystem<Storage>()) {
        if (!created_) created_ = storage->DirectoryCreationTime();
        storage->SetDirectoryCreationTime(created_);
    }
    SetCityScreenSize(*world_, options_.width, options_.height);
    LoadCity(*world_);
}

void HeadlessCity::AdvanceFrame() {
    clock_ += dt_;
    if (auto* device = world_->GetSystem<Device>()) device->SetUtcNow(clock_);
    world_->Step(dt_);
    // The saves of a frame land with the frame: the writer thread's pace must not decide
    // in which frame the game hears that a save is on disk (a replay would part there).
    if (auto* storage = world_->GetSystem<Storage>()) storage->Flush();
}

void HeadlessCity::Quit() { world_.reset(); }

}  // namespace sky
