/*
 * Lets the AML code register its company values with core.
 */
#include "app/wiring.h"
#include "aml/amla.h"

void RegisterRuleHooks()
{
    RegisterAmlCompanyValues();
}
