/*
 * Shows the pattern pictures of a folder in a scrolling list and writes the chosen one, with the
 * end points and the width, into a decorated line. LoadObject must run before StoreObject: it
 * decides between a new and an existing line, and that together with a pick decides whether a
 * pattern is stored at all. A pick enables OK, OK's check reads the picture into FPattern, and
 * StoreObject hands that picture over. The list's panels carry their pattern index in the paint
 * box's Tag, which painting and clicking both read.
 */
#include "editor/properties/FDecoLineProperty.h"

#include "editor/properties/FocusFrame.h"
#include "editor/properties/LoadedSpinEdit.h"

#include "controls/FormParts.h"
#include "controls/UMiscUtils.h"
#include "controls/UPanelList.h"
#include "document/objects/ULODecoLine.h"
#include "foundation/UGeometry.h"
#include "imaging/UFileImagePack.h"
#include "imaging/UPictureEx.h"
#include "materials/UMaterialFolder.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Notebook.h"
#include "platform/ui/PaintBox.h"
#include "platform/ui/ScrollBar.h"

namespace {

const QString PatternFolder = QStringLiteral("ILLUST\\DecoLine");
const QString PatternDisplayName = QStringLiteral("飾り罫線データ");
const QString LoadFailedMessage = QStringLiteral("イメージの読み込みに失敗しました");

constexpr int PanelWidth = 320;
constexpr int PanelHeight = 64;
constexpr int VisiblePanels = 4;
constexpr vcl::TColor PatternBackColor = 0xF0F0F0;

const QString FocusFrameName = QStringLiteral("FocusFrame");

constexpr int MinLineWidth = 1;
constexpr int MaxLineWidth = 200;

// Lives outside TDecoLineMemory, so assigning `{}` to DecoLineMemory() does not reset it.
int DecoLinePage = 0;

// The picture's pixels over the patterns' background colour.
QImage PixelsOf(const vcl::TPicture& picture)
{
    vcl::TBitmap bitmap;
    bitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    bitmap.SetSize(picture.Width(), picture.Height());
    // Transparent parts take this colour, so two pictures compare equal when they look the same on
    // it, however each of them stores its transparency.
    bitmap.Canvas()->Brush()->SetColor(PatternBackColor);
    bitmap.Canvas()->FillRect(vcl::TRect{0, 0, picture.Width(), picture.Height()});
    bitmap.Canvas()->Draw(0, 0, picture.Graphic());
    // A deep copy, because the bitmap is destroyed on return.
    return bitmap.Image().copy();
}

} // namespace

TDecoLineMemory& DecoLineMemory()
{
    static TDecoLineMemory memory;
    return memory;
}

VCL_DEFINE_CLASS(TfrmDecoLineProperty, "TfrmDecoLineProperty")

TfrmDecoLineProperty::TfrmDecoLineProperty(vcl::TComponent* owner)
    : TPropertyDialog(owner, {QStringLiteral("パターン"), QStringLiteral("位置")}, 5019),
      FPattern(std::make_unique<TPictureEx>())
{
    SetName(QStringLiteral("frmDecoLineProperty"));
    SetCaption(QStringLiteral("飾り罫線の選択"));
    SetKeyPreview(false);
    OmitPreview();
    // Held in a local so that the watch cursor lasts until the constructor returns, the folder
    // search included.
    const vcl::TIntf<vcl::IUnknown> watch = CreateWatchCursor();
    ImagePack = new TFolderImagePack(this);
    ImagePack->SetTransparent(true);
    ImagePack->SetTransparentColor(PatternBackColor);
    BuildPatternPage(Notebook1->Page(pgPattern));
    BuildPositionPage(Notebook1->Page(pgPosition));
    const QString folder = LocateMaterialFolder(PatternFolder, PatternDisplayName);
    FFolderFound = !folder.isEmpty();
    if (FFolderFound) {
        // Set before the file mask, so a change reported while the folder is read already reaches
        // the list. PanelList1 must exist by then, which is why the pages are built first.
        ImagePack->OnChange = [this](vcl::TObject*) { PanelList1->SetCount(ImagePack->GetCount()); };
        // The mask is appended directly, so the folder name has to end in a separator.
        ImagePack->SetFileMask(folder + QStringLiteral("*.*"));
        PanelList1->SetCount(ImagePack->GetCount());
    }
}

