/*
 * Keeps LoanLedger, a table of running totals per loan, in step with SchMast, PaymentMast and
 * ChargeMast through database triggers. The table returned by sources() says which rows count and
 * what they add; the trigger texts and the refill query are both built from it, so they follow the
 * same rules. InstallLoanLedger creates the ledger and its triggers, then empties it and counts it
 * afresh. LoanLedgerPresent remembers whether the triggers are in place, while a second map holds
 * a version number per connection for the callers. One mutex guards both maps.
 */
#include "core/loanledger.h"
#include "core/catalog.h"
#include <QHash>
#include <QMutex>
#include <QStringList>
#include <vector>

namespace {

const QString kLedger = QStringLiteral("LoanLedger");

// One column of the ledger as one table's row adds to it: %1 stands for the row ("NEW.",
// "OLD." or nothing); never null.
struct Part {
    LedgerColumn column;
    const char* term;
};

// A table the ledger sums: the rows it counts, the columns an update of which may change
// what they add, and what each adds.
struct Source {
    const char* table;
    const char* counts; // a row counted; never null
    QStringList updateOf;
    std::vector<Part> parts;
};

// A new part needs a LedgerColumn, its name in LedgerColumnName and a place in the list of
// refillSql. The table columns its term reads must also stand in updateOf, or an update of them
// fires no trigger. A database that already has the triggers keeps the old ones until
// InstallLoanLedger runs again.
const std::vector<Source>& sources()
{
    static const std::vector<Source> s{
        {"SchMast", "%1LoanID IS NOT NULL", {"LoanID", "DueDate", "Payment"},
         {{LedgerColumn::SchRows, "1"},
          {LedgerColumn::SchDated, "CASE WHEN %1DueDate IS NULL THEN 0 ELSE 1 END"},
          {LedgerColumn::SchPaid, "COALESCE(%1Payment, 0)"}}},
        {"PaymentMast", "%1LoanID IS NOT NULL", {"LoanID", "InstalAmt", "PayExtra", "ChargeAmt", "DiscAmt", "IntAmt"},
         {{LedgerColumn::PayRows, "1"},
          {LedgerColumn::PayInstal, "COALESCE(%1InstalAmt, 0)"},
          {LedgerColumn::PayExtra, "COALESCE(%1PayExtra, 0)"},
          {LedgerColumn::PayCharge, "COALESCE(%1ChargeAmt, 0)"},
          {LedgerColumn::PayDisc, "COALESCE(%1DiscAmt, 0)"},
          {LedgerColumn::PayLate, "CASE WHEN %1IntAmt > 0 THEN 1 ELSE 0 END"},
          {LedgerColumn::PayLateInt, "CASE WHEN %1IntAmt > 0 THEN %1IntAmt ELSE 0 END"},
          {LedgerColumn::PayExtraRows, "CASE WHEN %1PayExtra > 0 THEN 1 ELSE 0 END"}}},
        {"ChargeMast", "%1LoanID IS NOT NULL AND COALESCE(%1PType, '') = 'Payment'", {"LoanID", "PType", "ChargeAmt"},
         {{LedgerColumn::ChgRows, "1"},
          {LedgerColumn::ChgAbove, "CASE WHEN %1ChargeAmt > 0 THEN %1ChargeAmt ELSE 0 END"},
          {LedgerColumn::ChgBelow, "CASE WHEN %1ChargeAmt < 0 THEN %1ChargeAmt ELSE 0 END"}}},
    };
    return s;
}

// With row "NEW." the term COALESCE(%1Payment, 0) becomes COALESCE(NEW.Payment, 0); with an empty
// row it names the plain column, as the refill needs. A term without the marker, such as 1, passes
// unchanged.
QString of(const char* text, const QString& row) { return QString::fromLatin1(text).replace(QLatin1String("%1"), row); }

QString triggerName(const Source& s, const char* event)
{
    return QStringLiteral("TR_%1_Ledger%2").arg(QString::fromLatin1(s.table), QString::fromLatin1(event));
}

QStringList triggerNames()
{
    QStringList out;
    for (const Source& s : sources())
        for (const char* e : {"Ins", "Del", "Upd"}) out << triggerName(s, e);
    return out;
}

// Whether the row's part of the ledger may differ from OLD to NEW.
QString changeCondition(const Source& s, DbKind k)
{
    // LoanID may be null on either side, where a plain <> would give null instead of true. The
    // parts are never null, so <> is enough for them.
    const QString distinct = k == DbKind::SQLite ? QStringLiteral(" IS NOT ") : QStringLiteral(" IS DISTINCT FROM ");
    QStringList differs{QStringLiteral("OLD.LoanID") + distinct + QStringLiteral("NEW.LoanID")};
    // The constant 1 is the same for OLD and NEW and is left out; a row that starts or stops
    // counting is caught by the condition below.
    for (const Part& p : s.parts)
        if (qstrcmp(p.term, "1") != 0)
            differs << QStringLiteral("(%1) <> (%2)").arg(of(p.term, QStringLiteral("OLD.")), of(p.term, QStringLiteral("NEW.")));
    const QString o = of(s.counts, QStringLiteral("OLD.")), n = of(s.counts, QStringLiteral("NEW."));
    // Three cases fire: the row stops counting, starts counting, or counts now and differs. A
    // ChargeMast row whose PType changes from 'Payment' to something else meets the first, so its
    // old amount is taken off. A row that counts on neither side fires nothing.
    return QStringLiteral("((%1) AND NOT (%2)) OR ((%2) AND NOT (%1)) OR ((%2) AND (%3))").arg(o, n, differs.join(QStringLiteral(" OR ")));
}

// What adds the row's part to its loan's ledger row (takes it away with sign "-"). PostgreSQL:
// one INSERT ... ON CONFLICT. SQLite: the row made when missing, then an UPDATE, with no
// conflict to resolve: a statement inside a trigger takes the conflict policy of the statement
// that fired it (INSERT OR IGNORE would skip an upsert's update).
QString addition(const Source& s, const QString& row, const char* sign, DbKind k)
{
    QStringList cols{QStringLiteral("LoanID")}, values{row + QStringLiteral("LoanID")}, sets;
    for (const Part& p : s.parts) {
        const QString c = LedgerColumnName(p.column);
        // The parentheses let the sign apply to the whole term: a deleted SchMast row adds
        // -(COALESCE(OLD.Payment, 0)), so a Payment of 50 lowers SchPaid by 50.
        const QString v = QStringLiteral("%1(%2)").arg(QString::fromLatin1(sign), of(p.term, row));
        cols << c;
        values << v;
        // In PostgreSQL l is the stored row and excluded the row the INSERT offered, whose values
        // already carry the sign.
        sets << (k == DbKind::SQLite ? QStringLiteral("%1 = %1 + %2").arg(c, v) : QStringLiteral("%1 = l.%1 + excluded.%1").arg(c));
    }
    // Both SQLite statements repeat the counting condition because the update trigger runs this
    // for OLD and for NEW, and one of them may not count. The new row gets just its LoanID, so the
    // other ledger columns need a default that is not null: null plus a number stays null.
    if (k == DbKind::SQLite)
        return QStringLiteral("INSERT INTO LoanLedger (LoanID) SELECT %1LoanID WHERE (%3) AND NOT EXISTS "
                              "(SELECT 1 FROM LoanLedger WHERE LoanID = %1LoanID); "
                              "UPDATE LoanLedger SET %2 WHERE LoanID = %1LoanID AND (%3)")
            .arg(row, sets.join(QStringLiteral(", ")), of(s.counts, row));
    // There is no counting condition here; the trigger function puts this text inside an IF that
    // tests it.
    return QStringLiteral("INSERT INTO LoanLedger AS l (%1) VALUES (%2) ON CONFLICT (LoanID) DO UPDATE SET %3")
        .arg(cols.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), sets.join(QStringLiteral(", ")));
}

