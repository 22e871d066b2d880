// The statistics of repeated runs: the figures' middle, ends and the 95% confidence interval of their
// mean, and the geometric mean that scores a suite.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

struct RunSpread {
    std::size_t count = 0;
    // Unknown without a figure.
    std::optional<double> mean;
    // The mean of the two middle figures for an even count.
    std::optional<double> median;
    std::optional<double> min;
    std::optional<double> max;
    // The mean's 95% confidence interval from Student's t distribution with count - 1 degrees of freedom:
    // mean -+ t * s / sqrt(count), s the figures' sample standard deviation. Unknown below two figures.
    std::optional<double> ci95Low;
    std::optional<double> ci95High;
};

RunSpread SummarizeRuns(std::span<const double> figures);

// The two-sided 95% quantile of Student's t distribution (t at 0.975) with that many degrees of
// freedom, at least 1: from the table up to 30, from the Cornish-Fisher expansion beyond, where it is
// within 0.001 of the exact value.
double StudentT95(std::size_t degreesOfFreedom);

// The n-th root of the figures' product, the score of a suite: each case weighs the same whatever its
// scale, and a ratio of two scores is the geometric mean of the cases' ratios. Unknown without figures or
// where one is not above 0.
std::optional<double> GeometricMean(std::span<const std::optional<double>> figures);
