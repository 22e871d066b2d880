// The program entry: read the command line, then start the application, create the main window and run
// the event loop, as the options ask.
#include "BenchmarkCase.h"
#include "CommandLine.h"
#include "DisplayProbe.h"
#include "ErrorLine.h"
#include "PictureFolder.h"
#include "PlatformPreference.h"
#include "ReportDestination.h"
#include "RunReport.h"
#include "StandardDescriptors.h"
#include "UnattendedRun.h"
#include "Unit1.h"

#include <csignal>
#include <new>
#include <span>
#include <system_error>

namespace {

// The toolkit keeps argc and argv for its lifetime; these point into the strings the caller keeps.
std::vector<char*> ArgumentVector(std::vector<std::string>& arguments)
{
    std::vector<char*> vector;
    for (std::string& argument : arguments)
        vector.push_back(argument.data());
    return vector;
}

// Text for the standard output, such as the usage: exit code 0 once it went out whole, else 1.
int Print(const std::string& text, const std::string& what)
{
    const std::string problem = WriteStandardOutput(text, what);
    if (problem.empty())
        return ExitDone;
    SayError(problem);
    return ExitFailure;
}

int Run(int argc, char* argv[])
{
    const ClosedStandardDescriptors closed = OpenClosedStandardDescriptors();
    // A reader that goes away is a write that fails, said and counted, not a signal that ends the
    // program in silence.
    std::signal(SIGPIPE, SIG_IGN);
    CommandLine commandLine = ParseCommandLine(std::span<const char* const>(argv, std::size_t(argc)));
    if (!commandLine.error.empty()) {
        SayError(commandLine.error + "; try 'framolux --help'");
        return ExitUsage;
    }
    const Options& options = commandLine.options;
    if (options.help)
        return Print(UsageText(), "the usage");
    if (options.version)
        return Print(std::string("framolux ") + FRAMOLUX_VERSION + "\n", "the version");
    if (options.listCases)
        return Print(CaseListText(), "the list of cases");

    UnattendedRun run(options, closed.output);
    if (!run.OutputProblem().empty()) {
        SayError(run.OutputProblem());
        return ExitFailure;
    }
    PreferX11OverWayland();
    if (const auto reason = DisplayUnavailable(commandLine.toolkitArguments))
        return run.FailBeforeStart("cannot open display: " + *reason);
    // The picture names stay relative, as the program's unit opens them: the folder becomes the current one.
    std::error_code error;
    const auto folder = PictureFolder(options.pictures, std::filesystem::current_path(error),
                                      InstalledPictures(RunningProgram(argv[0])));
    if (folder) {
        std::filesystem::current_path(*folder, error);
        if (error)
            return run.FailBeforeStart("cannot read pictures from " + folder->string() + ": " + error.message());
    }

    std::vector<char*> toolkitArgv = ArgumentVector(commandLine.toolkitArguments);
    TApplication application(int(toolkitArgv.size()), toolkitArgv.data());
    application.SetFrameBatch(options.batch);
    if (options.Any())
        return run.Execute(application);
    return application.Execute([] {
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->Run();
    });
}

} // namespace

int main(int argc, char* argv[])
{
    // Memory can run out before the application's own failure report exists (the command line, the
    // toolkit's start) or after it has gone: said in the program's words, never the library's.
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        SayOutOfMemory();
        return ExitFailure;
    }
}
