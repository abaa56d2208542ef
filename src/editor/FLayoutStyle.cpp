// The layout editor's style tool bar: the common style of the selection, of new objects
// and, while nothing is selected, of the editor's defaults.

#include "editor/FLayout.h"

#include "editor/FMain.h"
#include "editor/properties/PropertyDialogServices.h"
#include "editor/properties/UColorSpecHistory.h"

#include "controls/FColorGrid.h"
#include "controls/UExSpeedButton.h"
#include "controls/UFillImage.h"
#include "document/draw/UDOInterfaces.h"
#include "document/draw/UDOList.h"
#include "document/draw/UDSOperation.h"
#include "document/draw/UDrawSiteEx.h"
#include "document/text/UTextUtil.h"
#include "foundation/UAppFrame.h"
#include "imaging/UColorFill.h"
#include "platform/graphics/Font.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/SpeedButton.h"

#include <QApplication>

namespace {

// Radio groups of the style buttons (each font style button is a group of its own).
constexpr int BoldGroup = 20;
// The four alignment buttons share this one group, so pressing one releases the others. The font
// style buttons take BoldGroup plus their index, 20 to 23, and the fill colour button takes
// PenColorGroup + 1, so new groups must avoid those numbers as well.
constexpr int AlignGroup = 30;
constexpr int FeedAngleGroup = 40;
constexpr int PenColorGroup = 60;
// Images of the style glyph pack.
constexpr int StyleBold = 0;
// The creation loops add the button index to the first image: bold to strikeout use 0 to 3 and the
// alignments 4 to 7. The order of the button tables therefore has to match the order of the
// images.
constexpr int StyleLeft = 4;
constexpr int StylePenColor = 8;
constexpr int StyleFillColor = 9;
constexpr int StyleFeedStraight = 15;
constexpr int StyleFeedCounter45 = 16;
constexpr int StyleFeed45 = 17;

// ReadToolStyle spells out the same limits as "> 5" and "< 999", so a change here must be made
// there too.
constexpr int SmallestFontSize = 6;
constexpr int LargestFontSize = 998;

const QString ChangeCaption = QStringLiteral("設定変更");
const QString UseHistorySetting = QStringLiteral("UseColorSpecHistory");

// The editor that set the colour grid's handlers last; it clears them when it goes.
TfrmLayout* ColorGridUser = nullptr;

// Bit n stands for flags[n], so 5 (binary 0101) gives bold and underline. FontStyleBits,
// ReadToolStyle and ShowToolStyle rely on the same order, and the DefStyle setting stores these
// bits, so reordering them would change the meaning of saved defaults.
vcl::TFontStyles FontStylesOf(int bits)
{
    vcl::TFontStyles styles;
    const vcl::TFontStyle flags[] = {vcl::TFontStyle::fsBold, vcl::TFontStyle::fsItalic,
                                     vcl::TFontStyle::fsUnderline, vcl::TFontStyle::fsStrikeOut};
    for (int bit = 0; bit < 4; ++bit)
        if (bits & (1 << bit))
            styles.Include(flags[bit]);
    return styles;
}

// The inverse of FontStylesOf: bold and strikeout give 1 + 8 = 9.
int FontStyleBits(vcl::TFontStyles styles)
{
    const vcl::TFontStyle flags[] = {vcl::TFontStyle::fsBold, vcl::TFontStyle::fsItalic,
                                     vcl::TFontStyle::fsUnderline, vcl::TFontStyle::fsStrikeOut};
    int bits = 0;
    for (int bit = 0; bit < 4; ++bit)
        if (styles.Contains(flags[bit]))
            bits |= 1 << bit;
    return bits;
}

// The font size a box text gives, when it is an integer from 6 to 998.
bool FontSizeOf(const QString& text, int& size)
{
    // Surrounding blanks are accepted, so " 12 " gives 12, while an empty text, "10.5", "5" and
    // "999" are refused. On refusal size keeps its old value.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < SmallestFontSize || value > LargestFontSize)
        return false;
    size = value;
    return true;
}

// Changes Obj's font through Change on a copy.
template <class F>
void ChangeFont(TDrawObject* obj, F change)
{
    // Objects without a font are passed over. The copy starts with all the object's font
    // properties, so those the change doesn't touch survive, and the object receives the result
    // through a single SetFont call.
    vcl::TIntf<IDOFont> font = GetCapability<IDOFont>(obj);
    if (!font)
        return;
    vcl::TFont copy;
    copy.Assign(font->GetFont());
    change(copy);
    font->SetFont(&copy);
}

// Called for each object that is recoloured, so one command on several objects adds the colour
// several times. The setting counts as on when it is absent.
void AddToHistory(TColorSpec& toolStyle)
{
    if (!ReadSettingBool(UseHistorySetting, true))
        return;
    TColorSpecHistory history(nullptr);
    history.SetFilename(ExpandMacroString(QStringLiteral("$(ColorSpecHistory)")));
    history.AddQuietly(toolStyle);
}

} // namespace

