/*
 * Tests what label objects add to draw objects: published properties and their streaming,
 * reference counting, notices, printing, and the paths to designers and mouse handlers.
 * TTestLORect serves as the concrete class. Two helpers carry much of the work: a log that keeps
 * the order of an object's notices, and a holder that streams unparented components as a form
 * would. Tests that need a refusing designer rebuild the global designer registry first.
 */
#include "document/draw/TestDrawObjects.h"
#include "document/objects/TestLabelObjects.h"

#include "document/draw/ULabelObject.h"

#include "platform/core/ComponentStream.h"
#include "platform/core/MemoryStream.h"
#include "platform/ui/Menus.h"

#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <vector>

namespace {

// Collects the notifications an object sends.
class TNotificationLog {
public:
    // The listener's lambda captures this, so the log must stay where it was built and not be
    // moved.
    explicit TNotificationLog(TDrawObject* obj)
        : FListener(std::make_unique<TListener>([this](vcl::TObject*, const vcl::TGUID& id) { Ids.push_back(id); }))
    {
        FListener->Attach(&obj->ChangeNotify());
    }
    int CountOf(const vcl::TGUID& id) const { return static_cast<int>(std::count(Ids.begin(), Ids.end(), id)); }

    std::vector<vcl::TGUID> Ids;

private:
    // Declared after Ids and therefore destroyed before it, so no notice can reach a vector that
    // is already gone.
    std::unique_ptr<TListener> FListener;
};

// A root as a form is one: it writes the owned components that have no parent.
class TObjectHolder : public vcl::TComponent {
    VCL_CLASS(TObjectHolder, vcl::TComponent)

    using vcl::TComponent::TComponent;
    void GetChildren(const vcl::TGetChildProc& proc, vcl::TComponent*) override
    {
        for (int i = 0; i < ComponentCount(); ++i)
            if (!Components(i)->GetParentComponent())
                proc(Components(i));
    }
};

// The class record is built once, on the first call. Its empty lambda adds no properties to those
// inherited.
const vcl::TClassInfo& TObjectHolder::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TObjectHolder>, QStringLiteral("TObjectHolder"), [](auto&) {});
    return info;
}

class LabelObjectTest : public DrawSiteFixture {
protected:
    void SetUp() override
    {
        DrawSiteFixture::SetUp();
        // Both classes must be known by name before a stream with a holder and its label can be
        // read back. TearDown removes them in reverse order.
        vcl::RegisterClass(TTestLORect::StaticClassInfo());
        vcl::RegisterClass(TObjectHolder::StaticClassInfo());
    }
    void TearDown() override
    {
        vcl::UnRegisterClass(TObjectHolder::StaticClassInfo());
        vcl::UnRegisterClass(TTestLORect::StaticClassInfo());
        DrawSiteFixture::TearDown();
    }
    // Site becomes both owner and parent, so tests do not delete the label themselves.
    TTestLORect* AddLabel(const vcl::TRect& r)
    {
        auto* obj = new TTestLORect(Site);
        obj->SetLogRect(r);
        Site->AddObject(obj);
        return obj;
    }
    // The designer registry afresh, with one designer that refuses everything.
    void RefuseEverything(std::vector<QString>* log)
    {
        // Starting the global registry anew drops the designers registered earlier, so this one
        // receives the requests. It writes them to log through the pointer.
        FinalizeDesignerList();
        InitializeDesignerList();
        DesignerList->RegisterDesigner(new TTestDesigner(QStringLiteral("refusing"), log, false));
    }
};

TEST_F(LabelObjectTest, PublishesTheDrawObjectsPropertiesThenItsOwn)
{
    QStringList names;
    for (const vcl::TPropInfo* p : TLabelObject::StaticClassInfo().Properties())
        names << p->Name;
    // The order counts as well as the names: the comparison fails if a property is moved.
    EXPECT_EQ(names, (QStringList{"Name", "Tag", "Left", "Top", "Width", "Height", "Border", "PopupMenu", "Movable",
                                  "Selectable", "LayerGroup", "OnModify", "Appendix", "DontPrint", "BlendRatio",
                                  "BlendShade"}));
}

