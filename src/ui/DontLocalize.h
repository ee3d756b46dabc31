#pragma once
// Marks a text that is never translated. Nothing reads it yet.

#include "engine/scene/Component.h"

namespace game {

class DontLocalize : public engine::Component {};

}  // namespace game
