/*
 * Keeps the table that maps a fixed set of link IDs to account codes, and supplies the chart the
 * codes are picked from. The chart is read over the accounting connection, the mapping over the
 * default one. Position ties everything together: index i of FixedLinkIds and of each LinkAccount
 * vector stands for SeqNo i + 1, in reading and saving alike. Accounts travel to and from a
 * drop-down as "code~description", joined by ChartListText and taken apart by SplitAccountPick.
 */
#include "acclink/linkaccounts.h"
#include "core/checks.h"
#include "core/db.h"
#include "core/prompts.h"
#include "core/settings.h"

namespace {
// An unmapped account is stored as '', never as null.
QString nonNull(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }
}

const QList<LinkIdDef>& FixedLinkIds()
{
    // Element i has to carry seqNo i + 1, because ReadLinkAccounts places rows by SeqNo while
    // SaveLinkAccounts pairs accounts with this list by index. Renumbering entries would attach
    // stored accounts to other links.
    static const QList<LinkIdDef> ids = {
        {1, QStringLiteral("HP"), QStringLiteral("Personal Loan (HP)")},
        {2, QStringLiteral("TL"), QStringLiteral("Flexi Loan (TL)")},
        {3, QStringLiteral("MRTA"), QStringLiteral("Non Finance MRTA")},
        {4, QStringLiteral("Stamp"), QStringLiteral("Stamp Fee")},
        {5, QStringLiteral("Fire"), QStringLiteral("Fire Insurance")},
        {6, QStringLiteral("Legal"), QStringLiteral("Legal Fee")},
        {7, QStringLiteral("Process"), QStringLiteral("Processing Fee")},
        {8, QStringLiteral("Misc"), QStringLiteral("Misc Charges")},
        {9, QStringLiteral("ARINV"), QStringLiteral("AR Invoice")},
        {10, QStringLiteral("ARCN"), QStringLiteral("AR CN")},
        {11, QStringLiteral("APINV"), QStringLiteral("AP Invoice")},
        {12, QStringLiteral("APCN"), QStringLiteral("AP CN")},
        {13, QStringLiteral("HPLI"), QStringLiteral("Personal Loan (HP) Late Interest")},
        {14, QStringLiteral("TLLI"), QStringLiteral("Flexi Loan (TL) Late Interest")},
        {15, QStringLiteral("HPDD"), QStringLiteral("Personal Loan (HP) Drawdown")},
        {16, QStringLiteral("TLDD"), QStringLiteral("Flexi Loan (TL) Drawdown")},
        {17, QStringLiteral("HPMI"), QStringLiteral("Personal Loan (HP) Monthly Interest")},
        {18, QStringLiteral("TLMI"), QStringLiteral("Flexi Loan (TL) Monthly Interest")},
        {19, QStringLiteral("HPTE"), QStringLiteral("Personal Loan (HP) Term End Interest")},
        {20, QStringLiteral("TLTE"), QStringLiteral("Flexi Loan (TL) Term End Interest")},
        {21, QStringLiteral("PD"), QStringLiteral("Payment Discount")},
    };
    return ids;
}

QList<ChartAccount> ReadChartOfAccounts()
{
    const Recordset rs = OpenQuery(QStringLiteral("SELECT AccNo, Description FROM GLMast order by AccNo"), {}, ConnName::Accounting);
    QList<ChartAccount> out;
    for (int i = 0; i < rs.rowCount(); ++i) out.push_back({rs.text(i, 0), rs.text(i, 1)});
    return out;
}

QString ChartListText(const QList<ChartAccount>& chart)
{
    QString t;
    // Every entry ends in "|", the last one too, so whoever splits the text gets an empty tail to
    // drop.
    for (const ChartAccount& a : chart) t += a.accNo + QLatin1Char('~') + a.description + QLatin1Char('|');
    return t;
}

bool SplitAccountPick(const QString& text, QString* code, QString* description)
{
    // "300-000~Cash~Bank" gives the code "300-000" and the description "Cash~Bank".
    const int p = text.indexOf(QLatin1Char('~'));
    if (p < 0) return false;
    if (code) *code = text.left(p);
    if (description) *description = text.mid(p + 1);
    return true;
}

QVector<LinkAccount> ReadLinkAccounts()
{
    QVector<LinkAccount> out(FixedLinkIds().size());
    const Recordset rs = OpenQuery(QStringLiteral("SELECT * FROM LinkAccMast ORDER BY SeqNo"));
    for (int i = 0; i < rs.rowCount(); ++i) {
        // A null SeqNo becomes 0 and is dropped by the range test below, like a number past the
        // end of the list.
        const qint64 seq = rs.isNull(i, QStringLiteral("SeqNo")) ? 0 : rs.integer(i, QStringLiteral("SeqNo"));
        if (seq < 1 || seq > out.size()) continue;
        // SeqNo 3 lands at index 2. When two rows share a SeqNo, the one read later wins.
        out[int(seq - 1)] = {rs.text(i, QStringLiteral("LinkAccCode")), rs.text(i, QStringLiteral("LinkAccDesc"))};
    }
    return out;
}

bool SaveLinkAccounts(const QVector<LinkAccount>& accounts, QString* error)
{
    try {
        // A value longer than its column is refused by name before anything is written.
        const QStringList cols = {QStringLiteral("LinkAccCode"), QStringLiteral("LinkAccDesc")};
        // The DbError thrown here is caught below like one from a statement, so the caller gets
        // either failure as false plus a text.
        for (const LinkAccount& a : accounts)
            if (const auto tooLong = FindTooLongValue(QStringLiteral("LinkAccMast"), cols,
                                                      [&](const QString& c) { return c == cols.first() ? a.code : a.description; }))
                throw DbError(ColumnTooLongMessage(*tooLong));
        // The delete and the inserts stand or fall together: an Exec that throws skips the commit,
        // and the old mapping stays.
        Transaction tx;
        Exec(QStringLiteral("DELETE FROM LinkAccMast"));
        const auto& ids = FixedLinkIds();
        for (int i = 0; i < ids.size(); ++i) {
            // A short vector is filled up with empty accounts and surplus elements are ignored, so
            // a save writes one row for each fixed ID.
            const LinkAccount a = i < accounts.size() ? accounts.at(i) : LinkAccount();
            Exec(QStringLiteral("INSERT INTO LinkAccMast (SeqNo,LinkID,LinkDesc,LinkAccCode,LinkAccDesc) VALUES (?,?,?,?,?)"),
                 {ids.at(i).seqNo, ids.at(i).linkId, ids.at(i).linkDesc, nonNull(a.code), nonNull(a.description)});
        }
        tx.commit();
        return true;
    } catch (const DbError& e) {
        if (error) *error = e.text();
        return false;
    }
}

QString LinkAccountCode(const QString& linkId)
{
    return QueryValue(QStringLiteral("SELECT LinkAccCode FROM LinkAccMast WHERE LinkID = ?"), {linkId});
}

bool TurnOffAccountLink(const QString& mainCaption)
{
    if (MsgBox(QStringLiteral("Turn off AutoCount links ?"), MsgYesNo | MsgExclamation, mainCaption) != MsgResYes) return false;
    // Only the value in memory is emptied; nothing is written to the database here.
    Sys.LinkAcc.clear();
    return true;
}
