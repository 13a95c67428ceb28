#pragma once
// The hand-over with the outside card-reader program: the card record, the reading of the
// reader's text file or of its database, and the card photo left in the program folder.
#include <QString>
#include <array>
#include <functional>

// The card record: 0 new IC, 1 name, 2 gender, 3 old IC, 4 race, 5-7 address lines, 8 postcode,
// 9 city, 10 state, 11 religion, 12 citizenship. An empty element 0 means no card was read.
using MyKadInfo = std::array<QString, 13>;

// Reads the reader's text file (line 1 name, 2 new IC, 3 old IC, 4 unused, 5 gender, 6 race,
// 7-14 elements 5 to 12) and deletes it after a complete read. A missing file or one of fewer
// than 14 lines shows "an error occur reading MyKad detail file" and returns false; the lines
// read stay in the record.
bool ReadMyKadFile(MyKadInfo& card, const QString& path);

// Reads one card and leaves its photo at ReportPath/target (target a bare file name).
// Text-file mode while MyKadReaderFolder is set: the wait screen runs the reader program with
// "Read"; else the reader-database mode: JPNInfo emptied, the MyKadPath command run, the last
// row taken. A read that brings no photo removes ReadPath/target, so an earlier card's photo is
// never taken for this one. False when card reading is off (MyKAD "0") or a step failed (the
// reader program could not start or ran past its time limit included; message shown).
bool ReadMyKadCard(MyKadInfo& card, const QString& target);

// The wait screen of the text-file mode: gets the step that runs the reader and returns when
// the screen closed. The screens install ReadMyKadfrm; without one the reader runs at once.
using MyKadWaitScreen = std::function<void(const std::function<bool()>& runReader)>;
MyKadWaitScreen SetMyKadWaitScreen(MyKadWaitScreen screen);

// How long a reader program may run (milliseconds); 120 seconds unless set.
void SetCardReaderTimeLimit(int ms);

// A card number laid out as "######-##-####": filled from the right, blanks at the left for
// missing characters.
QString FormatCardNumber(const QString& number);

// The staged photo name of a guarantor slot (0 or 1): "guarantor0.jpg", "guarantor1.jpg".
QString GuarantorCardTarget(int slot);
// The card read of a guarantor slot: the record and the staged photo path (ReportPath +
// target), empty when no card was read (the staged file is then gone too).
struct GuarantorCard {
    MyKadInfo card;
    QString stagedPhoto;
    bool read() const { return !card[0].isEmpty(); }
};
GuarantorCard ReadGuarantorCard(int slot);
