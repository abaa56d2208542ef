// The layout editor's commands that put new objects on the face: creation by kind name
// through the designer registry, paste in a chosen format, the property command, the
// pictures the main window hands over and the drops from the thumbnail lists. The kinds
// whose dialogs have not come yet keep no handler, so their commands stay disabled.

#include "editor/FLayout.h"
#include "editor/FMain.h"

#include "controls/UListViewEx.h"
#include "controls/UMiscUtils.h"
#include "document/creator/ULOCreator.h"
#include "document/draw/UAction.h"
#include "document/draw/UDOAction.h"
#include "document/draw/UDSAStandard.h"
#include "document/draw/UDesigner.h"
#include "document/draw/UDrawSiteEx.h"
#include "document/objects/ULOBackImage.h"
#include "imaging/UColorFill.h"
#include "imaging/UImageData.h"
#include "imaging/UPictureEx.h"
#include "platform/graphics/Graphic.h"
#include "platform/metafile/Metafile.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ClientActionLinks.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/Menus.h"

#include <QDebug>

#include <algorithm>
#include <exception>
#include <vector>

namespace {

// Sets up the commands and menus that add objects to the label, and turns picture files into
// backgrounds or image objects. Most creation actions carry a kind name, which they hand to
// DesignerList when run. The menu builder links the finished actions into popups, so
// CreateCreationActions has to run before CreateCreationMenus. Pictures take a separate path: a
// file is loaded by LoadPicture, wrapped in an object and given to InsertNewObject, or put into a
// background that already exists. Exceptions on that path end as a logged warning and a result of
// false.
vcl::TAction* NewCreationAction(vcl::TComponent* owner, vcl::TActionList* list, const QString& name,
                                const QString& caption, const QString& category, int imageIndex = -1,
                                const QString& hint = QString())
{
    auto* action = new vcl::TAction(owner);
    action->SetName(name);
    action->SetCaption(caption);
    action->SetCategory(category);
    // An index of -1, the default, means no image.
    action->SetImageIndex(imageIndex);
    action->SetHint(hint);
    action->SetActionList(list);
    return action;
}

// Returns the linked item so that the caller can still change its caption or hide it; such changes
// have to come after the link to the action.
vcl::TMenuItem* AddActionItem(vcl::TMenuItem* parent, vcl::TComponent* owner, vcl::TBasicAction* action)
{
    auto* item = new vcl::TMenuItem(owner);
    parent->Add(item);
    vcl::SetMenuItemAction(item, action);
    return item;
}

// Makes items without an action: a caption of "-" gives a separator line.
vcl::TMenuItem* AddCaptionItem(vcl::TMenuItem* parent, vcl::TComponent* owner, const QString& caption)
{
    auto* item = new vcl::TMenuItem(owner);
    item->SetCaption(caption);
    parent->Add(item);
    return item;
}

} // namespace

