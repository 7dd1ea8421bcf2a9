#pragma once
#include "platform/core/Random.h"

namespace sky {

// A seeded yes or no that holds for a while, as a person's mind does: asked again only
// once `every` seconds have passed since it was last asked.
class SeededWish {
public:
    bool Ask(double now, Random& random, float chance, double every) {
        if (now - askedAt_ >= every) {
            askedAt_ = now;
            wish_ = random.Chance(chance);
        }
        return wish_;
    }
    // Acted on, or given up: no until asked again.
    void Drop() { wish_ = false; }
    // The next Ask asks afresh.
    void Forget() { askedAt_ = -1e9; }

private:
    bool wish_ = false;
    double askedAt_ = -1e9;
};

}  // namespace sky
