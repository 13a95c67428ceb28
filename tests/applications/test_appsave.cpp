// Saving an application on a database: the Save checks in their order, the rows of a new
// application, an edit, the MRTA summary, failures and two workstations saving at once;
// and what the two prints hand the report engine.
#include "applications/appcalc.h"
#include "core/language.h"
#include "applications/appprint.h"
#include "applications/appsave.h"
#include "core/db.h"
#include "core/globals.h"
#include "support/responder.h"
#include "support/testdb.h"
#include <QDir>
#include <QProcess>
#include <QSet>
#include <functional>

namespace {
// Saves applications through SaveApplicationRecord on a test database and reads the tables back to
// see what was stored, kept or refused. SetUp adds the company and customers, signs in a level 3
// user of HQ and fixes the server clock; complete() supplies fields that pass every check, and
// each test changes what it is about. A save touches AppMast, AppMastLink, AppHist, MRTAMast and
// the counter in NumberMast, so the failure tests count rows in these tables. User, company,
// language and clock are globals shared by the tests, and a test that changes them midway has to
// put them back before it goes on.
class AppSaveTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The base set-up may have skipped or failed the test, and its return does not end this
        // function; the inserts below would then run without a usable database.
        if (IsSkipped() || HasFatalFailure()) return;
        Exec("INSERT INTO CompMast (CompCode, CompDesc) VALUES ('HQ', 'Head Office')");
        for (const char* c : {"HQ0001|TAN AH KOW|", "HQ0002|LIM MEI|Mandarin", "HQ0003|ALI BIN ABU|English",
                              "HQ0004|RAJ KUMAR|"}) {
            // split keeps empty parts, so an entry that ends in "|" still yields three and p[2] is
            // an empty language.
            const QStringList p = QString::fromUtf8(c).split('|');
            Exec("INSERT INTO CustMast (CustID, CompCode, CustName, PreLanguage) VALUES (?, 'HQ', ?, ?)", {p[0], p[1], p[2]});
        }
        CurrentUserID = "M1";
        CurrentUserLevel = 3;
        CurrentCompCode = "HQ";
        // With a fixed clock, a stamp given by the save can be compared exactly and told from one
        // that came in with the form.
        Db::setServerNowForTesting(QDateTime(QDate(2024, 6, 10), QTime(10, 30)));
    }
    void TearDown() override
    {
        // Language is global; resetting it here also covers a test that stopped while Chinese was
        // on.
        SetLanguage(false);
        DbTest::TearDown();
    }
    // The figures belong together: 10,000.00 plus 500.00 is the loan of 10,500.00, and 932.91 and
    // 933.37 are the Flexi payments for it at 12 % over 12 months. Changing the rate, term or loan
    // alone makes the save refuse the payments. The approval fields are filled on purpose, so that
    // a new application can be seen to drop them. An empty AppID makes the save a new application.
    static ApplicationFields complete()
    {
        return {{"AppID", ""}, {"CompCode", "HQ"}, {"CustID", "HQ0001"}, {"TrxDate", "02-01-2024"},
                {"NextDueDate", "15-01-2024"}, {"LoanAmt2", "10,000.00"}, {"TopUpAmt", "500.00"},
                {"LoanAmt", "10,500.00"}, {"LoanTypeID", "MONTH"}, {"LoanType", "Secured"}, {"DragLoan", "1"},
                {"LoanPurpose", "NIL"}, {"InsRate", "12.00"}, {"LoanTerm", "12"}, {"InstallmentAmt", "932.91"},
                {"LastPayment", "933.37"}, {"TermInt", "100.00"}, {"LoanBal", "10500"}, {"CollateralID", "LAND"},
                {"Memo2", "Lot 5"}, {"Memo4", "200,000.00"}, {"ExpectRental", "1,200.00"}, {"AppStatus", "Approved"},
                {"AppStatus2", "Approved"}, {"ApprovedUser", "S1"}, {"ApprovedUser2", "M2"},
                {"ApprovalDate", "01-06-2024 09:00:00"}, {"ApprovalDate2", "02-06-2024 09:00:00"}, {"Opt3", "1"},
                {"LoanTerm3", "12"}, {"MS", "VENDOR SDN BHD"}};
    }
    static int count(const QString& sql) { return QueryValue(sql).toInt(); }
};
}

