#pragma once
// What the main window needs of the program's start-up data module, which lies above the
// editor: the paper database it opened and the image-cache limit it applies. The program
// installs both when it creates the main window; tests install their own.

#include <functional>

class TPapersV2;

struct TMainWindowServices {
    // The paper database; null while none is open (a new label then has no paper).
    TPapersV2* Papers = nullptr;
    // Applies the image-cache limit of the settings again.
    std::function<void()> ApplyCacheLimit;
};

TMainWindowServices& MainWindowServices();
