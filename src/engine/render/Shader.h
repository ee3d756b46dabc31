#pragma once
// Global shader keywords ("ENABLE_LIGHTMAP", "DISABLE_LIGHTMAP", ...): switches every shader of the
// frame reads. Main thread only.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Shader {
public:
    static void EnableKeyword(std::string_view keyword);
    static void DisableKeyword(std::string_view keyword);
    static bool IsKeywordEnabled(std::string_view keyword);
    static std::vector<std::string> EnabledKeywords();
    static void DisableAllKeywords();
};

}  // namespace engine