TEST_F(AppSaveTest, ChecksRunInOrder)
{
    struct Case {
        const char* clear;   // fields emptied, comma-separated
        const char* appId;
        const char* message;
    };
    // Each row empties two fields whose checks follow each other, and the message has to be that
    // of the first. With CompCode and TrxDate both empty, for example, the company is reported.
    // Swapping two checks would therefore fail a row. The last two rows are complete, once as an
    // existing and once as a new application.
    const Case cases[] = {
        {"CompCode,TrxDate", "", "Company Code is required"},
        {"TrxDate,LoanAmt2", "", "Application Date is required"},
        {"LoanAmt2,LoanAmt", "", "Property Amount is required"},
        {"LoanAmt,InsRate", "", "Loan Amount is required"},
        {"InsRate,LoanTerm", "", "Interest Rate % p.a. is required"},
        {"LoanTerm,InstallmentAmt", "", "Loan Tenure is required"},
        {"InstallmentAmt,CollateralID", "", "Installment Amount is required"},
        {"CollateralID,Memo2", "", "Collateral Type is required"},
        {"Memo2,Memo4", "", "Collateral Description is required"},
        {"Memo4", "", "Collateral Market Value is required"},
        {"", "HQ#AP0001", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        ApplicationFields f = complete();
        f["AppID"] = c.appId;
        // SkipEmptyParts matters for the rows that clear nothing: without it the loop would add a
        // field with an empty name.
        for (const QString& n : QString::fromLatin1(c.clear).split(',', Qt::SkipEmptyParts)) f[n] = "";
        EXPECT_EQ(CheckApplicationSave(f).message, c.message) << c.clear;
    }
    // A field of blanks is not empty.
    ApplicationFields blanks = complete();
    blanks["Memo2"] = " ";
    EXPECT_TRUE(CheckApplicationSave(blanks).ok());
    // Step 13 is for an existing application only; a new one is set to "Pending" instead.
    ApplicationFields same = complete();
    same["ApprovedUser2"] = "S1";
    ApplicationFields fresh = same;
    // The check also writes to the fields it is given, hence the copy: fresh is changed to a new
    // application's status while same keeps the entered ones for the next step.
    EXPECT_TRUE(CheckApplicationSave(fresh).ok());
    EXPECT_EQ(fresh["AppStatus"], "Pending");
    EXPECT_EQ(fresh["AppStatus2"], "");
    same["AppID"] = "HQ#AP0001";
    EXPECT_EQ(CheckApplicationSave(same).message, "Recommended User cannot same as Approval User");
    // Two empty approvers are equal as texts but are no match: the rule is about one person in
    // both roles.
    same["ApprovedUser"] = same["ApprovedUser2"] = "";
    EXPECT_TRUE(CheckApplicationSave(same).ok());
    // Unsecured needs no collateral; the two MRTA amounts are filled on the way, even when a
    // later check stops the save, and not before the loan amount is there.
    ApplicationFields unsecured = complete();
    unsecured["LoanType"] = "Unsecured";
    unsecured["CollateralID"] = unsecured["Memo2"] = unsecured["Memo4"] = unsecured["TopUpAmt"] = unsecured["TermInt"] = "";
    unsecured["InstallmentAmt"] = "";
    EXPECT_EQ(CheckApplicationSave(unsecured).message, "Installment Amount is required");
    EXPECT_EQ(unsecured["TopUpAmt"], "0.00");
    EXPECT_EQ(unsecured["TermInt"], "0.00");
    ApplicationFields noLoan = complete();
    noLoan["LoanAmt2"] = noLoan["TopUpAmt"] = noLoan["TermInt"] = "";
    // The result is ignored; what counts is that the missing property amount ended the check
    // before the two MRTA amounts were filled.
    CheckApplicationSave(noLoan);
    EXPECT_EQ(noLoan["TopUpAmt"], "");
    EXPECT_EQ(noLoan["TermInt"], "");
}

TEST_F(AppSaveTest, NewApplicationRows)
{
    ApplicationSaveInput in;
    in.fields = complete();
    in.history = {{"02-01-2024", "received", "C1", "02-01-2024 08:15:00"},
                  {"", "no date: dropped", "C1", ""},
                  {"05-01-2024", "valuation", "C2", ""}};
    // The middle line has no name. It gets no row in MRTAMast but still appears in the summary,
    // which is built from the lines as they stand.
    in.mrta = {{"TAN AH KOW", "150,000.00", "1,234.50"}, {"", "5.00", "1.00"}, {"LIM MEI", "", ""}};
    // The summary is an ordinary field of AppMast: the caller builds it and puts it in, separately
    // from the lines that become MRTAMast rows.
    in.fields["MRTA"] = BuildMrtaSummary(in.mrta);
    const ApplicationSaveOutcome out = SaveApplicationRecord(in);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_TRUE(out.created);
    EXPECT_EQ(out.appId, "HQ#AP0001");

    const Recordset a = OpenQuery("SELECT * FROM AppMast");
    ASSERT_EQ(a.rowCount(), 1);
    EXPECT_EQ(a.text(0, "CustID"), "HQ0001");
    EXPECT_EQ(a.text(0, "LoanID"), "");
    // The loan ID is stored as an empty text and not as null, a difference the text comparison
    // above does not settle.
    EXPECT_FALSE(a.isNull(0, "LoanID"));
    // Stored as recommended "Pending", no final status and no approvers.
    EXPECT_EQ(a.text(0, "AppStatus"), "Pending");
    EXPECT_EQ(a.text(0, "AppStatus2"), "");
    EXPECT_EQ(a.text(0, "ApprovedUser"), "");
    EXPECT_TRUE(a.isNull(0, "ApprovalDate"));
    EXPECT_TRUE(a.isNull(0, "ApprovalDate2"));
    // The creator and the creation time come from the signed-in user and the server clock, not
    // from the form, which holds neither.
    EXPECT_EQ(a.text(0, "UserID"), "M1");
    EXPECT_EQ(a.dateTime(0, "DateCreated"), QDateTime(QDate(2024, 6, 10), QTime(10, 30)));
    EXPECT_EQ(a.money(0, "LoanAmt").toDisplay(), "10,500.00");
    EXPECT_EQ(a.integer(0, "DragLoan"), 1);
    EXPECT_EQ(a.integer(0, "Opt3"), 1);
    // Opt1, ValuationDate and ForceSalesAmt are not among the fields of complete(). A missing
    // option is stored as 0, a missing date as null, and a missing amount reads as zero.
    EXPECT_EQ(a.integer(0, "Opt1"), 0);
    EXPECT_EQ(a.date(0, "TrxDate"), QDate(2024, 1, 2));
    EXPECT_TRUE(a.isNull(0, "ValuationDate"));
    EXPECT_TRUE(a.money(0, "ForceSalesAmt").isZero());
    EXPECT_EQ(a.text(0, "MRTA"), "TAN AH KOW / 150,000.00 / 1,234.50\r\n / 5.00 / 1.00\r\nLIM MEI /  / ");

    const Recordset l = OpenQuery("SELECT AppID, CustID, AppType, Relationship FROM AppMastLink");
    // The first save also links the customer to the application as its main applicant; the letter
    // of offer finds its people through this table.
    ASSERT_EQ(l.rowCount(), 1);
    EXPECT_EQ(l.text(0, "AppID"), "HQ#AP0001");
    EXPECT_EQ(l.text(0, "CustID"), "HQ0001");
    EXPECT_EQ(l.text(0, "AppType"), "Applicant");
    EXPECT_EQ(l.text(0, "Relationship"), "Main Applicant");

    const Recordset h = OpenQuery("SELECT AppSeq, TrxDate, AppDesc, UserID, DateCreated FROM AppHist WHERE AppID = 'HQ#AP0001' ORDER BY AppSeq");
    // Numbering runs over the lines kept: "valuation" is third in the grid but gets sequence 2,
    // because the line without a date is dropped first.
    ASSERT_EQ(h.rowCount(), 2);
    EXPECT_EQ(h.integer(1, "AppSeq"), 2);
    EXPECT_EQ(h.text(1, "AppDesc"), "valuation");
    EXPECT_EQ(h.text(1, "UserID"), "C2");
    // A line that brings its own stamp keeps it, and a line without one gets the server time of
    // the save.
    EXPECT_EQ(h.dateTime(0, "DateCreated"), QDateTime(QDate(2024, 1, 2), QTime(8, 15)));
    EXPECT_EQ(h.dateTime(1, "DateCreated"), QDateTime(QDate(2024, 6, 10), QTime(10, 30)));

    const Recordset m = OpenQuery("SELECT AppSeq, MRTAName, MRTASumInsured, MRTAPremium FROM MRTAMast ORDER BY AppSeq");
    // The nameless line leaves no gap here either: LIM MEI is number 2, and her empty amounts read
    // as zero.
    ASSERT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.text(1, "MRTAName"), "LIM MEI");
    EXPECT_EQ(m.integer(1, "AppSeq"), 2);
    EXPECT_EQ(m.money(0, "MRTASumInsured").toDisplay(), "150,000.00");
    EXPECT_TRUE(m.money(1, "MRTAPremium").isZero());
    // The counter row for the prefix HQ#AP holds the last number drawn, the 1 of HQ#AP0001.
    EXPECT_EQ(QueryValue("SELECT LoanNo FROM NumberMast WHERE CustID = 'HQ#AP'").toInt(), 1);
}

