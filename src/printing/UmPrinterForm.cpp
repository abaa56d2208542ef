/*
 * Wraps the printer's form records in interface entries and offers look-ups over them. Each
 * look-up hands Search a function giving the difference between a form and the wanted key; Search
 * packs it into a finder and passes that to the array's linear search, where 0 means a match. The
 * forms are read once in the constructor, in the order ReadPrinterForms returns them, so a later
 * change of the device mode needs a new object.
 */
#include "printing/UmPrinterForm.h"

#include "foundation/UInterfacedObject.h"
#include "printing/GuardedResults.h"
#include "printing/PrinterFormReading.h"

#include "platform/core/OleError.h"

#include <cstdlib>

#include <functional>

namespace UmPrinterForm {

namespace {

// How far (0.1 mm) a near size may differ in each direction.
constexpr int32_t NearSizeTolerance = 20;

class TFormInfo : public TInterfacedObjectEx, public ImFormInfo {
    VCL_CLASS(TFormInfo, TInterfacedObjectEx)

    explicit TFormInfo(TPrinterFormRecord record) : FRecord(std::move(record)) { SetAutoFree(true); }

    bool GetInterface(const vcl::TGUID& iid, void** out) override
    {
        return vcl::AnswerInterfaces<ImFormInfo>(this, iid, out) || inherited::GetInterface(iid, out);
    }
    vcl::HRESULT GetName(QString& name) override
    {
        name = FRecord.Name;
        return vcl::S_OK;
    }
    vcl::HRESULT GetSize(int32_t& width, int32_t& height) override
    {
        width = FRecord.Width;
        height = FRecord.Height;
        return vcl::S_OK;
    }
    vcl::HRESULT GetPaperID(int32_t& id) override
    {
        id = FRecord.PaperID;
        return vcl::S_OK;
    }

protected:
    bool DeclaresOwnInterfaces() const override { return true; }

private:
    TPrinterFormRecord FRecord;
};

// A finder holding its key: the difference of a form entry from it, 0 for a match.
class TFormFinder : public TInterfacedObjectEx, public ImInterfaceFinder {
    VCL_CLASS(TFormFinder, TInterfacedObjectEx)

    explicit TFormFinder(std::function<int32_t(ImFormInfo&)> difference) : FDifference(std::move(difference))
    {
        SetAutoFree(true);
    }

    bool GetInterface(const vcl::TGUID& iid, void** out) override
    {
        return vcl::AnswerInterfaces<ImInterfaceFinder>(this, iid, out) || inherited::GetInterface(iid, out);
    }
    vcl::HRESULT Match(vcl::IUnknown* item, int32_t& result) override
    {
        // 1 stands for no match, so an item that is no form, or a difference function that raises,
        // does not pass for a hit.
        result = 1;
        const vcl::TIntf<ImFormInfo> form = vcl::Supports<ImFormInfo>(item);
        if (!form)
            return vcl::E_NOINTERFACE;
        return GuardedResult([&] { result = FDifference(*form); });
    }

protected:
    bool DeclaresOwnInterfaces() const override { return true; }

private:
    std::function<int32_t(ImFormInfo&)> FDifference;
};

// Compares the width first and the height only when the width fits; a difference within the
// tolerance counts as 0. With tolerance 20, a form of 2100 x 2970 matches 2110 x 2990 (-10 and -20
// both become 0), but 2110 x 2991 gives -21.
int32_t SizeDifference(ImFormInfo& form, int32_t width, int32_t height, int32_t tolerance)
{
    int32_t formWidth = 0;
    int32_t formHeight = 0;
    vcl::OleCheck(form.GetSize(formWidth, formHeight));
    const auto within = [tolerance](int32_t difference) { return std::abs(difference) <= tolerance ? 0 : difference; };
    const int32_t widthDifference = within(formWidth - width);
    return widthDifference != 0 ? widthDifference : within(formHeight - height);
}

class TPrinterForm : public TInterfacedObjectEx, public ImPrinterForm {
    VCL_CLASS(TPrinterForm, TInterfacedObjectEx)

    TPrinterForm(const QString& deviceName, const QString& portName, const vcl::DEVMODEA* mode)
        : FForms(CreateInterfaceArray())
    {
        SetAutoFree(true);
        for (TPrinterFormRecord& record : ReadPrinterForms(deviceName, portName, mode)) {
            int32_t index = 0;
            vcl::OleCheck(FForms->Add(vcl::TIntf<ImFormInfo>(new TFormInfo(std::move(record))).Get(), index));
        }
    }

