// A shared library that exports no DllGetClassObject: the host skips it.

extern "C" __attribute__((visibility("default"))) int NotAPluginEntry()
{
    return 0;
}