TEST_F(AppSaveTest, EditKeepsHistoryStampsAndOnceColumns)
{
    ApplicationSaveInput in;
    in.fields = complete();
    in.history = {{"02-01-2024", "received", "C1", ""}};
    ASSERT_TRUE(SaveApplicationRecord(in).ok);
    const QDateTime first(QDate(2024, 6, 10), QTime(10, 30));

    // Two days pass between the saves, so a creation stamp wrongly renewed by the edit would show
    // 12 June instead of 10 June.
    Db::setServerNowForTesting(QDateTime(QDate(2024, 6, 12), QTime(16, 0)));
    in.fields = complete();
    in.fields["AppID"] = "HQ#AP0001";
    in.fields["CustID"] = "HQ0004";      // never changes once stored
    in.fields["UserID"] = "X9";
    in.fields["ExpectRental"] = "1,500.00";
    in.fields["ApprovedUser"] = "S1";
    // The stored line as the grid shows it after the reload, and one line inserted above it.
    in.history = {{"01-01-2024", "enquiry", "M1", "12-06-2024 15:59:00"}, {"02-01-2024", "received", "C1", "10-06-2024 10:30:00"}};
    const ApplicationSaveOutcome out = SaveApplicationRecord(in);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_FALSE(out.created);
    const Recordset a = OpenQuery("SELECT * FROM AppMast");
    ASSERT_EQ(a.rowCount(), 1);
    EXPECT_EQ(a.money(0, "ExpectRental").toDisplay(), "1,500.00");
    EXPECT_EQ(a.text(0, "CustID"), "HQ0001");
    // The form sent X9 as the user, but the creator is written once and stays M1; the customer and
    // the creation time are held in the same way.
    EXPECT_EQ(a.text(0, "UserID"), "M1");
    EXPECT_EQ(a.dateTime(0, "DateCreated"), first);
    // Unlike a new application, an existing one takes the statuses and approval dates from its
    // form. The first save had blanked them, so these values come from the edit.
    EXPECT_EQ(a.text(0, "AppStatus2"), "Approved");
    EXPECT_EQ(a.dateTime(0, "ApprovalDate2"), QDateTime(QDate(2024, 6, 2), QTime(9, 0)));
    const Recordset h = OpenQuery("SELECT AppSeq, AppDesc, DateCreated FROM AppHist ORDER BY AppSeq");
    ASSERT_EQ(h.rowCount(), 2);
    // The inserted line moved "received" from sequence 1 to 2, yet it keeps its first stamp. The
    // stamp travels with the line through the grid, so sequence numbers can change without losing
    // it.
    EXPECT_EQ(h.text(1, "AppDesc"), "received");
    EXPECT_EQ(h.dateTime(1, "DateCreated"), first);
    EXPECT_EQ(h.dateTime(0, "DateCreated"), QDateTime(QDate(2024, 6, 12), QTime(15, 59)));
    // The applicant link is added with the new application; an edit must not add it a second time.
    EXPECT_EQ(count("SELECT COUNT(*) FROM AppMastLink"), 1);

    // An application that is not stored is not created by an update.
    in.fields["AppID"] = "HQ#AP0042";
    const ApplicationSaveOutcome missing = SaveApplicationRecord(in);
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error, "Application HQ#AP0042 not found");
    // History lines were part of the input, so a count of 0 shows that the refused update left no
    // rows under an ID that has no application.
    EXPECT_EQ(count("SELECT COUNT(*) FROM AppHist WHERE AppID = 'HQ#AP0042'"), 0);
}

