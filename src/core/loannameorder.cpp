#include "core/loannameorder.h"
#include "core/catalog.h"
#include <QStringList>

namespace {

// A table of rows of a source table (LoanID, CustID, CompCode) with their customers' names,
// kept by triggers on the source and on CustMast named TR_<table>_<tag><event>. The loans'
// also keep whether each loan is open.
struct NameOrder {
    QString table;
    QString source;
    QString tag;
    bool open;
};
const NameOrder kLoans{QStringLiteral("LoanNameOrder"), QStringLiteral("LoanMast"), QStringLiteral("NameOrder"), true};
const NameOrder kGold{QStringLiteral("GoldNameOrder"), QStringLiteral("GoldTransMast"), QStringLiteral("GoldOrder"), false};

// Whether a loan's row is open; %1 stands for the row ("NEW.", "OLD.", "l.").
QString open(const QString& row) { return QStringLiteral("CASE WHEN %1LoanBal <> 0 THEN 1 ELSE 0 END").arg(row); }
// The open value after the others (", ..."), or nothing.
QString openOf(const NameOrder& o, const QString& row) { return o.open ? QStringLiteral(", ") + open(row) : QString(); }

QString columns(const NameOrder& o)
{
    return QStringLiteral("LoanID, CustID, CompCode, CustName") + (o.open ? QStringLiteral(", LoanOpen") : QString());
}

// The rows of the given customer's (the customer's row as cust, e.g. "NEW.").
QString customerRows(const NameOrder& o, const QString& cust)
{
    return QStringLiteral("SELECT l.LoanID, l.CustID, l.CompCode, %1CustName%2 FROM %3 l WHERE l.CustID = %1CustID")
        .arg(cust, openOf(o, QStringLiteral("l.")), o.source);
}

struct Trigger {
    QString table;
    const char* event;
};
// A loan's balance has a trigger of its own (Bal), so that a payment's update of the loan
// fires only that one, and nothing unless the loan is settled or reopened.
QList<Trigger> triggers(const NameOrder& o)
{
    const QString cust = QStringLiteral("CustMast");
    QList<Trigger> out{{o.source, "Ins"}, {o.source, "Del"}, {o.source, "Upd"}};
    if (o.open) out << Trigger{o.source, "Bal"};
    out << Trigger{cust, "Ins"} << Trigger{cust, "Del"} << Trigger{cust, "Upd"};
    return out;
}

QString triggerName(const NameOrder& o, const Trigger& t)
{
    return QStringLiteral("TR_%1_%2%3").arg(t.table, o.tag, QString::fromLatin1(t.event));
}

// What changes a source row: its code, customer or company; or whether it is open.
QString loanChanged(const QString& distinct)
{
    return QStringLiteral("OLD.LoanID%1NEW.LoanID OR OLD.CustID%1NEW.CustID OR OLD.CompCode%1NEW.CompCode").arg(distinct);
}
QString openChanged() { return QStringLiteral("%1 <> %2").arg(open(QStringLiteral("OLD.")), open(QStringLiteral("NEW."))); }
QString customerChanged(const QString& distinct)
{
    return QStringLiteral("OLD.CustID%1NEW.CustID OR OLD.CustName%1NEW.CustName").arg(distinct);
}

// SQLite: one writer at a time, so each trigger removes what the row gave and puts back what
// it gives now. Each statement removes before it inserts, so none meets a conflict (a statement
// inside a trigger takes the conflict policy of the one that fired it, and a REPLACE removes
// the row it replaces without its delete trigger).
QStringList sqliteTriggers(const NameOrder& o)
{
    const QList<Trigger> t = triggers(o);
    const int cust = o.open ? 4 : 3;
    const QString cols = columns(o);
    const QString loanRow = QStringLiteral("INSERT INTO %1 (%2) SELECT NEW.LoanID, NEW.CustID, NEW.CompCode, c.CustName%3 "
                                           "FROM CustMast c WHERE c.CustID = NEW.CustID")
                                .arg(o.table, cols, openOf(o, QStringLiteral("NEW.")));
    const QString custRows = QStringLiteral("INSERT INTO %1 (%2) %3").arg(o.table, cols, customerRows(o, QStringLiteral("NEW.")));
    const QString dropLoan = QStringLiteral("DELETE FROM %1 WHERE LoanID = %2LoanID").arg(o.table, QStringLiteral("%1"));
    const QString dropCust = QStringLiteral("DELETE FROM %1 WHERE CustID = %2CustID").arg(o.table, QStringLiteral("%1"));
    const QString old = QStringLiteral("OLD."), now = QStringLiteral("NEW.");
    QStringList out{
        QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 FOR EACH ROW BEGIN %3; %4; END")
            .arg(triggerName(o, t[0]), o.source, dropLoan.arg(now), loanRow),
        QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 FOR EACH ROW BEGIN %3; END").arg(triggerName(o, t[1]), o.source, dropLoan.arg(old)),
        QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF LoanID, CustID, CompCode ON %2 FOR EACH ROW WHEN %3 "
                       "BEGIN %4; %5; %6; END")
            .arg(triggerName(o, t[2]), o.source, loanChanged(QStringLiteral(" IS NOT ")), dropLoan.arg(old), dropLoan.arg(now), loanRow),
        QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON CustMast FOR EACH ROW BEGIN %2; %3; END")
            .arg(triggerName(o, t[cust]), dropCust.arg(now), custRows),
        QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON CustMast FOR EACH ROW BEGIN %2; END").arg(triggerName(o, t[cust + 1]), dropCust.arg(old)),
        QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF CustID, CustName ON CustMast FOR EACH ROW WHEN %2 BEGIN %3; %4; %5; END")
            .arg(triggerName(o, t[cust + 2]), customerChanged(QStringLiteral(" IS NOT ")), dropCust.arg(old), dropCust.arg(now), custRows),
    };
    if (o.open)
        out.insert(3, QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF LoanBal ON %2 FOR EACH ROW WHEN %3 "
                                     "BEGIN UPDATE %4 SET LoanOpen = %5 WHERE LoanID = NEW.LoanID; END")
                          .arg(triggerName(o, t[3]), o.source, openChanged(), o.table, open(now)));
    return out;
}

