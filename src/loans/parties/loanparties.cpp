/*
 * Supplies the loan screen with guarantor, second applicant, owner, check list and cheque cell
 * data. Guarantor values travel under the slot 0 field names whichever slot or table they came
 * from, so one set of names serves both guarantors. A guarantor photo is first staged in the
 * program folder, then copied to the photo folder under the loan's ID. The file steps and the
 * database path are separate: SaveGuarantorPhoto handles files, WriteGuarantorPhotoPath the
 * LoanMast column.
 */
#include "loans/parties/loanparties.h"
#include "core/db.h"
#include "core/dates.h"
#include "core/datecheck.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/photos.h"
#include "customers/identity.h"
#include "schedule/calculators.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>

// LookupGuarantorRow builds its SELECT from this list and fills its result from it, so a name
// added here must exist in LoanMast both plain and with the suffix 2.
const QStringList& GuarantorFieldNames()
{
    static const QStringList names = {
        "GuarantorName", "GuarantorNIC", "GuarantorOIC", "GuarantorOthIC", "GuarantorRelationship", "GuarantorComp",
        "GuarantorCompBiz", "GuarantorCompPos", "GuarantorCompIncome", "GuarantorCompAdd1", "GuarantorCompAdd2",
        "GuarantorCompAdd3", "GuarantorCompPostCode", "GuarantorCompCity", "GuarantorCompState", "GuarantorRace",
        "GuarantorGender", "GuarantorCompTel1", "GuarantorCompFax1", "GuarantorHP1", "GuarantorMN"};
    return names;
}

// Slot 0 is the first guarantor and slot 1 the second: GuarantorNIC becomes GuarantorNIC2 for slot
// 1. The photo columns do not follow this rule and have their own function.
QString GuarantorColumnName(const QString& field, int slot) { return slot == 0 ? field : field + QLatin1Char('2'); }
QString GuarantorPhotoColumn(int slot) { return slot == 0 ? QStringLiteral("Pic1") : QStringLiteral("Pic2"); }

std::optional<GuarantorValues> ReadGuarantorFromCustomer(const QString& custId)
{
    if (custId.isEmpty()) return std::nullopt;
    const Recordset rs = OpenQuery(
        QStringLiteral("SELECT CustName, CustNIC, CustOIC, CustOthIC, CustComp, CustCompBiz, CustCompPos, CustCompIncome, "
                       "CustAdd1, CustAdd2, CustAdd3, CustPostCode, CustCity, CustState, CustRace, CustGender, CustTel1, "
                       "CustFax, CustHP1, Pic1, CompCode, MotherName FROM CustMast WHERE CustID = ?"),
        {custId});
    if (rs.isEmpty()) return std::nullopt;
    // GuarantorRelationship has no customer column, so the result carries no entry for it. The
    // income is also left out here because it needs number formatting, done below.
    static const QList<QPair<const char*, const char*>> map = {
        {"GuarantorName", "CustName"},         {"GuarantorNIC", "CustNIC"},       {"GuarantorOIC", "CustOIC"},
        {"GuarantorOthIC", "CustOthIC"},       {"GuarantorComp", "CustComp"},     {"GuarantorCompBiz", "CustCompBiz"},
        {"GuarantorCompPos", "CustCompPos"},   {"GuarantorCompAdd1", "CustAdd1"}, {"GuarantorCompAdd2", "CustAdd2"},
        {"GuarantorCompAdd3", "CustAdd3"},     {"GuarantorCompPostCode", "CustPostCode"},
        {"GuarantorCompCity", "CustCity"},     {"GuarantorCompState", "CustState"}, {"GuarantorRace", "CustRace"},
        {"GuarantorGender", "CustGender"},     {"GuarantorCompTel1", "CustTel1"}, {"GuarantorCompFax1", "CustFax"},
        {"GuarantorHP1", "CustHP1"},           {"GuarantorMN", "MotherName"}};
    GuarantorValues g;
    for (const auto& [field, col] : map) g.fields.insert(QString::fromLatin1(field), rs.text(0, QString::fromLatin1(col)));
    // The plain text of the stored number; a null income shows as empty.
    g.fields.insert(QStringLiteral("GuarantorCompIncome"), FormatPlainAmount(rs.value(0, "CustCompIncome")));
    g.photo = rs.text(0, "Pic1");
    g.compCode = rs.text(0, "CompCode");
    return g;
}

std::optional<GuarantorKey> GuarantorLookupKey(int index)
{
    static const char* kinds[] = {"GuarantorNIC", "GuarantorOIC", "GuarantorOthIC"};
    if (index < 0 || index > 5) return std::nullopt;
    // Indexes run through the three kinds of one slot before the next: index 4 gives slot 1 and
    // GuarantorOIC.
    return GuarantorKey{index / 3, QString::fromLatin1(kinds[index % 3])};
}

