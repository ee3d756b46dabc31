#pragma once
// Shared by the fuzz targets: the input as text, a quiet log, and a check that stops the run with a
// message when a property does not hold (libFuzzer then keeps the input that broke it).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"

namespace fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Damaged input is logged by design; the log would only slow the run down.
inline void QuietLog() {
    static const bool quiet = [] {
        engine::Log::SetPrinting(false);
        return true;
    }();
    (void)quiet;
}

[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

inline void Check(bool holds, const char* what) {
    if (!holds) Fail(what);
}

}  // namespace fuzz
