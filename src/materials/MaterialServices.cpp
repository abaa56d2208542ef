/*
 * Holds the single set of services, created on first use.
 */
#include "materials/MaterialServices.h"

TMaterialServices& MaterialServices()
{
    static TMaterialServices services;
    return services;
}
