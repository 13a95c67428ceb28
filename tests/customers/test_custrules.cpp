/*
 * Checks the rules beneath the customer screen with no window open. The plain tests cover identity
 * numbers, amounts, form checks and the referrer list; those on the CustTest fixture work on a
 * database and follow a customer from numbering and saving to auditing, loading and duplicate
 * search. For a save, the field map first goes through CheckCustomerForm, which also fills in
 * defaults, and then SaveCustomerRecord writes the customer, the lists and the numbers together or
 * not at all. Language, user level and the Sys settings are globals that the tests change.
 */
#include "custfixture.h"
#include "core/language.h"
#include "core/logs.h"
#include "core/numbering.h"
#include "customers/custload.h"
#include "customers/custrecord.h"
#include "customers/identity.h"
#include "customers/referrers.h"
#include "lookup/secrets.h"

namespace {
// A fixed day keeps the expected ages and centuries the same whenever the tests run. The saving
// test expects the same date as the creation date.
const QDate kToday(2024, 6, 10);
}

TEST(CustomerIdentity, NewICFormatAndBirthDate)
{
    struct Case { const char* nic; bool form; QDate dob; };
    // The two-digit year is read as 20yy unless that date lies after kToday, and then as 19yy:
    // 200315 gives 2020, but 300101 would be 2030 and so gives 1930.
    const Case cases[] = {
        {"800101-14-5555", true, QDate(1980, 1, 1)},
        {"050229-10-1234", false, QDate()},        // 2005 had no 29 February
        {"040229-10-1234", true, QDate(2004, 2, 29)},
        {"291231-01-0001", true, QDate(1929, 12, 31)}, // 2029 lies ahead: the century before
        {"200315-01-0001", true, QDate(2020, 3, 15)},
        {"300101-01-0001", true, QDate(1930, 1, 1)},
        {"991301-01-0001", false, QDate()},        // month 13
        {"990431-01-0001", false, QDate()},        // 31 April
        {"800101145555", false, QDate()},          // no dashes
        {"800101-14-555", false, QDate()},         // one short
        {"80O101-14-5555", false, QDate()},
    };
    for (const Case& c : cases) {
        const QString nic = QString::fromLatin1(c.nic);
        // Form and date are separate verdicts. 050229-10-1234 is well formed although it names no
        // real day, so the expected form is worked out from the text here, while c.form says
        // whether a birth date comes out. The length is tested before nic[6], which keeps the
        // index within the text.
        const bool form = !QString::fromLatin1(c.nic).contains(QLatin1Char('O')) && nic.size() == 14 && nic[6] == '-';
        EXPECT_EQ(IsNewICFormat(nic), form) << c.nic;
        const auto d = BirthDateFromNewIC(nic, kToday);
        EXPECT_EQ(d.has_value(), c.form) << c.nic;
        if (d) EXPECT_EQ(*d, c.dob) << c.nic;
    }
}

TEST(CustomerIdentity, AgeOnTheDay)
{
    struct Case { QDate dob, today; int age; };
    // The difference in years counts in full once the birthday is reached: 2024 - 1990 is 34, but
    // 33 on 14 March for a birthday on 15 March. Someone born on 29 February turns a year older on
    // 1 March in a year without that day.
    const Case cases[] = {
        {QDate(1990, 3, 15), QDate(2024, 3, 14), 33}, {QDate(1990, 3, 15), QDate(2024, 3, 15), 34},
        {QDate(1990, 3, 15), QDate(2024, 6, 10), 34}, {QDate(1990, 3, 15), QDate(2024, 1, 20), 33},
        {QDate(2000, 2, 29), QDate(2023, 2, 28), 22}, {QDate(2000, 2, 29), QDate(2023, 3, 1), 23},
    };
    for (const Case& c : cases) EXPECT_EQ(AgeOn(c.dob, c.today), c.age) << c.dob.toString().toStdString();
    EXPECT_EQ(AgeText(QStringLiteral("15-03-1990"), kToday), QStringLiteral("34"));
    // An impossible or empty date gives an empty text, not an age of zero.
    EXPECT_EQ(AgeText(QStringLiteral("31-02-1990"), kToday), QString());
    EXPECT_EQ(AgeText(QString(), kToday), QString());
}

