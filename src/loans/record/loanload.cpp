#include "loans/record/loanload.h"
#include "core/access.h"
#include "payments/paymentwaiver.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/lists.h"
#include "loans/record/loanrecord.h"
#include <QMap>
#include <algorithm>

QString LoanModeWordZh(const QString& mode)
{
    if (mode == LoanMode::New) return QStringLiteral("新贷款");
    if (mode == LoanMode::Delete) return QStringLiteral("删除贷款");
    if (mode == LoanMode::Close) return QStringLiteral("结束贷款");
    if (mode == LoanMode::Open) return QStringLiteral("重开贷款");
    return QStringLiteral("更改贷款");
}

QString FindLoanIdByOldCode(const QString& text, const QString& compCode)
{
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
    if (closed) return mode == LoanMode::Edit || mode == LoanMode::New || mode == LoanMode::Close;
    if (active) return mode == LoanMode::Open;
    return false;
}

QString LoanNotFoundMessage(const QString& code, bool chinese)
{
    return chinese ? QStringLiteral("贷款代号 ") + code + QStringLiteral(" 找不到")
                   : QStringLiteral("Laon ID ") + code + QStringLiteral(" not found");
}

QString LoanCompanyRefusedMessage(bool chinese)
{
    return chinese ? QStringLiteral("贷款代号找不到") : QStringLiteral("Laon ID not found");
}

QString LoanStatusRefusedMessage(const QString& status, bool chinese)
{
    return chinese ? QStringLiteral("不能更改") + status + QStringLiteral("贷款")
                   : QStringLiteral("Cannot edit for ") + status + QStringLiteral(" Loan");
}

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
    LoanBank b{QStringLiteral("CASH"), QString()};
    if (rs.isEmpty()) return b;
    if (!rs.text(0, "Bank").isEmpty()) b.bank = rs.text(0, "Bank");
    b.branch = rs.text(0, "BankBranch");
    return b;
}

QString LoanCustomerNotFoundMessage(const QString& custId, bool chinese)
{
    return chinese ? QStringLiteral("顾客代号 ") + custId + QStringLiteral(" 找不到")
                   : QStringLiteral("Customer ID ") + custId + QStringLiteral(" not found");
}

QString LoanCustomerStatusNote(const QString& status, bool chinese)
{
    return chinese ? status + QStringLiteral("顾客，请注意") : status + QStringLiteral(" customer, Please take note");
}

QString LoanCustomerStatusRefusal(const QString& status, bool chinese)
{
    return chinese ? QStringLiteral("不能给") + status + QStringLiteral("顾客贷款")
                   : QStringLiteral("No loan for ") + status + QStringLiteral(" customer");
}

