/*
 * Turns the lines of a bank collection file into keyed records, joins them to loans and keeps
 * track of which have been paid. Lines pass through one of two parsers, which number repeated
 * records before keying them, and BankRecordsToRows then adds loan data and stored status. When a
 * payment is posted, its mark is written in the payment's own transaction, while a failure gets a
 * separate one. All of this meets in the BankRecord table under the record key, so reading the
 * same file again must give the same keys.
 */
#include "batchpay/bankfiles.h"
#include "batchpay/batchpost.h"
#include "core/db.h"
#include "core/dates.h"
#include "core/dialect.h"
#include "core/format.h"
#include "core/globals.h"
#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QStringDecoder>

namespace {
// Characters from a 1-based position; missing characters are left out.
QString field(const QString& line, int from, int width) { return line.mid(from - 1, width); }

// The date of positions 11-18, or the text it was read from in *text.
std::optional<QDate> fileDate(const QString& line, QString* text = nullptr)
{
    // Month and day are trimmed, so a blank-padded " 5" reads as 5. The year is not, and the size
    // test below refuses a line that ends inside it.
    const QString year = field(line, 11, 4), month = field(line, 15, 2).trimmed(), day = field(line, 17, 2).trimmed();
    if (text) *text = year + QLatin1Char('-') + month + QLatin1Char('-') + day;
    bool oky = false, okm = false, okd = false;
    const int y = year.toInt(&oky), m = month.toInt(&okm), d = day.toInt(&okd);
    if (year.size() != 4 || !oky || !okm || !okd) return std::nullopt;
    const QDate date(y, m, d);
    if (!date.isValid()) return std::nullopt;
    return date;
}

// The amount in hundredths; nullopt for a field that is not all digits.
std::optional<qint64> cents(const QString& amountText)
{
    const QString t = amountText.trimmed();
    bool ok = !t.isEmpty();
    for (const QChar c : t) ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    // toLongLong clears ok when the digits overflow 64 bits, so an oversized field gives nullopt
    // as well.
    const qint64 n = ok ? t.toLongLong(&ok) : 0;
    if (!ok) return std::nullopt;
    return n;
}

// The parsers keep the amount as raw text, so a bad one is first refused here. The throw ends the
// whole conversion, not just the one row. "00000012550" gives 125.50.
Money amountOf(const BankFileRecord& r)
{
    const auto c = cents(r.amountText);
    if (!c) throw BankFileError{QStringLiteral("Invalid amount \"%1\" on line %2").arg(r.amountText).arg(r.line)};
    return Money::fromCents(*c);
}

// Only the end is cut, because leading blanks hold the fixed positions. Copies of a line that
// differ only in trailing padding get the same text.
QString chopped(const QString& line)
{
    qsizetype n = line.size();
    while (n > 0 && line.at(n - 1).isSpace()) --n;
    return line.left(n);
}

// Numbers the records that hold the same as an earlier one of the file, then keys them.
void keyRecords(QVector<BankFileRecord>& records)
{
    QHash<QString, int> seen;
    for (BankFileRecord& r : records) {
        // Occurrence 0 and an empty key make equal records share one counting key. Two equal lines
        // therefore get occurrence 1 and 2, and different final keys on the next line.
        r.occurrence = ++seen[BankRecordKey({r.line, r.payDate, r.amountText, r.reference, r.text, 0, {}})];
        r.key = BankRecordKey(r);
    }
}

void skip(QVector<BankFileSkip>* skipped, int line, const QString& reason)
{
    if (skipped) skipped->push_back({line, reason});
}

const QString kNoReference = QStringLiteral("No payer reference");

// An unreadable date is bound as a null of date type, not as an empty string.
QVariant boundDate(const QString& dmy)
{
    const auto d = ParseDate(dmy.trimmed());
    return d ? QVariant(*d) : QVariant(QMetaType::fromType<QDate>());
}
}

QString BankFileSkipText(const BankFileSkip& s) { return QStringLiteral("Line %1: %2").arg(s.line).arg(s.reason); }

