#pragma once
// The hook through which the forms layer lets component streams see the
// application's top-level components (forms and data modules) by name: it
// registers a look-up function here, and the stream reader asks FindGlobalComponent.

#include <QString>

namespace vcl {

class TComponent;

// Answers the top-level component of that name, or null.
using TFindGlobalComponent = TComponent* (*)(const QString& name);

// Registering a function twice enters it once.
void RegisterFindGlobalComponentProc(TFindGlobalComponent proc);
void UnregisterFindGlobalComponentProc(TFindGlobalComponent proc);
// The first answer of the registered functions, in the order they were registered;
// null when none knows the name.
TComponent* FindGlobalComponent(const QString& name);

} // namespace vcl