// Imitates a mouse click for the actions. The button state has to change before OnClick, since the
// handlers read it back through ReadToolStyle. A pressed bold button allows all up and is released
// (!true || !true = false); a pressed alignment button stays down (!true || !false = true). Group
// 0 buttons have no down state to change.
void TfrmLayout::ClickButton(vcl::TSpeedButton* button)
{
    if (!button->isEnabled())
        return;
    if (button->GroupIndex() != 0)
        button->SetDown(!button->Down() || !button->AllowAllUp());
    if (button->OnClick)
        button->OnClick(button);
}

// Lays the controls out from left to right, with left as the running position. Starting at 0, the
// size box lands at 152, the font style buttons at 204 to 279, the alignments at 308 to 383, the
// pen colour at 412 and the fill colour at 437.
void TfrmLayout::CreateStyleControls(int left)
{
    cmbFontName = new vcl::TComboBox(this);
    cmbFontName->SetName(QStringLiteral("cmbFontName"));
    cmbFontName->setParent(fimgStyle);
    cmbFontName->setGeometry(left, 2, 150, 22);
    cmbFontName->SetHint(QStringLiteral("使用するフォント名を選択するか入力します"));
    vcl::TStringList names;
    GetTrueTypeFontNames(names);
    names.SetSorted(true);
    cmbFontName->SetItems(&names);
    // The operation changes the objects first; StyleChanged then takes the new name into the
    // defaults if nothing is selected. The other style handlers keep the same order.
    cmbFontName->OnChange = [this](vcl::TObject*) {
        DSOFontNameChange->Execute(DrawSite1);
        StyleChanged();
    };
    left += 152;

    cmbFontSize = new vcl::TComboBox(this);
    cmbFontSize->SetName(QStringLiteral("cmbFontSize"));
    cmbFontSize->setParent(fimgStyle);
    cmbFontSize->setGeometry(left, 2, 48, 22);
    cmbFontSize->SetHint(QStringLiteral("使用するフォントのサイズを選択するか入力します"));
    for (const char* size : {"6", "7", "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28",
                             "32", "36", "48", "72"})
        cmbFontSize->Items()->Add(QString::fromLatin1(size));
    cmbFontSize->SetText(QStringLiteral("24"));
    cmbFontSize->OnChange = [this](vcl::TObject*) {
        int size = 0;
        // While a size is being typed the text may be out of range for a moment, such as the "1"
        // of "12". Leaving here keeps such a state from reaching the objects or the defaults.
        if (!FontSizeOf(cmbFontSize->Text(), size))
            return;
        DSOFontSizeChange->Execute(DrawSite1);
        StyleChanged();
    };
    left += 52;

    // Writes the new button into the member passed by reference and moves left on by 25, so the
    // order of the calls fixes the order on the bar.
    const auto newButton = [this, &left](vcl::TSpeedButton*& button, const QString& name, int tag, int group,
                                         const QString& hint) {
        // The style buttons show their glyphs only.
        auto* created = new TSpeedButtonBase(this);
        created->SetName(name);
        created->setParent(fimgStyle);
        created->SetTag(tag);
        created->SetFlat(true);
        created->SetDisableCaption(true);
        created->SetHint(hint);
        created->setGeometry(left, 1, 24, 24);
        created->SetGroupIndex(group);
        left += 25;
        button = created;
    };
    // One handler serves all four buttons, because the operation reads the state of the whole set
    // and not which button was clicked.
    const auto fontStyle = [this](vcl::TObject*) {
        DSOFontStyleChange->Execute(DrawSite1);
        StyleChanged();
    };
    // Holds addresses of the members, since the buttons don't exist yet; newButton fills each one
    // in during the loop.
    const struct {
        vcl::TSpeedButton** Button;
        const char* Name;
        const char* Hint;
    } styles[] = {
        {&btnBold, "btnBold", "文字や数字を強調体にします"},
        {&btnItalic, "btnItalic", "文字や数字を斜体にします"},
        {&btnUnderline, "btnUnderline", "文字や数字に下線を付けます"},
        {&btnStrikeOut, "btnStrikeOut", "文字や数字に打消し線を付けます"},
    };
    for (int i = 0; i < 4; ++i) {
        newButton(*styles[i].Button, QString::fromLatin1(styles[i].Name), StyleBold + i, BoldGroup + i,
                  QString::fromUtf8(styles[i].Hint));
        (*styles[i].Button)->SetAllowAllUp(true);
        (*styles[i].Button)->OnClick = fontStyle;
    }
    left += 4;
    const auto align = [this](vcl::TObject*) {
        DSOAlignChange->Execute(DrawSite1);
        StyleChanged();
    };
    const struct {
        vcl::TSpeedButton** Button;
        const char* Name;
        const char* Hint;
    } aligns[] = {
        {&btnLeftAlign, "btnLeftAlign", "文字や日付文字を左寄せにします"},
        {&btnCentering, "btnCentering", "文字や日付文字をセンタリングします"},
        {&btnRightAlign, "btnRightAlign", "文字や日付文字を右寄せにします"},
        {&btnEquality, "btnEquality", "文字や日付文字を均等配置にします"},
    };
    for (int i = 0; i < 4; ++i) {
        newButton(*aligns[i].Button, QString::fromLatin1(aligns[i].Name), StyleLeft + i, AlignGroup,
                  QString::fromUtf8(aligns[i].Hint));
        (*aligns[i].Button)->OnClick = align;
    }
    // An alignment group never has all its buttons up, so one is pressed from the start. Left
    // matches the value 0 that ReadToolStyle falls back to.
    btnLeftAlign->SetDown(true);
    left += 4;
    // The colour buttons stay down while the grid is open for them.
    newButton(btnPenColor, QStringLiteral("btnPenColor"), StylePenColor, PenColorGroup,
              QStringLiteral("文字や線の色を選択します"));
    // The button is alone in its group, so without this it could not be released when the colour
    // grid closes.
    btnPenColor->SetAllowAllUp(true);
    btnPenColor->OnClick = [this](vcl::TObject*) { actPenColor->Execute(); };
    newButton(btnBrushColor, QStringLiteral("btnBrushColor"), StyleFillColor, PenColorGroup + 1,
              QStringLiteral("四角や円の塗り色を選択します"));
    btnBrushColor->SetAllowAllUp(true);
    btnBrushColor->OnClick = [this](vcl::TObject*) { actBrushColor->Execute(); };
}

