#pragma once
// Small file helpers shared by the loaders.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The whole file as bytes, or none when it cannot be opened or read.
std::optional<std::string> ReadFileText(const std::filesystem::path& path);

}  // namespace engine
