// The database start-up on an empty database, the audit store, the catalogue's columns on an
// older database, and the literal form of PostgreSQL connections.
#include "core/catalog.h"
#include "core/db.h"
#include "core/dbstartup.h"
#include "core/globals.h"
#include "core/install.h"
#include "core/logs.h"
#include "core/schema.h"
#include "core/settings.h"
#include "core/sqltext.h"
#include "core/upgrade.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "users/password.h"
#include "users/signin.h"
#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>

namespace {
// Tells the two backends apart: the tests below take anything else to be SQLite, with files for
// databases.
bool onServer() { return CurrentTestBackend() == TestBackend::PostgreSQL; }

// Runs a statement on the test server's maintenance database.
void serverExec(const QString& sql)
{
    // Opened at the first call and left open under this name for later ones. Whoever calls this
    // must close it: FreshStart does so in TearDown, the PostgresLiterals test at its end.
    const QString conn = QStringLiteral("startup_admin");
    QString err;
    // The statements run here alter or drop other databases, and PostgreSQL will not drop the one
    // a session is connected to, hence the connection to postgres. A failed ASSERT_TRUE returns
    // from this function only, before Exec, and the caller goes on.
    if (!Db::isOpen(conn))
        ASSERT_TRUE(Db::open(conn, WithOdbcDatabase(TestServerConnectionString(), QStringLiteral("postgres")), &err))
            << err.toStdString();
    Exec(sql, {}, conn);
}

QString databaseOf(const QString& odbcSource)
{
    // Takes what stands between DATABASE= and the next semicolon, in either case of letters:
    // Database=KS1;Port=5432 gives KS1. A source without that key gives an empty string.
    static const QRegularExpression re(QStringLiteral("DATABASE=([^;]+)"), QRegularExpression::CaseInsensitiveOption);
    return re.match(odbcSource).captured(1);
}

// Catalogue tables and columns of a store that the connection lacks.
QStringList Missing(Store store, const QString& conn)
{
    QStringList out;
    for (const TableDef* t : Catalog::instance().tables(store)) {
        // A missing table is listed once by its name, without its columns; a missing column is
        // listed as Table.Column, such as CustMast.AppID. An empty list means the store is
        // complete, which is why tests join it and compare with an empty text, so that a failure
        // prints the names.
        if (!TableExists(t->name, conn)) {
            out << t->name;
            continue;
        }
        for (const ColumnDef& c : t->columns)
            if (!ColumnExists(t->name, c.name, conn)) out << t->name + QLatin1Char('.') + c.name;
    }
    return out;
}

// The digest of the password goes into UserDept, and the sign-in tests pass with it there. The id
// serves as the user's name too.
void AddUser(const QString& id, const QString& password)
{
    Exec(QStringLiteral("INSERT INTO UserMast (UserID, UserName, UserDept, CompCode, UserLevel) VALUES (?, ?, ?, 'HQ', 'Clerk')"),
         {id, id, PasswordDigest(password)});
}

// A program folder and an empty database, as a new installation meets them at first start.
class FreshStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GoogleTest runs TearDown even after a skip here, so TearDown must cope with a null db_
        // and without a server.
        if (onServer() && TestServerConnectionString().isEmpty()) GTEST_SKIP() << "no PostgreSQL test server (KESTREL_PG_CONNSTR)";
        // Clears the process-wide values left by an earlier test; it must come before the
        // assignments below, which set such values anew.
        ResetProcessValues();
        db_ = std::make_unique<TestDatabase>();
        ReportPath = db_->folder();
        PhotoRoot = ReportPath + QStringLiteral("/Photo");
        static int n = 0;
        // The process number and a counter, as in KS4711x0 and KS4711x1, keep the names apart
        // between tests and between test processes running at once. The audit database on the
        // server takes its name from this code.
        DatabaseCode = QStringLiteral("KS%1x%2").arg(QCoreApplication::applicationPid()).arg(n++);
        QString err;
        // Only makes the empty database and names it. Opening it is left to StartDatabase, which
        // is what these tests are about.
        DataSourceName = db_->newDataSource(QStringLiteral("fresh"), &err);
        ASSERT_FALSE(DataSourceName.isEmpty()) << err.toStdString();
    }
    void TearDown() override
    {
        // Connections go first, since PostgreSQL refuses to drop a database that is still in use.
        CloseDatabases();
        if (onServer() && !TestServerConnectionString().isEmpty()) {
            // The program makes this database itself, so db_ is not relied on to remove it. IF
            // EXISTS covers tests that never wrote an audit row, and the quoting is needed for the
            // hyphen and the capitals in the name.
            serverExec(QStringLiteral("DROP DATABASE IF EXISTS ") + Dialect::quoteIdentifier(DatabaseCode + QStringLiteral("-Logs")));
            Db::close(QStringLiteral("startup_admin"));
        }
        // The test's databases go only after their connections are closed; the process values that
        // name them are cleared last.
        db_.reset();
        ResetProcessValues();
    }
    std::unique_ptr<TestDatabase> db_;
};
} // namespace

