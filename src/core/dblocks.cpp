#include "core/db.h"
#include "core/dbinternal.h"
#include <QSet>
#include <utility>

using namespace dbdetail;

namespace {
// The money rows the open transaction has locked, for the lock order.
struct HeldLocks {
    QSet<QString> loans, customers;
    QString lastLoan, lastCustomer; // the highest code locked of each
    bool counters = false;          // a numbering counter is locked: nothing of the above follows
};
QHash<QString, HeldLocks> g_held;
QStringList g_lockOrderBreaks;
bool g_lockOrderStrict = false;
// A lock taken out of the order: recorded, and refused when the check is strict.
void lockOrderBroken(const QString& what)
{
    if (g_lockOrderBreaks.size() < 100) g_lockOrderBreaks << what;
    if (g_lockOrderStrict) throw DbError(QStringLiteral("Lock order broken: ") + what);
}
} // namespace

void dbdetail::forgetLocks(const QString& conn) { g_held.remove(conn); }

namespace {
// Checks and records a loan's lock; false when the transaction holds it already.
bool noteLoanLock(const QString& loanId, const QString& conn)
{
    HeldLocks& h = g_held[conn];
    if (h.loans.contains(loanId)) return false;
    if (h.counters) lockOrderBroken(QStringLiteral("loan %1 after a numbering counter").arg(loanId));
    else if (!h.customers.isEmpty()) lockOrderBroken(QStringLiteral("loan %1 after customer %2").arg(loanId, h.lastCustomer));
    else if (!h.loans.isEmpty() && loanId < h.lastLoan) lockOrderBroken(QStringLiteral("loan %1 after loan %2").arg(loanId, h.lastLoan));
    h.loans.insert(loanId);
    if (loanId > h.lastLoan) h.lastLoan = loanId;
    return true;
}
QString loanLockSql(const QString& conn)
{
    return Dialect::lockRows(Db::kind(conn), QStringLiteral("LoanMast"), QStringLiteral("LoanID = ?"));
}
}

void LockLoanRow(const QString& loanId, const QString& conn)
{
    if (!InTransaction(conn) || !noteLoanLock(loanId, conn) || Db::kind(conn) == DbKind::SQLite) return;
    // Held to the transaction's end: a second call in it has nothing to wait for.
    OpenQuery(loanLockSql(conn), {loanId}, conn);
}

void LockLoanRows(QStringList loanIds, const QString& conn)
{
    loanIds.sort();
    loanIds.removeDuplicates();
    for (const QString& l : loanIds)
        if (!l.isEmpty()) LockLoanRow(l, conn);
}

bool LockLoanRowIfFound(const QString& loanId, const QString& conn)
{
    if (!InTransaction(conn) || Db::kind(conn) == DbKind::SQLite || g_held.value(conn).loans.contains(loanId)) {
        LockLoanRow(loanId, conn);
        return !OpenQuery(QStringLiteral("SELECT 1 FROM LoanMast WHERE LoanID = ?"), {loanId}, conn).isEmpty();
    }
    noteLoanLock(loanId, conn);
    return !OpenQuery(loanLockSql(conn), {loanId}, conn).isEmpty();
}

Recordset LockLoanRowAndRead(const QString& loanId, const QString& sql, const QVariantList& binds, const QString& conn)
{
    if (!InTransaction(conn) || Db::kind(conn) != DbKind::PostgreSQL || g_held.value(conn).loans.contains(loanId)) {
        LockLoanRow(loanId, conn);
        return OpenQuery(sql, binds, conn);
    }
    noteLoanLock(loanId, conn);
    const QVector<Recordset> rs = OpenQueries({{loanLockSql(conn), {loanId}}, {sql, binds}}, conn);
    return rs.at(1);
}

void LockCustomerRow(const QString& custId, const QString& conn)
{
    if (!InTransaction(conn) || custId.isEmpty()) return;
    HeldLocks& h = g_held[conn];
    if (h.customers.contains(custId)) return;
    if (h.counters) lockOrderBroken(QStringLiteral("customer %1 after a numbering counter").arg(custId));
    else if (!h.customers.isEmpty() && custId < h.lastCustomer)
        lockOrderBroken(QStringLiteral("customer %1 after customer %2").arg(custId, h.lastCustomer));
    h.customers.insert(custId);
    if (custId > h.lastCustomer) h.lastCustomer = custId;
    const DbKind k = Db::kind(conn);
    if (k == DbKind::SQLite) return;
    // Sent with the transaction's next statement: the order stays, the round trip is saved.
    ExecLater(Dialect::lockRows(k, QStringLiteral("CustMast"), QStringLiteral("CustID = ?")), {custId}, conn);
}

void LockCustomerRows(QStringList custIds, const QString& conn)
{
    custIds.sort();
    custIds.removeDuplicates();
    for (const QString& c : custIds) LockCustomerRow(c, conn);
}

void NoteCounterLocked(const QString& conn)
{
    if (InTransaction(conn)) g_held[conn].counters = true;
}

void SetLockOrderStrict(bool on) { g_lockOrderStrict = on; }
QStringList TakeLockOrderBreaks() { return std::exchange(g_lockOrderBreaks, {}); }

QString LoanBusyMessage(const QString& loanId) { return BusyMessage(QStringLiteral("Loan ID ") + loanId); }
