/*
 * Numbers the puts, notes the latest number for each slot and raises readUpTo_ as fence values
 * come back; a slot is read once its number is not above that mark.
 */
#include "PutLedger.h"

#include <algorithm>
#include <stdexcept>

PutLedger::PutLedger(int slots, int putsPerFence) : putsPerFence_(putsPerFence), lastPut_(std::size_t(slots), 0)
{
    if (slots < 1 || putsPerFence < 1 || putsPerFence > slots)
        throw std::invalid_argument("a ring needs a fence at least once per round");
}

bool PutLedger::Put()
{
    const auto slot = std::size_t(Next());
    lastPut_[slot] = ++puts_;
    return puts_ % std::uint64_t(putsPerFence_) == 0;
}

std::uint64_t PutLedger::AnsweringPut(int slot) const
{
    const auto every = std::uint64_t(putsPerFence_);
    // Rounds up to a multiple: with a fence every 8 puts, 13 gives 16 and 16 stays 16.
    return (lastPut_[std::size_t(slot)] + every - 1) / every * every;
}

void PutLedger::FenceShows(std::uint32_t value)
{
    std::uint64_t put = (puts_ & ~std::uint64_t{kFenceMask}) | (value & kFenceMask);
    if (put > puts_) {
        // A value no recorded put painted: nothing read yet, or the number from the round before.
        if (put <= kFenceMask)
            return;
        // With puts_ at 0x1000002, value 0xFFFFFF first gives 0x1FFFFFF, then 0xFFFFFF.
        put -= std::uint64_t{kFenceMask} + 1;
    }
    readUpTo_ = std::max(readUpTo_, put);
}