TEST(CustomerIdentity, AmountTexts)
{
    // A sign, a leading decimal point and commas before groups of three digits are accepted.
    for (const char* ok : {"2,500.00", "12500", "-5", "+1.5", "1,234,567.89", ".5"}) EXPECT_TRUE(IsAmountText(QString::fromLatin1(ok))) << ok;
    // Refused are a comma not followed by three digits, a number too large to hold, an exponent,
    // and the Arabic-Indic digit three. An empty text is no amount either.
    for (const char* bad : {"", "abc", "1,2", "12a", "1.2.3", "--1", "1;DROP TABLE CustMast", "99999999999999999999",
                            "\u0663", "1e5"})
        EXPECT_FALSE(IsAmountText(QString::fromUtf8(bad))) << bad;
    // Full-width digits are accepted, unlike the Arabic-Indic one above: this is 1,234 typed in
    // wide characters.
    EXPECT_TRUE(IsAmountText(QString::fromUtf8("\uFF11,\uFF12\uFF13\uFF14")));
}

TEST(CustomerChecks, FirstFailingCheckInOrder)
{
    struct Case { std::function<void(CustomerFields&)> change; const char* en; const char* zh; };
    // Many of the cases break two fields at once, so the message also proves which check comes
    // first: without date and name, the date is reported. A blank TrxDate and an impossible one
    // such as 31-02-2024 give different messages. With COMPANY the registration number is asked
    // for before the company kind.
    const Case cases[] = {
        {[](CustomerFields& f) { f["TrxDate"] = ""; f["CustName"] = ""; }, "Date is required", "需要日期"},
        {[](CustomerFields& f) { f["CustName"] = ""; f["CompCode"] = ""; }, "Custome Name is required", "需要顾客名子"},
        {[](CustomerFields& f) { f["CompCode"] = ""; f["CustRace"] = ""; }, "Company Code is required", "需要公司代号"},
        {[](CustomerFields& f) { f["CustRace"] = ""; f["CustGender"] = ""; }, "Race is required", "需要种族"},
        {[](CustomerFields& f) { f["CustGender"] = ""; f["AreaCode"] = ""; }, "Gender is required", "需要性别"},
        {[](CustomerFields& f) { f["AreaCode"] = ""; }, "Customer in Peronal or Corporate are required", "需要顾客类型"},
        {[](CustomerFields& f) { f["AreaCode"] = "COMPANY"; }, "Co. Reg. No is required", "需要公司编号"},
        {[](CustomerFields& f) { f["AreaCode"] = "COMPANY"; f["CompNo"] = "123-X"; }, "Bumi / Non Bumi is required", "需要公司种类"},
        {[](CustomerFields& f) { f["Employer"] = ""; f["CompCatCode"] = ""; }, "Employer is required", "Employer is required"},
        {[](CustomerFields& f) { f["CompCatCode"] = ""; }, "Company Category is required", "Company Category is required"},
        {[](CustomerFields& f) { f["CustCompIncome"] = "abc"; f["CustSpouseCompIncome"] = "x"; }, "Invalid Customer Income", "顾客月入不正确"},
        {[](CustomerFields& f) { f["CustSpouseCompIncome"] = "1;2"; }, "Invalid Spouse Income", "配偶人月入不正确"},
        {[](CustomerFields& f) { f["TrxDate"] = "31-02-2024"; }, "Invaid Date, please check", "Invaid Date, please check"},
        {[](CustomerFields& f) { f["TrxDate"] = "01-01-2101"; }, "Invaid Date, please check", "Invaid Date, please check"},
        {[](CustomerFields& f) { f["StartWorkDate"] = "31-12-1900"; }, "Invalid date format", "Invalid date format"},
        {[](CustomerFields& f) { f["EndWorkDate"] = "01-01-2101"; }, "Invalid date", "Invalid date"},
    };
    for (const Case& c : cases) {
        for (bool zh : {false, true}) {
            // A new form in each round, because the check writes defaults into the map it is
            // given.
            CustomerFields f = CustTest::validForm();
            c.change(f);
            SetLanguage(zh);
            const auto r = CheckCustomerForm(f, false);
            EXPECT_EQ(r.message, QString::fromUtf8(zh ? c.zh : c.en)) << c.en;
            EXPECT_FALSE(r.captionTitle);
        }
    }
    SetLanguage(false);
    CustomerFields company = CustTest::validForm();
    // For a company, OldCode holds the Bumi or Non Bumi choice. With it and the registration
    // number filled in, the form passes.
    company["AreaCode"] = "COMPANY"; company["CompNo"] = "123-X"; company["OldCode"] = "Bumi";
    EXPECT_TRUE(CheckCustomerForm(company, false).ok());
}