TfrmDecoLineProperty::~TfrmDecoLineProperty()
{
    // The pack is owned by the form and outlives this body; without its handler it can no longer
    // call into the list during teardown.
    ImagePack->OnChange = nullptr;
}

void TfrmDecoLineProperty::BuildPatternPage(QWidget* page)
{
    PanelList1 = AddControl<TPanelList>(this, page, QStringLiteral("PanelList1"),
                                        {8, 8, PanelWidth, PanelHeight * VisiblePanels});
    ScrollBar1 = AddControl<vcl::TScrollBar>(this, page, QStringLiteral("ScrollBar1"),
                                             {8 + PanelWidth + 4, 8, 17, PanelHeight * VisiblePanels});
    ScrollBar1->SetKind(vcl::TScrollBarKind::sbVertical);
    ScrollBar1->SetLargeChange(3);
    ScrollBar1->OnChange = [this](vcl::TObject*) { PanelList1->UpdateFromScrollBar(); };
    pnlReference = AddPlainPanel(this, page, QStringLiteral("pnlReference"), {0, 0, PanelWidth, PanelHeight});
    pnlReference->setVisible(false);
    PanelList1->SetPanelWidth(PanelWidth);
    PanelList1->SetPanelHeight(PanelHeight);
    PanelList1->SetScrollBar(ScrollBar1);
    PanelList1->OnCreatePanel = [this](vcl::TObject*, vcl::TCustomControl* panel) { CreatePanel(panel); };
    PanelList1->OnSetupPanel = [this](vcl::TObject*, vcl::TCustomControl* panel, int index, bool selected,
                                      bool& ignoreReference) {
        SetupPanel(panel, index, selected);
        ignoreReference = true;
    };
    PanelList1->SetReferencePanel(pnlReference);
}

void TfrmDecoLineProperty::BuildPositionPage(QWidget* page)
{
    Points.Build(this, page, 8, nullptr);
    seLineWidth = AddMillimetreEdit(this, page, QStringLiteral("seLineWidth"), {110, 168, 70, 22}, MinLineWidth,
                                    MaxLineWidth);
    AddLabel(this, page, QStringLiteral("lblLineWidth"), QStringLiteral("線の太さ(&F)"), {12, 172}, seLineWidth);
    AddLabel(this, page, QStringLiteral("lblLineWidthUnit"), QStringLiteral("mm"), {184, 172});
}

// Each panel: a white picture area showing one pattern (its index the area's Tag) and the
// focus frame of the chosen one.
void TfrmDecoLineProperty::CreatePanel(vcl::TCustomControl* panel)
{
    auto* picture = new vcl::TPaintBox(panel);
    picture->setParent(panel);
    // In a panel of 320 by 64 this leaves 8 pixels at the left, right and top and 9 below (64 - 8
    // - 47), the room in which the focus frame is drawn.
    picture->setGeometry(8, 8, 304, 47);
    picture->OnPaint = [this, picture](vcl::TObject*) { PaintPattern(*picture); };
    // The Tag is read at the click, not captured here, because SetupPanel can give the panel
    // another index later.
    picture->OnClick = [this, picture](vcl::TObject*) { PickPattern(picture->Tag()); };
    picture->OnDblClick = [this, picture](vcl::TObject*) {
        // The pick comes first: it enables OK, which the click below needs.
        PickPattern(picture->Tag());
        btnOk->Click();
    };
    picture->show();
    (new TFocusFrame(panel, 4))->setObjectName(FocusFrameName);
}

void TfrmDecoLineProperty::SetupPanel(vcl::TCustomControl* panel, int index, bool selected)
{
    auto* picture = panel->findChild<vcl::TPaintBox*>();
    // The cast relies on CreatePanel giving this object name to a TFocusFrame and to nothing else
    // in the panel.
    auto* frame = static_cast<TFocusFrame*>(panel->findChild<QWidget*>(FocusFrameName));
    picture->SetTag(index);
    picture->update();
    if (selected)
        frame->Surround(*picture, 4);
    else
        frame->hide();
}

void TfrmDecoLineProperty::PaintPattern(vcl::TPaintBox& picture)
{
    vcl::TCanvas& canvas = *picture.Canvas();
    const vcl::TRect area{0, 0, picture.width(), picture.height()};
    canvas.Brush()->SetColor(vcl::clWhite);
    canvas.FillRect(area);
    const int index = picture.Tag();
    // An index the pack does not hold leaves the area plain white.
    if (ImagePack->InvalidIndex(index))
        return;
    const vcl::TRect image{0, 0, ImagePack->GetImageWidth(index), ImagePack->GetImageHeight(index)};
    // A picture without width or height is not drawn, so CenterFitRect never gets an empty
    // rectangle to scale.
    if (image.Right > 0 && image.Bottom > 0)
        ImagePack->StretchDraw(canvas, CenterFitRect(image, area), index);
}

