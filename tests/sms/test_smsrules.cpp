/*
 * Checks the rules beneath the SMS screens by calling their functions directly, without a widget.
 * The plain TEST cases need no database: they cover number normalising, placeholder merging,
 * message length, flexi periods and splitting a text file. The SmsTest cases first store
 * customers, loans, users or messages, then read them back through the listing, queue, template
 * and overdue functions. SMSList and SMSMast are reached through ConnName::Sms, while users and
 * loans use the default connection, so a statement run without the right connection looks in the
 * wrong store.
 */
#include "smsfixture.h"
#include "sms/reminders.h"
#include "sms/smslists.h"
#include "sms/smsmerge.h"
#include "sms/smsqueue.h"
#include "sms/smstemplates.h"
#include "sms/smstextfile.h"
#include "support/responder.h"

TEST(SmsNumbers, NormalisedToOneForm)
{
    // Spaces, hyphens and a plus sign are dropped first, then a leading 0 gets a 6 in front: "0-12
    // 3" becomes "0123" and then "60123". A number that already starts with 6 stays as it is. A
    // letter, bracket or dot anywhere makes the whole number unusable, which is reported as an
    // empty string, the same as for blank input.
    const struct { const char* in; const char* out; } cases[] = {
        {"0-12 3", "60123"}, {"  +6 01-23  ", "60123"}, {"601", "601"}, {"0", "60"}, {"00", "600"},
        {"+60 12-345 6789", "60123456789"}, {"60123456789", "60123456789"}, {"012-345 6789", "60123456789"},
        {"", ""}, {"   ", ""}, {"012-345 678A", ""}, {"(012)345 678", ""}, {"012.345.678", ""}, {"A012 345 678", ""},
    };
    // With false as the second argument a bad number is refused silently, so the responder must
    // have seen no prompt after all the cases. With true the result is still empty, but the user
    // is told once.
    ScriptedResponder r;
    for (const auto& c : cases) EXPECT_EQ(NormalizeMobileNo(QString::fromUtf8(c.in), false), QString::fromUtf8(c.out)) << c.in;
    EXPECT_TRUE(r.prompts().isEmpty());
    EXPECT_EQ(NormalizeMobileNo(QStringLiteral("012.345"), true), QString());
    EXPECT_EQ(r.texts(), QStringList{QStringLiteral("Invald Mobile no, please check!")});
}

TEST(SmsMerge, FillsEveryPlaceholderFromTheRow)
{
    QStringList cells;
    // Each cell holds its own column number, so the merged text shows which column every
    // placeholder reads. The 5, 3, 2024 and 05-03-2024 in the middle come from the date argument
    // and not from the row.
    for (int c = 0; c < SmsCol::Count; ++c) cells << QStringLiteral("c%1").arg(c);
    const QString all = SmsPlaceholders().join(QLatin1Char('|'));
    EXPECT_EQ(MergeSmsTemplate(SmsOutstandingDue, all, cells, QDate(2024, 3, 5)),
              QStringLiteral("c3|c5|c7|c8|c11|c12|c13|c14|c18|5|3|2024|05-03-2024|c3|c15|c16|c17"));
    // Exact case only; a value put in by an earlier placeholder is read by the later ones.
    cells[SmsCol::Name] = QStringLiteral("Ali {Today}");
    // The name brings in {Today}, which is still filled because that placeholder is handled after
    // {Customer Name}; changing the order of the placeholders can change this result. An unknown
    // {X} is left standing, and day and month come without a leading zero.
    EXPECT_EQ(MergeSmsTemplate(SmsStaff, QStringLiteral("{customer name} {Customer Name} {X} {Day}/{Month}/{Year}"), cells, QDate(2024, 3, 5)),
              QStringLiteral("{customer name} Ali 05-03-2024 {X} 5/3/2024"));
    // The resend list has another column layout, so no text is merged for it, whatever the
    // template holds.
    EXPECT_EQ(MergeSmsTemplate(SmsResend, all, cells, QDate(2024, 3, 5)), QString());
}