TEST(CustomerChecks, DefaultsAndIdealChecks)
{
    CustomerFields f = CustTest::validForm();
    // The call changes f: blank incomes, children and credit limit are turned into zeros. Code
    // that goes on to save relies on this, so the check has to run before the save.
    ASSERT_TRUE(CheckCustomerForm(f, false).ok());
    EXPECT_EQ(f["CustCompIncome"], "0");
    EXPECT_EQ(f["CustSpouseCompIncome"], "0");
    EXPECT_EQ(f["CustChild"], "0");
    EXPECT_EQ(f["CreditLimit"], "0.00");

    struct Case { std::function<void(CustomerFields&)> change; const char* msg; };
    // The cases fill one more field at a time and so reach the next check. Either telephone field
    // will do, CustTel2 in the fourth case and CustHP1 in the last. A blank income passes the
    // plain check as 0 but is refused here.
    const Case ideal[] = {
        {[](CustomerFields&) {}, "Address is required"},
        {[](CustomerFields& f) { f["CustAdd1"] = "1 JALAN"; }, "Perkerjaan is required"},
        {[](CustomerFields& f) { f["CustAdd1"] = "1 JALAN"; f["CustCompPos"] = "CLERK"; }, "Mobile or telephone are required"},
        {[](CustomerFields& f) { f["CustAdd1"] = "1 JALAN"; f["CustCompPos"] = "CLERK"; f["CustTel2"] = "03-1"; }, "Monthly Income are required"},
        {[](CustomerFields& f) { f["CustAdd1"] = "1 JALAN"; f["CustCompPos"] = "CLERK"; f["CustHP1"] = "012"; f["CustCompIncome"] = "2,500.00"; }, ""},
    };
    SetLanguage(true); // these stay English in Chinese too
    for (const Case& c : ideal) {
        CustomerFields g = CustTest::validForm();
        c.change(g);
        const auto r = CheckCustomerForm(g, true);
        EXPECT_EQ(r.message, QString::fromLatin1(c.msg));
        // captionTitle marks the messages of these extra checks; the ordinary ones leave it false.
        if (!r.ok()) EXPECT_TRUE(r.captionTitle);
    }
    SetLanguage(false);
}

TEST(CustomerReferrers, WorkingCopy)
{
    ReferrerList list;
    // An entry is a row of 15 texts; this test uses place 0 for the name, 3 for the relationship
    // and 7 for the income.
    ReferrerEntry empty(15);
    empty[7] = "";
    EXPECT_EQ(list.addOrEdit(empty), "Referrer Name is require");
    // The income becomes "0" when an entry is accepted. A refused entry does not get that default.
    EXPECT_EQ(empty[7], "");  // left as it was
    SetLanguage(true);
    EXPECT_EQ(list.addOrEdit(empty), "需要參考人姓名");
    SetLanguage(false);
    for (const char* n : {"ALI", "BOB", "CHAN"}) {
        ReferrerEntry e(15);
        e[0] = n;
        // An empty text means success; anything else is the message to show.
        EXPECT_TRUE(list.addOrEdit(e).isEmpty());
    }
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.entries()[0][7], "0");
    // A selection turns the next addOrEdit into a replacement of that row, so the count stays at
    // 3. The edit then drops the selection to -1, and removeSelected has nothing to remove until a
    // row is selected again.
    list.select(1);
    ReferrerEntry edit = list.entries()[1];
    edit[3] = "BROTHER";
    list.addOrEdit(edit);
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.entries()[1][3], "BROTHER");
    EXPECT_EQ(list.selected(), -1);
    EXPECT_FALSE(list.removeSelected());
    list.select(0);
    EXPECT_TRUE(list.removeSelected());
    EXPECT_EQ(list.count(), 2);
    // The rows behind a removed one move up, so BOB is now row 0 and indexes held from before no
    // longer fit.
    EXPECT_EQ(list.entries()[0][0], "BOB");
    EXPECT_EQ(ReferrerList::removeQuestion("BOB"), "Confirm to Remove Referrer BOB ?");
}

