#include "support/ApplicationFixture.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/ComponentStream.h"
#include "platform/core/MemoryStream.h"
#include "platform/core/PublishedMethods.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/SentInput.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QWidgetAction>

#include <functional>
#include <memory>

using namespace vcl;

namespace {

QStringList PropertyNames(const TClassInfo& cls)
{
    QStringList names;
    for (const TPropInfo* p : cls.Properties())
        names << p->Name;
    return names;
}

QList<QAction*> ActionsOf(std::initializer_list<const TMenuItem*> items)
{
    QList<QAction*> actions;
    for (const TMenuItem* item : items)
        actions << item->MenuAction();
    return actions;
}

TMenuItem* NewItem(TComponent* owner, TMenuItem* parent, const QString& name, const QString& caption)
{
    auto* item = new TMenuItem(owner);
    item->SetName(name);
    item->SetCaption(caption);
    parent->Add(item);
    return item;
}

// A root as a form is one: it hands out the owned components without a parent, and
// publishes handlers for the menus' events.
class TMenuForm : public TComponent, public TPublishedMethods {
    VCL_CLASS(TMenuForm, TComponent)

    explicit TMenuForm(TComponent* owner) : TComponent(owner)
    {
        PublishMethod(QStringLiteral("ExitClick"), this, &TMenuForm::ExitClick);
        PublishMethod(QStringLiteral("ObjectPopup"), this, &TMenuForm::ObjectPopup);
    }
    void GetChildren(const TGetChildProc& proc, TComponent*) override
    {
        for (int i = 0; i < ComponentCount(); ++i)
            if (!Components(i)->GetParentComponent())
                proc(Components(i));
    }
    void ExitClick(TObject*) { ++Exits; }
    void ObjectPopup(TObject*) { ++Popups; }

    int Exits = 0;
    int Popups = 0;
};

const TClassInfo& TMenuForm::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TMenuForm>, QStringLiteral("TMenuForm"), [](auto&) {});
    return info;
}

class MenusTest : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        RegisterClass(TMenuForm::StaticClassInfo());
    }
    void TearDown() override
    {
        UnRegisterClass(TMenuForm::StaticClassInfo());
        ApplicationFixture::TearDown();
    }
};

