#pragma once
// The workstation key: the network adapter's address.
#include <QByteArray>
#include <QString>

// Six two-digit upper-case hex numbers joined by ':' ("00:1A:2B:3C:4D:5E"); empty for an
// address that is not six bytes or is all zeros.
QString FormatMacAddress(const QByteArray& bytes);
// The same from an address text in any case, with ':' or '-' separators; empty when it is not one.
QString FormatMacAddress(const QString& text);
// The address of the first interface that is up and not the loopback; empty when none.
QString ReadAdapterAddress();
// The workstation key: kept in the program folder's workstation.key, made once (in the form
// of an adapter address, locally administered and random) when the file is missing, so two
// workstations never share one, with or without a network adapter. When the file cannot be
// written the adapter's address is used.
QString ReadWorkstationKey();
