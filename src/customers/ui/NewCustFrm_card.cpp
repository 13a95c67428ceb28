// The customer screen's card buttons: the customer's, the spouse's and a referrer's identity
// card filled into the screen.
#include "customers/ui/NewCustFrm.h"
#include "aml/amla.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "customers/custcard.h"
#include "customers/custsave.h"
#include "customers/identity.h"
#include "customers/ui/NewCustFrm_photos.h"
#include "customers/ui/NewCustFrm_webcam.h"
#include "identity/custphoto.h"
#include "identity/mykad.h"
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QCoreApplication>

namespace {
// Each button has its own fixed photo name, cust0.jpg for the customer and cust1.jpg for the
// spouse, so a pending path tells whose photo it is, not which card reading it came from.
QString programFile(const QString& name) { return QDir(ReportPath).filePath(name); }

// Address line 1, lines 2 and 3 when not empty, postcode and city, state: CR LF between.
QString addressBlock(const MyKadInfo& c)
{
    // With c[6] empty the block still has no blank line in it: "12 Road A", "", "Garden B",
    // "50000", "Town", "State" become four lines, the third being "50000 Town". The postcode, city
    // and state are added without a test, so their separators stay even when they are empty.
    QString b = c[5];
    for (int i : {6, 7})
        if (!c[i].isEmpty()) b += QStringLiteral("\r\n") + c[i];
    return b + QStringLiteral("\r\n") + c[8] + QLatin1Char(' ') + c[9] + QStringLiteral("\r\n") + c[10];
}

// The comparison is exact and case-sensitive; other text, "Male" included, becomes an empty
// string, which empties the gender box instead of filling it with an unknown choice.
QString genderOf(const QString& g)
{
    return g == QLatin1String("MALE") || g == QLatin1String("FEMALE") ? g : QString();
}

QString birthDate(const QString& nic)
{
    // The server's day is the reference, not the clock of this PC. A number that yields no date
    // returns an empty string, so the date box is emptied; 14 May 1990 is written as 14-05-1990.
    const auto d = BirthDateFromNewIC(nic, ServerToday());
    return d ? d->toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

// The race is offered at once; CustRaceMast gets it with the card's other writes.
void selectRace(NewCustFrm& f, const QString& race)
{
    // An empty race leaves the current choice alone. Both searches compare the whole text with its
    // case, so "Malay" and "MALAY" are separate entries, and a race not yet listed is added before
    // it is selected.
    auto* box = f.findChild<QComboBox*>(QStringLiteral("CustRace"));
    if (!box || race.isEmpty()) return;
    if (box->findText(race, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0) box->addItem(race);
    box->setCurrentIndex(box->findText(race, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

// The card's writes through the customer rules; a failure is shown to the clerk.
void storeCardReading(NewCustFrm& f, const CardReadingWrite& w)
{
    const CardReadingOutcome o = StoreCardReading(w);
    if (!o.ok) MsgBox(o.error, MsgCritical, f.windowTitle());
}

// Fills the customer's half of the screen from a card. The number and date of birth go in before
// ComputeAge, which works from the screen. withAddress is false for a customer who already has an
// ID, so the address on the screen is kept.
void fillFromCard(NewCustFrm& f, const MyKadInfo& c, const QString& nic, bool withAddress)
{
    f.setFieldText(QStringLiteral("CustNIC"), nic);
    f.setFieldText(QStringLiteral("DOB"), birthDate(nic));
    f.ComputeAge();
    f.setFieldText(QStringLiteral("CustName"), c[1]);
    f.setFieldText(QStringLiteral("CustGender"), genderOf(c[2]));
    f.setFieldText(QStringLiteral("CustOIC"), c[3]);
    // Both address boxes get the whole block. The postcode, city and state are already inside it,
    // so their own boxes are emptied and do not repeat it.
    if (withAddress) {
        f.setFieldText(QStringLiteral("CustAdd1"), addressBlock(c));
        f.setFieldText(QStringLiteral("CustAdd2"), addressBlock(c));
        for (const char* n : {"CustAdd3", "CustPostCode", "CustCity", "CustState"}) f.setFieldText(QString::fromLatin1(n), QString());
    }
    selectRace(f, c[4]);
    // The photo is only shown and remembered here. A new customer has no ID to store it under yet,
    // so the path waits in PendingCardPhoto until SaveCustomer hands it over.
    LoadPhotoInto(f.findChild<QLabel*>(QStringLiteral("jpnpic")), programFile(QStringLiteral("cust0.jpg")));
    f.PendingCardPhoto = programFile(QStringLiteral("cust0.jpg"));
}

void storeCardPhoto(NewCustFrm& f, bool spouse)
{
    // Company and ID are taken from the screen, so both must be filled in before the call. An
    // empty path without an error leaves the picture box as it was. The pending path is not
    // cleared here; SaveCustomer does that once its outcome reports the photo as stored.
    QString error;
    const QString path = StoreCardPhoto(spouse ? f.PendingSpouseCardPhoto : f.PendingCardPhoto, f.fieldText(QStringLiteral("CompCode")),
                                        f.fieldText(QStringLiteral("CustID")), spouse, &error);
    if (!error.isEmpty())
        MsgBox(QStringLiteral("Fail to save photo\n") + error + QStringLiteral("\nPlease save manual, thanks"), MsgCritical,
               f.windowTitle());
    else if (!path.isEmpty())
        f.setFieldText(spouse ? QStringLiteral("Pic6") : QStringLiteral("Pic1"), path);
}
}

// Reads one card and sends it one of three ways by index. For the customer there are three further
// cases: an ID on the screen must match the card, a number found in the company loads that
// customer, and an unknown number starts a new one.
void NewCustFrm::cmdCardReader_Click(int index)
{
    NewCustFrm& f = *this;
    const QString caption = f.windowTitle();
    // A hit sets the status to AMLA and locks it there.
    auto screen = [&] {
        // Works on the number in the CustNIC box, so it has to run after fillFromCard has written
        // the card's number there.
        if (Sys.AMLA && ScreenAMLAMast(f.fieldText(QStringLiteral("CustNIC")), QString(), QString())) lockStatusAMLA();
    };
    if (f.fieldText(QStringLiteral("CompCode")).isEmpty()) {
        MsgBox(QCoreApplication::translate("NewCustFrm", "Please Select Company Code"),
               MsgCritical, caption);
        return;
    }
    const QString target = QStringLiteral("cust%1.jpg").arg(index);
    MyKadInfo card;
    ReadMyKadCard(card, target);
    // An empty first element means that no card was read. The test comes before the first field is
    // written, so a failed reading leaves the screen unchanged.
    if (card[0].isEmpty()) {
        MsgBox(QCoreApplication::translate("NewCustFrm", "No Info Obtained From The Device"), MsgCritical,
               caption);
        return;
    }
    QString print;
    try {
        // Printing is an extra: if the setting cannot be read, print stays empty, the question is
        // skipped and the card is still filled in.
        print = QueryValue(QStringLiteral("SELECT Value FROM Systemast WHERE Param = ?"), {QStringLiteral("PrintMyKad")});
    } catch (const DbError&) {
    }
    if (print == QLatin1String("1")
        && MsgBox(QStringLiteral("Print MyKad Information ?"), MsgYesNo | MsgExclamation, QStringLiteral("Read MyKad")) == MsgResYes)
        if (SaveCustPhoto(programFile(target), card)) PrintMyKadList(f.fieldText(QStringLiteral("CompCode")));
    // From here on the formatted number is used for the boxes, the comparison and the database
    // search, which all compare it as plain text.
    const QString nic = FormatCardNumber(card[0]);

    if (index == 1) {
        f.setFieldText(QStringLiteral("CustSpouseNIC"), nic);
        f.setFieldText(QStringLiteral("CustSpouseName"), card[1]);
        f.setFieldText(QStringLiteral("CustSpouseGender"), genderOf(card[2]));
        f.setFieldText(QStringLiteral("CustSpouseOIC"), card[3]);
        f.setFieldText(QStringLiteral("CustSpouseRace"), card[4]);
        f.setFieldText(QStringLiteral("CustSpouseCompAdd1"), addressBlock(card));
        f.setFieldText(QStringLiteral("CustSpouseCompAdd2"), addressBlock(card));
        for (const char* n : {"CustSpouseCompAdd3", "CustSpouseCompPostCode", "CustSpouseCompCity", "CustSpouseCompState"})
            f.setFieldText(QString::fromLatin1(n), QString());
        f.setFieldText(QStringLiteral("CustSpouseDOB"), birthDate(nic));
        // The pending path is set first because storeCardPhoto reads it from the form.
        f.PendingSpouseCardPhoto = programFile(QStringLiteral("cust1.jpg"));
        storeCardPhoto(f, true);
        LoadPhotoInto(f.findChild<QLabel*>(QStringLiteral("Image1")), f.PendingSpouseCardPhoto);
        return;
    }
    // The referrer boxes take the card differently: RefererCompAdd2 gets the gender as read,
    // RefererCompAdd3 the race, and RefererCompAdd1 the whole address. No photo is kept, and the
    // entry is not put into the referrer list here.
    if (index == 2) {
        f.setFieldText(QStringLiteral("RefererNIC"), nic);
        f.setFieldText(QStringLiteral("RefererName"), card[1]);
        f.setFieldText(QStringLiteral("RefererCompAdd2"), card[2]);
        f.setFieldText(QStringLiteral("RefererOIC"), card[3]);
        f.setFieldText(QStringLiteral("RefererCompAdd3"), card[4]);
        f.setFieldText(QStringLiteral("RefererCompAdd1"), addressBlock(card));
        return;
    }
    const QString custId = f.fieldText(QStringLiteral("CustID"));
    if (!custId.isEmpty()) {
        const QString onScreen = f.fieldText(QStringLiteral("CustNIC"));
        // A card with another number must not overwrite this customer. No field is changed, and
        // the pending photo is dropped so that the next save does not store one from a card
        // reading.
        if (nic != onScreen) {
            MsgBox(QCoreApplication::translate("NewCustFrm", "Read New IC %1 difference from existing New IC %2").arg(nic, onScreen),
                   MsgCritical, caption);
            f.PendingCardPhoto.clear();
            return;
        }
        fillFromCard(f, card, nic, false);
        // The photo goes first: it may put a new path into Pic1, and the next call passes that
        // path on.
        storeCardPhoto(f, false);
        storeCardReading(f, {card[4], custId, f.fieldText(QStringLiteral("Pic1"))});
        screen();
        return;
    }
    // Kept in a variable because StartNewCustomer clears the form before the company is needed
    // again.
    const QString comp = f.fieldText(QStringLiteral("CompCode"));
    QString found;
    try {
        found = QueryValue(QStringLiteral("SELECT CustID FROM CustMast WHERE CustNIC = ? AND CompCode = ?"), {nic, comp});
    } catch (const DbError& e) {
        // A failed search must stop here; treated as "not found" it would start a second record
        // for a customer who may exist.
        MsgBox(e.text(), MsgCritical, caption);
        return;
    }
    if (!found.isEmpty()) {
        f.setFieldText(QStringLiteral("CustID"), nic);
        f.LoadCustomer();
        // On this path only the photo is taken from the card; the text fields stay as loaded. It
        // follows the load because storeCardPhoto reads the company and ID from the screen.
        f.PendingCardPhoto = programFile(QStringLiteral("cust0.jpg"));
        storeCardPhoto(f, false);
        LoadPhotoInto(f.findChild<QLabel*>(QStringLiteral("jpnpic")), f.PendingCardPhoto);
        return;
    }
    f.StartNewCustomer();
    // The new customer stays in the company the card was looked up in.
    f.setFieldText(QStringLiteral("CompCode"), comp);
    fillFromCard(f, card, nic, true);
    // There is no customer ID or stored photo path yet, so only the race is passed on.
    storeCardReading(f, {card[4], QString(), QString()});
    screen();
}