void TfrmDecoLineProperty::PickPattern(int index)
{
    PanelList1->SetSelectedIndex(index);
    // The index is read back from the list, so a pick counts only when the list really ends up
    // with a selection. From then on an existing line has its pattern replaced at OK.
    FPicked = PanelList1->SelectedIndex() >= 0;
    UpdateOk();
}

int TfrmDecoLineProperty::IndexOfPattern(const vcl::TPicture& image)
{
    if (!image.Graphic() || image.Graphic()->Empty())
        return -1;
    // The line's picture is flattened once, outside the loop. Each folder picture is then loaded
    // in turn and flattened only if its size matches, so the pixel comparison is reached for few
    // of them. With duplicates in the folder the first one wins.
    const QImage pixels = PixelsOf(image);
    for (int i = 0; i < ImagePack->GetCount(); ++i) {
        TPictureEx pattern;
        if (ImagePack->GetImage(pattern, i) && pattern.Width() == image.Width() && pattern.Height() == image.Height()
            && PixelsOf(pattern) == pixels)
            return i;
    }
    return -1;
}

void TfrmDecoLineProperty::LoadObject(TLODecoLine* line)
{
    FAddMode = IsAddMode(line);
    // Cleared on each load. The selection made below only displays a pattern and is not a pick, so
    // an existing line keeps its picture unless PickPattern runs.
    FPicked = false;
    PanelList1->SetSelectedIndex(FAddMode ? DecoLineMemory().Selected : IndexOfPattern(*line->Image()));
    // A new line gets its layout from AdjustToImage at OK, so its width and end points cannot be
    // edited.
    seLineWidth->setEnabled(!FAddMode);
    Points.EnablePoints(!FAddMode);
    seLineWidth->LoadValue(line->LineWidth());
    Points.Load(*line);
    UsePageMemory(&DecoLinePage, FAddMode);
    UpdateOk();
}

void TfrmDecoLineProperty::UpdateOk()
{
    // An existing line without a pick can be confirmed even with nothing selected, as when its
    // picture is not in the folder; a new line needs a selection.
    btnOk->setEnabled(!StoresPattern() || PanelList1->SelectedIndex() >= 0);
}

void TfrmDecoLineProperty::CheckOk()
{
    if (!StoresPattern())
        return;
    const int index = PanelList1->SelectedIndex();
    // The index is checked against the pack as well as for -1: index 0 with an empty pack fails on
    // 0 >= 0 and is refused before any loading.
    if (index < 0 || index >= ImagePack->GetCount() || !LoadPattern(index)) {
        Refuse(LoadFailedMessage, pgPattern);
        return;
    }
    // Reached only after the picture has loaded, so a pattern that failed is not remembered for
    // the next new line.
    DecoLineMemory().Selected = index;
}

bool TfrmDecoLineProperty::LoadPattern(int index)
{
    try {
        ImagePack->LoadImage(*FPattern, index);
    } catch (const vcl::Exception&) {
        // Drops whatever FPattern held, so a failed load cannot leave an earlier picture to be
        // stored.
        FPattern->SetGraphic(nullptr);
        return false;
    }
    return FPattern->Graphic() && !FPattern->Graphic()->Empty();
}

void TfrmDecoLineProperty::StoreObject(TLODecoLine* line)
{
    // FPattern was filled by CheckOk, which has to succeed before this runs. Without a pick it
    // holds nothing for this line, and the line's image is left alone.
    if (StoresPattern())
        line->SetImage(FPattern.get());
    // Raises a smaller value to the minimum: 0 is stored as 1.
    line->SetLineWidth(std::max(seLineWidth->StoredValue(), MinLineWidth));
    Points.Store(*line);
    // Comes last, because it works from the image set above and its layout must not be overwritten
    // by the stored points.
    if (FAddMode)
        line->AdjustToImage();
}

VCL_DEFINE_CLASS(TDODecoLineEditor, "TDODecoLineEditor")

void RegisterDecoLineEditor()
{
    DesignerList->RegisterDesigner(new TDODecoLineEditor());
}