// PostgreSQL: workstations write at once, so each trigger writes only what its table owns
// (a row's company and whether it is open, a customer's name), as an UPDATE that a
// concurrent one on the same row is applied after, and a row reads its customer's name
// under a share lock, so that a rename being made waits or is waited for.
QString upsert(const NameOrder& o, const QString& select)
{
    return QStringLiteral("INSERT INTO %1 AS o (%2) %3 ON CONFLICT (LoanID) DO UPDATE SET CustID = excluded.CustID, "
                          "CompCode = excluded.CompCode, CustName = excluded.CustName%4")
        .arg(o.table, columns(o), select, o.open ? QStringLiteral(", LoanOpen = excluded.LoanOpen") : QString());
}

QStringList postgresTriggers(const NameOrder& o)
{
    const QString loanBody =
        QStringLiteral(
            "DECLARE name_ CustMast.CustName%TYPE; "
            "BEGIN "
            "IF TG_OP = 'DELETE' THEN DELETE FROM %1 WHERE LoanID = OLD.LoanID; RETURN NULL; END IF; "
            "IF TG_OP = 'UPDATE' THEN "
            "IF OLD.LoanID IS DISTINCT FROM NEW.LoanID THEN DELETE FROM %1 WHERE LoanID = OLD.LoanID; "
            "ELSIF OLD.CustID IS NOT DISTINCT FROM NEW.CustID THEN "
            "UPDATE %1 SET CompCode = NEW.CompCode%2 WHERE LoanID = NEW.LoanID; RETURN NULL; "
            "END IF; "
            "END IF; "
            "SELECT c.CustName INTO name_ FROM CustMast c WHERE c.CustID = NEW.CustID FOR SHARE; "
            "IF FOUND THEN %3; ELSE DELETE FROM %1 WHERE LoanID = NEW.LoanID; END IF; "
            "RETURN NULL; END")
            .arg(o.table, o.open ? QStringLiteral(", LoanOpen = ") + open(QStringLiteral("NEW.")) : QString(),
                 upsert(o, QStringLiteral("SELECT NEW.LoanID, NEW.CustID, NEW.CompCode, name_%1").arg(openOf(o, QStringLiteral("NEW.")))));
    const QString custBody = QStringLiteral(
                                 "BEGIN "
                                 "IF TG_OP = 'UPDATE' AND OLD.CustID IS NOT DISTINCT FROM NEW.CustID THEN "
                                 "UPDATE %1 SET CustName = NEW.CustName WHERE CustID = NEW.CustID; RETURN NULL; END IF; "
                                 "IF TG_OP <> 'INSERT' THEN DELETE FROM %1 WHERE CustID = OLD.CustID; END IF; "
                                 "IF TG_OP <> 'DELETE' THEN %2; END IF; "
                                 "RETURN NULL; END")
                                 .arg(o.table, upsert(o, customerRows(o, QStringLiteral("NEW."))));
    const QString distinct = QStringLiteral(" IS DISTINCT FROM ");
    auto function = [&o](const QString& table, const QString& body) {
        return QStringLiteral("CREATE OR REPLACE FUNCTION %1_%2() RETURNS trigger LANGUAGE plpgsql AS $order$ %3 $order$")
            .arg(o.table, table, body);
    };
    auto trigger = [&o](const Trigger& t, const QString& when) {
        const QString event = qstrcmp(t.event, "Ins") == 0 ? QStringLiteral("INSERT")
            : qstrcmp(t.event, "Del") == 0                 ? QStringLiteral("DELETE")
            : qstrcmp(t.event, "Bal") == 0                 ? QStringLiteral("UPDATE OF LoanBal")
            : t.table == o.source                          ? QStringLiteral("UPDATE OF LoanID, CustID, CompCode")
                                                           : QStringLiteral("UPDATE OF CustID, CustName");
        return QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 FOR EACH ROW %4EXECUTE PROCEDURE %5_%3()")
            .arg(triggerName(o, t), event, t.table, when.isEmpty() ? QString() : QStringLiteral("WHEN (%1) ").arg(when), o.table);
    };
    QStringList out{function(o.source, loanBody), function(QStringLiteral("CustMast"), custBody)};
    for (const Trigger& t : triggers(o)) {
        const bool update = qstrcmp(t.event, "Upd") == 0;
        out << trigger(t, qstrcmp(t.event, "Bal") == 0 ? openChanged()
                          : !update                    ? QString()
                          : t.table == o.source        ? loanChanged(distinct)
                                                       : customerChanged(distinct));
    }
    return out;
}

