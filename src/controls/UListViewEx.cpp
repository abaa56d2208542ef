#include "controls/UListViewEx.h"

VCL_DEFINE_CLASS(TListViewEx, "TListViewEx")

void TListViewEx::GetDragFileName(QString& fileName)
{
    fileName.clear();
    if (OnGetDragFileName)
        OnGetDragFileName(fileName);
}
