#pragma once
// Registers the menu items that open the code tables, the company master and the
// company profile.
void RegisterLookupMenuActions();
