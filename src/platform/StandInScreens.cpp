/*
 * Holds the registered screens as one borrowed pointer: a later Register replaces an earlier one,
 * whose own Unregister then leaves the newer screens in place.
 */
#include "platform/StandInScreens.h"

namespace platform {

namespace {
StandInScreens*& Registered() {
    static StandInScreens* screens = nullptr;
    return screens;
}
}  // namespace

StandInScreens* StandInScreens::Current() {
    return StandInSettings::Current().Screens ? Registered() : nullptr;
}

void StandInScreens::Register(StandInScreens* screens) {
    Registered() = screens;
}

void StandInScreens::Unregister(StandInScreens* screens) {
    if (Registered() == screens) Registered() = nullptr;
}

}  // namespace platform
