#include "editor/MainWindowServices.h"

TMainWindowServices& MainWindowServices()
{
    static TMainWindowServices services;
    return services;
}
