#pragma once
// The card photo store: the one card kept for the card print (table CustPhoto of the photo
// store, connection "photo").
#include "identity/mykad.h"
#include <QString>

// The photo store's data source: kestrel.ini's PhotoDataSource, else "photo" beside the
// business database.
QString PhotoStoreSource();

// Puts the card in place of the first row of CustPhoto (IC, name, gender, religion,
// citizenship, address, postcode, city, state, the workstation's time "dd-MM-yyyy hh:mm:ss" and
// the photo file's bytes) in one transaction; further rows stay. A photo file that does not
// exist stores nothing (true). False for an empty path, and after the message "an error occur
// during saving customer photo" when the store failed (the store then stays as it was). A store
// that was not open is opened and left open, for the card print that reads it.
bool SaveCustPhoto(const QString& photoFile, const MyKadInfo& card);
