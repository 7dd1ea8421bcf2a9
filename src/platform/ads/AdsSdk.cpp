/*
 * Holds the shared part of every ads SDK: picking the event set of a format and running the queued
 * notifications.
 */
#include "platform/ads/AdsSdk.h"

#include <exception>

#include "platform/core/Log.h"

namespace sky {

AdFormatEvents& AdsSdk::EventsOf(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return banner;
        case AdFormat::Rewarded: return rewarded;
        case AdFormat::Interstitial: break;
    }
    return interstitial;
}

void AdsSdk::DeliverPending() {
    if (queue_.empty()) return;
    std::vector<std::function<void()>> batch;
    // Swapping empties the queue before any handler runs; a handler that posts would otherwise
    // grow the vector being iterated and invalidate the loop.
    batch.swap(queue_);
    for (auto& notification : batch) {
        try {
            notification();
        } catch (const std::exception& e) {
            Log::Error(std::string("AdsSdk: исключение в обработчике уведомления: ") + e.what());
        } catch (...) {
            Log::Error("AdsSdk: исключение в обработчике уведомления");
        }
    }
}

}  // namespace sky