QStringList sqliteTriggers(const Source& s)
{
    const QString t = QString::fromLatin1(s.table);
    const QString oldRow = QStringLiteral("OLD."), newRow = QStringLiteral("NEW.");
    // An update takes off what OLD added and then adds what NEW adds, which also covers a row
    // moved to another loan: when LoanID goes from 7 to 8 with Payment 50, loan 7 loses 50 in
    // SchPaid and loan 8 gains it.
    return {
        QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 FOR EACH ROW WHEN %3 BEGIN %4; END")
            .arg(triggerName(s, "Ins"), t, of(s.counts, newRow), addition(s, newRow, "", DbKind::SQLite)),
        QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 FOR EACH ROW WHEN %3 BEGIN %4; END")
            .arg(triggerName(s, "Del"), t, of(s.counts, oldRow), addition(s, oldRow, "-", DbKind::SQLite)),
        QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 FOR EACH ROW WHEN %4 BEGIN %5; %6; END")
            .arg(triggerName(s, "Upd"), s.updateOf.join(QStringLiteral(", ")), t, changeCondition(s, DbKind::SQLite),
                 addition(s, oldRow, "-", DbKind::SQLite), addition(s, newRow, "", DbKind::SQLite)),
    };
}

QString postgresFunction(const Source& s) { return QStringLiteral("LoanLedger_%1").arg(QString::fromLatin1(s.table)); }

