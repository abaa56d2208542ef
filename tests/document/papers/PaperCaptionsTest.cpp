/*
 * Tests the texts that name a paper by a printer's forms, using a printer made of a fixed list.
 * TStandInPrinter plays three roles at once: asked for its device mode or its forms, it hands out
 * itself, so the caption functions go from the configuration to the current paper identifier and
 * on to the form list without a real device. Each form is passed out wrapped in a
 * TStandInFormInfo. Sizes are in tenths of a millimetre, so 2100 by 2970 reads as 210 x 297mm.
 */
#include "controls/UMiscUtils.h"

#include "document/papers/UPaperCaptions.h"
#include "document/papers/UPaperInfo.h"

#include "platform/core/OleError.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TStandInForm {
    QString Name;
    int32_t Width;
    int32_t Height;
    int32_t ID;
};

// Holds its own copy of the form, so it stays valid whatever happens to the printer's list.
class TStandInFormInfo : public vcl::TInterfacedObject, public ImFormInfo {
public:
    explicit TStandInFormInfo(TStandInForm form) : FForm(std::move(form)) {}
    bool GetInterface(const vcl::TGUID& iid, void** out) override
    {
        return vcl::AnswerInterfaces<ImFormInfo>(this, iid, out) || TInterfacedObject::GetInterface(iid, out);
    }
    vcl::HRESULT GetName(QString& name) override
    {
        name = FForm.Name;
        return vcl::S_OK;
    }
    vcl::HRESULT GetSize(int32_t& width, int32_t& height) override
    {
        width = FForm.Width;
        height = FForm.Height;
        return vcl::S_OK;
    }
    vcl::HRESULT GetPaperID(int32_t& id) override
    {
        id = FForm.ID;
        return vcl::S_OK;
    }

private:
    TStandInForm FForm;
};