TEST_F(LabelObjectTest, StreamWritesThePopupMenuByNameAndResolvesItBack)
{
    TObjectHolder holder(nullptr);
    // The menu is written as a name, so the components involved need names before the holder is
    // streamed.
    holder.SetName(QStringLiteral("frmHolder"));
    auto* obj = new TTestLORect(&holder);
    obj->SetName(QStringLiteral("loText"));
    // The menu comes after the object, so the reference is resolved forwards.
    auto* menu = new vcl::TPopupMenu(&holder);
    menu->SetName(QStringLiteral("pmObject"));
    obj->SetPopupMenu(menu);

    vcl::TMemoryStream stream;
    vcl::WriteComponent(stream, holder);
    const QByteArray bytes(stream.Memory(), static_cast<int>(stream.Size()));
    // Each name stands behind its length: 9 characters for PopupMenu and 8 for pmObject. This
    // shows that the property holds the menu's name and not the menu itself.
    EXPECT_TRUE(bytes.contains("\x09PopupMenu\x07\x08pmObject"));
    stream.SetPosition(0);
    std::unique_ptr<vcl::TComponent> read = vcl::ReadComponent(stream);
    ASSERT_NE(read, nullptr);
    auto* readObj = dynamic_cast<TTestLORect*>(read->FindComponent(u"loText"));
    auto* readMenu = dynamic_cast<vcl::TPopupMenu*>(read->FindComponent(u"pmObject"));
    ASSERT_TRUE(readObj && readMenu);
    // Both were looked up in the root that was read, so the reference leads to the new menu and
    // not to the original one.
    EXPECT_EQ(readObj->PopupMenu(), readMenu);

    // Without a menu nothing is written.
    delete menu;
    // Deleting the menu must clear the reference in the object, which would otherwise point to
    // freed memory.
    EXPECT_EQ(obj->PopupMenu(), nullptr);
    vcl::TMemoryStream plain;
    vcl::WriteComponent(plain, holder);
    EXPECT_FALSE(QByteArray(plain.Memory(), static_cast<int>(plain.Size())).contains("PopupMenu"));
}

TEST_F(LabelObjectTest, StartsOpaqueWithOneReferenceAndStoresDontPrintAlways)
{
    TTestLORect obj(nullptr);
    EXPECT_EQ(obj.RefCount(), 1);
    EXPECT_EQ(obj.BlendRatio(), 100);
    EXPECT_FALSE(obj.BlendShade());
    EXPECT_FALSE(obj.DontPrint());

    vcl::TMemoryStream plain;
    vcl::WriteComponent(plain, obj);
    const QByteArray plainBytes(plain.Memory(), static_cast<int>(plain.Size()));
    // DontPrint is written even while it is false. The blend properties are left out as long as
    // they hold their initial 100 and false.
    EXPECT_TRUE(plainBytes.contains("DontPrint"));
    EXPECT_FALSE(plainBytes.contains("BlendRatio"));
    EXPECT_FALSE(plainBytes.contains("BlendShade"));

    // All three now differ from their initial values, so the blend pair is written too and can be
    // checked after reading.
    obj.SetDontPrint(true);
    obj.SetBlendRatio(40);
    obj.SetBlendShade(true);
    vcl::TMemoryStream stream;
    vcl::WriteComponent(stream, obj);
    stream.SetPosition(0);
    std::unique_ptr<vcl::TComponent> read = vcl::ReadComponent(stream);
    auto* copy = dynamic_cast<TTestLORect*>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->DontPrint());
    EXPECT_EQ(copy->BlendRatio(), 40);
    EXPECT_TRUE(copy->BlendShade());
}

TEST_F(LabelObjectTest, InterfaceReferencesNeverFreeAnOwnedObject)
{
    TTestLORect* obj = AddLabel({10, 10, 50, 50});
    {
        vcl::TIntf<IDOBounds> bounds = GetCapability<IDOBounds>(obj);
        vcl::TIntf<IDOBlend> blend = GetCapability<IDOBlend>(obj);
        ASSERT_TRUE(bounds && blend);
        // The object's own reference and the two interface references make three; leaving the
        // block gives both back.
        EXPECT_EQ(obj->RefCount(), 3);
    }
    EXPECT_EQ(obj->RefCount(), 1);
    EXPECT_EQ(obj->_Release(), 0); // one too many: the owner keeps it
    EXPECT_EQ(obj->RefCount(), 1);
    EXPECT_EQ(obj->Parent(), Site);
    EXPECT_EQ(obj->Owner(), Site);

    auto* loose = new TTestLORect(nullptr);
    bool destroyed = false;
    TListener watch([&](vcl::TObject*, const vcl::TGUID& id) { destroyed |= id == NID_Destroyed; });
    watch.Attach(&loose->ChangeNotify());
    // Without an owner the count decides the lifetime: it rises from 1 to 2, the first release
    // returns 1, and the second returns 0 and destroys the object. After that loose must not be
    // used; only the flag tells what happened.
    loose->_AddRef();
    EXPECT_EQ(loose->_Release(), 1);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(loose->_Release(), 0); // an object without owner goes with its last reference
    EXPECT_TRUE(destroyed);
}

