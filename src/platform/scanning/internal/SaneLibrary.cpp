/*
 * Loads the SANE library at run time and fills a table of its functions, through which the other
 * code reaches the devices. Open either returns a library that is loaded, fully bound and
 * initialised, or undoes what it had done and returns null.
 */
#include "platform/scanning/internal/SaneLibrary.h"

#include <dlfcn.h>

#include <cstdlib>

namespace vcl::scanning {

namespace {

template <class Call>
bool Bind(void* module, const char* name, Call& call)
{
    call = reinterpret_cast<Call>(dlsym(module, name));
    return call != nullptr;
}

} // namespace

std::unique_ptr<TSaneLibrary> TSaneLibrary::Open()
{
    const char* named = std::getenv("LABELDESIGNER_SANE_LIBRARY");
    // An empty variable counts as unset. RTLD_NOW makes unresolved symbols fail here and not in
    // the middle of a scan.
    void* module = dlopen(named && *named ? named : "libsane.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return nullptr;
    // The object owns the module from here on, so the early return below also unloads it.
    std::unique_ptr<TSaneLibrary> library(new TSaneLibrary(module));
    TSaneCalls& c = library->FCalls;
    // The chain stops at the first missing function, and sane_init is then not called.
    const bool bound = Bind(module, "sane_init", c.init) && Bind(module, "sane_exit", c.exit) &&
                       Bind(module, "sane_get_devices", c.get_devices) && Bind(module, "sane_open", c.open) &&
                       Bind(module, "sane_close", c.close) &&
                       Bind(module, "sane_get_option_descriptor", c.get_option_descriptor) &&
                       Bind(module, "sane_control_option", c.control_option) &&
                       Bind(module, "sane_get_parameters", c.get_parameters) && Bind(module, "sane_start", c.start) &&
                       Bind(module, "sane_read", c.read) && Bind(module, "sane_cancel", c.cancel);
    SANE_Int version = 0;
    if (!bound || c.init(&version, nullptr) != SANE_STATUS_GOOD) {
        c.exit = nullptr; // sane_init did not run
        return nullptr;
    }
    return library;
}

TSaneLibrary::~TSaneLibrary()
{
    // Has to come before dlclose, since the function lives in the module.
    if (FCalls.exit)
        FCalls.exit();
    dlclose(FModule);
}

} // namespace vcl::scanning