std::optional<GuarantorKey> GuarantorInquiryKey(int index)
{
    static const char* kinds[] = {"GuarantorNIC", "GuarantorOIC", "GuarantorOthIC"};
    if (index < 0 || index > 5) return std::nullopt;
    // Here the slot alternates within each kind: index 4 gives slot 0 and GuarantorOthIC. The same
    // index means something else in GuarantorLookupKey, so the two are not interchangeable.
    return GuarantorKey{index % 2, QString::fromLatin1(kinds[index / 2])};
}

std::optional<GuarantorValues> LookupGuarantorRow(const GuarantorKey& key, const QString& number, const QString& loanId)
{
    // The requested slot is searched first, then the other. For slot 1 and GuarantorNIC that is
    // GuarantorNIC2, then GuarantorNIC; a match in the first wins even if the other slot has a
    // higher LoanID. The slot must be 0 or 1 for the subtraction to hold.
    for (int slot : {key.slot, 1 - key.slot}) {
        QStringList cols;
        for (const QString& f : GuarantorFieldNames()) cols << GuarantorColumnName(f, slot);
        cols << GuarantorPhotoColumn(slot) << QStringLiteral("CompCode");
        // Column names cannot be bound as parameters, so they are put into the text; key.field
        // must be a name the key functions return. The loan being edited is excluded so that it
        // does not answer with its own row, and the highest LoanID comes first.
        const Recordset rs = OpenQuery(QStringLiteral("SELECT %1 FROM LoanMast WHERE %2 = ? AND LoanID <> ? ORDER BY LoanID DESC")
                                           .arg(cols.join(QStringLiteral(", ")), GuarantorColumnName(key.field, slot)),
                                       {number, loanId});
        if (rs.isEmpty()) continue;
        GuarantorValues g;
        for (const QString& f : GuarantorFieldNames()) {
            const QString col = GuarantorColumnName(f, slot);
            g.fields.insert(f, f == QLatin1String("GuarantorCompIncome") ? FormatMoney(rs.value(0, col)) : rs.text(0, col));
        }
        g.photo = rs.text(0, GuarantorPhotoColumn(slot));
        g.compCode = rs.text(0, "CompCode");
        return g;
    }
    return std::nullopt;
}

bool IsNewIcText(const QString& text)
{
    // Tests the shape alone, not whether the digits form a real date: 999999-99-9999 passes.
    static const QRegularExpression re(QStringLiteral("^[0-9]{6}-[0-9]{2}-[0-9]{4}$"));
    return re.match(text).hasMatch();
}

QString CardNicLayout(const QString& nic)
{
    // Placeholders filled from the right: the last 12 characters, padded with blanks on the left.
    QString digits = nic.right(12);
    // Example: "123456789012" gives "123456-78-9012", and "1234" gives blanks around the dashes
    // with 1234 at the end. The input must come without dashes, since they would take up digit
    // places.
    digits = digits.rightJustified(12, QLatin1Char(' '));
    return digits.left(6) + QLatin1Char('-') + digits.mid(6, 2) + QLatin1Char('-') + digits.mid(8, 4);
}

QString StagedGuarantorPhoto(int slot)
{
    return QDir(ReportPath).filePath(QStringLiteral("guarantor%1.jpg").arg(slot));
}

QString StoredGuarantorPhoto(const QString& compCode, const QString& loanId, int slot)
{
    // Slots count from 0 but file names from 1: loan L100, slot 0, gives L100-1.jpg. An empty
    // result means that no path can be formed.
    const QString name = QStringLiteral("%1-%2.jpg").arg(loanId).arg(slot + 1);
    const QString folder = PhotoFolder(compCode);
    if (folder.isEmpty() || loanId.isEmpty() || !IsSafePhotoName(name)) return QString();
    return QDir(folder).filePath(name);
}

bool StageGuarantorPhoto(const QString& source, int slot)
{
    const QString staged = StagedGuarantorPhoto(slot);
    // Removed first because QFile::copy does not overwrite, and so that an earlier person's
    // picture does not remain when there is no new one. The source must therefore be a different
    // file from the staged one.
    QFile::remove(staged);
    if (source.isEmpty() || !QFile::exists(source)) return false;
    if (!QFile::copy(source, staged)) {
        QFile::remove(staged);
        return false;
    }
    return true;
}

GuarantorPhotoOutcome SaveGuarantorPhoto(const QString& pending, const QString& compCode, const QString& loanId, int slot)
{
    GuarantorPhotoOutcome out;
    if (pending.isEmpty() || loanId.isEmpty()) return out;
    // With nothing to save, the defaults went back above. From here on ok stays false until the
    // new file is in place.
    out.ok = false;
    const QString target = StoredGuarantorPhoto(compCode, loanId, slot);
    if (target.isEmpty() || !EnsurePhotoFolder(compCode) || !QFile::exists(pending)) return out;
    // Copying under a side name keeps the stored photo intact if the copy fails halfway. A
    // leftover .part is removed first, as it would block the copy.
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(pending, part)) {
        QFile::remove(part);
        return out;
    }
    // QFile::rename does not replace an existing file, so the old photo has to go, but not before
    // the copy is complete.
    QFile::remove(target);
    if (!QFile::rename(part, target)) {
        QFile::remove(part);
        return out;
    }
    out.ok = out.stored = true;
    out.path = target;
    return out;
}

