// A handful of objects of one kind, in fixed room, oldest first: the canvases that keep operations
// pending, the windows that know their backdrop. Asked on every operation, so all in line.
#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <span>

template <typename Item, std::size_t N>
class FewPointers {
public:
    std::span<Item* const> Items() const { return std::span(items_).first(count_); }

    // Appends the item. Where the room is full, the oldest is first asked to leave (leave(oldest)),
    // which removes it.
    template <typename Leave>
    void Add(Item* item, Leave leave)
    {
        if (count_ == N)
            leave(*items_[0]);
        assert(count_ < N);
        items_[count_++] = item;
    }

    void Remove(const Item* item)
    {
        const auto at = std::find(items_.begin(), End(), item);
        if (at == End())
            return;
        std::copy(at + 1, End(), at);
        --count_;
    }

private:
    auto End() { return items_.begin() + std::ptrdiff_t(count_); }

    std::array<Item*, N> items_{};
    std::size_t count_ = 0;
};