TEST_F(CustTest, NumberingOfNewCustomers)
{
    auto first = saveNew();
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    EXPECT_EQ(first.custId, "HQ0001");
    // The CustID column of NumberMast holds a company code as well as customer codes. In the
    // company's row LoanNo is the last customer number given out; the new customer gets a row of
    // its own that starts at 000.
    EXPECT_EQ(value("SELECT LoanNo FROM NumberMast WHERE CustID = 'HQ'"), "0001");
    EXPECT_EQ(value("SELECT PaymentNo FROM NumberMast WHERE CustID = 'HQ'"), "0");
    EXPECT_EQ(value("SELECT LoanNo FROM NumberMast WHERE CustID = 'HQ0001'"), "000");
    EXPECT_EQ(value("SELECT PaymentNo FROM NumberMast WHERE CustID = 'HQ0001'"), "000");
    struct Case { const char* stored; const char* next; };
    // The stored number is the last one used and is raised by one. Four digits are the least width
    // and not a limit, so 9999 is followed by 10000.
    for (const Case& c : {Case{"0009", "HQ0010"}, Case{"0099", "HQ0100"}, Case{"9999", "HQ10000"}}) {
        Exec("UPDATE NumberMast SET LoanNo = ? WHERE CustID = 'HQ'", {QString::fromLatin1(c.stored)});
        const auto o = saveNew();
        ASSERT_TRUE(o.ok) << o.error.toStdString();
        EXPECT_EQ(o.custId, QString::fromLatin1(c.next));
    }
    // Once CompCode2 is set it supplies both the prefix and the counter for every company. HQ and
    // BR therefore draw KL0001 and KL0002 from one series, while the customer's own CompCode stays
    // BR.
    Sys.CompCode2 = "KL";
    EXPECT_EQ(saveNew("HQ").custId, "KL0001");
    EXPECT_EQ(saveNew("BR").custId, "KL0002");
    EXPECT_EQ(value("SELECT CompCode FROM CustMast WHERE CustID = 'KL0002'"), "BR");
}

