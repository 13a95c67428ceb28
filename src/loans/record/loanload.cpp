/*
 * Reads a loan and its related rows from the database and turns them into the texts, grid rows and
 * messages that a loan screen shows. Each grid has a function for its headings and one for its
 * rows; the two are tied only by column order, so a column must be added or moved in both. The
 * functions keep no state between calls, and database errors are not caught here but pass to the
 * caller. Deleting payments is the one operation that writes, and it does so under a lock on the
 * loan's row.
 */
#include "loans/record/loanload.h"
#include "core/access.h"
#include "payments/paymentwaiver.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/lists.h"
#include "loans/record/loanrecord.h"
#include <QCoreApplication>
#include <QMap>
#include <algorithm>

QString LoanModeWord(const QString& mode)
{
    // QT_TRANSLATE_NOOP only marks these words for translation. They stay English here so that
    // they can be compared with mode, and are translated on return in the language then in force.
    static const char* const kWords[] = {QT_TRANSLATE_NOOP("LoanMode", "New Loan"), QT_TRANSLATE_NOOP("LoanMode", "Edit Loan"),
                                         QT_TRANSLATE_NOOP("LoanMode", "Close Loan"), QT_TRANSLATE_NOOP("LoanMode", "Open Loan"),
                                         QT_TRANSLATE_NOOP("LoanMode", "Delete Loan")};
    for (const char* w : kWords)
        if (mode == QLatin1String(w)) return QCoreApplication::translate("LoanMode", w);
    // Not a mode of the screen: shown as it stands in English; a translation has one word for it.
    return ChineseLanguage ? QCoreApplication::translate("LoanMode", "Edit Loan") : mode;
}

QString FindLoanIdByOldCode(const QString& text, const QString& compCode)
{
    // Old codes are looked up within one company. The query sets no order, so if several loans
    // share a code, the row the database returns first is taken.
    const Recordset rs = OpenQuery(QStringLiteral("SELECT LoanID FROM LoanMast WHERE OldLoanCode = ? AND CompCode = ?"),
                                   {text, compCode});
    return rs.isEmpty() ? QString() : rs.text(0, "LoanID");
}

Recordset ReadLoanRow(const QString& loanId)
{
    return OpenQuery(QStringLiteral("SELECT * FROM LoanMast WHERE LoanID = ?"), {loanId});
}

bool LoanCompanyOpen(const QString& compCode)
{
    return UserMayAccessCompany(compCode);
}

QStringList LoanCompanyEntries()
{
    // The list opens with an empty entry, which is there even when the user may open no company.
    QStringList out{QString()};
    for (const QString& c : ListColumnValues(QStringLiteral("CompMast"), QStringLiteral("CompCode")))
        if (LoanCompanyOpen(c)) out << c;
    return out;
}

bool LoanStatusRefused(const QString& mode, const QString& status)
{
    // Exact: a status in other letters or with blanks fits every mode.
    const bool closed = status == QLatin1String("CLOSED");
    const bool active = status == QLatin1String("ACTIVE");
    // A closed loan can still be opened again or deleted, as those modes are not listed here; an
    // active loan is refused only for opening.
    if (closed) return mode == LoanMode::Edit || mode == LoanMode::New || mode == LoanMode::Close;
    if (active) return mode == LoanMode::Open;
    return false;
}

QString LoanNotFoundMessage(const QString& code)
{
    return QCoreApplication::translate("LoanLoad", "Laon ID %1 not found").arg(code);
}

QString LoanCompanyRefusedMessage() { return QCoreApplication::translate("LoanLoad", "Laon ID not found"); }

QString LoanStatusRefusedMessage(const QString& status)
{
    return QCoreApplication::translate("LoanLoad", "Cannot edit for %1 Loan").arg(status);
}

