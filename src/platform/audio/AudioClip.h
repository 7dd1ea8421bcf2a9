#pragma once
#include <string>
#include <vector>

namespace sky {

// A sound in memory: mono float samples in [-1, 1] at one sample rate.
class AudioClip {
public:
    std::string name;
    int sampleRate = 22050;
    std::vector<float> samples;

    // Seconds at pitch 1.
    double length() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
    float Peak() const;
};

}  // namespace sky
