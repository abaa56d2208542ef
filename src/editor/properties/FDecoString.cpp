/*
 * Edits a string drawn with picture glyphs, using a private copy on the preview site to show each
 * change. LoadObject fills the controls and the copy, the control handlers then alter only the
 * copy, and StoreObject writes the controls' values to the real object. FLoading silences the
 * handlers while the controls are being filled. FFontNumbers and the font list run in parallel:
 * item i of the list stands for the font number at index i, and its row is painted with a sample
 * made on demand. A new string takes its size from its text, an existing one from the position
 * page.
 */
#include "editor/properties/FDecoString.h"

#include "editor/properties/FPosition.h"
#include "editor/properties/LoadedSpinEdit.h"

#include "controls/FormParts.h"
#include "controls/UMiscUtils.h"
#include "document/draw/UDrawSite.h"
#include "document/objects/ULODecoString.h"
#include "document/text/UImageFont.h"
#include "document/text/UTextUtil.h"
#include "foundation/UAppFrame.h"
#include "imaging/UImagePack.h"
#include "imaging/UPictureEx.h"
#include "platform/core/NativePath.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Notebook.h"

#include <QDir>
#include <QScopedValueRollback>

#include <algorithm>

namespace {

const QString FontFolder = QStringLiteral("Data\\Font");
const QString FontDisplayName = QStringLiteral("飾り文字データ");
const QString SampleText = QStringLiteral("Vextra2004!");
const QString BadCharacterMessage = QStringLiteral("飾り文字には「A～Z、a～z、0～9、?、!」しか使えません");
const QString NoTextMessage = QStringLiteral("文字列が入力されていません");

constexpr int FontItemHeight = 30;
constexpr int SampleCacheLimit = 10;
// The height at which a new string is measured and previewed; its width follows from the text and
// the font.
constexpr int AddModeGlyphHeight = 100;
constexpr vcl::TColor SampleBackColor = 0xF0F0F0;

// Letters, digits, "!" and "?" have glyphs; a space leaves a gap.
bool IsDecoText(const QString& text)
{
    // The views point into the text, which must stay alive while they are used.
    const std::vector<QStringView> chars = SplitChars(text);
    // True for an empty text, since no character fails the test; CheckOk therefore asks about
    // emptiness separately. "AB 12!" passes, while "A-1" fails at the hyphen.
    return std::all_of(chars.begin(), chars.end(),
                       [](QStringView ch) { return ch == QLatin1String(" ") || GlyphIndex(ch) >= 0; });
}

} // namespace

TDecoStringMemory& DecoStringMemory()
{
    static TDecoStringMemory memory;
    return memory;
}

VCL_DEFINE_CLASS(TfrmDecoString, "TfrmDecoString")

TfrmDecoString::TfrmDecoString(vcl::TComponent* owner)
    : TPropertyDialog(owner, {QStringLiteral("文字"), QStringLiteral("位置")}, 5024),
      FCopy(std::make_unique<TLODecoString>(nullptr))
{
    SetName(QStringLiteral("frmDecoString"));
    SetCaption(QStringLiteral("飾り文字の編集・設定"));
    SetKeyPreview(false);
    BuildTextPage(Notebook1->Page(pgText));
    frmPosition = new TfrmPosition(this);
    frmPosition->AfterConstruction();
    Embed(Notebook1->Page(pgPosition), frmPosition, {0, 0, PageWidth, 300});
    frmPosition->OnPositionChange = [this](vcl::TObject*) {
        const TPositionRecord rec = frmPosition->StorePosition();
        // Only the size reaches the copy, and only when both sides are positive, so a half-typed
        // value does not collapse the preview. A new string ignores it because TextChanged sizes
        // the copy from the text.
        if (!FAddMode && rec.Width > 0 && rec.Height > 0) {
            FCopy->SetWidth(rec.Width);
            FCopy->SetHeight(rec.Height);
        }
    };
    UsePageMemory(&DecoStringMemory().Page, false);
    // Needs the list box made by BuildTextPage.
    ListFonts();
    dsPreview->AddObject(FCopy.get());
    // Connected last, so building the dialog triggers no refresh. From here on a modification of
    // the copy redraws the preview by itself.
    FCopy->OnModify = [this](vcl::TObject*) { RefreshPreview(); };
}

TfrmDecoString::~TfrmDecoString()
{
    ReleaseEmbeddedForms();
    // FCopy is destroyed right after this body, while the preview site belongs to the base class
    // and lives longer, so the copy is released from it first.
    ReleasePreviewCopy(*FCopy);
}

