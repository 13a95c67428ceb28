#pragma once
// Menu items of the AML/CFT screens.
void RegisterAmlMenuActions();
