/*
 * Saves a form's rectangle as four integers and applies it again, falling back to centring when
 * the saved values are unusable. Both methods work on the one registry object opened by the
 * constructor and must agree that right and bottom are exclusive edges.
 */
#include "controls/UEnvIniFile.h"

#include "foundation/UAppFrame.h"

#include "platform/registry/RegIniFile.h"
#include "platform/ui/Form.h"

namespace {

// How far inside the screen a stored form must begin.
constexpr int ScreenMargin = 16;

} // namespace

VCL_DEFINE_CLASS(TEnvIniIO, "TEnvIniIO")

TEnvIniIO::TEnvIniIO(const QString& subKey)
    : FRegIniFile(std::make_unique<vcl::TRegIniFile>(ExpandMacroString(QStringLiteral("$(SysRegistryKey)\\") + subKey)))
{
}

TEnvIniIO::~TEnvIniIO() = default;

void TEnvIniIO::WriteFormBounds(const vcl::TCustomForm* form)
{
    const QRect bounds = form->geometry();
    FRegIniFile->WriteInteger(QString(), QStringLiteral("FormLeft"), bounds.left());
    FRegIniFile->WriteInteger(QString(), QStringLiteral("FormTop"), bounds.top());
    // Not bounds.right(), which in QRect is one less: left 100 and width 200 store 300, and
    // reading gets 300 - 100 = 200 back.
    FRegIniFile->WriteInteger(QString(), QStringLiteral("FormRight"), bounds.left() + bounds.width());
    FRegIniFile->WriteInteger(QString(), QStringLiteral("FormBottom"), bounds.top() + bounds.height());
}

void TEnvIniIO::ReadFormBounds(vcl::TCustomForm* form)
{
    const auto read = [this](const char* name) {
        // A missing value reads as -1, which fails the stored test below.
        return FRegIniFile->ReadInteger(QString(), QString::fromLatin1(name), -1);
    };
    const int left = read("FormLeft");
    const int top = read("FormTop");
    const int right = read("FormRight");
    const int bottom = read("FormBottom");
    const int screenWidth = vcl::Screen ? vcl::Screen->Width() : 0;
    const int screenHeight = vcl::Screen ? vcl::Screen->Height() : 0;
    const bool stored = left >= 0 && top >= 0 && right > left && bottom > top;
    // On a 1920 x 1080 screen the last accepted left is 1903 and the last accepted top 1064.
    // Without a Screen both sizes are 0, so the stored rectangle is never used.
    if (stored && left + ScreenMargin < screenWidth && top + ScreenMargin <= screenHeight) {
        form->setGeometry(left, top, right - left, bottom - top);
        return;
    }
    if (const auto* owner = dynamic_cast<const vcl::TCustomForm*>(form->Owner())) {
        const QRect area = owner->geometry();
        form->setGeometry(area.left() + (area.width() - form->width()) / 2,
                          area.top() + (area.height() - form->height()) / 2, form->width(), form->height());
    }
}