// Separate from CreateStyleControls, so the caller chooses where the three buttons stand. They
// must exist before ReadToolStyle or ShowToolStyle runs, as both use them without a check.
void TfrmLayout::CreateFeedAngleButtons(int left)
{
    const struct {
        vcl::TSpeedButton** Button;
        const char* Name;
        int Tag;
        const char* Hint;
    } feeds[] = {
        {&btnFeedAngle0, "btnFeedAngle0", StyleFeedStraight, "複数行の文字をまっすぐに配置します"},
        {&btnFeedAngleCounter45, "btnFeedAngleCounter45", StyleFeedCounter45,
         "複数行の文字を右方向にずらして配置します"},
        {&btnFeedAngle45, "btnFeedAngle45", StyleFeed45, "複数行の文字を左方向にずらして配置します"},
    };
    for (const auto& feed : feeds) {
        auto* button = new TSpeedButtonBase(this);
        button->SetName(QString::fromLatin1(feed.Name));
        button->setParent(fimgStyle);
        button->SetTag(feed.Tag);
        button->SetFlat(true);
        button->SetDisableCaption(true);
        button->SetHint(QString::fromUtf8(feed.Hint));
        button->setGeometry(left, 1, 24, 24);
        button->SetGroupIndex(FeedAngleGroup);
        // Here the button calls the action, and the action reads which button is down. The group
        // has already settled that by the time of the click.
        button->OnClick = [this](vcl::TObject*) { actFeedAngle->Execute(); };
        *feed.Button = button;
        left += 25;
    }
    btnFeedAngle0->SetDown(true);
}

