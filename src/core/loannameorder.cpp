#include "core/loannameorder.h"
#include "core/catalog.h"
#include <QStringList>

namespace {

const QString kTable = QStringLiteral("LoanNameOrder");

// Whether a loan's row is open; %1 stands for the row ("NEW.", "OLD.", "l.").
QString open(const QString& row) { return QStringLiteral("CASE WHEN %1LoanBal <> 0 THEN 1 ELSE 0 END").arg(row); }

const QString kColumns = QStringLiteral("LoanID, CustID, CompCode, CustName, LoanOpen");

// The rows of the given customer's loans (the customer's row as cust, e.g. "NEW.").
QString customerLoans(const QString& cust)
{
    return QStringLiteral("SELECT l.LoanID, l.CustID, l.CompCode, %1CustName, %2 FROM LoanMast l WHERE l.CustID = %1CustID")
        .arg(cust, open(QStringLiteral("l.")));
}

struct Trigger {
    const char* table;
    const char* event;
};
// A loan's balance has a trigger of its own (Bal), so that a payment's update of the loan
// fires only that one, and nothing unless the loan is settled or reopened.
const Trigger kTriggers[] = {{"LoanMast", "Ins"}, {"LoanMast", "Del"}, {"LoanMast", "Upd"}, {"LoanMast", "Bal"},
                             {"CustMast", "Ins"}, {"CustMast", "Del"}, {"CustMast", "Upd"}};

QString triggerName(const Trigger& t)
{
    return QStringLiteral("TR_%1_NameOrder%2").arg(QString::fromLatin1(t.table), QString::fromLatin1(t.event));
}

// What changes a loan's row: its code, customer or company; or whether it is open.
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
QStringList sqliteTriggers()
{
    const QString loanRow = QStringLiteral("INSERT INTO LoanNameOrder (%1) SELECT NEW.LoanID, NEW.CustID, NEW.CompCode, c.CustName, %2 "
                                           "FROM CustMast c WHERE c.CustID = NEW.CustID")
                                .arg(kColumns, open(QStringLiteral("NEW.")));
    const QString custRows = QStringLiteral("INSERT INTO LoanNameOrder (%1) %2").arg(kColumns, customerLoans(QStringLiteral("NEW.")));
    const QString dropLoan = QStringLiteral("DELETE FROM LoanNameOrder WHERE LoanID = %1LoanID");
    const QString dropCust = QStringLiteral("DELETE FROM LoanNameOrder WHERE CustID = %1CustID");
    const QString old = QStringLiteral("OLD."), now = QStringLiteral("NEW.");
    return {
        QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON LoanMast FOR EACH ROW BEGIN %2; %3; END")
            .arg(triggerName(kTriggers[0]), dropLoan.arg(now), loanRow),
        QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON LoanMast FOR EACH ROW BEGIN %2; END").arg(triggerName(kTriggers[1]), dropLoan.arg(old)),
        QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF LoanID, CustID, CompCode ON LoanMast FOR EACH ROW WHEN %2 "
                       "BEGIN %3; %4; %5; END")
            .arg(triggerName(kTriggers[2]), loanChanged(QStringLiteral(" IS NOT ")), dropLoan.arg(old), dropLoan.arg(now), loanRow),
        QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF LoanBal ON LoanMast FOR EACH ROW WHEN %2 "
                       "BEGIN UPDATE LoanNameOrder SET LoanOpen = %3 WHERE LoanID = NEW.LoanID; END")
            .arg(triggerName(kTriggers[3]), openChanged(), open(now)),
        QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON CustMast FOR EACH ROW BEGIN %2; %3; END")
            .arg(triggerName(kTriggers[4]), dropCust.arg(now), custRows),
        QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON CustMast FOR EACH ROW BEGIN %2; END").arg(triggerName(kTriggers[5]), dropCust.arg(old)),
        QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF CustID, CustName ON CustMast FOR EACH ROW WHEN %2 BEGIN %3; %4; %5; END")
            .arg(triggerName(kTriggers[6]), customerChanged(QStringLiteral(" IS NOT ")), dropCust.arg(old), dropCust.arg(now), custRows),
    };
}

// PostgreSQL: workstations write at once, so each trigger writes only what its table owns
// (a loan's company and whether it is open, a customer's name), as an UPDATE that a
// concurrent one on the same row is applied after, and a loan reads its customer's name
// under a share lock, so that a rename being made waits or is waited for.
QString upsert(const QString& select)
{
    return QStringLiteral("INSERT INTO LoanNameOrder AS o (%1) %2 ON CONFLICT (LoanID) DO UPDATE SET CustID = excluded.CustID, "
                          "CompCode = excluded.CompCode, CustName = excluded.CustName, LoanOpen = excluded.LoanOpen")
        .arg(kColumns, select);
}