TEST_F(MenusTest, PublishedPropertiesAreTheClassLibrarysInItsOrder)
{
    const struct {
        const TClassInfo& Class;
        QStringList Names;
    } cases[] = {
        {TMenuItem::StaticClassInfo(),
         {"Name", "Tag", "Caption", "Checked", "Default", "Enabled", "GroupIndex", "HelpContext", "Hint", "ImageIndex",
          "RadioItem", "ShortCut", "Visible", "OnClick"}},
        {TPopupMenu::StaticClassInfo(), {"Name", "Tag", "Items", "Images", "AutoPopup", "HelpContext", "OnPopup"}},
        {TMainMenu::StaticClassInfo(), {"Name", "Tag", "Items", "Images"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PropertyNames(c.Class), c.Names) << c.Class.ClassName().toStdString();
        EXPECT_EQ(GetClass(c.Class.ClassName()), &c.Class) << "registered";
    }
}

TEST_F(MenusTest, ItemsFormATreeWhoseActionsQtShows)
{
    TPopupMenu menu(nullptr);
    TMenuItem* root = menu.Items();
    TMenuItem* file = NewItem(nullptr, root, "miFile", "ファイル(&F)");
    TMenuItem* exit = NewItem(nullptr, file, "miExit", "終了(&X)");
    TMenuItem* separator = NewItem(nullptr, file, "miSep", "-");
    auto* open = new TMenuItem(nullptr);
    open->SetCaption("開く(&O)...");
    file->Insert(0, open);

    EXPECT_EQ(root->SubMenu()->actions(), ActionsOf({file}));
    EXPECT_EQ(file->MenuAction()->menu<QMenu*>(), file->SubMenu());
    EXPECT_EQ(file->SubMenu()->actions(), ActionsOf({open, exit, separator}));
    EXPECT_EQ(open->MenuAction()->text(), QStringLiteral("開く(&O)..."));
    EXPECT_TRUE(separator->MenuAction()->isSeparator());
    EXPECT_TRUE(separator->MenuAction()->text().isEmpty());
    EXPECT_EQ(separator->Caption(), QStringLiteral("-"));
    EXPECT_FALSE(exit->MenuAction()->isSeparator());
    EXPECT_EQ(exit->MenuAction()->menu<QMenu*>(), nullptr);
    EXPECT_EQ(separator->Parent(), file);
    EXPECT_EQ(file->IndexOf(exit), 1);

    // Taking items out keeps them; without sub-items an item is a plain command again.
    file->Delete(0);
    file->Remove(separator);
    EXPECT_EQ(open->Parent(), nullptr);
    EXPECT_EQ(file->SubMenu()->actions(), ActionsOf({exit}));
    file->Remove(exit);
    EXPECT_EQ(file->MenuAction()->menu<QMenu*>(), nullptr);

    const std::function<void()> refused[] = {
        [&] { file->Remove(exit); },       // not a sub-item
        [&] { root->Add(file); },          // inserted twice
        [&] { exit->Add(exit); },          // into itself
        [&] { file->Insert(2, exit); },    // beyond the end
        [&] { file->Delete(0); },          // no such index
        [&] { root->Items(-1); },
    };
    for (size_t i = 0; i < std::size(refused); ++i)
        EXPECT_THROW(refused[i](), EMenuError) << i;
    TMenuItem* grandChild = NewItem(nullptr, exit, "miDeep", "deep");
    file->Add(exit);
    EXPECT_THROW(grandChild->Add(file), EMenuError); // into its own descendant

    for (TMenuItem* loose : {open, separator})
        delete loose;
}

TEST_F(MenusTest, ItemPropertiesReachTheAction)
{
    TMainMenu menu(nullptr);
    TMenuItem* item = NewItem(nullptr, menu.Items(), "miItem", "項目");
    QAction* action = item->MenuAction();
    EXPECT_EQ(menu.MenuBar()->actions(), ActionsOf({item}));
    EXPECT_FALSE(action->isCheckable());

    item->SetChecked(true);
    EXPECT_TRUE(action->isCheckable() && action->isChecked());
    item->SetEnabled(false);
    EXPECT_FALSE(action->isEnabled());
    item->SetVisible(false);
    EXPECT_FALSE(action->isVisible());
    item->SetHint(QStringLiteral("項目の説明"));
    EXPECT_EQ(action->statusTip(), QStringLiteral("項目の説明"));
    item->SetDefault(true);
    EXPECT_TRUE(action->font().bold());
    item->SetDefault(false);
    EXPECT_FALSE(action->font().bold());

    const struct {
        TShortCut ShortCut;
        QKeySequence Expected;
    } shortCuts[] = {
        {TShortCut(scCtrl | 'S'), QKeySequence(Qt::ControlModifier | Qt::Key_S)},
        {TShortCut(scShift | scAlt | '5'), QKeySequence(Qt::ShiftModifier | Qt::AltModifier | Qt::Key_5)},
        {0x71, QKeySequence(Qt::Key_F2)},
        {TShortCut(scShift | 0x2E), QKeySequence(Qt::ShiftModifier | Qt::Key_Delete)},
        {0x0D, QKeySequence(Qt::Key_Return)},
        {0x6B, QKeySequence(Qt::KeypadModifier | Qt::Key_Plus)},
        {0x63, QKeySequence(Qt::KeypadModifier | Qt::Key_3)},
        {scNone, QKeySequence()},
        {TShortCut(scCtrl | 0xBA), QKeySequence()}, // a key without a Qt counterpart here
    };
    for (const auto& c : shortCuts) {
        item->SetShortCut(c.ShortCut);
        EXPECT_EQ(item->ShortCut(), c.ShortCut);
        EXPECT_EQ(action->shortcut(), c.Expected) << c.ShortCut;
    }
}

TEST_F(MenusTest, ItemsShowTheirImageFromTheMenusImageList)
{
    TComponent owner(nullptr);
    auto* images = new TImageList(&owner);
    images->SetSize(4, 4);
    TBitmap strip;
    strip.SetSize(8, 4);
    strip.Canvas()->Brush()->SetColor(clRed);
    strip.Canvas()->FillRect(TRect{4, 0, 8, 4});
    images->AddMasked(&strip, clWhite); // image 0 is all transparent, image 1 red
    auto* popup = new TPopupMenu(&owner);
    TMenuItem* file = NewItem(&owner, popup->Items(), "miFile", "ファイル(&F)");
    TMenuItem* open = NewItem(&owner, file, "miOpen", "開く(&O)");
    open->SetImageIndex(1);
    EXPECT_TRUE(open->MenuAction()->icon().isNull()) << "no list yet";

    popup->SetImages(images);
    const auto iconColour = [](const TMenuItem* item, QIcon::Mode mode) {
        return item->MenuAction()->icon().pixmap(QSize(4, 4), mode).toImage().pixelColor(2, 2);
    };
    EXPECT_EQ(iconColour(open, QIcon::Normal), QColor(Qt::red));
    EXPECT_EQ(iconColour(open, QIcon::Disabled), ColorToQColor(clBtnShadow));
    EXPECT_TRUE(file->MenuAction()->icon().isNull()) << "no image index";

    // An item that joins later takes its image; one out of range shows none.
    TMenuItem* save = NewItem(&owner, file, "miSave", "保存(&S)");
    save->SetImageIndex(2);
    EXPECT_TRUE(save->MenuAction()->icon().isNull());
    images->AddMasked(&strip, clWhite); // images 2 and 3
    EXPECT_FALSE(save->MenuAction()->icon().isNull());
    EXPECT_EQ(open->GetParentMenu(), popup);

    delete images;
    EXPECT_EQ(popup->Images(), nullptr);
    EXPECT_TRUE(open->MenuAction()->icon().isNull());
}

TEST_F(MenusTest, RadioItemsOfAGroupAreCheckedOneAtATime)
{
    TPopupMenu menu(nullptr);
    auto radio = [&](const QString& name, int group) {
        TMenuItem* item = NewItem(nullptr, menu.Items(), name, name);
        item->SetRadioItem(true);
        item->SetGroupIndex(group);
        return item;
    };
    TMenuItem* large = radio("miLarge", 1);
    TMenuItem* small = radio("miSmall", 1);
    TMenuItem* other = radio("miOther", 2);
    TMenuItem* plain = NewItem(nullptr, menu.Items(), "miPlain", "plain");
    plain->SetGroupIndex(1);
    plain->SetChecked(true);
    other->SetChecked(true);

    large->SetChecked(true);
    EXPECT_TRUE(large->Checked());
    EXPECT_TRUE(plain->Checked());
    EXPECT_TRUE(other->Checked());
    small->SetChecked(true);
    EXPECT_FALSE(large->Checked());
    EXPECT_TRUE(small->Checked());
    EXPECT_TRUE(plain->Checked());
    EXPECT_TRUE(other->Checked());
    EXPECT_FALSE(large->MenuAction()->isChecked());

    // A checked radio item shows a bullet (an exclusive group); a checked plain item a check mark.
    ASSERT_NE(small->MenuAction()->actionGroup(), nullptr);
    EXPECT_TRUE(small->MenuAction()->actionGroup()->isExclusive());
    EXPECT_EQ(plain->MenuAction()->actionGroup(), nullptr);
    // Joining the group of a checked radio item turns it off there.
    other->SetGroupIndex(1);
    EXPECT_FALSE(small->Checked());
    small->SetRadioItem(false);
    EXPECT_EQ(small->MenuAction()->actionGroup(), nullptr);

    for (TMenuItem* item : {large, small, other, plain})
        delete item;
    EXPECT_EQ(menu.Items()->Count(), 0);
}

TEST_F(MenusTest, ChoosingAnItemFiresOnClickAndItsFailureIsReported)
{
    TPopupMenu menu(nullptr);
    TMenuItem* item = NewItem(nullptr, menu.Items(), "miGo", "実行");
    TObject* clicked = nullptr;
    item->OnClick = [&](TObject* sender) { clicked = sender; };
    item->MenuAction()->trigger();
    EXPECT_EQ(clicked, item);

    // Qt's own toggling does not change the item's state.
    item->SetChecked(true);
    item->MenuAction()->trigger();
    EXPECT_TRUE(item->MenuAction()->isChecked());

    QString reported;
    TObject* sender = nullptr;
    Application->OnException = [&](TObject* s, const Exception& e) {
        sender = s;
        reported = e.Message();
    };
    item->OnClick = [](TObject*) { throw EInvalidOperation(QStringLiteral("実行できません")); };
    item->MenuAction()->trigger();
    EXPECT_EQ(reported, QStringLiteral("実行できません"));
    EXPECT_EQ(sender, item);
    delete item;
}

TEST_F(MenusTest, PopupFiresOnPopupThenShowsTheRootMenu)
{
    TPopupMenu menu(nullptr);
    TMenuItem* item = NewItem(nullptr, menu.Items(), "miItem", "項目");
    bool shownAtPopup = true;
    menu.OnPopup = [&](TObject* sender) {
        EXPECT_EQ(sender, &menu);
        shownAtPopup = menu.Items()->SubMenu()->isVisible();
        item->SetEnabled(false); // handlers set the items up as the menu opens
    };
    menu.Popup(40, 30);
    QMenu* shown = menu.Items()->SubMenu();
    EXPECT_FALSE(shownAtPopup);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->pos(), QPoint(40, 30));
    EXPECT_FALSE(shown->actions().front()->isEnabled());
    shown->close();
    delete item;
}

