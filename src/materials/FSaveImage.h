#pragma once
// TframeSaveImage: the frame with which material browsers, in the advanced paper mode,
// turn the pictures they list into JPEG files beside their sources: "変換" (handled by the
// host) and the size, the largest edge in pixels (0 keeps each picture's own size). Each
// output is named after the material's ID (or, without one, after its source file) and
// never replaces a source; the index "00.html" in the folder of the first source lists
// every output under its name. A conversion that fails writes no index.

#include "platform/ui/Frame.h"

#include <QString>
#include <QStringList>

#include <functional>

class TImageIDList;
class TPictureEx;
class TTemplateList;

namespace vcl {
class TEdit;
class TSpeedButton;
class TStrings;
class TUpDown;
} // namespace vcl

class TframeSaveImage : public vcl::TFrame {
    Q_OBJECT
    VCL_CLASS(TframeSaveImage, vcl::TFrame)

    // 140 x 66.
    explicit TframeSaveImage(vcl::TComponent* owner);
    ~TframeSaveImage() override;

    // The image files of Files (full paths, in order); IDList (or null) names the outputs.
    void ConvertFiles(TImageIDList* idList, const vcl::TStrings* files);
    // The face previews of the entries of Templates, in order; IDList (or null) names them.
    void ConvertTemplates(TImageIDList* idList, TTemplateList* templates);
    // The size set: 0 for the pictures' own sizes.
    int ImageSize() const;

    vcl::TSpeedButton* btnConvert = nullptr;
    vcl::TEdit* edSize = nullptr;
    vcl::TUpDown* UpDown1 = nullptr;
    // Set only while ConvertTemplates runs.
    TTemplateList* TemplateList = nullptr;

private:
    // Fills Picture from Source (empty when there is nothing to convert) and names the output.
    using TLoader = std::function<void(const QString& source, TImageIDList* idList, TPictureEx& picture, QString& baseName)>;
    void Convert(TImageIDList* idList, const QStringList& sources, const TLoader& loader);
    void LoadFile(const QString& source, TImageIDList* idList, TPictureEx& picture, QString& baseName) const;
    void LoadTemplate(const QString& source, TImageIDList* idList, TPictureEx& picture, QString& baseName) const;
};
