/*
 * Keeps one list of named load and reset callbacks and runs them in turn, skipping an empty one.
 */
#include "core/companyvalues.h"
#include <QList>

namespace {
struct Entry {
    QString name;
    CompanyValuesLoad load;
    CompanyValuesReset reset;
};
QList<Entry>& entries()
{
    // Built on the first call, so registering works even during static initialisation.
    static QList<Entry> e;
    return e;
}
}

void RegisterCompanyValues(const QString& name, CompanyValuesLoad load, CompanyValuesReset reset)
{
    for (Entry& e : entries())
        if (e.name == name) {
            // Replaced in place, so the entry keeps its turn in the order.
            e.load = std::move(load);
            e.reset = std::move(reset);
            return;
        }
    entries().append({name, std::move(load), std::move(reset)});
}

void LoadCompanyValues(const QString& compCode)
{
    for (const Entry& e : entries())
        if (e.load) e.load(compCode);
}

void ResetCompanyValues()
{
    for (const Entry& e : entries())
        if (e.reset) e.reset();
}
