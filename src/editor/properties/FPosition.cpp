#include "editor/properties/FPosition.h"

#include "editor/properties/LoadedSpinEdit.h"

#include "controls/FormParts.h"
#include "controls/UMiscUtils.h"
#include "document/draw/UDOInterfaces.h"
#include "document/draw/ULabelObject.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/GroupBox.h"

namespace {

TLoadedSpinEdit* AddMillimetreEdit(vcl::TComponent* owner, QWidget* parent, const QString& name, const QRect& bounds,
                                   int min, int max, const QString& hint)
{
    TLoadedSpinEdit* edit = ::AddMillimetreEdit(owner, parent, name, bounds, min, max);
    edit->setToolTip(hint);
    return edit;
}

} // namespace

TPositionRecord GetPositionRecord(TDrawObject* obj)
{
    TPositionRecord rec;
    rec.Locked = !obj->Movable();
    if (auto* label = dynamic_cast<TLabelObject*>(obj))
        rec.DontPrint = label->DontPrint();
    if (const auto rotate = vcl::Supports<IDORotate>(obj))
        rec.Angle = rotate->GetAngle();
    if (const auto autoSize = vcl::Supports<IDOAutoSize>(obj)) {
        rec.HasAutoSize = true;
        rec.AutoSize = autoSize->GetAutoSize();
    }
    if (const auto blend = vcl::Supports<IDOBlend>(obj)) {
        rec.HasBlend = true;
        rec.BlendRatio = blend->GetBlendRatio();
    }
    if (const auto bounds = vcl::Supports<IDOBounds>(obj)) {
        rec.Left = bounds->GetLeft();
        rec.Top = bounds->GetTop();
        rec.Width = bounds->GetWidth();
        rec.Height = bounds->GetHeight();
    }
    return rec;
}

void SetPositionRecord(TDrawObject* obj, const TPositionRecord& rec)
{
    obj->SetMovable(!rec.Locked);
    if (auto* label = dynamic_cast<TLabelObject*>(obj))
        label->SetDontPrint(rec.DontPrint);
    if (const auto rotate = vcl::Supports<IDORotate>(obj))
        rotate->SetAngle(rec.Angle);
    if (const auto bounds = vcl::Supports<IDOBounds>(obj)) {
        bounds->SetLeft(rec.Left);
        bounds->SetTop(rec.Top);
        bounds->SetWidth(rec.Width);
        bounds->SetHeight(rec.Height);
    }
    if (const auto autoSize = vcl::Supports<IDOAutoSize>(obj))
        autoSize->SetAutoSize(rec.AutoSize);
    if (const auto blend = vcl::Supports<IDOBlend>(obj))
        blend->SetBlendRatio(rec.BlendRatio);
}

VCL_DEFINE_CLASS(TfrmPosition, "TfrmPosition")

