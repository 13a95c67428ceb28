// The legacy import's payment keys and its counters (NumberMast), which follow the keys of
// the customers and loans imported.
#include "dbconv/importrun.h"
#include <QSqlError>

namespace LegacyImport {

QString Run::payKey(const QString& legacy)
{
    // A payment code made of its loan's code, "-" and a number follows its loan's key.
    const int dash = legacy.lastIndexOf(QLatin1Char('-'));
    if (dash > 0) {
        const QString loan = loanKeys.find(legacy.left(dash));
        if (!loan.isEmpty()) return payKeys.map(comp, opt.clearData, legacy, "PayID", loan + legacy.mid(dash));
    }
    return payKeys.map(comp, opt.clearData, legacy, "PayID");
}

void Run::counters()
{
    QSet<QString> have = existing(S("SELECT CustID FROM NumberMast"));
    Insert ins = prepareInsert(S("NumberMast"), {S("LoanNo"), S("PaymentNo"), S("CustID")});
    QSqlQuery upd(db());
    if (!upd.prepare(S("UPDATE NumberMast SET LoanNo=?, PaymentNo=? WHERE CustID=?"))) throw DbError(upd.lastError().text());
    perRow(9, S("NumberMast"), [&](const LegacyRow& r) {
        const QString legacy = plainText(r["CustID"]);
        QString key;
        if (legacy == QLatin1String("R")) key = comp + S("#R");
        else if (legacy == QLatin1String("C")) key = opt.clearData ? S("C") : comp;
        else {
            // A customer's or a loan's counter follows that customer's or loan's key.
            key = custKeys.find(legacy);
            if (key.isEmpty()) key = loanKeys.find(legacy);
            if (key.isEmpty()) key = otherKeys.map(comp, opt.clearData, legacy, "NumberMast.CustID");
        }
        const QVariantList v = {plainText(r["LoanNo"]), plainText(r["PaymentNo"]), key};
        if (have.contains(key)) {
            for (int i = 0; i < 3; ++i) upd.bindValue(i, v.at(i));
            if (!upd.exec()) throw DbError(upd.lastError().text());
        } else {
            exec(ins, v);
            have.insert(key);
        }
    });
}

} // namespace LegacyImport
