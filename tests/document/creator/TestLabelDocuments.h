#pragma once
// Helpers of the label document tests: every class a document stores registered, a
// scratch folder for files, matrix papers, small faces, and the bytes of elements of a
// stored document.

#include "document/creator/TestFaceObjects.h"

#include "document/label/ULabelData.h"
#include "document/papers/UPaperInfo.h"

#include "foundation/UDocFile.h"

#include "platform/core/ComponentStream.h"
#include "platform/core/FileStream.h"
#include "platform/core/MemoryStream.h"
#include "platform/core/NativePath.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <memory>

// A paper of Columns x Rows faces of 60 x 40 mm, 10 mm apart, on an A4 sheet.
inline std::unique_ptr<TMatrixPaperInfo> MatrixPaper(int columns, int rows)
{
    auto paper = std::make_unique<TMatrixPaperInfo>(nullptr);
    paper->SetPaperName(QStringLiteral("試験用紙 %1x%2").arg(columns).arg(rows));
    paper->SetWidth(2100);
    paper->SetHeight(2970);
    paper->SetLeftOffset(100);
    paper->SetTopOffset(100);
    paper->SetFaceWidth(600);
    paper->SetFaceHeight(400);
    paper->SetRightMargin(100);
    paper->SetBottomMargin(100);
    paper->SetFaceCountX(columns);
    paper->SetFaceCountY(rows);
    return paper;
}

// The bytes of a string literal, NULs included.
template <size_t N>
QByteArray Bytes(const char (&text)[N])
{
    return QByteArray(text, static_cast<qsizetype>(N - 1));
}

// The bytes of a draw object's bare component stream.
inline QByteArray ObjectBytes(TDrawObject& obj)
{
    vcl::TMemoryStream stream;
    vcl::WriteComponent(stream, obj);
    return QByteArray(static_cast<const char*>(stream.Memory()), static_cast<qsizetype>(stream.Size()));
}

// The bytes of Stream from its position to its end.
inline QByteArray RestOf(vcl::TStream& stream)
{
    QByteArray bytes(static_cast<qsizetype>(stream.Size() - stream.Position()), '\0');
    if (!bytes.isEmpty())
        stream.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

class LabelDataFixture : public ImageObjectFixture {
protected:
    void SetUp() override
    {
        ImageObjectFixture::SetUp();
        ASSERT_TRUE(FFolder.isValid());
        RegisterPaperClasses();
        RegisterLabelDataClasses();
        faceobjects::RegisterClasses();
    }

    // A file of the scratch folder, in the system's path form.
    QString File(const QString& name) const { return vcl::FromNativePath(FFolder.filePath(name)); }
    QString NativeFile(const QString& name) const { return FFolder.filePath(name); }

    // A rectangle filled with Color.
    static std::unique_ptr<TLORect> Box(const vcl::TRect& r, vcl::TColor color)
    {
        auto box = std::make_unique<TLORect>(nullptr);
        box->SetLogRect(r);
        box->FillColor()->SetColor(color);
        box->SetFillInside(true);
        return box;
    }

    // Writes a face of the given boxes (each owned by the test) and frees them.
    static void WriteBoxes(TLabelData& doc, int face, std::initializer_list<vcl::TColor> colors)
    {
        TDOList list;
        int left = 20;
        for (vcl::TColor color : colors) {
            list.Add(Box({left, 20, left + 100, 120}, color).release());
            left += 110;
        }
        doc.WriteFace(face, list);
        list.FreeObjects();
    }

    // The fill colours of face N's objects, in the order ReadFace gives them.
    static std::vector<vcl::TColor> BoxColors(TLabelData& doc, int face)
    {
        TDOList list;
        doc.ReadFace(face, list);
        std::vector<vcl::TColor> colors;
        for (TDrawObject* obj : list)
            colors.push_back(static_cast<TLORect*>(obj)->FillColor()->Color());
        list.FreeObjects();
        return colors;
    }

    // A document of one sheet on a 2 x 1 matrix paper.
    static std::unique_ptr<TLabelData> NewDocument()
    {
        auto doc = std::make_unique<TLabelData>(nullptr);
        doc->SetPaperInfo(MatrixPaper(2, 1).get());
        return doc;
    }

    QTemporaryDir FFolder;
};
