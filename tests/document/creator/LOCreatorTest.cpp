/*
 * Drives object creation from a kind name through the designer list to the finished object on the
 * site. A designer makes the object, it is prepared, the hook sees it, a property dialog may
 * follow, and it is then either inserted and recorded at once or left hidden until a drag places
 * it. The fixture answers the dialogs, so the tests run without a user, and they check the site,
 * the ghosts, the selection and the undo history together. Paste kinds take their content from the
 * clipboard, and older stored class names are checked against the class registry.
 */
#include "document/creator/TestTextObjects.h"

#include "document/objects/ULOAlphaMask.h"
#include "document/arranged/ULOArrangedImage.h"
#include "document/objects/ULOBackImage.h"
#include "document/creator/ULOCreator.h"
#include "document/objects/ULOField.h"
#include "document/objects/ULODecoLine.h"
#include "document/objects/ULODecoString.h"
#include "document/objects/ULOGroup.h"
#include "document/objects/ULOImage.h"
#include "document/objects/ULOJANCode.h"
#include "document/objects/ULOLine.h"
#include "document/objects/ULOOLE.h"
#include "document/objects/ULORect.h"
#include "document/objects/ULOWizardText.h"

#include "support/MetafileRecords.h"

#include "controls/FMessage.h"

#include "imaging/USafetyBitmap.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/Exceptions.h"
#include "platform/metafile/Metafile.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using streamtest::Written;

namespace {

// Answers every property dialog, newest designer of all: notes the class of each
// object it is asked to edit and cancels when told to.
class TDialogAnswerer : public TDODesigner {
public:
    bool EditObject(TDrawObject* obj, bool& canceled) override
    {
        // The name is stored and not the pointer, because a cancelled object is gone by the time a
        // test looks.
        Edited.push_back(obj->ClassName());
        canceled = Cancel;
        // The result says that the dialog was dealt with; whether the user backed out travels
        // separately in canceled.
        return true;
    }

    std::vector<QString> Edited;
    bool Cancel = false;
};

// Supplies a date object for the kind "TLOText", as a designer registered after the creator may.
class TDateForTextDesigner : public TDODesigner {
public:
    TDrawObject* NewObject(const QString& kindName) override
    {
        // The object is made without an owner. Any other kind gets null, so this designer supplies
        // nothing for it.
        return kindName == QStringLiteral("TLOText") ? new TLODate(nullptr) : nullptr;
    }
};

class LOCreatorTest : public TextObjectFixture {
protected:
    void SetUp() override
    {
        TextObjectFixture::SetUp();
        InitializeSafetyBitmap();
        RegisterLOCreator();
        // Registered after the creator, so that this answerer is the newest and gets the dialog
        // request first. The fixture keeps the pointer to steer it but does not delete it.
        Dialogs = new TDialogAnswerer();
        DesignerList->RegisterDesigner(Dialogs);
        // The clipboard is shared by the whole process, so content left by another test could
        // otherwise end up in a paste.
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        // Tests install hooks that capture their locals by reference. Those locals are gone when
        // this runs, so the hook has to go before anything else can call it.
        NewObjectHook = nullptr;
        QGuiApplication::clipboard()->clear();
        // A ghost points at its target object, so the ghosts are dropped before the base class
        // takes down the rest.
        GhostList->Clear();
        FinalizeSafetyBitmap();
        TextObjectFixture::TearDown();
    }

    // False means that no object was created, be it an unknown kind or a cancelled dialog.
    bool Create(const QString& kind) { return DesignerList->CreateObject(Site, kind); }
    // The one draw object on the site, or null.
    TDrawObject* OnlyObject()
    {
        const std::vector<TDrawObject*>& objects = Site->DrawObjects();
        // Two or more objects give null as well, so a non-null result also proves that nothing
        // else was left on the site.
        return objects.size() == 1 ? objects.front() : nullptr;
    }
    // Frees the site's objects, the pending placement and the history.
    void Reset()
    {
        // Pending ghosts refer to the objects deleted below and must go first.
        GhostList->Clear();
        // A copy of the list, so that objects leaving the site as they are deleted cannot disturb
        // the loop.
        const std::vector<TDrawObject*> objects = Site->DrawObjects();
        for (TDrawObject* obj : objects)
            delete obj;
        // The history may still refer to the deleted objects, so it is emptied without undoing
        // anything.
        ActionHistory->Clear();
        Dialogs->Edited.clear();
    }

