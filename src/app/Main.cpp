// The program entry: start the application, create the main window, run the event loop.
#include "Unit1.h"

int main(int argc, char* argv[])
{
    TApplication application(argc, argv);
    return application.Execute([] {
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->Run();
    });
}
