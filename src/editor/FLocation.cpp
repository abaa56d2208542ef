/*
 * Supplies the placement dialog with a table of eight kinds, a routine that paints a sample of
 * each, and the kind to start from. The constructor hands all three to the chooser base class and
 * adds only the name, caption and help topic. Table and painter are tied together by the kind
 * number alone, so a kind that is added or moved has to change in both.
 */
#include "editor/FLocation.h"

#include "platform/graphics/Canvas.h"

namespace {

// The last text of a row equals the row's position, and the drawing switch below uses the same
// numbers.
const std::array<TKindEntry, 8> LocationKinds{{
    {"rbLeft", "左端に移動する", "ラベル面の左端に移動します", "0"},
    {"rbRight", "右端に移動する", "ラベル面の右端に移動します", "1"},
    {"rbTop", "上端に移動する", "ラベル面の上端に移動します", "2"},
    {"rbBottom", "下端に移動する", "ラベル面の下端に移動します", "3"},
    {"rbVertCenter", "上下中央に移動する", "それぞれのオブジェクトをラベル面の上下の中央に移動します", "4"},
    {"rbHorizCenter", "左右中央に移動する", "それぞれのオブジェクトをラベル面の左右の中央に移動します", "5"},
    {"rbCenter", "中心に対して垂直にする",
     "それぞれのオブジェクトをラベル面の中心に対して垂直になるように回転します", "6"},
    {"rbCenterHorz", "中心に対して水平にする",
     "それぞれのオブジェクトをラベル面の中心に対して水平になるように回転します", "7"},
}};

// A round face with a shape where the kind puts it; for the turns, shapes round the
// centre standing across or along the radius.
void DrawLocationSample(vcl::TCanvas& canvas, int kind, int width, int height)
{
    canvas.Brush()->SetColor(vcl::clWhite);
    canvas.FillRect(vcl::TRect{0, 0, width, height});
    const int cx = width / 2;
    const int cy = height / 2;
    // Half the shorter side less a margin of 4: a sample of 120 by 100 gives a radius of 46.
    const int r = std::min(width, height) / 2 - 4;
    canvas.Brush()->SetColor(0xF0F0F0);
    canvas.Ellipse(cx - r, cy - r, cx + r, cy + r);
    canvas.Brush()->SetColor(0x3030D0);
    const int w = 24;
    const int h = 14;
    switch (kind) {
    case 0: canvas.Rectangle(cx - r, cy - h / 2, cx - r + w, cy + h / 2); break;
    case 1: canvas.Rectangle(cx + r - w, cy - h / 2, cx + r, cy + h / 2); break;
    case 2: canvas.Rectangle(cx - w / 2, cy - r, cx + w / 2, cy - r + h); break;
    case 3: canvas.Rectangle(cx - w / 2, cy + r - h, cx + w / 2, cy + r); break;
    // The shape stands 10 right of the centre, to show that this kind centres it only vertically;
    // kind 5 likewise stays above the centre.
    case 4: canvas.Rectangle(cx + 10, cy - h / 2, cx + 10 + w, cy + h / 2); break;
    case 5: canvas.Rectangle(cx - w / 2, cy - 30, cx + w / 2, cy - 30 + h); break;
    default:
        // Across the radius (6) or along it (7), at the four points of the compass.
        for (int q = 0; q < 4; ++q) {
            // q runs right, bottom, left, top, as y grows downwards. The shape's centre lies 20
            // inside the rim.
            const int dx = q == 0 ? r - 20 : q == 2 ? -(r - 20) : 0;
            const int dy = q == 1 ? r - 20 : q == 3 ? -(r - 20) : 0;
            // True stands the shape upright, 14 wide and 24 high. Kind 6 is upright at the sides
            // and flat at top and bottom, so across the radius at all four points; kind 7 is the
            // reverse.
            const bool across = (kind == 6) == (dy == 0);
            const int hw = across ? h / 2 : w / 2;
            const int hh = across ? w / 2 : h / 2;
            canvas.Rectangle(cx + dx - hw, cy + dy - hh, cx + dx + hw, cy + dy + hh);
        }
        break;
    }
}

} // namespace

VCL_DEFINE_CLASS(TfrmLocation, "TfrmLocation")

int& TfrmLocation::Remembered()
{
    // One value for the whole run; callers get a reference and can write the new choice through
    // it.
    static int kind = 0;
    return kind;
}

// Remembered is static, so it can be called here before the object itself is built.
TfrmLocation::TfrmLocation(vcl::TComponent* owner)
    : TKindChooser(owner, QStringLiteral("位置合わせ方法(&L)"), LocationKinds, Remembered(), DrawLocationSample)
{
    SetName(QStringLiteral("frmLocation"));
    SetCaption(QStringLiteral("位置合わせ"));
    SetHelpContext(5050);
}