    TDialogAnswerer* Dialogs = nullptr;
};

} // namespace

TEST_F(LOCreatorTest, EveryKindMakesItsClassPreparedAndInsertedAsItsKindSays)
{
    // Compared again after the last case to show that no kind leaves a component behind.
    const int siteComponents = Site->ComponentCount();
    // Lower bound for the date of a new date object; the upper bound is taken when that object is
    // checked.
    const vcl::TDateTime before = vcl::Now();
    // dialogFirst tells whether a property dialog is asked for, placedByDrag whether the object
    // stays hidden until a drag gives it its position. prepared holds extra checks for the class
    // and may be empty.
    struct Case {
        const char* kind;
        const char* className;
        bool dialogFirst;
        bool placedByDrag;
        std::function<void(TDrawObject&)> prepared;
    };
    const auto imageSource = [](TImageSource source) {
        // The cast is to a reference, so an object of the wrong class throws std::bad_cast and
        // fails the test instead of being dereferenced as null.
        return [source](TDrawObject& obj) { EXPECT_EQ(dynamic_cast<TLOImage&>(obj).ImageSource(), source); };
    };
    const auto autoSizedText = [](TDrawObject& obj) {
        auto& text = dynamic_cast<TLOText&>(obj);
        EXPECT_TRUE(text.AutoSize());
        EXPECT_EQ(text.ShadowColor()->Color(), 0x808080);
    };
    // className is the class actually made, which can differ from the kind: "TLOText" gives
    // TLOWizardText, and the first three kinds all give TLOWizardImage and differ in the image
    // source alone.
    const Case cases[] = {
        {"TLOImage", "TLOWizardImage", true, false, imageSource(TImageSource::isFile)},
        {"TLOOnePoint", "TLOWizardImage", true, false, imageSource(TImageSource::isOnePoint)},
        {"TLOTwain", "TLOWizardImage", true, false, imageSource(TImageSource::isTwain)},
        {"TLOText", "TLOWizardText", true, false, autoSizedText},
        {"TLODate", "TLODate", true, false,
         [&](TDrawObject& obj) {
             autoSizedText(obj);
             const vcl::TDateTime date = dynamic_cast<TLODate&>(obj).Date();
             EXPECT_GE(date, before);
             EXPECT_LE(date, vcl::Now());
         }},
        {"TLOJANCode", "TLOJANCode", true, false, nullptr},
        {"TLODecoLine", "TLODecoLine", true, false, nullptr},
        {"TLODecoString", "TLODecoString", true, false, nullptr},
        {"TLOAlphaMask", "TLOAlphaMask", true, false, nullptr},
        {"TLOArrangedImage", "TLOArrangedImage", true, false,
         [](TDrawObject& obj) {
             auto& arranged = dynamic_cast<TLOArrangedImage&>(obj);
             EXPECT_EQ(arranged.ImageSource(), TImageSource::isFile);
             EXPECT_EQ(arranged.BaseWidth(), 200);
             EXPECT_EQ(arranged.BaseHeight(), 150);
             EXPECT_EQ(arranged.LogRect(), (vcl::TRect{0, 0, 200, 150}));
         }},
        {"TLOBackImage", "TLOBackImage2004", true, false,
         [](TDrawObject& obj) {
             auto& back = dynamic_cast<TLOBackImage2004&>(obj);
             EXPECT_EQ(back.FillColor()->Color(), 0xFFFFFF);
             EXPECT_EQ(back.LogRect(), (vcl::TRect{0, 0, 200, 150}));
             EXPECT_FALSE(back.Enabled());
             EXPECT_FALSE(back.Selectable());
         }},
        {"TLOLine", "TLOLine", false, true, nullptr},
        {"TLOCurve", "TLOCurve", false, true, nullptr},
        {"TLORect", "TLORect", false, true, nullptr},
        {"TLOCircle", "TLOCircle", false, true, nullptr},
    };
    for (const Case& c : cases) {
        const QString kind = QString::fromLatin1(c.kind);
        SCOPED_TRACE(c.kind);
        // A rectangle selected beforehand shows whether the insertion moves the selection or
        // leaves it alone.
        TTestRect* selected = AddRect({10, 10, 30, 30});
        selected->SetSelected(true);
        ASSERT_TRUE(Create(kind));
        EXPECT_EQ(Dialogs->Edited, c.dialogFirst ? std::vector<QString>{QString::fromLatin1(c.className)}
                                                 : std::vector<QString>{});
        const std::vector<TDrawObject*> objects = Site->DrawObjects();
        ASSERT_EQ(objects.size(), 2u);
        // The order of the list is not relied on; the new object is whichever of the two is not
        // the rectangle.
        TDrawObject* obj = objects[0] == selected ? objects[1] : objects[0];
        EXPECT_EQ(obj->ClassName(), QString::fromLatin1(c.className));
        EXPECT_EQ(obj->Owner(), Site);
        EXPECT_EQ(obj->Cursor(), vcl::crHandPoint);
        if (c.prepared)
            c.prepared(*obj);
        // Until the drag, the object is on the site but hidden, a single ghost stands for it, the
        // cross cursor asks for the drag and the history stays empty.
        if (c.placedByDrag) {
            EXPECT_FALSE(obj->Visible());
            EXPECT_EQ(GhostList->Count(), 1);
            EXPECT_EQ(Site->Cursor(), vcl::crCross);
            EXPECT_EQ(ActionHistory->Count(), 0);
        } else {
            EXPECT_TRUE(obj->Visible());
            EXPECT_EQ(GhostList->Count(), 0);
            EXPECT_EQ(Site->Cursor(), vcl::crDefault);
            ASSERT_EQ(ActionHistory->Count(), 1);
            EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("追加"));
            // A selectable object becomes the only selected one; the background stays unselected.
            EXPECT_EQ(obj->Selected(), obj->Selectable());
            EXPECT_EQ(selected->Selected(), !obj->Selectable());
        }
        // Also deletes the selected rectangle, so the next kind starts from an empty site and
        // history.
        Reset();
    }
    EXPECT_EQ(Site->ComponentCount(), siteComponents);
}

