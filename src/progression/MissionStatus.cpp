/*
 * Builds a mission's translation term from its kind and target, then writes the target into the
 * translated line.
 */
#include "progression/MissionStatus.h"

#include "engine/text/Localization.h"
#include "progression/MissionTypeNames.h"

namespace game {

std::string MissionStatus::Term() const {
    std::string term = "Mission." + std::string(MissionTypeName(Mission.Type));
    if (Mission.Count == 1) term += ".1";
    return term;
}

std::string MissionStatus::Text() const {
    std::string text = engine::Localization::Instance().GetTranslation(Term());
    const std::string count = std::to_string(Mission.Count);
    // The search resumes behind the number just inserted, so replaced text is not scanned again.
    for (size_t at = text.find("{C}"); at != std::string::npos; at = text.find("{C}", at + count.size()))
        text.replace(at, 3, count);
    return text;
}

}  // namespace game
