#pragma once
// Short forms of test values.
#include "core/money.h"
#include <QDate>
#include <QString>

// An exact amount: M("1,234.56").
inline Money M(const char* text) { return *Money::parse(QString::fromLatin1(text)); }
// A date typed day first: D("31-01-2024").
inline QDate D(const char* ddMMyyyy) { return QDate::fromString(QString::fromLatin1(ddMMyyyy), QStringLiteral("dd-MM-yyyy")); }
