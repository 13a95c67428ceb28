/*
 * Stores the race and photo path read from a card in one transaction, so both writes last or
 * neither does. The customer part runs first, then the race is looked up and inserted if absent. A
 * database error ends up in the outcome's text and the day log instead of reaching the caller.
 */
#include "customers/custcard.h"
#include "core/db.h"
#include "core/logs.h"

namespace {
bool raceMissing(const QString& race)
{
    return QueryValue(QStringLiteral("SELECT COUNT(*) FROM CustRaceMast WHERE CustRaceID = ?"), {race}).toLongLong() == 0;
}

// The customer's Pic1 with its audit row; false when the customer has no row.
bool storePic1(const QString& custId, const QString& pic1)
{
    // Locked before the read, so the old path put in the audit row is the one being replaced.
    LockCustomerRow(custId);
    const Recordset rs = OpenQuery(QStringLiteral("SELECT CompCode, Pic1 FROM CustMast WHERE CustID = ?"), {custId});
    if (rs.isEmpty()) return false;
    const QString old = rs.text(0, QStringLiteral("Pic1"));
    Exec(QStringLiteral("UPDATE CustMast SET Pic1 = ? WHERE CustID = ?"), {pic1, custId});
    WriteAuditRow(QStringLiteral("Modify"), QStringLiteral("Customer"), rs.text(0, QStringLiteral("CompCode")), custId,
                  QStringLiteral("Photo ") + old + QLatin1Char('/') + pic1);
    return true;
}
}

CardReadingOutcome StoreCardReading(const CardReadingWrite& w)
{
    CardReadingOutcome out;
    const QString race = w.race.trimmed().isEmpty() ? QString() : w.race;
    const QString custId = w.custId.trimmed();
    if (race.isEmpty() && custId.isEmpty()) {
        out.ok = true;
        return out;
    }
    try {
        RetryTransaction([&] {
            // Cleared on each attempt, because a rolled-back try may already have set it.
            out.raceAdded = false;
            Transaction tx;
            if (!custId.isEmpty() && !storePic1(custId, w.pic1))
                throw DbError(QStringLiteral("Customer ID %1 not found").arg(custId));
            if (!race.isEmpty() && raceMissing(race)) {
                Exec(QStringLiteral("INSERT INTO CustRaceMast (CustRaceID, CustRaceDesc) VALUES (?, ?)"), {race, race});
                out.raceAdded = true;
            }
            tx.commit();
        });
        out.ok = true;
    } catch (const DbError& e) {
        // The insert may have run before a later step such as the commit failed, so the flag is
        // taken back.
        out.raceAdded = false;
        out.error = ShownFailure(e.text(), BusyMessage(QStringLiteral("Customer ID ") + custId));
        WriteDayLogLine(QStringLiteral("Read MyKad - ") + e.text());
    }
    return out;
}
