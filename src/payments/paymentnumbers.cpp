#include "payments/paymentnumbers.h"
#include "core/db.h"
#include "core/dialect.h"
#include "core/numbering.h"
#include "core/settings.h"

QString PadPaymentNumber(qint64 n) { return PadNumber(n, 3); }

QString DrawPaymentId(const QString& loanId)
{
    const QString conn = Conn2();
    const DbKind k = Db::kind(conn);
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (const auto locked = LockCounterRow(loanId, conn)) {
            const QString stored = *locked;
            const QString t = stored.trimmed();
            bool ok = t.isEmpty();
            qint64 n = ok ? 0 : t.toLongLong(&ok);
            if (!ok || n < 0) throw DbError(CounterNotANumberMessage(loanId, stored));
            if (n == 0) n = 1;
            // A counter behind its payments (a restored backup, a hand edit) moves past them.
            for (qint64 skipped = 0;; ++n) {
                const QString id = loanId + QLatin1Char('-') + PadPaymentNumber(n);
                if (QueryValue(QStringLiteral("SELECT COUNT(*) FROM PaymentMast WHERE PayID = ?"), {id}, conn).toInt() == 0)
                    break;
                if (++skipped > 1000000) throw DbError(QStringLiteral("The counter %1 finds no free number").arg(loanId));
            }
            ExecLater(QStringLiteral("UPDATE NumberMast SET LoanNo = ? WHERE CustID = ?"), {PadPaymentNumber(n + 1), loanId}, conn);
            return loanId + QLatin1Char('-') + PadPaymentNumber(n);
        }
        // No row yet: make it at "001" unless another workstation just did, then draw from it.
        const QString insert = Dialect::insertIgnore(k, QStringLiteral("NumberMast"), QStringLiteral("CustID, LoanNo, PaymentNo"),
                                                     QStringLiteral("?, '001', '001'"), QStringLiteral("CustID = ?"));
        Exec(insert, k == DbKind::SqlServer ? QVariantList{loanId, loanId} : QVariantList{loanId}, conn);
    }
    throw DbError(QStringLiteral("The counter %1 could not be drawn").arg(loanId));
}

QString ReceiptSeriesPrefix(bool dailySeries, bool monthlySeries, const QDate& payDate)
{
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
    return NextDocumentNo(prefix, compCode, false, [&](qint64 n) {
        return ReceiptNoInUse(compCode, prefix + PadNumber(n, 4), QStringLiteral(""));
    });
}