bool supported(DbKind k) { return k == DbKind::SQLite || k == DbKind::PostgreSQL; }

void install(const NameOrder& o, const QString& conn)
{
    const DbKind k = Db::kind(conn);
    if (!supported(k)) return;
    if (!TableExists(o.source, conn) || !TableExists(QStringLiteral("CustMast"), conn)) return;
    CreateTableIfMissing(o.table, conn);
    for (const Trigger& t : triggers(o)) Exec(Dialect::dropTrigger(k, t.table, triggerName(o, t)), {}, conn);
    for (const QString& sql : k == DbKind::SQLite ? sqliteTriggers(o) : postgresTriggers(o)) Exec(sql, {}, conn);
    Exec(QStringLiteral("DELETE FROM ") + o.table, {}, conn);
    Exec(QStringLiteral("INSERT INTO %1 (%2) SELECT l.LoanID, l.CustID, l.CompCode, c.CustName%3 "
                        "FROM %4 l INNER JOIN CustMast c ON c.CustID = l.CustID")
             .arg(o.table, columns(o), openOf(o, QStringLiteral("l.")), o.source),
         {}, conn);
}

bool present(const NameOrder& o, const QString& conn)
{
    const DbKind k = Db::kind(conn);
    if (!supported(k)) return false;
    QStringList names;
    for (const Trigger& t : triggers(o)) names << triggerName(o, t);
    try {
        return QueryValue(QStringLiteral("SELECT ") + Dialect::triggersInPlace(k, names), {}, conn).toInt() == 1;
    } catch (const DbError&) {
        return false;
    }
}

} // namespace

bool LoanNameOrderSupported(DbKind k) { return supported(k); }

void InstallLoanNameOrder(const QString& conn) { install(kLoans, conn); }

bool LoanNameOrderPresent(const QString& conn) { return present(kLoans, conn); }

void InstallGoldNameOrder(const QString& conn) { install(kGold, conn); }

bool GoldNameOrderPresent(const QString& conn) { return present(kGold, conn); }
