#pragma once
// Which of the namespace's virtual objects the shell controls show: the trash among the
// desktop's children only with itBitBucket, the network and what lies in it only with
// itNetWork; everything else always.

#include "materials/shell/ShellCst.h"
#include "materials/shell/ShellIDFunc.h"

#include "platform/core/Set.h"

using TShVirtuaItems = vcl::TSet<TShItemIDType>;

// The set at creation: trash and network.
inline TShVirtuaItems DefaultShVirtuaItems()
{
    return TShVirtuaItems{itBitBucket, itNetWork};
}

// Whether the object of Relative (one item) in the folder of the absolute list Parent shows.
bool ShowsShellItem(const TItemIDList& parent, const TItemIDList& relative, TShVirtuaItems items);