// Each action made through creates differs just in its texts and the kind name; what is built for
// that name is decided by the designer registry. The paste actions use the same route with kind
// names of their own.
void TfrmLayout::CreateCreationActions()
{
    const QString text = QStringLiteral("文字");
    const QString shape = QStringLiteral("図形");
    const QString image = QStringLiteral("画像");
    const QString edit = QStringLiteral("編集");
    const auto creates = [this](vcl::TAction* action, const QString& kindName) {
        // kindName is captured by value because the handler runs long after the caller's string is
        // gone. DrawSite1 is looked up through this at that moment.
        action->OnExecute = [this, kindName](vcl::TObject*) { DesignerList->CreateObject(DrawSite1, kindName); };
        return action;
    };
    actText = creates(NewCreationAction(this, ActionList1, QStringLiteral("actText"), QStringLiteral("文字(&T)..."),
                                        text, 5, QStringLiteral("ラベルに文字を追加します")),
                      QStringLiteral("TLOText"));
    actDate = creates(NewCreationAction(this, ActionList1, QStringLiteral("actDate"), QStringLiteral("日付・時間(&D)..."),
                                        text, 11, QStringLiteral("日付文字を追加します")),
                      QStringLiteral("TLODate"));
    actDecoString = creates(NewCreationAction(this, ActionList1, QStringLiteral("actDecoString"),
                                              QStringLiteral("飾り文字(&I)..."), text),
                            QStringLiteral("TLODecoString"));
    actLine = creates(NewCreationAction(this, ActionList1, QStringLiteral("actLine"), QStringLiteral("直線(&L)"), shape,
                                        7, QStringLiteral("直線を追加します")),
                      QStringLiteral("TLOLine"));
    actArc = creates(NewCreationAction(this, ActionList1, QStringLiteral("actArc"), QStringLiteral("円弧(&A)"), shape, 8,
                                       QStringLiteral("円弧を追加します")),
                     QStringLiteral("TLOCurve"));
    actRect = creates(NewCreationAction(this, ActionList1, QStringLiteral("actRect"), QStringLiteral("四角(&R)"), shape,
                                        9, QStringLiteral("四角図形を追加します")),
                      QStringLiteral("TLORect"));
    actCircle = creates(NewCreationAction(this, ActionList1, QStringLiteral("actCircle"), QStringLiteral("円(&E)"), shape,
                                          10, QStringLiteral("円図形を追加します")),
                        QStringLiteral("TLOCircle"));
    actDecoLine = creates(NewCreationAction(this, ActionList1, QStringLiteral("actDecoLine"),
                                            QStringLiteral("飾り罫線(&D)..."), shape),
                          QStringLiteral("TLODecoLine"));
    actAlphaMask = creates(NewCreationAction(this, ActionList1, QStringLiteral("actAlphaMask"),
                                             QStringLiteral("塗りつぶしイラスト(&A)"), shape),
                           QStringLiteral("TLOAlphaMask"));
    actOnePoint = creates(NewCreationAction(this, ActionList1, QStringLiteral("actOnePoint"),
                                            QStringLiteral("ワンポイントイラスト(&O)..."), image, 6,
                                            QStringLiteral("イラストやワンポイントを追加します")),
                          QStringLiteral("TLOOnePoint"));
    actImageFile = creates(NewCreationAction(this, ActionList1, QStringLiteral("actImageFile"),
                                             QStringLiteral("イメージファイル(&F)..."), image),
                           QStringLiteral("TLOImage"));
    actArrangedImage = creates(NewCreationAction(this, ActionList1, QStringLiteral("actArrangedImage"),
                                                 QStringLiteral("複数画像(&R)..."), image),
                               QStringLiteral("TLOArrangedImage"));
    actTwain = creates(NewCreationAction(this, ActionList1, QStringLiteral("actTwain"),
                                         QStringLiteral("TWAIN取り込み(&T)..."), image),
                       QStringLiteral("TLOTwain"));
    actJANCode = creates(NewCreationAction(this, ActionList1, QStringLiteral("actJANCode"),
                                           QStringLiteral("JANコード(&J)..."), image, 12),
                         QStringLiteral("TLOJANCode"));
    actBackground = NewCreationAction(this, ActionList1, QStringLiteral("actBackground"), QStringLiteral("背景柄(&B)..."),
                                      image, 13, QStringLiteral("背景柄を選択します"));

    // Wraps creates and adds an update handler that enables the command while the clipboard holds
    // one of the given formats. Capturing edit and creates by reference is enough, as the lambda
    // is called within this method alone.
    const auto paste = [this, &edit, &creates](const QString& name, const QString& caption, const QString& kindName,
                                                std::initializer_list<uint16_t> formats) {
        vcl::TAction* action = creates(NewCreationAction(this, ActionList1, name, caption, edit), kindName);
        // The array behind an initializer_list ends with the call, so the formats are copied into
        // a vector that the handler can own.
        const std::vector<uint16_t> wanted(formats);
        action->OnUpdate = [action, wanted](vcl::TObject*) {
            // One match is enough: the bitmap command is enabled by CF_BITMAP or by CF_DIB.
            action->SetEnabled(std::any_of(wanted.begin(), wanted.end(),
                                           [](uint16_t format) { return vcl::Clipboard()->HasFormat(format); }));
        };
        return action;
    };
    actPasteText = paste(QStringLiteral("actPasteText"), QStringLiteral("文字列(&T)"), QStringLiteral("TLOTextPaste"),
                         {vcl::CF_TEXT});
    actPasteBitmap = paste(QStringLiteral("actPasteBitmap"), QStringLiteral("ビットマップ(&B)"),
                           QStringLiteral("TLOBitmapPaste"), {vcl::CF_BITMAP, vcl::CF_DIB});
    actPasteMetafile = paste(QStringLiteral("actPasteMetafile"), QStringLiteral("メタファイル(&M)"),
                             QStringLiteral("TLOMetafilePaste"), {vcl::CF_METAFILEPICT, vcl::CF_ENHMETAFILE});
    // This platform's clipboards hold no embeddable objects: the entry stays disabled.
    actPasteOLEObject = NewCreationAction(this, ActionList1, QStringLiteral("actPasteOLEObject"),
                                          QStringLiteral("OLEオブジェクト(&O)"), edit);

    actProperty = NewCreationAction(this, ActionList1, QStringLiteral("actProperty"), QStringLiteral("プロパティ(&O)"),
                                    edit);
    actProperty->OnExecute = [this](vcl::TObject*) {
        // Enabled may still reflect an earlier selection, so it is refreshed before the test. When
        // there is nothing for the property command to edit, the background command runs in its
        // place.
        DSAEditProperty1->UpdateTarget(DrawSite1);
        if (DSAEditProperty1->Enabled())
            DSAEditProperty1->ExecuteTarget(DrawSite1);
        else
            actBackground->Execute();
    };
}

