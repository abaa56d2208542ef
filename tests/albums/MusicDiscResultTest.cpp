/*
 * Checks the dialog that lists the albums found by importers, and the reader that turns their text
 * into documents. Result() builds the XML and passes it through ReadMusicDocument, so the dialog
 * tests rest on that reader too. The fixture makes a fresh dialog for each test; a test adds
 * documents, changes the selection or the check marks, and reads back the rows, the chosen albums
 * and the state of OK.
 */
#include "albums/FMusicDiscResult.h"
#include "albums/UMusicDiscPlugins.h"

#include "support/ApplicationFixture.h"

#include "platform/core/OleError.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ListView.h"

#include <memory>

namespace {

// A result document of albums with the given numbers of tracks, titled by Prefix.
vcl::TIntf<ImXMLIniFile> Result(const QString& prefix, std::initializer_list<int> trackCounts)
{
    QString text = QStringLiteral("<result>");
    int number = 0;
    for (int tracks : trackCounts) {
        // The first arg() fills %1 and the second %2, so the prefix must hold no place marker of
        // its own; it is not escaped for XML either. Result("A", {1, 3}) gives A1 with one track
        // and A2 with three.
        text += QStringLiteral("<album title=\"%1%2\" artist=\"ar\" genre=\"g\" source=\"src\">").arg(prefix).arg(++number);
        // The time has room for one digit, so up to nine tracks get well-formed times, 0:01 to
        // 0:09.
        for (int t = 1; t <= tracks; ++t)
            text += QStringLiteral("<track title=\"t%1\" time=\"0:0%1\" artist=\"a%1\"/>").arg(t);
        text += QStringLiteral("</album>");
    }
    return ReadMusicDocument(text + QStringLiteral("</result>"), QStringLiteral("test"));
}

QStringList Row(vcl::TListView& list, int index)
{
    vcl::TListItem* item = list.Items()->Item(index);
    QStringList texts{item->Caption()};
    for (int i = 0; i < item->SubItems()->Count(); ++i)
        texts << item->SubItems()->Strings(i);
    return texts;
}

class MusicDiscResultTest : public ApplicationFixture {
protected:
    // make_unique runs the constructor alone; AfterConstruction is a separate step that has to
    // follow it.
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        Dialog = std::make_unique<TfrmResult>(nullptr);
        Dialog->AfterConstruction();
    }
    std::unique_ptr<TfrmResult> Dialog;
};

} // namespace

TEST_F(MusicDiscResultTest, AlbumsOfTwoImportersComeInTheirOrderAndTheSelectedOneShowsItsDetails)
{
    // The document's reference is released at the end of the statement, so the dialog must itself
    // keep alive what it shows.
    Dialog->AddAlbums(*Result(QStringLiteral("A"), {1, 3}));
    Dialog->AddAlbums(*Result(QStringLiteral("B"), {0, 2}));
    ASSERT_EQ(Dialog->GetAlbumCount(), 4);
    // Index 2 is the first album of the second document; having no tracks does not keep B1 off the
    // list.
    EXPECT_EQ(Row(*Dialog->lvAlbums, 2), QStringList{"B1"});
    EXPECT_EQ(Dialog->lvAlbums->Selected()->Index(), 0);
    EXPECT_TRUE(Dialog->btnOk->isEnabled());

    Dialog->lvAlbums->SetSelected(Dialog->lvAlbums->Items()->Item(1));
    // Four rows for the album and one for each of A2's tracks: 4 + 3 = 7, which puts track 3 in
    // row 6.
    ASSERT_EQ(Dialog->lvDetails->Items()->Count(), 7);
    EXPECT_EQ(Row(*Dialog->lvDetails, 0), (QStringList{"取得元", "src"}));
    EXPECT_EQ(Row(*Dialog->lvDetails, 3), (QStringList{"ジャンル", "g"}));
    EXPECT_EQ(Row(*Dialog->lvDetails, 6), (QStringList{"トラック3", "t3", "0:03", "a3"}));
    EXPECT_EQ(ReadXMLString(*Dialog->GetSelectedAlbum(), QStringLiteral("title")), QStringLiteral("A2"));

    Dialog->lvAlbums->SetSelected(nullptr);
    EXPECT_EQ(Dialog->lvDetails->Items()->Count(), 0);
    EXPECT_FALSE(Dialog->btnOk->isEnabled());
}

TEST_F(MusicDiscResultTest, InCheckModeEveryRowStartsCheckedAndUncheckingAllDisablesOk)
{
    Dialog->SetCheckMode(true);
    Dialog->AddAlbums(*Result(QStringLiteral("A"), {1, 1, 1}));
    EXPECT_EQ(Dialog->GetCheckedAlbums().size(), 3u);
    Dialog->lvAlbums->Items()->Item(1)->SetChecked(false);
    const auto checked = Dialog->GetCheckedAlbums();
    ASSERT_EQ(checked.size(), 2u);
    // The unchecked middle row leaves no gap: index 1 now holds A3.
    EXPECT_EQ(ReadXMLString(*checked[1], QStringLiteral("title")), QStringLiteral("A3"));
    EXPECT_TRUE(Dialog->btnOk->isEnabled());
    Dialog->lvAlbums->Items()->Item(0)->SetChecked(false);
    Dialog->lvAlbums->Items()->Item(2)->SetChecked(false);
    EXPECT_FALSE(Dialog->btnOk->isEnabled());
}

TEST(MusicDocument, ATextThatDoesNotParseOrIsTooLongIsRefusedNamingItsSource)
{
    // The third text is well-formed and is refused for its length alone: its attribute already has
    // the maximum length, and the markup around it adds 9 characters.
    for (const QString& text : {QStringLiteral("<result><album"), QStringLiteral(""),
                                QStringLiteral("<r a=\"%1\"/>").arg(QString(MaxPluginDocumentLength, u'x'))}) {
        try {
            ReadMusicDocument(text, QStringLiteral("取得元"));
            // Records the failure without leaving the loop, so the remaining texts are still
            // tried.
            ADD_FAILURE() << "accepted " << text.left(40).toStdString();
        } catch (const vcl::EOleSysError& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("「取得元」から受け取ったデータ"))) << e.Message().toStdString();
        }
    }
}
