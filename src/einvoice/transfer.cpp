/*
 * Replaces the local e-invoice settings and code tables with the rows of the central configuration
 * store, and reads single settings back for the rest of the program. A transfer reads over the
 * central connection and writes over the local one, inside one local transaction, so the chosen
 * parts change together. The client secret is the exception among the settings: copySettings
 * stores it encrypted and EInvSetting decrypts it on reading, so both must recognise the same
 * parameter name. At start-up the transfer runs through a hook, after a check that the central
 * store has settings at all.
 */
#include "einvoice/transfer.h"
#include "aml/amla.h"
#include "core/db.h"
#include "core/logs.h"
#include "core/prompts.h"
#include "core/protect.h"
#include "core/schema.h"
#include "lookup/secrets.h"

namespace {
const QString kSecretParam = QStringLiteral("Getclient_secret");

// Ties one bit of the parts mask to a table and its code and name columns, which have the same
// names locally and centrally.
struct CodeTable {
    int part;
    const char* table;
    const char* code;
    const char* name;
};
const CodeTable kTables[] = {
    {EInvPartState, "eState", "StateCode", "StateName"},
    {EInvPartCountry, "eCountry", "CountryCode", "CountryName"},
    {EInvPartMiscCode, "eMiscCode", "MiscCode", "MiscName"},
    {EInvPartClass, "eClass", "ClassCode", "ClassName"},
    {EInvPartTax, "eTax", "TaxCode", "TaxName"},
};

// One placeholder for each bound value: 3 gives "?, ?, ?". The count must match the length of the
// value list passed with the statement.
QString inList(int n)
{
    QStringList marks;
    for (int i = 0; i < n; ++i) marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

QVariantList upperKeys()
{
    QVariantList out;
    for (const QString& k : EInvTransferredSettings()) out << k.toUpper();
    return out;
}

QString text(const Recordset& rs, int row, int col) { return rs.text(row, col); }

// Local rows are deleted before the central ones are read, so a listed setting that the centre
// lacks is gone afterwards. This relies on the caller's transaction to bring the old rows back
// when a later step throws.
void copySettings()
{
    const QVariantList keys = upperKeys();
    const QString where = QStringLiteral(" WHERE UPPER(Param) IN (") + inList(int(keys.size())) + QLatin1Char(')');
    Exec(QStringLiteral("DELETE FROM Systemast") + where, keys);
    const Recordset rs = OpenQuery(QStringLiteral("SELECT Param, Value FROM Systemast") + where, keys, ConnName::Central);
    for (int r = 0; r < rs.rowCount(); ++r) {
        QString value = text(rs, r, 1);
        // A value that is already encrypted is stored as it comes; encrypting it again would make
        // EInvSetting return the inner encrypted text.
        if (text(rs, r, 0).compare(kSecretParam, Qt::CaseInsensitive) == 0 && !IsEncryptedSecret(value)) {
            QString err;
            const auto stored = EncryptSecret(value, &err);
            if (!stored) throw DbError(err);
            value = *stored;
        }
        Exec(QStringLiteral("INSERT INTO Systemast (Param, Value) VALUES (?, ?)"), {text(rs, r, 0), value});
    }
}

// Table and column names cannot be bound as parameters, so they are joined into the SQL; they come
// only from the constants in kTables. The whole local table is replaced, including rows added
// locally.
void copyTable(const CodeTable& t)
{
    const QString cols = QString::fromLatin1(t.code) + QStringLiteral(", ") + QString::fromLatin1(t.name);
    const QString table = QString::fromLatin1(t.table);
    Exec(QStringLiteral("DELETE FROM ") + table);
    const Recordset rs = OpenQuery(QStringLiteral("SELECT ") + cols + QStringLiteral(" FROM ") + table, {}, ConnName::Central);
    const QString insert = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + cols + QStringLiteral(") VALUES (?, ?)");
    for (int r = 0; r < rs.rowCount(); ++r) Exec(insert, {text(rs, r, 0), text(rs, r, 1)});
}

// At start-up an installation without a central configuration store (none that opens, or
// no e-invoice settings there at all) is left alone, with a day-log line; any other failure
// shows the transfer's box.
void startupTransfer(int parts)
{
    QString err;
    if (!OpenCentralStore(&err)) {
        WriteDayLogLine(QStringLiteral("E-invoice settings not transferred: ") + MaskConnectionString(err));
        return;
    }
    const bool present = TableExists(QStringLiteral("Systemast"), ConnName::Central);
    // This opening served only the check. It is closed first because TransferEInvSettingParts
    // opens and closes the store itself.
    CloseCentralStore();
    if (present) TransferEInvSettingParts(parts);
}
}

// The spelling may differ from what readers ask for, as with GetTokenurl here and GetTokenURL in
// the lookup, because names are compared in upper case. A setting left out of this list is neither
// deleted nor copied by a transfer.
QStringList EInvTransferredSettings()
{
    return {QStringLiteral("GetTokenurl"), QStringLiteral("GetTINurl"), QStringLiteral("Getclient_id"),
            QStringLiteral("Getclient_secret"), QStringLiteral("GetEInvAPIConsolidated"),
            QStringLiteral("GetEInvAPICancel"), QStringLiteral("GetEInvAPIInv"), QStringLiteral("GetEInvAPIStatus"),
            QStringLiteral("GetTokenInv"), QStringLiteral("GetEInvAPISelfBill")};
}

bool TransferEInvSettingParts(int parts)
{
    QString err;
    // Tells the failure path whether the central store still needs closing: it is false when the
    // opening itself failed and again once the copies are done, so a failing commit does not close
    // it twice.
    bool opened = false;
    try {
        if (!OpenCentralStore(&err)) throw DbError(err);
        opened = true;
        Transaction tx;
        if (parts & EInvPartSettings) copySettings();
        for (const CodeTable& t : kTables)
            if (parts & t.part) copyTable(t);
        CloseCentralStore();
        opened = false;
        tx.commit();
        return true;
    } catch (const DbError& e) {
        err = e.text();
    }
    if (opened) CloseCentralStore();
    MsgBox(QStringLiteral("an error occur during transfering setting code") + QLatin1Char('\n') + err, MsgCritical,
           QStringLiteral("Transfer Setting Code"));
    return false;
}

bool TransferEInvSettingCodes(bool settings, bool states, bool countries, bool miscCodes, bool classes, bool taxes)
{
    return TransferEInvSettingParts((settings ? EInvPartSettings : 0) | (states ? EInvPartState : 0)
                                    | (countries ? EInvPartCountry : 0) | (miscCodes ? EInvPartMiscCode : 0)
                                    | (classes ? EInvPartClass : 0) | (taxes ? EInvPartTax : 0));
}

// Gives an empty text for a missing setting, which callers test for. Throws DbError when the
// stored client secret cannot be decrypted.
QString EInvSetting(const QString& param)
{
    const QString v = QueryValue(QStringLiteral("SELECT Value FROM Systemast WHERE UPPER(Param) = ?"), {param.toUpper()});
    if (param.compare(kSecretParam, Qt::CaseInsensitive) != 0) return v;
    QString err;
    const auto plain = DecryptSecret(v, &err);
    if (!plain) throw DbError(err);
    return *plain;
}

// Must run before the start-up code calls the hook, or the transfer is not reached through it.
void InstallEInvoiceHooks() { TransferEInvSettingCodesHook = &startupTransfer; }