// Turns what was typed into a customer ID. It is tried as an old loan code, then as a customer's
// NIC, and the first hit wins, so a text that fits both gives the loan's customer. With no hit the
// text comes back unchanged, to be taken as an ID that may not exist.
QString ResolveLoanCustomerCode(const QString& text, const QString& compCode)
{
    Recordset rs = OpenQuery(QStringLiteral("SELECT CustID FROM LoanMast WHERE OldLoanCode = ? AND CompCode = ?"),
                             {text, compCode});
    if (!rs.isEmpty()) return rs.text(0, "CustID");
    rs = OpenQuery(QStringLiteral("SELECT CustID FROM CustMast WHERE CustNIC = ? AND CompCode = ?"), {text, compCode});
    if (!rs.isEmpty()) return rs.text(0, "CustID");
    return text;
}

LoanBank LatestCustomerLoanBank(const QString& custId, const QString& exceptLoanId)
{
    const Recordset rs = OpenQuery(QStringLiteral("SELECT Bank, BankBranch FROM LoanMast WHERE CustID = ? AND LoanID <> ? "
                                                  "ORDER BY LoanID DESC"),
                                   {custId, exceptLoanId});
    // CASH with no branch is the answer for a customer without another loan. It also stands in for
    // an empty Bank on the loan found, though the branch is then still taken from that loan.
    LoanBank b{QStringLiteral("CASH"), QString()};
    if (rs.isEmpty()) return b;
    if (!rs.text(0, "Bank").isEmpty()) b.bank = rs.text(0, "Bank");
    b.branch = rs.text(0, "BankBranch");
    return b;
}

QString LoanCustomerNotFoundMessage(const QString& custId)
{
    return QCoreApplication::translate("LoanLoad", "Customer ID %1 not found").arg(custId);
}

QString LoanCustomerStatusNote(const QString& status)
{
    return QCoreApplication::translate("LoanLoad", "%1 customer, Please take note").arg(status);
}

QString LoanCustomerStatusRefusal(const QString& status)
{
    return QCoreApplication::translate("LoanLoad", "No loan for %1 customer").arg(status);
}

// Returns a message naming the owner if the code is already in use in the company, or an empty
// string if it is free. It is compared with other loans' old codes, then their loan IDs, then
// customer IDs; each later query runs only if the earlier ones found nothing.
QString CheckOldLoanCodeMessage(const QString& code, const QString& compCode, const QString& ownLoanId)
{
    if (code.trimmed().isEmpty()) return QString();
    // Each query passed in must return the columns Found and CustID, which is why the IDs are
    // selected under the alias Found. The customer's name needs a query of its own.
    auto owner = [&](const QString& sql, const QVariantList& binds) -> QString {
        const Recordset rs = OpenQuery(sql, binds);
        if (rs.isEmpty()) return QString();
        const QString custId = rs.text(0, "CustID");
        const QString name = QueryValue(QStringLiteral("SELECT CustName FROM CustMast WHERE CustID = ?"), {custId});
        return code + QStringLiteral(" is belong to ") + rs.text(0, "Found") + QStringLiteral(" ") + name +
               QStringLiteral(" Loan, Please check");
    };
    // Leaving out ownLoanId lets a loan keep its own code without being reported as a clash with
    // itself.
    QString m = owner(QStringLiteral("SELECT LoanID AS Found, CustID FROM LoanMast WHERE OldLoanCode = ? AND CompCode = ? "
                                     "AND LoanID <> ?"),
                      {code, compCode, ownLoanId});
    if (m.isEmpty())
        m = owner(QStringLiteral("SELECT LoanID AS Found, CustID FROM LoanMast WHERE LoanID = ? AND CompCode = ? AND LoanID <> ?"),
                  {code, compCode, ownLoanId});
    if (m.isEmpty())
        m = owner(QStringLiteral("SELECT CustID AS Found, CustID FROM CustMast WHERE CustID = ? AND CompCode = ?"),
                  {code, compCode});
    return m;
}