TEST(SmsMerge, LengthSaysHowManyMessages)
{
    // One message holds 160 characters, but in a longer text each part holds 153: 306 is 2 x 153,
    // and 307 needs a third part. A '[' counts as two, so 80 of them fill one message. A character
    // outside the GSM alphabet lowers the limit for the whole text to 70.
    const struct { QString text; int chars; int parts; const char* shown; } cases[] = {
        {QString(160, QLatin1Char('a')), 160, 1, "160"},
        {QString(161, QLatin1Char('a')), 161, 2, "161 (2 SMS)"},
        {QString(306, QLatin1Char('a')), 306, 2, "306 (2 SMS)"},
        {QString(307, QLatin1Char('a')), 307, 3, "307 (3 SMS)"},
        {QString(80, QLatin1Char('[')), 160, 1, "160"},
        {QString(70, QChar(0x8d37)), 70, 1, "70"},
        {QString(71, QChar(0x8d37)), 71, 2, "71 (2 SMS)"},
    };
    for (const auto& c : cases) {
        const SmsLength l = SmsLengthOf(c.text);
        EXPECT_EQ(l.characters, c.chars);
        EXPECT_EQ(l.parts, c.parts);
        EXPECT_EQ(SmsLengthText(c.text), QString::fromUtf8(c.shown));
    }
}

TEST(SmsLists, FlexiPeriodsDue)
{
    // Counts the due dates from next up to and including to, and never less than 1, even when next
    // is still ahead. WEEK from 7 March gives the 7th and 14th, so 2; starting one day earlier
    // gives the 6th, 13th and 20th, so 3. 14DAYS from 21 February passes 6 March and ends on 20
    // March, as 2024 is a leap year.
    const struct { const char* freq; QDate next, to; int periods; } cases[] = {
        {"MONTH", {2024, 1, 15}, {2024, 3, 20}, 3}, {"MONTH", {2024, 4, 1}, {2024, 3, 20}, 1},
        {"WEEK", {2024, 3, 20}, {2024, 3, 20}, 1}, {"WEEK", {2024, 3, 7}, {2024, 3, 20}, 2},
        {"WEEK", {2024, 3, 6}, {2024, 3, 20}, 3}, {"14DAYS", {2024, 2, 21}, {2024, 3, 20}, 3},
    };
    for (const auto& c : cases) EXPECT_EQ(FlexiPeriodsDue(QString::fromLatin1(c.freq), c.next, c.to), c.periods) << c.freq;
    // An unknown frequency gives a result that tests false, not the minimum of 1.
    EXPECT_FALSE(FlexiPeriodsDue(QStringLiteral("DAYS"), QDate(2024, 1, 1), QDate(2024, 2, 1)));
}

TEST(SmsTextFileItems, QuotedAndPlain)
{
    // The result is one flat list in which names and numbers alternate; line ends are not kept. A
    // comma inside quotes belongs to the item, plain items are trimmed, and empty lines add
    // nothing that would shift the pairs.
    EXPECT_EQ(SplitSmsTextItems(QStringLiteral("\"Tan, Ali\",\"012-3456789\"\n Lim , 0198765432 \n\n")),
              (QVector<QString>{QStringLiteral("Tan, Ali"), QStringLiteral("012-3456789"), QStringLiteral("Lim"), QStringLiteral("0198765432")}));
}

namespace {
// The content puts five placeholders between colons, so one Content cell shows at once which
// values a list type fills and which it leaves empty. Filters not set here keep their defaults,
// and each test sets only those it is about.
SmsFilters of(int type)
{
    SmsFilters f;
    f.type = type;
    f.content = QStringLiteral("{Customer Name}:{LoanID}:{Due Amt}:{DOB}:{Company Name}");
    f.today = QDate(2024, 3, 5);
    return f;
}
// Reads one column over all rows, in list order, so a comparison checks the row count and the
// sorting too. Every row must be long enough to hold column c.
QStringList column(const SmsListing& l, int c)
{
    QStringList out;
    for (const QStringList& r : l.rows) out << r.at(c);
    return out;
}
}

