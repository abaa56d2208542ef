#include "foundation/UFixGDILeak.h"

void InstallFontLeakFix()
{
}
