// data/world.json: any text is read or refused with a line and a reason; the value read, written and
// read again is the same; world data that reads goes through the set checks with the game's sections.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "content/BlockKinds.h"
#include "content/EnemyKinds.h"
#include "engine/scene/Resources.h"
#include "world/LineJson.h"
#include "world/ObjectKinds.h"
#include "world/SectionChecker.h"
#include "world/SectionLibrary.h"
#include "world/WorldData.h"

namespace {

const game::SectionLibrary& GameSections() {
    static const game::SectionLibrary library = [] {
        game::RegisterBlockKinds();
        game::RegisterEnemyKinds();
        return game::SectionLibrary::Load(engine::Resources::DataDir() / "sections",
                                          game::ObjectKinds::Legend());
    }();
    return library;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const game::SectionLibrary& sections = GameSections();
    const std::string_view text = fuzz::Text(data, size);

    std::string error;
    int line = 0;
    if (auto doc = game::LineJson::Parse(text, error, line)) {
        auto again = game::LineJson::Parse(doc->Value().dump(), error, line);
        fuzz::Check(again.has_value() && again->Value() == doc->Value(), "world.json reads back the same");
    }

    std::vector<game::SectionProblem> problems;
    auto world = game::WorldData::Parse(text, "world.json", problems);
    fuzz::Check(world.has_value() == problems.empty(), "world.json reads, or says why not");
    if (world) game::SectionChecker::CheckSet(sections, *world);
    return 0;
}
