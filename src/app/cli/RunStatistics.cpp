// The arithmetic of repeated runs: median, extremes, Student's t interval and the geometric mean.
#include "RunStatistics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

// Sums up repeated measurements. SummarizeRuns sorts a copy of the figures, reads ends and median
// from it and takes from StudentT95 the factor that turns the standard error into a confidence
// interval. GeometricMean stands apart and takes figures that may be unknown. No function keeps
// state between calls.
double StudentT95(std::size_t degreesOfFreedom)
{
    constexpr std::array<double, 30> kTable{12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306, 2.262, 2.228,
                                            2.201,  2.179, 2.160, 2.145, 2.131, 2.120, 2.110, 2.101, 2.093, 2.086,
                                            2.080,  2.074, 2.069, 2.064, 2.060, 2.056, 2.052, 2.048, 2.045, 2.042};
    // Zero counts as 1, or df - 1 below would wrap round to a huge index.
    const std::size_t df = std::max<std::size_t>(degreesOfFreedom, 1);
    if (df <= kTable.size())
        return kTable[df - 1];
    // The normal quantile corrected in powers of 1 / df.
    constexpr double z = 1.959963984540054;
    const double v = double(df), z3 = z * z * z, z5 = z3 * z * z, z7 = z5 * z * z;
    return z + (z3 + z) / (4 * v) + (5 * z5 + 16 * z3 + 3 * z) / (96 * v * v) +
           (3 * z7 + 19 * z5 + 17 * z3 - 15 * z) / (384 * v * v * v);
}

RunSpread SummarizeRuns(std::span<const double> figures)
{
    RunSpread spread;
    spread.count = figures.size();
    if (figures.empty())
        return spread;
    std::vector<double> sorted(figures.begin(), figures.end());
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    spread.min = sorted.front();
    spread.max = sorted.back();
    // Five figures give sorted[2]; four give the mean of sorted[1] and sorted[2].
    spread.median = n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    const double mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / double(n);
    spread.mean = mean;
    // A single figure has no spread, and n - 1 would divide by zero below.
    if (n < 2)
        return spread;
    double squares = 0;
    for (const double figure : sorted)
        squares += (figure - mean) * (figure - mean);
    // For 10, 12 and 14 the mean is 12, squares is 8 and the deviation 2, so the half width is
    // 4.303 * 2 / sqrt(3), about 4.97.
    const double halfWidth = StudentT95(n - 1) * std::sqrt(squares / double(n - 1)) / std::sqrt(double(n));
    spread.ci95Low = mean - halfWidth;
    spread.ci95High = mean + halfWidth;
    return spread;
}

std::optional<double> GeometricMean(std::span<const std::optional<double>> figures)
{
    if (figures.empty())
        return std::nullopt;
    // In logarithms: the product of six rates in the hundred thousands would lose its low digits.
    double logs = 0;
    for (const std::optional<double>& figure : figures) {
        // Written as a negation so that NaN is turned away too.
        if (!figure || !(*figure > 0))
            return std::nullopt;
        logs += std::log(*figure);
    }
    return std::exp(logs / double(figures.size()));
}
