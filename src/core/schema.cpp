#include "core/schema.h"

void DeclareAllTables(Catalog& c)
{
    DeclareCoreTables(c);
}

void DeclareCoreTables(Catalog& c)
{
    c.add({QStringLiteral("Systemast"), Store::Business,
           {Col::text(QStringLiteral("Param"), 50, true), Col::text(QStringLiteral("Value"), 255)},
           {QStringLiteral("Param")}, {}, {}, {}});
    c.add({QStringLiteral("NumberMast"), Store::Business,
           {Col::text(QStringLiteral("CustID"), 50, true), Col::text(QStringLiteral("LoanNo"), 20),
            Col::text(QStringLiteral("PaymentNo"), 20)},
           {QStringLiteral("CustID")}, {}, {}, {}});
    c.add({QStringLiteral("HolidayMast"), Store::Business,
           {Col::dateTime(QStringLiteral("HolidayDate"), true), Col::text(QStringLiteral("HolidayName"), 100)},
           {QStringLiteral("HolidayDate")}, {}, {}, {}});
    c.add({QStringLiteral("TransLogs"), Store::Audit,
           {Col::identity(QStringLiteral("LogID")), Col::dateTime(QStringLiteral("TrxDate")),
            Col::text(QStringLiteral("UserID"), 50), Col::text(QStringLiteral("UserName"), 100),
            Col::text(QStringLiteral("ConmpCode"), 20), Col::text(QStringLiteral("Type"), 50),
            Col::text(QStringLiteral("Module"), 50), Col::text(QStringLiteral("TrxID"), 100),
            Col::memo(QStringLiteral("Remarks"))},
           {QStringLiteral("LogID")}, {}, {{QStringLiteral("IX_TransLogs_TrxID"), {QStringLiteral("TrxID")}}}, {}});
}