void TfrmDecoString::BuildTextPage(QWidget* page)
{
    gbText = AddCaptionedControl<vcl::TGroupBox>(this, page, QStringLiteral("gbText"), QStringLiteral("文字(&T)"),
                                                 {8, 8, 356, 56});
    edText = AddControl<vcl::TEdit>(this, gbText, QStringLiteral("edText"), {12, 22, 332, 22});
    edText->setToolTip(QStringLiteral("飾り文字にしたい文字を入力してください"));
    SetInputMethodOff(edText);
    edText->OnChange = [this](vcl::TObject*) { TextChanged(); };

    gbOption = AddCaptionedControl<vcl::TGroupBox>(this, page, QStringLiteral("gbOption"),
                                                   QStringLiteral("オプション"), {8, 72, 356, 276});
    cmbAlign = AddControl<vcl::TComboBox>(this, gbOption, QStringLiteral("cmbAlign"), {100, 20, 140, 22});
    cmbAlign->SetStyle(vcl::TComboBoxStyle::csDropDownList);
    for (const char* align : {"左寄せ", "ｾﾝﾀﾘﾝｸﾞ", "右寄せ", "均等配置"})
        cmbAlign->Items()->Add(QString::fromUtf8(align));
    cmbAlign->OnChange = [this](vcl::TObject*) {
        if (!FLoading && cmbAlign->ItemIndex() >= 0)
            FCopy->SetAlign(cmbAlign->ItemIndex());
    };
    AddLabel(this, gbOption, QStringLiteral("lblAlign"), QStringLiteral("文字配置(&A)"), {12, 24}, cmbAlign);
    lbFont = AddControl<vcl::TListBox>(this, gbOption, QStringLiteral("lbFont"), {12, 72, 332, 192});
    lbFont->SetStyle(vcl::TListBoxStyle::lbOwnerDrawFixed);
    lbFont->SetItemHeight(FontItemHeight);
    lbFont->setToolTip(QStringLiteral("飾り文字のパターンを選んで下さい"));
    // The list items are empty strings; a row's whole content is the sample with the same index.
    // The offset of 2 centres a sample of height 26 in a row of 30.
    lbFont->OnDrawItem = [this](vcl::TObject*, int index, const vcl::TRect& rect, vcl::TOwnerDrawState) {
        SamplePack->Draw(*lbFont->Canvas(), rect.Left + 2, rect.Top + 2, index);
    };
    lbFont->OnClick = [this](vcl::TObject*) {
        if (FLoading)
            return;
        // Without a chosen item this writes the copy's own number back and changes nothing. The
        // font has to be set before TextChanged, which brings the copy's text and preview up to
        // date.
        FCopy->SetFontNo(ChosenFontNo());
        TextChanged();
    };
    AddLabel(this, gbOption, QStringLiteral("lblFont"), QStringLiteral("フォント(&F)"), {12, 54}, lbFont);

    SamplePack = new TCustomImagePack(this);
    SamplePack->SetCacheLimit(SampleCacheLimit);
    // Counted on request, so the pack can be made before ListFonts fills the numbers.
    SamplePack->OnGetCount = [this](vcl::TObject*, int& count) { count = static_cast<int>(FFontNumbers.size()); };
    SamplePack->OnGetImage = [this](vcl::TObject*, TPictureEx* picture, int index) { MakeSample(*picture, index); };
}

// The numbered entries of the font folder, in name order.
void TfrmDecoString::ListFonts()
{
    QString folder;
    if (AppFrame)
        AppFrame->FindCDFile(FontFolder, FontDisplayName, folder);
    // Without a folder the number list stays empty, and MaterialFound reports false.
    if (folder.isEmpty())
        return;
    // The order is that of the names as text, not of the numbers: 1, 10, 2.
    const QStringList entries = QDir(vcl::ToNativePath(folder))
                                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& entry : entries) {
        bool isNumber = false;
        const int number = entry.toInt(&isNumber);
        // Skips names that are not whole numbers, and 0 as well.
        if (!isNumber || number == 0)
            continue;
        // The number and its list item are added together; adding one without the other would
        // shift every later row to a wrong font.
        FFontNumbers.push_back(number);
        lbFont->Items()->Add(QString());
    }
}