    bool GetInterface(const vcl::TGUID& iid, void** out) override
    {
        return vcl::AnswerInterfaces<ImPrinterForm>(this, iid, out) || inherited::GetInterface(iid, out);
    }

    vcl::HRESULT GetForm(int index, vcl::TIntf<ImFormInfo>& form) override
    {
        // form is cleared first, so each failing return below leaves it null.
        form = nullptr;
        int32_t count = 0;
        FForms->GetCount(count);
        if (index < 0 || index >= count)
            return vcl::E_INVALIDARG;
        vcl::TIntf<vcl::IUnknown> item;
        const vcl::HRESULT result = FForms->GetItem(index, item);
        if (vcl::FAILED(result))
            return result;
        form = vcl::Supports<ImFormInfo>(item);
        return form ? vcl::S_OK : vcl::E_NOINTERFACE;
    }
    vcl::HRESULT GetForms(vcl::TIntf<ImInterfaceArray>& forms) override
    {
        // Hands out the array itself, so changes a caller makes to it would also change the
        // indexes of the look-ups.
        forms = FForms;
        return vcl::S_OK;
    }
    vcl::HRESULT IndexOfName(const QString& name, int& index) override
    {
        return Search(index, [name](ImFormInfo& form) {
            QString formName;
            vcl::OleCheck(form.GetName(formName));
            // QString::compare gives 0 for equal text, which is what the finder takes as a match;
            // case is ignored, so "a4" finds "A4".
            return static_cast<int32_t>(QString::compare(formName, name, Qt::CaseInsensitive));
        });
    }
    vcl::HRESULT IndexOfSize(int32_t width, int32_t height, int& index) override
    {
        return Search(index, [=](ImFormInfo& form) { return SizeDifference(form, width, height, 0); });
    }
    vcl::HRESULT IndexOfNearSize(int32_t width, int32_t height, int& index) override
    {
        // An exact form wins even when a near one stands before it: with 2090 x 2970 at index 0
        // and 2100 x 2970 at index 1, a search for 2100 x 2970 gives 1. The near search runs only
        // after an exact one that succeeded without a hit.
        const vcl::HRESULT result = IndexOfSize(width, height, index);
        if (vcl::FAILED(result) || index >= 0)
            return result;
        return Search(index, [=](ImFormInfo& form) { return SizeDifference(form, width, height, NearSizeTolerance); });
    }
    vcl::HRESULT IndexOfPaperID(int32_t id, int& index) override
    {
        return Search(index, [id](ImFormInfo& form) {
            int32_t formID = 0;
            vcl::OleCheck(form.GetPaperID(formID));
            return formID - id;
        });
    }
    vcl::HRESULT GetNames(QString& names) override
    {
        // Each name, the last one included, is followed by CR LF. When a form fails, the names
        // gathered before it stay in names.
        names.clear();
        return GuardedResult([&] {
            int32_t count = 0;
            vcl::OleCheck(FForms->GetCount(count));
            for (int i = 0; i < count; ++i) {
                vcl::TIntf<ImFormInfo> form;
                vcl::OleCheck(GetForm(i, form));
                QString name;
                vcl::OleCheck(form->GetName(name));
                names += name + QStringLiteral("\r\n");
            }
        });
    }

protected:
    bool DeclaresOwnInterfaces() const override { return true; }

private:
    vcl::HRESULT Search(int& index, std::function<int32_t(ImFormInfo&)> difference)
    {
        index = -1;
        const vcl::TIntf<ImInterfaceFinder> finder(new TFormFinder(std::move(difference)));
        // found starts at -1, so a search that sets nothing reports no form.
        int32_t found = -1;
        const vcl::HRESULT result = FForms->FindLinear(finder.Get(), found);
        index = found;
        return result;
    }

    vcl::TIntf<ImInterfaceArray> FForms;
};

VCL_DEFINE_CLASS(TFormInfo, "TFormInfo")
VCL_DEFINE_CLASS(TFormFinder, "TFormFinder")
VCL_DEFINE_CLASS(TPrinterForm, "TPrinterForm")

} // namespace

vcl::TIntf<ImPrinterForm> CreatePrinterForm(const QString& deviceName, const QString& portName,
                                            ImDeviceMode* deviceMode)
{
    // mode points into the device mode object and is used only while the constructor reads the
    // forms; without a device mode ReadPrinterForms gets null.
    vcl::DEVMODEA* mode = nullptr;
    if (deviceMode)
        vcl::OleCheck(deviceMode->GetDevModeA(mode));
    return vcl::TIntf<ImPrinterForm>(new TPrinterForm(deviceName, portName, mode));
}

} // namespace UmPrinterForm
