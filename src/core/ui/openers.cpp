/*
 * Holds one replaceable callback for each of two windows and forwards requests to it. With none
 * registered, the lookup gives an empty string and the report gives nullopt.
 */
#include "core/ui/openers.h"

namespace {
LookupOpener& lookupOpener()
{
    static LookupOpener o;
    return o;
}

StrOpener& strOpener()
{
    static StrOpener o;
    return o;
}
}

void RegisterLookupOpener(LookupOpener opener) { lookupOpener() = std::move(opener); }
bool HasLookupOpener() { return bool(lookupOpener()); }

QString OpenLookup(QWidget* parent, const LookupAsk& ask)
{
    // The copy keeps the callback alive even if another is registered while it runs.
    const LookupOpener open = lookupOpener();
    return open ? open(parent, ask) : QString();
}

void RegisterStrOpener(StrOpener opener) { strOpener() = std::move(opener); }
bool HasStrOpener() { return bool(strOpener()); }

std::optional<QString> OpenStrReport(QWidget* parent, const StrOpening& opening)
{
    const StrOpener open = strOpener();
    if (!open) return std::nullopt;
    return open(parent, opening);
}