TEST_F(SmsTest, OutstandingDueSumsTheUnpaidRowsInTheRange)
{
    customer("C1", "HQ", " Tan ", "012-111 1111");
    customer("C2", "HQ", "Lim", "012-ABC");              // not a usable number: not listed
    customer("C3", "BR", "Wong", "+6013 222 2222");
    loan({"L1", "C1", "HQ"});
    loan({"L2", "C2", "HQ"});
    Loan flexi{"L3", "C3", "BR"};
    flexi.bal = 10000; flexi.drag = 1; flexi.next = QDate(2024, 1, 15);
    loan(flexi);
    schedule("L1", 1, {2024, 1, 1}, 100, 100);        // paid
    schedule("L1", 2, {2024, 2, 1}, 100, 40);
    schedule("L1", 3, {2024, 3, 1}, 100, 0);
    schedule("L1", 4, {2024, 4, 1}, 100, 0);          // after Date To
    // L2 has an unpaid row within the range, so only the unusable number of C2 can keep it off the
    // list.
    schedule("L2", 1, {2024, 2, 1}, 100, 0);
    schedule("L3", 1, {2024, 3, 1}, 300, 0, 12.5, 2.5);
    SmsFilters f = of(SmsOutstandingDue);
    f.dateTo = QDate(2024, 3, 20);
    SmsListing l = ListSmsRecipients(f);
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    // Rows are numbered after the unusable ones are left out, so there is no gap where L2 would
    // have been.
    EXPECT_EQ(column(l, SmsCol::No), (QStringList{"1", "2"}));
    EXPECT_EQ(column(l, SmsCol::LoanID), (QStringList{"L1", "L3"}));
    EXPECT_EQ(column(l, SmsCol::HP), (QStringList{"60121111111", "60132222222"}));
    // Flexi: 10,000.00 / 100 x 1.5 x 3 periods + 10.00 interest still due.
    EXPECT_EQ(column(l, SmsCol::DueAmt), (QStringList{"160.00", "460.00"}));
    // L1 owes 60.00 from February and 100.00 from March, which makes 160.00; the April row lies
    // after Date To. Names are trimmed before merging, and the missing birth date leaves two
    // colons side by side.
    EXPECT_EQ(column(l, SmsCol::Content), (QStringList{"Tan:L1:160.00::HQ Credit", "Wong:L3:460.00::BR Credit"}));
    // With several unpaid rows the latest due date in the range is shown, 1 March and not 1
    // February.
    EXPECT_EQ(l.rows.first().at(SmsCol::DueDate), QStringLiteral("01-03-2024"));

    // Date From is inclusive: the rows of 1 March stay, while L1 loses its February row and drops
    // to 100.00. With showLoanBal the flexi loan shows its balance of 10,000.00 in place of the
    // 460.00 due.
    f.dateFrom = QDate(2024, 3, 1);
    f.showLoanBal = true;
    l = ListSmsRecipients(f);
    EXPECT_EQ(column(l, SmsCol::DueAmt), (QStringList{"100.00", "10,000.00"}));
    f.compCode = QStringLiteral("BR");
    EXPECT_EQ(column(ListSmsRecipients(f), SmsCol::LoanID), QStringList{"L3"});
}

TEST_F(SmsTest, FullSettledListsEachCustomerOnceWithinTheDates)
{
    customer("C1", "HQ", "Tan", "0121111111", {}, "ACTIVE", 2000, 0, "CINA", QDate(2023, 5, 1));
    customer("C2", "HQ", "Lim", "0122222222", {}, "ACTIVE", 1000, 0, "MELAYU", QDate(2022, 5, 1));
    customer("C3", "HQ", "Ong", "0123333333", {}, "ACTIVE", 1000, 100);   // still owes
    customer("C4", "HQ", "Goh", "0124444444", {}, "INACTIVE", 1000, 0);
    loan({"L1", "C1", "HQ", 1000, 1000, 0});
    loan({"L2", "C1", "HQ", 1000, 1000, 0});
    loan({"L3", "C2", "HQ", 1000, 1000, 0});
    loan({"L4", "C3", "HQ"});
    loan({"L5", "C4", "HQ", 1000, 1000, 0});
    SmsFilters f = of(SmsFullSettled);
    SmsListing l = ListSmsRecipients(f);
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    // C1 has two settled loans but gets one row. As a row stands for the customer and not for a
    // loan, LoanID is empty.
    EXPECT_EQ(column(l, SmsCol::Code), (QStringList{"C1", "C2"}));
    EXPECT_EQ(column(l, SmsCol::LoanID), (QStringList{"", ""}));
    // C1's date, 1 May 2023, is the last day of the range and still counts; C2's is a year
    // earlier.
    f.dateFrom = QDate(2023, 1, 1);
    f.dateTo = QDate(2023, 5, 1);
    EXPECT_EQ(column(ListSmsRecipients(f), SmsCol::Code), QStringList{"C1"});
    // Starts from fresh filters, since the dates above would also shut out C2.
    f = of(SmsFullSettled);
    f.custRace = QStringLiteral("MELAYU");
    EXPECT_EQ(column(ListSmsRecipients(f), SmsCol::Code), QStringList{"C2"});
}

