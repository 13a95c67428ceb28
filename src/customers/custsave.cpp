/*
 * Checks a customer form and saves the customer with its referrers, documents, audit row and, for
 * a new one, its code, in one transaction. The two check functions return the first refusal with
 * the field it concerns; SaveCustomerRecord calls neither, so the caller runs them beforehand.
 * CheckCustomerForm writes defaults into the fields, and the save then adds the protected PIN, the
 * photo paths and the generated values before binding each column by its kind. The transaction
 * body may run several times, so each run starts from the same prepared copy of the fields.
 */
#include "customers/custsave.h"
#include "core/dates.h"
#include "core/datecheck.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/logs.h"
#include "core/numbering.h"
#include "core/photos.h"
#include "core/settings.h"
#include "core/sqltext.h"
#include "core/checks.h"
#include "customers/identity.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>

namespace {
struct Check {
    const char* field;
    const char* en; // marked for the "CustomerRecord" translation
};

// A refusal in the language set; plain() for the ones shown in English in both languages.
QString translated(const char* en) { return QCoreApplication::translate("CustomerRecord", en); }
QString plain(const char* en) { return QString::fromUtf8(en); }

// Only the form of a date is judged; whether it may be empty is for the caller to test.
bool isDateOrEmpty(const QString& t) { return t.trimmed().isEmpty() || ParseTypedDate(t).has_value(); }
}

// Stops at the first refusal, so the order of the tests is the order in which the user meets them.
// A default result means the form passed. f is changed on the way, and defaults filled in before a
// later refusal stay in it. With ideal set, further fields become required.
CustomerCheckResult CheckCustomerForm(CustomerFields& f, bool ideal)
{
    auto fail = [&](const QString& field, const QString& message, bool caption = false) {
        return CustomerCheckResult{message, field, caption};
    };
    // A field that is absent from the map or holds only spaces counts as empty.
    auto empty = [&](const char* field) { return f.value(QString::fromLatin1(field)).trimmed().isEmpty(); };

    if (empty("TrxDate")) return fail("TrxDate", QCoreApplication::translate("CustomerRecord", "Date is required"));
    if (!isDateOrEmpty(f.value("TrxDate"))) return fail("TrxDate", plain("Invaid Date, please check"));
    // The table is walked from top to bottom, so its order decides which missing field is reported
    // first.
    static const Check required[] = {
        {"CustName", QT_TRANSLATE_NOOP("CustomerRecord", "Custome Name is required")},
        {"CompCode", QT_TRANSLATE_NOOP("CustomerRecord", "Company Code is required")},
        {"CustRace", QT_TRANSLATE_NOOP("CustomerRecord", "Race is required")},
        {"CustGender", QT_TRANSLATE_NOOP("CustomerRecord", "Gender is required")},
        {"AreaCode", QT_TRANSLATE_NOOP("CustomerRecord", "Customer in Peronal or Corporate are required")},
    };
    for (const Check& c : required)
        if (empty(c.field)) return fail(QString::fromLatin1(c.field), translated(c.en));
    // Only the exact text "COMPANY" asks for the registration number and the OldCode choice.
    if (f.value("AreaCode") == QLatin1String("COMPANY")) {
        if (empty("CompNo")) return fail("CompNo", QCoreApplication::translate("CustomerRecord", "Co. Reg. No is required"));
        if (empty("OldCode")) return fail("OldCode", QCoreApplication::translate("CustomerRecord", "Bumi / Non Bumi is required"));
    }
    if (empty("Employer")) return fail("Employer", plain("Employer is required"));
    if (empty("CompCatCode")) return fail("CompCatCode", plain("Company Category is required"));
    // An empty income is filled with "0" instead of being refused; anything else must be an amount
    // that is not negative. The spouse's income below is treated the same way.
    if (empty("CustCompIncome")) f["CustCompIncome"] = QStringLiteral("0");
    else if (!IsNonNegativeAmountText(f.value("CustCompIncome")))
        return fail("CustCompIncome", QCoreApplication::translate("CustomerRecord", "Invalid Customer Income"));
    if (empty("CustSpouseCompIncome")) f["CustSpouseCompIncome"] = QStringLiteral("0");
    else if (!IsNonNegativeAmountText(f.value("CustSpouseCompIncome")))
        return fail("CustSpouseCompIncome", QCoreApplication::translate("CustomerRecord", "Invalid Spouse Income"));
    if (empty("CustChild")) f["CustChild"] = QStringLiteral("0");
    // Filled in before the amount test further down, so an empty limit reaches that test as zero.
    if (empty("CreditLimit")) f["CreditLimit"] = QStringLiteral("0.00");

    // Values the leave checks refuse, in case a field still holds one at the save.
    if (!isDateOrEmpty(f.value("DOB"))) return fail("DOB", QCoreApplication::translate("CustomerRecord", "Invalid Date"));
    if (!isDateOrEmpty(f.value("StartWorkDate"))) return fail("StartWorkDate", plain("Invalid date format"));
    if (!isDateOrEmpty(f.value("EndWorkDate"))) return fail("EndWorkDate", plain("Invalid date"));
    if (!isDateOrEmpty(f.value("CustSpouseDOB"))) return fail("CustSpouseDOB", plain("Invalid date"), true);
    if (!IsNonNegativeAmountText(f.value("CreditLimit")))
        return fail("CreditLimit", QCoreApplication::translate("CustomerRecord", "Invalid Amount, Please check"));
    // toInt takes whole numbers only, so "2.5" or "two" is refused. An empty field has already
    // become "0" above.
    bool childOk = false;
    f.value("CustChild").trimmed().toInt(&childOk);
    if (!childOk) return fail("CustChild", QCoreApplication::translate("CustomerRecord", "Invalid Amount, Please check"));

    if (ideal) {
        if (empty("CustAdd1")) return fail("CustAdd1", plain("Address is required"), true);
        if (empty("CustCompPos")) return fail("CustCompPos", plain("Perkerjaan is required"), true);
        // One of the four numbers is enough; the refusal points to CustHP1.
        if (empty("CustHP1") && empty("CustHP2") && empty("CustTel1") && empty("CustTel2"))
            return fail("CustHP1", plain("Mobile or telephone are required"), true);
        // Stricter than the income test above: "0" passes there but not here, and an empty income
        // was turned into "0", so it is refused here as well.
        const auto income = Money::parse(f.value("CustCompIncome"));
        if (!income || *income <= Money()) return fail("CustCompIncome", plain("Monthly Income are required"), true);
    }
    return {};
}

