#pragma once
#include "core/catalog.h"
#include <initializer_list>

// Declarations of the tables, one function per group.
void DeclareCoreTables(Catalog& c);
void DeclareLoanTables(Catalog& c);       // schedules, charges, loans, payments, servicing
void DeclareCustomerTables(Catalog& c);   // customers, applications
void DeclareMasterTables(Catalog& c);     // code tables, companies, users
void DeclareSideTables(Catalog& c);       // AML, accounting, photos, card reader, SMS, reports
void DeclareBackOfficeTables(Catalog& c); // cash book, gold, suppliers, statistics, export
void DeclareEInvoiceTables(Catalog& c);   // e-invoice settings, parties, self-bills, records

// Column list in short form, one "Name:type" per column. Types: t (text 50), tN (text N),
// x (memo), m (money), nP.S (decimal), i (int), l (bigint), f (float), d (date/time),
// b (bit), blob, id (identity). Suffix "!" = not null; "@Marker" = added by that upgrade step.
QList<ColumnDef> Cols(std::initializer_list<const char*> specs);
IndexDef Ix(const QString& name, const QString& columns, bool unique = false, const QString& where = {});

// The e-invoicing settings transfer, plugged in by e-invoicing; the upgrade steps call it
// when set (result ignored).
inline void (*TransferEInvSettingCodesHook)(int parts) = nullptr;

// Parts of the settings transfer, for the hook's argument.
enum EInvTransferPart {
    EInvPartSettings = 1,
    EInvPartState = 2,
    EInvPartCountry = 4,
    EInvPartMiscCode = 8,
    EInvPartClass = 16,
    EInvPartTax = 32,
    EInvPartAll = 63,
};
