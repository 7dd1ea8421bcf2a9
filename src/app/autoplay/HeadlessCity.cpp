#include "app/autoplay/HeadlessCity.h"

#include "app/CityWorld.h"
#include "platform/core/World.h"

namespace sky {

HeadlessCity::HeadlessCity(AppOptions options)
    : options_(std::move(options)), dt_(options_.fixedDt.value_or(kDefaultFixedDt)) {
    Launch();
}

HeadlessCity::~HeadlessCity() = default;

void HeadlessCity::Launch() {
    world_ = CreateCityWorld(options_, true);
    SetCityScreenSize(*world_, options_.width, options_.height);
    LoadCity(*world_);
}

void HeadlessCity::AdvanceFrame() { world_->Step(dt_); }

void HeadlessCity::Quit() { world_.reset(); }

}  // namespace sky