// Builds two layers: actions, which stand for user commands, and operations, which carry a change
// to the objects of the site. The operation handlers take their values from the tool bar or the
// colour fields when they run, so those must be set before Execute.
void TfrmLayout::CreateStyleOperations()
{
    const auto newAction = [this](vcl::TAction*& action, const QString& name, std::function<void()> run) {
        action = new vcl::TAction(this);
        action->SetName(name);
        action->SetActionList(ActionList1);
        action->OnExecute = [run = std::move(run)](vcl::TObject*) { run(); };
    };
    // These actions press the matching button, whose OnClick runs the operation. A shortcut and a
    // click thus take the same path, and the button shows the new state.
    newAction(actBold, QStringLiteral("actBold"), [this] { ClickButton(btnBold); });
    newAction(actItalic, QStringLiteral("actItalic"), [this] { ClickButton(btnItalic); });
    newAction(actUnderLine, QStringLiteral("actUnderLine"), [this] { ClickButton(btnUnderline); });
    newAction(actStrikeOut, QStringLiteral("actStrikeOut"), [this] { ClickButton(btnStrikeOut); });
    newAction(actLeftAlign, QStringLiteral("actLeftAlign"), [this] { ClickButton(btnLeftAlign); });
    newAction(actCentering, QStringLiteral("actCentering"), [this] { ClickButton(btnCentering); });
    newAction(actRightAlign, QStringLiteral("actRightAlign"), [this] { ClickButton(btnRightAlign); });
    newAction(actEquality, QStringLiteral("actEquality"), [this] { ClickButton(btnEquality); });
    // The opposite direction from the actions above: the button's OnClick executes this action.
    // Calling ClickButton from here would therefore recurse without end. The two colour actions
    // follow the same pattern.
    newAction(actFeedAngle, QStringLiteral("actFeedAngle"), [this] {
        DSOFeedAngle->Execute(DrawSite1);
        StyleChanged();
    });
    newAction(actPenColor, QStringLiteral("actPenColor"), [this] { OpenColorGrid(false); });
    newAction(actBrushColor, QStringLiteral("actBrushColor"), [this] { OpenColorGrid(true); });

    // The change operations differ only in their per-object handler; they share one caption and
    // the change type.
    const auto newOperation = [this](TDSOperation*& operation, const QString& name, TDSOEachObjectEvent each) {
        operation = new TDSOperation(this);
        operation->SetName(name);
        operation->SetActionType(TDSOActionType::atChange);
        operation->SetActionString(ChangeCaption);
        operation->OnEachObject = std::move(each);
    };
    newOperation(DSOFontNameChange, QStringLiteral("DSOFontNameChange"), [this](vcl::TObject*, TDrawObject* obj) {
        const QString name = cmbFontName->Text();
        // The charset is derived from the font name, so the two are always set together; a new
        // name with the old charset could select the wrong glyphs.
        ChangeFont(obj, [&name](vcl::TFont& font) {
            font.SetName(name);
            font.SetCharset(GetFontCharset(name));
        });
    });
    newOperation(DSOFontSizeChange, QStringLiteral("DSOFontSizeChange"), [this](vcl::TObject*, TDrawObject* obj) {
        // The size is read from the box again for each object, so it is checked again too; an
        // unusable text leaves the font alone.
        int size = 0;
        if (FontSizeOf(cmbFontSize->Text(), size))
            ChangeFont(obj, [size](vcl::TFont& font) { font.SetSize(size); });
    });
    newOperation(DSOFontStyleChange, QStringLiteral("DSOFontStyleChange"), [this](vcl::TObject*, TDrawObject* obj) {
        // Writes the complete style set, not just the button that changed. Pressing bold with
        // italic already down gives each object exactly bold and italic, and removes an underline
        // that only one of them had.
        TStyleToolSpec toolStyle;
        ReadToolStyle(toolStyle);
        ChangeFont(obj, [&toolStyle](vcl::TFont& font) { font.SetStyle(FontStylesOf(toolStyle.FontStyle)); });
    });
    newOperation(DSOAlignChange, QStringLiteral("DSOAlignChange"), [this](vcl::TObject*, TDrawObject* obj) {
        TStyleToolSpec toolStyle;
        ReadToolStyle(toolStyle);
        if (vcl::TIntf<IDOAlign> align = GetCapability<IDOAlign>(obj))
            align->SetAlign(toolStyle.Alignment);
    });
    newOperation(DSOFeedAngle, QStringLiteral("DSOFeedAngle"), [this](vcl::TObject*, TDrawObject* obj) {
        TStyleToolSpec toolStyle;
        ReadToolStyle(toolStyle);
        if (vcl::TIntf<IDOFeedAngle> feed = GetCapability<IDOFeedAngle>(obj))
            feed->SetFeedAngle(toolStyle.FeedAngle);
    });
    newOperation(DSOPenColor, QStringLiteral("DSOPenColor"), [this](vcl::TObject*, TDrawObject* obj) {
        vcl::TIntf<IDOLineColor> pen = GetCapability<IDOLineColor>(obj);
        if (!pen)
            return;
        // Starts from the object's own colour spec, so anything besides colour and kind is kept.
        // The kind becomes solid, because a plain colour picked from the grid replaces whatever
        // kind was there.
        TColorSpec toolStyle;
        toolStyle.Assign(pen->GetColor());
        toolStyle.SetColor(FPenColor);
        toolStyle.SetKind(TColorSpecKind::cskSolid);
        pen->SetColor(&toolStyle);
        AddToHistory(toolStyle);
    });
    newOperation(DSOFillColor, QStringLiteral("DSOFillColor"), [this](vcl::TObject*, TDrawObject* obj) {
        vcl::TIntf<IDOFillColor> fill = GetCapability<IDOFillColor>(obj);
        if (!fill)
            return;
        TColorSpec toolStyle;
        toolStyle.Assign(fill->GetFillColor());
        toolStyle.SetColor(FBrushColor);
        // With no fill chosen, the kind stays as it was and nothing goes into the history. The
        // spec still receives FBrushColor, which ColorGridSelected leaves unchanged in that case.
        if (!FNoFill)
            toolStyle.SetKind(TColorSpecKind::cskSolid);
        fill->SetFillColor(&toolStyle);
        fill->SetNoFill(FNoFill);
        if (!FNoFill)
            AddToHistory(toolStyle);
    });
    DSOSyncTool = new TDSOperation(this);
    DSOSyncTool->SetName(QStringLiteral("DSOSyncTool"));
    DSOSyncTool->SetFromFront(true);
    // Starts from what the tool bar shows and lays the first object's style over it. Properties
    // the object doesn't have, such as a font on a plain shape, therefore keep their displayed
    // values. Returning on an empty list leaves the bar untouched.
    DSOSyncTool->OnExecute = [this](vcl::TObject*) {
        TDOList& list = DSOSyncTool->ObjectList();
        if (list.Count() == 0)
            return;
        TStyleToolSpec toolStyle;
        ReadToolStyle(toolStyle);
        ReadObjectStyle(toolStyle, list.Items(0));
        ShowToolStyle(toolStyle);
    };
}

