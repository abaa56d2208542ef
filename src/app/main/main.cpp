// The program entry: the application object, the program's units, the start-up data
// module, the message loop.

#include "app/DMain.h"
#include "app/ProgramUnits.h"

#include "platform/ui/Application.h"

int main(int argc, char** argv)
{
    vcl::TApplicationHost host(argc, argv);
    const TProgramUnits units;
    vcl::Application->Initialize();
    vcl::Application->CreateForm(dataMain);
    vcl::Application->Run();
    return 0;
}
