#include "FramePipeline.h"

#include <sched.h>

#include <chrono>

namespace {

// How long a wait looks at the fence, giving the core back between looks, before it asks the server for
// a round trip: far longer than the server takes for a ring's worth of puts, so that only a server that
// has stopped costs the round trip. A wait that sleeps would cost more than the frame: waking a core
// takes tens of microseconds on a virtual machine.
constexpr auto kSpin = std::chrono::milliseconds(2);

} // namespace

FramePipeline::FramePipeline(Display* display, int slots, int putsPerFence, std::size_t slotPixels)
    : ring_(display, slots, slotPixels), ledger_(slots, putsPerFence)
{
}

PixelView FramePipeline::Acquire(int width, int height)
{
    const int slot = ledger_.Next();
    if (!ledger_.IsRead(slot))
        WaitUntilRead(slot);
    return {ring_.Slot(slot), width, height, std::size_t(width)};
}

void FramePipeline::Present(Window window, int x, int y, int width, int height, bool wait)
{
    const int slot = ledger_.Next();
    ring_.Put(std::uint32_t(window), slot, width, height, x, y);
    if (ledger_.Put())
        ring_.Fence(PutLedger::FenceValue(ledger_.Puts()));
    if (wait)
        WaitUntilRead(slot);
}

void FramePipeline::Send()
{
    ring_.Send();
    sentPuts_ = ledger_.Puts();
}

void FramePipeline::WaitUntilRead(int slot)
{
    if (ledger_.AnsweringPut(slot) > sentPuts_)
        Send();
    const auto spinEnd = std::chrono::steady_clock::now() + kSpin;
    for (;;) {
        ledger_.FenceShows(ring_.FenceShows());
        if (ledger_.IsRead(slot))
            return;
        if (std::chrono::steady_clock::now() < spinEnd) {
            sched_yield();
            continue;
        }
        // Once the server has answered, it has carried out the fence.
        ring_.RoundTrip();
    }
}
