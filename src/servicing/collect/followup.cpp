/*
 * Lists the loans whose next call is due, one page at a time, and records the calls made. The
 * count and the lookup mode share dueConditions, so the total and the pages go by the same rules.
 * FollowUpDueList::load is the one path for reload, next and prev: it counts, pulls the offset
 * back if the list has shrunk, runs the page and drops rows the page before already showed.
 * SaveFollowUpRecord writes the call and moves the loan's NextCall, which decides whether the loan
 * is still due; the list shows this only after a reload.
 */
#include "servicing/collect/followup.h"
#include "core/access.h"
#include "core/datecheck.h"
#include "core/globals.h"
#include "core/lists.h"
#include <QCoreApplication>

namespace {
// An empty text is bound as an empty string, since a null QString would reach the database as
// NULL.
QVariant textValue(const QString& s) { return s.isEmpty() ? QVariant(QString::fromLatin1("", 0)) : QVariant(s); }

const QString kDueFrom = QStringLiteral("LoanMast l LEFT JOIN CustMast c ON c.CustID = l.CustID");

// The conditions of the list: company scope, NextCall on or before today (before tomorrow,
// whatever time a stored date carries), LoanBal above 0.
void dueConditions(LookupWhere& w)
{
    const SqlCondition scope = UserSeesCompanyCondition(QStringLiteral("l.CompCode"));
    if (!scope.isEmpty()) w.add(scope.sql, scope.binds);
    // A loan with a null NextCall fails this comparison and is not listed.
    w.add(QStringLiteral("l.NextCall < ?"), {ServerToday().addDays(1)});
    w.add(QStringLiteral("l.LoanBal > 0"));
}

const LookupMode& dueMode()
{
    static const LookupMode m = [] {
        LookupMode d;
        d.key = FollowUpDueMode();
        d.from = kDueFrom;
        d.columns = {LookupTranslatedColumn(QStringLiteral("l.NextCall"), {QT_TRANSLATE_NOOP("Lookup", "Next Call")}, LookupFormat::Date),
                     LookupTranslatedColumn(QStringLiteral("l.NextDueDate"), QT_TRANSLATE_NOOP3("Lookup", "Due Date", "follow up"),
                                            LookupFormat::Date),
                     LookupTranslatedColumn(QStringLiteral("l.LoanID"), {QT_TRANSLATE_NOOP("Lookup", "Loan Code")}),
                     LookupTranslatedColumn(QStringLiteral("l.CompCode"), {QT_TRANSLATE_NOOP("Lookup", "Company")}),
                     LookupTranslatedColumn(QStringLiteral("c.CustName"), {QT_TRANSLATE_NOOP("Lookup", "Customer Name")})};
        d.company = LookupCompanyRule::Custom;
        // A function rather than stored text: the mode is built once, but the server's date and
        // the user's companies are read whenever the conditions are asked for.
        d.custom = [](const LookupRequest&, LookupWhere& w) { dueConditions(w); };
        d.defaultKey = QStringLiteral("l.NextCall");
        // Loans with the same NextCall need a second sort key, or their order could differ between
        // one page query and the next.
        d.tieBreak = {QStringLiteral("l.LoanID")};
        d.descending = true;
        d.showSort = false;
        return d;
    }();
    return m;
}

qint64 countDue()
{
    // The WHERE below is never empty, as dueConditions adds its last two conditions whatever the
    // company scope.
    LookupWhere w;
    dueConditions(w);
    return QueryValue(QStringLiteral("SELECT COUNT(*) FROM ") + kDueFrom + QStringLiteral(" WHERE ")
                          + w.conditions.join(QStringLiteral(" AND ")), w.binds).toLongLong();
}
}

QString FollowUpDueMode() { return QStringLiteral("FollowUpDuePop"); }

void FollowUpDueList::setLimit(int limit)
{
    paging_.setLimit(limit);
    // The page state belongs to pages of the old size. Nothing is read here; rows_ and total_ stay
    // as they are until the next load.
    state_ = {};
}

LookupResult FollowUpDueList::load(LookupTurn turn)
{
    // The static makes the registration happen once, at the first load of any list.
    static const bool registered = (RegisterLookupMode(dueMode()), true);
    Q_UNUSED(registered);
    LookupRequest r;
    r.mode = FollowUpDueMode();
    r.limit = paging_.limit;
    r.offset = paging_.offset;
    LookupResult res;
    try {
        // Counted before the page is read, because the offset is checked against the total. A
        // failed count leaves the old total and rows in place.
        total_ = countDue();
    } catch (const DbError& e) {
        res.error = e.text();
        return res;
    }
    // The last page of a list that has become shorter.
    const qint64 lastOffset = total_ <= paging_.limit ? paging_.limit
                                                      : ((total_ + paging_.limit - 1) / paging_.limit) * paging_.limit;
    if (paging_.offset > lastOffset) {
        paging_.offset = lastOffset;
        r.offset = lastOffset;
        // After the jump the page is no longer the neighbour of the one last read, so it is not
        // asked for as a Next or Prev step.
        turn = LookupTurn::Fresh;
    }
    res = RunLookupPage(r, state_, turn);
    // rows_ keeps the earlier page when the read fails, though the total and the offset may have
    // changed already.
    if (!res.ok) return res;
    // Past the last full page the page holds the last rows of the list; those of the page
    // before are left out.
    const qint64 first = paging_.offset - paging_.limit + 1;
    const qint64 shownFirst = paging_.offset > total_ ? qMax<qint64>(1, total_ - paging_.limit + 1) : first;
    const int skip = int(qBound<qint64>(0, first - shownFirst, qint64(res.rows.rowCount())));
    Recordset out;
    out.setColumns(res.rows.columns());
    for (int i = skip; i < res.rows.rowCount(); ++i) {
        QVector<QVariant> row;
        for (int c = 0; c < res.rows.columnCount(); ++c) row << res.rows.value(i, c);
        out.addRow(row);
    }
    rows_ = out;
    res.rows = out;
    return res;
}

