#pragma once
// The element names of a label document (documents and templates alike). The root
// holds the header stream "DataInfo" and the storage "Sheets", whose name list
// "NameList" names one storage per sheet in sheet order. A sheet storage holds the
// settings "Info", the paper "PaperInfo", the optional "PaperExtraInfo", the optional
// "PaperImageInfo" with the storage "PaperImages" of its face images, the name list
// "NameList" of the face streams (entry i is face i) and the name list "Preview" of
// the previews. The header, settings, paper and extra data are resource-wrapped
// component streams under the upper-cased element name; a face stream is empty, a
// resource-wrapped "LABELDATA" stream of a TLDObjects, or that stream in the
// compressed container; a preview is a picture stream of a PNG within 200 x 200.
// Below them the reading and writing of those component streams.

#include "document/label/ULabelData.h"

#include "foundation/UDocFile.h"

#include "platform/core/Component.h"
#include "platform/core/ComponentStream.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FileStream.h"

#include <QString>

#include <memory>

inline const QString DataInfoName = QStringLiteral("DataInfo");
inline const QString SheetListPath = QStringLiteral("Sheets\\NameList");
inline const QString InfoName = QStringLiteral("Info");
inline const QString PaperInfoName = QStringLiteral("PaperInfo");
inline const QString PaperExtraInfoName = QStringLiteral("PaperExtraInfo");
inline const QString PaperImageInfoName = QStringLiteral("PaperImageInfo");
inline const QString PaperImagesName = QStringLiteral("PaperImages");
inline const QString FaceListName = QStringLiteral("NameList");
inline const QString PreviewListName = QStringLiteral("Preview");
inline const QString FaceResourceName = QStringLiteral("LabelData");

// The side of the square a preview fits in.
inline constexpr int PreviewSize = 200;

// Root, read as a component of class T; anything else fails the class check.
template <class T>
std::unique_ptr<T> CheckedComponent(std::unique_ptr<vcl::TComponent> root)
{
    auto* result = dynamic_cast<T*>(root.get());
    if (!result)
        throw vcl::EInvalidCast(QStringLiteral("無効なクラス型キャスト"));
    root.release();
    return std::unique_ptr<T>(result);
}

// The resource-wrapped component the stream Name of Storage holds, of class T.
template <class T>
std::unique_ptr<T> ReadResourceComponent(TDocStorage& storage, const QString& name)
{
    TDocStream stream(storage, name, vcl::fmOpenRead);
    return CheckedComponent<T>(vcl::ReadComponentRes(stream));
}

// Root written as the stream Name of Storage under the resource name Name.
inline void WriteResourceComponent(TDocStorage& storage, const QString& name, vcl::TComponent& root)
{
    TDocStream stream(storage, name, vcl::fmCreate);
    vcl::WriteComponentRes(stream, name, root);
}

// The current sheet's storage and the name lists of its faces and previews.
struct TLabelData::TSheetNodes {
    std::unique_ptr<TDocStorage> Storage;
    std::unique_ptr<TDocStreamList> Faces;
    std::unique_ptr<TDocStreamList> Previews;
};
