#pragma once
// The verbs of the shell's context menu, each at the offset the controls act on, and their
// work on the file system: opening with the desktop's handler, cut and copy to the
// clipboard (a URI list, and GNOME's copied-files list that says which of the two it was),
// paste into a folder (never over an existing name), delete to the trash. Renaming is the
// control's own work (in place).

#include <QString>
#include <QStringList>

constexpr int ShellVerbOpen = 1;
constexpr int ShellVerbPaste = 17;
constexpr int ShellVerbDelete = 18;
constexpr int ShellVerbRename = 19;
constexpr int ShellVerbCut = 25;
constexpr int ShellVerbCopy = 26;

// The caption of the verb at Offset ("開く", ...); empty for an unknown offset.
QString ShellVerbCaption(int offset);

// Runs the verb of Offset on the objects of Paths (for paste, the folder pasted into);
// answers False when it failed for any of them, or the offset is none of the above.
bool InvokeShellVerb(int offset, const QStringList& paths);

// Whether the clipboard holds files to paste.
bool ClipboardHasShellFiles();
