#pragma once
// A temporary folder of the test's own as the program's temporary folder (TMPDIR) while the
// object lives, so that a test can see which temporary files the code leaves while other
// test programs run beside it.

#include <QByteArray>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

class TPrivateTempFolder {
public:
    TPrivateTempFolder() : FSaved(qgetenv("TMPDIR")), FHadSaved(qEnvironmentVariableIsSet("TMPDIR"))
    {
        qputenv("TMPDIR", FFolder.path().toLocal8Bit());
    }
    ~TPrivateTempFolder()
    {
        if (FHadSaved)
            qputenv("TMPDIR", FSaved);
        else
            qunsetenv("TMPDIR");
    }
    TPrivateTempFolder(const TPrivateTempFolder&) = delete;
    TPrivateTempFolder& operator=(const TPrivateTempFolder&) = delete;

    // The names of the files in the folder that match a pattern, sorted.
    QStringList Files(const QStringList& patterns) const
    {
        return QDir(FFolder.path()).entryList(patterns, QDir::Files, QDir::Name);
    }

private:
    QTemporaryDir FFolder;
    QByteArray FSaved;
    bool FHadSaved;
};
