#pragma once
// How long an MMS operation may take in all, whatever the centre or the WAP
// proxy does: a fixed allowance for an exchange plus the time its octets
// need at a minimum rate. Both are settings, read at each operation:
//   PEM_MMS_DEADLINE_MS  the allowance in milliseconds (default 60000, 1 to
//                        3600000)
//   PEM_MMS_MIN_RATE     the slowest transfer still waited for, in octets
//                        per second (default 1024, 1 to 10^9)
// They count on the real clock, whatever PEM_MMS_SECOND_MS does to pauses.
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace pem::mms {

// The length of a second of the MMS code, in real milliseconds (1000 unless
// PEM_MMS_SECOND_MS says 0 to 1000).
long mmsSecondMs();

// The budget of an exchange moving octets octets, in real milliseconds.
int64_t exchangeBudgetMs(uint64_t octets);

class Deadline {
public:
    using Clock = std::chrono::steady_clock;
    explicit Deadline(int64_t budgetMs) : end_(Clock::now() + std::chrono::milliseconds(budgetMs)) {}
    // The earlier of this deadline and budgetMs from now.
    Deadline within(int64_t budgetMs) const
    {
        Deadline d(budgetMs);
        if (end_ < d.end_)
            d.end_ = end_;
        return d;
    }
    bool passed() const { return Clock::now() >= end_; }
    // Milliseconds left, 0 once passed.
    int64_t leftMs() const
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end_ - Clock::now()).count();
        return left > 0 ? left : 0;
    }
    Clock::time_point end() const { return end_; }

private:
    Clock::time_point end_;
};

} // namespace pem::mms