QString CustomerChangeNotAllowedMessage(const QString& userId)
{
    return QCoreApplication::translate("CustomerRecord", "User %1 Level not allow to edit or delete Customer record").arg(userId);
}

// Does not change the fields. Empty identity numbers and dates pass, since this function judges
// only what was entered. today is passed in and is the reference for what counts as a possible
// birth date.
CustomerCheckResult CheckIdentityAtSave(const CustomerFields& f, const QDate& today)
{
    auto fail = [&](const char* field, const QString& message, bool caption = false) {
        return CustomerCheckResult{message, QString::fromLatin1(field), caption};
    };
    auto birthDateOk = [&](const QString& text) {
        if (text.trimmed().isEmpty()) return true;
        // Two conditions: the text must parse as a date, and that date must be plausible as a
        // birth date on the given day.
        const auto d = ParseDate(text);
        return d && IsPlausibleBirthDate(*d, today);
    };
    const QString nic = f.value("CustNIC").trimmed();
    // The customer's number must yield a birth date, which asks more than the spouse's number
    // further down, where only the format is tested.
    if (!nic.isEmpty() && !BirthDateFromNewIC(nic, today))
        return fail("CustNIC", QCoreApplication::translate("CustomerRecord", "Invalid New IC, Please check"));
    if (!birthDateOk(f.value("DOB"))) return fail("DOB", QCoreApplication::translate("CustomerRecord", "Invalid Date"));
    const QString spouseNic = f.value("CustSpouseNIC").trimmed();
    if (!spouseNic.isEmpty() && !IsNewICFormat(spouseNic))
        return fail("CustSpouseNIC", QCoreApplication::translate("CustomerRecord", "Invalid New IC format, Please check"));
    if (!birthDateOk(f.value("CustSpouseDOB"))) return fail("CustSpouseDOB", plain("Invalid date"), true);
    return {};
}

// The search for a free number and the final code both pad through this function, so the code that
// is tested is the code that is stored.
QString PadCustomerNumber(qint64 n) { return PadNumber(n, 4); }

// When CompCode2 is set it replaces the company's own code, and customers of different companies
// then draw their numbers from one counter.
QString CustomerCodePrefix(const QString& compCode)
{
    return Sys.CompCode2.isEmpty() ? compCode : Sys.CompCode2;
}

