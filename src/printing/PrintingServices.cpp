/*
 * Keeps one program-wide record, created on the first call.
 */
#include "printing/PrintingServices.h"

TPrintingServices& PrintingServices()
{
    static TPrintingServices services;
    return services;
}