QString CheckOldLoanCodeMessage(const QString& code, const QString& compCode, const QString& ownLoanId)
{
    if (code.trimmed().isEmpty()) return QString();
    auto owner = [&](const QString& sql, const QVariantList& binds) -> QString {
        const Recordset rs = OpenQuery(sql, binds);
        if (rs.isEmpty()) return QString();
        const QString custId = rs.text(0, "CustID");
        const QString name = QueryValue(QStringLiteral("SELECT CustName FROM CustMast WHERE CustID = ?"), {custId});
        return code + QStringLiteral(" is belong to ") + rs.text(0, "Found") + QStringLiteral(" ") + name +
               QStringLiteral(" Loan, Please check");
    };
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

QStringList LoanChequeHeaders() { return {"No", "Date", "Cheque No", "Bank", "Amount", "Pay ID", "Pay Date"}; }

QVector<QStringList> ReadLoanCheques(const QString& loanId)
{
    const Recordset rs = OpenQuery(QStringLiteral("SELECT * FROM ChqMast WHERE LoanID = ? ORDER BY SeqNo"), {loanId});
    QVector<QStringList> out;
    for (int i = 0; i < rs.rowCount(); ++i)
        out << QStringList{QString::number(i + 1), FormatDate(rs.value(i, "ChqDate")), rs.text(i, "ChqNo"),
                           rs.text(i, "ChqBank"), FormatMoney(rs.value(i, "ChqAmt")), rs.text(i, "PayID"),
                           FormatDate(rs.value(i, "PayDate"))};
    return out;
}

QStringList LoanDrawdownHeaders() { return {"ID", "Date", "Amount", "User", "Payee", "Remarks"}; }

LoanDrawdowns ReadLoanDrawdowns(const QString& loanId)
{
    const Recordset rs = OpenQuery(QStringLiteral("SELECT SID, TrxDate, DrawDownAmt, UserID, Payee, Remarks FROM DrawDownMast "
                                                  "WHERE LoanID = ? ORDER BY TrxDate, SID"),
                                   {loanId});
    LoanDrawdowns d;
    for (int i = 0; i < rs.rowCount(); ++i) {
        d.rows << QStringList{rs.text(i, "SID"), FormatDate(rs.value(i, "TrxDate")), FormatMoney(rs.value(i, "DrawDownAmt")),
                              rs.text(i, "UserID"), rs.text(i, "Payee"), rs.text(i, "Remarks")};
        d.total = d.total + rs.money(i, "DrawDownAmt");
    }
    return d;
}

QStringList LoanScheduleHeaders()
{
    return {"Sch", "Due Date", "Payable", "Capital", "Interest", "Total Payment", "Capital Paid", "Interest Paid",
            "Sch Balance", "Balance", "Extra Payment"};
}

QVector<QStringList> ReadLoanSchedule(const QString& loanId)
{
    const Recordset rs = OpenQuery(QStringLiteral("SELECT * FROM SchMast WHERE LoanID = ? ORDER BY SchID"), {loanId});
    QVector<QStringList> out;
    for (int i = 0; i < rs.rowCount(); ++i) {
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
    return {"No", "Pay ID", "OR No", "Payment Date", "Payment", "Capital", "Interest", "Balance", "Remark"};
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

QStringList LoanChargeHeaders() { return {"ID", "Date", "Amount", "Incur Date", "Description", "Type"}; }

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
    QMap<QString, int> months;
    for (int i = 0; i < rs.rowCount(); ++i) {
        const QDate date = rs.date(i, "TrxDate").value_or(QDate());
        const QDate due = rs.date(i, "DueDate").value_or(QDate());
        if (rs.text(i, "PType") != QLatin1String("Batch")) {
            rows.push_back({rs.text(i, "ChargeID"), date, due, rs.money(i, "ChargeAmt"), rs.text(i, "ChargeDesc"),
                            rs.text(i, "PType")});
            continue;
        }
        const QString month = date.isValid() ? date.toString(QStringLiteral("yyyy-MM")) : QString();
        auto it = months.find(month);
        if (it == months.end()) {
            months.insert(month, int(rows.size()));
            rows.push_back({month, date, due, rs.money(i, "ChargeAmt"), QStringLiteral("Late Interest"),
                            QStringLiteral("Batch")});
            continue;
        }
        Row& m = rows[*it];
        m.amount = m.amount + rs.money(i, "ChargeAmt");
        if (date > m.date) m.date = date;
        if (due > m.due) m.due = due;
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.date > b.date; });
    const auto shown = [](const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString(); };
    for (const Row& r : rows)
        out << QStringList{r.id, shown(r.date), r.amount.toDisplay(), shown(r.due), r.desc, r.type};
    return out;
}

int DeleteLoanPaymentRows(const QString& loanId, const QStringList& payIds)
{
    // Tried again whole when another workstation's save of the loan stood in the way.
    return RetryTransaction([&] {
        Transaction t;
        // The loan's row first, as every writer of its payments takes it.
        LockLoanRow(loanId);
        int n = 0;
        for (const QString& id : payIds) {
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

QString LoanStoredText(const Recordset& rs, const QString& col)
{
    const QVariant v = rs.value(0, col);
    if (v.isNull()) return QString();
    switch (LoanColumnKindOf(col)) {
    case LoanColumnKind::Amount: return FormatPlainAmount(v);
    case LoanColumnKind::Rate: {
        bool ok = false;
        const double d = v.toString().toDouble(&ok);
        return ok ? QString::number(d, 'g', 15) : v.toString();
    }
    case LoanColumnKind::Count:
    case LoanColumnKind::CountText: return FormatCount(v);
    default: return rs.text(0, col);
    }
}