TEST_F(LabelObjectTest, DontPrintAndBlendSettersNotifyOnlyRealChanges)
{
    TTestLORect* obj = AddLabel({10, 10, 50, 50});
    TNotificationLog log(obj);
    // These are the values a new object already has, so no notice of any kind may come.
    obj->SetDontPrint(false);
    obj->SetBlendRatio(100);
    obj->SetBlendShade(false);
    EXPECT_TRUE(log.Ids.empty());

    obj->SetDontPrint(true);
    // The specific notice comes before the general one, and listeners may depend on that order.
    EXPECT_EQ(log.Ids, (std::vector<vcl::TGUID>{NID_DontPrintChanged, NID_Changed}));
    log.Ids.clear();
    vcl::TIntf<IDOBlend> blend = GetCapability<IDOBlend>(obj);
    blend->SetBlendRatio(30);
    blend->SetBlendShade(true);
    // The interface setters notify like the object's own: one change for the ratio and one for the
    // shade.
    EXPECT_EQ(log.CountOf(NID_Changed), 2);
    EXPECT_EQ(obj->BlendRatio(), 30);
    EXPECT_TRUE(blend->GetBlendShade());
    EXPECT_TRUE(obj->NeedsBlend());
}

TEST_F(LabelObjectTest, MovableChangeNotifiesAChangeBeforeTheMovableNotice)
{
    TTestLORect* obj = AddLabel({10, 10, 50, 50});
    TNotificationLog log(obj);
    obj->SetMovable(true);
    EXPECT_TRUE(log.Ids.empty());
    obj->SetMovable(false);
    // The general notice comes first here, the reverse of the order for DontPrint.
    EXPECT_EQ(log.Ids, (std::vector<vcl::TGUID>{NID_Changed, NID_MovableChanged}));
}

TEST_F(LabelObjectTest, DontPrintLeavesTheObjectOutOnlyOnPrinterCanvases)
{
    TTestLORect obj(nullptr);
    obj.SetLogRect({2, 2, 10, 10});
    obj.SetDontPrint(true);
    struct TCase {
        int Technology;
        bool Drawn;
    };
    // The flag acts on the technology the canvas reports: the display still shows the object,
    // while printer and plotter leave it out.
    for (const TCase c : {TCase{vcl::DT_RASDISPLAY, true}, TCase{vcl::DT_RASPRINTER, false},
                          TCase{vcl::DT_PLOTTER, false}}) {
        QImage page(12, 12, QImage::Format_RGB32);
        page.fill(Qt::white);
        {
            // The canvas lives in its own block, so painting on the page has ended before the
            // pixel is read. Pixel (5, 5) lies inside the rectangle from 2 to 10.
            vcl::TPainterCanvas canvas(page, c.Technology);
            obj.DrawTo(canvas);
        }
        EXPECT_EQ(page.pixelColor(5, 5) == QColor(Qt::blue), c.Drawn) << c.Technology;
    }
    // The counter-check: on a printer canvas without the flag the object is drawn, so it was the
    // flag that kept it out above.
    obj.SetDontPrint(false);
    QImage page(12, 12, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        vcl::TPainterCanvas canvas(page, vcl::DT_RASPRINTER);
        obj.DrawTo(canvas);
    }
    EXPECT_EQ(page.pixelColor(5, 5), QColor(Qt::blue));
}

TEST_F(LabelObjectTest, HandlesGhostsAndEditingGoThroughTheDesignerRegistry)
{
    std::vector<QString> log;
    RefuseEverything(&log);
    TTestLORect* obj = AddLabel({10, 10, 50, 50});
    obj->CreatePivots();
    obj->CreateGhost(3);
    // The result is false because the one registered designer refuses. The log shows that it was
    // asked all the same and that the ghost number 3 was passed through.
    EXPECT_FALSE(obj->Edit());
    EXPECT_EQ(log, (std::vector<QString>{QStringLiteral("refusing: pivots"), QStringLiteral("refusing: ghost 3"),
                                         QStringLiteral("refusing: edit")}));
}

