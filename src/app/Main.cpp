// The program entry: read the command line, then start the application, create the main window and run
// the event loop, as the options ask.
#include "CommandLine.h"
#include "DisplayProbe.h"
#include "PictureFolder.h"
#include "PlatformPreference.h"
#include "RunReport.h"
#include "UnattendedRun.h"
#include "Unit1.h"

#include <cstring>
#include <iostream>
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

} // namespace

int main(int argc, char* argv[])
{
    CommandLine commandLine = ParseCommandLine(std::span<const char* const>(argv, std::size_t(argc)));
    if (!commandLine.error.empty()) {
        std::cerr << "framolux: " << commandLine.error << "; try 'framolux --help'" << std::endl;
        return ExitUsage;
    }
    const Options& options = commandLine.options;
    if (options.help) {
        std::cout << UsageText();
        return ExitDone;
    }
    if (options.version) {
        std::cout << "framolux " << FRAMOLUX_VERSION << std::endl;
        return ExitDone;
    }

    UnattendedRun run(options);
    if (!run.OutputProblem().empty()) {
        std::cerr << "framolux: " << run.OutputProblem() << std::endl;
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
