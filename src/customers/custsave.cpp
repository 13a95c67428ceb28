#include "customers/custsave.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/logs.h"
#include "core/numbering.h"
#include "core/photos.h"
#include "core/settings.h"
#include "core/sqltext.h"
#include "customers/identity.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
struct Check {
    const char* field;
    const char* en;
    const char* zh; // nullptr: English in both languages
};

QString pick(bool chinese, const char* en, const char* zh)
{
    return (chinese && zh) ? QString::fromUtf8(zh) : QString::fromUtf8(en);
}

bool isDateOrEmpty(const QString& t) { return t.trimmed().isEmpty() || ParseDate(t).has_value(); }
}

CustomerCheckResult CheckCustomerForm(CustomerFields& f, bool chinese, bool ideal)
{
    auto fail = [&](const QString& field, const char* en, const char* zh, bool caption = false) {
        return CustomerCheckResult{pick(chinese, en, zh), field, caption};
    };
    auto empty = [&](const char* field) { return f.value(QString::fromLatin1(field)).trimmed().isEmpty(); };

    if (empty("TrxDate")) return fail("TrxDate", "Date is required", "需要日期");
    if (!isDateOrEmpty(f.value("TrxDate"))) return fail("TrxDate", "Invaid Date, please check", nullptr);
    static const Check required[] = {
        {"CustName", "Custome Name is required", "需要顾客名子"},
        {"CompCode", "Company Code is required", "需要公司代号"},
        {"CustRace", "Race is required", "需要种族"},
        {"CustGender", "Gender is required", "需要性别"},
        {"AreaCode", "Customer in Peronal or Corporate are required", "需要顾客类型"},
    };
    for (const Check& c : required)
        if (empty(c.field)) return fail(QString::fromLatin1(c.field), c.en, c.zh);
    if (f.value("AreaCode") == QLatin1String("COMPANY")) {
        if (empty("CompNo")) return fail("CompNo", "Co. Reg. No is required", "需要公司编号");
        if (empty("OldCode")) return fail("OldCode", "Bumi / Non Bumi is required", "需要公司种类");
    }
    if (empty("Employer")) return fail("Employer", "Employer is required", nullptr);
    if (empty("CompCatCode")) return fail("CompCatCode", "Company Category is required", nullptr);
    if (empty("CustCompIncome")) f["CustCompIncome"] = QStringLiteral("0");
    else if (!IsAmountText(f.value("CustCompIncome")))
        return fail("CustCompIncome", "Invalid Customer Income", "顾客月入不正确");
    if (empty("CustSpouseCompIncome")) f["CustSpouseCompIncome"] = QStringLiteral("0");
    else if (!IsAmountText(f.value("CustSpouseCompIncome")))
        return fail("CustSpouseCompIncome", "Invalid Spouse Income", "配偶人月入不正确");
    if (empty("CustChild")) f["CustChild"] = QStringLiteral("0");
    if (empty("CreditLimit")) f["CreditLimit"] = QStringLiteral("0.00");

    // Values the leave checks refuse, in case a field still holds one at the save.
    if (!isDateOrEmpty(f.value("DOB"))) return fail("DOB", "Invalid Date", "日期不正确");
    if (!isDateOrEmpty(f.value("StartWorkDate"))) return fail("StartWorkDate", "Invalid date format", nullptr);
    if (!isDateOrEmpty(f.value("EndWorkDate"))) return fail("EndWorkDate", "Invalid date", nullptr);
    if (!isDateOrEmpty(f.value("CustSpouseDOB"))) return fail("CustSpouseDOB", "Invalid date", nullptr, true);
    if (!IsAmountText(f.value("CreditLimit")))
        return fail("CreditLimit", "Invalid Amount, Please check", "数额不正确，请检查");
    bool childOk = false;
    f.value("CustChild").trimmed().toInt(&childOk);
    if (!childOk) return fail("CustChild", "Invalid Amount, Please check", "数额不正确，请检查");

    if (ideal) {
        if (empty("CustAdd1")) return fail("CustAdd1", "Address is required", nullptr, true);
        if (empty("CustCompPos")) return fail("CustCompPos", "Perkerjaan is required", nullptr, true);
        if (empty("CustHP1") && empty("CustHP2") && empty("CustTel1") && empty("CustTel2"))
            return fail("CustHP1", "Mobile or telephone are required", nullptr, true);
        const auto income = Money::parse(f.value("CustCompIncome"));
        if (!income || *income <= Money()) return fail("CustCompIncome", "Monthly Income are required", nullptr, true);
    }
    return {};
}

QString PadCustomerNumber(qint64 n) { return PadNumber(n, 4); }

QString CustomerCodePrefix(const QString& compCode)
{
    return Sys.CompCode2.isEmpty() ? compCode : Sys.CompCode2;
}

QString StoreCardPhoto(const QString& pending, const QString& compCode, const QString& custId, bool spouse,
                       QString* error)
{
    if (pending.isEmpty() || custId.isEmpty()) return QString();
    const QString folder = PhotoFolder(compCode);
    const QString name = custId + (spouse ? QStringLiteral("-6.jpg") : QStringLiteral(".jpg"));
    if (folder.isEmpty() || !IsSafePhotoName(name) || !EnsurePhotoFolder(compCode)) {
        if (error) *error = QStringLiteral("The photo folder of company %1 cannot be used").arg(compCode);
        return QString();
    }
    const QString target = QDir(folder).filePath(name);
    if (QFileInfo(pending).absoluteFilePath() != QFileInfo(target).absoluteFilePath()) {
        QFile::remove(target);
        if (!QFile::copy(pending, target)) {
            if (error) *error = QStringLiteral("The photo %1 cannot be copied").arg(pending);
            return QString();
        }
    }
    return target;
}

