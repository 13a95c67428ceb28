#include "backoffice/cashbook.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/prompts.h"

QStringList CashBookTypes()
{
    return {QStringLiteral("Cash In"), QStringLiteral("Cash Out"), QStringLiteral("Bank In"), QStringLiteral("Bank Out")};
}

CashDelta CashBalanceDelta(const QString& t, const Money& a)
{
    if (t == QLatin1String("Cash In")) return {a, Money()};
    if (t == QLatin1String("Cash Out")) return {-a, Money()};
    if (t == QLatin1String("Bank In")) return {Money(), a};
    if (t == QLatin1String("Bank Out")) return {Money(), -a};
    if (t == QLatin1String("Cash to Bank")) return {-a, a};
    if (t == QLatin1String("Bank to Cash")) return {a, -a};
    return {};
}

namespace {
bool scoped() { return CurrentUserLevel < 4; }

// Adds a delta to a company's balances; false when the company has no row.
bool applyDelta(const QString& comp, const CashDelta& d, Money* cash = nullptr, Money* bank = nullptr)
{
    const Recordset rs = OpenQuery(QStringLiteral("SELECT CashInHand, CashInBank FROM CompMast WHERE CompCode = ?"), {comp});
    if (rs.isEmpty()) return false;
    const Money c = rs.money(0, QStringLiteral("CashInHand")) + d.cash;
    const Money b = rs.money(0, QStringLiteral("CashInBank")) + d.bank;
    Exec(QStringLiteral("UPDATE CompMast SET CashInHand = ?, CashInBank = ? WHERE CompCode = ?"), {c.toSql(), b.toSql(), comp});
    if (cash) *cash = c;
    if (bank) *bank = b;
    return true;
}

struct Stored {
    bool found = false;
    QString comp, type;
    Money amt;
};
Stored readStored(const QString& docId)
{
    Stored s;
    bool ok = false;
    const qint64 id = docId.trimmed().toLongLong(&ok);
    if (!ok) return s;
    const Recordset rs = OpenQuery(QStringLiteral("SELECT CompCode, TranType, TranAmt FROM CashBook WHERE DocID = ?"), {id});
    if (rs.isEmpty()) return s;
    s.found = true;
    s.comp = rs.text(0, QStringLiteral("CompCode"));
    s.type = rs.text(0, QStringLiteral("TranType"));
    s.amt = rs.money(0, QStringLiteral("TranAmt"));
    return s;
}
}

CashBookLoad LoadCashBookEntry(const QString& docId)
{
    CashBookLoad out;
    BusyCursor busy;
    bool num = false;
    const qint64 id = docId.trimmed().toLongLong(&num);
    if (!num) return out;
    try {
        QString sql = QStringLiteral("SELECT DocID, CompCode, TranDate, TranType, TranDesc, TranMemo, TranAmt, CatCode FROM CashBook WHERE DocID = ?");
        QVariantList binds{id};
        if (scoped()) {
            sql += QStringLiteral(" AND CompCode = ?");
            binds << CurrentCompCode;
        }
        const Recordset rs = OpenQuery(sql, binds);
        if (rs.isEmpty()) return out;
        out.found = true;
        CashBookEntry& e = out.entry;
        e.DocID = rs.text(0, QStringLiteral("DocID"));
        e.CompCode = rs.text(0, QStringLiteral("CompCode"));
        e.TranDate = rs.dateTime(0, QStringLiteral("TranDate")).value_or(QDateTime());
        e.TranType = rs.text(0, QStringLiteral("TranType"));
        e.TranDesc = rs.text(0, QStringLiteral("TranDesc"));
        e.TranMemo = rs.text(0, QStringLiteral("TranMemo"));
        e.TranAmt = rs.money(0, QStringLiteral("TranAmt"));
        e.CatCode = rs.text(0, QStringLiteral("CatCode"));
    } catch (const DbError& err) {
        out.ok = false;
        out.error = err.text();
    }
    return out;
}

CashBookSave SaveCashBookEntry(const CashBookEntry& e)
{
    CashBookSave out;
    BusyCursor busy;
    try {
        Transaction tx;
        const Stored old = e.DocID.isEmpty() ? Stored{} : readStored(e.DocID);
        if (old.found) {
            const CashDelta back = CashBalanceDelta(old.type, old.amt);
            applyDelta(old.comp, {-back.cash, -back.bank});
        }
        Money cash, bank;
        applyDelta(e.CompCode, CashBalanceDelta(e.TranType, e.TranAmt), &cash, &bank);
        const QStringList cols = {QStringLiteral("CompCode"), QStringLiteral("TranDate"), QStringLiteral("TranType"),
                                  QStringLiteral("TranDesc"), QStringLiteral("TranMemo"), QStringLiteral("TranAmt"),
                                  QStringLiteral("CashBal"), QStringLiteral("BankBal"), QStringLiteral("CatCode"),
                                  QStringLiteral("CBType")};
        const QVariantList values = {e.CompCode, e.TranDate.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), e.TranType,
                                     e.TranDesc, e.TranMemo, e.TranAmt.toSql(), cash.toSql(), bank.toSql(), e.CatCode,
                                     QStringLiteral("M")};
        if (old.found) {
            QStringList sets;
            for (const QString& c : cols) sets << c + QStringLiteral(" = ?");
            QVariantList binds = values;
            binds << e.DocID.trimmed().toLongLong();
            Exec(QStringLiteral("UPDATE CashBook SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE DocID = ?"), binds);
            out.DocID = e.DocID.trimmed();
        } else {
            out.DocID = QString::number(InsertReturningId(QStringLiteral("CashBook"), cols, values, QStringLiteral("DocID")));
        }
        tx.commit();
        out.CashBal = cash;
        out.BankBal = bank;
        out.ok = true;
    } catch (const DbError& err) {
        out.error = err.text();
    }
    return out;
}

CashBookDelete DeleteCashBookEntry(const QString& docId)
{
    CashBookDelete out;
    BusyCursor busy;
    try {
        Transaction tx;
        const Stored old = readStored(docId);
        if (old.found) {
            if (scoped() && old.comp != CurrentCompCode) {
                tx.commit();
                out.ok = true;
                return out;
            }
            const CashDelta back = CashBalanceDelta(old.type, old.amt);
            applyDelta(old.comp, {-back.cash, -back.bank});
            Exec(QStringLiteral("DELETE FROM CashBook WHERE DocID = ?"), {docId.trimmed().toLongLong()});
            out.found = true;
        }
        tx.commit();
        out.ok = true;
    } catch (const DbError& err) {
        out.error = err.text();
    }
    return out;
}