// Collects the style from the controls and the three colour fields. It fills in each member, so
// the caller need not prepare toolStyle.
void TfrmLayout::ReadToolStyle(TStyleToolSpec& toolStyle) const
{
    toolStyle.FontName = cmbFontName->Text();
    toolStyle.PenColor = FPenColor;
    toolStyle.BrushColor = FBrushColor;
    toolStyle.NoFill = FNoFill;
    // The fallback for a text that is no usable size: "abc" or "5" gives 24, "36" gives 36.
    toolStyle.FontSize = 24;
    bool ok = false;
    const int size = cmbFontSize->Text().trimmed().toInt(&ok);
    if (ok && size > 5 && size < 999)
        toolStyle.FontSize = size;
    // Numbers the alignments 0 left, 1 centred, 2 right and 3 even, the same order as the button
    // array in ShowToolStyle. With none of the other three down the result is 0.
    toolStyle.Alignment = btnCentering->Down() ? 1 : btnRightAlign->Down() ? 2 : btnEquality->Down() ? 3 : 0;
    toolStyle.FeedAngle = btnFeedAngle45->Down() ? 45 : btnFeedAngleCounter45->Down() ? -45 : 0;
    toolStyle.FontStyle = (btnBold->Down() ? 1 : 0) | (btnItalic->Down() ? 2 : 0) | (btnUnderline->Down() ? 4 : 0)
                     | (btnStrikeOut->Down() ? 8 : 0);
}