TEST_F(CustTest, SavedRowHoldsTheScreenValues)
{
    CustomerSaveInput in;
    in.fields = validForm();
    // The apostrophe would end an SQL string if the name were pasted into the statement.
    in.fields["CustName"] = "O'NEIL";
    in.fields["CustCompIncome"] = "1,234.50";
    in.fields["DOB"] = "01-01-1980";
    in.fields["ATMPinNo"] = "4321";
    // Needed for more than its verdict: it puts the 0 into CustChild that is read back below.
    ASSERT_TRUE(CheckCustomerForm(in.fields, false).ok());
    in.referrers = {ReferrerEntry{"ZUL", "", "", "FRIEND", "", "", "", "1,500.00", "", "MALE", "MALAY", "", "", "", ""},
                    ReferrerEntry{"AMY", "", "", "", "", "", "", "0", "", "", "", "", "", "", ""}};
    // The row without a file name is left out and the numbers close up, so the payslip, third in
    // this list, is stored as document 2.
    in.documents = {{"IC copy", "HQ#D0001.pdf", "CLERK1", "01-06-2024 09:00:00"},
                    {"no file", "", "", ""},
                    {"Payslip", "HQ#D0002.jpg", "CLERK1", "02-06-2024 09:00:00"}};
    const auto o = SaveCustomerRecord(in);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    const Recordset rs = OpenQuery("SELECT * FROM CustMast WHERE CustID = ?", {o.custId});
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.text(0, "CustName"), "O'NEIL");
    EXPECT_EQ(rs.money(0, "CustCompIncome"), Money::fromCents(123450));
    EXPECT_EQ(rs.integer(0, "CustChild"), 0);
    // A blank date is stored as NULL, not as some made-up day.
    EXPECT_TRUE(rs.isNull(0, "StartWorkDate"));
    EXPECT_EQ(rs.date(0, "DOB"), QDate(1980, 1, 1));
    EXPECT_EQ(rs.text(0, "UserID"), "CLERK1");
    EXPECT_EQ(rs.dateTime(0, "DateCreated")->date(), QDate(2024, 6, 10));
    const QString pin = rs.text(0, "ATMPinNo");
    // The column must hold the protected form; the typed digits come back through RevealPin alone.
    EXPECT_TRUE(IsEncryptedSecret(pin));
    EXPECT_FALSE(pin.contains("4321"));
    EXPECT_EQ(RevealPin(pin).value_or(""), "4321");
    EXPECT_EQ(RevealPin("1111").value_or(""), "1111"); // a clear PIN from before reads as it is
    EXPECT_EQ(count("SELECT COUNT(*) FROM RefererMast WHERE CustID = ?", {o.custId}), 2);
    EXPECT_EQ(value("SELECT RefererCompIncome FROM RefererMast WHERE RefererName = 'ZUL'").toDouble(), 1500.0);
    const Recordset docs = OpenQuery("SELECT DocNo, DocName FROM DocumentMast WHERE CustID = ? ORDER BY DocNo", {o.custId});
    ASSERT_EQ(docs.rowCount(), 2);
    EXPECT_EQ(docs.integer(1, "DocNo"), 2);
    EXPECT_EQ(docs.text(1, "DocName"), "HQ#D0002.jpg");

    // An edit: totals, creator and creation time stay; the lists are replaced.
    Exec("UPDATE CustMast SET TotLoan = 5000, UserID = 'OLD' WHERE CustID = ?", {o.custId});
    // A filled CustID turns the save into an update of that customer.
    in.fields["CustID"] = o.custId;
    // The screen's total is out of date against the 5,000 in the table. The update must leave the
    // stored total alone, or saving the form would wipe it.
    in.fields["TotLoan"] = "0.00";
    in.fields["CustName"] = "O'NEIL JR";
    in.fields["ATMPinNo"] = "4321"; // the screen holds the PIN in clear
    in.referrers.removeLast();
    in.documents.clear();
    const auto e = SaveCustomerRecord(in);
    ASSERT_TRUE(e.ok) << e.error.toStdString();
    EXPECT_EQ(value("SELECT CustName FROM CustMast WHERE CustID = ?", {o.custId}), "O'NEIL JR");
    EXPECT_EQ(value("SELECT UserID FROM CustMast WHERE CustID = ?", {o.custId}), "OLD");
    EXPECT_EQ(Money::fromVariant(value("SELECT TotLoan FROM CustMast WHERE CustID = ?", {o.custId})), Money::fromWhole(5000));
    EXPECT_EQ(RevealPin(value("SELECT ATMPinNo FROM CustMast WHERE CustID = ?", {o.custId})).value_or(""), "4321");
    EXPECT_EQ(count("SELECT COUNT(*) FROM RefererMast WHERE CustID = ?", {o.custId}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DocumentMast WHERE CustID = ?", {o.custId}), 0);
    // One row for the company and one for the customer, both from the first save.
    EXPECT_EQ(count("SELECT COUNT(*) FROM NumberMast"), 2); // an edit draws no number
}

TEST_F(CustTest, EveryTypedPinIsEncrypted)
{
    // Being typed decides, not the look of the text. If enc1:AAAA were taken as already protected
    // it would be stored as it is and could not be read back.
    struct Case { const char* typed; const char* unreadable; const char* reads; };
    // A PIN typed in the protected form is still a typed PIN; an unreadable stored PIN is
    // kept only while nothing is typed.
    for (const Case& c : {Case{"enc1:AAAA", "", "enc1:AAAA"}, Case{"9999", "enc1:OLD", "9999"},
                          Case{"", "", ""}}) {
        const auto stored = ProtectPin(QString::fromUtf8(c.typed), QString::fromUtf8(c.unreadable));
        ASSERT_TRUE(stored.has_value()) << c.typed;
        // With nothing typed and nothing kept there is no PIN to encrypt, so this check is passed
        // over for the blank case.
        if (*c.reads) EXPECT_TRUE(IsEncryptedSecret(*stored)) << c.typed;
        // The question mark tells a PIN that cannot be read from one that is empty.
        EXPECT_EQ(RevealPin(*stored).value_or("?"), QString::fromUtf8(c.reads)) << c.typed;
    }
    EXPECT_EQ(ProtectPin("", "enc1:OLD").value_or(""), "enc1:OLD");
}

TEST_F(CustTest, FailedSaveUndoesEverythingAndWritesNoAudit)
{
    QString err;
    // The audit store is a database of its own and is opened here so that its row count can be
    // checked after the failure.
    ASSERT_TRUE(db_->open(ConnName::Audit, Store::Audit, true, &err)) << err.toStdString();
    Sys.TransLogs = true;
    CustomerSaveInput in;
    in.fields = validForm();
    CheckCustomerForm(in.fields, false);
    in.mode = "New Customer";
    in.referrers = {ReferrerEntry{"ZUL", "", "", "", "", "", "", "0", "", "", "", "", "", "", ""}};
    // This text cannot be turned into a creation time, which makes the save fail although the
    // customer's own fields are in order.
    in.documents = {{"bad", "HQ#D0001.pdf", "CLERK1", "not a date"}};
    const auto bad = SaveCustomerRecord(in);
    EXPECT_FALSE(bad.ok);
    EXPECT_TRUE(bad.custId.isEmpty()); // the drawn code is given back
    EXPECT_EQ(count("SELECT COUNT(*) FROM CustMast"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM NumberMast"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RefererMast"), 0);
    EXPECT_EQ(QueryValue("SELECT COUNT(*) FROM TransLogs", {}, ConnName::Audit).toInt(), 0);
    // The log file goes by the computer's date, not by kToday.
    QFile log(DayLogPath(QDate::currentDate()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("New Customer - error Rollback 0 - "));

    in.documents.clear();
    const auto good = SaveCustomerRecord(in);
    ASSERT_TRUE(good.ok) << good.error.toStdString();
    // The failed save gave its number back with the rollback, so the first customer that is stored
    // gets HQ0001 and the series has no gap.
    EXPECT_EQ(good.custId, "HQ0001");
    const Recordset a = OpenQuery("SELECT Type, Module, TrxID, Remarks FROM TransLogs", {}, ConnName::Audit);
    ASSERT_EQ(a.rowCount(), 1);
    EXPECT_EQ(a.text(0, "Type"), "Create");
    EXPECT_EQ(a.text(0, "TrxID"), "HQ0001");
    // The remark puts the old value before the slash and the new one after it. For a new customer
    // both sides are the same.
    EXPECT_TRUE(a.text(0, "Remarks").contains("Customer Name TAN AH KOW/TAN AH KOW"));

    // Updating a customer that does not exist fails instead of reporting a save.
    in.fields["CustID"] = "HQ0999";
    // An UPDATE that matches no row is no error in SQL, so the save has to notice it by itself.
    // The referrer still in the input must not be left behind under a customer that does not
    // exist.
    const auto missing = SaveCustomerRecord(in);
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.error.contains("HQ0999"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM RefererMast WHERE CustID = 'HQ0999'"), 0);
}

// The audit row is queued with the save: a stop right after the commit, before the row
// reached the audit store, leaves it in the business database's queue for the next start.
TEST_F(CustTest, ACommittedSavesAuditRowWaitsInTheQueueWhileTheStoreIsAway)
{
    Sys.TransLogs = true;
    // Read before the connection is closed, because the same store is opened again from it further
    // down.
    const QString audit = Db::dataSource(ConnName::Audit);
    Db::close(ConnName::Audit);
    CustomerSaveInput in;
    in.fields = validForm();
    CheckCustomerForm(in.fields, false);
    in.mode = "New Customer";
    const auto created = SaveCustomerRecord(in);
    // The save succeeds with the audit store closed; its audit row goes into the business database
    // instead.
    ASSERT_TRUE(created.ok) << created.error.toStdString();
    in.fields["CustID"] = created.custId;
    in.fields["CustName"] = "TAN AH KOW JR";
    in.mode = "Edit Customer";
    ASSERT_TRUE(SaveCustomerRecord(in).ok);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TransLogsQueue WHERE TrxID = ?", {created.custId}), 2);

    QString err;
    ASSERT_TRUE(Db::open(ConnName::Audit, audit, &err)) << err.toStdString();
    // The result is the number of rows moved. The queue is empty afterwards, so a second call
    // would not write them twice.
    EXPECT_EQ(MoveQueuedAuditRows(), 2);
    // Sorting by Type puts Create before Modify, so the rows can be checked by position.
    const Recordset a = OpenQuery("SELECT Type, Module, Remarks FROM TransLogs WHERE TrxID = ? ORDER BY Type", {created.custId},
                                  ConnName::Audit);
    ASSERT_EQ(a.rowCount(), 2);
    EXPECT_EQ(a.text(0, "Type") + "/" + a.text(1, "Type"), "Create/Modify");
    EXPECT_EQ(a.text(1, "Module"), "Customer");
    EXPECT_TRUE(a.text(1, "Remarks").contains("Customer Name TAN AH KOW/TAN AH KOW JR")) << a.text(1, "Remarks").toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM TransLogsQueue"), 0);
}

TEST_F(CustTest, LoadResolutionOrder)
{
    Exec("INSERT INTO CustMast (CustID, CompCode, CustName, OldCode, CustNIC, CustOIC, CustOthIC) VALUES "
         "('HQ0001', 'HQ', 'ONE', 'OLD-7', '800101-14-5555', 'A123', 'P999')");
    // The codes are crossed on purpose: HQ0002 has HQ0001 as its old code, and a loan of HQ0001
    // has HQ0002 as its old loan code.
    Exec("INSERT INTO CustMast (CustID, CompCode, CustName, OldCode) VALUES ('HQ0002', 'HQ', 'TWO', 'HQ0001')");
    Exec("INSERT INTO CustMast (CustID, CompCode, CustName, CustNIC) VALUES ('BR0001', 'BR', 'THREE', '900101-01-1111')");
    Exec("INSERT INTO LoanMast (LoanID, CustID, CompCode, OldLoanCode) VALUES ('HQ0002-001', 'HQ0002', 'HQ', 'L-55')");
    Exec("INSERT INTO LoanMast (LoanID, CustID, CompCode, OldLoanCode) VALUES ('HQ0001-001', 'HQ0001', 'HQ', 'HQ0002')");
    struct Case { const char* text; const char* comp; const char* id; bool ic; };
    // Typing HQ0002 gives HQ0001, because the old loan code is matched first; typing HQ0001 gives
    // HQ0002 through the old customer code. Matches count only within the given company, so L-55
    // is found for HQ but not for BR. A text that matches nothing comes back as typed, so a
    // returned code is no proof that the customer exists.
    const Case cases[] = {
        {"L-55", "HQ", "HQ0002", false},
        {"HQ0002", "HQ", "HQ0001", false},       // an old loan code before the customer code
        {"OLD-7", "HQ", "HQ0001", false},
        {"HQ0001", "HQ", "HQ0002", false},       // an old customer code before the customer code
        {"800101-14-5555", "HQ", "HQ0001", true},
        {"A123", "HQ", "HQ0001", true},
        {"P999", "HQ", "HQ0001", true},
        {"900101-01-1111", "HQ", "900101-01-1111", false}, // the number of another company: taken as typed
        {"BR0001", "HQ", "BR0001", false},
        {"L-55", "BR", "L-55", false},
    };
    for (const Case& c : cases) {
        const auto r = ResolveCustomerCode(QString::fromLatin1(c.text), QString::fromLatin1(c.comp));
        EXPECT_EQ(r.custId, QString::fromLatin1(c.id)) << c.text;
        EXPECT_EQ(r.foundByIC, c.ic) << c.text;
    }
    EXPECT_EQ(ReadCustomerRow("BR0001").rowCount(), 1);
    // This is where an unknown code shows itself: the row set is empty.
    EXPECT_EQ(ReadCustomerRow("NOPE").rowCount(), 0);
}

TEST_F(CustTest, CompanyAccessOfALoadedCustomer)
{
    struct Case { int level; const char* list; const char* comp; bool zero, ic, refused; };
    // One combination is refused: level 1, a company that is neither the login company nor in the
    // user's list, zero true and ic false. Changing any one of these lets the customer through.
    // The list holds its codes in quotation marks, and letter case makes no difference in either
    // comparison.
    const Case cases[] = {
        {1, "", "BR", true, false, true},  {1, "", "HQ", true, false, false}, {1, "\"BR\"", "BR", true, false, false},
        {1, "", "BR", false, false, false}, {1, "", "BR", true, true, false}, {4, "", "BR", true, false, false},
        // The login company in other letters, and with a list that does not hold it.
        {1, "", "hq", true, false, false},  {1, "\"BR\"", "HQ", true, false, false}, {1, "\"BR\"", "br", true, false, false},
    };
    for (const Case& c : cases) {
        // Level and list are globals read by the check, so they are set before the call.
        CurrentUserLevel = c.level;
        UserCompanyList = QString::fromLatin1(c.list);
        EXPECT_EQ(CustomerCompanyRefused(QString::fromLatin1(c.comp), c.zero, c.ic), c.refused) << c.level << c.list << c.comp;
    }
    SetLanguage(true);
    EXPECT_EQ(CustomerNotFoundMessage("X1"), "顾客代号 X1 找不到");
    SetLanguage(false);
    // The refusal reads like an ordinary failed search and does not say that the customer belongs
    // to another company.
    EXPECT_EQ(CustomerRefusedMessage(), "Customer not found");
}

TEST_F(CustTest, DuplicateIdentityNumbers)
{
    Exec("INSERT INTO CustMast (CustID, CompCode, CustName, CustNIC, CustOthIC) VALUES ('HQ0001', 'HQ', 'ONE', '800101-14-5555', 'P1')");
    Exec("INSERT INTO CustMast (CustID, CompCode, CustName, CustNIC) VALUES ('BR0001', 'BR', 'TWO', '900101-01-1111')");
    // The third argument is the code of the customer being edited, empty for a new one, and the
    // fourth is the company to search in.
    auto d = FindDuplicateIC("NIC", "800101-14-5555", "", "HQ");
    ASSERT_TRUE(d);
    EXPECT_EQ(DuplicateICMessage("NIC", "800101-14-5555", *d),
              QString("New IC 800101-14-5555 is belong to HQ customer HQ0001") + QChar(10) + "ONE");
    SetLanguage(true);
    EXPECT_EQ(DuplicateICMessage("NIC", "800101-14-5555", *d),
              QString("新身份证 800101-14-5555 是属于 HQ 顾客 HQ0001") + QChar(10) + "ONE");
    SetLanguage(false);
    // A customer's own number is no duplicate; otherwise an existing customer could not be saved
    // again unchanged.
    EXPECT_FALSE(FindDuplicateIC("NIC", "800101-14-5555", "HQ0001", "HQ"));
    // The number does exist, but in company BR, and the search for HQ does not look there.
    EXPECT_FALSE(FindDuplicateIC("NIC", "900101-01-1111", "", "HQ"));
    EXPECT_TRUE(DuplicateICMessage("OthIC", "P1", *FindDuplicateIC("OthIC", "P1", "", "HQ")).startsWith("Other IC P1 is belong"));
    // An unknown kind of number finds nothing, even though P1 is stored as an other IC.
    EXPECT_FALSE(FindDuplicateIC("XX", "P1", "", "HQ"));
}