std::optional<BankFileRecord> ParseBankTextLine(const QString& line, int lineNo, QString* reason)
{
    auto refuse = [&](const QString& why) -> std::optional<BankFileRecord> {
        if (reason) *reason = why;
        return std::nullopt;
    };
    if (line.trimmed().isEmpty()) return refuse(QStringLiteral("Blank line"));
    // The tests run in a fixed order and the first that fails gives the reason, so a debit line
    // with a bad date is reported as not a credit record.
    if (field(line, 43, 1) != QLatin1String("C")) return refuse(QStringLiteral("Not a credit record"));
    QString dateText;
    const auto date = fileDate(line, &dateText);
    if (!date) return refuse(QStringLiteral("Invalid date ") + dateText);
    const QString ref = field(line, 65, 18).trimmed();
    if (ref.isEmpty()) return refuse(kNoReference);
    // The amount fills positions 32 to 42, just before the "C", and is not checked here.
    // Occurrence 1 is right for a line parsed alone; ParseBankTextLines numbers and keys again
    // over the whole file.
    BankFileRecord r{lineNo, *date, field(line, 32, 11), ref, chopped(line), 1, {}};
    r.key = BankRecordKey(r);
    return r;
}

QVector<BankFileRecord> ParseBankTextLines(const QStringList& lines, QVector<BankFileSkip>* skipped)
{
    QVector<BankFileRecord> out;
    for (int i = 0; i < lines.size(); ++i) {
        QString why;
        if (auto r = ParseBankTextLine(lines.at(i), i + 1, &why)) out.push_back(*r);
        else skip(skipped, i + 1, why);
    }
    keyRecords(out);
    return out;
}

QVector<BankFileRecord> ParseJomPayLines(const QStringList& lines, QVector<BankFileSkip>* skipped)
{
    QVector<BankFileRecord> out;
    // An empty file gives no records; the header error is kept for a first line without a valid
    // date.
    if (lines.isEmpty()) return out;
    const auto date = fileDate(lines.first());
    if (!date) throw BankFileError{QStringLiteral("Invalid date in the file header")};
    for (int i = 1; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line.trimmed().isEmpty()) {
            skip(skipped, i + 1, QStringLiteral("Blank line"));
            continue;
        }
        const QString ref = field(line, 105, 50).trimmed();
        if (ref.isEmpty()) {
            skip(skipped, i + 1, kNoReference);
            continue;
        }
        out.push_back({i + 1, *date, field(line, 95, 10), ref, chopped(line), 1, {}});
    }
    keyRecords(out);
    return out;
}