QStringList postgresTriggers(const Source& s)
{
    const QString t = QString::fromLatin1(s.table), f = postgresFunction(s);
    const QString oldRow = QStringLiteral("OLD."), newRow = QStringLiteral("NEW.");
    // One function serves all three triggers of the table. The TG_OP tests have their own IF
    // because OLD holds no row in an INSERT and NEW none in a DELETE, and a single AND would not
    // be sure to leave the other half unevaluated. The result of an AFTER row trigger is ignored,
    // hence NULL.
    const QString body = QStringLiteral(
                             "BEGIN "
                             "IF TG_OP <> 'INSERT' THEN IF %1 THEN %2; END IF; END IF; "
                             "IF TG_OP <> 'DELETE' THEN IF %3 THEN %4; END IF; END IF; "
                             "RETURN NULL; END")
                             .arg(of(s.counts, oldRow), addition(s, oldRow, "-", DbKind::PostgreSQL), of(s.counts, newRow),
                                  addition(s, newRow, "", DbKind::PostgreSQL));
    // The function comes first because CREATE TRIGGER needs it to exist. The dollar quoting lets
    // the body hold single quotes, such as those around 'INSERT'.
    return {
        QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $ledger$ %2 $ledger$").arg(f, body),
        QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 FOR EACH ROW WHEN (%3) EXECUTE PROCEDURE %4()")
            .arg(triggerName(s, "Ins"), t, of(s.counts, newRow), f),
        QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 FOR EACH ROW WHEN (%3) EXECUTE PROCEDURE %4()")
            .arg(triggerName(s, "Del"), t, of(s.counts, oldRow), f),
        QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 FOR EACH ROW WHEN (%4) EXECUTE PROCEDURE %5()")
            .arg(triggerName(s, "Upd"), s.updateOf.join(QStringLiteral(", ")), t, changeCondition(s, DbKind::PostgreSQL), f),
    };
}

// Every loan's row counted from its rows.
QString refillSql()
{
    static const QList<LedgerColumn> all{
        LedgerColumn::SchRows, LedgerColumn::SchDated,  LedgerColumn::SchPaid,      LedgerColumn::PayRows, LedgerColumn::PayInstal,
        LedgerColumn::PayExtra, LedgerColumn::PayCharge, LedgerColumn::PayDisc,     LedgerColumn::PayLate, LedgerColumn::PayLateInt,
        LedgerColumn::PayExtraRows, LedgerColumn::ChgRows, LedgerColumn::ChgAbove, LedgerColumn::ChgBelow};
    QStringList names, sums, parts;
    for (LedgerColumn c : all) {
        names << LedgerColumnName(c);
        sums << QStringLiteral("SUM(%1)").arg(LedgerColumnName(c));
    }
    // UNION ALL needs the same columns in the same order from each table, so a column the table
    // does not feed is 0. A loan with 3 schedule rows and 2 payments comes out of the union as two
    // rows, SchRows 3 and 0, PayRows 0 and 2; the outer SUM makes them one row with 3 and 2.
    for (const Source& s : sources()) {
        QStringList cols{QStringLiteral("LoanID")};
        for (LedgerColumn c : all) {
            QString term = QStringLiteral("0");
            for (const Part& p : s.parts)
                if (p.column == c) term = QStringLiteral("SUM(%1)").arg(of(p.term, QString()));
            cols << term + QStringLiteral(" AS ") + LedgerColumnName(c);
        }
        parts << QStringLiteral("SELECT %1 FROM %2 WHERE %3 GROUP BY LoanID")
                     .arg(cols.join(QStringLiteral(", ")), QString::fromLatin1(s.table), of(s.counts, QString()));
    }
    return QStringLiteral("INSERT INTO LoanLedger (LoanID, %1) SELECT LoanID, %2 FROM (%3) s GROUP BY LoanID")
        .arg(names.join(QStringLiteral(", ")), sums.join(QStringLiteral(", ")), parts.join(QStringLiteral(" UNION ALL ")));
}

const QString kUnpaidIndex = QStringLiteral("IX_SchMast_Unpaid");

QMutex g_presentMutex;
QHash<QString, bool> g_present; // by connection and data source

// The data source is part of the key, so a connection name later pointed at another database does
// not get the first one's answer.
QString presentKey(const QString& conn) { return conn + QLatin1Char('\n') + Db::dataSource(conn); }
QHash<QString, qint64> g_seenAt; // by connection, while it stays open

} // namespace

