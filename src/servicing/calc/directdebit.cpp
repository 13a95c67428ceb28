/*
 * Builds the bank's fixed-width debit file from six stored settings and the ticked loans, and
 * supplies the loan listing. The settings are one array indexed 0 to 5, so the slot number ties
 * the stored DD- name to the length checks and the place in the file. BuildDirectDebitFile
 * assembles the text in memory, stops at the first value that does not fit and converts to bytes
 * at the end. WriteDirectDebitFile checks the name, then builds, then opens the file, so a refused
 * row leaves an earlier file of that name as it was.
 */
#include "servicing/calc/directdebit.h"
#include "core/datecheck.h"
#include "core/db.h"
#include "core/sqltext.h"
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {
// Cuts as well as pads. The IDs, account numbers and references are length-checked before they get
// here, so in practice only a customer name over 40 characters is shortened.
QString padText(const QString& s, int width) { return s.left(width).leftJustified(width, QLatin1Char(' ')); }

// Refuses a negative or too wide number instead of cutting it, since a lost digit would change an
// amount; out is then left untouched. 125000 at width 16 gives 0000000000125000.
bool padNumber(qint64 v, int width, QString* out)
{
    const QString digits = QString::number(v);
    if (v < 0 || digits.size() > width) return false;
    *out = digits.rightJustified(width, QLatin1Char('0'));
    return true;
}

// The byte of 0x80..0x9F in Windows-1252, by its Unicode character.
char cp1252High(char16_t c)
{
    // The index is the byte minus 0x80, so the order of the entries matters; 0 marks the five
    // bytes of the range that have no character.
    static const char16_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    for (int i = 0; i < 32; ++i)
        if (high[i] && high[i] == c) return char(0x80 + i);
    return '?';
}
}

QString DirectDebitParam(int index) { return QStringLiteral("DD-%1").arg(index, 2, 10, QLatin1Char('0')); }

DirectDebitSettings ReadDirectDebitSettings()
{
    DirectDebitSettings s;
    const Recordset rs =
        OpenQuery(QStringLiteral("SELECT Param, Value FROM Systemast WHERE Param LIKE ? ESCAPE '!' ORDER BY Param"),
                  {LikeEscape(QStringLiteral("DD-")) + QLatin1Char('%')});
    for (int r = 0; r < rs.rowCount(); ++r) {
        // Names are compared trimmed and in upper case, so "dd-03 " still fills slot 3. When two
        // rows reduce to the same name, the later one in Param order wins.
        const QString param = rs.text(r, "Param").trimmed().toUpper();
        for (int i = 0; i < kDirectDebitSettingCount; ++i)
            if (param == DirectDebitParam(i)) s[i] = rs.text(r, "Value");
    }
    return s;
}

void SaveDirectDebitSettings(const DirectDebitSettings& values)
{
    Transaction tx(Conn2());
    // Clears by prefix, so a DD- row outside the six names is removed too and is not written back.
    Exec(QStringLiteral("DELETE FROM Systemast WHERE Param LIKE ? ESCAPE '!'"), {LikeEscape(QStringLiteral("DD-")) + QLatin1Char('%')});
    for (int i = 0; i < kDirectDebitSettingCount; ++i)
        Exec(QStringLiteral("INSERT INTO Systemast (Param, Value) VALUES (?, ?)"), {DirectDebitParam(i), values[i]});
    tx.commit();
}

QVector<DirectDebitLoanRow> ListDirectDebitLoans(const QDate& loanDueDate)
{
    // The two MAX values are taken independently over a loan's unpaid instalments. With 100.00
    // unpaid in January and 60.00 in February the loan is listed once, with the February date and
    // 100.00; the amounts are not added up.
    const Recordset rs = OpenQuery(
        QStringLiteral("SELECT s.LoanID AS LoanID, MAX(s.DueDate) AS DueDate, c.CustName AS CustName, "
                       "c.BankAccNo AS BankAccNo, c.BankTransferName AS BankTransferName, l.OldLoanCode AS OldLoanCode, "
                       "l.Memo5 AS Memo5, MAX(s.PayableAmt - s.Payment) AS DueAmount "
                       "FROM SchMast s INNER JOIN LoanMast l ON l.LoanID = s.LoanID "
                       "INNER JOIN CustMast c ON c.CustID = l.CustID "
                       "WHERE s.PayableAmt - s.Payment > 0 AND s.DueDate <= ? AND l.LoanStatus = 'ACTIVE' "
                       "GROUP BY s.LoanID, c.CustName, c.BankAccNo, c.BankTransferName, l.OldLoanCode, l.Memo5 "
                       "ORDER BY s.LoanID"),
        {loanDueDate});
    QVector<DirectDebitLoanRow> out;
    for (int r = 0; r < rs.rowCount(); ++r) {
        DirectDebitLoanRow row;
        row.LoanID = rs.text(r, "LoanID");
        row.DueDate = rs.date(r, "DueDate").value_or(QDate());
        row.CustName = rs.text(r, "CustName");
        row.BankAccNo = rs.text(r, "BankAccNo");
        row.BankTransferName = rs.text(r, "BankTransferName");
        row.OldLoanCode = rs.text(r, "OldLoanCode");
        row.Memo5 = rs.text(r, "Memo5");
        row.DueAmount = rs.money(r, "DueAmount");
        out << row;
    }
    return out;
}

bool DirectDebitRowTickable(const QString& accountNo, const QString& transferRef)
{
    return !accountNo.trimmed().isEmpty() && !transferRef.trimmed().isEmpty();
}

QString DirectDebitFileName(const DirectDebitSettings& s, const QDate& fileDate)
{
    return s[5] + s[4] + fileDate.toString(QStringLiteral("ddMMyy")) + QStringLiteral("01.DIF");
}

