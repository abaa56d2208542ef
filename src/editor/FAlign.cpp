/*
 * Gives TKindChooser the eight alignment kinds, a function that paints a sample of each, and the
 * kind remembered from before. A kind is its index in AlignKinds, and DrawAlignSample tests these
 * numbers directly, so table and tests must change together.
 */
#include "editor/FAlign.h"

#include "platform/graphics/Canvas.h"
#include "platform/ui/GroupBox.h"

namespace {

const std::array<TKindEntry, 8> AlignKinds{{
    {"rbLeft", "左端で揃える", "それぞれのｵﾌﾞｼﾞｪｸﾄを左端で揃えます", "left"},
    {"rbRight", "右端で揃える", "それぞれのｵﾌﾞｼﾞｪｸﾄを右端で揃えます", "right"},
    {"rbTop", "上端で揃える", "それぞれのｵﾌﾞｼﾞｪｸﾄを上端で揃えます", "top"},
    {"rbBottom", "下端で揃える", "それぞれのｵﾌﾞｼﾞｪｸﾄを下端で揃えます", "bottom"},
    {"rbLRCenter", "左右中央で揃える", "上下に並んだｵﾌﾞｼﾞｪｸﾄを中央で揃えます", "leftRightCenter"},
    {"rbTBCenter", "上下中央で揃える", "左右に並んだｵﾌﾞｼﾞｪｸﾄを中央で揃えます", "topBottomCenter"},
    {"rbHorizontal", "左右間隔を均等にする", "左右に並んだｵﾌﾞｼﾞｪｸﾄを等間隔に配置します", "leftRightMargin"},
    {"rbVertical", "上下間隔を均等にする", "上下に並んだｵﾌﾞｼﾞｪｸﾄを等間隔に配置します", "topBottomMargin"},
}};

// Three shapes of sizes 40 x 20, 24 x 30 and 56 x 16 as the kind leaves them.
void DrawAlignSample(vcl::TCanvas& canvas, int kind, int width, int height)
{
    canvas.Brush()->SetColor(vcl::clWhite);
    canvas.FillRect(vcl::TRect{0, 0, width, height});
    const int sizes[3][2] = {{40, 20}, {24, 30}, {56, 16}};
    const vcl::TColor colours[3] = {0x3030D0, 0x30A030, 0xD06030};
    // These kinds place the shapes one below another, 40 pixels apart; the others place them side
    // by side, 48 apart.
    const bool stacked = kind == 0 || kind == 1 || kind == 4 || kind == 7;
    for (int i = 0; i < 3; ++i) {
        const int w = sizes[i][0];
        const int h = sizes[i][1];
        int x = 0;
        int y = 0;
        if (stacked) {
            y = 10 + i * 40;
            // Widths 40 and 24 start at 92 and 108 for kind 1, so both end at 132; for kind 4 they
            // start at 56 and 64, centred on 76.
            x = kind == 0 ? 20 : kind == 1 ? 132 - w : 76 - w / 2;
            // Even spacing has no common edge, so the shapes step sideways to leave the equal
            // distances as the visible feature.
            if (kind == 7)
                x = 20 + i * 30;
        } else {
            x = 8 + i * 48;
            y = kind == 2 ? 20 : kind == 3 ? 110 - h : 66 - h / 2;
            if (kind == 6)
                y = 20 + i * 30;
        }
        canvas.Brush()->SetColor(colours[i]);
        canvas.Rectangle(x, y, x + w, y + h);
    }
}

} // namespace

VCL_DEFINE_CLASS(TfrmAlign, "TfrmAlign")

int& TfrmAlign::Remembered()
{
    // Lives until the program ends and is returned by reference, so all dialogs share this one
    // value.
    static int kind = 0;
    return kind;
}

TfrmAlign::TfrmAlign(vcl::TComponent* owner)
    : TKindChooser(owner, QStringLiteral("位置揃え方法(&A)"), AlignKinds, Remembered(), DrawAlignSample)
{
    SetName(QStringLiteral("frmAlign"));
    SetCaption(QStringLiteral("位置揃え"));
    SetHelpContext(5034);
    gbButtonBase->setToolTip(QStringLiteral("位置を揃えるための基準を選択します"));
}
