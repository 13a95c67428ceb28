#pragma once
// The card photo store: the one card kept for the card print (table CustPhoto of the photo
// store, connection "photo").
#include "identity/mykad.h"
#include <QString>

// The photo store's data source: kestrel.ini's PhotoDataSource, else "photo" beside the
// business database.
QString PhotoStoreSource();

// Replaces every row of CustPhoto by the card (IC, name, gender, religion, citizenship,
// address, postcode, city, state, the workstation's time "dd-MM-yyyy hh:mm:ss" and the photo
// file's bytes) in one transaction. A photo file that does not exist stores the card without a
// photo, so the print never shows an earlier card. False for an empty path, and after the
// message "an error occur during saving customer photo" when the store failed (the stored
// card then stays as it was). A store that was not open is opened and left open, for the card
// print that reads it.
bool SaveCustPhoto(const QString& photoFile, const MyKadInfo& card);