LookupResult FollowUpDueList::reload() { return load(LookupTurn::Fresh); }

bool FollowUpDueList::next(LookupResult* res)
{
    // total_ is 0 until the first load, which makes this false; a reload has to come first.
    if (atLastPage()) return false;
    paging_.next();
    // The result true means that the page was turned, not that it was read: a failed read shows
    // only in res.
    const LookupResult r = load(LookupTurn::Next);
    if (res) *res = r;
    return true;
}

bool FollowUpDueList::prev(LookupResult* res)
{
    if (!paging_.prev()) return false;
    const LookupResult r = load(LookupTurn::Prev);
    if (res) *res = r;
    return true;
}

bool ReadFollowUpContact(const QString& loanId, FollowUpContact& out)
{
    const Recordset rs = OpenQuery(QStringLiteral(
        "SELECT c.CustTel1, c.CustTel2, c.CustHP1, c.CustHP2, c.CustID, c.CustName FROM LoanMast l "
        "INNER JOIN CustMast c ON c.CustID = l.CustID WHERE l.LoanID = ?"), {loanId});
    // The inner join also gives no row for a loan whose customer record does not exist.
    if (rs.isEmpty()) return false;
    out.Tel1 = rs.text(0, QStringLiteral("CustTel1"));
    out.Tel2 = rs.text(0, QStringLiteral("CustTel2"));
    out.HP1 = rs.text(0, QStringLiteral("CustHP1"));
    out.HP2 = rs.text(0, QStringLiteral("CustHP2"));
    out.CustID = rs.text(0, QStringLiteral("CustID"));
    out.CustName = rs.text(0, QStringLiteral("CustName"));
    return true;
}

FollowUpLoanCheck CheckFollowUpLoan(const QString& loanId, QString* custId)
{
    const Recordset rs = OpenQuery(QStringLiteral("SELECT CustID, CompCode FROM LoanMast WHERE LoanID = ?"), {loanId});
    if (rs.isEmpty()) return FollowUpLoanCheck::NotFound;
    const QString comp = rs.text(0, QStringLiteral("CompCode"));
    if (!UserMayAccessCompany(comp)) return FollowUpLoanCheck::NoAccess;
    // Written only for Found, so the caller's value is untouched on a refusal.
    if (custId) *custId = rs.text(0, QStringLiteral("CustID"));
    return FollowUpLoanCheck::Found;
}

Recordset ReadFollowUpHistory(const QString& loanId)
{
    return OpenQuery(QStringLiteral(
        "SELECT HisDate, HisTime, LoanID, HisRemarks, HisStatus, UserID, NextCall FROM FollowUpMast "
        "WHERE LoanID = ? ORDER BY HisDate DESC, HisTime DESC"), {loanId});
}

FollowUpSaveOutcome SaveFollowUpRecord(const FollowUpCall& call)
{
    FollowUpSaveOutcome o;
    if (!IsTypedDateInRange(call.NextCall)) {
        o.error = !call.NextCall.isValid() ? QCoreApplication::translate("FollowUp", "Next call is require")
                                           : QCoreApplication::translate("FollowUp", "Invalid date, Please Check!");
        return o;
    }
    try {
        // Tried again whole when another workstation's save of the loan stood in the way.
        RetryTransaction([&] {
            Transaction t;
            // The loan's row first, as every writer of the loan takes it.
            LockLoanRow(call.LoanID);
            // One reading of the server's clock serves HisDate, HisTime and DateCreated, so the
            // three cannot fall on either side of midnight.
            const QDateTime now = ServerNow();
            o.HisDate = now.date();
            // Every call gets the same day part and loses its milliseconds: 14:05:09.750 is stored
            // as 30-12-1899 14:05:09. ReadFollowUpHistory can therefore sort by HisTime within a
            // date.
            o.HisTime = QDateTime(QDate(1899, 12, 30), QTime(now.time().hour(), now.time().minute(), now.time().second()));
            const QVariant next = call.NextCall.isValid() ? QVariant(call.NextCall) : QVariant(QMetaType::fromType<QDate>());
            Exec(QStringLiteral("INSERT INTO FollowUpMast (HisDate, HisTime, LoanID, HisStatus, HisRemarks, NextCall, UserID, "
                                "DateCreated) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {o.HisDate, o.HisTime, textValue(call.LoanID), textValue(call.HisStatus), textValue(call.HisRemarks), next,
                  textValue(CurrentUserID), now});
            Exec(QStringLiteral("UPDATE LoanMast SET NextCall = ? WHERE LoanID = ?"), {next, call.LoanID});
            t.commit();
            // Set only after the commit. HisDate and HisTime may be filled in by a try that
            // failed, so callers go by ok.
            o.ok = true;
        });
    } catch (const DbError& e) {
        o.error = e.text();
    }
    return o;
}
