/*
 * Turns stored counters into payment IDs and receipt numbers, checking each candidate against
 * PaymentMast before it is given. A new payment normally takes the short path: PaymentCountersRead
 * adds the counters to the caller's read of the loan, and DrawNewPaymentNumbers confirms under
 * lock that they still stand and steps them on in one go. Whichever number fails that check is
 * drawn by the slower DrawPaymentId or DrawReceiptNo, which look for a free one themselves. Both
 * paths share the NumberMast rows and take the loan's counter before the company's receipt
 * counter, an order to keep so that two saves cannot block each other.
 */
#include "payments/paymentnumbers.h"
#include "core/db.h"
#include "core/dialect.h"
#include "core/numbering.h"
#include "core/settings.h"
#include "core/dates.h"

QString PadPaymentNumber(qint64 n) { return PadNumber(n, 3); }

// Up to three passes: a pass that finds no counter row tries to create it, and the next one locks
// it and draws. A stored "007" whose ID is already taken gives number 8 and leaves "009".
QString DrawPaymentId(const QString& loanId)
{
    const QString conn = Conn2();
    const DbKind k = Db::kind(conn);
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (const auto locked = LockCounterRow(loanId, conn)) {
            const QString stored = *locked;
            const QString t = stored.trimmed();
            bool ok = t.isEmpty();
            // Blank text counts as 0 and so starts at 1, while text that is no number, or a
            // negative one, stops the draw instead of restarting the series.
            qint64 n = ok ? 0 : t.toLongLong(&ok);
            if (!ok || n < 0) throw DbError(CounterNotANumberMessage(loanId, stored));
            if (n == 0) n = 1;
            // A counter behind its payments (a restored backup, a hand edit) moves past them.
            for (qint64 skipped = 0;; ++n) {
                const QString id = loanId + QLatin1Char('-') + PadPaymentNumber(n);
                if (QueryValue(QStringLiteral("SELECT COUNT(*) FROM PaymentMast WHERE PayID = ?"), {id}, conn).toInt() == 0)
                    break;
                // Bounds the search, which runs one query per taken number while the counter row
                // stays locked.
                if (++skipped > 1000000) throw DbError(QStringLiteral("The counter %1 finds no free number").arg(loanId));
            }
            ExecLater(QStringLiteral("UPDATE NumberMast SET LoanNo = ? WHERE CustID = ?"), {PadPaymentNumber(n + 1), loanId}, conn);
            return loanId + QLatin1Char('-') + PadPaymentNumber(n);
        }
        // No row yet: make it at "001" unless another workstation just did, then draw from it.
        const QString insert = Dialect::insertIgnore(k, QStringLiteral("NumberMast"), QStringLiteral("CustID, LoanNo, PaymentNo"),
                                                     QStringLiteral("?, '001', '001'"), QStringLiteral("CustID = ?"));
        // The SQL Server form of the insert has a second placeholder, in its existence condition,
        // so the loan code is bound twice there.
        Exec(insert, k == DbKind::SqlServer ? QVariantList{loanId, loanId} : QVariantList{loanId}, conn);
    }
    throw DbError(QStringLiteral("The counter %1 could not be drawn").arg(loanId));
}

QString ReceiptSeriesPrefix(bool dailySeries, bool monthlySeries, const QDate& payDate)
{
    // The daily setting wins over the company's monthly flag. For 5 March 2024 the prefixes are
    // "OR240305-", "202403-" and "R".
    if (dailySeries) return QStringLiteral("OR") + payDate.toString(QStringLiteral("yyMMdd")) + QLatin1Char('-');
    if (monthlySeries) return payDate.toString(QStringLiteral("yyyyMM")) + QLatin1Char('-');
    return QStringLiteral("R");
}

bool ReceiptNoInUse(const QString& compCode, const QString& receiptNo, const QString& exceptPayId)
{
    return QueryValue(QStringLiteral("SELECT COUNT(*) FROM PaymentMast WHERE CompCode = ? AND ReceiptNo = ? AND PayID <> ?"),
                      {compCode, receiptNo, exceptPayId}, Conn2())
               .toInt() > 0;
}

QString DrawReceiptNo(const QString& compCode, const QDate& payDate)
{
    const bool monthly =
        QueryValue(QStringLiteral("SELECT YarelReceiptNo FROM CompMast WHERE CompCode = ?"), {compCode}, Conn2()).trimmed() ==
        QLatin1String("1");
    const QString prefix = ReceiptSeriesPrefix(Sys.ORYYMMDD, monthly, payDate);
    // The candidate is tested in the form it is stored in, prefix plus at least four digits, so 12
    // in the plain series is looked up as "R0012". DrawNewPaymentNumbers must pad the same way.
    return NextDocumentNo(prefix, compCode, false, [&](qint64 n) {
        return ReceiptNoInUse(compCode, prefix + PadNumber(n, 4), QStringLiteral(""));
    });
}

