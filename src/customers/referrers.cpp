/*
 * Keeps the referrers being edited in memory and reads the stored ones of a customer. An entry is
 * a plain list of texts, so positions carry the meaning and must follow the column order used for
 * reading. Changes go through the selection, which each successful edit or removal drops.
 */
#include "customers/referrers.h"
#include "core/db.h"
#include "customers/custrecord.h"
#include <QCoreApplication>

QString ReferrerList::addOrEdit(ReferrerEntry& fields)
{
    while (fields.size() < 15) fields << QString();
    // The padding above makes positions 0 and 7 exist even when the caller passes a shorter list.
    if (fields.at(0).isEmpty())
        return QCoreApplication::translate("Referrers", "Referrer Name is require");
    if (fields.at(7).isEmpty()) fields[7] = QStringLiteral("0");
    if (selected_ >= 0 && selected_ < count()) entries_[selected_] = fields.mid(0, 15);
    else entries_.push_back(fields.mid(0, 15));
    selected_ = -1;
    return QString();
}

bool ReferrerList::removeSelected()
{
    if (selected_ < 0 || selected_ >= count()) return false;
    entries_.removeAt(selected_);
    // After the removal the old index would point at the following entry, and a second call would
    // remove that one too.
    selected_ = -1;
    return true;
}

QString ReferrerList::removeQuestion(const QString& name)
{
    return QCoreApplication::translate("Referrers", "Confirm to Remove Referrer %1 ?").arg(name);
}

QVector<ReferrerEntry> ReadReferrers(const QString& custId)
{
    const QStringList& cols = RefererColumns();
    const Recordset rs = OpenQuery(QStringLiteral("SELECT %1 FROM RefererMast WHERE CustID = ? ORDER BY RefererName")
                                       .arg(cols.join(QStringLiteral(", "))),
                                   {custId});
    QVector<ReferrerEntry> out;
    for (int r = 0; r < rs.rowCount(); ++r) {
        ReferrerEntry e;
        for (int c = 0; c < cols.size(); ++c) {
            // Position 7 is the income, shown in money form; a null skips the conversion and stays
            // empty instead of reading as zero.
            if (c == 7 && !rs.isNull(r, cols.at(c))) e << rs.money(r, cols.at(c)).toDisplay();
            else e << rs.text(r, cols.at(c));
        }
        out.push_back(e);
    }
    return out;
}
