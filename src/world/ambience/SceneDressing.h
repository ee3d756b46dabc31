#pragma once
// Once-at-start touches against visual monotony and by platform or device: a little sideways noise,
// a half turn at random, a small depth jitter against z-fighting, and switches that take an object
// away on other platforms or on slow devices.

#include "engine/scene/Component.h"

namespace game {

class PositionNoise : public engine::Component {
public:
    static constexpr float Amplitude = 0.125f;
    void OnStarted() override;
};

// Turns the object by 0 or 180 degrees about the view axis, in its parent's frame.
class RandomRotate : public engine::Component {
public:
    void OnStarted() override;
};

class ZFightFix : public engine::Component {
public:
    float Range = 0.1f;
    void OnStarted() override;
};

// The object stays only on the platforms whose flag is set; the game runs as Android.
class PlatformEnable : public engine::Component {
public:
    bool Android = true;
    bool iOS = true;
    bool Web = true;
    bool AppleTV = true;
    void OnStarted() override;
};

class DisableOnLowPerformance : public engine::Component {
public:
    void OnStarted() override { Check(); }
    void OnActivated() override { Check(); }

private:
    void Check();
};

}  // namespace game
