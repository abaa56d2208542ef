// Writes the paper database the program ships from the text sources under data/papers/
// (one group per file; the line format is described at the top of every file): the
// read-only papers with their maker, the default purposes, the group and maker lists,
// the genre of every group and the version record, saved as the named file.
// Usage: make_paper_database [--pattern N] <file> <source>...  (N, the edition, 1 by default)

#include "document/papers/UExtraPaperInfo.h"
#include "document/papers/UPaperInfo.h"
#include "document/papers/UPapers.h"
#include "document/faces/UPurpose.h"

#include "foundation/UDocFile.h"

#include "platform/core/FileStream.h"
#include "platform/core/NativePath.h"
#include "platform/core/StringList.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

const QString Maker = QStringLiteral("汎用");
const QString ExtraInfosName = QStringLiteral("ExtraInfos");

struct TPaperGroupSource {
    QString GroupName;
    QString Genre;
    // Read-only papers of the group, in the order of the file.
    std::vector<std::unique_ptr<TPaperInfo>> Papers;
};

class TSourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The fields of one line, trimmed, with cursor-wise conversion; a missing or
// malformed field fails with TSourceError.
class TFields {
public:
    explicit TFields(const QString& line) : FFields(line.split(QLatin1Char('|')))
    {
        for (QString& field : FFields)
            field = field.trimmed();
    }

    const QString& Kind() const { return FFields.front(); }

    QString Text()
    {
        if (FNext >= FFields.size())
            throw TSourceError("too few fields");
        return FFields[FNext++];
    }
    double Millimetres()
    {
        const QString text = Text();
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok || value < 0)
            throw TSourceError("not a length: " + text.toStdString());
        return value;
    }
    // Millimetres as 0.1 mm units, a half unit rounded up.
    int32_t Units() { return ToUnits(Millimetres()); }
    // A pitch in units; "-" (one column or row) counts as Size, no gap.
    int32_t PitchUnits(int32_t size)
    {
        if (FNext < FFields.size() && FFields[FNext] == QLatin1String("-")) {
            ++FNext;
            return size;
        }
        return Units();
    }
    // A corner radius as the corner ellipse's diameter in units.
    int32_t CornerUnits() { return ToUnits(2 * Millimetres()); }
    // A column or row count, one or more.
    int32_t Count()
    {
        const QString text = Text();
        bool ok = false;
        const int value = text.toInt(&ok);
        if (!ok || value < 1)
            throw TSourceError("not a count: " + text.toStdString());
        return value;
    }
    void ExpectEnd() const
    {
        if (FNext != FFields.size())
            throw TSourceError("too many fields");
    }

    static int32_t ToUnits(double millimetres)
    {
        // The tolerance lets a decimal half unit (stored a hair below it) round up.
        return static_cast<int32_t>(std::floor(millimetres * 10 + 0.5 + 1e-6));
    }

private:
    QStringList FFields;
    qsizetype FNext = 1;
};

TFaceShape CornerShape(int32_t roundSize)
{
    return roundSize > 0 ? TFaceShape::fsRoundRect : TFaceShape::fsRect;
}

void AddDisc(TFreePaperInfo& paper, TFields& fields)
{
    const double centreX = fields.Millimetres();
    const double centreY = fields.Millimetres();
    const double diameter = fields.Millimetres();
    TFaceItem* face = paper.Faces()->Add();
    face->SetFaceShape(TFaceShape::fsDoughnut);
    face->SetLeft(TFields::ToUnits(centreX - diameter / 2));
    face->SetTop(TFields::ToUnits(centreY - diameter / 2));
    face->SetWidth(TFields::ToUnits(diameter));
    face->SetHeight(TFields::ToUnits(diameter));
    face->SetCutCenter(fields.Units());
    face->SetFaceMargin(fields.Units());
    face->SetFacePurpose(fields.Text());
}

void AddRect(TFreePaperInfo& paper, TFields& fields)
{
    TFaceItem* face = paper.Faces()->Add();
    face->SetLeft(fields.Units());
    face->SetTop(fields.Units());
    face->SetWidth(fields.Units());
    face->SetHeight(fields.Units());
    face->SetRoundSize(fields.CornerUnits());
    face->SetFaceShape(CornerShape(face->RoundSize()));
    face->SetFacePurpose(fields.Text());
}

