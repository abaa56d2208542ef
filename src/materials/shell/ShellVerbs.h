#pragma once
// The verbs of the shell's context menu, each at the offset the controls act on, and their
// work on the file system: opening with the desktop's handler, cut and copy to the
// clipboard (a URI list, and GNOME's copied-files list that says which of the two it was),
// paste into a folder (never over an existing name), delete to the trash. Renaming is the
// control's own work (in place).

#include <QString>
#include <QStringList>
#include <Qt>

#include <functional>

class QDropEvent;

constexpr int ShellVerbOpen = 1;
constexpr int ShellVerbPaste = 17;
constexpr int ShellVerbDelete = 18;
constexpr int ShellVerbRename = 19;
constexpr int ShellVerbCut = 25;
constexpr int ShellVerbCopy = 26;

// The caption of the verb at Offset ("開く", ...); empty for an unknown offset.
QString ShellVerbCaption(int offset);
// What the verb at Offset does, in a sentence for the status line; empty for an unknown offset.
QString ShellVerbHelpText(int offset);

// Runs the verb of Offset on the objects of Paths (for paste, the folder pasted into);
// answers False when it failed for any of them, or the offset is none of the above.
bool InvokeShellVerb(int offset, const QStringList& paths);

// Copies, moves or links Sources into Folder on a thread of their own (TShellDropJob),
// never over an existing name; afterwards OnDone runs and one message names what was
// skipped or failed.
void DropShellFiles(const QStringList& sources, const QString& folder, Qt::DropAction action,
                    std::function<void()> onDone = {});

// Answers a drag of files over Folder (none when empty) with the effect the keys and the
// file systems give, and on a drop (Drop) hands them to DropShellFiles; whether the event
// carries files at all.
bool TakeShellFileDrop(QDropEvent* event, const QString& folder, bool drop, std::function<void()> onDone = {});

// Whether the clipboard holds files to paste.
bool ClipboardHasShellFiles();
