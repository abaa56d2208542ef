/*
 * Serves the browsing of templates by group and by material ID. An ID search turns an ID into a
 * located template and hands it to the caller's select function, which can use the place lookup to
 * turn that template into a group and entry position. Captions come from the same ID list, which
 * may be null throughout.
 */
#include "materials/TemplateGroupBrowsing.h"

#include "materials/BrowserWarning.h"
#include "materials/FImageBrowser.h"
#include "materials/UImageIDList.h"
#include "materials/UTemplateList.h"

#include "controls/UMiscUtils.h"
#include "controls/UStringHolder.h"

#include "foundation/UAppFrame.h"

#include "platform/core/StringList.h"
#include "platform/text/StrUtil.h"

const QString TemplateCatalogueFile = QStringLiteral("Data\\Template\\Template.dat");

std::unique_ptr<TImageIDList> OpenTemplateIDList()
{
    QString found;
    if (AppFrame)
        AppFrame->FindCDFile(QStringLiteral("Data\\Template\\Template.ids"), QString(), found);
    return found.isEmpty() ? nullptr : std::make_unique<TImageIDList>(found);
}

void AddCatalogueMissingLines(vcl::TStrings& lines)
{
    AddMaterialMissingLines(lines, QStringLiteral("テンプレート集が見つかりません。"));
}

TStringHolder* AddDataNothingHolder(vcl::TComponent* owner)
{
    auto* holder = new TStringHolder(owner);
    holder->SetName(QStringLiteral("shDataNothing"));
    holder->Text()->Add(QStringLiteral("現在のラベルに適合する"));
    holder->Text()->Add(QStringLiteral("テンプレートはありません"));
    return holder;
}

bool FillTemplateCaptions(TfrmImageBrowser& browser, const TTemplateList& templates, TImageIDList* ids)
{
    vcl::TStringList captions;
    bool anyID = false;
    // A null ID list skips the loop and so leads to numbered captions. Otherwise each entry adds a
    // caption, even an empty one, to keep caption i beside entry i.
    for (int i = 0; ids && i < templates.GetCount(); ++i) {
        const QString id = ids->FindIDByTemplate(*templates.GetItem(i));
        anyID = anyID || !id.isEmpty();
        captions.Add(id);
    }
    if (anyID)
        browser.FillItemsFromStrings(&captions);
    else
        browser.FillItems();
    return anyID;
}

TTemplatePlace FindTemplatePlace(const TTemplateGroup& group, int count, const TTemplateInfo& info,
                                 const TFaceInfo* filter)
{
    TTemplatePlace place;
    // The loop stops at the first hit: if folder 0 is empty and folders 1 and 2 both hold the
    // file, Group is 1.
    for (int i = 0; i < count && place.Group < 0; ++i)
        if (const QString folder = group.GetFolder(i);
            !folder.isEmpty() && DataFileExistsIn(info.FileName, folder + QStringLiteral("*.*")))
            place.Group = i;
    if (place.Group < 0)
        return place;
    TTemplateList entries;
    // Entry counts within this filtered scan, so it fits a displayed list only if that list was
    // scanned from the same folder with the same filter.
    entries.Scan(group.GetFolder(place.Group), filter);
    const QString name = vcl::LowerCase(vcl::ExtractFileName(info.FileName));
    for (int i = 0; i < entries.GetCount(); ++i) {
        const TTemplateInfo* entry = entries.GetItem(i);
        if (vcl::LowerCase(vcl::ExtractFileName(entry->FileName)) == name && entry->SheetNo == info.SheetNo
            && entry->FaceNo == info.FaceNo) {
            place.Entry = i;
            break;
        }
    }
    return place;
}

void SearchTemplateID(TImageIDList* ids, const QString& id, const std::function<bool(const TTemplateInfo&)>& select)
{
    if (!ids)
        return;
    TTemplateInfo info;
    if (!ids->FindTemplateByID(id, info)) {
        InformMessage(QStringLiteral("「%1」は見つかりませんでした").arg(id));
        return;
    }
    QString found;
    // The extension becomes a wildcard, so the base name alone decides which file is located. The
    // located path then replaces the catalogue's name before select sees the template.
    if (AppFrame)
        AppFrame->FindCDFile(vcl::ChangeFileExt(info.FileName, QStringLiteral(".*")), QString(), found);
    if (found.isEmpty())
        return;
    info.FileName = found;
    if (!select(info))
        InformMessage(QStringLiteral("「%1」のテンプレートは現在のラベルに適合しません").arg(id));
}