namespace {
// The receipt series' counter key of a company: its code, "#" and the prefix.
QString receiptCounterKey(const QString& compCode, const QString& prefix) { return compCode + QLatin1Char('#') + prefix; }
// The number a counter as stored gives next (0 counts as 1); none for a counter that holds
// no number or was not found.
std::optional<qint64> nextOf(const QVariant& stored, bool zeroIsOne)
{
    if (stored.isNull()) return std::nullopt;
    const std::optional<qint64> n = CounterValue(stored.toString());
    if (!n) return std::nullopt;
    // The two counters mean different things: a loan's holds the next number to give, a receipt
    // series' the last one given. A stored 7 therefore yields 7 for a payment and 8 for a receipt.
    return zeroIsOne ? std::max<qint64>(*n, 1) : *n + 1;
}
}

QPair<QString, QVariantList> PaymentCountersRead(const QDate& payDate)
{
    const DbKind k = Db::kind(Conn2());
    // Without these columns DrawNewPaymentNumbers finds no SeenLoanCounter and takes its
    // step-by-step path.
    if (k == DbKind::SqlServer) return {};
    const QString counter = QStringLiteral("(SELECT LoanNo FROM NumberMast n WHERE n.CustID = %1)");
    const QString key = Dialect::concat(k, {QStringLiteral("LoanMast.CompCode"), QStringLiteral("?")});
    // The monthly flag comes back in this same read, so the prefix is not yet known: both possible
    // receipt counters are fetched and the choice is made afterwards. The enclosing query must
    // name LoanMast unaliased, and the two binds must keep the order of their placeholders.
    return {QStringLiteral("(SELECT YarelReceiptNo FROM CompMast c WHERE c.CompCode = LoanMast.CompCode) AS SeenMonthly, ")
                + counter.arg(QStringLiteral("LoanMast.LoanID")) + QStringLiteral(" AS SeenLoanCounter, ") + counter.arg(key)
                + QStringLiteral(" AS SeenReceiptCounter, ") + counter.arg(key) + QStringLiteral(" AS SeenMonthlyCounter"),
            {QStringLiteral("#") + ReceiptSeriesPrefix(Sys.ORYYMMDD, false, payDate),
             QStringLiteral("#") + ReceiptSeriesPrefix(Sys.ORYYMMDD, true, payDate)}};
}

