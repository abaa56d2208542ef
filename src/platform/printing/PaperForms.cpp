/*
 * Turns Qt's page sizes into paper forms measured in 0.1 mm and writes a chosen form into a device
 * mode. One numbering object serves the whole standard list, so the numbers it hands out depend on
 * the order in which the sizes are walked.
 */
#include "platform/printing/PaperForms.h"

#include "platform/core/Cp932.h"

#include <QSet>
#include <QSizeF>

#include <cmath>
#include <cstring>

namespace vcl {

TPaperForm TPaperFormNumbering::FormOf(const QPageSize& size)
{
    const QSizeF millimetres = size.size(QPageSize::Millimeter);
    int id = size.windowsId();
    if (id <= 0 || id == DMPAPER_USER)
        id = FNextUnnumbered++;
    // Rounding to the nearest 0.1 mm absorbs floating-point error: Letter's width of 215.9 mm
    // becomes 2159.
    return TPaperForm{size.name(), static_cast<int16_t>(id), static_cast<int32_t>(std::lround(millimetres.width() * 10)),
                      static_cast<int32_t>(std::lround(millimetres.height() * 10))};
}

std::vector<TPaperForm> StandardPaperForms()
{
    TPaperFormNumbering numbering;
    std::vector<TPaperForm> forms;
    QSet<int> seen;
    for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
        const auto pageId = static_cast<QPageSize::PageSizeId>(id);
        if (pageId == QPageSize::Custom)
            continue;
        const QPageSize size(pageId);
        const int windowsId = size.windowsId();
        // A Windows identifier met before is dropped, while sizes without a usable one all stay,
        // as FormOf gives each its own number.
        if (windowsId > 0 && windowsId != DMPAPER_USER && seen.contains(windowsId))
            continue;
        seen.insert(windowsId);
        forms.push_back(numbering.FormOf(size));
    }
    return forms;
}

void SetPaperForm(DEVMODEA& mode, const TPaperForm& form)
{
    mode.dmPaperSize = form.PaperID;
    mode.dmPaperWidth = static_cast<int16_t>(form.Width);
    mode.dmPaperLength = static_cast<int16_t>(form.Height);
    std::memset(mode.dmFormName, 0, sizeof mode.dmFormName);
    // One byte is held back, so even the longest name is followed by a zero from the cleared
    // field.
    const QByteArray name = ToCp932(TruncateToCp932Bytes(form.Name, sizeof mode.dmFormName - 1));
    std::memcpy(mode.dmFormName, name.constData(), static_cast<size_t>(name.size()));
}

TPaperForm UserSizeForm()
{
    return TPaperForm{QStringLiteral("ユーザー定義サイズ"), DMPAPER_USER, 0, 0};
}

} // namespace vcl
