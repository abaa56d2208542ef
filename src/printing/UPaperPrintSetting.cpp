/*
 * Fits a printer's working device mode to a paper, in an order that depends on the maker interface
 * that answers. With Canon the cartridge is kept, then come paper size, media, quality and source;
 * otherwise an Epson source is set before the paper size and the Epson media after it. Without
 * either interface just the paper size is set. The steps pass their results on through the
 * configuration's working device mode, and the media is looked up in the ini lines given at
 * creation.
 */
#include "printing/UPaperPrintSetting.h"

#include "document/papers/UPaperInfo.h"
#include "foundation/UInterfacedObject.h"
#include "platform/core/OleError.h"
#include "platform/text/Format.h"
#include "platform/text/IniFiles.h"
#include "printing/GuardedResults.h"
#include "printing/UCanonExtDDI.h"
#include "printing/UEpsonEPDI.h"
#include "printing/UmPrinterConfiguration.h"

#include <QByteArray>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace vcl;

// Standard names of sizes without a driver form: "WxH=name" in 0.1 mm.
const QString StandardSizes = QStringLiteral(
    "2970x4200=A3\r\n2100x2970=A4\r\n1480x2100=A5\r\n1050x1480=A6\r\n2570x3640=B4\r\n1820x2570=B5\r\n1280x1820=B6\r\n");