void SetGrid(TMatrixPaperInfo& paper, TFields& fields)
{
    paper.SetFaceWidth(fields.Units());
    paper.SetFaceHeight(fields.Units());
    paper.SetFaceCountX(fields.Count());
    paper.SetFaceCountY(fields.Count());
    paper.SetLeftOffset(fields.Units());
    paper.SetTopOffset(fields.Units());
    paper.SetRightMargin(fields.PitchUnits(paper.FaceWidth()) - paper.FaceWidth());
    paper.SetBottomMargin(fields.PitchUnits(paper.FaceHeight()) - paper.FaceHeight());
    if (paper.RightMargin() < 0 || paper.BottomMargin() < 0)
        throw TSourceError("pitch smaller than the label");
    paper.SetRoundSize(fields.CornerUnits());
    paper.SetFaceShape(CornerShape(paper.RoundSize()));
    paper.SetFacePurpose(fields.Text());
}

// The paper line's name and size; the kind follows from its first face line.
struct TPendingPaper {
    QString Name;
    int32_t Width = 0;
    int32_t Height = 0;
};

class TGroupReader {
public:
    explicit TGroupReader(TPaperGroupSource& group) : FGroup(group) {}

    void ReadLine(const QString& line)
    {
        TFields fields(line);
        const QString& kind = fields.Kind();
        if (kind == QLatin1String("group")) {
            if (!FGroup.GroupName.isEmpty())
                throw TSourceError("a second group line");
            FGroup.GroupName = fields.Text();
            FGroup.Genre = fields.Text();
        } else if (kind == QLatin1String("paper")) {
            if (FGroup.GroupName.isEmpty())
                throw TSourceError("a paper before the group line");
            FinishPaper();
            FPending = TPendingPaper{fields.Text(), fields.Units(), fields.Units()};
        } else if (kind == QLatin1String("grid")) {
            SetGrid(StartPaper<TMatrixPaperInfo>(), fields);
            FPending.Name.clear();
        } else if (kind == QLatin1String("disc")) {
            AddDisc(FreePaper(), fields);
        } else if (kind == QLatin1String("rect")) {
            AddRect(FreePaper(), fields);
        } else {
            throw TSourceError("unknown line kind: " + kind.toStdString());
        }
        fields.ExpectEnd();
    }

    void Finish()
    {
        FinishPaper();
        if (FGroup.GroupName.isEmpty())
            throw TSourceError("no group line");
    }

private:
    template <class T>
    T& StartPaper()
    {
        if (FPending.Name.isEmpty())
            throw TSourceError("a face line without its paper line");
        auto paper = std::make_unique<T>(nullptr);
        paper->SetPaperName(FPending.Name);
        paper->SetGroupName(FGroup.GroupName);
        paper->SetWidth(FPending.Width);
        paper->SetHeight(FPending.Height);
        paper->SetReadOnly(true);
        T& result = *paper;
        FGroup.Papers.push_back(std::move(paper));
        return result;
    }

    // The free paper the face lines are filling, started by the first of them.
    TFreePaperInfo& FreePaper()
    {
        if (FFree && FPending.Name.isEmpty())
            return *FFree;
        FFree = &StartPaper<TFreePaperInfo>();
        FPending.Name.clear();
        return *FFree;
    }

    void FinishPaper()
    {
        if (!FPending.Name.isEmpty())
            throw TSourceError("a paper without faces: " + FPending.Name.toStdString());
        FFree = nullptr;
    }

    TPaperGroupSource& FGroup;
    TPendingPaper FPending;
    TFreePaperInfo* FFree = nullptr;
};

