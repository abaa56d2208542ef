// The printer test of the support unit.
#include "foundation/USupportUtil.h"

#include "foundation/UExecuteCheck.h"

bool HasUsablePrinter()
{
    // The printing subsystem's selection; without it the built-in PDF printer, which always
    // exists, is usable.
    return TrySelectUsablePrinter();
}
