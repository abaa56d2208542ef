#pragma once
// A face of 60 x 40 mm holding one layout object of most kinds: a background picture
// turned a quarter and mirrored, a turned photo with a soft mask over it, a group of a
// rectangle and a circle, and a JAN code. The face round trip and the label document
// tests both store it.

#include "document/creator/TestImageObjects.h"

#include "document/draw/UDOList.h"
#include "document/objects/ULOBackImage.h"
#include "document/objects/ULOGroup.h"
#include "document/objects/ULOJANCode.h"
#include "document/creator/ULOCreator.h"
#include "document/objects/ULORect.h"

#include <functional>
#include <memory>

namespace faceobjects {

constexpr vcl::TRect Photo{20, 20, 260, 200};
constexpr vcl::TRect Group{300, 20, 580, 200};
constexpr vcl::TRect Code{40, 230, 420, 380};
// The background's face, in the corner the other objects leave free.
constexpr vcl::TRect Back{440, 220, 590, 390};

// Registers every class the face holds.
inline void RegisterClasses()
{
    RegisterLayoutObjectClasses();
}

// Hands each object to Add, bottom first.
inline void Make(const std::function<void(std::unique_ptr<TDrawObject>)>& add)
{
    const auto photo = PictureOf(80, 60, [](int x, int y) { return vcl::TColor(x * 3 | (y * 4) << 8 | 0x400000); });
    const auto gradation = PictureOf(80, 60, [](int x, int) { return vcl::TColor(0x010101 * (x * 3)); });
    auto image = std::make_unique<TLOImage>(nullptr);
    image->SetPicture(photo.get());
    image->SetAngle(20);
    image->SetLogRect(Photo);
    auto mask = std::make_unique<TLOAlphaMask>(nullptr);
    mask->SetPicture(gradation.get());
    mask->FillColor()->SetImageData(image->ImageData());
    mask->FillColor()->SetKind(TColorSpecKind::cskBitmap);
    mask->SetShadeSize(6);
    mask->SetAngle(-30);
    mask->SetLogRect(Photo);
    auto back = std::make_unique<TLOBackImage2004>(nullptr);
    back->SetLogRect(Back);
    back->FillColor()->ImageData()->SetPicture(photo.get());
    back->FillColor()->SetKind(TColorSpecKind::cskBitmap);
    back->FillBackImage()->SetRotateImage(TRotateStyle::rs90);
    back->FillBackImage()->SetReverseHorz(true);
    back->FrameColor()->SetColor(vcl::clGreen);
    back->SetFrameWidth(12);
    add(std::move(back));
    add(std::move(image));
    add(std::move(mask));

    TLORect rect(nullptr);
    rect.SetLogRect({300, 20, 440, 200});
    rect.FillColor()->SetColor(vcl::clBlue);
    rect.SetFillInside(true);
    rect.SetAngle(10);
    TLOCircle circle(nullptr);
    circle.SetLogRect({420, 40, 580, 180});
    circle.FillColor()->SetColor(vcl::clRed);
    circle.SetFillInside(true);
    circle.SetFrameWidth(8);
    TDOList members;
    members.Add(&rect);
    members.Add(&circle);
    auto group = std::make_unique<TDOGroup>(nullptr);
    group->AddObjects(members);
    add(std::move(group));

    auto jan = std::make_unique<TLOJANCode>(nullptr);
    jan->SetJANCode(QStringLiteral("4901234567894"));
    jan->Font()->SetName(QStringLiteral("ＭＳ ゴシック"));
    jan->Font()->SetSize(8);
    jan->SetLogRect(Code);
    add(std::move(jan));
}

} // namespace faceobjects