TEST_F(MenusTest, FreeingAMenuFreesItsItemsAndAnItemItsSubItems)
{
    TComponent form(nullptr);
    auto* menu = new TPopupMenu(&form);
    TMenuItem* edit = NewItem(&form, menu->Items(), "miEdit", "編集");
    NewItem(&form, edit, "miCopy", "コピー");
    TMenuItem* paste = NewItem(&form, edit, "miPaste", "貼り付け");
    NewItem(&form, paste, "miPlain", "テキスト");
    NewItem(&form, menu->Items(), "miHelp", "ヘルプ");
    EXPECT_EQ(form.ComponentCount(), 6);

    delete paste;
    EXPECT_EQ(form.ComponentCount(), 4);
    EXPECT_EQ(edit->Count(), 1);
    EXPECT_EQ(edit->SubMenu()->actions().size(), 1);
    delete menu;
    EXPECT_EQ(form.ComponentCount(), 0);

    TComponent other(nullptr);
    auto* bar = new TMainMenu(&other);
    NewItem(&other, bar->Items(), "miFile", "ファイル");
    delete bar;
    EXPECT_EQ(other.ComponentCount(), 0);
}

TEST_F(MenusTest, ControlsForgetAMenuTheyReferToWhenItIsFreed)
{
    for (const bool sameOwner : {false, true}) {
        TComponent form(nullptr);
        TComponent elsewhere(nullptr);
        auto* control = new TControl(&form);
        auto* host = new TCustomControl(&form);
        auto* menu = new TPopupMenu(sameOwner ? &form : &elsewhere);
        control->SetPopupMenu(menu);
        host->SetPopupMenu(menu);
        EXPECT_EQ(control->PopupMenu(), menu);
        delete menu;
        EXPECT_EQ(control->PopupMenu(), nullptr) << sameOwner;
        EXPECT_EQ(host->PopupMenu(), nullptr) << sameOwner;
    }
    // A menu without owner, and a control freed before its menu.
    auto menu = std::make_unique<TPopupMenu>(nullptr);
    auto control = std::make_unique<TControl>(nullptr);
    control->SetPopupMenu(menu.get());
    control.reset();
    TControl survivor(nullptr);
    survivor.SetPopupMenu(menu.get());
    menu.reset();
    EXPECT_EQ(survivor.PopupMenu(), nullptr);
}

