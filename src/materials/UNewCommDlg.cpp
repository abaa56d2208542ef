/*
 * Makes the enabler object and hands it out as its interface.
 */
#include "materials/UNewCommDlg.h"

VCL_DEFINE_CLASS(TNewCommDlgEnabler, "TNewCommDlgEnabler")

vcl::TIntf<vcl::IUnknown> CreateNewCommDlgEnabler()
{
    return vcl::TIntf<vcl::IUnknown>(static_cast<vcl::IUnknown*>(new TNewCommDlgEnabler()));
}
