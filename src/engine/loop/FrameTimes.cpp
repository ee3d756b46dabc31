/*
 * Measures a thread's processor time and keeps the latest frame durations for a summary. Add fills
 * the vector up to its limit, then overwrites the oldest sample in a ring; Summary sorts a copy,
 * so the ring's order survives.
 */
#include "engine/loop/FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace engine {

double ThreadCpuMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// At least one sample is kept, so the modulo in Add never divides by zero.
FrameTimes::FrameTimes(size_t capacity) : kept(std::max<size_t>(capacity, 1)) {}

void FrameTimes::Add(long long frame, double ms) {
    const Sample s{frame, static_cast<float>(ms)};
    if (samples.size() < kept) {
        samples.push_back(s);
    } else {
        samples[next] = s;
        next = (next + 1) % kept;
    }
}

void FrameTimes::Clear() {
    samples.clear();
    next = 0;
}

FrameTimeSummary FrameTimes::Summary() const {
    FrameTimeSummary out;
    if (samples.empty()) return out;
    std::vector<float> sorted;
    sorted.reserve(samples.size());
    const Sample* worst = &samples.front();
    for (const Sample& s : samples) {
        sorted.push_back(s.ms);
        if (s.ms > worst->ms) worst = &s;
    }
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) {
        // For 10 samples, 0.99 gives rank ceil(9.9) = 10, the largest value at index 9, and 0.5
        // gives rank 5 at index 4.
        const auto rank = static_cast<size_t>(std::ceil(q * static_cast<double>(sorted.size())));
        return static_cast<double>(sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1]);
    };
    out.Frames = static_cast<int>(sorted.size());
    out.P50 = at(0.5);
    out.P99 = at(0.99);
    out.Max = worst->ms;
    out.MaxFrame = worst->frame;
    return out;
}

}  // namespace engine