// Fails with std::runtime_error naming the file and line of a malformed line.
TPaperGroupSource ReadPaperGroupSource(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(fileName.toStdString() + ": cannot be read");
    TPaperGroupSource group;
    TGroupReader reader(group);
    QTextStream in(&file);
    int lineNumber = 0;
    try {
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            ++lineNumber;
            if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
                reader.ReadLine(line);
        }
        reader.Finish();
    } catch (const TSourceError& e) {
        throw std::runtime_error(fileName.toStdString() + ":" + std::to_string(lineNumber) + ": " + e.what());
    }
    return group;
}

// The corner rounding of the paper's faces, 0 for square corners.
int32_t PaperRoundSize(const TPaperInfo& paper)
{
    return paper.GetFaceCount() > 0 && paper.GetFaceShape(0) == TFaceShape::fsRoundRect ? paper.GetRoundSize(0) : 0;
}

void WriteGlobalInfo(TPapersV2& database, const vcl::TStrings& genres)
{
    TDocStorage globalInfo(database.Root(), QStringLiteral("GlobalInfo"), true);
    for (const QString& name : {QStringLiteral("GenreInfo"), QStringLiteral("SearchExtKeyInfo"),
                                QStringLiteral("PrinterSetting"), QStringLiteral("V1ToV2PaperInfo"),
                                QStringLiteral("V2ToV3PaperInfo"), QStringLiteral("V2ToV3GroupInfo")}) {
        vcl::TStringList lines;
        if (name == QLatin1String("GenreInfo"))
            lines.Assign(&genres);
        TDocStream stream(globalInfo, name, vcl::fmCreate);
        lines.SaveToStream(stream);
    }
}

void WritePaperDatabase(const QString& fileName, const QStringList& sourceFiles, int pattern)
{
    // A file left by an earlier build would be loaded instead of made anew.
    QFile::remove(fileName);
    RegisterPaperClasses();
    TPapersV2 database(vcl::FromNativePath(fileName), false, false);
    database.AddExtraInfo(std::make_unique<TExInfoBase>(ExtraInfosName));
    database.AddExtraInfo(std::make_unique<TImageInfoBase>(QStringLiteral("PaperImages")));

    TPurposeList purposes;
    purposes.SetDefaults();
    database.SetPurposeList(purposes);
    TPaperUpdate edition(nullptr);
    edition.SetPPRNo(pattern);
    database.SetUpdateInfo(edition);
    database.GetCompanyList().Add(Maker);

    vcl::TStringList genres;
    for (const QString& sourceFile : sourceFiles) {
        const TPaperGroupSource group = ReadPaperGroupSource(sourceFile);
        if (database.GetGroupList().IndexOf(group.GroupName) >= 0)
            throw std::runtime_error(sourceFile.toStdString() + ": the group is in another file as well");
        database.GetGroupList().Add(group.GroupName);
        genres.Add(group.GroupName + QLatin1Char('=') + group.Genre);
        for (const auto& paper : group.Papers) {
            if (database.IndexOfPaper(paper->PaperName()) >= 0)
                throw std::runtime_error(sourceFile.toStdString() + ": a second paper " +
                                         paper->PaperName().toStdString());
            database.StorePaper(*paper);
            TExPaperInfo info(nullptr);
            info.SetPaperName(paper->PaperName());
            info.SetCompany(Maker);
            info.SetRoundSize(PaperRoundSize(*paper));
            database.StoreExtraPaperInfo(ExtraInfosName, info);
        }
    }
    WriteGlobalInfo(database, genres);
    database.Save();
}

} // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    int pattern = 1;
    if (arguments.size() > 2 && arguments[1] == QLatin1String("--pattern")) {
        bool ok = false;
        pattern = arguments[2].toInt(&ok);
        if (!ok || pattern < 1) {
            std::fprintf(stderr, "make_paper_database: the pattern is a number above 0\n");
            return 2;
        }
        arguments.remove(1, 2);
    }
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: make_paper_database [--pattern N] <file> <source>...\n");
        return 2;
    }
    try {
        WritePaperDatabase(arguments[1], arguments.mid(2), pattern);
    } catch (const std::exception& e) {
        // The database writes itself back as it is freed: no half-made file is left.
        QFile::remove(arguments[1]);
        std::fprintf(stderr, "make_paper_database: %s\n", e.what());
        return 1;
    }
    return 0;
}
