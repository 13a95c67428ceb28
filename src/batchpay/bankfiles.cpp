#include "batchpay/bankfiles.h"
#include "core/db.h"
#include "core/format.h"
#include <QFile>
#include <QStringDecoder>

namespace {
// Characters from a 1-based position; missing characters are left out.
QString field(const QString& line, int from, int width) { return line.mid(from - 1, width); }

std::optional<QDate> fileDate(const QString& line)
{
    const QString year = field(line, 11, 4), month = field(line, 15, 2).trimmed(), day = field(line, 17, 2).trimmed();
    bool oky = false, okm = false, okd = false;
    const int y = year.toInt(&oky), m = month.toInt(&okm), d = day.toInt(&okd);
    if (year.size() != 4 || !oky || !okm || !okd) return std::nullopt;
    const QDate date(y, m, d);
    if (!date.isValid()) return std::nullopt;
    return date;
}

Money amountOf(const BankFileRecord& r)
{
    const QString t = r.amountText.trimmed();
    bool ok = !t.isEmpty();
    for (const QChar c : t) ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const qint64 cents = ok ? t.toLongLong(&ok) : 0;
    if (!ok) throw BankFileError{QStringLiteral("Invalid amount \"%1\" on line %2").arg(r.amountText).arg(r.line)};
    return Money::fromCents(cents);
}
}

std::optional<BankFileRecord> ParseBankTextLine(const QString& line, int lineNo)
{
    if (field(line, 43, 1) != QLatin1String("C")) return std::nullopt;
    const QString ref = field(line, 65, 18).trimmed();
    const auto date = fileDate(line);
    if (!date || ref.isEmpty()) return std::nullopt;
    return BankFileRecord{lineNo, *date, field(line, 32, 11), ref};
}

QVector<BankFileRecord> ParseBankTextLines(const QStringList& lines)
{
    QVector<BankFileRecord> out;
    for (int i = 0; i < lines.size(); ++i)
        if (auto r = ParseBankTextLine(lines.at(i), i + 1)) out.push_back(*r);
    return out;
}

QVector<BankFileRecord> ParseJomPayLines(const QStringList& lines)
{
    QVector<BankFileRecord> out;
    if (lines.isEmpty()) return out;
    const auto date = fileDate(lines.first());
    if (!date) throw BankFileError{QStringLiteral("Invalid date in the file header")};
    for (int i = 1; i < lines.size(); ++i) {
        const QString ref = field(lines.at(i), 105, 50).trimmed();
        if (ref.isEmpty()) continue;
        out.push_back({i + 1, *date, field(lines.at(i), 95, 10), ref});
    }
    return out;
}

QStringList ReadBankFileLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw BankFileError{f.errorString()};
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) throw BankFileError{f.errorString()};
    QStringDecoder decode(QStringConverter::Latin1);
    QString text = decode(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QString BankRecordRefNo(const QString& fileName, int line)
{
    return fileName + QLatin1Char('-') + QStringLiteral("%1").arg(line, 3, 10, QLatin1Char('0'));
}

QVector<BatchPayDueRow> BankRecordsToRows(const QString& fileName, const QVector<BankFileRecord>& records)
{
    QVector<BatchPayDueRow> out;
    int running = 0;
    for (const BankFileRecord& rec : records) {
        const Recordset loan = OpenQuery(
            QStringLiteral("SELECT l.LoanID, l.CompCode, l.TrxDate, l.LoanAmt, l.LoanBal, l.LoanTerm, l.FirstPayment, c.CustName "
                           "FROM LoanMast l INNER JOIN CustMast c ON c.CustID = l.CustID WHERE l.LoanID = ?"),
            {rec.reference});
        if (loan.isEmpty()) continue;
        BatchPayDueRow row;
        row.no = ++running;
        row.loanId = loan.text(0, "LoanID");
        row.compCode = loan.text(0, "CompCode");
        row.loanDate = FormatDate(loan.value(0, "TrxDate"));
        row.custName = loan.text(0, "CustName");
        row.loanAmt = loan.money(0, "LoanAmt");
        row.repayment = loan.text(0, "LoanTerm") + QStringLiteral(" X ") + loan.money(0, "FirstPayment").toDisplay();
        row.loanBal = loan.money(0, "LoanBal");
        row.payDate = rec.payDate.toString(QStringLiteral("dd-MM-yyyy"));
        row.amount = amountOf(rec);
        row.refNo = BankRecordRefNo(fileName, rec.line);
        const Recordset st =
            OpenQuery(QStringLiteral("SELECT Remarks, PayID, ErrMsg FROM PaymentReader WHERE RefNo = ?"), {row.refNo});
        if (!st.isEmpty()) {
            row.remarks = st.text(0, "Remarks");
            row.payId = st.text(0, "PayID");
            row.errMsg = st.text(0, "ErrMsg");
        }
        row.ticked = row.payId.isEmpty() && (row.errMsg.isEmpty() || row.errMsg == QLatin1String("Payment Done"));
        out.push_back(row);
    }
    return out;
}

void RecordBankOutcome(const QString& refNo, const QString& payId, const QString& errMsg)
{
    if (refNo.isEmpty()) return;
    const QVariant id = payId.isNull() ? QVariant(QString::fromLatin1("", 0)) : QVariant(payId);
    Transaction tx;
    if (OpenQuery(QStringLiteral("SELECT RefNo FROM PaymentReader WHERE RefNo = ?"), {refNo}).isEmpty())
        Exec(QStringLiteral("INSERT INTO PaymentReader (RefNo, Remarks, PayID, ErrMsg) VALUES (?, ?, ?, ?)"),
             {refNo, QString::fromLatin1("", 0), id, errMsg});
    else
        Exec(QStringLiteral("UPDATE PaymentReader SET PayID = ?, ErrMsg = ? WHERE RefNo = ?"), {id, errMsg, refNo});
    tx.commit();
}