namespace {
QString sqlValue(const QString& col, const QString& text)
{
    switch (CustColumnKindOf(col)) {
    case CustColumnKind::Amount:
    case CustColumnKind::Whole: return SqlNumber(text.trimmed());
    case CustColumnKind::Date: return SqlDate(text.trimmed());
    case CustColumnKind::DateTime: return SqlDateTime(text.trimmed());
    case CustColumnKind::Text: break;
    }
    return QuoteSql(text);
}
}

CustomerSaveOutcome SaveCustomerRecord(const CustomerSaveInput& in)
{
    CustomerSaveOutcome out;
    CustomerFields f = in.fields;
    const QString comp = f.value("CompCode");
    const QStringList snapshot = {f.value("CustName"), f.value("CustNIC"), f.value("CustOIC"), f.value("CustOthIC"),
                                  f.value("TrxDate")};
    const bool isNew = f.value("CustID").isEmpty();
    QString custId = f.value("CustID");
    QString remarks;
    try {
        QString pinError;
        const auto pin = ProtectPin(f.value("ATMPinNo"), &pinError);
        if (!pin) throw DbError(pinError);
        f["ATMPinNo"] = *pin;

        Transaction tx;
        if (isNew) {
            const QString prefix = CustomerCodePrefix(comp);
            if (prefix.isEmpty()) throw DbError(QStringLiteral("No prefix for the customer code"));
            const QString number = PadCustomerNumber(NextCounter(prefix));
            Exec(QStringLiteral("UPDATE NumberMast SET LoanNo = ? WHERE CustID = ?"), {number, prefix});
            custId = prefix + number;
        }
        QString photoError;
        const QString pic1 = StoreCardPhoto(in.pendingCardPhoto, comp, custId, false, &photoError);
        if (!pic1.isEmpty()) { f["Pic1"] = pic1; out.cardPhotoStored = true; }
        const QString pic6 = StoreCardPhoto(in.pendingSpouseCardPhoto, comp, custId, true, &photoError);
        if (!pic6.isEmpty()) { f["Pic6"] = pic6; out.spouseCardPhotoStored = true; }
        out.pic1 = f.value("Pic1");
        out.pic6 = f.value("Pic6");
        if (!photoError.isEmpty()) WriteDayLogLine(in.mode + QStringLiteral(" - ") + photoError);

        remarks = AuditRemarks(QStringLiteral("Customer"), custId, snapshot);
        if (isNew) {
            Exec(QStringLiteral("INSERT INTO NumberMast (CustID, LoanNo, PaymentNo) VALUES (?, '000', '000')"), {custId});
            f["CustID"] = custId;
            f["TotTopUpAmt"] = QStringLiteral("0");
            f["UserID"] = CurrentUserID;
            f["DateCreated"] = ServerNow().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            QStringList values;
            for (const QString& c : CustMastColumns()) values << sqlValue(c, f.value(c));
            Exec(QStringLiteral("INSERT INTO CustMast (%1) VALUES (%2)")
                     .arg(CustMastColumns().join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
        } else {
            QStringList sets;
            for (const QString& c : CustMastUpdateColumns()) sets << c + QStringLiteral(" = ") + sqlValue(c, f.value(c));
            const int n = Exec(QStringLiteral("UPDATE CustMast SET %1 WHERE CustID = %2")
                                   .arg(sets.join(QStringLiteral(", ")), QuoteSql(custId)));
            if (n == 0) throw DbError(QStringLiteral("Customer ID %1 not found").arg(custId));
        }

        Exec(QStringLiteral("DELETE FROM RefererMast WHERE CustID = ?"), {custId});
        const QStringList& rcols = RefererColumns();
        for (const ReferrerEntry& e : in.referrers) {
            QStringList values{QuoteSql(custId)};
            for (int i = 0; i < rcols.size(); ++i) {
                const QString v = e.value(i);
                values << (i == 7 ? SqlNumber(v.trimmed()) : QuoteSql(v));
            }
            Exec(QStringLiteral("INSERT INTO RefererMast (CustID, %1) VALUES (%2)")
                     .arg(rcols.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
        }

        Exec(QStringLiteral("DELETE FROM DocumentMast WHERE CustID = ?"), {custId});
        int docNo = 1;
        for (const CustomerDocumentRow& d : in.documents) {
            if (d.name.isEmpty()) continue;
            Exec(QStringLiteral("INSERT INTO DocumentMast (CustID, DocNo, CompCode, DocDesc, DocName, UserID, DateCreated) "
                                "VALUES (%1, %2, %3, %4, %5, %6, %7)")
                     .arg(QuoteSql(custId), QString::number(docNo), QuoteSql(comp), QuoteSql(d.desc), QuoteSql(d.name),
                          QuoteSql(d.userId), SqlDateTime(d.created.trimmed())));
            ++docNo;
        }
        tx.commit();
    } catch (const std::exception& e) {
        if (const auto* db = dynamic_cast<const DbError*>(&e)) out.error = db->text();
        else if (const auto* sv = dynamic_cast<const SqlValueError*>(&e)) out.error = sv->text();
        else out.error = QString::fromStdString(e.what());
        WriteDayLogLine(in.mode + QStringLiteral(" - error Rollback 0 - ") + out.error);
        out.custId = isNew ? QString() : custId;
        return out;
    }
    out.ok = true;
    out.created = isNew;
    out.custId = custId;
    WriteAuditRow(isNew ? QStringLiteral("Create") : QStringLiteral("Modify"), QStringLiteral("Customer"), comp, custId,
                  remarks);
    if (!in.pendingCardPhoto.isEmpty() && out.cardPhotoStored)
        out.cardPhotoUploaded = UploadPhoto(QStringLiteral("Photo"), out.pic1, comp, QString());
    return out;
}
