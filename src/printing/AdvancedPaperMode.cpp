#include "printing/AdvancedPaperMode.h"

bool AdvancedPaperMode = false;
