/*
 * Keeps one process-wide list of distinct keywords, in the order they were enabled; enabling,
 * disabling and asking all scan it for an exact, case-sensitive match.
 */
#include "engine/render/Shader.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<std::string>& Keywords() {
    static std::vector<std::string> keywords;
    return keywords;
}
}  // namespace

void Shader::EnableKeyword(std::string_view keyword) {
    // Each keyword is held once however often it is enabled, so a single disable undoes repeated
    // enables.
    if (keyword.empty() || IsKeywordEnabled(keyword)) return;
    Keywords().emplace_back(keyword);
}

void Shader::DisableKeyword(std::string_view keyword) {
    auto& k = Keywords();
    k.erase(std::remove(k.begin(), k.end(), keyword), k.end());
}

bool Shader::IsKeywordEnabled(std::string_view keyword) {
    const auto& k = Keywords();
    return std::find(k.begin(), k.end(), keyword) != k.end();
}

std::vector<std::string> Shader::EnabledKeywords() {
    return Keywords();
}

void Shader::DisableAllKeywords() {
    Keywords().clear();
}

}  // namespace engine
