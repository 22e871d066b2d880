#include "PutLedger.h"

#include <algorithm>
#include <stdexcept>

PutLedger::PutLedger(int segments, int putsPerCompletion)
    : putsPerCompletion_(putsPerCompletion), lastPut_(std::size_t(segments), 0), asked_(std::size_t(segments), 0)
{
    if (segments < 1 || putsPerCompletion < 1 || putsPerCompletion > segments)
        throw std::invalid_argument("a ring needs a completion at least once per round");
}

bool PutLedger::Put()
{
    const std::size_t segment = std::size_t(Next());
    lastPut_[segment] = ++puts_;
    const bool ask = puts_ % std::uint64_t(putsPerCompletion_) == 0;
    if (ask)
        asked_[segment] = puts_;
    return ask;
}

std::uint64_t PutLedger::AnsweringPut(int segment) const
{
    const auto every = std::uint64_t(putsPerCompletion_);
    return (lastPut_[std::size_t(segment)] + every - 1) / every * every;
}

void PutLedger::Completed(int segment)
{
    std::uint64_t& asked = asked_[std::size_t(segment)];
    readUpTo_ = std::max(readUpTo_, asked);
    asked = 0;
}
