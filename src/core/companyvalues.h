#pragma once
// Values that other subsystems keep for the company in force (the AML/CFT switches and
// limits of core/globals.h): loaded when a company comes into force (the login company at
// sign-in, a report's company at print) and cleared at sign-out or a failed sign-in. The
// subsystem that owns the values registers how to load and clear them; the callers need
// not know it.
#include <QString>
#include <functional>

using CompanyValuesLoad = std::function<void(const QString& compCode)>;
using CompanyValuesReset = std::function<void()>;
// Registers a subsystem's loader and reset; registering a name again replaces them.
void RegisterCompanyValues(const QString& name, CompanyValuesLoad load, CompanyValuesReset reset);
// Loads every registered subsystem's values of the company, in the order registered.
void LoadCompanyValues(const QString& compCode);
// Every registered subsystem's values back to their start values.
void ResetCompanyValues();
