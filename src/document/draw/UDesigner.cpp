/*
 * Keeps the registry of designers and passes each request about a draw object along it, newest
 * designer first, until one reports it handled. The base designer declines everything, so a
 * derived one overrides only what it supports. The registry's lifetime is counted by paired
 * initialize and finalize calls, and deleting it releases the designers it took over.
 */
#include "document/draw/UDesigner.h"

#include "document/draw/UDrawObject.h"
#include "document/draw/UDrawSite.h"

TDODesignerList* DesignerList = nullptr;

namespace {
int DesignerListUsers = 0;
}

void InitializeDesignerList()
{
    // Only the call that finds the count at 0 creates the list; a second call just raises it to 2,
    // and then two finalize calls are needed.
    if (DesignerListUsers++ == 0)
        DesignerList = new TDODesignerList();
}

void FinalizeDesignerList()
{
    // The test for 0 comes first, so a surplus call neither drives the count negative nor deletes
    // twice.
    if (DesignerListUsers == 0 || --DesignerListUsers > 0)
        return;
    delete DesignerList;
    DesignerList = nullptr;
}

VCL_DEFINE_CLASS(TDODesigner, "TDODesigner")

TDODesigner::TDODesigner()
{
    // This is the reference that the registry's destructor gives back with _Release.
    _AddRef();
}

bool TDODesigner::GetInterface(const vcl::TGUID& iid, void** out)
{
    return vcl::AnswerInterfaces<IDODesigner>(this, iid, out) || inherited::GetInterface(iid, out);
}

bool TDODesigner::CreateObject(TDrawSite*, const QString&)
{
    return false;
}

TDrawObject* TDODesigner::NewObject(const QString&)
{
    return nullptr;
}

bool TDODesigner::EditObject(TDrawObject*, bool&)
{
    return false;
}

bool TDODesigner::CreatePivots(TDrawObject*)
{
    return false;
}

bool TDODesigner::CreateGhost(TDrawObject*, int)
{
    return false;
}

TDODesignerList::~TDODesignerList()
{
    // The list is emptied before the releases, so a designer that looks at the registry while
    // being destroyed finds no entries.
    std::vector<TDODesigner*> designers = std::move(FDesigners);
    FDesigners.clear();
    for (TDODesigner* designer : designers)
        designer->_Release();
}

void TDODesignerList::RegisterDesigner(TDODesigner* designer)
{
    // Register a designer only once: each entry is released separately, but the designer brings a
    // single reference.
    if (designer)
        FDesigners.push_back(designer);
}

std::vector<vcl::TIntf<IDODesigner>> TDODesignerList::NewestFirst() const
{
    // Requests walk this separate vector, so a designer registered during a request does not
    // disturb the loop and is first asked at the next one.
    std::vector<vcl::TIntf<IDODesigner>> designers;
    for (auto it = FDesigners.rbegin(); it != FDesigners.rend(); ++it)
        if (vcl::TIntf<IDODesigner> designer = vcl::Supports<IDODesigner>(*it))
            designers.push_back(std::move(designer));
    return designers;
}

bool TDODesignerList::CreateObject(TDrawSite* site, const QString& kindName)
{
    for (const auto& designer : NewestFirst())
        if (designer->CreateObject(site, kindName))
            return true;
    return false;
}

TDrawObject* TDODesignerList::NewObject(const QString& kindName)
{
    for (const auto& designer : NewestFirst())
        if (TDrawObject* obj = designer->NewObject(kindName))
            return obj;
    return nullptr;
}

bool TDODesignerList::EditObject(TDrawObject* obj)
{
    // Starts as true so that the answer is false when no designer takes the object. A designer
    // that handles it must clear the flag to report a completed edit.
    bool canceled = true;
    for (const auto& designer : NewestFirst()) {
        if (designer->EditObject(obj, canceled)) {
            // The handles are rebuilt even after a cancelled edit.
            if (TDrawSite* site = obj->Site())
                site->UpdatePivots();
            break;
        }
    }
    return !canceled;
}

bool TDODesignerList::CreatePivots(TDrawObject* obj)
{
    for (const auto& designer : NewestFirst())
        if (designer->CreatePivots(obj))
            return true;
    return false;
}

bool TDODesignerList::CreateGhost(TDrawObject* obj, int pivotIndex)
{
    for (const auto& designer : NewestFirst())
        if (designer->CreateGhost(obj, pivotIndex))
            return true;
    return false;
}