// Overwrites only the members for which obj offers the capability; the rest keep what the caller
// put there. For that reason toolStyle must be filled in beforehand.
void TfrmLayout::ReadObjectStyle(TStyleToolSpec& toolStyle, TDrawObject* obj)
{
    if (vcl::TIntf<IDOFillColor> fill = GetCapability<IDOFillColor>(obj)) {
        toolStyle.BrushColor = fill->GetFillColor()->Color();
        toolStyle.NoFill = fill->GetNoFill();
    }
    if (vcl::TIntf<IDOLineColor> pen = GetCapability<IDOLineColor>(obj))
        toolStyle.PenColor = pen->GetColor()->Color();
    if (vcl::TIntf<IDOFont> font = GetCapability<IDOFont>(obj)) {
        toolStyle.FontName = font->GetFont()->Name();
        toolStyle.FontSize = font->GetFont()->Size();
        toolStyle.FontStyle = FontStyleBits(font->GetFont()->Style());
    }
    if (vcl::TIntf<IDOAlign> align = GetCapability<IDOAlign>(obj))
        toolStyle.Alignment = align->GetAlign();
    if (vcl::TIntf<IDOFeedAngle> feed = GetCapability<IDOFeedAngle>(obj))
        toolStyle.FeedAngle = feed->GetFeedAngle();
}

// Writes a whole tool style to one object, skipping what it doesn't support. Unlike the two colour
// operations it keeps the kind of each colour spec and adds nothing to the history.
void TfrmLayout::ApplyStyle(const TStyleToolSpec& toolStyle, TDrawObject* obj)
{
    if (vcl::TIntf<IDOFillColor> fill = GetCapability<IDOFillColor>(obj)) {
        TColorSpec color;
        color.Assign(fill->GetFillColor());
        color.SetColor(toolStyle.BrushColor);
        fill->SetFillColor(&color);
        fill->SetNoFill(toolStyle.NoFill);
    }
    if (vcl::TIntf<IDOLineColor> pen = GetCapability<IDOLineColor>(obj)) {
        TColorSpec color;
        color.Assign(pen->GetColor());
        color.SetColor(toolStyle.PenColor);
        pen->SetColor(&color);
    }
    ChangeFont(obj, [&toolStyle](vcl::TFont& font) {
        font.SetName(toolStyle.FontName);
        font.SetCharset(GetFontCharset(toolStyle.FontName));
        font.SetSize(toolStyle.FontSize);
        font.SetStyle(FontStylesOf(toolStyle.FontStyle));
    });
    if (vcl::TIntf<IDOAlign> align = GetCapability<IDOAlign>(obj))
        align->SetAlign(toolStyle.Alignment);
    if (vcl::TIntf<IDOFeedAngle> feed = GetCapability<IDOFeedAngle>(obj))
        feed->SetFeedAngle(toolStyle.FeedAngle);
}

// The counterpart of ReadToolStyle: puts a style on the bar without changing objects. It is also
// reached from the idle step through SyncToolStyle, so it must not disturb the user or set off the
// change handlers.
void TfrmLayout::ShowToolStyle(const TStyleToolSpec& toolStyle)
{
    // While the focus is in either font box, or in a child such as its edit field, both boxes are
    // left alone. Otherwise the idle step would overwrite a half-typed name or size with the
    // selected object's value.
    QWidget* focus = QApplication::focusWidget();
    const bool typing = focus && (cmbFontName->isAncestorOf(focus) || cmbFontSize->isAncestorOf(focus)
                                  || focus == cmbFontName || focus == cmbFontSize);
    if (!typing) {
        const auto keep = [](vcl::TComboBox* box, const QString& text) {
            if (box->Text() == text)
                return;
            // The handler is taken off the box while the text is set and then put back. Left in
            // place, it could treat the displayed value as a user's change and run the font
            // operation on the selection.
            vcl::TNotifyEvent change = std::move(box->OnChange);
            box->SetText(text);
            box->OnChange = std::move(change);
        };
        keep(cmbFontName, toolStyle.FontName);
        keep(cmbFontSize, QString::number(toolStyle.FontSize));
    }
    FPenColor = toolStyle.PenColor;
    FBrushColor = toolStyle.BrushColor;
    FNoFill = toolStyle.NoFill;
    const std::array<vcl::TSpeedButton*, 4> aligns{btnLeftAlign, btnCentering, btnRightAlign, btnEquality};
    // A value outside 0 to 3 would index past the array, so the buttons then stay as they are. The
    // same goes for a feed angle other than 0, 45 and -45: an angle of 30 leaves the previous
    // button down.
    if (toolStyle.Alignment >= 0 && toolStyle.Alignment <= 3)
        aligns[static_cast<size_t>(toolStyle.Alignment)]->SetDown(true);
    if (toolStyle.FeedAngle == 0)
        btnFeedAngle0->SetDown(true);
    else if (toolStyle.FeedAngle == 45)
        btnFeedAngle45->SetDown(true);
    else if (toolStyle.FeedAngle == -45)
        btnFeedAngleCounter45->SetDown(true);
    // The array order follows the bits: a FontStyle of 6 presses italic and underline and releases
    // the other two.
    const std::array<vcl::TSpeedButton*, 4> styles{btnBold, btnItalic, btnUnderline, btnStrikeOut};
    for (int bit = 0; bit < 4; ++bit)
        styles[static_cast<size_t>(bit)]->SetDown((toolStyle.FontStyle & (1 << bit)) != 0);
}

