/*
 * Saves one label document for each pair of design and template purpose. WriteTemplates picks the
 * layout the purpose asks for, has CheckPictures look for its picture files and then lets
 * WriteTemplate build the sheets and save. The first problem ends the run with an ESourceError,
 * and documents saved before it stay on disk.
 */
#include "app/tools/materials/TemplateWriter.h"

#include "app/tools/materials/DesignSource.h"
#include "app/tools/materials/SourceText.h"
#include "app/tools/materials/TemplateObjects.h"
#include "app/tools/materials/TemplatePapers.h"

#include "document/draw/UDOList.h"
#include "document/draw/UDrawObject.h"
#include "document/label/ULabelData.h"

#include "platform/core/NativePath.h"

#include <QDir>

namespace {

void WriteTemplate(const TDesign& design, const TTemplatePurpose& purpose, const std::vector<TDesignItem>& layout,
                   const QDir& program)
{
    TLabelData document(nullptr);
    document.SetDataName(QFileInfo(design.File).completeBaseName());
    for (size_t sheet = 0; sheet < purpose.Papers.size(); ++sheet) {
        // The first paper takes the sheet a new document already has; the later papers each add
        // one.
        if (sheet > 0)
            document.AddSheet(QStringLiteral("シート%d"));
        document.SetPaperInfo(purpose.Papers[sheet].get());
        const std::vector<std::unique_ptr<TDrawObject>> objects =
            MakeFaceObjects(layout, *purpose.Papers[sheet], program);
        // The face stores its list topmost first.
        TDOList list;
        // The objects come bottom-most first, hence the reverse walk. The list is given plain
        // pointers, so the vector that owns the objects has to outlive WriteFace.
        for (auto object = objects.rbegin(); object != objects.rend(); ++object)
            list.Add(object->get());
        document.WriteFace(0, list);
    }
    const QString folder = QStringLiteral("Data/Template/") + purpose.Purpose;
    if (!program.mkpath(folder))
        throw ESourceError("cannot make " + folder.toStdString());
    document.SaveToFile(vcl::FromNativePath(program.filePath(folder + u'/' + design.File)));
}

// A design's pictures are material the tool wrote before.
void CheckPictures(const TSourceText& designs, const std::vector<TDesignItem>& layout, const QDir& program)
{
    // Shapes and texts name no file and are passed over. The line is rebuilt from its number
    // alone, which is all Fail reads.
    for (const TDesignItem& item : layout)
        if ((item.Kind == TDesignItemKind::Back || item.Kind == TDesignItemKind::Illust) && !program.exists(item.Name))
            designs.Fail(TSourceLine{item.SourceLine, QString()},
                         QStringLiteral("%1 is no picture of the material").arg(item.Name));
}

} // namespace

void WriteTemplates(const TSourceText& designs, const QDir& program)
{
    for (const TDesign& design : ReadDesigns(designs))
        for (const TTemplatePurpose& purpose : TemplatePurposes()) {
            // The purposes use both "disc" and "rect", so a design needs both layouts.
            const auto layout = design.Layouts.find(purpose.Layout);
            if (layout == design.Layouts.end())
                throw ESourceError(QStringLiteral("%1: the design %2 has no %3 layout")
                                       .arg(designs.Path(), design.File, purpose.Layout)
                                       .toStdString());
            CheckPictures(designs, layout->second, program);
            WriteTemplate(design, purpose, layout->second, program);
        }
}
