#pragma once
// What reading an identity card into the customer screen writes: a race the race list lacks
// and, for a stored customer, the card photo's path in CustMast.Pic1.
#include <QString>

struct CardReadingWrite {
    QString race;     // the card's race; added to CustRaceMast (itself as description) when missing
    QString custId;   // a stored customer, or empty
    QString pic1;     // the card photo's path for the customer's Pic1 (only with custId)
};

struct CardReadingOutcome {
    bool ok = false;
    bool raceAdded = false;
    QString error;    // what the clerk is shown: the driver's description, the refusal or the busy message
};

// Both writes in one transaction (retried whole when another workstation's save stood in the
// way), with the customer's row locked first; the Pic1 change queues a "Modify" audit row of
// the customer inside it. A customer that is not stored is refused and nothing is written.
CardReadingOutcome StoreCardReading(const CardReadingWrite& w);
