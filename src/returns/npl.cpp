/*
 * Reads and updates the loan table for the non-performing loan figures, the reclassification of
 * overdue loans and the Lampiran B1 list. The two listing functions let a DbError reach the
 * caller, while ReclassifyOverdueLoans and SetAgreementPrint catch it and return its text. For a
 * reclassification the date from NplCutOff goes to ReclassifyOverdueLoans, which selects
 * candidates, then locks and tests each one again before moving it.
 */
#include "returns/npl.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/logs.h"

namespace {
QString S(const char* t) { return QString::fromUtf8(t); }
const char* kCurrent = "PINJAMAN SEMASA";
}

NplFigures ComputeNplFigures(const QString& company, const QDate& upTo)
{
    NplFigures f;
    // A date in 2024 gives 2019 as the first year, so index 0 is 2019 and index 5 is 2024.
    const int first = upTo.year() - (kNplYears - 1);
    for (int i = 0; i < kNplYears; ++i) f.years[i] = first + i;
    const Recordset rs = OpenQuery(S("SELECT TrxDate, LoanBal FROM LoanMast WHERE CompCode = ? AND TrxDate >= ? AND TrxDate < ? "
                                     "AND (LoanGroupID = ? OR LoanGroupID = ?)"),
                                   {company, QDate(first, 1, 1), upTo.addDays(1), S("DALAM PROSES DAPAT BALIK"), S("DALAM TINDAKAN MAHKAMAH")});
    for (int r = 0; r < rs.rowCount(); ++r) {
        const auto d = rs.date(r, S("TrxDate"));
        if (!d) continue;
        const int i = d->year() - first;
        if (i < 0 || i >= kNplYears) continue;
        ++f.count[i];
        f.balance[i] += rs.money(r, S("LoanBal"));
    }
    return f;
}

QStringList NplReportParameters(const std::array<int, kNplYears>& years, const QStringList& counts, const QStringList& balances)
{
    QStringList p{S("RptID;;True")};
    // The year and a digit form the name: 2019 with a count of 12 gives "20191;12;True", and its
    // balance goes under "20192". A list that is too short gives empty values.
    for (int i = 0; i < kNplYears; ++i) p << QString::number(years[i]) + S("1;") + counts.value(i) + S(";True");
    for (int i = 0; i < kNplYears; ++i) p << QString::number(years[i]) + S("2;") + balances.value(i) + S(";True");
    return p;
}

// Qt moves a day the target month lacks to that month's end: 31 May less three months is the last
// day of February.
QDate NplCutOff(const QDate& serverToday, int months) { return serverToday.addMonths(-months); }

ReclassifyOutcome ReclassifyOverdueLoans(const QString& company, const QDate& cutOff, const QString& group)
{
    ReclassifyOutcome out;
    const QDate after = cutOff.addDays(1);
    // The SELECT and the UPDATE share this text and its binds, so both apply the same test. Its
    // four placeholders must keep the order of binds.
    const QString overdue = S("LoanBal > 0 AND LoanGroupID = ? AND CompCode = ? AND ((LastPaymentDate IS NULL AND NextDueDate < ?) "
                              "OR (LastPaymentDate IS NOT NULL AND LastPaymentDate < ?))");
    const QVariantList binds{S(kCurrent), company, after, after};
    try {
        // Tried again whole when another workstation's save of one of the loans stood in the way.
        RetryTransaction([&] {
            // A retry runs the whole lambda again, so loans noted by the attempt that was rolled
            // back must go first.
            out.moved.clear();
            Transaction t;
            // Each loan's row is locked first, in code order as every writer of several loans
            // takes them, and moved only while it is still overdue under the lock.
            const Recordset rs = OpenQuery(S("SELECT LoanID FROM LoanMast WHERE ") + overdue + S(" ORDER BY LoanID"), binds);
            for (int r = 0; r < rs.rowCount(); ++r) {
                const QString loan = rs.text(r, 0);
                LockLoanRow(loan);
                // No row updated means the loan was paid or regrouped between the SELECT and the
                // lock; it is passed over without an audit row.
                if (Exec(S("UPDATE LoanMast SET LoanGroupID = ? WHERE LoanID = ? AND ") + overdue, QVariantList{group, loan} + binds) == 0)
                    continue;
                out.moved << loan;
                // Queued with the change, so that it commits (or rolls back) with it.
                WriteAuditRow(S("Modify"), S("NPL Loan"), company, loan,
                              S("LoanGroupID ") + S(kCurrent) + S("/") + group + S(", cut-off ") + cutOff.toString(S("dd-MM-yyyy")));
            }
            t.commit();
        });
    } catch (const DbError& e) {
        out.error = ShownFailure(e.text(), BusyMessage(S("The loans of ") + company));
        // The rollback undid every move, so none may be reported.
        out.moved.clear();
        WriteDayLogLine(S("NPL Loan - update loan status ") + company + S(" - error Rollback - ") + e.text());
        return out;
    }
    out.ok = true;
    WriteDayLogLine(S("NPL Loan - ") + QString::number(out.moved.size()) + S(" loans of ") + company + S(" from ") + S(kCurrent)
                    + S(" to ") + group + S(", cut-off ") + cutOff.toString(S("dd-MM-yyyy")));
    return out;
}

QVector<B1Loan> ListB1Loans(const QString& company, const QDate& from, const QDate& to)
{
    const Recordset rs = OpenQuery(S("SELECT l.LoanID, l.TrxDate, c.CustName, l.LoanAmt, l.AgreementPrint FROM LoanMast l INNER JOIN CustMast c "
                                     "ON c.CustID = l.CustID WHERE l.TrxDate >= ? AND l.TrxDate < ? AND l.CompCode = ? ORDER BY l.TrxDate, l.LoanID"),
                                   {from, to.addDays(1), company});
    QVector<B1Loan> out;
    for (int r = 0; r < rs.rowCount(); ++r) {
        B1Loan l;
        l.loanId = rs.text(r, 0);
        // A loan without a date stays in the list with an invalid QDate.
        l.date = rs.date(r, S("TrxDate")).value_or(QDate());
        l.custName = rs.text(r, 2);
        l.amount = rs.money(r, S("LoanAmt"));
        l.agreement = rs.text(r, 4).trimmed() == QLatin1String("1");
        out << l;
    }
    return out;
}

bool SetAgreementPrint(const QString& loanId, bool on, QString* error)
{
    try {
        // An update that touches no row is how an unknown loan ID shows itself. The caller may
        // pass a null error pointer.
        if (Exec(S("UPDATE LoanMast SET AgreementPrint = ? WHERE LoanID = ?"), {on ? 1 : 0, loanId}) == 0) {
            if (error) *error = S("There is no loan ") + loanId;
            return false;
        }
        return true;
    } catch (const DbError& e) {
        if (error) *error = e.text();
        return false;
    }
}