void TfrmDecoString::MakeSample(TPictureEx& picture, int index) const
{
    const vcl::TIntf<vcl::IUnknown> watch = CreateWatchCursor();
    TImageFont font;
    // The index is not checked here: it comes from the pack, whose count is the size of this
    // vector.
    font.SetFontNo(FFontNumbers[static_cast<size_t>(index)]);
    font.SetHeight(FontItemHeight - 4);
    const vcl::TSize size = font.TextExtent(SampleText);
    vcl::TBitmap* bitmap = picture.Bitmap();
    bitmap->SetPixelFormat(vcl::TPixelFormat::pf24bit);
    bitmap->SetSize(size.cx, size.cy);
    bitmap->Canvas()->Brush()->SetColor(SampleBackColor);
    bitmap->Canvas()->FillRect(vcl::TRect{0, 0, size.cx, size.cy});
    font.TextOut(*bitmap->Canvas(), 0, SampleText, 0);
    // The fill colour becomes the transparent one, so the row's own background shows between the
    // glyphs.
    bitmap->SetTransparentColor(SampleBackColor);
    bitmap->SetTransparent(true);
}

int TfrmDecoString::ChosenFontNo() const
{
    const int item = lbFont->ItemIndex();
    // With the numbers 1, 10, 2, item 1 gives 10; item -1 gives the copy's number.
    return item >= 0 && item < static_cast<int>(FFontNumbers.size()) ? FFontNumbers[static_cast<size_t>(item)]
                                                                      : FCopy->FontNo();
}

void TfrmDecoString::LoadObject(TLODecoString* str)
{
    {
        // Ends with the inner block. The refresh after it must stay outside, as RefreshPreview
        // returns at once while FLoading is set.
        const QScopedValueRollback loading(FLoading, true);
        FAddMode = IsAddMode(str);
        FCopy->Assign(str);
        edText->SetText(str->Text());
        frmPosition->LoadPosition(GetPositionRecord(str));
        // Straightens only the copy, after Assign has brought over the object's angle; the object
        // itself is not touched.
        FCopy->SetAngle(0);
        const auto font = std::find(FFontNumbers.begin(), FFontNumbers.end(), str->FontNo());
        // A font that is not listed gives -1, which StoreObject later takes as a sign to leave the
        // font number alone.
        lbFont->SetItemIndex(font == FFontNumbers.end() ? -1 : static_cast<int>(font - FFontNumbers.begin()));
        cmbAlign->SetItemIndex(str->Align());
        if (FAddMode) {
            SetCaption(QStringLiteral("飾り文字の追加"));
            ChoosePage(pgText);
            // The size of a new string is computed from its text, so it cannot be typed.
            frmPosition->esWidth->setEnabled(false);
            frmPosition->esHeight->setEnabled(false);
        }
    }
    RefreshPreview();
}

void TfrmDecoString::TextChanged()
{
    if (FLoading)
        return;
    FCopy->SetText(edText->Text());
    // A new string is measured again at each change of text or font. A text 420 wide at height 100
    // gives the copy the rectangle 0, 0, 420, 100. An existing string keeps its size, and the new
    // text has to fit into it.
    if (FAddMode) {
        TImageFont font;
        font.SetFontNo(ChosenFontNo());
        font.SetHeight(AddModeGlyphHeight);
        const vcl::TSize extent = font.TextExtent(FCopy->Text());
        FCopy->SetLogRect(vcl::TRect{0, 0, extent.cx, AddModeGlyphHeight});
    }
    RefreshPreview();
}

void TfrmDecoString::RefreshPreview()
{
    // The copy has no parent until it stands on the preview site, and there is nothing to fit
    // before that.
    if (FLoading || !FCopy->Parent())
        return;
    FitPreviewToCopy(*FCopy);
}

void TfrmDecoString::CheckOk()
{
    const QString text = edText->Text();
    // An empty text passes this test and falls through to its own message. A text of spaces alone
    // passes both.
    if (!IsDecoText(text))
        Refuse(BadCharacterMessage, pgText);
    else if (text.isEmpty())
        Refuse(NoTextMessage, pgText);
}

void TfrmDecoString::StoreObject(TLODecoString* str)
{
    str->SetText(edText->Text());
    SetPositionRecord(str, frmPosition->StorePosition());
    if (lbFont->ItemIndex() >= 0)
        str->SetFontNo(ChosenFontNo());
    str->SetAlign(cmbAlign->ItemIndex());
    // Last, because the size depends on the text and the font stored above; for a new string it
    // follows the position record, whose size it replaces.
    if (FAddMode)
        str->AdjustSizeToText();
}

VCL_DEFINE_CLASS(TDODecoStringEditor, "TDODecoStringEditor")

void RegisterDecoStringEditor()
{
    DesignerList->RegisterDesigner(new TDODecoStringEditor());
}
