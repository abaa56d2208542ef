#pragma once
// The fixture of the background tests: the shape fixture with the background classes
// registered, and plain pictures to fill and blend with.

#include "document/creator/TestShapeObjects.h"

#include "document/creator/ULOCreator.h"
#include "document/objects/ULOBackImage.h"

#include "platform/graphics/Bitmap.h"

#include <memory>

class BackImageFixture : public ShapeObjectFixture {
protected:
    void SetUp() override
    {
        ShapeObjectFixture::SetUp();
        RegisterLayoutObjectClasses();
    }
};

inline constexpr vcl::TColor BackRed = 0x0000FF;
inline constexpr vcl::TColor BackBlue = 0xFF0000;
inline constexpr vcl::TColor BackGreen = 0x00FF00;

// A 4 x 4 picture of one colour.
inline void SetPlainPicture(TPictureEx& picture, vcl::TColor color)
{
    vcl::TBitmap bitmap;
    bitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    bitmap.SetSize(4, 4);
    bitmap.Canvas()->Brush()->SetColor(color);
    bitmap.Canvas()->FillRect(vcl::TRect{0, 0, 4, 4});
    picture.SetGraphic(&bitmap);
}

// A blue background with a green frame band of Frame on a 1200-unit face of Shape at
// (Offset, Offset); the face rectangle itself starts elsewhere.
inline std::unique_ptr<TLOBackImage2004> MakeBackground(TFaceShape shape, int frame, int offset = 0)
{
    auto back = std::make_unique<TLOBackImage2004>(nullptr);
    TFaceInfo face;
    face.FaceShape = shape;
    face.FaceRect = vcl::TRect{500, 700, 1700, 1900};
    back->SetFaceInfo(&face);
    back->SetLogRect({offset, offset, offset + 1200, offset + 1200});
    back->FillColor()->SetColor(BackBlue);
    back->FrameColor()->SetColor(BackGreen);
    back->SetFrameWidth(frame);
    return back;
}
