/*
 * Reads the template's name without the caller testing for null, and copies entries that share a
 * template.
 */
#include "world/SectionInfo.h"

namespace game {

const std::string& SectionInfo::TemplateName() const {
    static const std::string none;
    return Template ? Template->Name() : none;
}

std::shared_ptr<SectionInfo> SectionInfo::DeepCopy() const {
    return std::make_shared<SectionInfo>(*this);
}

}  // namespace game
