// The wizard's catalogue and the material-ID lists: the input is read as Wizard.dat through
// every list of TWizardInfo, and as an ID list through TImageIDList's lookups of every key
// and value it holds.
// max_len: 4096

#include "FuzzSupport.h"

#include "materials/UImageIDList.h"
#include "materials/UTemplateList.h"
#include "materials/UWizardInfo.h"

#include "platform/core/Exceptions.h"
#include "platform/text/IniFiles.h"

#include <cstdint>

namespace {

// The list contents depend on the sub-genre set last, so SetSubIndex must come before the Purpose
// and Folder counts. The two lists must be equally long at every index. With 2 sub-genres, -1 and
// 2 are tried as well and must leave both empty.
void ReadWizardLists(const QString& fileName)
{
    TWizardInfo info(std::make_unique<vcl::TIniFile>(fileName));
    fuzz::Require(info.IsAvailable() == (info.GetList(QStringLiteral("MainGenre"))->Count() > 0));
    const int subGenres = info.GetList(QStringLiteral("SubGenre"))->Count();
    for (int index = -1; index <= subGenres; ++index) {
        info.SetSubIndex(index);
        const int purposes = info.GetList(QStringLiteral("Purpose"))->Count();
        fuzz::Require(purposes == info.GetList(QStringLiteral("Folder"))->Count());
        fuzz::Require(index >= 0 && index < subGenres ? true : purposes == 0);
    }
}

// The ini object here only enumerates sections and keys; the list gets a reader of its own over
// the same file.
void LookUpIDs(const QString& fileName)
{
    const vcl::TIniFile ini(fileName);
    TImageIDList list(std::make_unique<vcl::TIniFile>(fileName));
    for (const QString& section : ini.ReadSections())
        for (const QString& key : ini.ReadSection(section)) {
            const QString value = ini.ReadString(section, key, QString());
            // A value refused with EConvertError skips the remaining lookups for that key only,
            // and the loop goes on to the next.
            fuzz::Refusable<vcl::EConvertError>([&] {
                list.FindFileByID(value);
                // Key "B01" in section "Grad" is looked up as "Grad\B01.bmp".
                list.FindIDByFile(section + QStringLiteral("\\") + key + QStringLiteral(".bmp"));
                TTemplateInfo face;
                list.FindTemplateByID(value, face);
                // The reverse lookup runs on face whether or not the ID was found.
                list.FindIDByTemplate(face);
            });
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString fileName = fuzz::WriteInputFile(data, size, QStringLiteral("Wizard.dat"));
    ReadWizardLists(fileName);
    LookUpIDs(fileName);
    return 0;
}
