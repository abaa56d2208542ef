#pragma once
// TPicture: holds one graphic of any registered class, loads files by their extension
// and clipboard data by format, and reports changes of its graphic. The registry of
// graphic classes answers extensions, clipboard formats and stored class names from
// the newest registration backwards.

#include "platform/graphics/Graphic.h"

#include <QString>

#include <memory>
#include <vector>

namespace vcl {

class TBitmap;
class TIcon;
class TMetafile;

// A graphic class: the class info of a TGraphic descendant that can be created.
using TGraphicClass = const TClassInfo*;

class TPicture : public TPersistent {
    VCL_CLASS(TPicture, TPersistent)

    TPicture();
    ~TPicture() override;

    // Null for no picture; a graphic given to SetGraphic is copied (a new graphic of
    // its class assigned from it).
    TGraphic* Graphic() const { return FGraphic.get(); }
    void SetGraphic(const TGraphic* graphic);
    // The graphic as a bitmap; a graphic of another class is replaced by an empty bitmap.
    TBitmap* Bitmap();
    // The graphic as an icon; a graphic of another class is replaced by an empty icon.
    TIcon* Icon();
    int Width() const { return FGraphic ? FGraphic->Width() : 0; }
    int Height() const { return FGraphic ? FGraphic->Height() : 0; }

    // From a TPicture or a TGraphic (copied); null clears the picture.
    void Assign(const TPersistent* source) override;
    // Loads the file with the class registered for its extension (any case);
    // EInvalidGraphic "不明なピクチャ ファイルの拡張子です (.%s)" for an unknown one.
    // The previous graphic stays when loading fails.
    void LoadFromFile(const QString& fileName);
    void SaveToFile(const QString& fileName) const;
    void LoadFromClipboardFormat(uint16_t format, const QByteArray& data, const HPALETTE& palette);
    void SaveToClipboardFormat(uint16_t& format, QByteArray& data, HPALETTE& palette) const;
    static bool SupportsClipboardFormat(uint16_t format);

    // The picture stream: the graphic's class name as a short string (a length byte,
    // then CP932 bytes; an empty name for no graphic), then the graphic's own data.
    // A name no registered class has reads as no graphic, the stream just behind it.
    void ReadData(TStream& stream);
    void WriteData(TStream& stream) const;
    // The stored form in component streams: the binary property "Data", the picture stream.
    void DefineProperties(TFiler& filer) override;

    static void RegisterFileFormat(const QString& extension, const QString& description, TGraphicClass graphicClass);
    static void RegisterClipboardFormat(uint16_t format, TGraphicClass graphicClass);
    // Removes every registration of the class and of its descendants.
    static void UnregisterGraphicClass(TGraphicClass graphicClass);

    TNotifyEvent OnChange;

    // The graphic as a metafile; a graphic of another class is replaced by an empty metafile.
    TMetafile* Metafile();

protected:
    void AssignTo(TPersistent* dest) const override;
    virtual void Changed(TObject* sender);

private:
    void Adopt(std::unique_ptr<TGraphic> graphic);

    std::unique_ptr<TGraphic> FGraphic;
};

struct TFileFormat {
    QString Extension; // without the dot
    QString Description;
    TGraphicClass GraphicClass;
};

// The registry (the newest registration last), for file dialogs and tests.
std::vector<TFileFormat> RegisteredFileFormats();
// The class of the newest registration of the extension (any case), null when none.
TGraphicClass GraphicClassOfExtension(const QString& extension);
TGraphicClass GraphicClassOfClipboardFormat(uint16_t format);
// The newest registered class whose class name is Name (as picture streams record it).
TGraphicClass GraphicClassOfName(const QString& name);

} // namespace vcl
