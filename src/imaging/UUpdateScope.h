#pragma once
// Runs a burst of changes inside one update of a change notifier, so that its
// listeners hear of them once. The update is closed whether or not the steps throw.

#include "foundation/UChangeNotify.h"
#include "platform/core/ScopeExit.h"

template <class Steps>
void WithinUpdate(IChangeNotify& notify, Steps&& steps)
{
    notify.BeginUpdate();
    const vcl::TScopeExit endUpdate([&notify] { notify.EndUpdate(); });
    steps();
}
