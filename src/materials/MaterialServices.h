#pragma once
// What the material browsers and the wizard need of the program's start-up data module,
// which lies above them: the thumbnail loader of the image cache, the file image packs'
// OnFileLoad, and the image-import plug-ins it found. The data module installs it beside
// the main window's services and empties it after the main window goes; tests install
// their own.

#include "imaging/UFileImagePack.h"

class TPluginList;

struct TMaterialServices {
    // Reads a file's cached preview (safe on the thumbnail worker: the cache locks itself);
    // leaves the picture empty when it has none.
    TOnFileLoadEvent LoadThumbnail;
    // The image-import plug-ins of the run, owned by the data module; null while there is
    // no list.
    TPluginList* ImportPlugins = nullptr;
};

TMaterialServices& MaterialServices();
