#pragma once
// Per-frame durations in milliseconds, kept for the last frames of a run, with their percentiles and
// the worst frame by number: what a --frames run and the headless simulation report.

#include <cstddef>
#include <vector>

namespace engine {

struct FrameTimeSummary {
    int Frames = 0;
    double P50 = 0;
    double P99 = 0;
    double Max = 0;
    long long MaxFrame = 0;  // the frame count of the worst frame
};

// Milliseconds of processor time this thread has used: what a frame's work costs, whatever else the
// machine is busy with.
double ThreadCpuMilliseconds();

class FrameTimes {
public:
    // At most capacity frames are kept; older ones make room for new ones.
    explicit FrameTimes(size_t capacity = 1 << 16);

    void Add(long long frame, double ms);
    void Clear();
    // The nearest-rank percentiles of the kept frames (all zero when there are none).
    FrameTimeSummary Summary() const;

private:
    struct Sample {
        long long frame;
        float ms;
    };
    std::vector<Sample> samples;
    size_t kept;
    size_t next = 0;
};

}  // namespace engine
