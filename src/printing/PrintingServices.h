#pragma once
// What printing and the layers above it need of the program's start-up data module: the
// paper database it opened. The data module installs it when it creates the main window and
// empties it after the main window goes; tests install their own.

class TPapersV2;

struct TPrintingServices {
    // The paper database; null while none is open (a new label then has no paper).
    TPapersV2* Papers = nullptr;
};

TPrintingServices& PrintingServices();