// Matches the exact size in the given order: 2100 and 2970 make the key "2100x2970=" and return
// "A4", while 2970 and 2100 find nothing. The closing "=" keeps a shorter height from matching the
// start of a longer one.
QString StandardSizeName(int32_t width, int32_t height)
{
    const QString key = QStringLiteral("%1x%2=").arg(width).arg(height);
    for (const QString& line : StandardSizes.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        if (line.startsWith(key))
            return line.mid(key.size());
    return QString();
}

bool Contains(const std::vector<int>& values, int value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

class TPaperPrintSetting : public TInterfacedObjectEx, public ImPaperPrintSetting {
    VCL_CLASS(TPaperPrintSetting, TInterfacedObjectEx)

    TPaperPrintSetting(const TStrings& lines, uint8_t makerMask) : FMakerMask(makerMask)
    {
        SetAutoFree(true);
        FIni.SetStrings(lines);
    }

    bool GetInterface(const TGUID& iid, void** out) override
    {
        return AnswerInterfaces<ImPaperPrintSetting>(this, iid, out) || inherited::GetInterface(iid, out);
    }

    HRESULT ApplyPaperPrintSetting(ImPrinterConfiguration* configuration, const TPaperInfo& paper,
                                   const QString& defaultKeyPart) override
    {
        TPrintSettingData data;
        InitPrintSettingData(data, paper);
        // Has to follow InitPrintSettingData, which resets the whole structure. The four flags
        // stay false on this route, so an Epson printer is offered source 7 and Canon item 21 gets
        // 0.
        data.DefaultKeyPart = defaultKeyPart;
        return ApplyPrintSetting(configuration, data);
    }

    HRESULT ApplyPrintSetting(ImPrinterConfiguration* configuration, const TPrintSettingData& data) override
    {
        return GuardedResult([&] { Apply(*configuration, data); });
    }

protected:
    bool DeclaresOwnInterfaces() const override { return true; }

private:
    void Apply(ImPrinterConfiguration& configuration, const TPrintSettingData& data)
    {
        if (!(FMakerMask & LeaveOutCanon)) {
            const TIntf<ImCanonExtDDI> canon = CreateCanonExtDDI(&configuration);
            bool available = false;
            OleCheck(canon->IsAvailable(available));
            if (available) {
                int cartridge = 0;
                // Item 3 is read before UpdateDevMode and written back after it, so the cartridge
                // choice outlasts the update.
                OleCheck(canon->GetItemValue(3, cartridge));
                OleCheck(canon->UpdateDevMode());
                bool done = false;
                OleCheck(canon->SetItemValue(3, cartridge, true, done));
                ApplyPaperSize(configuration, data);
                ApplyCanonMedia(configuration, *canon, data);
                // A Canon printer is finished here; the Epson steps must not run on top of it.
                return;
            }
        }
        TIntf<ImEpsonEPDI> epson;
        if (!(FMakerMask & LeaveOutEpson))
            epson = CreateEpsonEPDI(&configuration);
        // The source goes first because ApplyPaperSize copies the working mode and hands its
        // default source on together with the new size.
        if (epson)
            ApplyEpsonSource(configuration, *epson, data);
        ApplyPaperSize(configuration, data);
        if (epson)
            ApplyEpsonMedia(configuration, *epson, data);
    }

    static TIntf<ImDeviceMode> WorkingOf(ImPrinterConfiguration& configuration)
    {
        TIntf<ImDeviceMode> deviceMode;
        OleCheck(configuration.GetDeviceMode(deviceMode));
        return deviceMode;
    }

    // Returns the driver's paper ID for the form nearest the size, or -1 when no form is near
    // enough. Width and height are not swapped here; the caller asks a second time for the turned
    // sheet.
    static int PaperIDFor(ImPrinterConfiguration& configuration, int32_t width, int32_t height)
    {
        TIntf<ImPrinterForm> forms;
        OleCheck(configuration.GetPrinterForm(forms));
        int index = -1;
        OleCheck(forms->IndexOfNearSize(width, height, index));
        if (index < 0)
            return -1;
        TIntf<ImFormInfo> form;
        OleCheck(forms->GetForm(index, form));
        int32_t id = -1;
        OleCheck(form->GetPaperID(id));
        return id;
    }

    static void ApplyPaperSize(ImPrinterConfiguration& configuration, const TPrintSettingData& data)
    {
        const TIntf<ImDeviceMode> working = WorkingOf(configuration);
        DEVMODEA* current = nullptr;
        OleCheck(working->GetDevModeA(current));
        // Works on a copy that includes the driver's private data after the public structure, so
        // the early return below leaves the working mode untouched.
        QByteArray copy(reinterpret_cast<const char*>(current), current->dmSize + current->dmDriverExtra);
        auto* mode = reinterpret_cast<DEVMODEA*>(copy.data());
        // Replaces the field mask instead of adding to it, so that only the values set in this
        // method are declared as changed.
        mode->dmFields = DM_ORIENTATION;
        mode->dmOrientation = data.Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;

        int id = PaperIDFor(configuration, data.Width, data.Height);
        if (id < 0) {
            // A form may exist only for the turned sheet. For a portrait paper of 2100 x 2970 with
            // just a 2970 x 2100 form, the second lookup finds it and the orientation becomes
            // landscape to make up for the swap.
            id = PaperIDFor(configuration, data.Height, data.Width);
            if (id >= 0)
                mode->dmOrientation = data.Landscape ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE;
        }
        if (id < 0) {
            const QString standard = StandardSizeName(data.Width, data.Height);
            // A paper of 2100 x 2970 is named "A4(210 x 297mm)", one of 1000 x 1480 is named "100
            // x 148mm".
            const QString name = standard.isEmpty()
                                     ? Format(QStringLiteral("%g x %gmm"), {data.Width / 10.0, data.Height / 10.0})
                                     : Format(QStringLiteral("%s(%g x %gmm)"), {standard, data.Width / 10.0, data.Height / 10.0});
            bool added = false;
            OleCheck(configuration.AddUserForm(name, data.Width, data.Height, added));
            // AddUserForm tells only whether the form was added, so its ID has to be looked up
            // again.
            if (added)
                id = PaperIDFor(configuration, data.Width, data.Height);
        }
        // The value itself comes with the copy; only its flag is set here.
        mode->dmFields |= DM_DEFAULTSOURCE;
        // Without a form ID, or with the user-defined one, the size must be given as numbers. A
        // printer that lists no DMPAPER_USER form cannot take them, and its mode is left as it
        // was.
        if (id < 0 || id == DMPAPER_USER) {
            TIntf<ImPrinterForm> forms;
            OleCheck(configuration.GetPrinterForm(forms));
            int userForm = -1;
            OleCheck(forms->IndexOfPaperID(DMPAPER_USER, userForm));
            if (userForm < 0)
                return;
            mode->dmPaperSize = DMPAPER_USER;
            mode->dmPaperWidth = static_cast<int16_t>(data.Width);
            mode->dmPaperLength = static_cast<int16_t>(data.Height);
            mode->dmFields |= DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
        } else {
            mode->dmPaperSize = static_cast<int16_t>(id);
            mode->dmFields |= DM_PAPERSIZE;
        }
        OleCheck(working->SetDevMode(mode));
        OleCheck(configuration.ValidateDeviceMode());
    }

    // The media of the ini sections for the maker: the first supported value of the tries.
    bool ApplyMedia(ImPrinterConfiguration& configuration, const QString& maker, const std::vector<int>& supported,
                    const TPrintSettingData& data, const std::function<void(int)>& set, bool tryMedia337)
    {
        QString device;
        OleCheck(configuration.GetDeviceName(device));
        const QString driver = UmPrinterConfiguration::GetPrinterDriverName(device);
        const QString group = FIni.ReadString(maker + QStringLiteral(".PrinterGroup"), driver, QString());
        // Looks KEY up in the sections PREFIX0 to PREFIX9, turns the media name found into a
        // number through the maker's ".Paper.ID" section and sets the first number the printer
        // supports. An unknown or unsupported media moves on to the next section, but a section
        // without the key ends the search, so the numbering must have no gaps.
        const auto attempt = [&](const QString& prefix, const QString& key) {
            for (int n = 0; n <= 9; ++n) {
                const QString media = FIni.ReadString(prefix + QString::number(n), key, QString());
                if (media.isEmpty())
                    return false;
                const int value = FIni.ReadInteger(maker + QStringLiteral(".Paper.ID"), media, -1);
                if (value != -1 && Contains(supported, value)) {
                    set(value);
                    return true;
                }
            }
            return false;
        };
        const QString paperPrefix = maker + QStringLiteral(".Paper.");
        // Goes from the most specific sections to the most general: those of the driver, of its
        // printer group, then of the maker. The first hit ends the search.
        if (attempt(maker + u'.' + driver + QStringLiteral(".Paper."), data.PaperName)
            || attempt(maker + u'.' + group + QStringLiteral(".Paper."), data.PaperName)
            || attempt(paperPrefix, data.PaperName))
            return true;
        // Tried after the paper's own entries and before the defaults, and only for Epson, whose
        // caller passes true.
        if (tryMedia337 && data.Media337 && Contains(supported, 337)) {
            set(337);
            return true;
        }
        // A key part of "X" asks for "@@Xdefault" first and then for "@@default".
        return attempt(paperPrefix, QStringLiteral("@@") + data.DefaultKeyPart + QStringLiteral("default"))
               || attempt(paperPrefix, QStringLiteral("@@default"));
    }

    void ApplyCanonMedia(ImPrinterConfiguration& configuration, ImCanonExtDDI& canon, const TPrintSettingData& data)
    {
        std::vector<int> media;
        OleCheck(canon.GetItemValues(4, media));
        // The result is not needed: when no media fits, the printer keeps the one it has.
        ApplyMedia(configuration, QStringLiteral("Canon"), media, data, [&](int value) {
            bool done = false;
            OleCheck(canon.SetItemValue(4, value, true, done));
        }, false);
        // Takes the first of the three qualities that the driver accepts.
        for (int quality : {1, 2, 3}) {
            bool done = false;
            OleCheck(canon.SetItemValue(5, quality, true, done));
            if (done)
                break;
        }
        int count = 0;
        OleCheck(canon.GetItemCount(21, count));
        // Item 21 is written only when it offers exactly two values. It becomes 1 for the
        // alternate source without Source256, else 0.
        if (count == 2) {
            bool done = false;
            OleCheck(canon.SetItemValue(21, data.AlternateSource && !data.Source256 ? 1 : 0, true, done));
        }
    }

    // The callers skip their step when the level is below 1.
    static int Level(ImEpsonEPDI& epson, int item)
    {
        int level = -1;
        OleCheck(epson.GetCommandLevel(item, level));
        return level;
    }

    void ApplyEpsonMedia(ImPrinterConfiguration& configuration, ImEpsonEPDI& epson, const TPrintSettingData& data)
    {
        if (Level(epson, 70) < 1)
            return;
        std::vector<int> media;
        OleCheck(epson.GetMediaRange(media));
        ApplyMedia(configuration, QStringLiteral("Epson"), media, data, [&](int value) {
            // Each supported media is sent with the same three other quality values, and
            // ApplyDevMode follows to carry the setting over.
            OleCheck(epson.SetQualitySetting(TEpsonQualitySetting{1, 1, static_cast<uint16_t>(value), 2}));
            OleCheck(epson.ApplyDevMode());
        }, true);
    }

    static void ApplyEpsonSource(ImPrinterConfiguration& configuration, ImEpsonEPDI& epson, const TPrintSettingData& data)
    {
        if (Level(epson, 40) < 1)
            return;
        std::vector<int> range;
        OleCheck(epson.GetSourceRange(range));
        // The order of the candidates decides, not that of the range: with 7 and 258 in the range,
        // {259, 258, 7} gives 258.
        const auto firstOf = [&](std::initializer_list<int> candidates) {
            for (int candidate : candidates)
                if (Contains(range, candidate))
                    return candidate;
            return -1;
        };
        int source = -1;
        // The flags are ranked: Source256 wins over IsDirectPrint, which wins over Media337.
        if (data.Source256) {
            source = data.AlternateSource ? firstOf({257, 256}) : firstOf({256});
        } else if (data.IsDirectPrint) {
            // Taken without a look at the range, unlike the sources in the other branches.
            source = 4;
        } else if (data.Media337) {
            TEpsonQualitySetting setting;
            OleCheck(epson.GetQualitySetting(setting));
            // Only the media type is changed and the rest of the setting goes back as read;
            // nothing is written when it is 337 already.
            if (setting.MediaType != 337) {
                setting.MediaType = 337;
                OleCheck(epson.SetQualitySetting(setting));
                OleCheck(epson.ApplyDevMode());
            }
            source = data.AlternateSource ? firstOf({268, 267}) : firstOf({267});
        } else {
            source = data.AlternateSource ? firstOf({259, 258, 7}) : firstOf({7});
        }
        // None of the candidates is offered, so the current source stays.
        if (source < 0)
            return;
        const TIntf<ImDeviceMode> working = WorkingOf(configuration);
        // No SetDevMode follows here: the change is written through the pointer, which must lead
        // to the working mode itself, and then validated.
        DEVMODEA* mode = nullptr;
        OleCheck(working->GetDevModeA(mode));
        mode->dmDefaultSource = static_cast<int16_t>(source);
        mode->dmFields = DM_DEFAULTSOURCE;
        OleCheck(configuration.ValidateDeviceMode());
        if (source == 257) {
            // Source 257 also needs bit 4 in the item 205 record, read after reopening the
            // interface. The other bits are kept: a value of 3 becomes 7, while 6 has the bit
            // already and is not written.
            OleCheck(epson.Reopen());
            TEpsonItemRecord record;
            OleCheck(epson.GetItem205Record(record));
            if (!(record.Value & 4)) {
                record.Value |= 4;
                OleCheck(epson.SetItem205Record(record));
                OleCheck(epson.ApplyDevMode());
            }
        }
    }

    // A mask of 0 tries both makers, Canon first; 3 leaves both out, so that only the paper size
    // is applied.
    uint8_t FMakerMask;
    TMemIniFile FIni;
};

VCL_DEFINE_CLASS(TPaperPrintSetting, "TPaperPrintSetting")

} // namespace

void InitPrintSettingData(TPrintSettingData& data, const TPaperInfo& paper)
{
    data = TPrintSettingData{};
    data.Width = paper.StoredWidth();
    data.Height = paper.StoredHeight();
    data.Landscape = paper.Landscape();
    data.PaperName = paper.PaperName();
}

vcl::TIntf<ImPaperPrintSetting> CreatePaperPrintSetting(const vcl::TStrings& lines, uint8_t makerMask)
{
    return vcl::TIntf<ImPaperPrintSetting>(new TPaperPrintSetting(lines, makerMask));
}
