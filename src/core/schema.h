#pragma once
#include "core/catalog.h"

// Declarations of the tables, one function per group.
void DeclareCoreTables(Catalog& c);
