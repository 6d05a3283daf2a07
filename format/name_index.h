// A fixed-size hash index over an array of names (indexed from 1: texts or
// views of them), so that a row of 120 terms finds its columns and its
// duplicates without comparing every name with every other. It allocates
// nothing.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace pv {

// The hash of a name for the indexes. Every name of a problem is hashed: the
// bytes of a name of up to 16 are taken as two words (overlapping for a short
// one) and mixed, with no loop over its characters.
inline std::uint32_t NameHash(std::string_view name) {
    const std::size_t size = name.size();
    std::uint64_t first = size;
    std::uint64_t last = 0;
    if (size > 16) {
        for (const char c : name)
            first = (first ^ static_cast<unsigned char>(c)) * 0x100000001B3u;
    } else if (size >= 8) {
        std::memcpy(&first, name.data(), 8);
        std::memcpy(&last, name.data() + size - 8, 8);
    } else if (size >= 4) {
        std::uint32_t half = 0;
        std::memcpy(&half, name.data(), 4);
        first = half;
        std::memcpy(&half, name.data() + size - 4, 4);
        last = std::uint64_t{half} << 32 | size;
    } else if (size > 0) {
        first = static_cast<unsigned char>(name[0]) |
                static_cast<unsigned char>(name[size / 2]) << 8 |
                static_cast<unsigned char>(name[size - 1]) << 16 | size << 24;
    }
    std::uint64_t hash = first * 0x9E3779B97F4A7C15u ^ last * 0xC2B2AE3D27D4EB4Fu;
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDu;
    hash ^= hash >> 33;
    return static_cast<std::uint32_t>(hash);
}

template <std::size_t Slots>
class NameIndex {
    static_assert((Slots & (Slots - 1)) == 0, "a power of two, so a mask finds the slot");

  public:
    void Clear() { slots_.fill(0); }

    // The number of `name` in `names`, or 0 when it has not been added; `hash`
    // is NameHash(name), for a caller that looks a name up more than once.
    template <typename Names>
    int Find(const Names& names, std::string_view name, std::uint32_t hash) const {
        for (std::size_t slot = hash & (Slots - 1);; slot = (slot + 1) & (Slots - 1)) {
            const int number = slots_[slot];
            // The whole hash kept beside the number spares most comparisons of names.
            if (number == 0 || (hashes_[slot] == hash && SameName(names[number], name))) {
                return number;
            }
        }
    }
    template <typename Names>
    int Find(const Names& names, std::string_view name) const {
        return Find(names, name, NameHash(name));
    }

    // Adds the name numbered `number` whose hash is `hash`; the caller keeps
    // fewer names than half the slots.
    void Add(int number, std::uint32_t hash) {
        std::size_t slot = hash & (Slots - 1);
        while (slots_[slot] != 0)
            slot = (slot + 1) & (Slots - 1);
        slots_[slot] = static_cast<int16_t>(number);
        hashes_[slot] = hash;
    }
    template <typename Names>
    void Add(const Names& names, int number) {
        Add(number, NameHash(names[number]));
    }

  private:
    // A name found is a few characters long: compared here, not by a call.
    static bool SameName(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i] != b[i]) return false;
        }
        return true;
    }

    std::array<int16_t, Slots> slots_{};
    std::array<std::uint32_t, Slots> hashes_;  // read only where the slot holds a number
};

}  // namespace pv