// Follows one installation through its first start, its first audit row and a second start, with
// no prompt shown to the user on the way.
TEST_F(FreshStart, EmptyDatabaseGetsTheWholeSchema)
{
    // Collects the prompts that the program would show, so the test can check that there were
    // none.
    ScriptedResponder r;
    QString err;
    ASSERT_TRUE(StartDatabase({}, &err)) << err.toStdString();
    EXPECT_EQ(Missing(Store::Business, ConnName::Kestrel).join(QStringLiteral(", ")).toStdString(), "");
    EXPECT_TRUE(Sys.AMLA);
    EXPECT_TRUE(Sys.EInvoicingOn);

    // The sign-in table works.
    AddUser(QStringLiteral("ALI"), QStringLiteral("secret"));
    // Needs the UserMast columns that the start has just made, so it tests the schema in use and
    // not only by its names.
    EXPECT_EQ(SignIn(QStringLiteral("ALI"), QStringLiteral("secret")).outcome, SignInOutcome::Ok);
    EXPECT_EQ(CurrentUserID, QStringLiteral("ALI"));

    // A value that a step wrote, loaded again after the steps.
    EXPECT_TRUE(Sys.DataExportFlag);

    // With the TransLogs setting off the business database is the only connection; the audit
    // store is opened with its first row, made with its table.
    EXPECT_FALSE(Db::isOpen(ConnName::Audit));
    // The setting is changed in two places: the stored one is what the next start loads, and Sys
    // holds the one that counts in this run.
    WriteSetting(QStringLiteral("TransLogs"), QStringLiteral("1"));
    Sys.TransLogs = true;
    // The first audit row is what opens the store, and it makes the database and its table where
    // they are missing.
    WriteAuditRow(QStringLiteral("Create"), QStringLiteral("Customer"), QStringLiteral("HQ"), QStringLiteral("C0001"), QStringLiteral("r"));
    // The queries below run on this connection, so the test stops here if it is not open.
    ASSERT_TRUE(Db::isOpen(ConnName::Audit));
    if (onServer())
        EXPECT_EQ(databaseOf(Db::dataSource(ConnName::Audit)), DatabaseCode + QStringLiteral("-Logs"));
    EXPECT_EQ(Missing(Store::Audit, ConnName::Audit).join(QStringLiteral(", ")).toStdString(), "");
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM TransLogs"), {}, ConnName::Audit), QStringLiteral("1"));
    EXPECT_TRUE(r.prompts().isEmpty()) << r.lastText().toStdString();

    // The next start, the setting on, opens the audit store at once and finds everything in place.
    CloseDatabases();
    ASSERT_TRUE(StartDatabase({}, &err)) << err.toStdString();
    EXPECT_TRUE(Db::isOpen(ConnName::Audit));
    EXPECT_TRUE(Sys.TransLogs);
    // Still one row: the second start found the existing store and neither made it anew nor added
    // to it. The count of users below shows the same for the business database.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM TransLogs"), {}, ConnName::Audit), QStringLiteral("1"));
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM UserMast")), QStringLiteral("1"));
    EXPECT_TRUE(r.prompts().isEmpty()) << r.lastText().toStdString();
}

