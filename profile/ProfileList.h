// A list of the product profile: a fixed-capacity array with a count of active entries.
// Entries beyond the count may hold values (a build can store inactive entries) but take
// part in nothing; the capacity counts every usable index, so capacity 101 means 0 to 100.
#pragma once

#include <array>
#include <cstddef>
#include <span>

template <typename T, std::size_t Capacity>
struct TProfileList {
    std::array<T, Capacity> Items{};
    int Count = 0;

    T& operator[](std::size_t index) { return Items.at(index); }
    const T& operator[](std::size_t index) const { return Items.at(index); }

    // The entries 0 to Count-1, the only ones that take part in anything.
    std::span<T> Active() { return std::span<T>(Items.data(), static_cast<std::size_t>(Count)); }
    std::span<const T> Active() const {
        return std::span<const T>(Items.data(), static_cast<std::size_t>(Count));
    }

    // Appends after the active entries; false when the list is full.
    bool Add(const T& item) {
        if (static_cast<std::size_t>(Count) >= Capacity) return false;
        Items[static_cast<std::size_t>(Count)] = item;
        ++Count;
        return true;
    }

    static constexpr std::size_t capacity() { return Capacity; }
};
