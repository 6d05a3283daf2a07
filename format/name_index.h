// A fixed-size hash index over an array of names (indexed from 1), so that a
// row of 120 terms finds its columns and its duplicates without comparing every
// name with every other. It allocates nothing.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "common/short_text.h"

namespace pv {

template <std::size_t Slots>
class NameIndex {
    static_assert((Slots & (Slots - 1)) == 0, "a power of two, so a mask finds the slot");

  public:
    void Clear() { slots_.fill(0); }

    // The number of `name` in `names`, or 0 when it has not been added.
    int Find(std::span<const ShortText> names, std::string_view name) const {
        for (std::size_t slot = Hash(name);; slot = (slot + 1) & (Slots - 1)) {
            const int number = slots_[slot];
            if (number == 0 || names[number] == name) return number;
        }
    }

    // Adds names[number]; the caller keeps fewer names than half the slots.
    void Add(std::span<const ShortText> names, int number) {
        std::size_t slot = Hash(names[number]);
        while (slots_[slot] != 0)
            slot = (slot + 1) & (Slots - 1);
        slots_[slot] = static_cast<int16_t>(number);
    }

  private:
    static std::size_t Hash(std::string_view name) {
        std::uint32_t hash = 2166136261u;
        for (const char c : name)
            hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        return hash & (Slots - 1);
    }

    std::array<int16_t, Slots> slots_{};
};

}  // namespace pv
