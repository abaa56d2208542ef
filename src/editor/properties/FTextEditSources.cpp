// The text page's album sources: the album editor, a music disc, a music folder and the bulk line editor.

#include "editor/properties/FTextEdit.h"

#include "editor/properties/PropertyDialogServices.h"

#include "albums/FAlbumData.h"
#include "albums/FMusicDiscImport.h"
#include "albums/UMusicInfo.h"
#include "platform/ui/Memo.h"

#include <QGuiApplication>

#include <memory>

void TfrmTextEdit::SetMemoLines(const QStringList& lines)
{
    vcl::TStrings& memo = *memText->Lines();
    memo.BeginUpdate();
    memo.Clear();
    for (const QString& line : lines)
        memo.Add(line);
    memo.EndUpdate();
}

void TfrmTextEdit::AlbumInfoClick()
{
    const auto editor = std::make_unique<TfrmAlbumData>(Owner());
    editor->AfterConstruction();
    editor->AlbumOnly = false;
    if (editor->ShowModal() == vcl::mrOk)
        SetMemoLines(editor->TextLines());
}

void TfrmTextEdit::CDImportClick()
{
    const auto dialog = std::make_unique<TfrmMusicDiscImport>(Owner());
    dialog->AfterConstruction();
    if (dialog->ShowModal() != vcl::mrOk)
        return;
    TAlbumInfo album;
    dialog->GetAlbum(album);
    if (album.TrackCount() == 0)
        return;
    TASOptRec options;
    InitASOptRec(options);
    QStringList lines;
    FormatAlbumText(album, lines, options);
    SetMemoLines(lines);
}

void TfrmTextEdit::FolderClick()
{
    const bool plainNames = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
    QStringList files;
    QString folder;
    if (!SelectMusicFolder(files, folder, Owner()))
        return;
    TAlbumInfo album;
    MusicFolderToAlbum(folder, files, album, plainNames);
    TASOptRec options;
    InitASOptRec(options);
    QStringList lines;
    FormatAlbumText(album, lines, options);
    // The album artist line, then the album title line, when empty.
    if (lines.size() > 1 && lines.at(1).isEmpty())
        lines.removeAt(1);
    if (!lines.isEmpty() && lines.at(0).isEmpty())
        lines.removeAt(0);
    SetMemoLines(lines);
}

void TfrmTextEdit::IkkatsuClick()
{
    const auto& edit = PropertyDialogServices().EditInputList;
    if (!edit)
        return;
    QStringList captions;
    QStringList values;
    for (int i = 0; i < memText->Lines()->Count(); ++i) {
        captions << QString::number(i + 1);
        values << memText->Lines()->Strings(i);
    }
    if (edit(this, captions, values))
        SetMemoLines(values);
}