TEST_F(AppSaveTest, MrtaSummary)
{
    // Amounts are formatted on the way in, parts are joined by " / " and lines by CR LF, with no
    // line end after the last.
    EXPECT_EQ(BuildMrtaSummary({{"A", "150000", "1234.5"}, {"B", "80000", "900"}}),
              "A / 150,000.00 / 1,234.50\r\nB / 80,000.00 / 900.00");
    EXPECT_EQ(BuildMrtaSummary({}), "");
    // One empty line still gives its separators, whereas no lines at all give an empty text.
    EXPECT_EQ(BuildMrtaSummary({{"", "", ""}}), " /  / ");
    QVector<MrtaLine> many;
    for (int i = 0; i < 12; ++i) many.push_back({QStringLiteral("INSURED PERSON %1").arg(i), "100,000.00", "1,000.00"});
    const QString all = BuildMrtaSummary(many);
    // Twelve lines would make 504 characters, and the summary is cut at 300. The first seven take
    // 42 each with their line ends, 294 together, so the eighth breaks off after six characters.
    EXPECT_EQ(all.size(), 300);
    EXPECT_TRUE(all.startsWith("INSURED PERSON 0 / 100,000.00 / 1,000.00\r\nINSURED PERSON 1"));
}

TEST_F(AppSaveTest, RefusedValuesWriteNothing)
{
    struct Case { const char* field; QString text; const char* error; };
    // MS has no format to check and fails on the column's length, one character over. The error
    // names the field so that the screen can go to it.
    const Case cases[] = {
        {"MS", QString(101, 'x'), "MS is too long: 101 characters, the database holds 100"},
        // A value the field's check refuses gets the field's message, not the column's.
        {"LoanAmt2", "12a", "Invalid Purchase Amount"},
        {"ValuationDate", "31-02-2024", "Invalid Date"},
    };
    for (const Case& c : cases) {
        ApplicationSaveInput in;
        in.fields = complete();
        in.fields[c.field] = c.text;
        const ApplicationSaveOutcome out = SaveApplicationRecord(in);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.error, c.error);
        EXPECT_EQ(out.field, c.field);
        EXPECT_EQ(out.appId, "");
    }
    ApplicationSaveInput longLine;
    longLine.fields = complete();
    longLine.history = {{"02-01-2024", QString(256, 'y'), "C1", ""}};
    EXPECT_EQ(SaveApplicationRecord(longLine).error, "AppDesc is too long: 256 characters, the database holds 255");
    EXPECT_EQ(count("SELECT COUNT(*) FROM AppMast"), 0);
    // A refused save must not use up a number either: the counter row is not even created.
    EXPECT_EQ(count("SELECT COUNT(*) FROM NumberMast WHERE CustID = 'HQ#AP'"), 0);
}

