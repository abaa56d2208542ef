/*
 * Counts references, answers interface queries and runs the checks that precede destruction.
 * Free() runs BeforeDestruction ahead of the delete, while the last _Release deletes at once and
 * leaves that step to the destructor.
 */
#include "platform/core/Interface.h"

#include "platform/core/Exceptions.h"

#include <QDebug>

namespace vcl {

VCL_DEFINE_CLASS(TInterfacedObject, "TInterfacedObject")

TInterfacedObject::~TInterfacedObject()
{
    EnsureBeforeDestruction();
}

HRESULT TInterfacedObject::QueryInterface(const TGUID& iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    return GetInterface(iid, out) ? S_OK : E_NOINTERFACE;
}

int32_t TInterfacedObject::_AddRef()
{
    return ++FRefCount;
}

int32_t TInterfacedObject::_Release()
{
    // Kept in a local because the object no longer exists after the delete.
    const int32_t count = --FRefCount;
    if (count == 0)
        delete this;
    return count;
}

bool TInterfacedObject::GetInterface(const TGUID& iid, void** out)
{
    return AnswerInterfaces<IUnknown>(this, iid, out) || inherited::GetInterface(iid, out);
}

void TInterfacedObject::Free()
{
    BeforeDestruction();
    // Set only once the checks have passed, so an exception leaves the object able to be freed
    // later.
    FBeforeDestructionDone = true;
    delete this;
}

void TInterfacedObject::BeforeDestruction()
{
    if (FRefCount.load() != 0)
        throw EInvalidPointer(QStringLiteral("無効なポインタ操作"));
}

void TInterfacedObject::EnsureBeforeDestruction() noexcept
{
    if (FBeforeDestructionDone)
        return;
    // Set first, so that when a descendant's destructor has called this, the base destructor's
    // call returns at once.
    FBeforeDestructionDone = true;
    try {
        BeforeDestruction();
    } catch (const std::exception& e) {
        qCritical().noquote() << ClassName() << "destroyed despite:" << QString::fromUtf8(e.what());
    } catch (...) {
        qCritical().noquote() << ClassName() << "destroyed despite an unknown exception";
    }
}

} // namespace vcl
