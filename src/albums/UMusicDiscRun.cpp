/*
 * Runs music-data plug-ins behind a modal wait window, one function importing from several sources
 * and the other registering one album. Both send parameters as XML text, ask CheckParams first,
 * and go on only when the plug-in agrees. After that the path leads to Finish, whether the work
 * succeeded, failed or was cancelled, because Finish closes what the calls began. A failing call
 * becomes an exception; the failure that came first is the one the caller sees, and later ones are
 * only logged.
 */
#include "albums/UMusicDiscRun.h"

#include "albums/FWait.h"

#include "foundation/UAppFrame.h"
#include "foundation/UModalPopup.h"
#include "foundation/UVarnockComponentClient.h"

#include "platform/ui/ProgressBar.h"

#include <exception>

namespace {

const QString CheckingStatus = QStringLiteral("設定の確認中です");

// The member order matters: Wait refers to the form that Popup creates, and Status is built on
// Wait. Destruction runs backwards, so this reference to the status host is dropped before the
// popup goes.
struct TWaitWindow {
    TModalPopup Popup{TfrmWait::StaticClassInfo(), vcl::crHourGlass, nullptr};
    TfrmWait& Wait = static_cast<TfrmWait&>(*Popup.Form());
    vq::TComPtr<vq::ImStatusHost> Status{new TmStatusHost(&Wait)};