TEST_F(AppSaveTest, FailureAfterTheInsertRollsEverythingBack)
{
    ApplicationSaveInput in;
    in.fields = complete();
    in.history = {{"02-01-2024", "received", "C1", ""}};
    in.mrta = {{"TAN AH KOW", "1000", "10"}};
    // The last write of the save fails: the MRTA lines' table is away.
    Exec("ALTER TABLE MRTAMast RENAME TO MRTAMastAway");
    // The application, link and history come before the MRTA lines, so they have been written when
    // this save fails. An error here has to undo work already done, not just stop before it.
    const ApplicationSaveOutcome failed = SaveApplicationRecord(in);
    // The table is put back before the checks because the loop below counts its rows too, and the
    // next save needs it.
    Exec("ALTER TABLE MRTAMastAway RENAME TO MRTAMast");
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.error.isEmpty());
    EXPECT_EQ(failed.appId, "");
    for (const char* t : {"AppMast", "AppMastLink", "AppHist", "MRTAMast"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)), 0) << t;
    // The counter is undone together with the rows; if the number were drawn outside the
    // transaction, the retry would get HQ#AP0002.
    EXPECT_EQ(count("SELECT COUNT(*) FROM NumberMast WHERE CustID = 'HQ#AP'"), 0);
    // The next attempt is a new application again and draws the same number.
    const ApplicationSaveOutcome again = SaveApplicationRecord(in);
    ASSERT_TRUE(again.ok) << again.error.toStdString();
    EXPECT_EQ(again.appId, "HQ#AP0001");
    EXPECT_EQ(count("SELECT COUNT(*) FROM MRTAMast"), 1);
}

TEST_F(AppSaveTest, TwoWorkstationsNeverDrawOneCode)
{
    const int workers = 3, each = 10;
    QList<QProcess*> procs;
    // The processes are started in one loop and awaited in another, so that they run at the same
    // time and compete for the counter. Each gets the data source and its number of saves as
    // arguments.
    for (int i = 0; i < workers; ++i) {
        auto* p = new QProcess;
        p->start(QStringLiteral(APP_SAVE_WORKER), {DataSourceName, QString::number(each)});
        procs << p;
    }
    QStringList codes;
    for (auto* p : procs) {
        // Each process has up to two minutes; one that hit an error ends with code 1, and its
        // error text is shown with the failure.
        EXPECT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        codes << QString::fromLatin1(p->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        delete p;
    }
    EXPECT_EQ(codes.size(), workers * each);
    // The set drops duplicates, so equal sizes mean that no two of the 30 codes are the same. The
    // list alone would still count 30 if two workers had drawn one code.
    EXPECT_EQ(QSet<QString>(codes.begin(), codes.end()).size(), workers * each);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AppMast"), workers * each);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AppMastLink"), workers * each);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AppHist"), workers * each);
    // Thirty different codes ending at HQ#AP0030 leave no gap in the numbering. MAX compares texts
    // here, which works because the numbers are padded to four digits.
    EXPECT_EQ(QueryValue("SELECT MAX(AppID) FROM AppMast"), QStringLiteral("HQ#AP%1").arg(workers * each, 4, 10, QChar('0')));
}

