// The loan screen's guarantors, second applicant and attorney: cards, customers, photos and lookups.
#include "loans/parties/ui/LoanPartiesPart.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/photos.h"
#include "core/prompts.h"
#include "core/ui/menuactions.h"
#include "customers/ui/NewCustFrm_photos.h"
#include "loans/parties/loanparties.h"
#include "loans/record/ui/NewLoanFrm.h"
#include "lookup/ui/PopupFrm.h"
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QSignalBlocker>

// ---- Guarantors ----

void LoanPartiesPart::setSlotValues(int slot, const QMap<QString, QString>& values, bool withRelationship)
{
    for (auto it = values.begin(); it != values.end(); ++it) {
        // FillGuarantorFromCust passes false, so a customer record leaves the relationship on the
        // screen as it is; LookupGuarantor passes true and copies it.
        if (it.key() == QLatin1String("GuarantorRelationship") && !withRelationship) continue;
        const QString name = slotName(it.key(), slot);
        if (auto* c = f_->findChild<QComboBox*>(name)) {
            // An empty value takes the selection away with index -1, so the list does not keep the
            // previous guarantor's choice.
            if (it.value().isEmpty()) c->setCurrentIndex(-1);
            else f_->setFieldText(name, it.value());
        } else {
            f_->setFieldText(name, it.value());
        }
    }
}

// Stages a local picture file as the slot's photo. The preview is loaded from the staged file and
// not from the path given, so it shows the same file that is pending.
void LoanPartiesPart::stagePhotoFrom(const QString& path, int slot)
{
    auto* preview = f_->findChild<QLabel*>(slotName("jpnpic", slot));
    // Only a photo that reached the staging file is pending; a failed copy leaves what was pending.
    if (StageGuarantorPhoto(path, slot)) {
        f_->PendingGuarantorPhoto[slot] = StagedGuarantorPhoto(slot);
        QPixmap p;
        if (preview) preview->setPixmap(p.load(f_->PendingGuarantorPhoto[slot]) ? p : QPixmap());
    } else {
        f_->PendingGuarantorPhoto[slot].clear();
        if (preview) preview->setPixmap(QPixmap());
    }
}

// Reads the card, fills the slot's fields, and then stores the photo if the loan already has an
// ID; on an unsaved loan the photo only stays pending. A failed read stops before any field is
// filled, and it removes the slot's preview and pending photo.
void LoanPartiesPart::cmdCardReader_Click(int slot)
{
    const GuarantorCard read = ReadGuarantorCard(slot);
    auto* preview = f_->findChild<QLabel*>(slotName("jpnpic", slot));
    if (!read.read()) {
        MsgBox(tr("No Info Obtained From The Device"), MsgCritical,
               caption());
        if (preview) preview->setPixmap(QPixmap());
        f_->PendingGuarantorPhoto[slot].clear();
        return;
    }
    FillGuarantorFromCard(read.card, slot);
    // FillGuarantorFromCard has just set the pending photo to the slot's usual staging file. This
    // line must come after it, so that a path named by the read itself takes over.
    f_->PendingGuarantorPhoto[slot] = read.stagedPhoto.isEmpty() ? StagedGuarantorPhoto(slot) : read.stagedPhoto;
    const QString loan = f_->fieldText(QStringLiteral("LoanID"));
    if (!loan.isEmpty()) {
        // A saved loan stores the photo at once; the path is written only for a photo that was stored.
        const GuarantorPhotoOutcome ph =
            SaveGuarantorPhoto(f_->PendingGuarantorPhoto[slot], f_->fieldText(QStringLiteral("CompCode")), loan, slot);
        if (ph.stored) {
            f_->setFieldText(slotName("Pic1", slot), ph.path);
            try {
                WriteGuarantorPhotoPath(loan, slot, ph.path);
            } catch (const DbError& e) {
                MsgBox(QStringLiteral("an error occur during saving record\n") + e.text(), MsgCritical, caption());
            }
        }
    }
    QPixmap p;
    if (preview) preview->setPixmap(p.load(f_->PendingGuarantorPhoto[slot]) ? p : QPixmap());
}

