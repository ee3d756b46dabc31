/*
 * Makes random GUIDs and prints them. NewGuid asks FillRandom for 16 bytes, which tries getrandom,
 * then /dev/urandom, and last std::random_device with a warning; NewGuid then overwrites the
 * version and variant bits.
 */
#include "engine/core/Guid.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "engine/core/Log.h"

namespace engine {

namespace {

bool FromGetrandom(uint8_t* out, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = getrandom(out + done, size - done, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // getrandom may return fewer bytes than asked, so the loop goes on from where it stopped.
        done += static_cast<size_t>(n);
    }
    return true;
}

bool FromUrandom(uint8_t* out, size_t size) {
    std::FILE* f = std::fopen("/dev/urandom", "rb");
    if (!f) return false;
    bool ok = std::fread(out, 1, size, f) == size;
    std::fclose(f);
    return ok;
}

void FillRandom(uint8_t* out, size_t size) {
    if (FromGetrandom(out, size) || FromUrandom(out, size)) return;
    Log::Warning("no system random source; GUIDs come from std::random_device");
    std::random_device device;
    for (size_t i = 0; i < size; ++i)
        out[i] = static_cast<uint8_t>(device());
}

}  // namespace

Guid Guid::NewGuid() {
    std::array<uint8_t, 16> b;
    FillRandom(b.data(), b.size());
    // Keeps the low four bits: 0xAB becomes 0x4B, so the third group of the text starts with 4.
    b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // variant 10xx
    return Guid(b);
}

std::string Guid::ToString() const {
    static constexpr char hex[] = "0123456789abcdef";
    std::string s;
    s.reserve(36);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Groups of 4, 2, 2, 2 and 6 bytes: 32 digits and 4 dashes, the 36 reserved.
        if (i == 4 || i == 6 || i == 8 || i == 10) s.push_back('-');
        s.push_back(hex[bytes[i] >> 4]);
        s.push_back(hex[bytes[i] & 0x0F]);
    }
    return s;
}

}  // namespace engine
