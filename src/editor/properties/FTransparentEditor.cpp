#include "editor/properties/FTransparentEditor.h"

#include "editor/properties/FIllust2.h"
#include "editor/properties/FSelectArrangedImage.h"

#include "controls/FormParts.h"
#include "controls/UImagePanel.h"
#include "foundation/UBroadcaster.h"
#include "foundation/UChangeNotify.h"
#include "foundation/USupportUtil.h"
#include "imaging/UImageData.h"
#include "imaging/UPictureEx.h"
#include "imaging/UResourceImageLoader.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/text/MathUtil.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Shape.h"

#include <QBitmap>
#include <QPixmap>
#include <QScopeGuard>

#include <algorithm>

namespace {

constexpr vcl::TColor NoColorSwatch = 0xFFFFFF;
constexpr vcl::TColor PanelColor = 0xB4B4B4;

// The cursor bitmap is 32 x 32 with white as its transparent colour; the dropper's tip,
// the bottom-left pixel, is the hot spot.
QCursor LoadSpuitCursor()
{
    TPictureEx picture;
    TResourceImageLoader loader(&picture);
    loader.SetResType(QStringLiteral("RT_BITMAP"));
    loader.SetResName(QStringLiteral("SPUIT"));
    loader.LoadImage();
    const auto* bitmap = dynamic_cast<const vcl::TBitmap*>(picture.Graphic());
    const QImage image = bitmap ? bitmap->Image().convertToFormat(QImage::Format_RGB32) : QImage();
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(qRgb(255, 255, 255), Qt::MaskInColor)));
    return QCursor(pixmap, 0, std::max(0, image.height() - 1));
}

} // namespace

vcl::TCursor SpuitCursor()
{
    static const QCursor cursor = LoadSpuitCursor();
    static int slot = 0;
    if (vcl::Screen && (slot == 0 || !(vcl::Screen->Cursors(static_cast<vcl::TCursor>(slot)) == cursor)))
        slot = AddScreenCursor(cursor);
    return static_cast<vcl::TCursor>(slot);
}

VCL_DEFINE_CLASS(TfrmTransparentEditor, "TfrmTransparentEditor")

TfrmTransparentEditor::TfrmTransparentEditor(vcl::TComponent* owner)
    : vcl::TForm(owner), FListener(std::make_unique<TListener>([this](vcl::TObject*, const vcl::TGUID& id) {
          if (id == ImageDataPictureChanged)
              PictureChanged();
          else if (id == NID_Changed)
              ImageDataChanged();
          else if (id == NID_Destroyed)
              FImageData = nullptr;
      }))
{
    SetName(QStringLiteral("frmTransparentEditor"));
    setWindowFlags(Qt::Widget);
    SetDialogFont(this);
    resize(490, 395);

    pnlImage = AddPlainPanel(this, this, QStringLiteral("pnlImage"), {0, 0, 490, 355});
    ipImage = AddControl<TImagePanel>(this, pnlImage, QStringLiteral("ipImage"), {4, 4, 482, 347});
    ipImage->Brush()->SetColor(PanelColor);
    ipImage->SetBorder(false);
    ipImage->SetImageBorder(true);
    ipImage->SetTransparent(false);
    ipImage->SetCursor(SpuitCursor());
    ipImage->OnMouseDown = [this](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int x, int y) { PickColor(x, y); };
    ipImage->OnMouseMove = [this](vcl::TObject*, vcl::TShiftState shift, int x, int y) {
        const bool held = shift.Contains(vcl::TShiftStateFlag::ssLeft) || shift.Contains(vcl::TShiftStateFlag::ssRight)
                          || shift.Contains(vcl::TShiftStateFlag::ssMiddle);
        if (held && cbTransparent->Checked())
            PickColor(x, y);
    };

    btnReselect = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnReselect"),
                                                    QStringLiteral("再選択..."), {4, 362, 100, 28});
    btnReselect->setVisible(false);
    btnReselect->OnClick = [this](vcl::TObject*) { Reselect(); };
    cbTransparent = AddCaptionedControl<vcl::TCheckBox>(this, this, QStringLiteral("cbTransparent"),
                                                        QStringLiteral("透明色を指定する"), {300, 368, 150, 18});
    cbTransparent->setToolTip(QStringLiteral("イメージの透過させたい色をクリックしてください"));
    cbTransparent->OnClick = [this](vcl::TObject*) { TransparentClick(); };
    shpColor = AddControl<vcl::TShape>(this, this, QStringLiteral("shpColor"), {456, 364, 28, 24});
    shpColor->SetBrushColor(NoColorSwatch);

    const vcl::TAnchors allSides{vcl::TAnchorKind::akLeft, vcl::TAnchorKind::akTop, vcl::TAnchorKind::akRight,
                                 vcl::TAnchorKind::akBottom};
    vcl::SetAnchorsOf(pnlImage, allSides);
    vcl::SetAnchorsOf(ipImage, allSides);
    vcl::SetAnchorsOf(btnReselect, {vcl::TAnchorKind::akLeft, vcl::TAnchorKind::akBottom});
    vcl::SetAnchorsOf(cbTransparent, {vcl::TAnchorKind::akRight, vcl::TAnchorKind::akBottom});
    vcl::SetAnchorsOf(shpColor, {vcl::TAnchorKind::akRight, vcl::TAnchorKind::akBottom});
}