// A printer with fixed forms and a current paper identifier.
class TStandInPrinter : public vcl::TInterfacedObject,
                        public ImPrinterConfiguration,
                        public ImDeviceMode,
                        public ImPrinterForm {
public:
    TStandInPrinter(std::vector<TStandInForm> forms, int16_t paperID) : FForms(std::move(forms))
    {
        // The rest of the record stays zero, so the paper identifier is the one setting it
        // carries.
        FDevMode.dmPaperSize = paperID;
    }
    bool GetInterface(const vcl::TGUID& iid, void** out) override
    {
        return vcl::AnswerInterfaces<ImPrinterConfiguration, ImDeviceMode, ImPrinterForm>(this, iid, out)
            || TInterfacedObject::GetInterface(iid, out);
    }
    vcl::HRESULT GetDeviceMode(vcl::TIntf<ImDeviceMode>& deviceMode) override
    {
        // The interface is filled in even when the call is to fail, so the result code alone tells
        // the caller.
        deviceMode = vcl::TIntf<ImDeviceMode>(this);
        return FailDeviceMode ? vcl::E_FAIL : vcl::S_OK;
    }
    vcl::HRESULT GetPrinterForm(vcl::TIntf<ImPrinterForm>& forms) override
    {
        forms = vcl::TIntf<ImPrinterForm>(this);
        return vcl::S_OK;
    }
    vcl::HRESULT GetDevMode(vcl::DEVMODEA*& record) override
    {
        // Points into this object, so the record is valid only as long as the printer lives.
        record = &FDevMode;
        return vcl::S_OK;
    }
    // What the captions do not ask.
    vcl::HRESULT GetDeviceName(QString&) override { return vcl::E_NOTIMPL; }
    // These return a failure code, so a caption function that came to need one of them would meet
    // a failed call and not made-up data.
    vcl::HRESULT GetPortName(QString&) override { return vcl::E_NOTIMPL; }
    vcl::HRESULT GetPrinterHandle(vcl::HANDLE&) override { return vcl::E_NOTIMPL; }
    vcl::HRESULT RevertDeviceMode() override { return vcl::E_NOTIMPL; }
    vcl::HRESULT EditDeviceMode(vcl::HWND, bool&) override { return vcl::E_NOTIMPL; }
    vcl::HRESULT ApplyToPrinter() override { return vcl::E_NOTIMPL; }
    vcl::HRESULT ValidateDeviceMode() override { return vcl::E_NOTIMPL; }
    vcl::HRESULT AddUserForm(const QString&, int32_t, int32_t, bool&) override { return vcl::E_NOTIMPL; }
    vcl::HRESULT InvalidatePrinterForm() override { return vcl::E_NOTIMPL; }
    vcl::HRESULT GetDevModeA(vcl::DEVMODEA*&) override { return vcl::E_NOTIMPL; }
    vcl::HRESULT GetDevModeW(vcl::DEVMODEW*&) override { return vcl::E_NOTIMPL; }
    vcl::HRESULT SetFromHandle(vcl::HGLOBAL) override { return vcl::E_NOTIMPL; }
    vcl::HRESULT SetDevMode(const vcl::DEVMODEA*) override { return vcl::E_NOTIMPL; }
    vcl::HRESULT Assign(ImDeviceMode*) override { return vcl::E_NOTIMPL; }
    vcl::HRESULT GetGlobalHandle(vcl::HGLOBAL&) override { return vcl::E_NOTIMPL; }
    vcl::HRESULT GetForms(vcl::TIntf<ImInterfaceArray>&) override { return vcl::E_NOTIMPL; }
    vcl::HRESULT IndexOfName(const QString&, int&) override { return vcl::E_NOTIMPL; }
    vcl::HRESULT IndexOfNearSize(int32_t, int32_t, int&) override { return vcl::E_NOTIMPL; }
    vcl::HRESULT GetForm(int index, vcl::TIntf<ImFormInfo>& form) override
    {
        // at() throws std::out_of_range for a bad index, including the -1 of a search without a
        // match.
        form = vcl::TIntf<ImFormInfo>(new TStandInFormInfo(FForms.at(static_cast<size_t>(index))));
        return vcl::S_OK;
    }
    vcl::HRESULT IndexOfSize(int32_t width, int32_t height, int& index) override
    {
        return Find([&](const TStandInForm& f) { return f.Width == width && f.Height == height; }, index);
    }
    vcl::HRESULT IndexOfPaperID(int32_t id, int& index) override
    {
        return Find([&](const TStandInForm& f) { return f.ID == id; }, index);
    }
    vcl::HRESULT GetNames(QString& names) override
    {
        names.clear();
        // Each name is followed by a line break, the last one too, which the expected lists below
        // rely on.
        for (const TStandInForm& form : FForms)
            names += form.Name + QStringLiteral("\r\n");
        return vcl::S_OK;
    }

    // Set by a test to make GetDeviceMode return E_FAIL; the other calls go on working.
    bool FailDeviceMode = false;

private:
    template <class P>
    vcl::HRESULT Find(P matches, int& index)
    {
        // No match is reported as index -1 with S_OK, not as a failure. The first match wins, so
        // the order of the forms matters when two share a size.
        index = -1;
        for (size_t i = 0; i < FForms.size(); ++i)
            if (matches(FForms[i])) {
                index = static_cast<int>(i);
                break;
            }
        return vcl::S_OK;
    }

    std::vector<TStandInForm> FForms;
    vcl::DEVMODEA FDevMode{};
};

// The last two forms have the same size on purpose of the search: an exact look-up of 1000 by 1480
// stops at index 1, before the user-defined form.
const std::vector<TStandInForm> Forms = {
    {QStringLiteral("A4"), 2100, 2970, 9},
    {QStringLiteral("はがき"), 1000, 1480, 43},
    {QStringLiteral("ユーザー定義サイズ"), 1000, 1480, UserDefinedFormID},
};

} // namespace

