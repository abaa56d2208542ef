#pragma once
// TLOOLE: an object of another program embedded in a label face. This platform has no
// container for such objects and no server to run them: the object's stored data is
// kept byte for byte, so documents keep it through every save and copy, and the face
// shows the picture the storage keeps of the object's content (or a framed
// placeholder when it keeps none this platform draws). Editing the object and
// embedding new ones are refused with a message.

#include "document/objects/ULORectBase.h"

#include "platform/graphics/Graphic.h"

#include <QByteArray>

#include <memory>

class TLOOLE : public TLORectBase {
    VCL_CLASS(TLOOLE, TLORectBase)

    explicit TLOOLE(vcl::TComponent* owner);
    ~TLOOLE() override;

    // Whether the object holds an embedded object.
    bool HasObject() const { return !FData.isEmpty(); }
    // The compound file of the embedded object's storage.
    QByteArray ObjectStorage() const;
    // The picture painted for the embedded object; null when the placeholder stands in.
    vcl::TGraphic* Presentation() const { return FPresentation.get(); }

    // The stored form ("Data"): a header of three 32-bit little-endian integers (the
    // signature "BDOC", the draw aspect, the storage's size N), the N bytes of the
    // storage. What is read is written back unchanged. EOleError "不正なストリーム
    // フォーマット" for another signature, EReadError for data shorter than it says.
    void ReadData(vcl::TStream& stream);
    void WriteData(vcl::TStream& stream) const;

    // No object can be embedded here: the message says so, then EAbort ends the paste
    // quietly.
    void PasteFromClipboard();
    // No server opens the object: the message says so.
    void EditObject();

    // Width := W, then Height := H.
    void SetEncloseSize(int width, int height) override;
    // The logical rectangle.
    void DrawOutline(vcl::TCanvas& canvas) override;
    bool KeepAspect() override { return true; }

protected:
    // The rectangle base's copy, then a separate copy of the embedded object.
    void AssignTo(vcl::TPersistent* dest) const override;
    // "Data", written while an object is held.
    void DefineProperties(vcl::TFiler& filer) override;
    // The presentation stretched into the logical rectangle, else the placeholder;
    // nothing without an embedded object.
    void Paint() override;

private:
    void PaintPlaceholder(vcl::TCanvas& canvas);

    QByteArray FData;
    std::unique_ptr<vcl::TGraphic> FPresentation;
};