// Expects popupText, popupEdit and popupObject to exist already, since it adds to them;
// popupFigure and popupImage are created here. The action pointers are read straight away, so they
// must be set by now.
void TfrmLayout::CreateCreationMenus()
{
    vcl::TMenuItem* text = popupText->Items();
    int at = 0;
    for (vcl::TAction* action : {actText, actDate, actDecoString}) {
        auto* item = new vcl::TMenuItem(this);
        // Inserts at a rising index, which puts the actions in front of the existing entries in
        // the order given: they take 0, 1 and 2, and the separator follows at 3.
        text->Insert(at++, item);
        vcl::SetMenuItemAction(item, action);
    }
    auto* separator = new vcl::TMenuItem(this);
    separator->SetCaption(QStringLiteral("-"));
    text->Insert(at, separator);

    popupFigure = new vcl::TPopupMenu(this);
    popupFigure->SetName(QStringLiteral("popupFigure"));
    vcl::TMenuItem* figure = popupFigure->Items();
    AddActionItem(figure, this, actLine);
    AddActionItem(figure, this, actArc);
    AddCaptionItem(figure, this, QStringLiteral("-"));
    AddActionItem(figure, this, actRect);
    AddActionItem(figure, this, actCircle);
    // Hidden together with the entry below it, so no stray line shows at the end of the menu. If
    // one is made visible, the other should be too.
    AddCaptionItem(figure, this, QStringLiteral("-"))->SetVisible(false);
    AddActionItem(figure, this, actDecoLine)->SetVisible(false);

    popupImage = new vcl::TPopupMenu(this);
    popupImage->SetName(QStringLiteral("popupImage"));
    vcl::TMenuItem* image = popupImage->Items();
    // The menu shows a shorter caption than the action has; the change is made on the item, after
    // it has been linked. The shaded figure entry below does the same.
    AddActionItem(image, this, actOnePoint)->SetCaption(QStringLiteral("イラスト(&O)..."));
    for (vcl::TAction* action : {actArrangedImage, actImageFile, actTwain})
        AddActionItem(image, this, action);
    AddCaptionItem(image, this, QStringLiteral("-"));
    AddActionItem(image, this, actAlphaMask)->SetCaption(QStringLiteral("シェード図形(&A)"));
    AddActionItem(image, this, actJANCode);
    AddCaptionItem(image, this, QStringLiteral("-"));
    AddActionItem(image, this, actBackground);

    // Builds a fresh submenu on each call, because a menu item has one parent; both copies share
    // the same four actions and so their enabled state.
    const auto addPasteSpecial = [this](vcl::TMenuItem* parent, int index) {
        auto* special = new vcl::TMenuItem(this);
        special->SetCaption(QStringLiteral("形式を指定して貼り付け(&S)"));
        parent->Insert(index, special);
        for (vcl::TAction* action : {actPasteText, actPasteBitmap, actPasteMetafile, actPasteOLEObject})
            AddActionItem(special, this, action);
    };
    // Each right after its paste entry.
    const auto afterPaste = [this](vcl::TMenuItem* menu) {
        // Finds the paste entry by its action and not by its caption, so renaming the entry does
        // no harm. With paste at index 2 the result is 3; without a paste entry it is Count, which
        // appends.
        for (int i = 0; i < menu->Count(); ++i)
            if (vcl::MenuItemAction(menu->Items(i)) == DSAPaste1)
                return i + 1;
        return menu->Count();
    };
    addPasteSpecial(popupEdit->Items(), afterPaste(popupEdit->Items()));
    vcl::TMenuItem* object = popupObject->Items();
    // The position is worked out before the separator and the property entry are added, so those
    // two stay at the end of the menu.
    addPasteSpecial(object, afterPaste(object));
    AddCaptionItem(object, this, QStringLiteral("-"));
    AddActionItem(object, this, actProperty);
}