// Customer C0012 gets "C0012.jpg" and the spouse's picture "C0012-6.jpg". An empty result means
// either nothing to store or a failure, and only a failure sets error, so a caller that needs the
// difference must look there.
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
    // If the pending picture already is the target, removing the target would delete the picture
    // itself, so both steps are skipped.
    if (QFileInfo(pending).absoluteFilePath() != QFileInfo(target).absoluteFilePath()) {
        // QFile::copy does not overwrite an existing file, so an older picture has to go first.
        QFile::remove(target);
        if (!QFile::copy(pending, target)) {
            if (error) *error = QStringLiteral("The photo %1 cannot be copied").arg(pending);
            return QString();
        }
    }
    return target;
}

namespace {
// An empty text is stored as one, not as null.
QVariant boundText(const QString& text) { return text.isNull() ? QVariant(QString::fromLatin1("", 0)) : QVariant(text); }

// A column's value as it is bound: amounts and whole numbers as numbers (empty gives 0),
// dates as dates (empty gives null), texts as typed.
QVariant boundValue(const QString& col, const QString& text, CustColumnKind kind)
{
    // The trimmed text is only for parsing; text columns and the error messages keep what was
    // typed.
    const QString t = text.trimmed();
    switch (kind) {
    case CustColumnKind::Amount: {
        if (t.isEmpty()) return Money().toSql();
        const auto m = Money::parse(t);
        // Text that is not a number stops the save instead of being stored as 0, and the message
        // names the column.
        if (!m) throw SqlValueError(QStringLiteral("%1: \"%2\" is not a number").arg(col, text));
        return m->toSql();
    }
    case CustColumnKind::Whole: {
        if (t.isEmpty()) return 0;
        bool ok = false;
        const qint64 n = t.toLongLong(&ok);
        if (!ok) throw SqlValueError(QStringLiteral("%1: \"%2\" is not a whole number").arg(col, text));
        return n;
    }
    case CustColumnKind::Date: {
        // The null carries the date type, so it is bound as a missing date and not as an empty
        // text.
        if (t.isEmpty()) return QVariant(QMetaType::fromType<QDate>());
        const auto d = ParseDate(t);
        if (!d) throw SqlValueError(QStringLiteral("%1: \"%2\" is not a date").arg(col, text));
        return *d;
    }
    case CustColumnKind::DateTime: {
        // Date and time are bound as text in one fixed form, so the null here has the string type.
        if (t.isEmpty()) return QVariant(QMetaType::fromType<QString>());
        const auto d = ParseDateTime(t);
        if (!d) throw SqlValueError(QStringLiteral("%1: \"%2\" is not a date").arg(col, text));
        return d->toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    case CustColumnKind::Text: break;
    }
    return boundText(text);
}

// Looks the kind up by customer column. Referrer and document values name their kind themselves:
// RefererCompIncome, for one, would come out as Text here.
QVariant boundValue(const QString& col, const QString& text) { return boundValue(col, text, CustColumnKindOf(col)); }

// The first value too long for its column, among the customer, referrer and document rows.
std::optional<ColumnTooLong> tooLongValue(const CustomerFields& f, const CustomerSaveInput& in)
{
    // The customer row is searched first, then the referrers, then the documents, and the first
    // hit ends the search. The lambdas fetch a column's value from wherever that row keeps it.
    if (auto c = FindTooLongValue(QStringLiteral("CustMast"), CustMastColumns(), [&](const QString& col) { return f.value(col); }))
        return c;
    const QStringList& rcols = RefererColumns();
    for (const ReferrerEntry& e : in.referrers)
        if (auto c = FindTooLongValue(QStringLiteral("RefererMast"), rcols,
                                      [&](const QString& col) { return e.value(int(rcols.indexOf(col))); }))
            return c;
    for (const CustomerDocumentRow& d : in.documents) {
        const QHash<QString, QString> v = {{QStringLiteral("DocDesc"), d.desc}, {QStringLiteral("DocName"), d.name},
                                           {QStringLiteral("UserID"), d.userId}};
        if (auto c = FindTooLongValue(QStringLiteral("DocumentMast"), {QStringLiteral("DocDesc"), QStringLiteral("DocName"),
                                                                       QStringLiteral("UserID")},
                                      [&](const QString& col) { return v.value(col); }))
            return c;
    }
    return std::nullopt;
}

// Whether a customer code is already used: a customer row or a NumberMast row of its own.
bool customerCodeTaken(const QString& code)
{
    // Both tables are asked because a code may have a row in either. NumberMast keeps the prefix
    // counters in the same CustID column, so this also avoids a code equal to an existing prefix.
    return QueryValue(QStringLiteral("SELECT COUNT(*) FROM CustMast WHERE CustID = ?"), {code}).toInt() > 0 ||
           QueryValue(QStringLiteral("SELECT COUNT(*) FROM NumberMast WHERE CustID = ?"), {code}).toInt() > 0;
}
}

// An empty CustID in the input means a new customer. The PIN and the lengths are dealt with before
// the transaction starts; numbering, photos, customer row, audit row, referrers and documents
// follow inside it. Exceptions are caught, logged and returned as out.error.
CustomerSaveOutcome SaveCustomerRecord(const CustomerSaveInput& in)
{
    CustomerSaveOutcome out;
    // Works on a copy, so the caller's input keeps the PIN as typed and stays usable after a
    // failure.
    CustomerFields f = in.fields;
    const QString comp = f.value("CompCode");
    // Taken before the fields are changed, for the audit remarks written later.
    const QStringList snapshot = {f.value("CustName"), f.value("CustNIC"), f.value("CustOIC"), f.value("CustOthIC"),
                                  f.value("TrxDate")};
    // Decided once, before a code is assigned, because custId is no longer empty after numbering.
    const bool isNew = f.value("CustID").isEmpty();
    QString custId = f.value("CustID");
    QString remarks;
    try {
        QString pinError;
        // Done before the length check, so that the protected form, which is what gets stored, is
        // the one measured against the column.
        const auto pin = ProtectPin(f.value("ATMPinNo"), in.unreadablePin, &pinError);
        if (!pin) throw DbError(pinError);
        f["ATMPinNo"] = *pin;
        if (const auto tooLong = tooLongValue(f, in)) {
            // The field is named only if it is a customer column the form supplied; a referrer's
            // column such as RefererName leaves out.field empty.
            if (CustMastColumns().contains(tooLong->column) && in.fields.contains(tooLong->column)) out.field = tooLong->column;
            throw DbError(ColumnTooLongMessage(*tooLong));
        }

        // Taken after the PIN is protected, so a repeated attempt reuses that value and does not
        // encrypt it a second time.
        const CustomerFields checked = f;
        // Tried again whole when another workstation's save stood in the way.
        RetryTransaction([&] {
            // Undoes what an earlier attempt left behind: its customer code, photo paths and
            // stored flags. Without this a retry of a new customer would start from values that
            // were rolled back.
            f = checked;
            custId = f.value("CustID");
            out.cardPhotoStored = out.spouseCardPhotoStored = false;
            Transaction tx;
            if (isNew) {
                const QString prefix = CustomerCodePrefix(comp);
                if (prefix.isEmpty()) throw DbError(QStringLiteral("No prefix for the customer code"));
                // The callback lets the counter pass over numbers whose code is in use. With
                // prefix "KL" and the padded number "0037", the code tested and then stored is
                // "KL0037".
                const QString number = PadCustomerNumber(NextCounter(prefix, ConnName::Kestrel, [&prefix](qint64 n) {
                    return customerCodeTaken(prefix + PadCustomerNumber(n));
                }));
                // The prefix's own NumberMast row keeps the last number given out, in its LoanNo
                // column.
                Exec(QStringLiteral("UPDATE NumberMast SET LoanNo = ? WHERE CustID = ?"), {number, prefix});
                custId = prefix + number;
            }
            QString photoError;
            // Runs after numbering because the file name contains the customer code, which a new
            // customer has only now.
            const QString pic1 = StoreCardPhoto(in.pendingCardPhoto, comp, custId, false, &photoError);
            // Pic1 changes only when a picture was really stored; otherwise the path from the form
            // stays.
            if (!pic1.isEmpty()) { f["Pic1"] = pic1; out.cardPhotoStored = true; }
            const QString pic6 = StoreCardPhoto(in.pendingSpouseCardPhoto, comp, custId, true, &photoError);
            if (!pic6.isEmpty()) { f["Pic6"] = pic6; out.spouseCardPhotoStored = true; }
            out.pic1 = f.value("Pic1");
            out.pic6 = f.value("Pic6");
            // A photo that cannot be stored is logged and does not stop the save.
            if (!photoError.isEmpty()) WriteDayLogLine(in.mode + QStringLiteral(" - ") + photoError);

            remarks = AuditRemarks(QStringLiteral("Customer"), custId, snapshot);
            if (isNew) {
                // Gives the new customer its own NumberMast row with both numbers at '000'.
                // customerCodeTaken looks for this row too.
                Exec(QStringLiteral("INSERT INTO NumberMast (CustID, LoanNo, PaymentNo) VALUES (?, '000', '000')"), {custId});
                f["CustID"] = custId;
                // These values are set here whatever the form holds: a new customer starts without
                // top-ups, and the creator and creation time come from the login and the server
                // clock.
                f["TotTopUpAmt"] = QStringLiteral("0");
                f["UserID"] = CurrentUserID;
                f["DateCreated"] = ServerNow().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
                QVariantList values;
                // Columns and values come from the same list, so they cannot drift apart. A column
                // missing from the fields is bound as 0, as a null date or as an empty text,
                // depending on its kind.
                for (const QString& c : CustMastColumns()) values << boundValue(c, f.value(c));
                Exec(QStringLiteral("INSERT INTO CustMast (%1) VALUES (%2)")
                         .arg(CustMastColumns().join(QStringLiteral(", ")), SqlPlaceholders(int(CustMastColumns().size()))),
                     values);
            } else {
                QStringList sets;
                QVariantList values;
                // Names and values grow in step, and the customer code is added last because its
                // placeholder stands in the WHERE part.
                for (const QString& c : CustMastUpdateColumns()) {
                    sets << c + QStringLiteral(" = ?");
                    values << boundValue(c, f.value(c));
                }
                values << custId;
                const int n = Exec(QStringLiteral("UPDATE CustMast SET %1 WHERE CustID = ?").arg(sets.join(QStringLiteral(", "))), values);
                // No row changed means the customer is not there, for instance because it was
                // deleted meanwhile. Throwing here keeps referrers and documents from being
                // written for it.
                if (n == 0) throw DbError(QStringLiteral("Customer ID %1 not found").arg(custId));
            }
            // Queued with the change, so that it commits (or rolls back) with it.
            WriteAuditRow(isNew ? QStringLiteral("Create") : QStringLiteral("Modify"), QStringLiteral("Customer"), comp, custId,
                          remarks);

            // The referrer list in the input is the complete one: the old rows go and the given
            // ones are inserted, so a referrer left out of the input is removed.
            Exec(QStringLiteral("DELETE FROM RefererMast WHERE CustID = ?"), {custId});
            const QStringList& rcols = RefererColumns();
            for (const ReferrerEntry& e : in.referrers) {
                QVariantList values{custId};
                // Index 7 is RefererCompIncome, the one referrer column bound as an amount; an
                // empty income is stored as 0.
                for (int i = 0; i < rcols.size(); ++i)
                    values << boundValue(rcols.at(i), e.value(i), i == 7 ? CustColumnKind::Amount : CustColumnKind::Text);
                Exec(QStringLiteral("INSERT INTO RefererMast (CustID, %1) VALUES (%2)")
                         .arg(rcols.join(QStringLiteral(", ")), SqlPlaceholders(int(rcols.size()) + 1)),
                     values);
            }

            Exec(QStringLiteral("DELETE FROM DocumentMast WHERE CustID = ?"), {custId});
            // Counts stored documents only. Of three documents whose second has no name, the first
            // and third are saved as numbers 1 and 2.
            int docNo = 1;
            for (const CustomerDocumentRow& d : in.documents) {
                if (d.name.isEmpty()) continue;
                Exec(QStringLiteral("INSERT INTO DocumentMast (CustID, DocNo, CompCode, DocDesc, DocName, UserID, DateCreated) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {custId, docNo, boundText(comp), boundText(d.desc), boundText(d.name), boundText(d.userId),
                      boundValue(QStringLiteral("DateCreated"), d.created, CustColumnKind::DateTime)});
                ++docNo;
            }
            // Everything above becomes permanent here together; an exception before this point
            // skips the commit.
            tx.commit();
        });
    } catch (const std::exception& e) {
        WriteDayLogLine(in.mode + QStringLiteral(" - error Rollback 0 - ") + ErrorText(e));
        out.error = ShownFailure(ErrorText(e), isNew ? BusyMessage(QStringLiteral("The customer numbering of ") + comp)
                                                    : BusyMessage(QStringLiteral("Customer ID ") + custId));
        // The code drawn for a new customer was not saved, so it is not returned; an existing
        // customer keeps its code in the result.
        out.custId = isNew ? QString() : custId;
        return out;
    }
    out.ok = true;
    out.created = isNew;
    out.custId = custId;
    // Uploads after the commit, so a save that failed sends nothing. The upload's result has its
    // own flag and does not change ok.
    if (!in.pendingCardPhoto.isEmpty() && out.cardPhotoStored)
        out.cardPhotoUploaded = UploadPhoto(QStringLiteral("Photo"), out.pic1, comp, QString());
    return out;
}
