// Term files (data/lang/*.json): any text is read as terms or refused; the terms written back as JSON
// read as the same terms; every translation fills its parameters, splits into markup spans and lays
// out within its own bytes.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/text/Localization.h"
#include "engine/text/RichText.h"
#include "engine/text/TextLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    engine::Localization::Terms terms;
    if (!engine::Localization::ParseTerms(fuzz::Text(data, size), terms)) {
        fuzz::Check(terms.empty(), "refused terms leave nothing behind");
        return 0;
    }
    nlohmann::json written = nlohmann::json::object();
    for (const auto& [term, text] : terms)
        written[term] = text;
    engine::Localization::Terms again;
    fuzz::Check(engine::Localization::ParseTerms(written.dump(), again), "written terms read back");
    fuzz::Check(again == terms, "written terms read back the same");

    // The parameters the screens fill in, one of them holding braces of its own.
    const engine::Localization::Parameters parameters{{"n", "{n}{n}"}, {"coins", "12"}, {"name", "Digger"}};
    std::vector<engine::TextSpan> spans;
    engine::TextLayout layout;
    engine::TextLayoutSettings settings;
    settings.Size = 24;
    settings.WrapWidth = 200;
    for (const auto& [term, text] : terms) {
        const std::string shown = engine::Localization::ApplyParameters(text, parameters);
        fuzz::Check(shown.size() <= text.size() * 2, "parameters are filled in once");
        engine::RichText::Parse(shown, true, spans);
        for (const auto& span : spans)
            fuzz::Check(span.Start + static_cast<size_t>(span.Length) <= shown.size(),
                        "spans inside the text");
        layout.BuildToFit(shown, spans, settings, 300, 120, 8, 40);
        for (const auto& run : layout.Runs())
            fuzz::Check(run.Start + static_cast<size_t>(run.Length) <= shown.size(), "runs inside the text");
    }
    return 0;
}
