#pragma once
// Windows that take a request and give back a result, registered by the subsystem that
// builds them, for screens that cannot include it (or open it as the menus do). Without a
// registration the window is not offered.
#include <QString>
#include <functional>
#include <optional>

class QWidget;

// The lookup window: the mode and the two parameters its conditions read.
struct LookupAsk {
    QString mode;
    QString param1;
    QString param2;
};
// Returns the key picked, empty when the window was closed.
using LookupOpener = std::function<QString(QWidget* parent, const LookupAsk& ask)>;
void RegisterLookupOpener(LookupOpener opener);
bool HasLookupOpener();
// The key picked; empty when the window was closed or none is registered.
QString OpenLookup(QWidget* parent, const LookupAsk& ask);

// The suspicious transaction report window: the customer, the report the opener links to
// (empty: a new one, prefilled from the customer) and the loan or payment a save links it to.
struct StrOpening {
    QString custId;
    QString strId;
    QString loanId;
    QString payId;
};
// Returns the report the opener links to afterwards: the one saved last, else opening.strId.
using StrOpener = std::function<QString(QWidget* parent, const StrOpening& opening)>;
void RegisterStrOpener(StrOpener opener);
bool HasStrOpener();
// nullopt when none is registered.
std::optional<QString> OpenStrReport(QWidget* parent, const StrOpening& opening);