TEST_F(AppSaveTest, PrintSettings)
{
    // The relationship is filler, since the expected letters differ by the role in AppType and by
    // the customer.
    auto link = [](const char* app, const char* cust, const char* role) {
        Exec("INSERT INTO AppMastLink (AppID, CustID, AppType, Relationship) VALUES (?, ?, ?, 'x')", {app, cust, role});
    };
    // The application form by the main applicant's language.
    struct Form { const char* cust; const char* file; };
    // Mandarin picks the second form. English, no language and a customer who does not exist get
    // the standard one, so an unknown customer does not stop the print.
    for (const Form& f : {Form{"HQ0002", "ApplicationForm2.rpt"}, Form{"HQ0003", "ApplicationForm.rpt"},
                          Form{"HQ0001", "ApplicationForm.rpt"}, Form{"HQ9999", "ApplicationForm.rpt"}}) {
        const ApplicationPrint p = ApplicationFormPrint("HQ#AP0001", f.cust);
        EXPECT_EQ(p.reportFile, QDir(ReportPath).filePath(f.file)) << f.cust;
        EXPECT_EQ(p.formula, "{AppMast.AppID} = 'HQ#AP0001'");
        EXPECT_EQ(p.parameters, QStringList({"", "", ""}));
    }
    // The language is compared with its capital: "mandarin" no longer counts as Mandarin, and the
    // standard form returns.
    Exec("UPDATE CustMast SET PreLanguage = 'mandarin' WHERE CustID = 'HQ0002'");
    EXPECT_TRUE(ApplicationFormPrint("HQ#AP0001", "HQ0002").reportFile.endsWith("/ApplicationForm.rpt"));

    // The letter of offer: a lone borrower; with a chargor; with guarantors; a link to a
    // customer that is gone.
    link("HQ#AP0001", "HQ0001", "Applicant");
    link("HQ#AP0002", "HQ0001", "Applicant");
    link("HQ#AP0002", "HQ0003", "Chargor");
    link("HQ#AP0003", "HQ0001", "Applicant");
    link("HQ#AP0003", "HQ0004", "Guarantor");
    link("HQ#AP0003", "HQ0002", "Guarantor");
    link("HQ#AP0004", "HQ0001", "Applicant");
    link("HQ#AP0004", "HQ0404", "Applicant");
    link("HQ#AP0004", "HQ0000", "Chargor");
    struct Letter { const char* app; QStringList params; };
    // Each parameter is a name, a value and "True", joined by semicolons. "N/A" means nobody has
    // the role, while an empty value means a link whose customer is gone, as for the chargor of
    // HQ#AP0004. "(AND OTHERS)" shows up where guarantors stand beside the borrower; a chargor
    // does not count, nor does an applicant missing from CustMast. HQ#AP0003 names LIM MEI
    // although RAJ KUMAR was linked first, so the order of linking does not decide.
    const Letter letters[] = {
        {"HQ#AP0001", {"Join;;True", "Chargor;N/A;True", "Guarantor;N/A;True"}},
        {"HQ#AP0002", {"Join;;True", "Chargor;ALI BIN ABU;True", "Guarantor;N/A;True"}},
        {"HQ#AP0003", {"Join;(AND OTHERS);True", "Chargor;N/A;True", "Guarantor;LIM MEI;True"}},
        {"HQ#AP0004", {"Join;;True", "Chargor;;True", "Guarantor;N/A;True"}},
    };
    for (const Letter& l : letters) {
        const ApplicationPrint p = LetterOfOfferPrint(l.app);
        EXPECT_EQ(p.parameters, l.params) << l.app;
        EXPECT_EQ(p.reportFile, QDir(ReportPath).filePath("LetterOffer.rpt"));
        EXPECT_EQ(p.formula, QStringLiteral("{AppMastLink.AppID} = '%1' AND {AppMastLink.AppType} <> 'Chargor'").arg(l.app));
    }
    // A quote in the ID is doubled, so the formula reads it as part of the text and not as its
    // end.
    EXPECT_EQ(LetterOfOfferPrint("HQ#AP0'1").formula, "{AppMastLink.AppID} = 'HQ#AP0''1' AND {AppMastLink.AppType} <> 'Chargor'");
}