TEST_F(SmsTest, OtherSmsByBirthMonthShowsOldBirthDates)
{
    customer("C1", "HQ", "Tan", "0121111111", QDate(1985, 3, 5));
    customer("C2", "HQ", "Lim", "0122222222", QDate(2001, 3, 20), "INACTIVE");
    customer("C3", "HQ", "Ong", "0123333333", QDate(1990, 4, 1));
    customer("C4", "HQ", "Goh", "0124444444");
    SmsFilters f = of(SmsOther);
    f.birthMonth = 3;
    SmsListing l = ListSmsRecipients(f);
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    // The month is matched whatever the year, and the date is shown without its year. C2 is
    // INACTIVE and still listed, because status matters only once custStatus is set.
    EXPECT_EQ(column(l, SmsCol::DOB), (QStringList{"5 March", "20 March"}));
    EXPECT_EQ(l.rows.first().at(SmsCol::Content), QStringLiteral("Tan::::HQ Credit").replace(QStringLiteral("::::"), QStringLiteral(":::5 March:")));
    f.custStatus = QStringLiteral("ACTIVE");
    EXPECT_EQ(column(ListSmsRecipients(f), SmsCol::Code), QStringList{"C1"});
    // Without a birth month nobody is left out, not even C4, who has no birth date.
    EXPECT_EQ(ListSmsRecipients(of(SmsOther)).rows.size(), 4);
}

TEST_F(SmsTest, StaffAndResendLists)
{
    Exec(QStringLiteral("INSERT INTO UserMast (UserID, UserName, CompCode, UserLevel, UserHP1) VALUES "
                        "('A1', 'Aminah ', 'HQ', 'Clerk', '012-5555555'), ('A2', 'Bala', 'XX', 'Clerk', '0126666666'), "
                        "('A3', 'Chong', 'BR', 'Manager', '0127777777')"));
    SmsFilters f = of(SmsStaff);
    SmsListing l = ListSmsRecipients(f);
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    EXPECT_EQ(column(l, SmsCol::Code), (QStringList{"A1", "A3"}));   // A2's company does not exist
    // Staff have no loan, so the LoanID column, and with it {LoanID}, carries the user level.
    EXPECT_EQ(column(l, SmsCol::LoanID), (QStringList{"Clerk", "Manager"}));
    EXPECT_EQ(l.rows.first().at(SmsCol::Content), QStringLiteral("Aminah:Clerk:::HQ Credit"));
    f.userLevel = QStringLiteral("Manager");
    EXPECT_EQ(column(ListSmsRecipients(f), SmsCol::Code), QStringList{"A3"});

    for (const char* s : {"FAIL", "DONE", "FAIL"})
        Exec(QStringLiteral("INSERT INTO SMSList (CustID, CompCode, HP, SMSMsg, SMSStatus) VALUES ('C1', 'HQ', '', 'hello', ?)"), {s}, ConnName::Sms);
    // Resend rows are read with SmsResendCol, as their columns differ from the other lists. The
    // DONE row is left out, and an empty number does not keep a failed row away.
    l = ListSmsRecipients(of(SmsResend));
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    EXPECT_EQ(column(l, SmsResendCol::ID), (QStringList{"1", "3"}));
    EXPECT_EQ(column(l, SmsResendCol::Content), (QStringList{"hello", "hello"}));
}

TEST_F(SmsTest, QueueIsOneTransactionAndResendTakesOnlyFailedRows)
{
    const QVector<SmsQueueRow> rows{{"C1", "Tan", "L1", "HQ", "60121111111", "Pay"}, {"C2", "Lim", "", "HQ", "60122222222", "Hi"}};
    SmsQueueOutcome o = QueueSms(rows);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_EQ(o.written, 2);
    const Recordset rs = OpenQuery(QStringLiteral("SELECT CustID, SMSStatus, UserID, DateCreated FROM SMSList ORDER BY SMSID"), {}, ConnName::Sms);
    ASSERT_EQ(rs.rowCount(), 2);
    // The status, the user and the creation time are not part of SmsQueueRow; QueueSms adds them
    // when it writes.
    EXPECT_EQ(rs.text(0, "SMSStatus"), QStringLiteral("READY"));
    EXPECT_EQ(rs.text(1, "UserID"), QStringLiteral("U1"));
    EXPECT_EQ(rs.dateTime(0, "DateCreated"), QDateTime(QDate(2024, 3, 5), QTime(10, 0)));

    // A store that refuses the write reports it.
    Exec(QStringLiteral("DROP TABLE SMSList"), {}, ConnName::Sms);
    o = QueueSms(rows);
    EXPECT_FALSE(o.ok);
    EXPECT_FALSE(o.error.isEmpty());

    QString err;
    // Opening the store again brings back the dropped SMSList, empty and numbering from 1, which
    // the IDs passed to RequeueFailedSms rely on.
    ASSERT_TRUE(db_->open(ConnName::Sms, Store::Sms, true, &err)) << err.toStdString();
    for (const char* s : {"FAIL", "DONE"})
        Exec(QStringLiteral("INSERT INTO SMSList (HP, SMSMsg, SMSStatus) VALUES ('601', 'old', ?)"), {s}, ConnName::Sms);
    // Row 2 is DONE, so it is passed over without an error, and written counts only the row that
    // was changed.
    o = RequeueFailedSms({"1", "2"});
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_EQ(o.written, 1);
    const Recordset after = OpenQuery(QStringLiteral("SELECT SMSStatus, HP, SMSMsg FROM SMSList ORDER BY SMSID"), {}, ConnName::Sms);
    EXPECT_EQ(after.text(0, "SMSStatus") + after.text(0, "HP") + after.text(0, "SMSMsg"), QStringLiteral("READY601old"));
    EXPECT_EQ(after.text(1, "SMSStatus") + after.text(1, "HP") + after.text(1, "SMSMsg"), QStringLiteral("DONE601old"));
}