NewPaymentNumbers DrawNewPaymentNumbers(const QString& loanId, const QString& compCode, const QDate& payDate,
                                        const QString& typedReceiptNo, const Recordset& loanRow)
{
    const QString conn = Conn2();
    NewPaymentNumbers out;
    const bool drawReceipt = typedReceiptNo.isEmpty();
    const int seen = loanRow.indexOf(QStringLiteral("SeenLoanCounter"));
    const DbKind k = Db::kind(conn);
    if (k != DbKind::SqlServer && seen >= 0 && !loanRow.isEmpty()) {
        using Query = QPair<QString, QVariantList>;
        const bool monthly = loanRow.text(0, QStringLiteral("SeenMonthly")).trimmed() == QLatin1String("1");
        const QString prefix = ReceiptSeriesPrefix(Sys.ORYYMMDD, monthly, payDate);
        const QVariant seenLoan = loanRow.value(0, seen);
        // With the daily setting on, both columns were read with the same key, so either would
        // serve.
        const QVariant seenReceipt =
            loanRow.value(0, !Sys.ORYYMMDD && monthly ? QStringLiteral("SeenMonthlyCounter") : QStringLiteral("SeenReceiptCounter"));
        const std::optional<qint64> payNo = nextOf(seenLoan, true), receiptNo = nextOf(seenReceipt, false);
        const QString payId = payNo ? loanId + QLatin1Char('-') + PadPaymentNumber(*payNo) : QString();
        const QString receipt = drawReceipt ? (receiptNo ? prefix + PadNumber(*receiptNo, 4) : QString()) : typedReceiptNo;
        // The counters locked in their order, then whether the numbers they give are taken.
        // On SQLite the transaction has held the database's write lock since it began, and the
        // counters were read in it: they stand as read.
        const bool locked = k == DbKind::SQLite && InTransaction(conn);
        QVector<Query> run;
        NoteCounterLocked(conn);
        if (!locked) {
            // The position in this list matters: same() below reads result 0 as the loan's counter
            // and result 1 as the receipt's.
            run << Query{LockCounterRowSql(conn), {loanId}};
            if (drawReceipt) run << Query{LockCounterRowSql(conn), {receiptCounterKey(compCode, prefix)}};
        }
        run << Query{QStringLiteral("SELECT (SELECT COUNT(*) FROM PaymentMast WHERE PayID = ?) AS PayIdTaken, "
                                    "(SELECT COUNT(*) FROM PaymentMast WHERE CompCode = ? AND ReceiptNo = ? AND PayID <> ?) "
                                    "AS ReceiptTaken, (SELECT COUNT(*) FROM ChqMast WHERE PayID = ?) AS ChequesHeld"),
                     {payId, compCode, receipt, drawReceipt ? QString(QLatin1String("")) : payId, payId}};
        // On a server the time (the transaction's) is read with the rest.
        const QVector<Recordset> got = OpenQueriesAndServerNow(run, &out.now, conn);
        const Recordset& taken = got.last();
        const int payIdTaken = int(taken.integer(0, QStringLiteral("PayIdTaken")));
        const int receiptTaken = int(taken.integer(0, QStringLiteral("ReceiptTaken")));
        // Compares the stored text before and after locking; a counter that had no row earlier
        // never passes, which sends the draw to the path that can create one.
        const auto same = [&](int counter, const QVariant& before) {
            if (before.isNull()) return false;
            if (locked) return true;
            const Recordset& now = got.at(counter);
            return !now.isEmpty() && now.text(0, 0) == before.toString();
        };
        // The counters stepped on from the numbers taken as read (key, next value), in one statement.
        QVector<QPair<QString, QString>> stepped;
        // The payment ID: the counter as read, and its number free.
        if (payNo && same(0, seenLoan) && payIdTaken == 0) {
            out.payId = payId;
            // Set only on this path. A redrawn ID keeps the default true, as the cheques were
            // counted for another ID, and the save then runs its cheque release anyway.
            out.chequesHeld = taken.integer(0, QStringLiteral("ChequesHeld")) > 0;
            stepped.push_back({loanId, PadPaymentNumber(*payNo + 1)});
        } else {
            // This steps the loan's counter itself, so nothing is added to stepped.
            out.payId = DrawPaymentId(loanId);
        }
        if (!drawReceipt) {
            // Checked for the payment ID drawn.
            out.receiptNo = typedReceiptNo;
            // The count read above excepted the expected payment ID; if another was drawn, it has
            // to be taken again.
            out.receiptInUse = out.payId == payId ? receiptTaken > 0 : ReceiptNoInUse(compCode, typedReceiptNo, out.payId);
        } else if (receiptNo && same(1, seenReceipt) && receiptTaken == 0) {
            out.receiptNo = receipt;
            // Stores the number just given, not the one after it: a counter at 12 gives 13 and is
            // left at 13, while a loan counter at "007" gives 7 and is left at "008".
            stepped.push_back({receiptCounterKey(compCode, prefix), QString::number(*receiptNo)});
        } else {
            out.receiptNo = DrawReceiptNo(compCode, payDate);
        }
        // SQLite has no round trip to save: a row a statement is cheaper there than one
        // statement looking up the keys of a list.
        if (stepped.size() == 1 || k == DbKind::SQLite) {
            for (const auto& [key, next] : stepped)
                ExecLater(QStringLiteral("UPDATE NumberMast SET LoanNo = ? WHERE CustID = ?"), {next, key}, conn);
        } else if (stepped.size() == 2) {
            // ELSE serves the second key, and the IN list keeps it from reaching other counters.
            // The binds run first key, its value, the second value, then both keys.
            ExecLater(QStringLiteral("UPDATE NumberMast SET LoanNo = CASE WHEN CustID = ? THEN ? ELSE ? END "
                                     "WHERE CustID IN (?, ?)"),
                      {stepped[0].first, stepped[0].second, stepped[1].second, stepped[0].first, stepped[1].first}, conn);
        }
        return out;
    }
    // The payment ID comes first because the check of a typed receipt number has to except it.
    out.payId = DrawPaymentId(loanId);
    if (drawReceipt) out.receiptNo = DrawReceiptNo(compCode, payDate);
    else {
        out.receiptNo = typedReceiptNo;
        out.receiptInUse = ReceiptNoInUse(compCode, typedReceiptNo, out.payId);
    }
    out.now = ServerNow(conn);
    return out;
}
