#pragma once
// The colour history: the fills most recently chosen on colour pages, newest first, in a
// small compound file shared by every page. Each operation opens the file, works and
// closes it again. The file holds the entry list "ColorSpec\NameList" (keys), for each
// entry the fill as a component resource of a TColorSpecWrapper in "ColorSpec\<key>"
// and its 48 x 48 PNG preview in "Preview\<key>".
//
// An entry's key is a shift-xor sum of the 32-bit words of the fill without its picture,
// its preview and four zero bytes. Two different fills may meet at one key: a key names
// the same entry only when the stored fill's stream equals the new one's; another fill
// takes the next free key.

#include "platform/core/Component.h"

#include <QByteArray>

#include <memory>
#include <vector>

class TColorSpec;
class TFileStorage;
class TPictureEx;

// The holder through which a fill is streamed: its published ColorSpec refers to the fill
// being written or filled.
class TColorSpecWrapper : public vcl::TComponent {
    VCL_CLASS(TColorSpecWrapper, vcl::TComponent)

    explicit TColorSpecWrapper(vcl::TComponent* owner, TColorSpec* fill = nullptr);

    TColorSpec* ColorSpec() const { return FFill; }
    // Assigns into the referred fill.
    void SetColorSpec(const TColorSpec* value);

private:
    TColorSpec* FFill;
};

// The fill as the component resource the history stores.
QByteArray ColorSpecResource(TColorSpec& fill);
// The preview the history keeps: the fill's sample painted into a 48 x 48 PNG picture.
std::unique_ptr<TPictureEx> MakeColorSpecPreview(TColorSpec& fill);
// The key of a fill and its preview.
QString ComputeColorSpecKey(TColorSpec& fill, const TPictureEx& preview);

class TColorSpecHistory : public vcl::TComponent {
    VCL_CLASS(TColorSpecHistory, vcl::TComponent)

    static constexpr int DefaultLimit = 10;

    explicit TColorSpecHistory(vcl::TComponent* owner);

    // The file, in the system's path form.
    const QString& Filename() const { return FFilename; }
    void SetFilename(const QString& value) { FFilename = value; }
    int Limit() const { return FLimit; }
    void SetLimit(int value) { FLimit = value; }

    // The number of entries; 0 when the file is missing or cannot be read.
    int GetCount();
    // Puts Fill at the top: its entry moves there, or a new entry is made; then the
    // entries beyond Limit go, with their streams. Failures pass on.
    void Add(TColorSpec& fill);
    // Add for a caller that must not fail: a failure is reported with qWarning, and a
    // file that cannot be opened as a history any more is set aside as "<name>.damaged",
    // so the next addition starts a new one.
    void AddQuietly(TColorSpec& fill);
    // Fills Fill from entry Index; failures pass on.
    void GetFill(int index, TColorSpec& fill);
    // Empties Picture, then gives it entry Index's preview; any failure leaves it empty.
    void GetPreview(int index, TPictureEx& picture);
    // Every entry's preview in entry order, read in one opening; what cannot be read is
    // an empty picture, and an unreadable file gives none.
    std::vector<std::unique_ptr<TPictureEx>> GetPreviews();
    // Removes entry Index and its streams; failures pass on.
    void Delete(int index);
    // Deletes the file; a missing file is no error.
    void Clear();
    bool FileExists() const;

private:
    // The file opened read/write, or created with its folder when missing.
    std::unique_ptr<TFileStorage> OpenForWriting() const;
    std::unique_ptr<TFileStorage> OpenForReading() const;

    QString FFilename;
    int FLimit = DefaultLimit;
};
