#pragma once
// Settings of the Systemast table, loaded once at start-up, with the logins that kestrel.ini
// keeps (ftpPassword, SMSPassword) and the photo server's TLS settings.
#include <QHash>
#include <QString>

struct SystemValues {
    // Flags: a switched-on flag is stored as "1".
    bool AMLA = true;                  // "1", empty or missing: on
    bool EInv = false;
    bool EInvoicingOn = false;
    bool TransLogs = false;
    bool CalcAmt = false;
    bool PaymentReader = false;
    bool PaymentReaderOldMethod = false;
    bool PayToDate = false;
    bool AutoChangePayDate = false;
    bool CheckHoliday = false;
    bool ORYYMMDD = false;
    bool LockAMLAReasonCode = false;
    bool IDEAL = false;                // any non-empty value
    bool CapLock = false;              // any non-empty value
    bool DataExportFlag = false;
    // Texts as stored.
    QString LinkAcc;                   // "1" = on; emptied unless the installation allows the link
    QString CompCode2;
    QString IDEALValue;
    QString LowInt = QStringLiteral("0");
    QString AutoLoanPurpose;
    QString AutoProcessingFeeRate;
    QString AutoStampingFeeRate;
    QString DefaultLateCharge;
    QString OldReceipt;
    QString SchInt;
    QString LinkDB;
    QString LinkDBContact;
    QString ftpAcc;
    QString ftpUser;
    QString ftpPassword;               // kestrel.ini (an old Systemast value while kestrel.ini has none)
    bool ftpRequireTLS = false;        // kestrel.ini "1": no transfer without TLS
    QString ftpCAFile;                 // kestrel.ini: the certificates that vouch for the photo server
    QString MyKadDatabase;
    QString MyKadPath;
    QString SMSServer;
    QString SMSID;
    QString SMSPassword;               // kestrel.ini (an old Systemast value while kestrel.ini has none)
    int RoundedInstallment = 2;        // 2 when missing or not numeric
};

inline SystemValues Sys;

// Reads one setting afresh: the empty text when the row is missing. Throws DbError.
QString ReadSetting(const QString& param);
// Writes one setting (insert or update). Throws DbError.
void WriteSetting(const QString& param, const QString& value);
// Loads Sys from Systemast. Returns false with the driver's text on failure.
bool LoadSettings(QString* error = nullptr);

// Every row of Systemast in one query: upper-case Param -> Value. Throws DbError.
using SettingRows = QHash<QString, QString>;
SettingRows ReadAllSettings();
// Loads Sys from rows read by ReadAllSettings.
void LoadSettingsFrom(const SettingRows& rows);
