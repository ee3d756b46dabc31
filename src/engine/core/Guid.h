#pragma once
// Globally unique ids (random, version 4), drawn from the operating system's random source and
// never from the game's generator, whose state game rules reseed.

#include <array>
#include <cstdint>
#include <string>

namespace engine {

class Guid {
public:
    constexpr Guid() = default;  // all zeros
    constexpr explicit Guid(const std::array<uint8_t, 16>& bytes_) : bytes(bytes_) {}

    static Guid NewGuid();
    // 36 characters: lower-case hex in groups 8-4-4-4-12.
    std::string ToString() const;
    const std::array<uint8_t, 16>& Bytes() const { return bytes; }
    constexpr bool operator==(const Guid&) const = default;

private:
    std::array<uint8_t, 16> bytes{};
};

}  // namespace engine
