// A function whose variant for this processor is chosen at its first call.
#pragma once

#include <atomic>

// Called like the function it holds. The choice is made once and kept in an atomic pointer, so each later
// call is one load and an indirect call: a function-local static costs its guard and, around the call
// that may make it, the saving and restoring of registers, which was a fifth of a one-pixel stream's
// instructions. Constant-initialized, it can be called from any static initializer too.
template <typename Result, typename... Args>
class ProcessorChoice {
public:
    using Function = Result (*)(Args...);

    constexpr explicit ProcessorChoice(Function (*choose)()) : choose_(choose) {}

    Result operator()(Args... args)
    {
        Function chosen = chosen_.load(std::memory_order_relaxed);
        if (chosen == nullptr) {
            // Two threads that race here choose the same.
            chosen = choose_();
            chosen_.store(chosen, std::memory_order_relaxed);
        }
        return chosen(args...);
    }

private:
    Function (*choose_)();
    std::atomic<Function> chosen_{nullptr};
};

#if defined(__x86_64__) || defined(__i386__)
inline bool ProcessorHasAvx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
#endif
