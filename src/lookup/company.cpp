/*
 * Reads, writes and deletes company rows in CompMast, and decides who may edit the related
 * settings. Codes are normalised first, so a load, a save and a delete of the same typed text
 * reach the same row. Saving and deleting check the user's company scope, then work inside one
 * transaction that is committed as the last step; loading makes no scope check. Database errors in
 * these three are caught, logged and handed back as text in the result, while CompanyUses lets
 * them through to its caller.
 */
#include "lookup/company.h"
#include "core/access.h"
#include "core/checks.h"
#include "core/db.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/install.h"
#include <QCoreApplication>
#include "core/lists.h"
#include "core/logs.h"
#include "core/settings.h"
#include "lookup/secrets.h"

namespace {

// Only the exact text "1" counts as set. It reads row 0, so the caller must have ruled out an
// empty result first.
bool flag(const Recordset& rs, const char* col) { return rs.text(0, QString::fromLatin1(col)) == QLatin1String("1"); }
QString flagText(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

// The log gets the text on one line after a colon; the returned message puts it on a line of its
// own.
QString failure(const QString& action, const QString& text)
{
    WriteDayLogLine(QStringLiteral("an error occur during ") + action + QStringLiteral(": ") + text);
    return QStringLiteral("an error occur during ") + action + QLatin1Char('\n') + text;
}

} // namespace

// Normalising twice changes nothing, so callers may pass raw or already normalised text: " ab1 "
// and "AB1" both give "AB1".
QString NormaliseCompanyCode(const QString& text)
{
    return text.trimmed().toUpper();
}

std::optional<Money> ParseThreshold(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return Money();
    // Text that does not parse leaves m empty; it passes the sign test below and goes out as
    // nullopt.
    const auto m = Money::parse(t);
    // A threshold below zero would put every amount above it.
    if (m && *m < Money()) return std::nullopt;
    return m;
}

std::optional<QString> FormatThreshold(const QString& text)
{
    const auto m = ParseThreshold(text);
    if (!m) return std::nullopt;
    return m->toDisplay();
}

// Three results are possible: ok false with an error, ok true with found false when no row has the
// code, and ok true with found true and the record filled.
CompanyLoad LoadCompany(const QString& codeText, bool amla)
{
    CompanyLoad out;
    const QString code = NormaliseCompanyCode(codeText);
    try {
        const Recordset rs = OpenQuery(QStringLiteral("SELECT * FROM CompMast WHERE CompCode = ?"), {code});
        out.ok = true;
        if (rs.isEmpty()) return out;
        out.found = true;
        CompanyRecord& r = out.record;
        auto t = [&rs](const char* c) { return rs.text(0, QString::fromLatin1(c)); };
        r.CompCode = t("CompCode");
        r.CompDesc = t("CompDesc");
        r.Address = t("Address");
        r.AreaCode = t("AreaCode");
        r.PersonInCharge = t("PersonInCharge");
        r.Tel1 = t("Tel1");
        r.Tel2 = t("Tel2");
        r.Fax = t("Fax");
        r.HP1 = t("HP1");
        r.HP2 = t("HP2");
        r.CompNo = t("CompNo");
        r.LicenseNo = t("LicenseNo");
        r.email = t("email");
        // A stored type outside kCompanyTypes is loaded as empty text, so the record carries a
        // listed type or none.
        r.CompanyType = kCompanyTypes.contains(t("CompanyType")) ? t("CompanyType") : QString();
        r.ICNo = t("ICNo");
        r.YarelReceiptNo = flag(rs, "YarelReceiptNo");
        // Without amla these fields keep their defaults. SaveCompany must then get the same value:
        // with false it leaves the stored columns alone, with true it would write the defaults
        // over them.
        if (amla) {
            r.AMLA = flag(rs, "AMLA");
            r.AMLACheckIC = flag(rs, "AMLACheckIC");
            r.AMLAWarning = flag(rs, "AMLAWarning");
            r.DisableSTR = flag(rs, "DisableSTR");
            r.AMLALoan = FormatMoney(rs.value(0, QStringLiteral("AMLALoan")));
            r.AMLAPayment = FormatMoney(rs.value(0, QStringLiteral("AMLAPayment")));
            r.AMLAOfficer = t("AMLAOfficer");
        }
        r.SQLPath = t("SQLPath");
        r.ClientID = t("ClientID");
        // A secret this workstation cannot read is shown empty and written back as stored.
        const HeldSecret client = HoldStoredSecret(t("ClientSecret"));
        r.ClientSecret = client.clear;
        r.ClientSecretUnreadable = client.unreadable;
        r.MyTaxClientID = t("MyTaxClientID");
        const HeldSecret myTax = HoldStoredSecret(t("MyTaxClientSecret"));
        r.MyTaxClientSecret = myTax.clear;
        r.MyTaxClientSecretUnreadable = myTax.unreadable;
        out.loanCount = QueryValue(QStringLiteral("SELECT COUNT(LoanID) FROM LoanMast WHERE CompCode = ?"), {code}).toLongLong();
        out.uses = CompanyUses(code);
    } catch (const DbError& e) {
        // ok was set right after the first query, so it has to be taken back when a later step,
        // such as the loan count, throws.
        out.ok = false;
        out.error = failure(QStringLiteral("loading company"), e.text());
    }
    return out;
}

// SaveCompany repeats the code check but not the one on AreaCode, so a caller that needs both runs
// this first.
QString CompanyFormCheck(const CompanyRecord& r)
{
    if (r.AreaCode.isEmpty()) return QStringLiteral(" SMS Name is required");
    if (NormaliseCompanyCode(r.CompCode).isEmpty())
        return QCoreApplication::translate("Company", "Company Code is required");
    return QString();
}

bool CompanyInScope(const QString& code)
{
    return UserLoginCompanyAllows(code);
}

CompanyOutcome SaveCompany(const CompanyRecord& in, bool amla)
{
    CompanyOutcome out;
    const QString code = NormaliseCompanyCode(in.CompCode);
    if (code.isEmpty()) {
        out.message = QStringLiteral("Company Code is required");
        return out;
    }
    if (!CompanyInScope(code)) {
        out.message = QStringLiteral("Company Code ") + code + QStringLiteral(" is not your company");
        return out;
    }
    // Filled only when amla is set; amlaCols dereferences them under the same condition.
    std::optional<Money> loan, payment;
    if (amla) {
        loan = ParseThreshold(in.AMLALoan);
        payment = ParseThreshold(in.AMLAPayment);
        if (!loan || !payment) {
            out.message = kInvalidAmountMessage;
            return out;
        }
    }
    QString err;
    const auto clientSecret = StoreHeldSecret(in.ClientSecret, in.ClientSecretUnreadable, &err);
    // The second secret is tried only after the first succeeded, so err still holds the message of
    // the one that failed.
    const auto myTaxSecret = clientSecret ? StoreHeldSecret(in.MyTaxClientSecret, in.MyTaxClientSecretUnreadable, &err)
                                          : std::nullopt;
    if (!clientSecret || !myTaxSecret) {
        out.message = err;
        return out;
    }

    QStringList cols;
    QVariantList vals;
    // cols and vals grow in step: the statements bind by position and checkWidths finds a value by
    // its column's index. Put each column once per save.
    auto put = [&](const char* c, const QVariant& v) {
        cols << QString::fromLatin1(c);
        // An empty field is written as an empty text, never as null.
        vals << ((v.typeId() == QMetaType::QString && v.toString().isNull()) ? QVariant(QStringLiteral("")) : v);
    };
    auto base = [&]() {
        put("CompDesc", in.CompDesc);
        put("Address", in.Address);
        put("AreaCode", in.AreaCode);
        put("PersonInCharge", in.PersonInCharge);
        put("Tel1", in.Tel1);
        put("Tel2", in.Tel2);
        put("Fax", in.Fax);
        put("HP1", in.HP1);
        put("HP2", in.HP2);
        put("CompNo", in.CompNo);
        put("LicenseNo", in.LicenseNo);
    };
    auto amlaCols = [&]() {
        if (!amla) return;
        put("AMLA", flagText(in.AMLA));
        put("AMLACheckIC", flagText(in.AMLACheckIC));
        put("AMLALoan", loan->toDouble());
        put("AMLAPayment", payment->toDouble());
        put("AMLAWarning", flagText(in.AMLAWarning));
        put("AMLAOfficer", in.AMLAOfficer);
        put("DisableSTR", flagText(in.DisableSTR));
    };
    auto credentials = [&]() {
        put("ClientID", in.ClientID);
        put("ClientSecret", *clientSecret);
        put("MyTaxClientID", in.MyTaxClientID);
        put("MyTaxClientSecret", *myTaxSecret);
    };
    // The columns after the base ones, the same for an insert and an update.
    auto rest = [&]() {
        put("email", in.email);
        put("CompanyType", in.CompanyType);
        put("ICNo", in.ICNo);
        put("YarelReceiptNo", flagText(in.YarelReceiptNo));
        put("SQLPath", in.SQLPath);
        amlaCols();
        credentials();
    };
    // A value longer than its column is refused by name before anything is written.
    auto checkWidths = [&]() {
        const auto tooLong = FindTooLongValue(QStringLiteral("CompMast"), cols,
                                              [&](const QString& c) { return vals.at(cols.indexOf(c)).toString(); });
        // Thrown as a DbError so that it leaves through the catch below, before either statement
        // has run.
        if (tooLong) throw DbError(ColumnTooLongMessage(*tooLong));
    };
    try {
        Transaction tx;
        const bool exists =
            QueryValue(QStringLiteral("SELECT COUNT(*) FROM CompMast WHERE CompCode = ?"), {code}).toLongLong() == 1;
        if (exists) {
            base();
            rest();
            checkWidths();
            QStringList sets;
            for (const QString& c : cols) sets << c + QStringLiteral(" = ?");
            // The code is bound to the mark in the WHERE clause, so it must come after the column
            // values: with columns A and B the values are A, B, code.
            vals << code;
            Exec(QStringLiteral("UPDATE CompMast SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE CompCode = ?"),
                 vals);
        } else {
            put("CompCode", code);
            base();
            // Only a new company gets its cash columns set, to zero. An update does not name them,
            // so saving the form leaves the stored balances as they are.
            put("CashInHand", 0);
            put("CashInBank", 0);
            rest();
            checkWidths();
            QStringList marks;
            for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
            Exec(QStringLiteral("INSERT INTO CompMast (") + cols.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
                     + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                 vals);
            // Set before the commit, so read it only together with ok.
            out.inserted = true;
        }
        tx.commit();
        out.ok = true;
    } catch (const DbError& e) {
        out.message = failure(QStringLiteral("saving company code"), e.text());
    }
    return out;
}

// The code is compared as given, so pass it normalised. DeleteCompany relies on this list: a
// further table that carries CompCode must be added here before its rows can block a delete.
QStringList CompanyUses(const QString& code)
{
    struct Ref { const char* table; const char* what; };
    const Ref refs[] = {{"LoanMast", "loans"},       {"CustMast", "customers"}, {"UserMast", "users"},
                        {"PaymentMast", "payments"}, {"CashBook", "cash book entries"}};
    QStringList uses;
    for (const Ref& r : refs) {
        // A table name cannot be a bound value, so it is joined in from the fixed list above; the
        // code itself is bound.
        const qint64 n = QueryValue(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(r.table)
                                        + QStringLiteral(" WHERE CompCode = ?"),
                                    {code})
                             .toLongLong();
        if (n > 0) uses << QString::fromLatin1(r.what);
    }
    return uses;
}

CompanyOutcome DeleteCompany(const QString& codeText)
{
    CompanyOutcome out;
    const QString code = NormaliseCompanyCode(codeText);
    if (!CompanyInScope(code)) {
        out.message = QStringLiteral("Company Code ") + code + QStringLiteral(" is not your company");
        return out;
    }
    try {
        Transaction tx;
        // Counted inside the transaction that deletes, not taken from the uses LoadCompany
        // returned earlier, which may be out of date by now.
        const QStringList uses = CompanyUses(code);
        if (!uses.isEmpty()) {
            out.message = QStringLiteral("Company Code ") + code + QStringLiteral(" cannot be deleted, it still has ")
                + uses.join(QStringLiteral(", "));
            return out;
        }
        Exec(QStringLiteral("DELETE FROM CompMast WHERE CompCode = ?"), {code});
        tx.commit();
        out.ok = true;
    } catch (const DbError& e) {
        out.message = failure(QStringLiteral("deleting company code"), e.text());
    }
    return out;
}

// The maintenance user is tested first and passes whatever the hosting setting says. An empty
// MaintenanceUserID matches nobody, and an empty HostingServerName leaves the settings editable
// for everyone.
bool CompanySettingsEditable()
{
    const QString maintenance = InstallSetting(QStringLiteral("MaintenanceUserID"));
    if (!maintenance.isEmpty() && CurrentUserID == maintenance) return true;
    const QString hosting = InstallSetting(QStringLiteral("HostingServerName"));
    return hosting.isEmpty() || Sys.ftpAcc != hosting;
}

// The comparison is exact, including case and spaces. With no code configured every answer fails,
// an empty one too. A right answer resets the count, which belongs to this gate object.
bool CredentialGate::tryCode(const QString& answer, int* waitMs)
{
    const QString code = InstallSetting(QStringLiteral("CredentialAccessCode"));
    if (!code.isEmpty() && answer == code) {
        failures_ = 0;
        if (waitMs) *waitMs = 0;
        return true;
    }
    ++failures_;
    // The wait grows by one second per failure and stops at ten: 1000 after the first, 3000 after
    // the third, 10000 from the tenth on. Nothing is delayed here; the caller has to apply the
    // wait.
    if (waitMs) *waitMs = qMin(failures_, 10) * 1000;
    return false;
}