TEST(PaperCaptions, ThePrintersCurrentFormNamesThePaperWhenItsSizeIsCloseEnough)
{
    struct TCase {
        int16_t PaperID;
        int32_t Width;
        int32_t Height;
        bool Landscape;
        QString Caption;
    };
    // The A4 form is 2100 wide: 2120 is 20 units off and still A4, while 2121 is 21 off and falls
    // back to the size text. In the user form's row the paper is 1005 wide but the caption says
    // 100, the form's width, not 100.5. A zero decimal is dropped, as in 297mm.
    const TCase cases[] = {
        {9, 2100, 2970, false, QStringLiteral("A4")},
        {9, 2120, 2950, false, QStringLiteral("A4")},            // within 2 mm
        {9, 2121, 2970, false, QStringLiteral("212.1 x 297mm")}, // beyond 2 mm: the paper's size
        {9, 2100, 2970, true, QStringLiteral("297 x 210mm")},    // a landscape paper's size is turned
        {UserDefinedFormID, 1005, 1480, false, QStringLiteral("100 x 148mm")}, // the user form's own size
        {70, 910, 550, false, QStringLiteral("91 x 55mm")},      // no form of that identifier
    };
    for (const TCase& c : cases) {
        // The current paper identifier is fixed at construction, so each case gets a printer of
        // its own.
        const vcl::TIntf<TStandInPrinter> printer(new TStandInPrinter(Forms, c.PaperID));
        TMatrixPaperInfo paper(nullptr);
        paper.SetWidth(c.Width);
        paper.SetHeight(c.Height);
        // Comes after the size, because on a landscape paper SetWidth and SetHeight work on the
        // turned sides.
        paper.SetLandscape(c.Landscape);
        EXPECT_EQ(GetPrinterPaperCaption(*printer, paper), c.Caption) << c.PaperID << " " << c.Width;
    }
}

TEST(PaperCaptions, AFormOfExactlyThePapersSizeNamesIt)
{
    const vcl::TIntf<TStandInPrinter> printer(new TStandInPrinter(Forms, 9));
    TMatrixPaperInfo paper(nullptr);
    paper.SetWidth(1000);
    paper.SetHeight(1480);
    // The printer's current paper is A4, yet the answer follows the paper's size.
    EXPECT_EQ(GetPaperFormCaption(*printer, paper), QStringLiteral("はがき"));
    // One unit off, 0.1 mm, is enough to lose the name; the 2 mm allowance of
    // GetPrinterPaperCaption does not apply here.
    paper.SetWidth(1001);
    EXPECT_EQ(GetPaperFormCaption(*printer, paper), QStringLiteral("100.1 x 148mm"));

    // The user-defined form never names a paper.
    const vcl::TIntf<TStandInPrinter> userOnly(
        new TStandInPrinter({{QStringLiteral("ユーザー定義サイズ"), 1001, 1480, UserDefinedFormID}}, 9));
    EXPECT_EQ(GetPaperFormCaption(*userOnly, paper), QStringLiteral("100.1 x 148mm"));
}

TEST(PaperCaptions, AFailingPrinterCallRaises)
{
    const vcl::TIntf<TStandInPrinter> printer(new TStandInPrinter(Forms, 9));
    // Reachable because the pointer is typed on the class and not on one of its interfaces.
    printer->FailDeviceMode = true;
    TMatrixPaperInfo paper(nullptr);
    EXPECT_THROW(GetPrinterPaperCaption(*printer, paper), vcl::EOleSysError);
}

TEST(PaperCaptions, TheFormNamesShowTheUserDefinedFormsSize)
{
    const vcl::TIntf<TStandInPrinter> printer(new TStandInPrinter(Forms, 9));
    // The user-defined form is listed with its size in place of its stored name; the others pass
    // unchanged.
    EXPECT_EQ(GetPrinterFormNames(*printer),
              QStringLiteral("A4\r\nはがき\r\nユーザー定義(100 x 148mm)\r\n"));
    const vcl::TIntf<TStandInPrinter> withoutUserForm(
        new TStandInPrinter({Forms[0], Forms[1]}, 9));
    EXPECT_EQ(GetPrinterFormNames(*withoutUserForm), QStringLiteral("A4\r\nはがき\r\n"));
}
