#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/TweenBody.h"

namespace sky {

// A timeline of tweens and callbacks. Children are rendered at the sequence's
// position: forwards in the order they were added, backwards (yoyo) in reverse,
// and a child is only touched while its own time changes, so a finished child
// does not fight a later one over the same value. Callbacks fire when the
// playhead passes their time going forwards.
class SequenceBody : public TweenBody {
public:
    SequenceBody();

    void Insert(double atTime, std::unique_ptr<TweenBody> child);
    void InsertCallback(double atTime, std::function<void()> fn);
    void Append(std::unique_ptr<TweenBody> child) { Insert(length_, std::move(child)); }
    void Join(std::unique_ptr<TweenBody> child) { Insert(lastStart_, std::move(child)); }
    void AppendInterval(double seconds) { length_ += seconds; }
    // Shifts everything already inside later by `seconds`.
    void PrependInterval(double seconds);
    void Prepend(std::unique_ptr<TweenBody> child);

    bool IsSequence() const override { return true; }
    void ForEachChild(const std::function<void(TweenBody&)>& fn) const;
    bool HasStarted() const { return captured_; }

protected:
    double LoopLength() const override { return length_; }
    void Render(int64_t loopIndex, double loopTime) override;
    void OnRewind() override;

private:
    struct Item {
        double start = 0;
        std::unique_ptr<TweenBody> tween;  // or
        std::function<void()> callback;
        double lastLocal = 0;
        bool touched = false;
    };
    void RenderAt(double s);
    void RewindChildren();
    static double Span(const TweenBody& t);  // delay + every loop

    std::vector<Item> items_;
    double length_ = 0;
    double lastStart_ = 0;
    double lastS_ = -1;  // playhead at the last render; -1 before the first
    int64_t lastLoop_ = -1;
};

}  // namespace sky
