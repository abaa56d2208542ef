// Writes the fixed styles of the arranged image from data/arranged/styles.txt (the
// format is described at its top): "Arranged.dat", a CP932 catalogue with one section
// per style naming its label document, and each style's document, a single face of
// 100 x 100 mm holding one image object per picture place. The first object carries a
// small drawing of the places as the style's sample picture.
// Usage: make_arranged_styles <source> <folder>

#include "document/creator/ULOCreator.h"
#include "document/objects/ULOImage.h"
#include "document/label/ULabelData.h"
#include "document/papers/UPaperInfo.h"

#include "imaging/USafetyBitmap.h"

#include "platform/core/Cp932.h"
#include "platform/core/NativePath.h"
#include "platform/graphics/Canvas.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr int FaceSide = 1000;
constexpr int SampleSide = 64;

struct TStyleSource {
    QString Name;
    QString File;
    std::vector<vcl::TRect> Boxes;
    std::vector<int> Angles;
};

std::vector<TStyleSource> ReadStyles(const QString& sourceFile)
{
    QFile file(sourceFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("cannot read " + sourceFile.toStdString());
    std::vector<TStyleSource> styles;
    QTextStream text(&file);
    for (int lineNo = 1; !text.atEnd(); ++lineNo) {
        const QStringList words = text.readLine().split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty() || words[0].startsWith(u'#'))
            continue;
        if (words[0] == u"style" && words.size() == 3) {
            styles.push_back({words[1], words[2], {}, {}});
            continue;
        }
        bool ok = words[0] == u"box" && words.size() == 6 && !styles.empty();
        int values[5] = {};
        for (int i = 0; ok && i < 5; ++i)
            values[i] = words[i + 1].toInt(&ok);
        if (!ok)
            throw std::runtime_error("line " + std::to_string(lineNo) + " of the styles is not understood");
        styles.back().Boxes.push_back(vcl::TRect{values[0], values[1], values[2], values[3]});
        styles.back().Angles.push_back(values[4]);
    }
    return styles;
}

// The places as grey squares on white, the first one darker.
std::unique_ptr<TSafetyBitmap> SamplePicture(const TStyleSource& style)
{
    auto bitmap = std::make_unique<TSafetyBitmap>();
    bitmap->SetPixelFormat(vcl::TPixelFormat::pf24bit);
    bitmap->SetSize(SampleSide, SampleSide);
    vcl::TCanvas& canvas = *bitmap->Canvas();
    canvas.Brush()->SetColor(vcl::clWhite);
    canvas.FillRect(vcl::TRect{0, 0, SampleSide, SampleSide});
    for (size_t i = 0; i < style.Boxes.size(); ++i) {
        const vcl::TRect& box = style.Boxes[i];
        canvas.Brush()->SetColor(i == 0 ? vcl::TColor(0x606060) : vcl::TColor(0xB0B0B0));
        canvas.FillRect(vcl::TRect{box.Left * SampleSide / FaceSide + 1, box.Top * SampleSide / FaceSide + 1,
                                   box.Right * SampleSide / FaceSide - 1, box.Bottom * SampleSide / FaceSide - 1});
    }
    return bitmap;
}

void WriteStyleDocument(const TStyleSource& style, const QString& path)
{
    TMatrixPaperInfo paper(nullptr);
    paper.SetPaperName(style.Name);
    paper.SetWidth(FaceSide);
    paper.SetHeight(FaceSide);
    paper.SetFaceWidth(FaceSide);
    paper.SetFaceHeight(FaceSide);
    paper.SetFaceCountX(1);
    paper.SetFaceCountY(1);
    TLabelData document(nullptr);
    document.SetPaperInfo(&paper);
    document.SetDataName(style.Name);
    std::vector<std::unique_ptr<TLOImage>> images;
    TDOList list;
    // The face stores its list topmost first and reads it back bottom-most first:
    // the places go in last first, so that they read back in their own order.
    for (size_t i = style.Boxes.size(); i-- > 0;) {
        auto image = std::make_unique<TLOImage>(nullptr);
        image->SetLogRect(style.Boxes[i]);
        image->SetAngle(style.Angles[i]);
        if (i == 0)
            image->ImageData()->Picture()->Assign(SamplePicture(style).get());
        list.Add(image.get());
        images.push_back(std::move(image));
    }
    document.WriteFace(0, list);
    document.SaveToFile(path);
}

} // namespace

int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: make_arranged_styles <source> <folder>\n");
        return 2;
    }
    try {
        InitializeSafetyBitmap();
        RegisterPaperClasses();
        RegisterLabelDataClasses();
        RegisterLayoutObjectClasses();
        const std::vector<TStyleSource> styles = ReadStyles(arguments[1]);
        const QDir folder(arguments[2]);
        if (!folder.mkpath(QStringLiteral(".")))
            throw std::runtime_error("cannot make " + arguments[2].toStdString());
        QString catalogue;
        for (const TStyleSource& style : styles) {
            WriteStyleDocument(style, vcl::FromNativePath(folder.filePath(style.File)));
            catalogue += QStringLiteral("[%1]\r\nFile=%2\r\n\r\n").arg(style.Name, style.File);
        }
        QFile file(folder.filePath(QStringLiteral("Arranged.dat")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(vcl::ToCp932(catalogue)) < 0)
            throw std::runtime_error("cannot write the catalogue");
        FinalizeSafetyBitmap();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_arranged_styles: %s\n", e.what());
        return 1;
    }
    return 0;
}