// Copies a card into one slot by position: 0 is the NIC, 1 the name, 2 the gender, 3 the OIC, 4
// the race and 5 to 10 the address. The address names below must keep the card's order: with i = 3
// the postcode comes from card[8].
void LoanPartiesPart::FillGuarantorFromCard(const MyKadInfo& card, int slot)
{
    f_->setFieldText(slotName("GuarantorNIC", slot), CardNicLayout(card[0]));
    f_->setFieldText(slotName("GuarantorName", slot), card[1]);
    if (auto* g = f_->findChild<QComboBox*>(slotName("GuarantorGender", slot))) {
        // Only these two exact words are looked up; other text, an empty one included, leaves no
        // gender selected. findText also gives -1 if the list lacks the word.
        const bool known = card[2] == QLatin1String("MALE") || card[2] == QLatin1String("FEMALE");
        g->setCurrentIndex(known ? g->findText(card[2]) : -1);
    }
    f_->setFieldText(slotName("GuarantorOIC", slot), card[3]);
    const char* address[] = {"GuarantorCompAdd1", "GuarantorCompAdd2", "GuarantorCompAdd3", "GuarantorCompPostCode",
                             "GuarantorCompCity", "GuarantorCompState"};
    for (int i = 0; i < 6; ++i) f_->setFieldText(slotName(QString::fromLatin1(address[i]), slot), card[5 + i]);
    selectCardRace(card[4], slot);
    const QString staged = StagedGuarantorPhoto(slot);
    QPixmap p;
    if (auto* preview = f_->findChild<QLabel*>(slotName("jpnpic", slot))) preview->setPixmap(p.load(staged) ? p : QPixmap());
    f_->PendingGuarantorPhoto[slot] = staged;
}

