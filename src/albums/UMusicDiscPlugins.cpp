#include "albums/UMusicDiscPlugins.h"

#include "controls/FInternetEnvironment.h"
#include "controls/UMiscUtils.h"
#include "foundation/UAppFrame.h"
#include "foundation/UVQAppFrameClient.h"
#include "foundation/UVarnockComponentClient.h"

#include "platform/core/OleError.h"

#include <QDomDocument>

#include <exception>

namespace {

template <class I>
vcl::TIntf<ImXMLIniFile> InfoOf(I& plugin)
{
    vq::BSTR info = nullptr;
    const vq::HRESULT result = plugin.GetInfo(&info);
    const QString text = TakeBoundaryString(info);
    const QString source = QStringLiteral("プラグインの情報");
    CheckMusicPluginCall(result, source);
    return ReadMusicDocument(text, source);
}

void WriteFlag(ImXMLIniSection& section, const QString& name, bool value)
{
    vcl::OleCheck(section.WriteBool(name, value));
}

void WriteText(ImXMLIniSection& section, const QString& name, const QString& value)
{
    vcl::OleCheck(section.WriteString(name, value));
}

} // namespace

QString TMusicDiscSource::Text() const
{
    return ServerName.isEmpty() ? PluginName : PluginName + QStringLiteral(" - ") + ServerName;
}

template <class I>
std::vector<vq::TComPtr<I>> LoadMusicDataPlugins(const vq::TGUID& category)
{
    const vcl::TIntf<vcl::IUnknown> hourGlass = CreateWatchCursor();
    vq::IVQClientV1* client = AppFrameClient().Get();
    TPluginList list(FromBoundaryGuid(category));
    list.LoadFromFolder(ExpandMacroString(QStringLiteral("$(exeDir)Plugins")), client);
    std::vector<vq::TComPtr<I>> plugins;
    for (int i = 0; i < list.Count(); ++i) {
        try {
            const vq::TComPtr<vq::IVQServerV1> server = list.CreateServer(i, client);
            vq::TComPtr<I> plugin;
            const vq::HRESULT result = server->QueryInterface(I::IID, plugin.Out());
            if (result != vq::S_OK || !plugin) {
                qWarning("The music-data plug-in \"%s\" lacks its interface and is passed over",
                         qUtf8Printable(list.GetName(i)));
                continue;
            }
            plugins.push_back(plugin);
        } catch (const std::exception& e) {
            qWarning("The music-data plug-in \"%s\" could not be created and is passed over: %s",
                     qUtf8Printable(list.GetName(i)), e.what());
        }
    }
    return plugins;
}

template std::vector<vq::TComPtr<vq::ImMusicDataImporter>> LoadMusicDataPlugins(const vq::TGUID&);
template std::vector<vq::TComPtr<vq::ImMusicDataExporter>> LoadMusicDataPlugins(const vq::TGUID&);

vcl::TIntf<ImXMLIniFile> MusicPluginInfo(vq::ImMusicDataImporter& plugin)
{
    return InfoOf(plugin);
}

vcl::TIntf<ImXMLIniFile> MusicPluginInfo(vq::ImMusicDataExporter& plugin)
{
    return InfoOf(plugin);
}

template <class I>
std::vector<TMusicDiscSource> ListMusicDiscSources(const std::vector<vq::TComPtr<I>>& plugins)
{
    std::vector<TMusicDiscSource> sources;
    for (size_t index = 0; index < plugins.size(); ++index) {
        const vcl::TIntf<ImXMLIniFile> info = MusicPluginInfo(*plugins[index].Get());
        const QString name = ReadXMLString(*info, QStringLiteral("name"));
        const auto servers = ChildSections(*info, QStringLiteral("dataServer"));
        if (servers.empty())
            sources.push_back({int(index), name, QString()});
        for (const auto& server : servers)
            sources.push_back({int(index), name, ReadXMLString(*server, QStringLiteral("name"))});
    }
    return sources;
}

template std::vector<TMusicDiscSource> ListMusicDiscSources(const std::vector<vq::TComPtr<vq::ImMusicDataImporter>>&);
template std::vector<TMusicDiscSource> ListMusicDiscSources(const std::vector<vq::TComPtr<vq::ImMusicDataExporter>>&);

vcl::TIntf<ImXMLIniFile> MusicDiscParameters(const TMusicDiscSource& source, const QString& drive,
                                             ImXMLIniSection* album)
{
    vcl::TIntf<ImXMLIniFile> parameters = CreateXMLIniFile();
    if (album != nullptr) {
        QDomNode node;
        vcl::OleCheck(album->GetNode(node));
        vcl::OleCheck(parameters->Assign(node));
    }
    WriteText(*parameters, QStringLiteral("source"), drive);
    WriteText(*parameters, QStringLiteral("dataServer"), source.ServerName);
    vcl::TIntf<ImXMLIniSection> proxy;
    vcl::OleCheck(parameters->OpenSection(QStringLiteral("proxy"), proxy));
    WriteFlag(*proxy, QStringLiteral("direct"), ReadSettingBool(QStringLiteral("ProxyUse"), true));
    WriteText(*proxy, QStringLiteral("server"), ReadSettingString(QStringLiteral("ProxyAddress"), QString()));
    WriteText(*proxy, QStringLiteral("port"), ReadSettingString(QStringLiteral("ProxyPort"), QString()));
    WriteFlag(*proxy, QStringLiteral("authorization"), ReadSettingBool(QStringLiteral("ProxyUseAccount"), false));
    WriteText(*proxy, QStringLiteral("account"), ReadSettingString(QStringLiteral("ProxyAccount"), QString()));
    WriteText(*proxy, QStringLiteral("password"),
              ScrambleText(ReadSettingString(QStringLiteral("ProxyPassword"), QString())));
    return parameters;
}

QString MusicDocumentText(ImXMLIniSection& section)
{
    QDomNode node;
    vcl::OleCheck(section.GetNode(node));
    return (node.isDocument() ? node.toDocument() : node.ownerDocument()).toString(-1);
}

vcl::TIntf<ImXMLIniFile> ReadMusicDocument(const QString& text, const QString& source)
{
    if (text.size() > MaxPluginDocumentLength)
        throw vcl::EOleSysError(QStringLiteral("「%1」から受け取ったデータが大きすぎます").arg(source), vcl::E_FAIL);
    QDomDocument document;
    QString error;
    int line = 0;
    int column = 0;
    if (!document.setContent(text, &error, &line, &column) || document.documentElement().isNull())
        throw vcl::EOleSysError(
            QStringLiteral("「%1」から受け取ったデータを読み取れません (%2行 %3桁: %4)").arg(source).arg(line).arg(column).arg(error),
            vcl::E_FAIL);
    vcl::TIntf<ImXMLIniFile> file = CreateXMLIniFile();
    vcl::OleCheck(file->Assign(document.documentElement()));
    return file;
}

void CheckMusicPluginCall(vq::HRESULT result, const QString& source, const QString& lastStatus)
{
    if (vcl::SUCCEEDED(result))
        return;
    QString message = QStringLiteral("「%1」でエラーが発生しました").arg(source);
    if (!lastStatus.isEmpty())
        message += QStringLiteral("\n") + lastStatus;
    message += QStringLiteral("\n") + vcl::OleErrorMessage(result);
    throw vcl::EOleSysError(message, result);
}
