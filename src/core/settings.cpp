/*
 * Reads and writes rows of the Systemast table and turns them into the typed global Sys.
 * LoadSettings is the way in: it fetches every row in one query, then LoadSettingsFrom builds a
 * fresh SystemValues from them, takes the two passwords and the TLS settings from kestrel.ini, and
 * copies the result over Sys as its last step. Single reads and writes go straight to the table
 * and leave Sys as it was until the next load.
 */
#include "core/settings.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/install.h"
#include "core/logs.h"
#include "core/money.h"
#include <QHash>
#include <cmath>

QString ReadSetting(const QString& param)
{
    // Parameter names compare without regard to letter case, as on the original server.
    return QueryValue(QStringLiteral("SELECT Value FROM Systemast WHERE UPPER(Param) = UPPER(?)"), {param});
}

void WriteSetting(const QString& param, const QString& value)
{
    // The value comes first in the bind list because its placeholder stands first. An existing row
    // keeps the spelling of its Param.
    const int n = Exec(QStringLiteral("UPDATE Systemast SET Value = ? WHERE UPPER(Param) = UPPER(?)"), {value, param});
    // No row changed means the parameter is not there yet, so it is inserted under the spelling
    // given.
    if (n <= 0)
        Exec(QStringLiteral("INSERT INTO Systemast (Param, Value) VALUES (?, ?)"), {param, value});
}

namespace {
// A login password of kestrel.ini. One still kept in Systemast is used while kestrel.ini has
// none, and the day log says (once a start) to move it; the value itself is never logged.
QString loginPassword(const QString& name, const QString& inSystemast, const QString& loadedBefore)
{
    const QString inIni = InstallSetting(name);
    if (!inIni.isEmpty() || inSystemast.isEmpty()) return inIni;
    // loadedBefore is the password Sys still holds from the last load, so reloading the same value
    // logs nothing.
    if (loadedBefore != inSystemast)
        WriteDayLogLine(QStringLiteral("%1 is read from Systemast: move it to kestrel.ini (%1) and empty it in Systemast").arg(name));
    return inSystemast;
}
}

SettingRows ReadAllSettings()
{
    SettingRows v;
    const Recordset rs = OpenQuery(QStringLiteral("SELECT Param, Value FROM Systemast"));
    // Two rows whose names differ only in case share one key, and the one read later wins.
    for (int i = 0; i < rs.rowCount(); ++i) v.insert(rs.text(i, 0).toUpper(), rs.text(i, 1));
    return v;
}

bool LoadSettings(QString* error)
{
    // When the query fails, the exception comes before Sys is assigned, so the earlier settings
    // stay in force.
    try {
        LoadSettingsFrom(ReadAllSettings());
    } catch (const DbError& e) {
        if (error) *error = e.text();
        return false;
    }
    return true;
}

void LoadSettingsFrom(const SettingRows& v)
{
    // The key is raised to upper case to match ReadAllSettings; a missing row gives an empty text.
    auto get = [&](const char* name) { return v.value(QString::fromLatin1(name).toUpper()); };
    auto on = [&](const char* name) { return get(name) == QLatin1String("1"); };

    SystemValues s;
    const QString amla = get("AMLA");
    // Unlike the other flags, this one needs an explicit other value, such as "0", to be off.
    s.AMLA = amla.isEmpty() || amla == QLatin1String("1");
    s.EInv = on("EInv");
    s.EInvoicingOn = s.EInv;
    s.TransLogs = on("TransLogs");
    s.CalcAmt = on("CalcAmt");
    s.PaymentReader = on("PaymentReader");
    s.PaymentReaderOldMethod = on("PaymentReaderOldMethod");
    s.PayToDate = on("PayToDate");
    s.AutoChangePayDate = on("AutoChangePayDate");
    s.CheckHoliday = on("CheckHoliday");
    s.ORYYMMDD = on("ORYYMMDD");
    s.LockAMLAReasonCode = on("LockAMLAReasonCode");
    s.IDEALValue = get("IDEAL");
    s.IDEAL = !s.IDEALValue.isEmpty();
    s.CapLock = !get("CapLock").isEmpty();
    s.DataExportFlag = on("DataExportFlag");
    s.LinkAcc = get("LinkAcc");
    // Tested at load time, so a later change of AccLinkAllowed shows in Sys only after another
    // load.
    if (AccLinkAllowed != QLatin1String("1"))
        s.LinkAcc.clear();
    s.CompCode2 = get("CompCode2");
    s.LowInt = get("LowInt").isEmpty() ? QStringLiteral("0") : get("LowInt");
    s.AutoLoanPurpose = get("AutoLoanPurpose");
    s.AutoProcessingFeeRate = get("AutoProcessingFeeRate");
    s.AutoStampingFeeRate = get("AutoStampingFeeRate");
    s.DefaultLateCharge = get("DefaultLateCharge");
    s.OldReceipt = get("OldReceipt");
    s.SchInt = get("SchInt");
    s.LinkDB = get("LinkDB");
    s.LinkDBContact = get("LinkDBContact");
    s.ftpAcc = get("ftpAcc");
    s.ftpUser = get("ftpUser");
    s.ftpPassword = loginPassword(QStringLiteral("ftpPassword"), get("ftpPassword"), Sys.ftpPassword);
    s.ftpRequireTLS = InstallSetting(QStringLiteral("ftpRequireTLS")) == QLatin1String("1");
    s.ftpCAFile = InstallSetting(QStringLiteral("ftpCAFile"));
    s.MyKadDatabase = get("MyKadDatabase");
    s.MyKadPath = get("MyKadPath");
    s.SMSServer = get("SMSServer");
    s.SMSID = get("SMSID");
    s.SMSPassword = loginPassword(QStringLiteral("SMSPassword"), get("SMSPassword"), Sys.SMSPassword);
    // A number is taken whole (half to even); anything else gives 2.
    bool ok = false;
    const double r = get("RoundedInstallment").trimmed().toDouble(&ok);
    // "2.5" gives 2 and "3.5" gives 4, while "abc", "nan" and "1000" fall back to 2. The bound
    // also keeps the conversion to int in range.
    s.RoundedInstallment = ok && std::isfinite(r) && std::fabs(r) < 1000 ? int(RoundToWhole(r)) : 2;
    Sys = s;
}