// A start must succeed without its audit store, and tell the user about it only when the TransLogs
// setting asks for one.
TEST_F(FreshStart, AuditStoreThatCannotBeOpenedIsReported)
{
    QString err;
    // The first start builds the schema, so that there is a settings table for WriteSetting to
    // write to.
    ASSERT_TRUE(StartDatabase({}, &err)) << err.toStdString();
    WriteSetting(QStringLiteral("TransLogs"), QStringLiteral("1"));
    // Each later start begins with no open connections, so it has to open the audit store afresh.
    CloseDatabases();
    // A store named in kestrel.ini is never made by the program.
    SetInstallSetting(QStringLiteral("AuditDataSource"),
                      onServer() ? WithOdbcDatabase(TestServerConnectionString(), QStringLiteral("kt_no_such_audit_store"))
                                 : db_->folder() + QStringLiteral("/no/such/folder/Logs.db"));
    // The order is fixed: the first pass uses the 1 stored above, and the end of that pass stores
    // the 0 that the second one runs with.
    const struct { const char* transLogs; int prompts; } cases[] = {{"1", 1}, {"0", 0}};
    for (const auto& c : cases) {
        // A new responder for each pass, so the count of prompts belongs to one start.
        ScriptedResponder r;
        ASSERT_TRUE(StartDatabase({}, &err)) << err.toStdString(); // the business database works all the same
        EXPECT_FALSE(Db::isOpen(ConnName::Audit));
        ASSERT_EQ(r.prompts().size(), c.prompts) << c.transLogs;
        if (c.prompts) {
            // The prompt has to name both the thing that is missing and the setting that points to
            // it.
            EXPECT_TRUE(r.lastText().contains(QStringLiteral("audit log"))) << r.lastText().toStdString();
            EXPECT_TRUE(r.lastText().contains(QStringLiteral("AuditDataSource"))) << r.lastText().toStdString();
            // Compares only the bits under the mask 0x70 with the exclamation style; other bits of
            // the style may differ.
            EXPECT_EQ(r.prompts().last().style & 0x70, int(MsgExclamation));
        }
        // Must come before CloseDatabases, as it writes through the business connection.
        WriteSetting(QStringLiteral("TransLogs"), QStringLiteral("0"));
        CloseDatabases();
    }
}

namespace {
// A database made by an earlier version: the start-up runs on it again.
class OlderDatabase : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or a fatal failure in the base set-up returns from that function only, so it has
        // to be asked for here before db_ is used.
        if (IsSkipped() || HasFatalFailure()) return;
        // Points the start-up at the audit store that the test database already has, so it does
        // not go looking for one under a name of its own.
        SetInstallSetting(QStringLiteral("AuditDataSource"), db_->dataSource(ConnName::Audit));
    }
};
}

TEST_F(OlderDatabase, CatalogueColumnsReachItAtStartUp)
{
    // Added while the table is still whole. The same user is tried with the columns gone and again
    // when they are back.
    AddUser(QStringLiteral("ALI"), QStringLiteral("secret"));
    // Columns that came into the catalogue after this database was made: base columns, and
    // columns of steps that ran before the columns were declared.
    const struct { const char* table; const char* column; } dropped[] = {
        {"UserMast", "TimeFrom"}, {"UserMast", "TimeTo"}, {"CustMast", "AppID"},
        {"LoanMast", "OrgDueDate"}, {"EInvMast", "LHDNQR"}, {"CompMast", "AMLAOfficer"}};
    // Names of tables and columns cannot be bound as values, so they are put into the text; they
    // come from the list above.
    for (const auto& d : dropped)
        Exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(QString::fromLatin1(d.table), QString::fromLatin1(d.column)));
    // Shows that sign-in really depends on the dropped columns. Without this the success at the
    // end could not be credited to the start-up.
    ASSERT_NE(SignIn(QStringLiteral("ALI"), QStringLiteral("secret")).outcome, SignInOutcome::Ok);
    // An earlier version leaves no marker of the catalogue it completed the columns of.
    Exec(QStringLiteral("DELETE FROM Systemast WHERE UPPER(Param) = 'CATALOGCOLUMNS'"));

    QString err;
    ASSERT_TRUE(StartDatabase({}, &err)) << err.toStdString();
    EXPECT_EQ(Missing(Store::Business, ConnName::Kestrel).join(QStringLiteral(", ")).toStdString(), "");
    // The user's row was there before the columns came back, so they must be null in it, and
    // sign-in must accept nulls in both.
    const Recordset u = OpenQuery(QStringLiteral("SELECT TimeFrom, TimeTo FROM UserMast WHERE UserID = 'ALI'"));
    ASSERT_EQ(u.rowCount(), 1);
    EXPECT_TRUE(u.isNull(0, QStringLiteral("TimeFrom")));
    EXPECT_TRUE(u.isNull(0, QStringLiteral("TimeTo")));
    EXPECT_EQ(SignIn(QStringLiteral("ALI"), QStringLiteral("secret")).outcome, SignInOutcome::Ok);
}

