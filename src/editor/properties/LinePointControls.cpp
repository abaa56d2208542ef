/*
 * Builds the position and setting groups of a line's page and copies a line's end points and two
 * switches into and out of them. Build has to run first, since the other methods use the controls
 * it creates without checking for null. Load and Store belong together: the edits remember what
 * they were loaded with, and Store asks them for that.
 */
#include "editor/properties/LinePointControls.h"

#include "editor/properties/LoadedSpinEdit.h"

#include "controls/FormParts.h"
#include "document/objects/ULOLine.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/GroupBox.h"

void TLinePointControls::Build(vcl::TComponent* owner, QWidget* page, int top, const std::function<void()>& changed)
{
    gbPosition = AddCaptionedControl<vcl::TGroupBox>(owner, page, QStringLiteral("gbPosition"), QStringLiteral("位置"),
                                                     {8, top, 356, 84});
    // Makes one coordinate edit with its caption and unit label. With left 180 the edit spans 260
    // to 330 and "mm" starts at 334, 4 pixels after it.
    const auto addPoint = [&](const QString& name, const QString& caption, int left, int y, bool x) {
        TLoadedSpinEdit* edit = AddMillimetreEdit(owner, gbPosition, name, {left + 80, y, 70, 22}, 0, 10000);
        edit->setToolTip(x ? QStringLiteral("ﾗﾍﾞﾙの左端からの位置を指定します")
                           : QStringLiteral("ﾗﾍﾞﾙの上端からの位置を指定します"));
        AddLabel(owner, gbPosition, QStringLiteral("lbl") + name, caption, {left, y + 4}, edit);
        AddLabel(owner, gbPosition, QString(), QStringLiteral("mm"), {left + 154, y + 4});
        // The handler keeps its own copy of changed, so the caller's function object may end
        // before the edit does. An empty function is allowed, and a text the edit holds invalid is
        // not reported.
        edit->OnChange = [edit, changed](vcl::TObject*) {
            if (!edit->IsInvalidValue() && changed)
                changed();
        };
        return edit;
    };
    seStartX = addPoint(QStringLiteral("seStartX"), QStringLiteral("始点Ｘ(&A)"), 8, 20, true);
    seStartY = addPoint(QStringLiteral("seStartY"), QStringLiteral("始点Ｙ(&B)"), 8, 50, false);
    seEndX = addPoint(QStringLiteral("seEndX"), QStringLiteral("終点Ｘ(&C)"), 180, 20, true);
    seEndY = addPoint(QStringLiteral("seEndY"), QStringLiteral("終点Ｙ(&D)"), 180, 50, false);
    gbSetting = AddCaptionedControl<vcl::TGroupBox>(owner, page, QStringLiteral("gbSetting"), QStringLiteral("設定"),
                                                    {8, top + 92, 356, 56});
    cbLock = AddCaptionedControl<vcl::TCheckBox>(owner, gbSetting, QStringLiteral("cbLock"),
                                                 QStringLiteral("ロックする(&K)"), {12, 24, 150, 20});
    cbDontPrint = AddCaptionedControl<vcl::TCheckBox>(owner, gbSetting, QStringLiteral("cbDontPrint"),
                                                      QStringLiteral("印刷しない(&P)"), {180, 24, 150, 20});
}

void TLinePointControls::Load(const TLOLine& line)
{
    seStartX->LoadValue(line.StartX());
    seStartY->LoadValue(line.StartY());
    seEndX->LoadValue(line.EndX());
    seEndY->LoadValue(line.EndY());
    cbLock->SetChecked(!line.Movable());
    cbDontPrint->SetChecked(line.DontPrint());
}

void TLinePointControls::Store(TLOLine& line) const
{
    // An untouched edit gives back exactly what Load gave it: 12000 stays 12000 although the edit
    // stops at 10000.
    line.SetStartX(seStartX->StoredValue());
    line.SetStartY(seStartY->StoredValue());
    line.SetEndX(seEndX->StoredValue());
    line.SetEndY(seEndY->StoredValue());
    line.SetMovable(!cbLock->Checked());
    line.SetDontPrint(cbDontPrint->Checked());
}

// Covers the four coordinate edits alone; the lock and print switches keep their state.
void TLinePointControls::EnablePoints(bool enabled)
{
    for (TLoadedSpinEdit* edit : {seStartX, seStartY, seEndX, seEndY})
        edit->setEnabled(enabled);
}