TEST_F(LOCreatorTest, ALineWaitsForItsPlacementDragBeforeItIsRecorded)
{
    ASSERT_TRUE(Create(QStringLiteral("TLOLine")));
    // The line already belongs to the site's objects although it is not visible yet.
    auto* line = dynamic_cast<TLOLine*>(OnlyObject());
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->Visible());
    EXPECT_EQ(ActionHistory->Count(), 0);

    // Pressing sets the start point and releasing sets the end point, so the line runs from (20,
    // 30) to (120, 90). Only now does the creation enter the history.
    Drag({20, 30}, {120, 90});
    EXPECT_TRUE(line->Visible());
    EXPECT_TRUE(line->Selected());
    vcl::TPoint start;
    vcl::TPoint end;
    line->GetStartPoint(start);
    line->GetEndPoint(end);
    EXPECT_EQ(start, (vcl::TPoint{20, 30}));
    EXPECT_EQ(end, (vcl::TPoint{120, 90}));
    ASSERT_EQ(ActionHistory->Count(), 1);
    EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("追加"));
    ActionHistory->Undo();
    // One undo takes the line off the site again, so creation and placement count as a single
    // step.
    EXPECT_EQ(OnlyObject(), nullptr);
}

TEST_F(LOCreatorTest, ACancelledDialogFreesTheObjectAndRecordsNothing)
{
    const int siteComponents = Site->ComponentCount();
    Dialogs->Cancel = true;
    // A watched pointer turns null when its object is freed, which a plain pointer could not show.
    TWatchedPtr<TDrawObject> made;
    // Create returns just a bool, so the hook is the way to get hold of the object before the
    // cancelled dialog disposes of it.
    NewObjectHook = [&made](TDrawObject* obj) { made = obj; };
    EXPECT_FALSE(Create(QStringLiteral("TLOText")));
    EXPECT_EQ(Dialogs->Edited, std::vector<QString>{QStringLiteral("TLOWizardText")});
    EXPECT_FALSE(made);
    EXPECT_EQ(OnlyObject(), nullptr);
    EXPECT_EQ(Site->ComponentCount(), siteComponents);
    EXPECT_EQ(ActionHistory->Count(), 0);
}

