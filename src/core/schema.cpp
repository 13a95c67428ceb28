/*
 * Fills a Catalog with table definitions and supplies the shorthand the table groups are written
 * in. DeclareAllTables runs the groups one after another on the same catalogue. Cols turns short
 * text specs into column definitions and Ix builds an index from a comma-separated list, while the
 * core tables here are spelled out with the Col functions directly.
 */
#include "core/schema.h"

void DeclareAllTables(Catalog& c)
{
    DeclareCoreTables(c);
    DeclareMasterTables(c);
    DeclareCustomerTables(c);
    DeclareLoanTables(c);
    DeclareSideTables(c);
    DeclareBackOfficeTables(c);
    DeclareEInvoiceTables(c);
}

QList<ColumnDef> Cols(std::initializer_list<const char*> specs)
{
    // Each spec is taken apart from the right: first the marker after "@", then the type after
    // ":", then a closing "!". "LoanID:t50!" becomes the name LoanID, type t50 and not null;
    // "Rate:n9.4@Step" becomes a decimal with 9 and 4, added by Step.
    QList<ColumnDef> out;
    for (const char* s : specs) {
        QString spec = QString::fromLatin1(s);
        QString marker;
        const int at = spec.indexOf(QLatin1Char('@'));
        if (at >= 0) {
            marker = spec.mid(at + 1);
            spec = spec.left(at);
        }
        const int colon = spec.indexOf(QLatin1Char(':'));
        const QString name = spec.left(colon);
        QString type = spec.mid(colon + 1);
        const bool nn = type.endsWith(QLatin1Char('!'));
        if (nn) type.chop(1);
        ColumnDef c;
        // Exact type names are tested before the "n" and "t" prefixes. The types x, f, blob and id
        // take no not-null flag, so "!" changes nothing on them.
        if (type == QLatin1String("x")) c = Col::memo(name);
        else if (type == QLatin1String("m")) c = Col::money(name, nn);
        else if (type == QLatin1String("i")) c = Col::integer(name, nn);
        else if (type == QLatin1String("l")) c = Col::bigint(name, nn);
        else if (type == QLatin1String("f")) c = Col::real(name);
        else if (type == QLatin1String("d")) c = Col::dateTime(name, nn);
        else if (type == QLatin1String("b")) c = Col::bit(name, nn);
        else if (type == QLatin1String("blob")) c = Col::blob(name);
        else if (type == QLatin1String("id")) c = Col::identity(name);
        else if (type.startsWith(QLatin1Char('n'))) {
            const QStringList ps = type.mid(1).split(QLatin1Char('.'));
            // A missing part reads as 0, so "n9" is a decimal with scale 0.
            c = Col::decimal(name, ps.value(0).toInt(), ps.value(1).toInt(), nn);
        } else if (type.startsWith(QLatin1Char('t'))) {
            c = Col::text(name, type.size() > 1 ? type.mid(1).toInt() : 50, nn);
        } else {
            // A mistyped spec ends the program as soon as its table is declared, before a wrong
            // column can reach the catalogue.
            qFatal("bad column spec %s", s);
        }
        if (!marker.isEmpty()) c = Col::added(c, marker);
        out << c;
    }
    return out;
}

IndexDef Ix(const QString& name, const QString& columns, bool unique, const QString& where)
{
    IndexDef ix;
    ix.name = name;
    // Blanks around the commas are dropped and the order is kept, which matters because an index
    // serves searches on its leading columns.
    for (const QString& col : columns.split(QLatin1Char(','))) ix.columns << col.trimmed();
    ix.unique = unique;
    ix.where = where;
    return ix;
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
    // The date is the key, so a day can hold one holiday.
    c.add({QStringLiteral("HolidayMast"), Store::Business,
           {Col::dateTime(QStringLiteral("HolidayDate"), true), Col::text(QStringLiteral("HolidayName"), 100)},
           {QStringLiteral("HolidayDate")}, {}, {}, {}});
    // This table goes to the audit store, unlike the others declared here. The column name
    // ConmpCode is part of the schema, so queries must spell it the same way.
    c.add({QStringLiteral("TransLogs"), Store::Audit,
           {Col::identity(QStringLiteral("LogID")), Col::dateTime(QStringLiteral("TrxDate")),
            Col::text(QStringLiteral("UserID"), 50), Col::text(QStringLiteral("UserName"), 100),
            Col::text(QStringLiteral("ConmpCode"), 20), Col::text(QStringLiteral("Type"), 50),
            Col::text(QStringLiteral("Module"), 50), Col::text(QStringLiteral("TrxID"), 100),
            Col::memo(QStringLiteral("Remarks"))},
           {QStringLiteral("LogID")}, {}, {{QStringLiteral("IX_TransLogs_TrxID"), {QStringLiteral("TrxID")}}}, {}});
}

