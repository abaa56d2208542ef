#pragma once
// What the material browsers and the wizard need of the program's start-up data module,
// which lies above them: the thumbnail loader of the image cache, the file image packs'
// OnFileLoad. The data module installs it beside the main window's services and empties it
// after the main window goes; tests install their own.

#include "imaging/UFileImagePack.h"

struct TMaterialServices {
    // Reads a file's cached preview (safe on the thumbnail worker: the cache locks itself);
    // leaves the picture empty when it has none.
    TOnFileLoadEvent LoadThumbnail;
};

TMaterialServices& MaterialServices();