void ReleaseStagedGuarantorPhoto(int slot) { QFile::remove(StagedGuarantorPhoto(slot)); }

void WriteGuarantorPhotoPath(const QString& loanId, int slot, const QString& path)
{
    Exec(QStringLiteral("UPDATE LoanMast SET %1 = ? WHERE LoanID = ?").arg(GuarantorPhotoColumn(slot)), {path, loanId});
}

bool AddCardRace(const QString& race)
{
    if (race.isEmpty()) return false;
    // A race the table refuses ends as false instead of an exception, so the caller can carry on.
    try {
        Exec(QStringLiteral("INSERT INTO CustRaceMast (CustRaceID, CustRaceDesc) VALUES (?, ?)"), {race, race});
        return true;
    } catch (const DbError&) {
        return false;
    }
}

std::optional<SecondApplicant> ReadSecondApplicant(const QString& custId)
{
    const Recordset rs = OpenQuery(QStringLiteral("SELECT CustName, CustNIC, CustOIC, CustOthIC, CustAdd2 FROM CustMast "
                                                  "WHERE CustID = ?"),
                                   {custId});
    if (rs.isEmpty()) return std::nullopt;
    SecondApplicant a;
    a.name = rs.text(0, "CustName");
    // The first filled number wins, in this order; nic stays empty when the customer has none of
    // the three.
    for (const char* c : {"CustNIC", "CustOIC", "CustOthIC"})
        if (!rs.text(0, QString::fromLatin1(c)).isEmpty()) {
            a.nic = rs.text(0, QString::fromLatin1(c));
            break;
        }
    a.address = rs.text(0, "CustAdd2");
    return a;
}

QString OwnerCaption(const QString& ownerName)
{
    if (ownerName.isEmpty()) return QString();
    return QueryValue(QStringLiteral("SELECT OwnerIC FROM OwnerMast WHERE OwnerName = ?"), {ownerName}) + QLatin1Char(' ') +
           QueryValue(QStringLiteral("SELECT PANo FROM OwnerMast WHERE OwnerName = ?"), {ownerName});
}

QString AmountDisplay(const QString& text)
{
    const auto m = ParseAmountText(text.trimmed());
    // Text that is no amount comes back exactly as given, untrimmed, without any sign of failure.
    // DateDisplay differs: it returns nullopt.
    return m ? m->toDisplay() : text;
}

std::optional<QString> DateDisplay(const QString& text)
{
    const auto d = ParseTypedDate(text);
    if (!d) return std::nullopt;
    return d->toString(QStringLiteral("dd-MM-yyyy"));
}

QVector<CheckListRow> ReadLoanCheckList(const QString& loanId, bool tmpl)
{
    // Template rows bring descriptions alone. For a stored list, the loan's ID is matched against
    // the CustID column of CheckListTrans.
    const Recordset rs =
        tmpl ? OpenQuery(QStringLiteral("SELECT CheckListDesc FROM CheckListMast WHERE CheckListType = 'CL' ORDER BY CheckListSeq"))
             : OpenQuery(QStringLiteral("SELECT CheckListDesc, Detail, Checked, Remarks FROM CheckListTrans "
                                        "WHERE CheckListType = 'CL' AND CustID = ? ORDER BY CheckListSeq"),
                         {loanId});
    QVector<CheckListRow> rows;
    for (int i = 0; i < rs.rowCount(); ++i) {
        CheckListRow r;
        r.desc = rs.text(i, 0);
        if (!tmpl) {
            r.detail = rs.text(i, 1);
            // Only 1 shows ticked; an empty or other state shows as not ticked.
            r.checked = rs.text(i, 2).trimmed() == QLatin1String("1") ? 1 : 2;
            r.remarks = rs.text(i, 3);
        }
        rows << r;
    }
    return rows;
}

bool ChequeCellEditable(int column, const QString& payId)
{
    // The PayID and PayDate columns are closed to typing, and a row that has a PayID is locked as
    // a whole.
    return column != ChqColPayID && column != ChqColPayDate && payId.isEmpty();
}

ChequeCellOutcome ChequeCellAfterEdit(int column, const QString& typed)
{
    // Starts from the typed text, so a rejected entry keeps what the user wrote beside the
    // message. An emptied date or amount is accepted, which lets a cell be cleared.
    ChequeCellOutcome o{typed, QString()};
    if (column == ChqColDate) {
        if (typed.isEmpty()) return o;
        if (const auto d = DateDisplay(typed)) o.text = *d;
        else o.message = QStringLiteral("Invalid Date");
    } else if (column == ChqColBank) {
        o.text = typed.toUpper();
    } else if (column == ChqColAmount) {
        if (typed.isEmpty()) return o;
        // Checked beforehand because AmountDisplay does not report text it cannot read.
        if (IsAmountText(typed)) o.text = AmountDisplay(typed);
        else o.message = QStringLiteral("Invalid Amount");
    }
    return o;
}