TEST_F(LabelObjectTest, DoubleClickEditsAndClearsTheGhostsOfTheSiteOnlyWhenEdited)
{
    TTestLORect* obj = AddLabel({10, 10, 50, 50});
    std::vector<vcl::TObject*> cleared;
    Site->OnClearGhost = [&](vcl::TObject* sender) { cleared.push_back(sender); };
    // A double click arrives as press, release, double press, release. The whole sequence may
    // clear the ghosts only once, with the object as sender.
    Press({20, 20});
    Release({20, 20});
    DoublePress({20, 20});
    Release({20, 20});
    EXPECT_EQ(cleared, std::vector<vcl::TObject*>{obj});

    // From here the designer cancels the edit, so the count of clearings stays at 1. The handler
    // is called directly, which is why it is first checked to be set.
    Designer->CancelEdit = true;
    ASSERT_TRUE(obj->OnDblClick);
    obj->OnDblClick(obj);
    EXPECT_EQ(cleared.size(), 1u);

    std::vector<QString> log;
    RefuseEverything(&log);
    obj->OnDblClick(obj);
    EXPECT_EQ(cleared.size(), 1u);
    // The object did ask for an edit, but as the designer refused, the ghosts were left alone.
    EXPECT_EQ(log, std::vector<QString>{QStringLiteral("refusing: edit")});
}

TEST_F(LabelObjectTest, MouseMovesReachTheSiteAtSiteCoordinatesAndNoHitDuringAGhostDrag)
{
    TTestLORect* obj = AddLabel({10, 10, 50, 50});
    std::vector<vcl::TPoint> siteMoves;
    int objectMoves = 0;
    Site->OnMouseMove = [&](vcl::TObject*, vcl::TShiftState, int x, int y) { siteMoves.push_back({x, y}); };
    obj->OnMouseMove = [&](vcl::TObject*, vcl::TShiftState, int, int) { ++objectMoves; };
    const QPoint over(Site->LogToDev({30, 30}).X, Site->LogToDev({30, 30}).Y);
    Move(over);
    ASSERT_EQ(siteMoves.size(), 1u);
    // The site gets the point in its own coordinates, not relative to the label, and the label's
    // own handler is not called.
    EXPECT_EQ(siteMoves[0], (vcl::TPoint{over.x(), over.y()}));
    EXPECT_EQ(objectMoves, 0);

    // HitTestClient takes a point relative to the object, so the site point is converted first.
    const vcl::TPoint client = obj->ParentToClient({over.x(), over.y()});
    EXPECT_TRUE(obj->HitTestClient(client));
    // A ghost of another object is enough to make the label miss the hit, so what counts is that
    // the list is not empty. Clearing the list makes the label hittable again.
    GhostList->Add(new TTestMoveGhost(AddRect({0, 0, 5, 5}), -1));
    EXPECT_FALSE(obj->HitTestClient(client));
    GhostList->Clear();
    EXPECT_TRUE(obj->HitTestClient(client));
}

TEST_F(LabelObjectTest, LabelPivotIsSixPixelsAndNeverInverts)
{
    TTestLORect* obj = AddLabel({40, 40, 100, 100});
    // The label owns the pivot, so the test does not delete it. The last argument comes back as
    // PivotIndex.
    auto* pivot = new TLabelPivot(obj, vcl::crSizeNWSE, 2);
    EXPECT_EQ(pivot->Size(), 6);
    EXPECT_EQ(pivot->Obj(), obj);
    EXPECT_EQ(pivot->PivotIndex(), 2);
    EXPECT_EQ(pivot->Owner(), obj);
    EXPECT_FALSE(pivot->CanDrag());
    Site->PlacePivot(pivot, {20, 20});
    EXPECT_EQ(pivot->Width(), 6);

    const vcl::TRect b = pivot->BoundsRect();
    QImage shot = Shot();
    // With a movable object, a pixel two steps inside the pivot is black and its corner is white.
    // Once the object is not movable the two colours change places.
    EXPECT_EQ(shot.pixelColor(b.Left + 2, b.Top + 2), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(b.Left, b.Top), QColor(Qt::white));
    obj->SetMovable(false);
    // The earlier image does not follow the site, so a new one is taken after the change.
    shot = Shot();
    EXPECT_EQ(shot.pixelColor(b.Left + 2, b.Top + 2), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(b.Left, b.Top), QColor(Qt::black));
}

} // namespace
