// The program entry: the application object, the program's units, the start-up data
// module, the message loop.

#include "app/DMain.h"
#include "app/ProgramUnits.h"

#include "platform/ui/Application.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char** argv)
{
    vcl::TApplicationHost host(argc, argv);
    // Qt's own texts (the buttons of message boxes and file dialogs) in Japanese; without
    // the translation file Qt keeps its English ones.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);
    const TProgramUnits units;
    vcl::Application->Initialize();
    vcl::Application->CreateForm(dataMain);
    vcl::Application->Run();
    return 0;
}
