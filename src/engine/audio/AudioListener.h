#pragma once
// The ears of the scene, on the camera. The game's mix is not spatial, so the listener only carries
// the global pause.

#include "engine/scene/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    // While set, every source routed to the World group holds still and is silent; music and the
    // interface sounds go on (the pause screen's buttons still click).
    static inline bool Pause = false;
};

}  // namespace engine