TEST_F(SmsTest, TemplateIdsCountUnderTheCompanyAndComeBackAfterAFailedSave)
{
    // An empty TID asks for a new template and draws an ID under the company; a stored TID updates
    // that template. The 310 characters given are cut to 300 without an error.
    SmsTemplateSave s = SaveSmsTemplate(QString(), QStringLiteral("Due"), QString(310, QLatin1Char('x')));
    ASSERT_TRUE(s.ok) << s.error.toStdString();
    EXPECT_EQ(s.TID, QStringLiteral("HQ#S-0001"));
    EXPECT_EQ(LoadSmsTemplate(s.TID).SMSContent.size(), 300);
    ASSERT_TRUE(SaveSmsTemplate(s.TID, QStringLiteral("Due 2"), QStringLiteral("Hi")).ok);
    EXPECT_EQ(LoadSmsTemplate(s.TID).TName, QStringLiteral("Due 2"));

    // The save fails because its table is gone. The next one gets 0002, so the failed save used up
    // no number; and the count does not restart at 0001, although the new table is empty.
    Exec(QStringLiteral("DROP TABLE SMSMast"), {}, ConnName::Sms);
    EXPECT_FALSE(SaveSmsTemplate(QString(), QStringLiteral("New"), QStringLiteral("Hi")).ok);
    CreateBaseTables(Store::Sms, ConnName::Sms);
    s = SaveSmsTemplate(QString(), QStringLiteral("New"), QStringLiteral("Hi"));
    EXPECT_EQ(s.TID, QStringLiteral("HQ#S-0002"));
    // A stored ID is never drawn again.
    Exec(QStringLiteral("INSERT INTO SMSMast (TID, TName, SMSContent) VALUES ('HQ#S-0003', 'Old', 'x')"), {}, ConnName::Sms);
    s = SaveSmsTemplate(QString(), QStringLiteral("New"), QStringLiteral("Hi"));
    EXPECT_EQ(s.TID, QStringLiteral("HQ#S-0004"));

    EXPECT_TRUE(DeleteSmsTemplate(s.TID).ok);
    // A missing template is no error: ok stays true and found tells the difference, so callers
    // must look at both. Deleting it a second time succeeds as well.
    EXPECT_TRUE(LoadSmsTemplate(s.TID).ok);
    EXPECT_FALSE(LoadSmsTemplate(s.TID).found);
    EXPECT_TRUE(DeleteSmsTemplate(s.TID).ok);
}

TEST_F(SmsTest, OverdueLoansBeforeToday)
{
    customer("C1", "HQ", "Tan", "0121111111");
    loan({"L1", "C1", "HQ", 1000, 1000, 500, QDate(2024, 3, 4)});
    loan({"L2", "C1", "HQ", 1000, 1000, 500, QDate(2024, 3, 5)});   // due today
    loan({"L3", "C1", "HQ", 1000, 600, 500, QDate(2023, 1, 1)});    // drawn in part
    loan({"L4", "C1", "HQ", 1000, 1000, 0, QDate(2023, 1, 1)});     // settled
    loan({"L5", "C1", "BR", 1000, 1000, 500, QDate(2023, 12, 1)});
    // L5 gets a reminder date so that the last column is seen both filled and empty.
    Exec(QStringLiteral("UPDATE LoanMast SET ReminderDate = '2024-01-02' WHERE LoanID = 'L5'"));
    const OverdueList l = ListOverdueLoans(QDate(2024, 3, 5));
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    ASSERT_EQ(l.rows.size(), 2);
    // The oldest due date comes first, so L5 stands before L1 although it was stored later. L5 is
    // listed although its company differs from its customer's.
    EXPECT_EQ(l.rows[0], (QStringList{"1", "L5", "Tan", "01-12-2023", "02-01-2024"}));
    EXPECT_EQ(l.rows[1], (QStringList{"2", "L1", "Tan", "04-03-2024", ""}));
}
