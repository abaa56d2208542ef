/*
 * Serves the wizard's lists from the catalogue file, reading them as late as it can. The main
 * genres are read on construction; sub-genres, purposes and folders when GetList is first asked
 * for them, always for the current main and sub index. SetSubIndex throws the later lists away, so
 * the next GetList reads them anew. Without a file the lists stay empty and nothing fails.
 */
#include "materials/UWizardInfo.h"

#include "foundation/UAppFrame.h"

#include "platform/text/StrUtil.h"

namespace {

const QString WizardFileName = QStringLiteral("Data\\Template\\Wizard.dat");
const QString MainGenreSection = QStringLiteral("ジャンル");

void SetLines(vcl::TStringList& list, const QStringList& lines)
{
    list.Clear();
    for (const QString& line : lines)
        list.Add(line);
}

std::unique_ptr<vcl::TMemIniFile> OpenLocatedWizardFile()
{
    if (!AppFrame)
        return nullptr;
    const QString found = AppFrame->SearchCDFile(WizardFileName);
    if (found.isEmpty())
        return nullptr;
    return std::make_unique<vcl::TIniFile>(found);
}

// The located template folder with its trailing backslash, or empty.
QString LocateTemplateFolder(const QString& folder)
{
    if (!AppFrame || folder.isEmpty())
        return QString();
    // The wildcard makes the search match a file in the folder, whose path is then cut back to the
    // folder.
    const QString found = AppFrame->SearchCDFile(QStringLiteral("Data\\Template\\") + folder + QStringLiteral("\\*.*"));
    return found.isEmpty() ? QString() : vcl::ExtractFilePath(found);
}

} // namespace

VCL_DEFINE_CLASS(TWizardInfo, "TWizardInfo")

TWizardInfo::TWizardInfo() : TWizardInfo(OpenLocatedWizardFile()) {}

TWizardInfo::TWizardInfo(std::unique_ptr<vcl::TMemIniFile> file) : FWizardFile(std::move(file))
{
    if (FWizardFile)
        SetLines(FMainGenres, FWizardFile->ReadSection(MainGenreSection));
}

TWizardInfo::~TWizardInfo() = default;

vcl::TStringList* TWizardInfo::GetList(const QString& name)
{
    if (name.compare(QLatin1String("MainGenre"), Qt::CaseInsensitive) == 0)
        return &FMainGenres;
    if (name.compare(QLatin1String("SubGenre"), Qt::CaseInsensitive) == 0) {
        // An empty list counts as not yet read, so a genre without entries is looked up again on
        // each request.
        if (FSubGenres.Count() == 0 && FWizardFile && !MainGenre().isEmpty())
            SetLines(FSubGenres, FWizardFile->ReadSection(MainGenre()));
        return &FSubGenres;
    }
    const bool purposes = name.compare(QLatin1String("Purpose"), Qt::CaseInsensitive) == 0;
    if (!purposes && name.compare(QLatin1String("Folder"), Qt::CaseInsensitive) != 0)
        return nullptr;
    // Purposes and folders come from the same entry and are filled together, whichever is asked
    // for first.
    if (!FPurposesRead)
        ReadPurposes();
    return purposes ? &FPurposes : &FFolders;
}

void TWizardInfo::SetSubIndex(int index)
{
    // Stored unchecked; ReadPurposes leaves both lists empty for an index out of range.
    FSubIndex = index;
    FSubGenres.Clear();
    FPurposes.Clear();
    FFolders.Clear();
    FPurposesRead = false;
}

QString TWizardInfo::MainGenre() const
{
    return FMainIndex >= 0 && FMainIndex < FMainGenres.Count() ? FMainGenres.Strings(FMainIndex) : QString();
}

void TWizardInfo::ReadPurposes()
{
    // Set before the early return, so a sub-genre that yields nothing is not read again.
    FPurposesRead = true;
    // Going through GetList loads the sub-genres if SetSubIndex has just emptied them.
    const vcl::TStringList& subGenres = *GetList(QStringLiteral("SubGenre"));
    if (!FWizardFile || FSubIndex < 0 || FSubIndex >= subGenres.Count())
        return;
    const QStringList fields =
        FWizardFile->ReadString(MainGenre(), subGenres.Strings(FSubIndex), QString()).split(QLatin1Char(','));
    // A purpose without its folder is left out.
    for (int i = 0; i + 1 < fields.size(); i += 2) {
        // "P1, A, P2, B, P3" gives purposes P1 and P2. A folder that is not found still adds an
        // empty entry, which keeps both lists in step.
        FPurposes.Add(fields[i].trimmed());
        FFolders.Add(LocateTemplateFolder(fields[i + 1].trimmed()));
    }
}