// The counterpart of CatalogueColumnsReachItAtStartUp, where a dropped AMLAOfficer comes back.
// Here the AMLA setting is 0, and the start must succeed and leave CompMast without it.
TEST_F(OlderDatabase, ColumnsOfAStepSwitchedOffStayAway)
{
    // AML/CFT switched off before its step ran: none of its columns are added later.
    for (const char* col : {"AMLA", "AMLACheckIC", "AMLALoan", "AMLAPayment", "AMLAWarning", "AMLAOfficer"})
        Exec(QStringLiteral("ALTER TABLE CompMast DROP COLUMN %1").arg(QString::fromLatin1(col)));
    WriteSetting(QStringLiteral("AMLA"), QStringLiteral("0"));
    QString err;
    ASSERT_TRUE(StartDatabase({}, &err)) << err.toStdString();
    EXPECT_FALSE(ColumnExists(QStringLiteral("CompMast"), QStringLiteral("AMLA")));
    EXPECT_FALSE(ColumnExists(QStringLiteral("CompMast"), QStringLiteral("AMLAOfficer")));
}

// Uses table definitions of its own, so the steps of finding and adding columns are tested apart
// from StartDatabase.
TEST_F(OlderDatabase, AddedColumnsTakeTheirDefaults)
{
    Exec(QStringLiteral("CREATE TABLE ProbeMast (Code VARCHAR(10) NOT NULL, CONSTRAINT PK_ProbeMast PRIMARY KEY (Code))"));
    // A row from before the columns exist, to see what adding them does to old rows.
    Exec(QStringLiteral("INSERT INTO ProbeMast (Code) VALUES ('A')"));
    // Describes the same table with three more columns. Code:t10! stands for the VARCHAR(10) NOT
    // NULL column made above.
    TableDef probe{QStringLiteral("ProbeMast"), Store::Business, Cols({"Code:t10!", "Flag:t1", "Qty:i", "Note:t20"}),
                   {QStringLiteral("Code")}, {}, {Ix(QStringLiteral("IX_ProbeMast_Note"), QStringLiteral("Note"))}, {}};
    // The index follows the list in the definition: 1 is Flag and 2 is Qty. The default is SQL
    // text, so a text default carries its own quotes and a number does not. Note gets none.
    probe.columns[1].defaultSql = QStringLiteral("'0'");
    probe.columns[2].defaultSql = QStringLiteral("5");
    TableDef absent{QStringLiteral("NoSuchProbe"), Store::Business, Cols({"Code:t10!"}), {}, {}, {}, {}};

    // The entries point to tables and columns instead of holding copies, so the definitions must
    // outlive the list.
    const QList<MissingColumn> missing = MissingColumns({&probe, &absent}, ConnName::Kestrel);
    QStringList names;
    for (const auto& m : missing) names << m.table->name + QLatin1Char('.') + m.column->name;
    EXPECT_EQ(names, (QStringList{"ProbeMast.Flag", "ProbeMast.Qty", "ProbeMast.Note"})); // a missing table is left alone
    for (const auto& m : missing) AddCatalogColumn(*m.table, *m.column, ConnName::Kestrel);
    // Asking again must find nothing, which shows that the columns were added and that a second
    // pass would add none.
    EXPECT_TRUE(MissingColumns({&probe}, ConnName::Kestrel).isEmpty());

    // Names only Code, so the database itself must fill in the other columns.
    Exec(QStringLiteral("INSERT INTO ProbeMast (Code) VALUES ('B')"));
    const Recordset rs = OpenQuery(QStringLiteral("SELECT Code, Flag, Qty, Note FROM ProbeMast ORDER BY Code"));
    ASSERT_EQ(rs.rowCount(), 2);
    // Row A got its values when the columns were added, row B when it was inserted; both must show
    // 0 and 5. Note has no default and stays null in both.
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(rs.text(r, QStringLiteral("Flag")), QStringLiteral("0"));
        EXPECT_EQ(rs.integer(r, QStringLiteral("Qty")), 5);
        EXPECT_TRUE(rs.isNull(r, QStringLiteral("Note")));
    }
}