QStringList LoanChequeHeaders()
{
    return {QCoreApplication::translate("LoanChequeGrid", "No"),
            QCoreApplication::translate("LoanChequeGrid", "Date"),
            QCoreApplication::translate("LoanChequeGrid", "Cheque No"),
            QCoreApplication::translate("LoanChequeGrid", "Bank"),
            QCoreApplication::translate("LoanChequeGrid", "Amount"),
            QCoreApplication::translate("LoanChequeGrid", "Pay ID"),
            QCoreApplication::translate("LoanChequeGrid", "Pay Date")};
}

QVector<QStringList> ReadLoanCheques(const QString& loanId)
{
    const Recordset rs = OpenQuery(QStringLiteral("SELECT * FROM ChqMast WHERE LoanID = ? ORDER BY SeqNo"), {loanId});
    QVector<QStringList> out;
    // The first column is the row's position from 1, not the stored SeqNo, so gaps in SeqNo do not
    // show.
    for (int i = 0; i < rs.rowCount(); ++i)
        out << QStringList{QString::number(i + 1), FormatDate(rs.value(i, "ChqDate")), rs.text(i, "ChqNo"),
                           rs.text(i, "ChqBank"), FormatMoney(rs.value(i, "ChqAmt")), rs.text(i, "PayID"),
                           FormatDate(rs.value(i, "PayDate"))};
    return out;
}

QStringList LoanDrawdownHeaders()
{
    return {QCoreApplication::translate("LoanDrawdownGrid", "ID"),
            QCoreApplication::translate("LoanDrawdownGrid", "Date"),
            QCoreApplication::translate("LoanDrawdownGrid", "Amount"),
            QCoreApplication::translate("LoanDrawdownGrid", "User"),
            QCoreApplication::translate("LoanDrawdownGrid", "Payee"),
            QCoreApplication::translate("LoanDrawdownGrid", "Remarks")};
}

LoanDrawdowns ReadLoanDrawdowns(const QString& loanId)
{
    const Recordset rs = OpenQuery(QStringLiteral("SELECT SID, TrxDate, DrawDownAmt, UserID, Payee, Remarks FROM DrawDownMast "
                                                  "WHERE LoanID = ? ORDER BY TrxDate, SID"),
                                   {loanId});
    LoanDrawdowns d;
    for (int i = 0; i < rs.rowCount(); ++i) {
        d.rows << QStringList{rs.text(i, "SID"), FormatDate(rs.value(i, "TrxDate")), FormatMoney(rs.value(i, "DrawDownAmt")),
                              rs.text(i, "UserID"), rs.text(i, "Payee"), rs.text(i, "Remarks")};
        // The total is added up from the stored amounts and not from the formatted texts in the
        // rows.
        d.total = d.total + rs.money(i, "DrawDownAmt");
    }
    return d;
}

QStringList LoanScheduleHeaders()
{
    return {QCoreApplication::translate("LoanScheduleGrid", "Sch"),
            QCoreApplication::translate("LoanScheduleGrid", "Due Date"),
            QCoreApplication::translate("LoanScheduleGrid", "Payable"),
            QCoreApplication::translate("LoanScheduleGrid", "Capital"),
            QCoreApplication::translate("LoanScheduleGrid", "Interest"),
            QCoreApplication::translate("LoanScheduleGrid", "Total Payment"),
            QCoreApplication::translate("LoanScheduleGrid", "Capital Paid"),
            QCoreApplication::translate("LoanScheduleGrid", "Interest Paid"),
            QCoreApplication::translate("LoanScheduleGrid", "Sch Balance"),
            QCoreApplication::translate("LoanScheduleGrid", "Balance"),
            QCoreApplication::translate("LoanScheduleGrid", "Extra Payment")};
}

