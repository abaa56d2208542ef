/*
 * Chooses the text that names a paper, either from a printer's list of forms or as a plain size.
 * Both functions look up one form, by the printer's current paper identifier or by exact size, and
 * fall back to PaperSizeCaption when no usable form turns up. Each printer call goes through
 * OleCheck, so a failure leaves by exception instead of producing a caption.
 */
#include "document/papers/UPaperCaptions.h"

#include "document/papers/UPaperInfo.h"

#include "platform/core/OleError.h"

#include <cstdlib>

namespace {

// How far (0.1 mm) a form may differ from the paper and still stand for it.
constexpr int32_t FormTolerance = 20;

// Both callers test the index for a negative value first, since a failing GetForm raises here.
vcl::TIntf<ImFormInfo> FormAt(ImPrinterForm& forms, int index)
{
    vcl::TIntf<ImFormInfo> form;
    vcl::OleCheck(forms.GetForm(index, form));
    return form;
}

} // namespace

QString GetPrinterPaperCaption(ImPrinterConfiguration& configuration, const TPaperInfo& paper)
{
    vcl::TIntf<ImDeviceMode> deviceMode;
    vcl::OleCheck(configuration.GetDeviceMode(deviceMode));
    vcl::DEVMODEA* record = nullptr;
    vcl::OleCheck(deviceMode->GetDevMode(record));
    vcl::TIntf<ImPrinterForm> forms;
    vcl::OleCheck(configuration.GetPrinterForm(forms));
    int index = -1;
    vcl::OleCheck(forms->IndexOfPaperID(record->dmPaperSize, index));
    if (index < 0)
        return PaperSizeCaption(paper.GetWidth(), paper.GetHeight());

    const vcl::TIntf<ImFormInfo> form = FormAt(*forms, index);
    int32_t width = 0;
    int32_t height = 0;
    vcl::OleCheck(form->GetSize(width, height));
    // A difference of exactly 20 still passes: for a paper 2100 wide, a form of 2120 is accepted
    // and one of 2121 is not.
    if (std::abs(width - paper.GetWidth()) > FormTolerance || std::abs(height - paper.GetHeight()) > FormTolerance)
        return PaperSizeCaption(paper.GetWidth(), paper.GetHeight());
    int32_t id = 0;
    vcl::OleCheck(form->GetPaperID(id));
    if (id == UserDefinedFormID)
        return PaperSizeCaption(width, height);
    QString name;
    vcl::OleCheck(form->GetName(name));
    return name;
}

QString GetPaperFormCaption(ImPrinterForm& forms, const TPaperInfo& paper)
{
    int index = -1;
    // The size asked for is the size as used, so a landscape paper stored as 2100 x 2970 looks for
    // a form of 2970 x 2100.
    vcl::OleCheck(forms.IndexOfSize(paper.GetWidth(), paper.GetHeight(), index));
    if (index >= 0) {
        const vcl::TIntf<ImFormInfo> form = FormAt(forms, index);
        int32_t id = 0;
        vcl::OleCheck(form->GetPaperID(id));
        if (id != UserDefinedFormID) {
            QString name;
            vcl::OleCheck(form->GetName(name));
            return name;
        }
    }
    return PaperSizeCaption(paper.GetWidth(), paper.GetHeight());
}
