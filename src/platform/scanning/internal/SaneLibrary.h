#pragma once
// SANE's library, opened at run time: "libsane.so.1", or the file that
// LABELDESIGNER_SANE_LIBRARY names. Open loads it and runs sane_init; the destructor runs
// sane_exit and unloads it.

#include <sane/sane.h>

#include <memory>

namespace vcl::scanning {

struct TSaneCalls {
    SANE_Status (*init)(SANE_Int* versionCode, SANE_Auth_Callback authorize) = nullptr;
    void (*exit)() = nullptr;
    SANE_Status (*get_devices)(const SANE_Device*** deviceList, SANE_Bool localOnly) = nullptr;
    SANE_Status (*open)(SANE_String_Const name, SANE_Handle* handle) = nullptr;
    void (*close)(SANE_Handle handle) = nullptr;
    const SANE_Option_Descriptor* (*get_option_descriptor)(SANE_Handle handle, SANE_Int option) = nullptr;
    SANE_Status (*control_option)(SANE_Handle handle, SANE_Int option, SANE_Action action, void* value,
                                  SANE_Int* info) = nullptr;
    SANE_Status (*get_parameters)(SANE_Handle handle, SANE_Parameters* params) = nullptr;
    SANE_Status (*start)(SANE_Handle handle) = nullptr;
    SANE_Status (*read)(SANE_Handle handle, SANE_Byte* data, SANE_Int maxLength, SANE_Int* length) = nullptr;
    void (*cancel)(SANE_Handle handle) = nullptr;
};

class TSaneLibrary {
public:
    ~TSaneLibrary();
    TSaneLibrary(const TSaneLibrary&) = delete;
    TSaneLibrary& operator=(const TSaneLibrary&) = delete;

    // Null when the library does not load, lacks a call or sane_init fails.
    static std::unique_ptr<TSaneLibrary> Open();

    const TSaneCalls& Calls() const { return FCalls; }

private:
    explicit TSaneLibrary(void* module) : FModule(module) {}

    void* FModule;
    TSaneCalls FCalls;
};

} // namespace vcl::scanning
