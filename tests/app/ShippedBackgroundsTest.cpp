// The shipped backgrounds as the background dialog's "背景集" page shows them: every purpose
// and kind located with pictures, and every material ID found by the ID search.

#include "app/ShippedMaterialFixture.h"

#include "editor/properties/FBackImageBrowser.h"

#include "materials/FIEBackImageBrowser.h"
#include "materials/FImageBrowser.h"

#include "imaging/UFileImagePack.h"
#include "platform/core/StringList.h"
#include "platform/text/IniFiles.h"
#include "platform/text/StrUtil.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Panel.h"

#include <utility>
#include <vector>

namespace {

// Works the background browser page as a user would, against the shipped material, without showing
// it on screen. One test steps through the purposes and their kinds and expects pictures and no
// warning; the other expands the shipped ID list into pairs of file key and ID, searches for each
// ID and compares the selected file. The fixture builds the page after the base set-up and
// destroys it before the base tear-down, so the page never outlives what the base prepares.
class ShippedBackgrounds : public ShippedMaterialFixture {
protected:
    void SetUp() override
    {
        ShippedMaterialFixture::SetUp();
        Frame->Macro()->SetValues(QStringLiteral("ImageFileExtentions"),
                                  QStringLiteral(".bmp;.jpg;.jpeg;.pcd;.wmf;.emf;.cbm;.gif;.png"));
        // Reset both before the page is built and after it is gone, so that a choice made in one
        // test does not carry over to the next.
        BackEntryIndex = BackSubGenreIndex = 0;
        Page = std::make_unique<TfrmBackImageBrowser>(nullptr);
        Page->AfterConstruction();
        // With threading off, the tests can read the results straight after a choice, without
        // waiting.
        Page->Pane->Browser->SetThreaded(false);
    }
    void TearDown() override
    {
        Page.reset();
        BackEntryIndex = BackSubGenreIndex = 0;
        ShippedMaterialFixture::TearDown();
    }
    // Sets the index and then calls the change handler itself, with the list as sender, so that
    // the page reacts as to a user's choice.
    static void Choose(vcl::TComboBox& list, int index)
    {
        list.SetItemIndex(index);
        list.OnChange(&list);
    }
    int Pictures() const { return Page->Pane->FolderImagePack1->FileList()->Count(); }
    // The page is never shown, so isVisible() would be false in any case; isVisibleTo() tells
    // whether the panel would appear if the pane did.
    bool WarningShown() const { return Page->Pane->pnlWarning->isVisibleTo(Page->Pane); }

    std::unique_ptr<TfrmBackImageBrowser> Page;
};

TEST_F(ShippedBackgrounds, EveryPurposeAndKindIsLocatedWithPictures)
{
    vcl::TComboBox& purposes = *Page->cmbPurpose;
    ASSERT_GT(purposes.Items()->Count(), 0);
    for (int entry = 0; entry < purposes.Items()->Count(); ++entry) {
        Choose(purposes, entry);
        // Read after the purpose is chosen, as the choice may change the kind list. A disabled
        // list counts as one round in which no kind is chosen.
        const int kinds = Page->cmbKind->isEnabled() ? Page->cmbKind->Items()->Count() : 1;
        for (int kind = 0; kind < kinds; ++kind) {
            if (Page->cmbKind->isEnabled())
                Choose(*Page->cmbKind, kind);
            SCOPED_TRACE(purposes.Items()->Strings(entry).toStdString() + " / " + std::to_string(kind));
            EXPECT_FALSE(WarningShown());
            EXPECT_GE(Pictures(), 1);
        }
    }
}

// The file keys and IDs of an ID list's line: a plain key, or a range
// "key pattern, digits, first, last, ID pattern, digits, first ID".
std::vector<std::pair<QString, QString>> KeysAndIDs(const QString& key, const QString& value)
{
    if (!key.startsWith(QStringLiteral("ShortStyleDefine"), Qt::CaseInsensitive))
        return {{key, value}};
    const QStringList f = value.split(QLatin1Char(','));
    // A range line with fewer than seven fields gives no pairs.
    if (f.size() < 7)
        return {};
    const auto padded = [](const QString& pattern, int number, int digits) {
        return QString(pattern).replace(QStringLiteral("%s"), QStringLiteral("%1").arg(number, digits, 10, QLatin1Char('0')));
    };
    std::vector<std::pair<QString, QString>> pairs;
    // Key and ID numbers advance together. For "bg%s,3,1,3,7%s,4,21", n = 2 gives the key "bg002"
    // and the ID number 21 + 2 - 1 = 22, hence "70022".
    for (int n = f[2].toInt(); n <= f[3].toInt(); ++n)
        pairs.emplace_back(padded(f[0], n, f[1].toInt()), padded(f[4], f[6].toInt() + n - f[2].toInt(), f[5].toInt()));
    return pairs;
}

TEST_F(ShippedBackgrounds, EveryMaterialIDIsFoundAndSelectsItsPicture)
{
    const QString file = Locate(QStringLiteral("Data\\BackGrnd\\BackGrnd.ids"));
    ASSERT_FALSE(file.isEmpty());
    const vcl::TMemIniFile ids(vcl::ToNativePath(file));
    int checked = 0;
    for (const QString& section : ids.ReadSections())
        for (const QString& line : ids.ReadSection(section))
            for (const auto& [key, id] : KeysAndIDs(line, ids.ReadString(section, line, QString()))) {
                SCOPED_TRACE(id.toStdString());
                Page->edtID->SetText(id);
                // click() does nothing on a disabled button, so this is checked first; otherwise
                // the selection of the previous ID could be compared.
                ASSERT_TRUE(Page->btnSearch->isEnabled());
                Page->btnSearch->click();
                ASSERT_TRUE(Page->HasSelection());
                // Keys carry no folder or extension and may differ in case, so the file name is
                // reduced to the same form.
                EXPECT_EQ(vcl::LowerCase(vcl::ChangeFileExt(vcl::ExtractFileName(Page->GetSelectedFileName()), QString())),
                          key.toLower());
                ++checked;
            }
    // Guards against an empty or unreadable list, with which the loops would check nothing and
    // still pass.
    EXPECT_GE(checked, 18);
}

} // namespace
