#pragma once
// The runs of the music-data plug-ins inside the wait window: an import over the checked
// sources and the registration of one album.

#include "albums/UMusicDiscPlugins.h"

#include <functional>
#include <vector>

using TMusicDataImporters = std::vector<vq::TComPtr<vq::ImMusicDataImporter>>;
using TMusicDataExporters = std::vector<vq::TComPtr<vq::ImMusicDataExporter>>;

// Asks every checked source's importer whether it can run; the first refusal ends the run
// with "「source」では曲名データを取得できません。設定を確認してください" and no Finish.
// Then imports from each checked source in order until the wait window is cancelled,
// handing each result to AddResult, and calls Finish on the importer of every checked
// source. When a call fails (or a result does not read), each source whose ImportData ran,
// the failing one included, gets Finish and the first failure is raised (EOleSysError
// naming the source and its last status). False when a check refused.
bool RunMusicDiscImport(const TMusicDataImporters& importers, const std::vector<TMusicDiscSource>& sources,
                        const std::vector<bool>& checked, const QString& drive,
                        const std::function<void(ImXMLIniSection& result)>& addResult);

// Registers Album through the exporter of Sources[Selected]: its check, then RegisterData,
// then Finish (also when RegisterData fails). Whether the exporter took the album.
bool RunMusicDiscExport(const TMusicDataExporters& exporters, const std::vector<TMusicDiscSource>& sources,
                        int selected, const QString& drive, ImXMLIniSection& album);
