#pragma once
// Driving the modal windows of the album tests (and the text page's): waiting for a window
// of one class, and choosing a folder in the folder chooser.

#include "support/ApplicationFixture.h"

#include <QDir>
#include <QLineEdit>

#include <functional>

// Calls Step with the modal window of class T as soon as one is up (others are passed by).
template <class T>
void WhenModalOf(std::function<void(T*)> step)
{
    WhenModal([step](QWidget* modal) {
        if (auto* wanted = qobject_cast<T*>(modal)) {
            step(wanted);
            return;
        }
        WhenModalOf<T>(step);
    });
}

// The folder chooser's next run picks Folder (native): its name field holds "ttt", and a
// full path there names the folder.
inline void ChooseFolder(const QString& folder)
{
    WhenModal([folder](QWidget* window) {
        for (auto* edit : window->findChildren<QLineEdit*>()) {
            if (edit->text() != QStringLiteral("ttt"))
                continue;
            edit->setText(QDir(folder).filePath(QStringLiteral("ttt")));
            emit edit->returnPressed();
            return;
        }
        ADD_FAILURE() << "no folder chooser";
    });
}