QString BankRecordKey(const BankFileRecord& r)
{
    const auto c = cents(r.amountText);
    const QChar sep(0x1f);
    // The separator keeps neighbouring fields from running together. Changing the parts, their
    // order or their format changes the keys, so rows already in BankRecord would no longer be
    // found and a paid record could be posted again. The line number is left out on purpose:
    // moving a record within a file keeps its key.
    const QString held = r.text + sep + r.payDate.toString(Qt::ISODate) + sep
                         + (c ? QString::number(*c) : r.amountText.trimmed()) + sep + r.reference + sep
                         + QString::number(r.occurrence);
    return QString::fromLatin1(QCryptographicHash::hash(held.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QStringList ReadBankFileLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw BankFileError{f.errorString()};
    const QByteArray bytes = f.readAll();
    // readAll returns whatever it got before an error, so this test keeps a partly read file from
    // passing as complete.
    if (f.error() != QFileDevice::NoError) throw BankFileError{f.errorString()};
    // Latin-1 maps each byte to one character, so byte positions and character positions agree for
    // the fixed-width fields.
    QStringDecoder decode(QStringConverter::Latin1);
    QString text = decode(bytes);
    // Pairs go first; otherwise each "\r\n" would become two line ends, adding blank lines and
    // shifting the line numbers.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A closing line end leaves one empty piece after the split. Only that one is dropped, so
    // earlier blank lines still count.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QString BankRecordRefNo(const QString& fileName, int line)
{
    return fileName + QLatin1Char('-') + QStringLiteral("%1").arg(line, 3, 10, QLatin1Char('0'));
}

BankRecordStatus BankRecordStatusOf(const QString& key, const QString& refNo, const QString& loanId, const QDate& payDate,
                                    const Money& amount)
{
    const Recordset rs = OpenQuery(QStringLiteral("SELECT PayID, ErrMsg FROM BankRecord WHERE RecordKey = ?"), {key});
    // A stored row decides even when its PayID is empty, so a recorded failure is shown and the
    // reference number is not tried.
    if (!rs.isEmpty()) return {rs.text(0, "PayID"), rs.text(0, "ErrMsg")};
    // A posting stored under the reference number alone is this record's only when its
    // payment holds what the record holds: a new file under an old name is not taken for it.
    const QString payId = QueryValue(QStringLiteral("SELECT PayID FROM PaymentReader WHERE RefNo = ?"), {refNo});
    if (payId.isEmpty()) return {};
    const Recordset pay = OpenQuery(QStringLiteral("SELECT LoanID, PayDate, PayAmt FROM PaymentMast WHERE PayID = ?"), {payId});
    if (pay.isEmpty() || pay.text(0, "LoanID") != loanId || pay.date(0, "PayDate") != payDate || pay.money(0, "PayAmt") != amount)
        return {};
    return {payId, kBatchPaymentDone};
}

QVector<BatchPayDueRow> BankRecordsToRows(const QString& fileName, const QVector<BankFileRecord>& records,
                                          QVector<BankFileSkip>* skipped)
{
    QVector<BatchPayDueRow> out;
    int running = 0;
    for (const BankFileRecord& rec : records) {
        // The inner join means a loan whose customer row is missing is also skipped as not found.
        const Recordset loan = OpenQuery(
            QStringLiteral("SELECT l.LoanID, l.CompCode, l.TrxDate, l.LoanAmt, l.LoanBal, l.LoanTerm, l.FirstPayment, c.CustName "
                           "FROM LoanMast l INNER JOIN CustMast c ON c.CustID = l.CustID WHERE l.LoanID = ?"),
            {rec.reference});
        if (loan.isEmpty()) {
            skip(skipped, rec.line, QStringLiteral("Loan ID %1 not found").arg(rec.reference));
            continue;
        }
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
        row.recordKey = rec.key;
        row.remarks = QueryValue(QStringLiteral("SELECT Remarks FROM PaymentReader WHERE RefNo = ?"), {row.refNo});
        const BankRecordStatus st = BankRecordStatusOf(rec.key, row.refNo, row.loanId, rec.payDate, row.amount);
        row.payId = st.payId;
        row.errMsg = st.errMsg;
        // A record that failed before comes back unticked, so loading the file again does not by
        // itself select it for posting.
        row.ticked = row.payId.isEmpty() && (row.errMsg.isEmpty() || row.errMsg == kBatchPaymentDone);
        out.push_back(row);
    }
    return out;
}

namespace {
// The record's row, unposted, when it has none yet.
void ensureBankRecord(const BankRecordPost& r)
{
    // An existing row is left as it is. SQL Server gets the key twice, the second time for the
    // RecordKey condition.
    Exec(Dialect::insertIgnore(Db::kind(), QStringLiteral("BankRecord"),
                               QStringLiteral("RecordKey, RefNo, LoanID, PayDate, Amount, PayID, ErrMsg"),
                               QStringLiteral("?, ?, ?, ?, ?, '', ''"), QStringLiteral("RecordKey = ?")),
         Db::kind() == DbKind::SqlServer
             ? QVariantList{r.key, r.refNo.left(255), r.loanId, boundDate(r.payDate),
                            Money::parse(r.amount).value_or(Money()).toSql(), r.key}
             : QVariantList{r.key, r.refNo.left(255), r.loanId, boundDate(r.payDate),
                            Money::parse(r.amount).value_or(Money()).toSql()});
}
}

void MarkBankRecordPosted(const BankRecordPost& r, const QString& payId, const QDateTime& at)
{
    if (r.key.isEmpty()) return;
    ensureBankRecord(r);
    // The empty PayID condition makes the check and the write one statement, so of two
    // workstations posting the same record only one changes the row; the other gets 0 and throws
    // below.
    const int marked = Exec(
        QStringLiteral("UPDATE BankRecord SET PayID = ?, ErrMsg = ?, RefNo = ?, LoanID = ?, PayDate = ?, Amount = ?, UserID = ?, "
                       "DateCreated = ? WHERE RecordKey = ? AND COALESCE(PayID, '') = ''"),
        {payId, kBatchPaymentDone, r.refNo.left(255), r.loanId, boundDate(r.payDate),
         Money::parse(r.amount).value_or(Money()).toSql(), CurrentUserID,
         (at.isValid() ? at : ServerNow()).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), r.key});
    if (marked > 0) return;
    const QString other = QueryValue(QStringLiteral("SELECT PayID FROM BankRecord WHERE RecordKey = ?"), {r.key});
    throw DbError(QStringLiteral("Bank record already posted - Payment ID ") + other);
}

void RecordBankRecordFailure(const BankRecordPost& r, const QString& errMsg)
{
    if (r.key.isEmpty()) return;
    Transaction tx;
    ensureBankRecord(r);
    // PayID stays empty, so the record can still be posted later, and the condition keeps a late
    // failure from overwriting a posted record.
    Exec(QStringLiteral("UPDATE BankRecord SET ErrMsg = ?, RefNo = ? WHERE RecordKey = ? AND COALESCE(PayID, '') = ''"),
         {errMsg.left(255), r.refNo.left(255), r.key});
    tx.commit();
}
