// The template and background catalogues: the input is read as "Data\Template\Template.dat"
// through TTemplateGroup (the names and every folder of each section, indexes beyond
// them included) and as "Data\BackGrnd\BackGrnd.dat" through TBackGroundList (every
// entry and sub-genre, the purpose lookup of every section's purposes, and where a
// located picture lies, for every entry index). The scratch program folder holds one
// template folder and one picture folder for the lookups to find.
// max_len: 4096

#include "FuzzSupport.h"

#include "foundation/UAppFrame.h"
#include "foundation/UExecuteCheck.h"

#include "materials/UBackGroundList.h"
#include "materials/UTemplateList.h"

#include "platform/core/NativePath.h"
#include "platform/core/StringList.h"
#include "platform/text/IniFiles.h"

#include <QDir>
#include <QFile>

#include <cstdint>

namespace {

// WriteInputFile and TTemplateGroup::Open both take this same relative name, so the group opens
// the catalogue just written only while the two uses agree.
const QString TemplateCatalogue = QStringLiteral("Data\\Template\\Template.dat");
const QString BackgroundCatalogue = QStringLiteral("Data\\BackGrnd\\BackGrnd.dat");
const QString Picture = QStringLiteral("Data\\BackGrnd\\Grad\\B01.jpg");

// A separate TIniFile over the same file supplies the section names and the expected folder count,
// so the group is checked against an independent reading of the input.
void ReadTemplateGroups(const QString& fileName)
{
    const vcl::TIniFile ini(fileName);
    TTemplateGroup group;
    group.Open(TemplateCatalogue);
    fuzz::Require(!group.NotFound());
    for (const QString& section : ini.ReadSections()) {
        group.Section = section;
        vcl::TStringList names;
        group.GetNames(names);
        // Splitting keeps empty parts, so a missing Dir still counts as one folder. "A,B" gives
        // dirs = 2, and the loop then tries -1, 0, 1 and 2, of which -1 and 2 must give an empty
        // folder.
        const int dirs = int(ini.ReadString(section, QStringLiteral("Dir"), QString()).split(u',').size());
        for (int index = -1; index <= dirs; ++index) {
            const QString folder = group.GetFolder(index);
            fuzz::Require(folder.isEmpty() || (index >= 0 && index < dirs && folder.endsWith(u'\\')));
        }
    }
}

void ReadBackgrounds(const QString& fileName)
{
    const vcl::TIniFile ini(fileName);
    const TBackGroundList list(std::make_unique<vcl::TIniFile>(fileName));
    const int count = list.GetCount();
    fuzz::Require(list.GetInfo(-1) == nullptr && list.GetInfo(count) == nullptr);
    for (int entry = 0; entry < count; ++entry) {
        const TBackGroundInfo& info = *list.GetInfo(entry);
        for (int sub = 0; sub < info.GetSubGenreCount(); ++sub)
            info.GetSubGenre(sub);
    }
    QStringList purposes{QStringLiteral("*"), QStringLiteral("CD")};
    // A section name may list several purposes: "CD,DVD" adds "CD" and "DVD". Empty parts stay in,
    // so an empty purpose can be looked up too.
    for (const QString& section : ini.ReadSections())
        purposes << section.split(u',');
    for (const QString& purpose : purposes) {
        const int index = list.IndexOfPurpose(purpose);
        fuzz::Require(index >= -1 && index < count);
    }
    const QString picture = fuzz::ScratchFolder() + Picture;
    // FindFile takes entry as the place to look and returns the match through entry and sub. From
    // -1 any entry may match; from a valid index only that entry may. Starting at count can't
    // succeed, since the match must be both below count and equal to start.
    for (int start = -1; start <= count; ++start) {
        int entry = start;
        // -2 lies outside the results accepted on success, where -1 is still allowed, so a failed
        // search that wrote to sub shows up below.
        int sub = -2;
        if (list.FindFile(picture, entry, sub)) {
            fuzz::Require(entry >= 0 && entry < count && (start < 0 || entry == start));
            fuzz::Require(sub >= -1 && sub < list.GetInfo(entry)->GetSubGenreCount());
        } else {
            fuzz::Require(entry == start && sub == -2);
        }
    }
}

} // namespace

// Runs once before the inputs. The frame is not deleted here, so its macros and handler stay in
// place for all of them.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::StartWidgetApplication(argc, argv);
    auto* frame = new TAppFrame(nullptr);
    frame->Macro()->SetValues(QStringLiteral("SysKeyFile"), QStringLiteral("DISC.KEY"));
    frame->Macro()->SetValues(QStringLiteral("ExeDir"), fuzz::ScratchFolder());
    frame->OnCDNotFound = [](const QString&, bool& retry) { retry = false; };
    // An empty volume list keeps the lookups independent of the drives mounted on the machine.
    MountedVolumes() = [] { return QStringList(); };
    const QDir scratch(vcl::ToNativePath(fuzz::ScratchFolder()));
    scratch.mkpath(QStringLiteral("Data/Template/CD"));
    QFile(scratch.filePath(QStringLiteral("Data/Template/CD/T01.vxt"))).open(QIODevice::WriteOnly);
    scratch.mkpath(QStringLiteral("Data/BackGrnd/Grad"));
    // Picture is spelled with backslashes for the lookups, so it is converted before QDir joins it
    // to the scratch path. Opening for writing creates an empty file.
    QFile(scratch.filePath(vcl::ToNativePath(Picture))).open(QIODevice::WriteOnly);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadTemplateGroups(fuzz::WriteInputFile(data, size, TemplateCatalogue));
    ReadBackgrounds(fuzz::WriteInputFile(data, size, BackgroundCatalogue));
    return 0;
}
