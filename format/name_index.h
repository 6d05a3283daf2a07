// A fixed-size hash index over an array of names (indexed from 1: texts or
// views of them), so that a row of 120 terms finds its columns and its
// duplicates without comparing every name with every other. It allocates
// nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace pv {

template <std::size_t Slots>
class NameIndex {
    static_assert((Slots & (Slots - 1)) == 0, "a power of two, so a mask finds the slot");

  public:
    void Clear() { slots_.fill(0); }

    static std::uint32_t Hash(std::string_view name) {
        std::uint32_t hash = 2166136261u;
        for (const char c : name)
            hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        return hash;
    }

    // The number of `name` in `names`, or 0 when it has not been added; `hash`
    // is Hash(name), for a caller that looks a name up more than once.
    template <typename Names>
    int Find(const Names& names, std::string_view name, std::uint32_t hash) const {
        for (std::size_t slot = hash & (Slots - 1);; slot = (slot + 1) & (Slots - 1)) {
            const int number = slots_[slot];
            // The whole hash kept beside the number spares most comparisons of names.
            if (number == 0 || (hashes_[slot] == hash && names[number] == name)) return number;
        }
    }
    template <typename Names>
    int Find(const Names& names, std::string_view name) const {
        return Find(names, name, Hash(name));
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
        Add(number, Hash(names[number]));
    }

  private:
    std::array<int16_t, Slots> slots_{};
    std::array<std::uint32_t, Slots> hashes_;  // read only where the slot holds a number
};

}  // namespace pv