// A rate above 100 % is a rate like any other: the calculator's instalments for it are saved.
TEST_F(AppSaveTest, ARateAbove100IsSaved)
{
    for (const char* rate : {"100.01", "900"}) {
        SCOPED_TRACE(rate);
        ApplicationSaveInput in;
        in.fields = complete();
        // The payments in complete() fit 12 %, and the save compares payments with the terms. They
        // are therefore calculated again for this rate from the same fields, then copied back.
        ApplicationTerms t;
        t.LoanAmt = in.fields["LoanAmt"];
        t.InsRate = QString::fromLatin1(rate);
        t.LoanTerm = in.fields["LoanTerm"];
        t.LoanTerm3 = in.fields["LoanTerm3"];
        t.NextDueDate = in.fields["NextDueDate"];
        t.LoanTypeID = in.fields["LoanTypeID"];
        t.DragLoan = in.fields["DragLoan"].toInt();
        ASSERT_TRUE(CalculateInstallment(t).done);
        in.fields["InsRate"] = t.InsRate;
        in.fields["InstallmentAmt"] = t.InstallmentAmt;
        in.fields["LastPayment"] = t.LastPayment;
        in.fields["LoanBal"] = t.LoanBal;
        const ApplicationSaveOutcome out = SaveApplicationRecord(in);
        ASSERT_TRUE(out.ok) << out.error.toStdString();
        // Reads by the ID just drawn, since each pass of the loop stores another application.
        EXPECT_EQ(QueryValue("SELECT InsRate FROM AppMast WHERE AppID = ?", {out.appId}).toDouble(), QString(rate).toDouble());
    }
}

