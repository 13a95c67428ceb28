#pragma once
// The loan's people and papers beside its terms: guarantors and their photos, the second
// applicant, the power-of-attorney caption, the side field checks, the checklist and cheque
// grids. Rules only: the loan screen reads its boxes, calls these and shows the outcome.
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// ---- Guarantors ----

// The fields of a guarantor slot, in the order the loan row keeps them.
const QStringList& GuarantorFieldNames();
// The loan column of a slot's field: GuarantorCompAdd1 of slot 1 is GuarantorCompAdd12.
QString GuarantorColumnName(const QString& field, int slot);
// The photo column of a slot: Pic1 or Pic2.
QString GuarantorPhotoColumn(int slot);

// One guarantor as read from a customer or another loan: field name (slot 0 names) -> text.
struct GuarantorValues {
    QMap<QString, QString> fields;
    QString photo;       // the stored photo path ("" when none)
    QString compCode;    // the company folder of that photo
};

// The customer as a guarantor (GuarantorRelationship is not among the fields); nullopt when
// the code is empty or not found. Throws DbError.
std::optional<GuarantorValues> ReadGuarantorFromCustomer(const QString& custId);

// The identity field of a look-up index 0..5: slot 0 NIC, OIC, OthIC, then slot 1.
struct GuarantorKey {
    int slot = 0;
    QString field;       // GuarantorNIC, GuarantorOIC or GuarantorOthIC
};
std::optional<GuarantorKey> GuarantorLookupKey(int index);
// The field of a LookupGuarantorIC index 0..5 (NIC 0 and 1, OIC 2 and 3, OthIC 4 and 5).
std::optional<GuarantorKey> GuarantorInquiryKey(int index);

// The other loan with the highest code whose guarantor has this number: first among the
// guarantors in the key's slot, then in the other slot. The values come back under slot-0
// names, ready for the key's slot. nullopt when no other loan has it. Throws DbError.
std::optional<GuarantorValues> LookupGuarantorRow(const GuarantorKey& key, const QString& number, const QString& loanId);

// "######-##-####": six digits, a dash, two digits, a dash, four digits.
bool IsNewIcText(const QString& text);
// A card's new IC in the 6-2-4 layout, filled from the right; missing characters are blanks.
QString CardNicLayout(const QString& nic);

// The staged photo of a slot: ReportPath/guarantor<slot>.jpg.
QString StagedGuarantorPhoto(int slot);
// The stored photo of a slot: PhotoRoot/<company>/<loan>-<slot+1>.jpg; empty when the
// company or loan code cannot name a file.
QString StoredGuarantorPhoto(const QString& compCode, const QString& loanId, int slot);
// Copies a photo to the slot's staged file, replacing an older one; a failed copy leaves no
// staged file behind. True when the staged file holds the photo.
bool StageGuarantorPhoto(const QString& source, int slot);

// SaveGuarantorPhoto: stores the pending staged photo under the loan code. ok false when the
// copy failed; path is the stored path only when the photo was stored (else empty).
struct GuarantorPhotoOutcome {
    bool ok = true;
    bool stored = false;
    QString path;
};
GuarantorPhotoOutcome SaveGuarantorPhoto(const QString& pending, const QString& compCode, const QString& loanId, int slot);
// After the stored photo was sent: the staged file is removed.
void ReleaseStagedGuarantorPhoto(int slot);
// Writes a slot's stored photo path into the loan's Pic1 or Pic2 at once. Throws DbError.
void WriteGuarantorPhotoPath(const QString& loanId, int slot, const QString& path);
// A card's race that the race list lacks goes into CustRaceMast with itself as description.
// A failing insert (a race the table already holds, for one) is ignored: true when added.
bool AddCardRace(const QString& race);

// ---- Second applicant and power of attorney ----

struct SecondApplicant {
    QString name;
    QString nic;         // first non-empty of NIC, OIC, OthIC; empty: keep what the box holds
    QString address;     // CustAdd2
};
// nullopt when there is no such customer. Throws DbError.
std::optional<SecondApplicant> ReadSecondApplicant(const QString& custId);
// OwnerIC + " " + PANo of an attorney; "" for an empty name. Throws DbError.
QString OwnerCaption(const QString& ownerName);

// ---- Side field checks ----

// The number test of an amount box is the customers' IsAmountText (customers/identity.h).
// An amount in "#,##0.00"; the text unchanged when it is not a number.
QString AmountDisplay(const QString& text);
// A typed date in "dd-MM-yyyy"; nullopt when it is not a date or lies outside the typed-date range.
std::optional<QString> DateDisplay(const QString& text);

// ---- Checklist and cheque grids ----

struct CheckListRow {
    QString desc, detail, remarks;
    int checked = 2;     // 1 ticked, 2 not ticked
};
// The loan's own checklist (tmpl false) or the template (tmpl true). Throws DbError.
QVector<CheckListRow> ReadLoanCheckList(const QString& loanId, bool tmpl);

// Cheque grid columns.
enum ChequeColumn { ChqColNo = 0, ChqColDate, ChqColNo2, ChqColBank, ChqColAmount, ChqColPayID, ChqColPayDate };
// Whether a cheque cell may be edited: never Pay ID or Pay Date, nothing of a used cheque.
bool ChequeCellEditable(int column, const QString& payId);
// A cheque cell after its edit: the text to show, or nullopt with the message when refused.
struct ChequeCellOutcome {
    QString text;
    QString message;     // "" when accepted
};
ChequeCellOutcome ChequeCellAfterEdit(int column, const QString& typed);