QVector<QStringList> ReadLoanSchedule(const QString& loanId)
{
    const Recordset rs = OpenQuery(QStringLiteral("SELECT * FROM SchMast WHERE LoanID = ? ORDER BY SchID"), {loanId});
    QVector<QStringList> out;
    for (int i = 0; i < rs.rowCount(); ++i) {
        // What is still open on the instalment is worked out here: 500.00 payable with 200.00 paid
        // leaves 300.00. A payment above the payable amount gives a negative balance.
        const Money schBal = rs.money(i, "PayableAmt") - rs.money(i, "Payment");
        out << QStringList{rs.text(i, "SchID"), FormatDate(rs.value(i, "DueDate")), FormatMoney(rs.value(i, "PayableAmt")),
                           FormatMoney(rs.value(i, "CapitalAmt")), FormatMoney(rs.value(i, "InterestAmt")),
                           FormatMoney(rs.value(i, "Payment")), FormatMoney(rs.value(i, "CapitalPayment")),
                           FormatMoney(rs.value(i, "InterestPayment")), schBal.toDisplay(),
                           FormatMoney(rs.value(i, "LoanBal")), FormatMoney(rs.value(i, "PayExtra"))};
    }
    return out;
}

QStringList LoanPaymentRecordHeaders()
{
    return {QCoreApplication::translate("LoanPaymentGrid", "No"),
            QCoreApplication::translate("LoanPaymentGrid", "Pay ID"),
            QCoreApplication::translate("LoanPaymentGrid", "OR No"),
            QCoreApplication::translate("LoanPaymentGrid", "Payment Date"),
            QCoreApplication::translate("LoanPaymentGrid", "Payment"),
            QCoreApplication::translate("LoanPaymentGrid", "Capital"),
            QCoreApplication::translate("LoanPaymentGrid", "Interest"),
            QCoreApplication::translate("LoanPaymentGrid", "Balance"),
            QCoreApplication::translate("LoanPaymentGrid", "Remark")};
}

QVector<QStringList> ReadLoanPaymentRecords(const QString& loanId)
{
    QVector<QStringList> out;
    if (loanId.isEmpty()) return out;
    const Recordset rs = OpenQuery(QStringLiteral("SELECT PayID, ReceiptNo, PayDate, PayAmt, CapPay, IntPay, NewLoanBal, Memo1 "
                                                  "FROM PaymentMast WHERE LoanID = ? ORDER BY PayID"),
                                   {loanId});
    for (int i = 0; i < rs.rowCount(); ++i)
        out << QStringList{QString::number(i + 1) + QLatin1Char(' '), rs.text(i, "PayID"), rs.text(i, "ReceiptNo"),
                           FormatDate(rs.value(i, "PayDate")), FormatMoney(rs.value(i, "PayAmt")),
                           FormatMoney(rs.value(i, "CapPay")), FormatMoney(rs.value(i, "IntPay")),
                           FormatMoney(rs.value(i, "NewLoanBal")), rs.text(i, "Memo1")};
    return out;
}

QStringList LoanChargeHeaders()
{
    return {QCoreApplication::translate("LoanChargeGrid", "ID"),
            QCoreApplication::translate("LoanChargeGrid", "Date"),
            QCoreApplication::translate("LoanChargeGrid", "Amount"),
            QCoreApplication::translate("LoanChargeGrid", "Incur Date"),
            QCoreApplication::translate("LoanChargeGrid", "Description"),
            QCoreApplication::translate("LoanChargeGrid", "Type")};
}