// Copies each property only when both objects support it, so a line and a text may share just
// their colour. Colour specs and fonts are handed over whole, including parts that TStyleToolSpec
// has no member for, such as the colour kind.
void TfrmLayout::CopyObjectStyle(TDrawObject* source, TDrawObject* target)
{
    {
        vcl::TIntf<IDOFillColor> from = GetCapability<IDOFillColor>(source);
        vcl::TIntf<IDOFillColor> to = GetCapability<IDOFillColor>(target);
        if (from && to) {
            to->SetFillColor(from->GetFillColor());
            to->SetNoFill(from->GetNoFill());
        }
    }
    {
        vcl::TIntf<IDOLineColor> from = GetCapability<IDOLineColor>(source);
        vcl::TIntf<IDOLineColor> to = GetCapability<IDOLineColor>(target);
        if (from && to)
            to->SetColor(from->GetColor());
    }
    {
        vcl::TIntf<IDOFont> from = GetCapability<IDOFont>(source);
        vcl::TIntf<IDOFont> to = GetCapability<IDOFont>(target);
        if (from && to)
            to->SetFont(from->GetFont());
    }
    {
        vcl::TIntf<IDOAlign> from = GetCapability<IDOAlign>(source);
        vcl::TIntf<IDOAlign> to = GetCapability<IDOAlign>(target);
        if (from && to)
            to->SetAlign(from->GetAlign());
    }
    vcl::TIntf<IDOFeedAngle> from = GetCapability<IDOFeedAngle>(source);
    vcl::TIntf<IDOFeedAngle> to = GetCapability<IDOFeedAngle>(target);
    if (from && to)
        to->SetFeedAngle(from->GetFeedAngle());
}

// The tool bar's style goes on first as a base, then the first selected object's style replaces
// whatever both objects support. Properties the selected object lacks thus still come from the
// bar.
void TfrmLayout::StyleNewObject(TDrawObject* obj)
{
    TStyleToolSpec toolStyle;
    ReadToolStyle(toolStyle);
    ApplyStyle(toolStyle, obj);
    TDOList selected;
    DrawSite1->GetObjects(selected, true);
    // The new object may itself be the selected one, in which case there is no other style to
    // copy.
    if (selected.Count() > 0 && selected.Items(0) != obj)
        CopyObjectStyle(selected.Items(0), obj);
    obj->SetPopupMenu(popupObject);
    // The shape receives a plain pointer; ownership stays with the editor's FFaceInfo.
    if (vcl::TIntf<IDOFaceShape> shape = GetCapability<IDOFaceShape>(obj))
        shape->SetFaceInfo(FFaceInfo.get());
}

// With objects selected, a change on the bar concerns those objects only. With nothing selected it
// becomes the editor's default, which WriteDefaults later stores.
void TfrmLayout::StyleChanged()
{
    TDOList selected;
    DrawSite1->GetObjects(selected, true);
    if (selected.Count() == 0)
        ReadToolStyle(FDefaultStyle);
}

// Without a selection the bar is left alone, so it keeps showing the last style instead of jumping
// back to the defaults.
void TfrmLayout::SyncToolStyle()
{
    TDOList selected;
    DrawSite1->GetObjects(selected, true);
    if (selected.Count() > 0)
        DSOSyncTool->Execute(DrawSite1);
}

// The grid is a shared window, so each opening sets it up anew: the target colour, whether
// transparent may be picked, and both handlers. Transparent is offered for fills only.
void TfrmLayout::OpenColorGrid(bool fill)
{
    if (!frmColorGrid)
        return;
    // Remembered because the answer arrives later through the handlers, which use it to choose the
    // field, button and operation.
    FColorGridFill = fill;
    frmColorGrid->SetAllowTransparent(fill ? 1 : 0);
    if (fill)
        frmColorGrid->SetSelection(FBrushColor, FNoFill);
    else
        frmColorGrid->SetColor(FPenColor);
    vcl::TSpeedButton* button = fill ? btnBrushColor : btnPenColor;
    button->SetDown(true);
    // Opening the grid takes it over from any other editor. ReleaseColorGrid compares against this
    // to tell whose handlers are installed.
    ColorGridUser = this;
    frmColorGrid->OnSelect = [this](vcl::TObject*) { ColorGridSelected(); };
    frmColorGrid->OnCancel = [this](vcl::TObject*) { ColorGridClosed(); };
    // Places the grid directly under the button; its position is converted to screen coordinates
    // first.
    frmColorGrid->move(button->mapToGlobal(QPoint(0, button->height())));
    frmColorGrid->Show();
}

