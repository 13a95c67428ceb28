#include "customers/custdelete.h"
#include "core/db.h"
#include "core/format.h"
#include "core/logs.h"
#include <QStringList>

namespace {
const QString kLoansOf = QStringLiteral("(SELECT LoanID FROM LoanMast WHERE CustID = ?)");
}

CustomerDeleteOutcome DeleteCustomerRecord(const QString& custId, const QString& mode)
{
    CustomerDeleteOutcome out;
    if (custId.isEmpty()) {
        out.error = QStringLiteral("no customer");
        return out;
    }
    QString compCode, remarks;
    try {
        // Tried again whole when another workstation's save of one of its loans stood in the way.
        RetryTransaction([&] {
            out.notFound = false;
            Transaction t;
            // The loans first, in code order, then the customer, as every writer of a loan takes them.
            const Recordset loans = OpenQuery(QStringLiteral("SELECT LoanID FROM LoanMast WHERE CustID = ? ORDER BY LoanID"), {custId});
            QStringList loanIds;
            for (int i = 0; i < loans.rowCount(); ++i) loanIds << loans.text(i, 0);
            LockLoanRows(loanIds);
            LockCustomerRow(custId);
            // The audit row keeps what was deleted: read before the delete.
            const Recordset rs = OpenQuery(
                QStringLiteral("SELECT CompCode, CustName, CustNIC, CustOIC, CustOthIC, TrxDate FROM CustMast WHERE CustID = ?"),
                {custId});
            QStringList values;
            if (!rs.isEmpty()) {
                compCode = rs.text(0, QStringLiteral("CompCode"));
                values = {rs.text(0, QStringLiteral("CustName")), rs.text(0, QStringLiteral("CustNIC")),
                          rs.text(0, QStringLiteral("CustOIC")), rs.text(0, QStringLiteral("CustOthIC")),
                          FormatDate(rs.value(0, QStringLiteral("TrxDate")))};
            }
            remarks = AuditRemarks(QStringLiteral("Customer"), custId, values);

            // Loan-keyed rows first: they are found through the customer's loans.
            const QStringList byLoan{QStringLiteral("SchMast"), QStringLiteral("PaymentList"), QStringLiteral("SchMast2"),
                                     QStringLiteral("ChqMast"), QStringLiteral("FollowUpMast")};
            const int gone = Exec(QStringLiteral("DELETE FROM CustMast WHERE CustID = ?"), {custId});
            if (gone == 0 || (gone < 0 && rs.isEmpty())) {
                // Deleted meanwhile (another workstation): nothing to delete, nothing to record.
                t.rollback();
                out.notFound = true;
                return;
            }
            // Queued with the deletion, so that it commits (or rolls back) with it.
            WriteAuditRow(QStringLiteral("Delete"), QStringLiteral("Customer"), compCode, custId, remarks);
            Exec(QStringLiteral("DELETE FROM RefererMast WHERE CustID = ?"), {custId});
            Exec(QStringLiteral("DELETE FROM DocumentMast WHERE CustID = ?"), {custId});
            for (const QString& table : byLoan)
                Exec(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE LoanID IN ") + kLoansOf, {custId});
            // The loans' own payment counters (the customer's own row stays).
            Exec(QStringLiteral("DELETE FROM NumberMast WHERE CustID IN ") + kLoansOf, {custId});
            // Rows carrying the customer's code or one of its loans: payments, charges, drawdowns,
            // collateral and gold transactions.
            for (const QString& table : {QStringLiteral("PaymentMast"), QStringLiteral("ChargeMast"), QStringLiteral("DrawDownMast"),
                                         QStringLiteral("LoanCollateral"), QStringLiteral("GoldTransMast")})
                Exec(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE CustID = ? OR LoanID IN ") + kLoansOf,
                     {custId, custId});
            // Checklists: a loan's own is kept under the loan code in CustID.
            Exec(QStringLiteral("DELETE FROM CheckListTrans WHERE CustID = ? OR CustID IN ") + kLoansOf, {custId, custId});
            Exec(QStringLiteral("DELETE FROM LoanMast WHERE CustID = ?"), {custId});
            Exec(QStringLiteral("DELETE FROM AppMastLink WHERE CustID = ?"), {custId});
            t.commit();
        });
    } catch (const DbError& e) {
        out.error = ShownFailure(e.text(), BusyMessage(QStringLiteral("Customer ID ") + custId));
        WriteDayLogLine(mode + QStringLiteral(" - error Rollback 0 - ") + e.text());
        return out;
    }
    if (out.notFound) {
        out.error = CustomerNotFoundText(custId);
        return out;
    }
    out.ok = true;
    WriteDayLogLine(mode + QStringLiteral(" - Customer ID ") + custId + QStringLiteral(" deleted"));
    return out;
}

QString CustomerDeletedMessage(const QString& custId)
{
    return QStringLiteral("Customer ID ") + custId + QStringLiteral(" deleted");
}

QString CustomerNotFoundText(const QString& custId)
{
    return QStringLiteral("Customer ID ") + custId + QStringLiteral(" not found");
}

QString CustomerDeleteFailedMessage(const QString& error)
{
    return QStringLiteral("An error occurs during deleting customer\n") + error;
}