TEST_F(MenusTest, StreamsKeepTheMenusTheirItemsAndTheirEvents)
{
    TMenuForm form(nullptr);
    form.SetName("frmMenus");
    auto* popup = new TPopupMenu(&form);
    popup->SetName("pmObject");
    popup->SetAutoPopup(false);
    popup->OnPopup = BindMethod(&form, &TMenuForm::ObjectPopup);
    TMenuItem* cut = NewItem(&form, popup->Items(), "miCut", "切り取り(&T)");
    cut->SetShortCut(TShortCut(scCtrl | 'X'));
    cut->SetHint(QStringLiteral("選択範囲を切り取ります"));
    cut->SetDefault(true);
    cut->SetTag(3);
    NewItem(&form, popup->Items(), "miSep", "-");
    TMenuItem* view = NewItem(&form, popup->Items(), "miView", "表示(&V)");
    TMenuItem* large = NewItem(&form, view, "miLarge", "大");
    large->SetRadioItem(true);
    large->SetGroupIndex(1);
    large->SetChecked(true);
    TMenuItem* hidden = NewItem(&form, view, "miHidden", "隠し");
    hidden->SetEnabled(false);
    hidden->SetVisible(false);
    auto* main = new TMainMenu(&form);
    main->SetName("mmMain");
    TMenuItem* file = NewItem(&form, main->Items(), "miFile", "ファイル(&F)");
    NewItem(&form, file, "miExit", "終了(&X)")->OnClick = BindMethod(&form, &TMenuForm::ExitClick);

    TMemoryStream stream;
    WriteComponent(stream, form);
    stream.SetPosition(0);
    std::unique_ptr<TComponent> read = ReadComponent(stream);
    auto* copy = dynamic_cast<TMenuForm*>(read.get());
    ASSERT_NE(copy, nullptr);

    auto* readPopup = dynamic_cast<TPopupMenu*>(copy->FindComponent(u"pmObject"));
    auto* readMain = dynamic_cast<TMainMenu*>(copy->FindComponent(u"mmMain"));
    ASSERT_TRUE(readPopup && readMain);
    auto item = [&](const char16_t* name) {
        auto* found = dynamic_cast<TMenuItem*>(copy->FindComponent(name));
        EXPECT_NE(found, nullptr) << QString::fromUtf16(name).toStdString();
        return found;
    };
    TMenuItem* readCut = item(u"miCut");
    TMenuItem* readView = item(u"miView");
    TMenuItem* readLarge = item(u"miLarge");
    TMenuItem* readHidden = item(u"miHidden");
    TMenuItem* readFile = item(u"miFile");
    TMenuItem* readExit = item(u"miExit");
    ASSERT_TRUE(readCut && readView && readLarge && readHidden && readFile && readExit);

    EXPECT_EQ(readPopup->Items()->SubMenu()->actions(), ActionsOf({readCut, item(u"miSep"), readView}));
    EXPECT_EQ(readView->SubMenu()->actions(), ActionsOf({readLarge, readHidden}));
    EXPECT_EQ(readMain->MenuBar()->actions(), ActionsOf({readFile}));
    EXPECT_EQ(readExit->Parent(), readFile);
    EXPECT_EQ(readFile->GetParentComponent(), readMain);
    EXPECT_EQ(readLarge->GetParentComponent(), readView);

    EXPECT_FALSE(readPopup->AutoPopup());
    EXPECT_EQ(readCut->Caption(), QStringLiteral("切り取り(&T)"));
    EXPECT_EQ(readCut->ShortCut(), TShortCut(scCtrl | 'X'));
    EXPECT_EQ(readCut->Hint(), QStringLiteral("選択範囲を切り取ります"));
    EXPECT_TRUE(readCut->Default());
    EXPECT_EQ(readCut->Tag(), 3);
    EXPECT_TRUE(readLarge->RadioItem() && readLarge->Checked());
    EXPECT_EQ(readLarge->GroupIndex(), 1);
    EXPECT_FALSE(readHidden->Enabled() || readHidden->Visible());
    EXPECT_TRUE(readCut->Enabled() && readCut->Visible() && !readCut->Checked());

    readExit->MenuAction()->trigger();
    EXPECT_EQ(copy->Exits, 1);
    readPopup->Popup(0, 0);
    EXPECT_EQ(copy->Popups, 1);
    readPopup->Items()->SubMenu()->close();
}