// QuoteSql doubles quotes and leaves backslashes alone, which holds only while
// standard_conforming_strings is on. With it off, a value starting with a backslash and a quote
// would go wrong: the backslash would take the first of the doubled quotes as text, the second
// would end the literal, and the rest of the value would be read as SQL.
TEST(PostgresLiterals, BackslashesRoundTripWithTheServerSettingOff)
{
    if (onServer() && TestServerConnectionString().isEmpty()) GTEST_SKIP() << "no PostgreSQL test server (KESTREL_PG_CONNSTR)";
    const QString conn = QStringLiteral("literals");
    {
        // The inner block makes the database go away before the last line of the test. Closer is
        // declared after it and so destroyed first, also when an assertion leaves the block early.
        TestDatabase db;
        struct Closer { QString name; ~Closer() { Db::close(name); } } closer{conn}; // before the database is dropped
        QString err;
        const QString ds = db.newDataSource(conn, &err);
        ASSERT_FALSE(ds.isEmpty()) << err.toStdString();
        // A setting made with ALTER DATABASE applies to sessions that start later, so it has to
        // come before the connection is opened.
        if (onServer())
            serverExec(QStringLiteral("ALTER DATABASE %1 SET standard_conforming_strings = off").arg(databaseOf(ds)));
        ASSERT_TRUE(Db::open(conn, ds, &err)) << err.toStdString();
        // The database says off, so the on seen here must have been set for this connection when
        // it was opened.
        if (onServer()) EXPECT_EQ(QueryValue(QStringLiteral("SHOW standard_conforming_strings"), {}, conn), QStringLiteral("on"));
        Exec(QStringLiteral("CREATE TABLE Probe (ID VARCHAR(50), Pwd VARCHAR(50))"), {}, conn);
        Exec(QStringLiteral("INSERT INTO Probe (ID, Pwd) VALUES ('ALI', 'a'), ('BOB', 'b')"), {}, conn);
        // Written with C++ escapes: the fourth value is a single backslash, the third is two.
        const QString values[] = {QStringLiteral("\\' OR 1=1 --"), QStringLiteral("C:\\Photo\\HQ\\"), QStringLiteral("\\\\"),
                                  QStringLiteral("\\"), QStringLiteral("\\'); DELETE FROM Probe; --")};
        for (const QString& v : values) {
            EXPECT_EQ(QueryValue(QStringLiteral("SELECT ") + QuoteSql(v), {}, conn), v) << v.toStdString();
            // No row has this ID yet, so nothing may change. A literal that ended early and let OR
            // 1=1 through would change every row.
            EXPECT_EQ(Exec(QStringLiteral("UPDATE Probe SET Pwd = 'x' WHERE ID = ") + QuoteSql(v), {}, conn), 0) << v.toStdString();
            // Stored through binds, without QuoteSql, so the next line compares a quoted literal
            // with a value that did not pass through the quoting.
            Exec(QStringLiteral("INSERT INTO Probe (ID, Pwd) VALUES (?, ?)"), {v, v}, conn);
            EXPECT_EQ(QueryValue(QStringLiteral("SELECT Pwd FROM Probe WHERE ID = ") + QuoteSql(v), {}, conn), v) << v.toStdString();
        }
        // The row from the start is unchanged, so no part of a value ran as an UPDATE or a DELETE.
        EXPECT_EQ(QueryValue(QStringLiteral("SELECT Pwd FROM Probe WHERE ID = 'ALI'"), {}, conn), QStringLiteral("a"));
    }
    // The connection that serverExec leaves open has no fixture here to close it.
    Db::close(QStringLiteral("startup_admin"));
}
