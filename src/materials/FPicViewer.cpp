/*
 * Shows one picture file in a scroll box and sizes the window around it. LoadPicture decodes the
 * file, gives ipImage the picture's size and calls FitWindow; a change in the zoom box runs
 * SizeChange, which rescales ipImage from the picture's own size and calls FitWindow too.
 * FitWindow works out the window from the sizes of form, box and panel, so the panel must have its
 * new size first. It ends in CenterImage, which also runs through the event filter whenever the
 * box is resized.
 */
#include "materials/FPicViewer.h"

#include "materials/UPhotoCD.h"

#include "imaging/UImagePack.h"
#include "imaging/UPictureEx.h"

#include "controls/FormParts.h"
#include "controls/ResourceImages.h"
#include "controls/UFillImage.h"
#include "controls/UImagePanel.h"

#include "foundation/UGeometry.h"

#include "platform/text/MathUtil.h"
#include "platform/text/StrUtil.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlAlign.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/StatusBar.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

namespace {

// Both bounds are accepted. While 150 is being typed, 1 is refused and 15 is already a valid zoom.
constexpr int MinZoom = 10;
constexpr int MaxZoom = 800;
// The Photo CD base the viewer shows: 768 x 512, in 16 million colours.
constexpr int PhotoCDResolution = 3;
constexpr int PhotoCDFormat = 11;

bool IsPhotoCDFile(const QString& fileName)
{
    // ExtractFileExt keeps the dot, so a bare "." or no extension at all counts as no Photo CD
    // file. The class registered for the extension decides, not a fixed list of extensions.
    const QString extension = vcl::ExtractFileExt(fileName);
    return extension.size() > 1
        && vcl::GraphicClassOfExtension(extension.mid(1)) == &TPCDBitmap::StaticClassInfo();
}

// The zoom typed into the box: leading blanks skipped, 0 when it is no number.
int TypedZoom(const QString& text)
{
    // " 25" from the drop-down list moves start to 1 and parses "25". "25%" does not parse and
    // gives 0, which is below MinZoom, so SizeChange ignores it.
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == u' ')
        ++start;
    bool ok = false;
    const int value = text.mid(start).toInt(&ok);
    return ok ? value : 0;
}

// False when a Photo CD file does not open or load; other files raise as their format does.
bool LoadInto(TPictureEx& picture, const QString& fileName)
{
    if (!IsPhotoCDFile(fileName)) {
        picture.LoadFromFile(fileName);
        return true;
    }
    TPCDAccess access;
    if (!access.Open(fileName))
        return false;
    // Resolution and format have to be set between Open and LoadToBitmap, which decodes with them.
    access.SetResolution(PhotoCDResolution);
    access.SetFormat(PhotoCDFormat);
    vcl::TBitmap bitmap;
    if (!access.LoadToBitmap(bitmap))
        return false;
    picture.SetGraphic(&bitmap);
    return true;
}

} // namespace

VCL_DEFINE_CLASS(TfrmPicViewer, "TfrmPicViewer")

