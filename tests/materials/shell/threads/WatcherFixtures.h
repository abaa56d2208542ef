#pragma once
// What the watcher tests share: waits on the GUI thread's events and a scratch folder tree.

#include "support/ApplicationFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>

// Handles the GUI thread's events until Condition holds; False when it still does not
// after 10 s.
template <class TCondition>
bool EventsUntil(TCondition condition)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > 10000)
            return false;
        RunEventsFor(5);
    }
    return true;
}

// Folders and files under a temporary folder.
class TScratchFolders {
public:
    // The folder Name under the scratch folder, made.
    QString Folder(const QString& name) const
    {
        const QString path = FRoot.filePath(name);
        QDir().mkpath(path);
        return path;
    }
    // Count empty files Name0, Name1, ... in Folder.
    static void MakeFiles(const QString& folder, const QString& name, int count)
    {
        for (int i = 0; i < count; ++i) {
            QFile file(QDir(folder).filePath(name + QString::number(i)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }

private:
    QTemporaryDir FRoot;
};
