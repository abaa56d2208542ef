/*
 * Builds a fixed-size wait window in code, a panel with a centred message above a progress bar,
 * and lets callers swap one message line while the work goes on.
 */
#include "controls/FWaiting.h"

#include "controls/FormParts.h"
#include "controls/UMiscUtils.h"
#include "controls/UShadowPanel.h"

#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"

#include <QStringList>

VCL_DEFINE_CLASS(TfrmWaiting, "TfrmWaiting")

TfrmWaiting::TfrmWaiting(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmWaiting"));
    SetCaption(QStringLiteral("処理中です。少しお待ちください．．．"));
    // A dialog border without border icons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(300, 110);
    SetDialogFont(this);

    ShadowPanel1 = AddControl<TShadowPanel>(this, this, QStringLiteral("ShadowPanel1"), QRect(8, 8, 284, 64));
    lblMainMsg = AddLabel(this, ShadowPanel1, QStringLiteral("lblMainMsg"),
                          QStringLiteral("イメージを作成中です。\n少しお待ちください..."), QPoint(0, 0));
    // Without automatic sizing the label keeps the box set below, which gives the centring room to
    // work.
    lblMainMsg->SetAutoSize(false);
    lblMainMsg->SetAlignment(vcl::TAlignment::taCenter);
    lblMainMsg->SetLayout(vcl::TTextLayout::tlCenter);
    // In the panel of 284 x 64 this leaves a margin of 4 pixels on each side.
    lblMainMsg->setGeometry(4, 4, 276, 56);
    ProgressBar1 = AddControl<vcl::TProgressBar>(this, this, QStringLiteral("ProgressBar1"), QRect(8, 82, 284, 16));

    PrepareForm(this);
}

void TfrmWaiting::SetMessageLine(int index, const QString& text)
{
    // The caption itself is the only store of the lines. A text with its own line break adds a
    // line and moves the later indices.
    QStringList lines = lblMainMsg->Caption().split(QLatin1Char('\n'));
    if (index < 0 || index >= lines.size())
        return;
    lines[index] = text;
    lblMainMsg->SetCaption(lines.join(QLatin1Char('\n')));
}
