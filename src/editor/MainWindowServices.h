#pragma once
// What the main window needs of the program's start-up data module, which lies above the
// editor: the image-cache limit it applies (the paper database comes through
// PrintingServices()). The program installs it when it creates the main window; tests
// install their own.

#include <functional>

struct TMainWindowServices {
    // Applies the image-cache limit of the settings again.
    std::function<void()> ApplyCacheLimit;
};

TMainWindowServices& MainWindowServices();
