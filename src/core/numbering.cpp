#include "core/numbering.h"
#include "core/db.h"

QString PadNumber(qint64 n, int width)
{
    return QString::number(n).rightJustified(width, QLatin1Char('0'));
}

qint64 NextCounter(const QString& key, const QString& conn)
{
    const DbKind k = Db::kind(conn);
    // A null or empty counter counts as 0 on every database.
    const QString bump = QStringLiteral("UPDATE NumberMast SET LoanNo = %1 WHERE CustID = ?")
                             .arg(Dialect::castText(k, QStringLiteral("COALESCE(") + Dialect::castInt(k, QStringLiteral("LoanNo"))
                                                           + QStringLiteral(", 0) + 1"), 20));
    const QString insert = Dialect::insertIgnore(k, QStringLiteral("NumberMast"), QStringLiteral("CustID, LoanNo, PaymentNo"),
                                                 QStringLiteral("?, '1', '0'"), QStringLiteral("CustID = ?"));
    Transaction tx(conn);
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The update takes the row's write lock first, so two workstations queue here.
        if (Exec(bump, {key}, conn) > 0) {
            const QString v = QueryValue(QStringLiteral("SELECT LoanNo FROM NumberMast WHERE CustID = ?"), {key}, conn);
            bool ok = false;
            const qint64 n = v.trimmed().toLongLong(&ok);
            if (!ok) throw DbError(QStringLiteral("The counter %1 holds no number").arg(key));
            tx.commit();
            return n;
        }
        // No row yet: insert it unless another workstation just did, then bump that one.
        const QVariantList binds = k == DbKind::SqlServer ? QVariantList{key, key} : QVariantList{key};
        if (Exec(insert, binds, conn) > 0) {
            tx.commit();
            return 1;
        }
    }
    throw DbError(QStringLiteral("The counter %1 could not be drawn").arg(key));
}

QString NextDocumentNo(const QString& prefix, const QString& code, bool withCode)
{
    const QString key = code + QLatin1Char('#') + prefix;
    const qint64 n = NextCounter(key);
    const QString num = PadNumber(n, 4);
    return withCode ? key + num : prefix + num;
}