TfrmPicViewer::TfrmPicViewer(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmPicViewer"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    resize(648, 507);
    SetDialogFont(this);
    ipTool02 = AddResourceImagePack(this, QStringLiteral("ipTool02"), QStringLiteral("TOOL02"));

    ActionList1 = new vcl::TActionList(this);
    ActionList1->SetName(QStringLiteral("ActionList1"));
    actClose = new vcl::TAction(this);
    actClose->SetName(QStringLiteral("actClose"));
    actClose->SetCaption(QStringLiteral("閉じる"));
    actClose->SetActionList(ActionList1);
    // The close button and a double click on the picture both execute this action, so closing has
    // a single place to change.
    actClose->OnExecute = [this](vcl::TObject*) { Close(); };

    pnlTop = AddControl<vcl::TPanel>(this, this, QStringLiteral("pnlTop"), {0, 0, 648, 44});
    pnlTop->SetAlign(vcl::TAlign::alTop);
    pnlTop->SetBevelOuter(vcl::TBevelCut::bvRaised);
    pnlTop->SetBevelInner(vcl::TBevelCut::bvLowered);
    FillImage1 = AddControl<TFillImage>(this, pnlTop, QStringLiteral("FillImage1"), {2, 2, 644, 40});
    FillImage1->SetAlign(vcl::TAlign::alClient);
    FillImage1->SetImagePack(ipTool02);
    cbSize = AddControl<vcl::TComboBox>(this, FillImage1, QStringLiteral("cbSize"), {92, 10, 60, 22});
    AddLabel(this, FillImage1, QStringLiteral("Label1"), QStringLiteral("表示サイズ"), {12, 14}, cbSize);
    AddLabel(this, FillImage1, QStringLiteral("Label2"), QStringLiteral("%"), {156, 14});
    for (const char* size : {" 25", " 50", " 75", "100", "150", "200", "400"})
        cbSize->Items()->Add(QString::fromLatin1(size));
    // Matches the initial value of FZoom; the two must be changed together.
    cbSize->SetText(QStringLiteral("100"));
    cbSize->SetDropDownCount(20);
    // Attached only after the text is set: SizeChange uses ipImage and scbBase, which are created
    // further down and are still null here.
    cbSize->OnChange = [this](vcl::TObject*) { SizeChange(); };
    btnClose = AddControl<vcl::TSpeedButton>(this, FillImage1, QStringLiteral("btnClose"), {560, 8, 76, 26});
    btnClose->SetFlat(true);
    btnClose->SetCaption(actClose->Caption());
    btnClose->OnClick = [this](vcl::TObject*) { actClose->Execute(); };
    vcl::SetAnchorsOf(btnClose, {vcl::TAnchorKind::akTop, vcl::TAnchorKind::akRight});

    StatusBar1 = AddControl<vcl::TStatusBar>(this, this, QStringLiteral("StatusBar1"), {0, 488, 648, 19});
    scbBase = AddControl<vcl::TScrollBox>(this, this, QStringLiteral("scbBase"), {0, 44, 648, 444});
    scbBase->SetAlign(vcl::TAlign::alClient);
    // Lets eventFilter recentre the picture when the user drags the window's border, not only
    // after FitWindow.
    scbBase->installEventFilter(this);
    ipImage = AddControl<TImagePanel>(this, scbBase, QStringLiteral("ipImage"), {0, 0, 648, 444});
    ipImage->SetBorder(false);
    ipImage->SetImageBorder(false);
    ipImage->OnDblClick = [this](vcl::TObject*) { actClose->Execute(); };

    // The panel fills the box while the extra size is measured, then stays where it is put.
    ipImage->SetAlign(vcl::TAlign::alClient);
    // What the box needs around its content. A box 648 wide whose client-aligned panel comes out
    // 644 wide gives 4. Measured after alClient is set and before alNone, or the difference would
    // say nothing about the box.
    FExtraWidth = scbBase->width() - ipImage->width();
    FExtraHeight = scbBase->height() - ipImage->height();
    ipImage->SetAlign(vcl::TAlign::alNone);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Read once, from the primary screen; a later change of the desktop is not followed. Without a
    // screen the form's initial size serves as the area.
    FWorkArea = screen ? screen->availableGeometry() : QRect(0, 0, 648, 507);
}

TfrmPicViewer::~TfrmPicViewer()
{
    // The filter goes first, while scbBase still exists, so that no resize during the teardown
    // reaches CenterImage and a destroyed panel.
    scbBase->removeEventFilter(this);
    DestroyComponents();
}

bool TfrmPicViewer::LoadPicture(const QString& fileName)
{
    try {
        TPictureEx picture;
        // Checked before the panel, the caption or the window is touched, so a failed load leaves
        // the earlier picture on show.
        if (!LoadInto(picture, fileName) || picture.Width() <= 0 || picture.Height() <= 0)
            return false;
        // One picture pixel per screen pixel. FitWindow below reads this size from the panel, so
        // the order matters.
        ipImage->setGeometry(0, 0, picture.Width(), picture.Height());
        ipImage->SetPicture(&picture);
        SetCaption(QStringLiteral("%1 (%2x%3)")
                       .arg(vcl::ExtractFileName(fileName))
                       .arg(picture.Width())
                       .arg(picture.Height()));
        FitWindow();
        return true;
    } catch (const vcl::Exception&) {
        // Only vcl::Exception turns into false; an exception of another type passes on to the
        // caller.
        return false;
    }
}