// The colour fields are set before the operation runs, because its handler reads them for each
// object. StyleChanged comes last and takes the colour into the defaults when nothing is selected.
void TfrmLayout::ColorGridSelected()
{
    if (FColorGridFill) {
        FNoFill = frmColorGrid->GetTransparent();
        // Picking transparent keeps the previous fill colour, so the grid can offer it again at
        // the next opening.
        if (!FNoFill)
            FBrushColor = frmColorGrid->GetColor();
        btnBrushColor->SetDown(false);
        DSOFillColor->Execute(DrawSite1);
    } else {
        FPenColor = frmColorGrid->GetColor();
        btnPenColor->SetDown(false);
        DSOPenColor->Execute(DrawSite1);
    }
    StyleChanged();
}

// Only the button is released on cancel; the colours and objects stay as they were.
void TfrmLayout::ColorGridClosed()
{
    (FColorGridFill ? btnBrushColor : btnPenColor)->SetDown(false);
}

// The handlers capture this editor, so they must be removed before it is destroyed. If another
// editor has opened the grid since, the handlers belong to that one and have to stay.
void TfrmLayout::ReleaseColorGrid()
{
    if (ColorGridUser != this)
        return;
    ColorGridUser = nullptr;
    if (frmColorGrid) {
        frmColorGrid->OnSelect = nullptr;
        frmColorGrid->OnCancel = nullptr;
    }
}

// Loads the defaults and shows them on the bar, so the style controls must already exist. A
// missing setting gives size 24, black lines, left alignment, straight feed and a light grey fill,
// as 12632256 is 0xC0C0C0.
void TfrmLayout::ReadDefaults()
{
    FDefaultStyle.FontName = ReadSettingString(QStringLiteral("DefFontName"), QStringLiteral("ＭＳ Ｐゴシック"));
    FDefaultStyle.FontSize = ReadSettingInteger(QStringLiteral("DefFontSize"), 24);
    FDefaultStyle.PenColor = static_cast<vcl::TColor>(ReadSettingInteger(QStringLiteral("DefPenColor"), 0));
    FDefaultStyle.BrushColor = static_cast<vcl::TColor>(ReadSettingInteger(QStringLiteral("DefBrushColor"), 12632256));
    FDefaultStyle.Alignment = ReadSettingInteger(QStringLiteral("DefAlign"), 0);
    FDefaultStyle.FeedAngle = ReadSettingInteger(QStringLiteral("DefFeedAngle"), 0);
    // The mask keeps the four known style bits, so a stored 17 (binary 10001) is read as 1, bold
    // only.
    FDefaultStyle.FontStyle = ReadSettingInteger(QStringLiteral("DefStyle"), 0) & 0xF;
    // The no-fill state isn't stored, so each start begins with filling on.
    FDefaultStyle.NoFill = false;
    ShowToolStyle(FDefaultStyle);
}

// Saves FDefaultStyle and not the state of the buttons, which may be showing a selected object's
// style. The setting names must match those in ReadDefaults.
void TfrmLayout::WriteDefaults()
{
    WriteSettingString(QStringLiteral("DefFontName"), FDefaultStyle.FontName);
    WriteSettingInteger(QStringLiteral("DefFontSize"), FDefaultStyle.FontSize);
    WriteSettingInteger(QStringLiteral("DefPenColor"), static_cast<int>(FDefaultStyle.PenColor));
    WriteSettingInteger(QStringLiteral("DefBrushColor"), static_cast<int>(FDefaultStyle.BrushColor));
    WriteSettingInteger(QStringLiteral("DefAlign"), FDefaultStyle.Alignment);
    WriteSettingInteger(QStringLiteral("DefFeedAngle"), FDefaultStyle.FeedAngle);
    WriteSettingInteger(QStringLiteral("DefStyle"), FDefaultStyle.FontStyle & 0xF);
}