namespace {

// The illustrations' transparent colour.
constexpr vcl::TColor IllustrationTransparent = vcl::TColor(0xF0F0F0);

// The picture of the file, or null when the user cancelled its dialog; failures pass on.
std::unique_ptr<TPictureEx> LoadPicture(vcl::TComponent* owner, const QString& fileName)
{
    // Held by a unique_ptr from the start, so the picture is freed when loading throws as well as
    // when it returns false.
    auto picture = std::make_unique<TPictureEx>();
    if (!LoadPictureFromFile(owner, picture.get(), fileName))
        return nullptr;
    return picture;
}

} // namespace

// The site decides on a drop by its source: OnDragOver accepts files of a known kind dragged from
// a TListViewEx, and OnDragDrop leaves the work to the main window. The drop position is not used.
void TfrmLayout::InstallDropHandlers()
{
    DrawSite1->OnDragOver = [](vcl::TObject*, vcl::TObject* source, int, int, vcl::TDragState, bool& accept) {
        auto* list = dynamic_cast<TListViewEx*>(source);
        QString fileName;
        if (list)
            list->GetDragFileName(fileName);
        // For a foreign source list is null and the test stops there, so the empty file name is
        // never examined.
        accept = list && GetFileKind(fileName) != FileKindOther;
    };
    DrawSite1->OnDragDrop = [](vcl::TObject*, vcl::TObject* source, int, int) {
        // The file name is not read again; the main window applies its own current selection. The
        // test of frmMain covers the time when no main window exists.
        if (dynamic_cast<TListViewEx*>(source) && frmMain)
            frmMain->ApplyExplorerSelection();
    };
}

