#include "document/arranged/UAOFixedStyles.h"

#include "document/objects/ULOImage.h"
#include "document/label/ULabelData.h"

#include "foundation/Pathutil.h"
#include "foundation/UAppFrame.h"
#include "foundation/USupportUtil.h"

#include "platform/core/Cp932.h"
#include "platform/core/NativePath.h"
#include "platform/text/MathUtil.h"
#include "platform/text/StrUtil.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <utility>

namespace {

// The sections of a catalogue in file order, each with its "File" value (empty when it has none).
std::vector<std::pair<QString, QString>> ReadCatalogueFiles(const QString& path)
{
    std::vector<std::pair<QString, QString>> sections;
    QFile file(vcl::ToNativePath(path));
    if (!file.open(QIODevice::ReadOnly))
        return sections;
    for (const QString& rawLine : vcl::FromCp932(file.readAll()).split(u'\n')) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            sections.emplace_back(line.mid(1, line.size() - 2), QString());
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (sections.empty() || equals < 0 || sections.back().second.size() > 0)
            continue;
        if (line.left(equals).trimmed().compare(QStringLiteral("File"), Qt::CaseInsensitive) == 0)
            sections.back().second = line.mid(equals + 1).trimmed();
    }
    return sections;
}

} // namespace

VCL_DEFINE_CLASS(TFixedPosition, "TFixedPosition")
VCL_DEFINE_CLASS(TAOFixedStyles, "TAOFixedStyles")

TFixedPosition::TFixedPosition() : FSamplePicture(std::make_unique<TPictureEx>()) {}

TFixedPosition::~TFixedPosition() = default;

void TFixedPosition::LoadFromFile(const QString& path)
{
    FPositions.clear();
    TLabelData document(nullptr);
    document.LoadFromFile(path);
    TDOList objects;
    document.ReadFace(0, objects);
    const auto freeObjects = qScopeGuard([&objects] { objects.FreeObjects(); });
    const TPaperInfo* paper = document.GetPaperInfo();
    if (!paper)
        return;
    vcl::TRect face;
    paper->GetFaceBounds(0, face);
    const int width = face.Right - face.Left;
    const int height = face.Bottom - face.Top;
    bool sampleTaken = false;
    for (TDrawObject* object : objects) {
        const auto* image = dynamic_cast<const TLOImage*>(object);
        if (!image)
            continue;
        const vcl::TRect& r = image->LogRect();
        FPositions.push_back({vcl::MulDiv(r.Left, 1000, width), vcl::MulDiv(r.Top, 1000, height), vcl::MulDiv(r.Right, 1000, width),
                              vcl::MulDiv(r.Bottom, 1000, height), image->Angle()});
        if (!sampleTaken && !IsPictureEmpty(image->ImageData()->Picture())) {
            FSamplePicture->Assign(image->ImageData()->Picture());
            sampleTaken = true;
        }
    }
}

TAOFixedStyles::TAOFixedStyles()
{
    Load();
}

TAOFixedStyles::~TAOFixedStyles() = default;

void TAOFixedStyles::Load()
{
    FStyles.clear();
    QString catalogue;
    if (AppFrame)
        AppFrame->FindCDFile(QString::fromUtf16(ArrangedCatalogueName), QStringLiteral("@"), catalogue);
    if (catalogue.isEmpty())
        return;
    const QString folder = vcl::ExtractFilePath(catalogue);
    for (const auto& [name, file] : ReadCatalogueFiles(catalogue)) {
        if (file.isEmpty())
            continue;
        const QString path = CombinePath(folder, file);
        if (!QFileInfo::exists(vcl::ToNativePath(path)))
            continue;
        auto style = std::make_unique<TFixedPosition>();
        style->SetName(name);
        try {
            style->LoadFromFile(path);
        } catch (const vcl::Exception&) {
            // A damaged document gives no style.
            continue;
        }
        FStyles.push_back(std::move(style));
    }
}