TfrmTransparentEditor::~TfrmTransparentEditor()
{
    if (FImageData)
        FListener->Detach(vcl::Supports<IBroadcaster>(FImageData).Get());
}

void TfrmTransparentEditor::SetImageData(TImageData* imageData)
{
    if (FImageData)
        FListener->Detach(vcl::Supports<IBroadcaster>(FImageData).Get());
    FImageData = imageData;
    if (!FImageData)
        return;
    FListener->Attach(vcl::Supports<IBroadcaster>(FImageData).Get());
    PictureChanged();
    ImageDataChanged();
}

void TfrmTransparentEditor::DisableTransparency()
{
    FTransparencyDisabled = true;
    ImageDataChanged();
}

void TfrmTransparentEditor::SetSelectMode(uint8_t mode)
{
    FSelectMode = mode;
    btnReselect->setVisible(mode != ModeNoReselect);
}

void TfrmTransparentEditor::PictureChanged()
{
    FPickBitmap.reset();
    ipImage->SetPicture(FImageData ? FImageData->Picture() : nullptr);
}

void TfrmTransparentEditor::ImageDataChanged()
{
    if (FUpdating)
        return;
    FUpdating = true;
    const auto done = qScopeGuard([this] { FUpdating = false; });
    if (FTransparencyDisabled || !FImageData || !FImageData->IsRasterPicture()) {
        shpColor->SetBrushColor(NoColorSwatch);
        cbTransparent->SetChecked(false);
        cbTransparent->setEnabled(false);
        ipImage->setEnabled(false);
        return;
    }
    cbTransparent->setEnabled(true);
    if (FImageData->IsTransparent()) {
        shpColor->SetBrushColor(FImageData->TransparentColor());
        cbTransparent->SetChecked(true);
        ipImage->setEnabled(true);
    } else {
        shpColor->SetBrushColor(NoColorSwatch);
        cbTransparent->SetChecked(false);
        ipImage->setEnabled(false);
    }
}

void TfrmTransparentEditor::TransparentClick()
{
    const bool checked = cbTransparent->Checked();
    ipImage->setEnabled(checked);
    if (FImageData)
        FImageData->SetTransparentColor(checked ? shpColor->BrushColor() : vcl::clNone);
}

void TfrmTransparentEditor::Reselect()
{
    if (!FImageData)
        return;
    if (FSelectMode == ModeArranged) {
        ReselectArranged();
        return;
    }
    TImageSelectSource source{FSelectMode, ImageSource};
    if (SelectImageIntoData(FImageData, source))
        ImageSource = source.Source;
}

void TfrmTransparentEditor::ReselectArranged()
{
    TfrmSelectArrangedImage selection(nullptr);
    selection.AfterConstruction();
    selection.SetSourceObject(SourceObject);
    // The selection's OK has replaced the source object's picture.
    if (selection.ShowModal() == vcl::mrOk && SourceObject)
        FImageData->Assign(SourceObject->ImageData());
}

vcl::TBitmap* TfrmTransparentEditor::PickBitmap()
{
    if (auto* bitmap = dynamic_cast<vcl::TBitmap*>(ipImage->Picture()->Graphic()))
        return bitmap;
    if (!FPickBitmap && FImageData && !FImageData->IsEmpty()) {
        FPickBitmap = std::make_unique<vcl::TBitmap>();
        FPickBitmap->Assign(FImageData->Picture()->Graphic());
    }
    return FPickBitmap.get();
}

void TfrmTransparentEditor::PickColor(int x, int y)
{
    const vcl::TRect& rect = ipImage->ImageRect();
    if (x < rect.Left || x >= rect.Right || y < rect.Top || y >= rect.Bottom || !FImageData)
        return;
    vcl::TBitmap* bitmap = PickBitmap();
    if (!bitmap || bitmap->Width() <= 0 || bitmap->Height() <= 0)
        return;
    // Rounding maps the last panel pixels of an enlarged picture one past its edge.
    const int px = std::min(vcl::MulDiv(x - rect.Left, bitmap->Width(), rect.Right - rect.Left), bitmap->Width() - 1);
    const int py = std::min(vcl::MulDiv(y - rect.Top, bitmap->Height(), rect.Bottom - rect.Top), bitmap->Height() - 1);
    const vcl::TColor color = bitmap->Canvas()->Pixels(px, py);
    shpColor->SetBrushColor(color);
    FImageData->SetTransparentColor(color);
}