// Lists the charges with the newest first. Charges of type Batch are folded into one late interest
// row a month, with the month as its ID, while other types keep a row each.
QVector<QStringList> ReadLoanCharges(const QString& loanId)
{
    QVector<QStringList> out;
    if (loanId.isEmpty()) return out;
    struct Row {
        QString id;
        QDate date, due;
        Money amount;
        QString desc, type;
    };
    QVector<Row> rows;
    const Recordset rs = OpenQuery(QStringLiteral("SELECT ChargeID, TrxDate, ChargeAmt, ChargeDesc, PType, DueDate FROM ChargeMast "
                                                  "WHERE LoanID = ? ORDER BY ChargeID"),
                                   {loanId});
    // Maps a month such as "2024-03" to the index of its row. An index stays right when rows grows
    // and moves its memory, which a pointer or reference would not.
    QMap<QString, int> months;
    for (int i = 0; i < rs.rowCount(); ++i) {
        const QDate date = rs.date(i, "TrxDate").value_or(QDate());
        const QDate due = rs.date(i, "DueDate").value_or(QDate());
        if (rs.text(i, "PType") != QLatin1String("Batch")) {
            rows.push_back({rs.text(i, "ChargeID"), date, due, rs.money(i, "ChargeAmt"), rs.text(i, "ChargeDesc"),
                            rs.text(i, "PType")});
            continue;
        }
        // Batch charges without a valid date share the empty key, so they gather in one row with a
        // blank ID.
        const QString month = date.isValid() ? date.toString(QStringLiteral("yyyy-MM")) : QString();
        auto it = months.find(month);
        if (it == months.end()) {
            // The size before the push is the index the new row is about to get, so this line has
            // to come first.
            months.insert(month, int(rows.size()));
            rows.push_back({month, date, due, rs.money(i, "ChargeAmt"), QStringLiteral("Late Interest"),
                            QStringLiteral("Batch")});
            continue;
        }
        Row& m = rows[*it];
        m.amount = m.amount + rs.money(i, "ChargeAmt");
        // The row shows the latest dates of its month: 5.00 on 3 March 2024 and 7.00 on 20 March
        // make 12.00 dated 20-03-2024. An invalid QDate compares below a valid one, so a missing
        // due date is filled by a later row that has one.
        if (date > m.date) m.date = date;
        if (due > m.due) m.due = due;
    }
    // The sort is stable, so rows of the same date stay in the order they were added, which
    // follows ChargeID. Undated rows come last.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.date > b.date; });
    const auto shown = [](const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString(); };
    for (const Row& r : rows)
        out << QStringList{r.id, shown(r.date), r.amount.toDisplay(), shown(r.due), r.desc, r.type};
    return out;
}

// Deletes the given payments of one loan in a single transaction and returns how many were really
// deleted.
int DeleteLoanPaymentRows(const QString& loanId, const QStringList& payIds)
{
    // Tried again whole when another workstation's save of the loan stood in the way.
    return RetryTransaction([&] {
        // The transaction and the counter are created inside the lambda, so that a repeated
        // attempt starts with a new transaction and counts from 0 again.
        Transaction t;
        // The loan's row first, as every writer of its payments takes it.
        LockLoanRow(loanId);
        int n = 0;
        for (const QString& id : payIds) {
            // The LoanID condition keeps a payment of another loan from being deleted. When no row
            // matches, the rest is skipped, so that charges and cheques of a payment that was not
            // deleted here stay untouched.
            if (Exec(QStringLiteral("DELETE FROM PaymentMast WHERE PayID = ? AND LoanID = ?"), {id, loanId}) == 0) continue;
            // What the payment held goes back with it: the late charges it waived, its cheque.
            RestoreWaivedCharges(id);
            Exec(QStringLiteral("UPDATE ChqMast SET PayID = '', PayDate = NULL WHERE PayID = ?"), {id});
            ++n;
        }
        t.commit();
        return n;
    });
}

// Formats one column of the first row for its box, by the column's kind. A NULL becomes an empty
// text before the kind is looked at, so it does not show as a zero.
QString LoanStoredText(const Recordset& rs, const QString& col)
{
    const QVariant v = rs.value(0, col);
    if (v.isNull()) return QString();
    switch (LoanColumnKindOf(col)) {
    case LoanColumnKind::Amount: return FormatPlainAmount(v);
    case LoanColumnKind::Rate: {
        bool ok = false;
        const double d = v.toString().toDouble(&ok);
        // Up to 15 significant digits are kept without trailing zeros, so a stored 12.500 shows as
        // "12.5", and the small errors of binary fractions stay hidden. A value that is no number
        // is shown as stored.
        return ok ? QString::number(d, 'g', 15) : v.toString();
    }
    case LoanColumnKind::Count:
    case LoanColumnKind::CountText: return FormatCount(v);
    default: return rs.text(0, col);
    }
}
