// What a report says of the machine it ran on, so that results from two machines can be told apart.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

struct MachineFacts {
    // Unknown where the system does not say.
    std::optional<std::string> hostName;
    std::optional<std::string> cpuModel;
    std::optional<int> logicalCpus;
    std::optional<std::string> kernelRelease;
};

MachineFacts DescribeMachine();

// The first "model name" of a /proc/cpuinfo text, its spaces around the colon dropped.
std::optional<std::string> CpuModelFrom(std::string_view cpuinfo);

// "2026-12-19T08:50:00Z": the time in UTC, ISO 8601, to the second.
std::string UtcTimeStamp(std::chrono::system_clock::time_point time);