TfrmPosition::TfrmPosition(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmPosition"));
    setWindowFlags(Qt::Widget);
    resize(356, 300);
    SetDialogFont(this);

    gbPosition = AddCaptionedControl<vcl::TGroupBox>(this, this, QStringLiteral("gbPosition"), QStringLiteral("位置"),
                                                     {8, 4, 340, 84});
    esTop = AddMillimetreEdit(this, gbPosition, QStringLiteral("esTop"), {60, 20, 80, 22}, -10000, 10000,
                              QStringLiteral("ﾗﾍﾞﾙの上端からの位置を指定します"));
    AddLabel(this, gbPosition, QStringLiteral("lblTop"), QStringLiteral("上(&T)"), {12, 24}, esTop);
    AddLabel(this, gbPosition, QStringLiteral("lblTopUnit"), QStringLiteral("mm"), {144, 24});
    esLeft = AddMillimetreEdit(this, gbPosition, QStringLiteral("esLeft"), {60, 50, 80, 22}, -10000, 10000,
                               QStringLiteral("ﾗﾍﾞﾙの左端からの位置を指定します"));
    AddLabel(this, gbPosition, QStringLiteral("lblLeft"), QStringLiteral("左(&L)"), {12, 54}, esLeft);
    AddLabel(this, gbPosition, QStringLiteral("lblLeftUnit"), QStringLiteral("mm"), {144, 54});
    esWidth = AddMillimetreEdit(this, gbPosition, QStringLiteral("esWidth"), {220, 20, 80, 22}, 20, 10000,
                                QStringLiteral("オブジェクトの幅を入力して下さい"));
    lblWidth = AddLabel(this, gbPosition, QStringLiteral("lblWidth"), QStringLiteral("幅(&W)"), {176, 24}, esWidth);
    lblWidthUnit = AddLabel(this, gbPosition, QStringLiteral("lblWidthUnit"), QStringLiteral("mm"), {304, 24});
    esHeight = AddMillimetreEdit(this, gbPosition, QStringLiteral("esHeight"), {220, 50, 80, 22}, 20, 10000,
                                 QStringLiteral("オブジェクトの高さを入力して下さい"));
    lblHeight = AddLabel(this, gbPosition, QStringLiteral("lblHeight"), QStringLiteral("高さ(&H)"), {176, 54}, esHeight);
    lblHeightUnit = AddLabel(this, gbPosition, QStringLiteral("lblHeightUnit"), QStringLiteral("mm"), {304, 54});
    esWidth->OnChange = [this](vcl::TObject*) { SizeChange(*esWidth); };
    esHeight->OnChange = [this](vcl::TObject*) { SizeChange(*esHeight); };

    gbSetting = AddCaptionedControl<vcl::TGroupBox>(this, this, QStringLiteral("gbSetting"), QStringLiteral("設定"),
                                                    {8, 96, 340, 84});
    cbLock = AddCaptionedControl<vcl::TCheckBox>(this, gbSetting, QStringLiteral("cbLock"),
                                                 QStringLiteral("ロックする(&K)"), {12, 20, 150, 20});
    cbLock->setToolTip(QStringLiteral("移動やｻｲｽﾞ変更できないようにします"));
    cbDontPrint = AddCaptionedControl<vcl::TCheckBox>(this, gbSetting, QStringLiteral("cbDontPrint"),
                                                      QStringLiteral("印刷しない(&P)"), {12, 42, 150, 20});
    cbDontPrint->setToolTip(QStringLiteral("ﾗﾍﾞﾙｼｰﾄ印刷時に印刷しないようにします"));
    cbAutoSize = AddCaptionedControl<vcl::TCheckBox>(this, gbSetting, QStringLiteral("cbAutoSize"),
                                                     QStringLiteral("自動サイズ調整(&A)"), {176, 20, 150, 20});
    cbAutoSize->setToolTip(QStringLiteral("ｵﾌﾞｼﾞｪｸﾄの幅と高さを自動的に調整します"));
    cbAutoSize->OnClick = [this](vcl::TObject*) { AutoSizeClick(); };

    gbOption = AddCaptionedControl<vcl::TGroupBox>(this, this, QStringLiteral("gbOption"), QStringLiteral("オプション"),
                                                   {8, 188, 340, 56});
    esRotate = AddControl<TLoadedSpinEdit>(this, gbOption, QStringLiteral("esRotate"), {60, 20, 60, 22});
    esRotate->SetMinValue(-360);
    esRotate->SetMaxValue(360);
    esRotate->setToolTip(QStringLiteral("オブジェクトの回転角度を指定します"));
    AddLabel(this, gbOption, QStringLiteral("lblRotate"), QStringLiteral("回転(&R)"), {12, 24}, esRotate);
    AddLabel(this, gbOption, QStringLiteral("lblRotateUnit"), QStringLiteral("度"), {124, 24});
    seBlend = AddControl<TLoadedSpinEdit>(this, gbOption, QStringLiteral("seBlend"), {220, 20, 60, 22});
    seBlend->SetMinValue(0);
    seBlend->SetMaxValue(100);
    seBlend->setToolTip(QStringLiteral("オブジェクトの透過率を指定します"));
    lblBlend = AddLabel(this, gbOption, QStringLiteral("lblBlend"), QStringLiteral("透過率(&E)"), {160, 24}, seBlend);
    lblBlendUnit = AddLabel(this, gbOption, QStringLiteral("lblBlendUnit"), QStringLiteral("%"), {284, 24});
    ReplaceDesignColors(this);
}

void TfrmPosition::LoadPosition(const TPositionRecord& rec)
{
    FRecord = rec;
    esRotate->LoadValue(rec.Angle);
    cbLock->SetChecked(rec.Locked);
    cbDontPrint->SetChecked(rec.DontPrint);
    cbAutoSize->setVisible(rec.HasAutoSize);
    cbAutoSize->SetChecked(rec.HasAutoSize && rec.AutoSize);
    AutoSizeClick();
    const vcl::TNotifyEvent change = std::move(OnPositionChange);
    esLeft->LoadValue(rec.Left);
    esTop->LoadValue(rec.Top);
    esWidth->LoadValue(rec.Width);
    esHeight->LoadValue(rec.Height);
    OnPositionChange = change;
    if (rec.HasBlend)
        seBlend->LoadValue(rec.BlendRatio);
    for (QWidget* blend : {static_cast<QWidget*>(lblBlend), static_cast<QWidget*>(seBlend),
                           static_cast<QWidget*>(lblBlendUnit)})
        blend->setVisible(rec.HasBlend);
}

TPositionRecord TfrmPosition::StorePosition()
{
    FRecord.Angle = esRotate->StoredValue();
    FRecord.Locked = cbLock->Checked();
    FRecord.DontPrint = cbDontPrint->Checked();
    if (FRecord.HasAutoSize)
        FRecord.AutoSize = cbAutoSize->Checked();
    FRecord.Left = esLeft->StoredValue();
    FRecord.Top = esTop->StoredValue();
    FRecord.Width = esWidth->StoredValue();
    FRecord.Height = esHeight->StoredValue();
    if (FRecord.HasBlend)
        FRecord.BlendRatio = seBlend->StoredValue();
    return FRecord;
}

void TfrmPosition::AutoSizeClick()
{
    const bool editable = !cbAutoSize->Checked();
    for (QWidget* control : {static_cast<QWidget*>(lblWidth), static_cast<QWidget*>(lblWidthUnit),
                             static_cast<QWidget*>(esWidth), static_cast<QWidget*>(lblHeight),
                             static_cast<QWidget*>(lblHeightUnit), static_cast<QWidget*>(esHeight)})
        control->setEnabled(editable);
}

void TfrmPosition::SizeChange(const TLoadedSpinEdit& edit)
{
    if (!edit.IsInvalidValue() && OnPositionChange)
        OnPositionChange(this);
}