TEST_F(AppSaveTest, TheSaveRefusesWhatTheFieldsWouldAndStoresNothing)
{
    // A second company with its own customer is needed for the access cases: one tries a foreign
    // company, the other a foreign customer under the user's own company.
    Exec("INSERT INTO CompMast (CompCode, CompDesc) VALUES ('BR', 'Branch')");
    Exec("INSERT INTO CustMast (CustID, CompCode, CustName) VALUES ('BR0001', 'BR', 'LIM AH MOI')");
    // change alters the input and user alters who is signed in or the language. user defaults to
    // doing nothing, so rows about a field alone can leave it out.
    struct Case {
        const char* what;
        std::function<void(ApplicationSaveInput&)> change;
        const char* message;
        const char* field;
        std::function<void()> user = [] {};
    };
    auto set = [](const char* field, const char* text) {
        // The inner function runs long after set() has returned, so it copies the two pointers;
        // they point to literals, which last as long as the program.
        return [=](ApplicationSaveInput& in) { in.fields[QString::fromLatin1(field)] = QString::fromUtf8(text); };
    };
    // The tally rows change one figure, or the term under unchanged figures: with a term of 6, the
    // payments for 12 months no longer fit. Errors in the two grids are reported under vsd for the
    // history and vsdd for the MRTA lines, not under a column name. The access rows need level 2,
    // because the level 3 user of the other tests reaches both companies.
    const Case cases[] = {
        {"negative loan amount", set("LoanAmt", "-5,000.00"), "Invalid Loan Amt", "LoanAmt"},
        {"negative property amount", set("LoanAmt2", "-1"), "Invalid Purchase Amount", "LoanAmt2"},
        {"negative MRTA finance", set("TopUpAmt", "-1"), "Invalid Depostit Amount", "TopUpAmt"},
        {"negative rate", set("InsRate", "-4"), "Invalid Interest Amount", "InsRate"},
        {"term of 0", set("LoanTerm", "0"), "Loan Term cannot in 0", "LoanTerm"},
        {"term not whole", set("LoanTerm", "2.5"), "Invalid Loan Term Value", "LoanTerm"},
        {"negative bullet term", set("LoanTerm3", "-1"), "Invalid Loan Bullet Term Value", "LoanTerm3"},
        {"bullet term beyond the term", set("LoanTerm3", "13"), "Bullet Term cannot more than Loan Term", "LoanTerm3"},
        {"instalment not the terms'", set("InstallmentAmt", "900.00"),
         "Installment Amount not tally with loan terms, please Cal. Payment", "InstallmentAmt"},
        {"last payment not the terms'", set("LastPayment", "1.00"),
         "Installment Amount not tally with loan terms, please Cal. Payment", "LastPayment"},
        {"balance not the terms'", set("LoanBal", "10,499.00"),
         "Installment Amount not tally with loan terms, please Cal. Payment", "LoanBal"},
        {"instalments of terms the screen never computed",
         [](ApplicationSaveInput& in) { in.fields["LoanTerm"] = in.fields["LoanTerm3"] = "6"; },
         "Installment Amount not tally with loan terms, please Cal. Payment", "InstallmentAmt"},
        {"application date before 1900", set("TrxDate", "01-01-1899"), "Invalid date, Please check", "TrxDate"},
        {"application date not a date", set("TrxDate", "31-02-2024"), "Invalid date, Please check", "TrxDate"},
        {"instalment date after 2100", set("NextDueDate", "15-06-2101"), "Invalid Date format", "NextDueDate"},
        {"valuation date after 2100", set("ValuationDate", "01-01-2200"), "Invalid Date", "ValuationDate"},
        {"negative rental", set("ExpectRental", "-1"), "Invalid amount", "ExpectRental"},
        {"negative area", set("BuiltUpArea", "-5"), "Invalid value", "BuiltUpArea"},
        {"negative collateral value", set("Memo4", "-1"), "Invalid Value", "Memo4"},
        {"history date after 2100", [](ApplicationSaveInput& in) { in.history = {{"01-01-2101", "x", "C1", ""}}; },
         "Invalid date, Please check", "vsd"},
        {"negative MRTA premium", [](ApplicationSaveInput& in) { in.mrta = {{"TAN AH KOW", "1000", "-10"}}; }, "Invalid Amount",
         "vsdd"},
        {"a company the user may not reach", [](ApplicationSaveInput&) {}, "You Cannot Access Company HQ", "CompCode",
         [] { CurrentUserLevel = 2; CurrentCompCode = "BR"; }},
        {"a customer of such a company", set("CustID", "BR0001"), "You Cannot Access Company BR", "CustID",
         [] { CurrentUserLevel = 2; }},
        {"in Chinese", set("InsRate", "-4"), "利息不正确利息，请检查", "InsRate", [] { SetLanguage(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ApplicationSaveInput in;
        in.fields = complete();
        c.change(in);
        c.user();
        const ApplicationSaveOutcome out = SaveApplicationRecord(in);
        // User, company and language go back to normal right after the save, before anything is
        // compared, so that the next row starts from the same state whatever this one changed.
        CurrentUserLevel = 3;
        CurrentCompCode = "HQ";
        SetLanguage(false);
        EXPECT_FALSE(out.ok);
        // refused marks a save turned down by a check, apart from ok, which is also false when the
        // database fails.
        EXPECT_TRUE(out.refused);
        EXPECT_EQ(out.error, QString::fromUtf8(c.message));
        EXPECT_EQ(out.field, QLatin1String(c.field));
        EXPECT_EQ(out.appId, "");
        for (const char* t : {"AppMast", "AppMastLink", "AppHist", "MRTAMast", "NumberMast"})
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)), 0) << t;
    }

    // A stored application is checked as well, and keeps what it holds.
    ApplicationSaveInput in;
    in.fields = complete();
    const ApplicationSaveOutcome saved = SaveApplicationRecord(in);
    ASSERT_TRUE(saved.ok) << saved.error.toStdString();
    in.fields["AppID"] = saved.appId;
    in.fields["InsRate"] = "-4";
    const ApplicationSaveOutcome edit = SaveApplicationRecord(in);
    EXPECT_TRUE(edit.refused);
    // A refused edit still returns its application's ID, whereas a refused new one returns an
    // empty ID because no number was drawn.
    EXPECT_EQ(edit.appId, saved.appId);
    EXPECT_EQ(QueryValue("SELECT InsRate FROM AppMast").toDouble(), 12.0);
    CurrentUserLevel = 2;
    CurrentCompCode = "BR";
    // The rate is valid again, so the user's company is the one thing left to refuse. Access is
    // checked on edits as well as on new applications.
    in.fields["InsRate"] = "12.00";
    EXPECT_EQ(SaveApplicationRecord(in).error, "You Cannot Access Company HQ");
    // The two saves that follow belong to HQ and would be refused for the BR user.
    CurrentUserLevel = 3;
    CurrentCompCode = "HQ";

    // Within a cent of the calculator passes, and a Personal Loan is held to its own rule.
    ApplicationSaveInput near;
    near.fields = complete();
    // One cent below the calculated 932.91, with the last payment left as it was; the tally check
    // allows this difference.
    near.fields["InstallmentAmt"] = "932.90";
    EXPECT_TRUE(SaveApplicationRecord(near).ok);
    ApplicationSaveInput personal;
    personal.fields = complete();
    // Flat interest on 1,000.00 is 120.00, so the balance is 1,120.00 and a twelfth 93.33; eleven
    // of them make 1,026.63 and leave 93.37. Judged by the Flexi rule, these payments would not
    // tally. The empty bullet term and instalment date are accepted here, and so is a loan that is
    // not the sum of the unchanged LoanAmt2 and TopUpAmt.
    for (const auto& [k, v] : {std::pair{"DragLoan", "0"}, {"LoanAmt", "1,000.00"}, {"LoanTerm3", ""}, {"NextDueDate", ""},
                               {"InstallmentAmt", "93.33"}, {"LastPayment", "93.37"}, {"LoanBal", "1,120.00"}})
        personal.fields[QString::fromLatin1(k)] = QString::fromLatin1(v);
    const ApplicationSaveOutcome p = SaveApplicationRecord(personal);
    EXPECT_TRUE(p.ok) << p.error.toStdString();
}
