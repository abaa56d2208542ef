#pragma once
// The transposition of a matrix of pixels, for kernels that filter the rows of a bitmap
// as the columns of a block: Out[c x OutStride + r x Bpp] = In[r x InStride + c x Bpp]
// for the Rows x Columns pixels of Bpp bytes (1, 3 or 4).

#include <cstddef>
#include <cstdint>

void TransposePixels(int bpp, const uint8_t* in, ptrdiff_t inStride, uint8_t* out, ptrdiff_t outStride, int rows,
                     int columns);
