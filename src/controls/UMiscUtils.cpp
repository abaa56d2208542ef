// The plain routines of the miscellaneous utilities: dates with month names, the
// hourglass guard, file kinds, colour swatches, splitting and printer form names.
#include "controls/UMiscUtils.h"

#include "imaging/USafetyBitmap.h"

#include "foundation/Mcrstr.h"
#include "foundation/UAppFrame.h"
#include "foundation/UInterfacedObject.h"

#include "platform/core/NativePath.h"
#include "platform/core/OleError.h"
#include "platform/core/StringList.h"
#include "platform/graphics/Canvas.h"
#include "platform/text/StrUtil.h"
#include "platform/ui/Screen.h"

#include <QFileInfo>

#include <algorithm>
#include <array>

namespace {

using TMonthNames = std::array<const char*, 12>;

constexpr TMonthNames LongMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};

// The month macros: name, then the month's name as the macro gives it.
struct TMonthMacro {
    const char* Name;
    bool Short;
    QString (*Case)(const QString& name);
};
const TMonthMacro MonthMacros[] = {
    {"LongMonthA", false, [](const QString& name) { return name; }},
    {"LongMonthB", false, [](const QString& name) { return name.toLower(); }},
    {"LongMonthC", false, [](const QString& name) { return name.toUpper(); }},
    {"ShortMonthA", true, [](const QString& name) { return name; }},
    {"ShortMonthB", true, [](const QString& name) { return name.toLower(); }},
    {"ShortMonthC", true, [](const QString& name) { return name.toUpper(); }},
};

// The extensions of label documents and templates (the program's string resources).
const QString DocumentExtension = QStringLiteral(".vxf");
const QString TemplateExtension = QStringLiteral(".vxt");
const QString JournalExtension = QStringLiteral(".vxj");
const QString ImageExtensions[] = {QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".bmp"),
                                   QStringLiteral(".cbm"), QStringLiteral(".gif"),  QStringLiteral(".pcd"),
                                   QStringLiteral(".png")};

constexpr vcl::TColor SwatchFrameColor = 0x808080;
constexpr vcl::TColor SwatchFrameColorOnGrey = 0xC0C0C0;

bool PathContains(const QString& fileName, const char* folder)
{
    return fileName.contains(QLatin1String(folder), Qt::CaseInsensitive);
}

// Sets the hourglass and puts the previous cursor back when the last reference goes.
class TWatchCursor : public TInterfacedObjectEx {
    VCL_CLASS(TWatchCursor, TInterfacedObjectEx)

    TWatchCursor() : FSavedCursor(vcl::Screen ? vcl::Screen->Cursor() : vcl::crDefault)
    {
        if (vcl::Screen)
            vcl::Screen->SetCursor(vcl::crHourGlass);
    }
    ~TWatchCursor() override
    {
        if (vcl::Screen)
            vcl::Screen->SetCursor(FSavedCursor);
    }

private:
    vcl::TCursor FSavedCursor;
};

VCL_DEFINE_CLASS(TWatchCursor, "TWatchCursor")

} // namespace

QString FormatDateWithMonthNames(const QString& format, vcl::TDateTime date)
{
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t day = 0;
    vcl::DecodeDate(date, year, month, day);
    const QString longName = QString::fromLatin1(LongMonthNames.at(static_cast<size_t>(month - 1)));
    TMacroString macros;
    macros.StripQuotes = false;
    for (const TMonthMacro& macro : MonthMacros) {
        const QString name = macro.Case(macro.Short ? longName.left(3) : longName);
        macros.Add(QString::fromLatin1(macro.Name) + u'=' + u'"' + name + u'"');
    }
    return vcl::FormatDateTime(macros.Expand(format), date);
}

vcl::TIntf<vcl::IUnknown> CreateWatchCursor()
{
    return vcl::TIntf<vcl::IUnknown>(static_cast<vcl::IUnknown*>(new TWatchCursor()));
}