    explicit TWaitWindow(const QString& step)
    {
        Wait.SetPlugin(step);
        Wait.SetStatus(CheckingStatus);
    }
};

// Two kinds of no are kept apart: a failing result raises through CheckMusicPluginCall, while a
// plug-in that answers 0 gives false. The text stays in a local because utf16() points into it for
// the length of the call.
template <class I>
bool CheckParameters(I& plugin, const TMusicDiscSource& source, const QString& drive, ImXMLIniSection* album)
{
    const QString parameters = MusicDocumentText(*MusicDiscParameters(source, drive, album));
    int32_t ok = 0;
    CheckMusicPluginCall(plugin.CheckParams(reinterpret_cast<const char16_t*>(parameters.utf16()), &ok), source.Text());
    return ok != 0;
}

// Finish on each importer; the first failure is raised after all were asked.
void FinishAll(const TMusicDataImporters& importers, const std::vector<const TMusicDiscSource*>& sources)
{
    // Only the first failure is kept. With three sources of which the second and third fail, all
    // three are asked and the second one's error is raised. An importer with two listed sources
    // gets Finish twice.
    std::exception_ptr first;
    for (const TMusicDiscSource* source : sources) {
        try {
            CheckMusicPluginCall(importers[size_t(source->PluginIndex)]->Finish(), source->Text());
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

} // namespace

bool RunMusicDiscImport(const TMusicDataImporters& importers, const std::vector<TMusicDiscSource>& sources,
                        const std::vector<bool>& checked, const QString& drive,
                        const std::function<void(ImXMLIniSection& result)>& addResult)
{
    // Lives outside the window's block, so that the message below appears once the wait window is
    // gone.
    QString refused;
    {
        TWaitWindow window(QStringLiteral("読み込み準備中"));
        std::vector<const TMusicDiscSource*> chosen;
        for (size_t i = 0; i < sources.size(); ++i)
            if (checked[i])
                chosen.push_back(&sources[i]);
        // All checks come before the first import, so a refusal by the last source leaves nothing
        // half imported.
        for (const TMusicDiscSource* source : chosen) {
            if (!CheckParameters(*importers[size_t(source->PluginIndex)].Get(), *source, drive, nullptr)) {
                refused = source->Text();
                break;
            }
        }
        if (refused.isEmpty()) {
            // The cancel handler captures this variable by reference and so reaches whichever
            // importer is at work at that moment; null means there is none to cancel.
            vq::ImMusicDataImporter* running = nullptr;
            window.Wait.OnCancel = [&running] {
                if (running)
                    running->Cancel();
            };
            // The bar counts unchecked sources too. With four sources and the first and third
            // checked, it goes to 1, then to 3 of 4.
            window.Wait.pbProgress->SetMax(int(sources.size()));
            std::vector<const TMusicDiscSource*> ran;
            for (size_t i = 0; i < sources.size() && !window.Wait.Cancelled(); ++i) {
                if (!checked[i])
                    continue;
                const TMusicDiscSource& source = sources[i];
                window.Wait.SetPlugin(source.Text());
                running = importers[size_t(source.PluginIndex)].Get();
                // Noted before the call, so that a source failing in ImportData gets its Finish
                // too.
                ran.push_back(&source);
                try {
                    const QString parameters = MusicDocumentText(*MusicDiscParameters(source, drive));
                    vq::BSTR result = nullptr;
                    const vq::HRESULT code = running->ImportData(reinterpret_cast<const char16_t*>(parameters.utf16()),
                                                                 window.Status.Get(), &result);
                    // The returned string is taken over before the code is checked, since the
                    // check may throw.
                    const QString text = TakeBoundaryString(result);
                    CheckMusicPluginCall(code, source.Text(), window.Wait.LastStatus());
                    // The document is a temporary: the section handed to addResult is held for it
                    // only until the callback returns.
                    addResult(*ReadMusicDocument(text, source.Text()));
                } catch (...) {
                    // From here a cancel no longer reaches the importer that failed.
                    running = nullptr;
                    const std::exception_ptr failure = std::current_exception();
                    try {
                        FinishAll(importers, ran);
                    } catch (const std::exception& e) {
                        qWarning("Finishing the importers after a failure failed too: %s", e.what());
                    }
                    std::rethrow_exception(failure);
                }
                running = nullptr;
                window.Wait.pbProgress->SetPosition(int(i) + 1);
            }
            // Goes over the chosen sources, not the ones that ran, so those skipped by a cancel
            // are finished as well.
            FinishAll(importers, chosen);
        }
    }
    if (refused.isEmpty())
        return true;
    InformMessage(QStringLiteral("「%1」では曲名データを取得できません。設定を確認してください").arg(refused));
    return false;
}

bool RunMusicDiscExport(const TMusicDataExporters& exporters, const std::vector<TMusicDiscSource>& sources,
                        int selected, const QString& drive, ImXMLIniSection& album)
{
    // A selected index or plug-in index out of range throws here, before the window opens.
    const TMusicDiscSource& source = sources.at(size_t(selected));
    vq::ImMusicDataExporter& exporter = *exporters.at(size_t(source.PluginIndex)).Get();
    TWaitWindow window(QStringLiteral("登録準備中"));
    if (!CheckParameters(exporter, source, drive, &album))
        return false;
    bool succeeded = false;
    try {
        window.Wait.pbProgress->SetMax(int(sources.size()));
        // Only the selected source does any work. A cancel seen before its turn leaves succeeded
        // false, and Finish still follows.
        for (size_t i = 0; i < sources.size() && !window.Wait.Cancelled(); ++i) {
            if (int(i) != selected)
                continue;
            window.Wait.SetPlugin(source.Text());
            const QString parameters = MusicDocumentText(*MusicDiscParameters(source, drive, &album));
            int32_t registered = 0;
            CheckMusicPluginCall(exporter.RegisterData(reinterpret_cast<const char16_t*>(parameters.utf16()),
                                                       window.Status.Get(), &registered),
                                 source.Text(), window.Wait.LastStatus());
            succeeded = registered != 0;
            window.Wait.pbProgress->SetPosition(int(i) + 1);
            if (!succeeded)
                break;
        }
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // The result is only logged here, because raising it would hide the failure being passed
        // on.
        if (vcl::FAILED(exporter.Finish()))
            qWarning("Finishing the exporter after a failure failed too");
        std::rethrow_exception(failure);
    }
    CheckMusicPluginCall(exporter.Finish(), source.Text());
    return succeeded;
}