TEST_F(LOCreatorTest, TheHookSeesTheObjectBeforeTheSiteAndTheDragOptionsGoOff)
{
    // Everything starts switched on, so the checks at the end can tell the options that insertion
    // turns off from those it leaves alone.
    MoveSettings = TMoveSettings{true, true, true, true, true, 45};
    // A drag running on another object is cancelled by the insertion.
    TTestRect* rect = AddRect({50, 50, 90, 90});
    Press({70, 70});
    Move({100, 100});
    // Makes sure that a drag is really under way; without it there would be nothing for the
    // insertion to cancel.
    ASSERT_EQ(GhostList->Count(), 1);

    std::vector<bool> onSiteWhenHooked;
    NewObjectHook = [&](TDrawObject* obj) {
        EXPECT_EQ(obj->Owner(), Site);
        // At this moment the object already has its owner but is not yet on the site, hence the
        // single false expected below.
        onSiteWhenHooked.push_back(obj->IsOnDrawSite());
        // Selects the object on purpose, to show that insertion takes the selection back while the
        // placement is pending.
        obj->SetSelected(true);
    };
    ASSERT_TRUE(Create(QStringLiteral("TLORect")));
    // The release belongs to the cancelled drag. Had that drag survived, the move from 70 to 100
    // would have shifted the rectangle by 30 to {80, 80, 120, 120}.
    Release({100, 100});
    EXPECT_EQ(onSiteWhenHooked, std::vector<bool>{false});
    EXPECT_EQ(rect->Rect(), (vcl::TRect{50, 50, 90, 90}));
    // The one ghost is the new rectangle's placement; the hook's selection was taken back.
    ASSERT_EQ(GhostList->Count(), 1);
    // The static_cast relies on the placement ghost being a TUniversalGhost; the dynamic_cast then
    // checks the class of its target.
    auto* created = dynamic_cast<TLORect*>(static_cast<TUniversalGhost*>(GhostList->Ghosts(0))->Target());
    ASSERT_NE(created, nullptr);
    EXPECT_FALSE(created->Selected());
    EXPECT_FALSE(MoveSettings.CircumMove);
    EXPECT_FALSE(MoveSettings.Parallel);
    EXPECT_FALSE(MoveSettings.RotateMove);
    EXPECT_TRUE(MoveSettings.CircumRotate);
    EXPECT_TRUE(MoveSettings.CircumPhased);
}

TEST_F(LOCreatorTest, UnknownKindsMakeNothingAndALaterDesignerMaySupplyTheClass)
{
    const int siteComponents = Site->ComponentCount();
    // An unusual cursor, since a successful creation leaves the default or the cross: if it is
    // still there afterwards, the failed attempts did not touch it.
    Site->SetCursor(vcl::crHourGlass);
    // TLOField has no class here; kinds are exact; abstract and non-draw-object classes are no kinds.
    for (const char* kind : {"TLOField", "tloImagePaste", "TNoSuchObject", "TLORectBase", "TPersistent"}) {
        SCOPED_TRACE(kind);
        // Tried both ways: asking for the bare object gives null, and the full creation reports
        // failure without opening a dialog.
        EXPECT_EQ(DesignerList->NewObject(QString::fromLatin1(kind)), nullptr);
        EXPECT_FALSE(Create(QString::fromLatin1(kind)));
    }
    EXPECT_EQ(Site->ComponentCount(), siteComponents);
    EXPECT_EQ(Site->Cursor(), vcl::crHourGlass);
    EXPECT_EQ(ActionHistory->Count(), 0);
    EXPECT_TRUE(Dialogs->Edited.empty());

    // Made by the class the kind names, through aliases too, without owner.
    const std::unique_ptr<TDrawObject> back(DesignerList->NewObject(QStringLiteral("TLOBackImage")));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ClassName(), QStringLiteral("TLOBackImage2004"));
    EXPECT_EQ(back->Owner(), nullptr);

    // The later registration wins over the creator for the same kind. The supplied date still gets
    // the usual text preparation, so that step works on whatever object was made and not on an
    // expected class.
    DesignerList->RegisterDesigner(new TDateForTextDesigner());
    ASSERT_TRUE(Create(QStringLiteral("TLOText")));
    auto* date = dynamic_cast<TLODate*>(OnlyObject());
    ASSERT_NE(date, nullptr);
    EXPECT_TRUE(date->AutoSize());
    EXPECT_EQ(date->ShadowColor()->Color(), 0x808080);
}