void TfrmPicViewer::SizeChange()
{
    const int zoom = TypedZoom(cbSize->Text());
    // A half-typed or unreadable zoom leaves FZoom, the panel and the window as they were.
    if (zoom < MinZoom || zoom > MaxZoom)
        return;
    FZoom = zoom;
    // Scaled from the picture, not from the panel's present size, so rounding does not add up over
    // several changes. A 768 x 512 picture at 150 gives 1152 x 768, and at 75 afterwards 576 x
    // 384.
    const vcl::TPicture* picture = ipImage->Picture();
    ipImage->setGeometry(0, 0, vcl::MulDiv(picture->Width(), zoom, 100), vcl::MulDiv(picture->Height(), zoom, 100));
    // CenterImage places the panel counted from the box's top left corner, so the box is scrolled
    // back before FitWindow gets there.
    scbBase->HorzScrollBar()->SetPosition(0);
    scbBase->VertScrollBar()->SetPosition(0);
    FitWindow();
}

void TfrmPicViewer::FitWindow()
{
    // Form minus box is what surrounds the box; adding the panel and the extra gives the wanted
    // window. With a form of 648 x 507, a box of 648 x 444, no extra and a 768 x 512 picture this
    // is 768 x 575: the 63 are the top panel and the status bar.
    const int width = this->width() + FExtraWidth + ipImage->width() - scbBase->width();
    const int height = this->height() + FExtraHeight + ipImage->height() - scbBase->height();
    // QRect's right and bottom are the last pixels inside, while TRect's edges lie one past them,
    // hence the + 1.
    const vcl::TRect fitted = CenterFitRect({0, 0, width, height},
                                            {FWorkArea.left(), FWorkArea.top(), FWorkArea.right() + 1,
                                             FWorkArea.bottom() + 1});
    int left = FWorkArea.left() + (FWorkArea.width() - width) / 2;
    int top = FWorkArea.top() + (FWorkArea.height() - height) / 2;
    int newWidth = width;
    int newHeight = height;
    // Only a smaller fitted size is taken over, so a small picture never blows the window up. A
    // wanted 3840 x 1040 in a work area of 1920 x 1040 becomes 1920 x 520: the height shrinks as
    // well, though it would have fitted.
    if (fitted.Right - fitted.Left < width) {
        left = fitted.Left;
        newWidth = fitted.Right - fitted.Left;
    }
    if (fitted.Bottom - fitted.Top < height) {
        top = fitted.Top;
        newHeight = fitted.Bottom - fitted.Top;
    }
    setGeometry(left, top, newWidth, newHeight);
    // A window not yet shown hears of its new size only when it shows.
    vcl::RequestAlign(this);
    // Must follow the alignment, which gives scbBase the size that is read here.
    CenterImage();
}

void TfrmPicViewer::CenterImage()
{
    // Each axis is treated on its own: a panel 400 wide in a box 648 wide goes to 124, one as wide
    // as the box or wider goes to 0, so that scrolling starts at its edge. Moving the panel leaves
    // the box's size alone, so the event filter is not set off again.
    const int boxWidth = scbBase->width();
    const int boxHeight = scbBase->height();
    ipImage->move(ipImage->width() < boxWidth ? (boxWidth - ipImage->width()) / 2 : 0,
                  ipImage->height() < boxHeight ? (boxHeight - ipImage->height()) / 2 : 0);
}

bool TfrmPicViewer::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed; it still goes on to the base class and to the box itself.
    if (watched == scbBase && event->type() == QEvent::Resize)
        CenterImage();
    return vcl::TForm::eventFilter(watched, event);
}