// Selects the card's race in the slot's list. A race the list lacks is handed to AddCardRace once
// and then put into both slots' lists, so the other guarantor can be given it too.
void LoanPartiesPart::selectCardRace(const QString& race, int slot)
{
    auto* list = f_->findChild<QComboBox*>(slotName("GuarantorRace", slot));
    if (!list) return;
    if (race.isEmpty()) {
        list->setCurrentIndex(-1);
        return;
    }
    // The match is on the whole text and on case: a list with "Abc" still counts as lacking "ABC",
    // which is then added as a separate entry.
    if (list->findText(race, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0) {
        AddCardRace(race);
        for (int s = 0; s < 2; ++s)
            if (auto* l = f_->findChild<QComboBox*>(slotName("GuarantorRace", s));
                l && l->findText(race, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0) {
                // Adding the first item to an empty combo box makes Qt select it; the blocker
                // keeps that from signalling like a choice. It ends with this block, so the final
                // selection below does signal.
                QSignalBlocker b(l);
                l->addItem(race);
            }
    }
    list->setCurrentIndex(list->findText(race, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

void LoanPartiesPart::Command7_Click(int slot)
{
    const QString current = f_->fieldText(slotName("Pic1", slot));
    // The dialog starts in the folder of the picture now named, so "C:/pics/a.jpg" opens
    // "C:/pics"; without a picture the start folder is left empty.
    const QString folder = current.isEmpty() ? QString() : QFileInfo(QDir::fromNativeSeparators(current)).absolutePath();
    const QString chosen = PickFile(f_, QStringLiteral("Select Images File"), folder,
                                    QStringLiteral("All Images|*.jpg|All File (*.*)|*.*"));
    if (chosen.isEmpty()) return;
    f_->setFieldText(slotName("Pic1", slot), chosen);
    const QString path = f_->fieldText(slotName("Pic1", slot));
    if (!path.isEmpty())
        UploadPhoto(QStringLiteral("Photo"), path, f_->fieldText(QStringLiteral("CompCode")), QString::number(slot));
}

void LoanPartiesPart::CmdGetGuarantor_Click(int slot)
{
    if (f_->fieldText(QStringLiteral("LoanID")).isEmpty()) {
        MsgBox(tr("Please Save Record First"), MsgInformation, caption());
        return;
    }
    const QString code = PickFromLookup(f_, QStringLiteral("CustPop"));
    if (!code.isEmpty()) FillGuarantorFromCust(code, slot);
}

void LoanPartiesPart::FillGuarantorFromCust(const QString& custId, int slot)
{
    std::optional<GuarantorValues> g;
    try {
        g = ReadGuarantorFromCustomer(custId);
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading record\n") + e.text(), MsgCritical, caption());
        return;
    }
    // An unknown customer changes nothing on the screen and gives no message.
    if (!g) return;
    setSlotValues(slot, g->fields, false);
    auto* preview = f_->findChild<QLabel*>(slotName("jpnpic", slot));
    if (g->photo.isEmpty()) {
        if (preview) preview->setPixmap(QPixmap());
        return;
    }
    // The download has to come first, because staging copies from the local photo folder.
    DownloadPhoto(g->compCode, g->photo, false);
    const QString local = QDir(PhotoFolder(g->compCode)).filePath(PhotoFileName(g->photo));
    // An empty file name is passed on as an empty path; QDir::filePath would otherwise return the
    // folder itself.
    stagePhotoFrom(PhotoFileName(g->photo).isEmpty() ? QString() : local, slot);
}

void LoanPartiesPart::GetPic_Click(int slot)
{
    const QString path = f_->fieldText(slotName("Pic1", slot));
    if (path.isEmpty() || f_->fieldText(QStringLiteral("LoanID")).isEmpty()) return;
    auto* preview = f_->findChild<QLabel*>(slotName("jpnpic", slot));
    QPixmap p;
    // A path that loads directly is shown at once, without a download. Otherwise the preview is
    // blanked first and filled again only if the same path loads after the download.
    if (p.load(path)) { preview->setPixmap(p); return; }
    preview->setPixmap(QPixmap());
    DownloadPhoto(f_->fieldText(QStringLiteral("CompCode")), path, false);
    if (p.load(path)) preview->setPixmap(p);
}

// Asks before the lookup, because its result overwrites the slot's fields. An index without a key,
// or an empty key field, ends it without a question.
void LoanPartiesPart::ConfirmGuarantorLookup(int index)
{
    const auto key = GuarantorLookupKey(index);
    if (!key || f_->fieldText(slotName(key->field, key->slot)).isEmpty()) return;
    if (MsgBox(tr("Confirm to retrieve guarantor info?"),
               MsgYesNo | MsgExclamation, caption()) == MsgResYes)
        LookupGuarantor(index);
}

void LoanPartiesPart::LookupGuarantor(int index)
{
    const auto key = GuarantorLookupKey(index);
    if (!key) return;
    std::optional<GuarantorValues> g;
    try {
        g = LookupGuarantorRow(*key, f_->fieldText(slotName(key->field, key->slot)), f_->fieldText(QStringLiteral("LoanID")));
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading record\n") + e.text(), MsgCritical, caption());
        return;
    }
    if (!g) {
        MsgBox(tr("No info found"), MsgExclamation, caption());
        return;
    }
    setSlotValues(key->slot, g->fields, true);
    if (!g->photo.isEmpty()) {
        DownloadPhoto(g->compCode, g->photo, false);
        const QString name = PhotoFileName(g->photo);
        stagePhotoFrom(name.isEmpty() ? QString() : QDir(PhotoFolder(g->compCode)).filePath(name), key->slot);
    } else if (auto* preview = f_->findChild<QLabel*>(slotName("jpnpic", key->slot))) {
        preview->setPixmap(QPixmap());
    }
    MsgBox(tr("Guarantor Info assigned"), MsgInformation, caption());
}

void LoanPartiesPart::LookupGuarantorIC(int index)
{
    const auto key = GuarantorInquiryKey(index);
    if (!key) return;
    const QString number = f_->fieldText(slotName(key->field, key->slot));
    if (number.isEmpty()) return;
    const MenuAction open = FindMenuAction(QStringLiteral("frmNIC"));
    if (!open) return;
    // HandOverIC is global, so the number reaches the opened action without a parameter. It must
    // be set before the call and read during it, as it is cleared as soon as open() returns and so
    // does not carry over into a later opening.
    HandOverIC = number;
    open();
    HandOverIC.clear();
}

// ---- Second applicant and attorney ----

void LoanPartiesPart::SearchCust_Click()
{
    const QString code = PickFromLookup(f_, QStringLiteral("CustPop"));
    if (code.isEmpty()) return;
    // LoadSecondApplicant takes the ID from this box, so the box must be filled before the call.
    f_->setFieldText(QStringLiteral("CustID2"), code);
    LoadSecondApplicant();
}

void LoanPartiesPart::LoadSecondApplicant()
{
    std::optional<SecondApplicant> a;
    try {
        a = ReadSecondApplicant(f_->fieldText(QStringLiteral("CustID2")));
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading record\n") + e.text(), MsgCritical, caption());
        return;
    }
    if (!a) return;
    f_->setFieldText(QStringLiteral("CustName2"), a->name);
    if (!a->nic.isEmpty()) f_->setFieldText(QStringLiteral("CustNIC2"), a->nic);
    f_->setFieldText(QStringLiteral("CustAdd12"), a->address);
}

void LoanPartiesPart::OwnerName_Click()
{
    auto* l17 = f_->findChild<QLabel*>(QStringLiteral("Label17"));
    if (!l17) return;
    try {
        l17->setText(OwnerCaption(f_->fieldText(QStringLiteral("OwnerName"))));
    } catch (const DbError&) {
        // A failed lookup shows no message; it empties the label so that the caption of an earlier
        // owner does not remain.
        l17->clear();
    }
}