QString LedgerColumnName(LedgerColumn c)
{
    switch (c) {
    case LedgerColumn::SchRows: return QStringLiteral("SchRows");
    case LedgerColumn::SchDated: return QStringLiteral("SchDated");
    case LedgerColumn::SchPaid: return QStringLiteral("SchPaid");
    case LedgerColumn::PayRows: return QStringLiteral("PayRows");
    case LedgerColumn::PayInstal: return QStringLiteral("PayInstal");
    case LedgerColumn::PayExtra: return QStringLiteral("PayExtra");
    case LedgerColumn::PayCharge: return QStringLiteral("PayCharge");
    case LedgerColumn::PayDisc: return QStringLiteral("PayDisc");
    case LedgerColumn::PayLate: return QStringLiteral("PayLate");
    case LedgerColumn::PayLateInt: return QStringLiteral("PayLateInt");
    case LedgerColumn::PayExtraRows: return QStringLiteral("PayExtraRows");
    case LedgerColumn::ChgRows: return QStringLiteral("ChgRows");
    case LedgerColumn::ChgAbove: return QStringLiteral("ChgAbove");
    case LedgerColumn::ChgBelow: return QStringLiteral("ChgBelow");
    }
    return {};
}

bool LoanLedgerSupported(DbKind k) { return k == DbKind::SQLite || k == DbKind::PostgreSQL; }

// This text is also the condition of the partial index, which the database uses just for queries
// whose own condition implies it, so queries should take the text from here. A null counts as 0:
// nothing paid of 100 is unpaid, while a row with both amounts null is not.
QString UnpaidScheduleRowCondition() { return QStringLiteral("COALESCE(Payment, 0) < COALESCE(PayableAmt, 0)"); }

QString LoanLedgerTriggersInPlace(DbKind k) { return Dialect::triggersInPlace(k, triggerNames()); }

void InstallLoanLedger(const QString& conn)
{
    const DbKind k = Db::kind(conn);
    if (!LoanLedgerSupported(k)) return;
    // With one of the tables lacking, nothing at all is created or dropped.
    for (const Source& s : sources())
        if (!TableExists(QString::fromLatin1(s.table), conn)) return;
    CreateTableIfMissing(kLedger, conn);
    for (const Source& s : sources()) {
        // Dropping first lets the install be repeated: existing triggers are replaced by those
        // built from the present sources().
        for (const char* e : {"Ins", "Del", "Upd"})
            Exec(Dialect::dropTrigger(k, QString::fromLatin1(s.table), triggerName(s, e)), {}, conn);
        for (const QString& sql : k == DbKind::SQLite ? sqliteTriggers(s) : postgresTriggers(s)) Exec(sql, {}, conn);
    }
    // The rows a payment is laid on from: the first of them by number, without reading the paid ones.
    Exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(kUnpaidIndex), {}, conn);
    Exec(QStringLiteral("CREATE INDEX %1 ON SchMast (LoanID, SchID) WHERE %2").arg(kUnpaidIndex, UnpaidScheduleRowCondition()), {},
         conn);
    // Rows may have changed while no trigger was watching, so the totals are counted anew. The
    // ledger must be empty for that, as the refill inserts rows and does not add to existing ones.
    Exec(QStringLiteral("DELETE FROM LoanLedger"), {}, conn);
    Exec(refillSql(), {}, conn);
    // This replaces a false that LoanLedgerPresent may have remembered before the install.
    QMutexLocker lock(&g_presentMutex);
    g_present.insert(presentKey(conn), true);
}

qint64 LoanLedgerSeenAt(const QString& conn)
{
    QMutexLocker lock(&g_presentMutex);
    // -1 means that no version was noted for the connection.
    return g_seenAt.value(conn, -1);
}

void NoteLoanLedgerSeenAt(const QString& conn, qint64 version)
{
    QMutexLocker lock(&g_presentMutex);
    g_seenAt.insert(conn, version);
}

// The version is kept under the connection name alone, without the data source, so it has to be
// forgotten when the connection closes; the next one opened under that name would otherwise find
// the old number.
void ForgetLoanLedgerSeen(const QString& conn)
{
    QMutexLocker lock(&g_presentMutex);
    g_seenAt.remove(conn);
}

bool LoanLedgerPresent(const QString& conn)
{
    const DbKind k = Db::kind(conn);
    if (!LoanLedgerSupported(k)) return false;
    const QString key = presentKey(conn);
    {
        // The lock is let go before the query so that a slow database does not hold up other
        // threads. Two threads may then both ask, and each stores what it found.
        QMutexLocker lock(&g_presentMutex);
        const auto it = g_present.constFind(key);
        if (it != g_present.constEnd()) return *it;
    }
    const bool present = QueryValue(QStringLiteral("SELECT ") + LoanLedgerTriggersInPlace(k), {}, conn).toInt() == 1;
    QMutexLocker lock(&g_presentMutex);
    // A false is remembered as well as a true. Nothing here removes an entry, so triggers created
    // or dropped by another program later in the run are not noticed.
    g_present.insert(key, present);
    return present;
}