TEST_F(LOCreatorTest, OlderStoredNamesResolveToTheirNewerClassesForGood)
{
    // Older and newer names share one entry in the registry, for instance "TLOImage" and
    // "TLOWizardImage". The expected values are compared by address, as a class has a single class
    // info.
    const std::vector<std::pair<const char*, const vcl::TClassInfo*>> table{
        {"TLOBackImage", &TLOBackImage2004::StaticClassInfo()},
        {"TLOBackImage2004", &TLOBackImage2004::StaticClassInfo()},
        {"TLOText", &TLOWizardText::StaticClassInfo()},
        {"TLOWizardText", &TLOWizardText::StaticClassInfo()},
        {"TLOImage", &TLOWizardImage::StaticClassInfo()},
        {"TLOWizardImage", &TLOWizardImage::StaticClassInfo()},
        {"TLODate", &TLODate::StaticClassInfo()},
        {"TLOLine", &TLOLine::StaticClassInfo()},
        {"TLOAlphaMask", &TLOAlphaMask::StaticClassInfo()},
        {"TLODecoLine", &TLODecoLine::StaticClassInfo()},
        {"TLOJANCode", &TLOJANCode::StaticClassInfo()},
        {"TLOCurve", &TLOCurve::StaticClassInfo()},
        {"TLOCircle", &TLOCircle::StaticClassInfo()},
        {"TLORect", &TLORect::StaticClassInfo()},
        {"TLORectBase", &TLORectBase::StaticClassInfo()},
        {"TLabelObject", &TLabelObject::StaticClassInfo()},
        {"TDrawObject", &TDrawObject::StaticClassInfo()},
        {"TLODecoString", &TLODecoString::StaticClassInfo()},
        {"TDOGroup", &TDOGroup::StaticClassInfo()},
        {"TLOOLE", &TLOOLE::StaticClassInfo()},
        {"TLOArrangedImage", &TLOArrangedImage::StaticClassInfo()},
    };
    // The set-up registered twice already; once more changes nothing.
    for (int round = 0; round < 2; ++round) {
        // The first round checks what the set-up left, the second what a further registration made
        // of it. A repeated registration must not point an older name back at its older class.
        for (const auto& [name, cls] : table)
            EXPECT_EQ(vcl::GetClass(QString::fromLatin1(name)), cls) << name << " round " << round;
        RegisterLayoutObjectClasses();
    }

    TLOText text(nullptr);
    text.Text()->Add(QStringLiteral("文字"));
    // TLOText is only the static type asked for here; ClassType shows the class that the stored
    // name was resolved to.
    const auto readText = streamtest::ReadBackAs<TLOText>(Written(text));
    ASSERT_NE(readText, nullptr);
    EXPECT_EQ(&readText->ClassType(), &TLOWizardText::StaticClassInfo());
    EXPECT_EQ(readText->Text()->Strings(0), QStringLiteral("文字"));
    // A date can be read through the same TLOText pointer type but keeps its own class, so the
    // mapping goes by the stored name and does not sweep up related classes.
    TLODate date(nullptr);
    const auto readDate = streamtest::ReadBackAs<TLOText>(Written(date));
    ASSERT_NE(readDate, nullptr);
    EXPECT_EQ(&readDate->ClassType(), &TLODate::StaticClassInfo());
}

TEST_F(LOCreatorTest, ATextPasteTakesTheClipboardTextAndAnEmptyClipboardGivesAnEmptyText)
{
    // The line break splits the text into two entries, so the second line is found at index 1.
    QGuiApplication::clipboard()->setText(QStringLiteral("一行目\n二行目"));
    ASSERT_TRUE(Create(QStringLiteral("TLOTextPaste")));
    auto* text = dynamic_cast<TLOWizardText*>(OnlyObject());
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->Text()->Count(), 2);
    EXPECT_EQ(text->Text()->Strings(1), QStringLiteral("二行目"));
    EXPECT_TRUE(text->AutoSize());
    EXPECT_EQ(text->ShadowColor()->Color(), 0x808080);
    // Empties the history and the dialog list, so the counts below belong to the second paste
    // alone.
    Reset();

    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(Create(QStringLiteral("TLOTextPaste")));
    text = dynamic_cast<TLOWizardText*>(OnlyObject());
    ASSERT_NE(text, nullptr);
    // An empty clipboard is no failure: the text object is still created, shown and recorded, just
    // without any lines.
    EXPECT_EQ(text->Text()->Count(), 0);
    EXPECT_TRUE(text->Visible());
    EXPECT_EQ(ActionHistory->Count(), 1);
    EXPECT_TRUE(Dialogs->Edited.empty());
}

