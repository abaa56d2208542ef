/*
 * Turns the items of a design layout into drawing objects sized for face 0 of a paper.
 * MakeFaceObjects measures the face and passes each item to the builder for its kind, keeping the
 * layout's order. Boxes are given in thousandths of the face's width and height, while line widths
 * and illustration widths are scaled by the shorter side, so they don't stretch with the face's
 * proportions. Pictures are loaded from the program folder and carry an ID relative to it.
 */
#include "app/tools/materials/TemplateObjects.h"

#include "document/objects/ULOBackImage.h"
#include "document/objects/ULOImage.h"
#include "document/objects/ULORect.h"
#include "document/objects/ULOWizardText.h"
#include "document/papers/UPaperInfo.h"

#include "imaging/UColorFill.h"
#include "imaging/UPictureEx.h"

#include "platform/core/NativePath.h"

namespace {

// The colour of the system's TColor, blue in the high byte.
vcl::TColor ColorOf(const QColor& colour)
{
    // Red 0x20, green 0x40 and blue 0xA0 give 0xA04020.
    return vcl::TColor(colour.red() | colour.green() << 8 | colour.blue() << 16);
}

// Millimetres per point, in the face's units (0.1 mm).
constexpr double UnitsPerPoint = 254.0 / 72.0;

// The face's size, which the builders scale by. Place adds 1 to right() and bottom() because QRect
// gives the last point inside the box. On a face 1200 wide, a box from 0 with width 500 ends at
// 500 * 1200 / 1000 = 600, exactly where a box starting at 500 begins, so adjoining boxes leave no
// gap.
struct TFace {
    int Width;
    int Height;
    vcl::TRect Place(const QRect& box) const
    {
        return {box.left() * Width / 1000, box.top() * Height / 1000, (box.right() + 1) * Width / 1000,
                (box.bottom() + 1) * Height / 1000};
    }
};

// The picture with the image ID the program gives material files: its path from the
// data folder, as the system writes it.
std::unique_ptr<TPictureEx> MaterialPicture(const QDir& program, const QString& file)
{
    auto picture = std::make_unique<TPictureEx>();
    picture->LoadFromFile(program.filePath(file));
    picture->SetImageID(vcl::FromNativePath(u'/' + file));
    return picture;
}

// Covers the whole face with the picture the item names, and can be neither enabled nor selected
// by the user's click. The fill is edited in a local copy of the object's own, so settings not
// touched here are kept, and it takes effect with SetFillColor at the end. The clip aspect comes
// from the face's margin rectangle, not from the face itself.
std::unique_ptr<TDrawObject> Background(const TDesignItem& item, const TPaperInfo& paper, const TFace& face,
                                        const QDir& program)
{
    auto back = std::make_unique<TLOBackImage2004>(nullptr);
    TFaceInfo info;
    paper.GetFaceInfo(0, info);
    back->SetFaceInfo(&info);
    back->SetLogRect({0, 0, face.Width, face.Height});
    back->SetEnabled(false);
    back->SetSelectable(false);
    vcl::TRect margin;
    info.GetMarginRect(margin);
    TColorSpec fill;
    fill.Assign(back->FillColor());
    fill.ImageData()->SetPicture(MaterialPicture(program, item.Name).get());
    fill.SetKind(TColorSpecKind::cskBitmap);
    fill.ImageData()->SetClipAspect(margin.Right - margin.Left, margin.Bottom - margin.Top);
    fill.SetTile(item.Tile);
    back->SetFillColor(&fill);
    return back;
}

// Names other than "ellipse" give a rectangle, rounded for "roundrect". An item without a valid
// fill colour becomes a bare frame.
std::unique_ptr<TDrawObject> Shape(const TDesignItem& item, const TFace& face)
{
    std::unique_ptr<TLORect> shape;
    if (item.Name == u"ellipse")
        shape = std::make_unique<TLOCircle>(nullptr);
    else
        shape = std::make_unique<TLORect>(nullptr);
    shape->SetRoundRect(item.Name == u"roundrect");
    shape->SetLogRect(face.Place(item.Box));
    TColorSpec colour;
    colour.SetKind(TColorSpecKind::cskSolid);
    shape->SetFillInside(item.Fill.isValid());
    if (item.Fill.isValid()) {
        colour.SetColor(ColorOf(item.Fill));
        shape->SetFillColor(&colour);
    }
    colour.SetColor(ColorOf(item.Line));
    shape->SetFrameColor(&colour);
    // In thousandths of the shorter side: a width of 5 on a face of 1830 x 2700 gives about 9
    // units, or 0.9 mm.
    shape->SetFrameWidth(item.LineWidth * std::min(face.Width, face.Height) / 1000);
    return shape;
}

std::unique_ptr<TDrawObject> Illustration(const TDesignItem& item, const TFace& face, const QDir& program)
{
    auto image = std::make_unique<TLOImage>(nullptr);
    const std::unique_ptr<TPictureEx> picture = MaterialPicture(program, item.Name);
    image->SetImageSource(TImageSource::isOnePoint);
    image->SetPicture(picture.get());
    // The illustrations' ground colour, so the face below shows through around the drawing.
    image->ImageData()->SetTransparentColor(vcl::TColor(0xF0F0F0));
    const int left = item.Box.left() * face.Width / 1000;
    const int top = item.Box.top() * face.Height / 1000;
    const int width = item.Box.width() * std::min(face.Width, face.Height) / 1000;
    // The height follows the picture's proportions and the box's height is not used. A box width
    // of 300 on a face of 1500 x 1180 gives 354, and a picture of 400 x 200 then becomes 177 high.
    // The lower bound of 1 keeps a picture without width from dividing by zero.
    const int height = width * picture->Height() / std::max(1, picture->Width());
    image->SetLogRect({left, top, left + width, top + height});
    return image;
}

std::unique_ptr<TDrawObject> WizardText(const TDesignItem& item, const TFace& face)
{
    auto text = std::make_unique<TLOWizardText>(nullptr);
    text->Font()->SetName(QStringLiteral("ＭＳ ゴシック"));
    // Thousandths of the face's height, turned into whole points and never below 6. A size of 60
    // on a face 1200 high is 72 units, which makes 20 points.
    text->Font()->SetSize(std::max(6, int(item.FontSize * face.Height / 1000 / UnitsPerPoint)));
    // A single line is the bare name; several are numbered "1. name", "2. name" and so on. The
    // wizard's caption is the name without a number in both cases.
    if (item.Lines == 1)
        text->Text()->Add(item.Name);
    else
        for (int line = 1; line <= item.Lines; ++line)
            text->Text()->Add(QStringLiteral("%1. %2").arg(line).arg(item.Name));
    TColorSpec colour;
    colour.SetKind(TColorSpecKind::cskSolid);
    colour.SetColor(ColorOf(item.Fill));
    text->SetTextColor(&colour);
    text->SetAlign(1);
    text->SetwizInputEnable(true);
    text->SetwizInputCaption(item.Name);
    text->SetLogRect(face.Place(item.Box));
    return text;
}

} // namespace

std::vector<std::unique_ptr<TDrawObject>> MakeFaceObjects(const std::vector<TDesignItem>& layout,
                                                          const TPaperInfo& paper, const QDir& program)
{
    vcl::TRect bounds;
    paper.GetFaceBounds(0, bounds);
    // Just the size is kept: objects are placed from the face's own corner, wherever the face lies
    // on the paper.
    const TFace face{bounds.Right - bounds.Left, bounds.Bottom - bounds.Top};
    std::vector<std::unique_ptr<TDrawObject>> objects;
    for (const TDesignItem& item : layout) {
        switch (item.Kind) {
        case TDesignItemKind::Back: objects.push_back(Background(item, paper, face, program)); break;
        case TDesignItemKind::Shape: objects.push_back(Shape(item, face)); break;
        case TDesignItemKind::Illust: objects.push_back(Illustration(item, face, program)); break;
        case TDesignItemKind::Text: objects.push_back(WizardText(item, face)); break;
        }
    }
    return objects;
}
