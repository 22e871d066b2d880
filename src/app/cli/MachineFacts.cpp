// The machine's facts from the system: uname, /proc/cpuinfo and the processors online.
#include "MachineFacts.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <sstream>

#include <sys/utsname.h>
#include <unistd.h>

namespace {

std::string_view Trimmed(std::string_view text)
{
    // Once a character other than a blank is found, the backward search below must find one as
    // well, so the length cannot underflow.
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Two digits at least, as the time stamp's fields are written.
std::string Padded(int value, std::size_t digits = 2)
{
    // Only pads, never cuts: 7 becomes "07", while 2024 stays whole.
    std::string text = std::to_string(value);
    return text.size() < digits ? std::string(digits - text.size(), '0') + text : text;
}

} // namespace

std::optional<std::string> CpuModelFrom(std::string_view cpuinfo)
{
    for (std::size_t at = 0; at < cpuinfo.size();) {
        // A last line without a newline ends at the text's end.
        const std::size_t end = std::min(cpuinfo.find('\n', at), cpuinfo.size());
        const std::string_view line = cpuinfo.substr(at, end - at);
        at = end + 1;
        const std::size_t colon = line.find(':');
        // Trimming matters because tabs may stand before the colon. Only the first colon divides,
        // so a model that contains one stays whole.
        if (colon != std::string_view::npos && Trimmed(line.substr(0, colon)) == "model name") {
            const std::string_view model = Trimmed(line.substr(colon + 1));
            // An empty model is passed over, and a later processor's line may still supply it.
            if (!model.empty())
                return std::string(model);
        }
    }
    return std::nullopt;
}

MachineFacts DescribeMachine()
{
    // Each source fills its own members, so one that fails leaves the others' facts intact.
    MachineFacts facts;
    utsname names{};
    if (uname(&names) == 0) {
        facts.hostName = names.nodename;
        facts.kernelRelease = names.release;
    }
    std::ostringstream cpuinfo;
    // If the file cannot be opened, nothing is inserted and CpuModelFrom returns nothing for the
    // empty text.
    cpuinfo << std::ifstream("/proc/cpuinfo").rdbuf();
    facts.cpuModel = CpuModelFrom(cpuinfo.str());
    // sysconf returns -1 on failure, which must not pass as a count.
    if (const long online = sysconf(_SC_NPROCESSORS_ONLN); online > 0)
        facts.logicalCpus = int(online);
    return facts;
}

std::string UtcTimeStamp(std::chrono::system_clock::time_point time)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    // The reentrant form fills the caller's structure instead of a shared one. Its years count
    // from 1900 and its months from 0, so 124 and 0 become "2024-01" below.
    gmtime_r(&seconds, &utc);
    // Without the C library's formatted output, as every figure of the report (see Fixed).
    return Padded(utc.tm_year + 1900, 4) + "-" + Padded(utc.tm_mon + 1) + "-" + Padded(utc.tm_mday) + "T" +
           Padded(utc.tm_hour) + ":" + Padded(utc.tm_min) + ":" + Padded(utc.tm_sec) + "Z";
}