TEST_F(LOCreatorTest, PicturePastesTakeTheClipboardsPictureAtItsAspectAndUndoRemovesThem)
{
    QImage red(90, 60, QImage::Format_RGB32);
    red.fill(Qt::red);
    const auto picture = [&red] {
        QGuiApplication::clipboard()->setImage(red);
    };
    const auto metafile = [] {
        auto* data = new QMimeData;
        // The metafile contains no drawing of its own; its frame of 2540 by 1270 is what gives the
        // 2 : 1 proportion expected below.
        data->setData(QStringLiteral("image/x-emf"), metafiletest::TEmfWriter().Finish(vcl::TRect{0, 0, 2540, 1270}));
        // The clipboard takes ownership of the mime data, which is why it is allocated with new
        // and not deleted here.
        QGuiApplication::clipboard()->setMimeData(data);
    };
    struct Case {
        const char* kind;
        std::function<void()> fill;
        bool metafileResult;
    };
    // "TLOImagePaste" takes whichever form the clipboard offers, while the other two kinds are
    // each tried with the one form they name.
    const Case cases[] = {
        {"TLOImagePaste", picture, false},
        {"TLOImagePaste", metafile, true},
        {"TLOBitmapPaste", picture, false},
        {"TLOMetafilePaste", metafile, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Filled anew for each case, replacing what the previous one put there.
        c.fill();
        ASSERT_TRUE(Create(QString::fromLatin1(c.kind)));
        EXPECT_TRUE(Dialogs->Edited.empty());
        auto* image = dynamic_cast<TLOWizardImage*>(OnlyObject());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->ImageSource(), TImageSource::isFile);
        const vcl::TGraphic* graphic = image->ImageData()->Picture()->Graphic();
        ASSERT_NE(graphic, nullptr);
        // Compares whether the graphic is a metafile with what the case expects, so a metafile
        // turned into a bitmap on the way would fail.
        EXPECT_EQ(dynamic_cast<const vcl::TMetafile*>(graphic) != nullptr, c.metafileResult);
        // Sized to the picture: 3 : 2 for the bitmap, 2 : 1 for the metafile's frame.
        const vcl::TRect r = image->LogRect();
        const int wide = c.metafileResult ? 2 : 3;
        const int high = c.metafileResult ? 1 : 2;
        // Cross-multiplied to avoid a division: 90 by 60 gives 90 * 2 = 180 and 60 * 3 = 180. The
        // tolerance leaves room for rounding: for the bitmap it is 6, and a width one unit off
        // changes the difference by 2.
        EXPECT_NEAR((r.Right - r.Left) * high, (r.Bottom - r.Top) * wide, wide * high);
        EXPECT_TRUE(image->Selected());
        ASSERT_EQ(ActionHistory->Count(), 1);
        ActionHistory->Undo();
        EXPECT_EQ(OnlyObject(), nullptr);
        // Also discards what the undo left in the history, so the next case counts from zero.
        Reset();
    }
}

TEST_F(LOCreatorTest, AnEmbeddedObjectPasteIsRefusedAndLeavesNothing)
{
    const int siteComponents = Site->ComponentCount();
    bool told = false;
    // Has to be arranged before Create, because the message is modal and holds up the call until
    // its button is clicked.
    WhenModal([&told](QWidget* modal) {
        auto* form = dynamic_cast<TfrmMessage*>(modal);
        ASSERT_NE(form, nullptr);
        told = true;
        form->BitBtn1->click();
    });
    // The refusal is shown to the user first and then ends the creation with EAbort, the exception
    // that stands for a silent stop, so no second message is needed.
    EXPECT_THROW(Create(QStringLiteral("TLOOLEPaste")), vcl::EAbort);
    EXPECT_TRUE(told);
    // The exception passes through the creation, and still neither a component nor a history entry
    // may remain.
    EXPECT_EQ(Site->ComponentCount(), siteComponents);
    EXPECT_EQ(ActionHistory->Count(), 0);
}