bool IsImageFileExt(const QString& fileName)
{
    const QString extension = vcl::ExtractFileExt(fileName);
    if (extension.isEmpty())
        return false;
    const QStringList entries = ExpandMacroString(QStringLiteral("$(ImageFileExtentions)")).split(u';');
    return entries.contains(extension, Qt::CaseInsensitive);
}

int GetFileKind(const QString& fileName)
{
    const QString extension = vcl::LowerCase(vcl::ExtractFileExt(fileName));
    if (extension == TemplateExtension)
        return FileKindTemplate;
    if (extension == DocumentExtension)
        return PathContains(fileName, "data\\template\\") ? FileKindTemplate : FileKindLabelDocument;
    if (extension == JournalExtension)
        return FileKindLabelDocument;
    if (std::find(std::begin(ImageExtensions), std::end(ImageExtensions), extension) != std::end(ImageExtensions)) {
        if (PathContains(fileName, "data\\backgrnd\\"))
            return FileKindBackground;
        if (PathContains(fileName, "data\\Illust\\"))
            return FileKindIllustration;
        return FileKindImage;
    }
    return FileKindOther;
}

bool DataFileExistsIn(const QString& fileName, const QString& folder)
{
    const QString fileFolder = vcl::LowerCase(vcl::ExtractFilePath(fileName));
    const qsizetype data = fileFolder.indexOf(QLatin1String("\\data\\"));
    if (data < 0)
        return false;
    const QString targetFolder = vcl::ExtractFilePath(folder);
    if (!vcl::LowerCase(targetFolder).endsWith(fileFolder.mid(data)))
        return false;
    return QFileInfo(vcl::ToNativePath(targetFolder + vcl::ExtractFileName(fileName))).isFile();
}

std::unique_ptr<TSafetyBitmap> CreateColorSwatch(vcl::TColor color, int width, int height)
{
    auto swatch = std::make_unique<TSafetyBitmap>();
    swatch->SetPixelFormat(vcl::TPixelFormat::pf24bit);
    swatch->SetSize(width, height);
    vcl::TCanvas& canvas = *swatch->Canvas();
    canvas.Brush()->SetColor(color == vcl::clWhite ? vcl::clBlack : vcl::clWhite);
    canvas.FillRect(vcl::TRect{0, 0, width, height});
    canvas.Brush()->SetColor(color);
    canvas.Pen()->SetColor(color == SwatchFrameColor ? SwatchFrameColorOnGrey : SwatchFrameColor);
    canvas.Rectangle(1, 0, width, height);
    return swatch;
}

std::unique_ptr<vcl::TStringList> SplitString(const QString& text, const QString& separator)
{
    auto pieces = std::make_unique<vcl::TStringList>();
    if (separator.isEmpty()) {
        if (!text.isEmpty())
            pieces->Add(text);
        return pieces;
    }
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype found = text.indexOf(separator, start);
        if (found < 0) {
            pieces->Add(text.mid(start));
            break;
        }
        pieces->Add(text.mid(start, found - start));
        start = found + separator.size();
    }
    return pieces;
}

QString GetPrinterFormNames(ImPrinterForm& forms)
{
    QString names;
    vcl::OleCheck(forms.GetNames(names));
    int index = -1;
    vcl::OleCheck(forms.IndexOfPaperID(UserDefinedFormID, index));
    if (index < 0)
        return names;
    vcl::TIntf<ImFormInfo> form;
    vcl::OleCheck(forms.GetForm(index, form));
    int32_t width = 0;
    int32_t height = 0;
    vcl::OleCheck(form->GetSize(width, height));
    QStringList lines = names.split(QStringLiteral("\r\n"));
    if (index < lines.size())
        lines[index] = QStringLiteral("ユーザー定義(%1)").arg(PaperSizeCaption(width, height));
    return lines.join(QStringLiteral("\r\n"));
}
