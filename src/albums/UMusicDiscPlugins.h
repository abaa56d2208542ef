#pragma once
// The program's side of the music-data plug-ins: loading the importers or exporters of
// "$(exeDir)Plugins", their sources (plug-in and data server), the documents that pass
// to them as XML text and back, and the check of their results.

#include "albums/UmXMLIniFile.h"

#include "foundation/IVarnockComponent.h"

#include <QString>
#include <QStringList>

#include <vector>

// Results and infos beyond this many UTF-16 units are refused.
inline constexpr qsizetype MaxPluginDocumentLength = 8 * 1024 * 1024; // 16 MB

// One (plug-in, data server) pair; ServerName is empty for a plug-in that lists none.
struct TMusicDiscSource {
    int PluginIndex = 0;
    QString PluginName;
    QString ServerName;

    // "plug-in" or "plug-in - server".
    QString Text() const;
};

// Each server of the category in the plug-in folder that could be created with the host
// object (AppFrameClient) and answers the interface I, in load order. A server that cannot
// be created or lacks I is passed over (logged).
template <class I>
std::vector<vq::TComPtr<I>> LoadMusicDataPlugins(const vq::TGUID& category);

// The plug-in's info document; EOleSysError for a failing call or a document that does not
// parse, naming the plug-in by its place.
vcl::TIntf<ImXMLIniFile> MusicPluginInfo(vq::ImMusicDataImporter& plugin);
vcl::TIntf<ImXMLIniFile> MusicPluginInfo(vq::ImMusicDataExporter& plugin);
// Every plug-in's sources, in order: one per "dataServer" of its info, or one without a
// server.
template <class I>
std::vector<TMusicDiscSource> ListMusicDiscSources(const std::vector<vq::TComPtr<I>>& plugins);

// The import parameters of Source for the drive: "source", "dataServer" and the element
// "proxy" from the proxy settings (the password in plain text). Album, when given, is
// copied in first (an export's parameters).
vcl::TIntf<ImXMLIniFile> MusicDiscParameters(const TMusicDiscSource& source, const QString& drive,
                                             ImXMLIniSection* album = nullptr);

// The whole XML text of the section's document, as it crosses to a plug-in.
QString MusicDocumentText(ImXMLIniSection& section);
// A plug-in's document text read into a new file (its document element's content assigned
// to "root"). EOleSysError naming Source when the text is too long or does not parse.
vcl::TIntf<ImXMLIniFile> ReadMusicDocument(const QString& text, const QString& source);

// Raises EOleSysError with the code for a failing result of a call to the plug-in of
// Source, naming it and the status it reported last.
void CheckMusicPluginCall(vq::HRESULT result, const QString& source, const QString& lastStatus = QString());