QStringList postgresTriggers()
{
    const QString loanBody =
        QStringLiteral(
            "DECLARE name_ CustMast.CustName%TYPE; "
            "BEGIN "
            "IF TG_OP = 'DELETE' THEN DELETE FROM LoanNameOrder WHERE LoanID = OLD.LoanID; RETURN NULL; END IF; "
            "IF TG_OP = 'UPDATE' THEN "
            "IF OLD.LoanID IS DISTINCT FROM NEW.LoanID THEN DELETE FROM LoanNameOrder WHERE LoanID = OLD.LoanID; "
            "ELSIF OLD.CustID IS NOT DISTINCT FROM NEW.CustID THEN "
            "UPDATE LoanNameOrder SET CompCode = NEW.CompCode, LoanOpen = %1 WHERE LoanID = NEW.LoanID; RETURN NULL; "
            "END IF; "
            "END IF; "
            "SELECT c.CustName INTO name_ FROM CustMast c WHERE c.CustID = NEW.CustID FOR SHARE; "
            "IF FOUND THEN %2; ELSE DELETE FROM LoanNameOrder WHERE LoanID = NEW.LoanID; END IF; "
            "RETURN NULL; END")
            .arg(open(QStringLiteral("NEW.")),
                 upsert(QStringLiteral("SELECT NEW.LoanID, NEW.CustID, NEW.CompCode, name_, %1").arg(open(QStringLiteral("NEW.")))));
    const QString custBody = QStringLiteral(
                                 "BEGIN "
                                 "IF TG_OP = 'UPDATE' AND OLD.CustID IS NOT DISTINCT FROM NEW.CustID THEN "
                                 "UPDATE LoanNameOrder SET CustName = NEW.CustName WHERE CustID = NEW.CustID; RETURN NULL; END IF; "
                                 "IF TG_OP <> 'INSERT' THEN DELETE FROM LoanNameOrder WHERE CustID = OLD.CustID; END IF; "
                                 "IF TG_OP <> 'DELETE' THEN %1; END IF; "
                                 "RETURN NULL; END")
                                 .arg(upsert(customerLoans(QStringLiteral("NEW."))));
    const QString distinct = QStringLiteral(" IS DISTINCT FROM ");
    auto function = [](const char* table, const QString& body) {
        return QStringLiteral("CREATE OR REPLACE FUNCTION LoanNameOrder_%1() RETURNS trigger LANGUAGE plpgsql AS $order$ %2 $order$")
            .arg(QString::fromLatin1(table), body);
    };
    auto trigger = [](const Trigger& t, const QString& when) {
        const QString table = QString::fromLatin1(t.table);
        const QString event = qstrcmp(t.event, "Ins") == 0 ? QStringLiteral("INSERT")
            : qstrcmp(t.event, "Del") == 0                 ? QStringLiteral("DELETE")
            : qstrcmp(t.event, "Bal") == 0                 ? QStringLiteral("UPDATE OF LoanBal")
            : table == QLatin1String("LoanMast")           ? QStringLiteral("UPDATE OF LoanID, CustID, CompCode")
                                                           : QStringLiteral("UPDATE OF CustID, CustName");
        return QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 FOR EACH ROW %4EXECUTE PROCEDURE LoanNameOrder_%3()")
            .arg(triggerName(t), event, table, when.isEmpty() ? QString() : QStringLiteral("WHEN (%1) ").arg(when));
    };
    return {function("LoanMast", loanBody),
            function("CustMast", custBody),
            trigger(kTriggers[0], {}),
            trigger(kTriggers[1], {}),
            trigger(kTriggers[2], loanChanged(distinct)),
            trigger(kTriggers[3], openChanged()),
            trigger(kTriggers[4], {}),
            trigger(kTriggers[5], {}),
            trigger(kTriggers[6], customerChanged(distinct))};
}

} // namespace

bool LoanNameOrderSupported(DbKind k) { return k == DbKind::SQLite || k == DbKind::PostgreSQL; }

void InstallLoanNameOrder(const QString& conn)
{
    const DbKind k = Db::kind(conn);
    if (!LoanNameOrderSupported(k)) return;
    if (!TableExists(QStringLiteral("LoanMast"), conn) || !TableExists(QStringLiteral("CustMast"), conn)) return;
    CreateTableIfMissing(kTable, conn);
    for (const Trigger& t : kTriggers) Exec(Dialect::dropTrigger(k, QString::fromLatin1(t.table), triggerName(t)), {}, conn);
    for (const QString& sql : k == DbKind::SQLite ? sqliteTriggers() : postgresTriggers()) Exec(sql, {}, conn);
    Exec(QStringLiteral("DELETE FROM LoanNameOrder"), {}, conn);
    Exec(QStringLiteral("INSERT INTO LoanNameOrder (%1) SELECT l.LoanID, l.CustID, l.CompCode, c.CustName, %2 "
                        "FROM LoanMast l INNER JOIN CustMast c ON c.CustID = l.CustID")
             .arg(kColumns, open(QStringLiteral("l."))),
         {}, conn);
}

bool LoanNameOrderPresent(const QString& conn)
{
    const DbKind k = Db::kind(conn);
    if (!LoanNameOrderSupported(k)) return false;
    QStringList names;
    for (const Trigger& t : kTriggers) names << triggerName(t);
    try {
        return QueryValue(QStringLiteral("SELECT ") + Dialect::triggersInPlace(k, names), {}, conn).toInt() == 1;
    } catch (const DbError&) {
        return false;
    }
}