// Replaces the picture of the first background found, or inserts a new background if there is
// none. The result is that of InsertNewObject in the second case and false in the first, so false
// alone does not mean that nothing was changed; a cancelled load and an exception give false too.
bool TfrmLayout::SetBackgroundImage(const QString& fileName, bool tile)
{
    try {
        const std::unique_ptr<TPictureEx> picture = LoadPicture(this, fileName);
        if (!picture)
            return false;
        TLOBackImage* existing = nullptr;
        // The cast result is stored on every pass, so existing is null again after each object of
        // another class and stays null if the loop finds no background.
        for (TDrawObject* obj : DrawSite1->DrawObjects())
            if ((existing = dynamic_cast<TLOBackImage*>(obj)))
                break;
        vcl::TRect margin;
        FFaceInfo->GetMarginRect(margin);
        // Shared by both branches, so a changed background and a new one get the same settings:
        // the full area of the site, the picture as fill, and no response to selection.
        const auto prepare = [&](TLOBackImage& back) {
            back.SetFaceInfo(FFaceInfo.get());
            back.SetLogRect({0, 0, DrawSite1->LogWidth(), DrawSite1->LogHeight()});
            back.SetEnabled(false);
            back.SetSelectable(false);
            // The fill is edited in a separate object and handed over with SetFillColor at the
            // end. Starting from the present fill keeps the settings that are not changed here.
            TColorSpec fill;
            fill.Assign(back.FillColor());
            fill.ImageData()->SetPicture(picture.get());
            fill.SetKind(TColorSpecKind::cskBitmap);
            // The clip takes the proportions of the margin rectangle: a width of 1200 and a height
            // of 900 pass on 4 to 3.
            fill.ImageData()->SetClipAspect(margin.Right - margin.Left, margin.Bottom - margin.Top);
            fill.SetTile(tile);
            back.SetFillColor(&fill);
        };
        if (existing) {
            // Created before prepare changes the object and committed after it. If prepare throws,
            // the action is destroyed without reaching the history.
            auto action = std::make_unique<TDOChangeAction>(existing);
            action->SetForce(true);
            action->SetCaption(QStringLiteral("背景変更"));
            prepare(*existing);
            TDOChangeAction::Commit(std::move(action), *ActionHistory);
            return false;
        }
        // Owned here until release hands it to InsertNewObject, so an exception in prepare does
        // not leak it.
        auto back = std::make_unique<TLOBackImage2004>(nullptr);
        prepare(*back);
        return InsertNewObject(DrawSite1, back.release(), false, false);
    } catch (const std::exception& e) {
        // Load failures pass through LoadPicture and end here; the caller sees the same false as
        // after a cancel, and the log tells them apart.
        qWarning("The background picture could not be set: %s", e.what());
        return false;
    }
}

// The common path of AddImageFile and AddIllustration; source is stored in the image and also
// decides about the transparent colour.
bool TfrmLayout::AddPicture(const QString& fileName, TImageSource source)
{
    try {
        const std::unique_ptr<TPictureEx> picture = LoadPicture(this, fileName);
        if (!picture)
            return false;
        auto image = std::make_unique<TLOImage>(nullptr);
        image->SetImageSource(source);
        image->SetPicture(picture.get());
        // Illustrations are drawn on a fixed background colour that must not show on the label.
        // Pictures from ordinary files keep that colour, since it may belong to the image.
        if (source == TImageSource::isOnePoint)
            image->ImageData()->SetTransparentColor(IllustrationTransparent);
        // Has to follow SetPicture, because the size is taken from the picture.
        image->AdjustSizeToPicture();
        return InsertNewObject(DrawSite1, image.release(), false, false);
    } catch (const std::exception& e) {
        qWarning("The picture could not be added: %s", e.what());
        return false;
    }
}

// Adds the picture as it is, with no transparent colour set.
bool TfrmLayout::AddImageFile(const QString& fileName)
{
    return AddPicture(fileName, TImageSource::isFile);
}

// Differs from AddImageFile in the source kind, which makes AddPicture set
// IllustrationTransparent.
bool TfrmLayout::AddIllustration(const QString& fileName)
{
    return AddPicture(fileName, TImageSource::isOnePoint);
}
