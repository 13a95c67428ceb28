#pragma once
// The local copies of the e-invoice settings and code tables, refreshed from the central
// configuration store.
#include <QString>
#include <QStringList>

// The settings keys the transfer replaces (GetEInvAPICN is not one of them).
QStringList EInvTransferredSettings();

// Replaces the parts asked for with the central store's rows, all in one transaction.
// On failure nothing has changed, the failure box has been shown, and the result is false.
bool TransferEInvSettingCodes(bool settings, bool states, bool countries, bool miscCodes, bool classes, bool taxes);
// The same, the parts as core's EInvTransferPart flags (the start-up hook).
bool TransferEInvSettingParts(int parts);

// An e-invoice setting of Systemast read afresh; the client secret is stored encrypted
// and comes back in clear. Throws DbError.
QString EInvSetting(const QString& param);

// Plugs the transfer into core's start-up steps.
void InstallEInvoiceHooks();