TEST_F(MenusTest, DefaultValuesAreNotWritten)
{
    TMenuForm form(nullptr);
    auto* popup = new TPopupMenu(&form);
    popup->SetName("pmPlain");
    NewItem(&form, popup->Items(), "miPlain", "項目");
    TMemoryStream stream;
    WriteComponent(stream, form);
    const QByteArray bytes(stream.Memory(), static_cast<int>(stream.Size()));
    EXPECT_TRUE(bytes.contains("Caption"));
    for (const char* name : {"Checked", "Default", "Enabled", "GroupIndex", "Hint", "RadioItem", "ShortCut",
                             "Visible", "AutoPopup", "Items", "Tag"})
        EXPECT_FALSE(bytes.contains(name)) << name;
}

TEST_F(MenusTest, AnOwnerDrawnItemIsAWidgetMeasuredAndPaintedByItsHandlers)
{
    TPopupMenu popup(nullptr);
    auto* plain = NewItem(&popup, popup.Items(), "miPlain", "項目");
    auto* drawn = new TMenuItem(&popup);
    std::vector<std::pair<TRect, bool>> draws;
    int clicks = 0;
    drawn->OnMeasureItem = [&](TObject* sender, TCanvas* canvas, int& width, int& height) {
        EXPECT_EQ(sender, drawn);
        EXPECT_NE(canvas, nullptr);
        width = 48;
        height = 48;
    };
    drawn->OnDrawItem = [&](TObject*, TCanvas* canvas, const TRect& rect, bool selected) {
        EXPECT_EQ(canvas->Brush()->Color(), selected ? clHighlight : clMenu);
        canvas->FillRect(rect);
        draws.emplace_back(rect, selected);
    };
    drawn->OnClick = [&](TObject*) { ++clicks; };
    popup.Items()->Add(drawn);
    // the menu holds one widget: the owner-drawn entry's; the plain entry stays an action
    ASSERT_NE(qobject_cast<QWidgetAction*>(plain->MenuAction()), nullptr);
    QList<QWidget*> widgets;
    for (QWidget* child : popup.Items()->SubMenu()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->metaObject() == &QWidget::staticMetaObject)
            widgets << child;
    ASSERT_EQ(widgets.size(), 1);
    QWidget* widget = widgets.front();
    EXPECT_EQ(widget->size(), QSize(48, 48));
    QImage image(widget->size(), QImage::Format_ARGB32);
    widget->render(&image);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].first, (TRect{0, 0, 48, 48}));
    EXPECT_FALSE(draws[0].second);
    SendClick(widget, QPoint(10, 10));
    EXPECT_EQ(clicks, 1);
    drawn->SetEnabled(false);
    SendClick(widget, QPoint(10, 10));
    EXPECT_EQ(clicks, 1);
}

} // namespace