QByteArray ToWindows1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    // Writes exactly one byte per UTF-16 unit, so fields padded to a width in characters keep that
    // width in bytes. ASCII and 0xA0 to 0xFF have the same code in both sets; the rest goes
    // through the table.
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) out.append(char(c));
        else out.append(cp1252High(c));
    }
    return out;
}

bool BuildDirectDebitFile(const DirectDebitSettings& s, const QDate& fileDate, const QDate& bankDate,
                          const QVector<DirectDebitFileRow>& rows, QByteArray* out, QString* error)
{
    auto fail = [&](const QString& t) {
        if (error) *error = t;
        return false;
    };
    // These lengths are refused here because padText would otherwise cut the value silently. The
    // corporation code stops at 15 because "DEBIT" is appended to it in a field of 20.
    if (s[3].size() > 10) return fail(QStringLiteral("Sender ID is longer than 10 characters"));
    if (s[4].size() > 10) return fail(QStringLiteral("Receiver ID is longer than 10 characters"));
    if (s[5].size() > 15) return fail(QStringLiteral("Payee Corporation Code is longer than 15 characters"));
    if (!IsTypedDateInRange(bankDate)) return fail(QStringLiteral("Invalid Bank Deduction Date"));
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    // Header, detail and trailer each carry 198 characters after their leading setting (s[0],
    // s[1], s[2]); the blank run at the end makes up the difference, here 60 + 138. A change to
    // one field's width must be balanced in that run.
    text += s[0] + QStringLiteral("0001") + padText(s[3], 10) + padText(s[4], 10) +
            fileDate.toString(QStringLiteral("yyyyMMdd")) + padText(s[5] + QStringLiteral("DEBIT"), 20) +
            bankDate.toString(QStringLiteral("yyyyMMdd")) + QString(138, QLatin1Char(' ')) + crlf;
    // The count starts at 2 for the header and the trailer, so three detail rows are reported as
    // 5.
    qint64 count = 2, total = 0;
    quint32 hashTotal = 0; // a 32-bit signed sum, wrapping as such
    for (const DirectDebitFileRow& r : rows) {
        if (r.accountNo.size() > 20) return fail(QStringLiteral("Account No %1 is longer than 20 characters").arg(r.accountNo));
        if (r.transferRef.size() > 20)
            return fail(QStringLiteral("Unigue Ref  No %1 is longer than 20 characters").arg(r.transferRef));
        // Dropping the separators turns the shown text into cents: "1,250.00" becomes 125000. This
        // relies on the text having exactly two decimals.
        QString amountDigits = r.dueAmount;
        amountDigits.remove(QLatin1Char(',')).remove(QLatin1Char('.'));
        bool ok = false;
        const qint64 amountCents = amountDigits.trimmed().toLongLong(&ok);
        if (!ok || amountCents < 0) return fail(QStringLiteral("Invalid Due Amount %1").arg(r.dueAmount));
        const QString tail = r.accountNo.right(4).trimmed();
        const int last4 = tail.toInt(&ok);
        if (!ok || last4 < 0) return fail(QStringLiteral("Account No %1 does not end in a number").arg(r.accountNo));
        QString amountField, hashField;
        // The row's check field is the last four account digits plus the cents: 4321 and 125000
        // give 129321. At 15 digits it is narrower than the amount field, so it sets the upper
        // limit.
        if (!padNumber(amountCents, 16, &amountField) || !padNumber(last4 + amountCents, 15, &hashField))
            return fail(QStringLiteral("Due Amount %1 is too large").arg(r.dueAmount));
        text += s[1] + padText(r.accountNo, 20) + amountField + padText(r.custName, 40) + padText(r.transferRef, 20) +
                hashField + QString(87, QLatin1Char(' ')) + crlf;
        total += amountCents;
        // The trailer's hash adds up the account endings alone, without the amounts that the row's
        // own check field includes.
        hashTotal += quint32(last4);
        ++count;
    }
    QString countField, totalField, hashTotalField;
    const qint32 hashSigned = qint32(hashTotal);
    if (!padNumber(count, 10, &countField) || !padNumber(total, 20, &totalField))
        return fail(QStringLiteral("Too many records"));
    // padNumber refuses negatives, so a wrapped sum is formatted here, its minus sign standing
    // after the filling zeros.
    if (hashSigned < 0) hashTotalField = QString::number(hashSigned).rightJustified(15, QLatin1Char('0'));
    else padNumber(hashSigned, 15, &hashTotalField);
    text += s[2] + QStringLiteral("0001") + padText(s[3], 10) + padText(s[4], 10) + countField + totalField +
            hashTotalField + QString(129, QLatin1Char(' ')) + crlf;
    *out = ToWindows1252(text);
    return true;
}

bool WriteDirectDebitFile(const QString& folder, const DirectDebitSettings& s, const QDate& fileDate,
                          const QDate& bankDate, const QVector<DirectDebitFileRow>& rows, QString* filePath,
                          QString* error)
{
    const QString name = DirectDebitFileName(s, fileDate);
    // The name is made from settings, and QDir::filePath would follow a separator or ".." in it
    // out of the chosen folder, so it is checked before a path is formed.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QStringLiteral(".."))) {
        if (error) *error = QStringLiteral("The file name %1 may not hold \"/\", \"\\\" or \"..\"").arg(name);
        return false;
    }
    QByteArray bytes;
    if (!BuildDirectDebitFile(s, fileDate, bankDate, rows, &bytes, error)) return false;
    const QString path = QDir(folder).filePath(name);
    QSaveFile f(path);
    // QSaveFile writes to a temporary file and puts it in place at commit, so a short write or a
    // full disk leaves the previous file intact.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error) *error = f.errorString();
        return false;
    }
    if (filePath) *filePath = path;
    return true;
}
