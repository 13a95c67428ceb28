/*
 * Drives e-invoices from stored SQL through retrieval, submission, cancellation and status queries
 * against the local server, then compares the requests sent, the grid rows and the EInvMast
 * records. The fixture stores the statements and settings, retrieve fills rows_, tick chooses
 * documents, and SubmitEInvoices or GetEInvStatus writes its results back into the same rows. Much
 * of it concerns the mark SendState = 'Unknown', which is set before a document is sent and stays
 * until its outcome is known. Two further tests check the price and reply helpers without a
 * database.
 */
#include "fixture.h"
#include "core/logs.h"
#include "einvoice/einvdoc.h"
#include "einvoice/einvexport.h"
#include "einvoice/seller.h"
#include <QFile>
#include <QJsonArray>

namespace {
// Takes one logged request of the test server, whose body is kept there as text, and parses it
// again. It suits requests that hold valid JSON.
EInvJson body(const QJsonValue& request)
{
    return EInvJson::parse(request.toObject().value(QStringLiteral("body")).toString().toStdString());
}
// Lists the keys in iteration order. The tests compare this with the order the service expects,
// which is not alphabetical, so EInvJson has to keep the order of insertion.
std::vector<std::string> keys(const EInvJson& o)
{
    std::vector<std::string> out;
    for (auto it = o.begin(); it != o.end(); ++it) out.push_back(it.key());
    return out;
}
// One row of the stored statement's result.
QString line(const char* id, int seq, const char* desc, const char* amount, int qty, const char* tin)
{
    // Chained arg calls fill the lowest marker left, so their order must follow the numbers: id,
    // seq, description with amount, quantity, tin. The amount goes in unquoted as an SQL number,
    // so it cannot hold a thousands comma. @FromDate and @CompCode stay in the text for the
    // retrieval to supply.
    return QStringLiteral("SELECT '%1' AS eInvID, %2 AS SeqNo, @FromDate AS TrxDate, 'C1' AS CustID, 'ALI' AS CustName, "
                          "@CompCode AS CompCode, 'L1' AS LoanID, 1 AS SchID, 'Payment' AS InvType, '06' AS TaxType, "
                          "'%3' AS InvDesc, %4 AS InvAmt, %5 AS Qty, '%6' AS tin, '800101145555' AS CustTypeID, "
                          "'NRIC' AS CustType, '+60123456789' AS Phone, 'ali@x.my' AS Email, 'No 5' AS Address, "
                          "'10000' AS Postcode, 'George Town' AS City, '07' AS State, 'MYS' AS Country")
        .arg(QString::fromLatin1(id)).arg(seq).arg(QString::fromLatin1(desc), QString::fromLatin1(amount)).arg(qty)
        .arg(QString::fromLatin1(tin));
}
}

class ExportTest : public EInvTest {
protected:
    void SetUp() override
    {
        EInvTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        QString err;
        // The central store is opened here just to plant the statements. It is closed again below,
        // and what remains for the code under test is the CentralDataSource setting.
        ASSERT_TRUE(db_->open(ConnName::Central, Store::Central, true, &err)) << err.toStdString();
        // Five lines make four documents, one for each route. P1 has a tin and adds up to 150.00,
        // so it is an invoice; P2 is negative and becomes a credit note; P3 has no tin and goes to
        // the consolidated service; P4 is a refund whose original has no uuid, so it cannot be
        // sent.
        const QString all = line("P1", 1, "Interest", "100.50", 1, "IG1") + QStringLiteral(" UNION ALL ")
                            + line("P1", 2, "Fee", "49.50", 3, "IG1") + QStringLiteral(" UNION ALL ")
                            + line("P2", 1, "Refund", "-150.00", 1, "IG1") + QStringLiteral(" UNION ALL ")
                            + line("P3", 1, "Walk-in", "20.00", 1, "") + QStringLiteral(" UNION ALL ")
                            + line("P4", 1, "Refund", "-5.00", 1, "");
        auto store = [](const QString& sid, const QString& sql) {
            Exec(QStringLiteral("INSERT INTO DataExport (SID, SQLStatement) VALUES (?, ?)"), {sid, sql}, ConnName::Central);
        };
        store(QStringLiteral("QVX-All"), all);
        store(QStringLiteral("QVX-Cancel"), all);
        // These two statements must be refused. The first writes openly, while the second begins
        // with a harmless SELECT and hides the DELETE behind a semicolon, so looking at the first
        // word would not be enough.
        store(QStringLiteral("QVX-Individual"), QStringLiteral("DELETE FROM EInvMast"));
        store(QStringLiteral("QVX-Consolidated"), QStringLiteral("SELECT 1 AS eInvID; DELETE FROM EInvMast"));
        SetInstallSetting(QStringLiteral("CentralDataSource"), db_->dataSource(ConnName::Central));
        Db::close(ConnName::Central);

        addCompany(QStringLiteral("HQ"), QStringLiteral("inter-id"), QStringLiteral("inter-secret"));
        Exec(QStringLiteral("INSERT INTO ECustMast (CustID, TIN, CustTypeID, CustType, MISCCode, CustName, Phone, Email, "
                            "Postcode, City, State, Country, Address) VALUES ('HQ', 'C999', '1234-K', 'BRN', '64920', "
                            "'HQ Credit', '+6041234', 'hq@x.my', '10000', 'George Town', '07', 'MYS', 'Lebuh 1')"));
        // A credit note needs the uuid of the invoice it corrects. P2 leads to P0, which gets a
        // record with a uuid below; P4 leads to P9, which has no record at all.
        Exec(QStringLiteral("INSERT INTO PaymentMast (PayID, OldPayID) VALUES ('P2', 'P0')"));
        Exec(QStringLiteral("INSERT INTO PaymentMast (PayID, OldPayID) VALUES ('P4', 'P9')"));
        Exec(QStringLiteral("INSERT INTO EInvMast (eInvID, SeqNo, uuid) VALUES ('P0', 1, 'OLD-UUID-0')"));
        // The first element names std::pair because the element type of the list is deduced from
        // it; the plain braces after it could not supply one.
        for (auto [k, p] : {std::pair{"GetEInvAPIInv", "/inter/invoice"}, {"GetEInvAPICN", "/inter/creditnote"},
                            {"GetEInvAPIConsolidated", "/inter/consolidated"}, {"GetEInvAPICancel", "/inter/cancel/"},
                            {"GetEInvAPIStatus", "/inter/status"}})
            WriteSetting(QString::fromLatin1(k), server().url(QString::fromLatin1(p)));
        // The addresses must be written before this call, since it copies the settings into the
        // context. The supplier block needs the company and its ECustMast row, and fetching it
        // also fills the token, which is requested from the server.
        LoadExportSettings(ctx_);
        ctx_.sendType = QStringLiteral("Submit");
        ctx_.supplierBlock = GetSupplierBlockAndToken(QStringLiteral("HQ"), ctx_.token);
        ASSERT_FALSE(ctx_.supplierBlock.isEmpty());
    }
    // Retrieves March 2024 for HQ into rows_. Pointers obtained from row() before this call should
    // not be used after it, because the vector may have been reallocated.
    bool retrieve(const QString& sendType = QStringLiteral("Submit"), const QString& method = QStringLiteral("All"), QString* err = nullptr)
    {
        RetrieveRequest r{QDate(2024, 3, 1), QDate(2024, 3, 31), QStringLiteral("HQ"), sendType, method};
        QString e;
        const bool ok = RetrieveEInvoices(r, rows_, &e);
        if (err) *err = e;
        return ok;
    }
    // Finds a row by document and line number, both compared as text. A missing row is reported as
    // a non-fatal failure and the first row is returned so that the caller can go on, which means
    // the grid must not be empty.
    ExportRow* row(const char* id, int seq = 1)
    {
        for (auto& r : rows_)
            if (r.cell(EInvCol::ID) == QLatin1String(id) && r.cell(EInvCol::SeqNo) == QString::number(seq)) return &r;
        ADD_FAILURE() << "no row " << id;
        return &rows_[0];
    }
    // Clears the earlier ticks, then ticks whole documents, so P1 gets both its lines. The order
    // of the ids has no effect on the run, which follows the order of the grid.
    void tick(std::initializer_list<const char*> ids)
    {
        for (auto& r : rows_) r.ticked = false;
        for (const char* id : ids)
            for (auto& r : rows_)
                if (r.cell(EInvCol::ID) == QLatin1String(id)) r.ticked = true;
    }
    // Every later change of a uuid in EInvMast fails.
    static void failUuidUpdates()
    {
        // The trigger fires on updates that name the uuid column, not on inserts. The mark written
        // before sending therefore still succeeds and the failure strikes later, when the uuid is
        // to be recorded. PostgreSQL needs a separate function for this, while SQLite holds the
        // abort in the trigger itself.
        if (Db::kind() == DbKind::PostgreSQL) {
            Exec(QStringLiteral("CREATE FUNCTION kt_fail_uuid() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'injected failure'; END $$ LANGUAGE plpgsql"));
            Exec(QStringLiteral("CREATE TRIGGER kt_fail_uuid BEFORE UPDATE OF uuid ON EInvMast FOR EACH ROW EXECUTE FUNCTION kt_fail_uuid()"));
        } else {
            Exec(QStringLiteral("CREATE TRIGGER kt_fail_uuid BEFORE UPDATE OF uuid ON EInvMast BEGIN SELECT RAISE(ABORT, 'injected failure'); END"));
        }
    }
    // A row of the grid as a retrieval gives it.
    static ExportRow gridRow(const char* id, int seq, const char* amount, int qty, const char* tin = "IG1")
    {
        // Builds a ticked row without any statement or database, so a test can use amounts such as
        // 1,000.00. The uuid cell stays empty, because a filled one would count as already
        // submitted.
        ExportRow r;
        r.cells[EInvCol::ID] = QString::fromLatin1(id);
        r.cells[EInvCol::SeqNo] = QString::number(seq);
        r.cells[EInvCol::Date] = QStringLiteral("05-03-2024");
        r.cells[EInvCol::Company] = QStringLiteral("HQ");
        r.cells[EInvCol::TaxCode] = QStringLiteral("06");
        r.cells[EInvCol::Desc] = QStringLiteral("Line %1").arg(seq);
        r.cells[EInvCol::Amount] = QString::fromLatin1(amount);
        r.cells[EInvCol::Qty] = QString::number(qty);
        r.cells[EInvCol::Tin] = QString::fromLatin1(tin);
        // The original's id and uuid are filled in whatever the sign, so a negative document made
        // of these rows can go out as a credit note.
        r.cells[EInvCol::OldID] = QStringLiteral("P0");
        r.cells[EInvCol::OldUuid] = QStringLiteral("OLD-UUID-0");
        r.ticked = true;
        return r;
    }
    static QString dayLog()
    {
        // A log that cannot be opened reads as empty text. A check that something is absent
        // therefore means little unless another check has shown that the log was written.
        QFile f(DayLogPath(QDate::currentDate()));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // The settings, token and supplier block of a run. Tests may change a field between runs, such
    // as sendType for a cancellation or one URL for an unreachable service.
    ExportContext ctx_;
    // Serves as both input and output of a run: ticks choose the lines, and uuid, status, message
    // and shade come back in the same rows. What one run leaves here is seen by the next unless
    // the grid is retrieved again.
    QVector<ExportRow> rows_;
};

TEST_F(ExportTest, RetrievalListsTheStoredStatementsRowsWithTheirRecords)
{
    ASSERT_TRUE(retrieve());
    ASSERT_EQ(rows_.size(), 5);
    EXPECT_EQ(row("P1", 2)->cell(EInvCol::Amount), QStringLiteral("49.50"));
    EXPECT_EQ(row("P1", 2)->cell(EInvCol::Company), QStringLiteral("HQ"));
    EXPECT_EQ(row("P2")->cell(EInvCol::OldID), QStringLiteral("P0"));
    EXPECT_EQ(row("P2")->cell(EInvCol::OldUuid), QStringLiteral("OLD-UUID-0"));
    // The argument of canTick is false for submitting and true for cancelling. P2 can be submitted
    // because its original's uuid was found, although P2 itself has none yet.
    EXPECT_TRUE(row("P2")->canTick(false));
    EXPECT_EQ(row("P4")->cell(EInvCol::OldID), QStringLiteral("P9"));
    EXPECT_FALSE(row("P4")->canTick(false)) << "a credit note without its original uuid";
    EXPECT_FALSE(row("P1")->canTick(true)) << "nothing to cancel yet";
}

TEST_F(ExportTest, StoredStatementsThatWriteAreRefused)
{
    for (const char* method : {"Individual", "Consolidated"}) {
        QString err;
        EXPECT_FALSE(retrieve(QStringLiteral("Submit"), QString::fromLatin1(method), &err)) << method;
        EXPECT_TRUE(err.contains(QStringLiteral("may only read"))) << err.toStdString();
    }
    // The one record is P0 from the fixture, so neither refused statement deleted anything.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM EInvMast")), QStringLiteral("1"));
    // PostgreSQL allows a DELETE inside a WITH clause, so a statement can write although it ends
    // in a SELECT. SQLite takes this as a syntax error. Both have to surface as DbError.
    EXPECT_THROW(RunReadOnlyQuery(QStringLiteral("WITH x AS (DELETE FROM EInvMast RETURNING *) SELECT * FROM x")), DbError);
    EXPECT_EQ(RunReadOnlyQuery(QStringLiteral("SELECT uuid FROM EInvMast")).rowCount(), 1);
    // The connection writes again afterwards.
    Exec(QStringLiteral("INSERT INTO EInvMast (eInvID, SeqNo) VALUES ('Z', 1)"));
}

TEST_F(ExportTest, EachDocumentGoesOnceWithAllItsLinesAndItsTotal)
{
    ASSERT_TRUE(retrieve());
    tick({"P1", "P2", "P3", "P4"});
    RunCounts counts;
    QString err;
    ASSERT_TRUE(SubmitEInvoices(ctx_, rows_, counts, &err)) << err.toStdString();
    // Counts are lines, not documents: two for P1 and one each for P2 and P3. The call still
    // returns true, since the line of P4 that cannot be sent does not stop the run.
    EXPECT_EQ(counts.succeeded, 4);
    EXPECT_EQ(counts.failed, 1) << "P4 has no original uuid";
    EXPECT_EQ(RunCountsText(counts), QStringLiteral("4 row(s) succeeded, 1 failed"));

    const QJsonArray inv = server().requestsTo(QStringLiteral("/inter/invoice"));
    ASSERT_EQ(inv.size(), 1) << "one document for the two lines of P1";
    const EInvJson d = body(inv[0])["documents"][0];
    EXPECT_EQ(keys(d), (std::vector<std::string>{"document_number", "document_currency", "supplier", "customer", "tax",
                                                 "total_tax_exclusive", "total_tax_inclusive", "total_payable", "items"}));
    EXPECT_EQ(d["document_number"], "P1");
    EXPECT_EQ(d["supplier"]["tin"], "C999");
    EXPECT_EQ(d["customer"]["tin"], "IG1");
    EXPECT_EQ(keys(d["customer"]), (std::vector<std::string>{"tin", "identity_number", "identity_type", "bank_account", "sst",
                                                            "registration_name", "telephone", "email", "address"}));
    // 100.50 and 49.50 add up to 150, which is written without decimals. The second item keeps its
    // quantity of 3 because 49.50 divides evenly into 16.50, written as 16.5.
    EXPECT_EQ(d["total_payable"].dump(), "150");
    ASSERT_EQ(d["items"].size(), 2u);
    EXPECT_EQ(d["items"][1].dump(), "{\"id\":\"2\",\"quantity\":3,\"total_amount_excluding_tax\":49.5,\"classification_code\":\"016\","
                                    "\"description\":\"Fee\",\"unit_price\":16.5,\"tax\":{\"tax_amount\":0,\"percent\":0,\"category\":\"06\"}}");
    // Parsing would drop the spacing, so this looks at the raw text, where some colons are
    // followed by a space and others are not.
    EXPECT_TRUE(inv[0].toObject().value(QStringLiteral("body")).toString().startsWith(
        QStringLiteral("{\"documents\":[{\"document_number\": \"P1\",\"document_currency\": \"MYR\",\"supplier\": ")));

    const QJsonArray cn = server().requestsTo(QStringLiteral("/inter/creditnote"));
    ASSERT_EQ(cn.size(), 1);
    const EInvJson c = body(cn[0])["documents"][0];
    // The reference to the original invoice has to be the third key, between the currency and the
    // supplier. The amounts of a credit note go out positive, so the line of -150.00 is sent as
    // 150.
    EXPECT_EQ(keys(c)[2], "e_invoice_references");
    EXPECT_EQ(c["e_invoice_references"].dump(), "[{\"reference_number\":\"P0\",\"uuid\":\"OLD-UUID-0\"}]");
    EXPECT_EQ(c["total_tax_exclusive"].dump(), "150");
    EXPECT_EQ(c["items"][0]["unit_price"].dump(), "150");

    const QJsonArray co = server().requestsTo(QStringLiteral("/inter/consolidated"));
    ASSERT_EQ(co.size(), 1);
    const EInvJson k = body(co[0])["documents"][0];
    // A consolidated document names no customer, and its item carries the document number P3 as
    // description in place of the line's own text, Walk-in.
    EXPECT_FALSE(k.contains("customer"));
    EXPECT_EQ(k["items"][0]["classification_code"], "004");
    EXPECT_EQ(k["items"][0]["description"], "P3");

    EXPECT_EQ(row("P1", 1)->cell(EInvCol::Uuid), row("P1", 2)->cell(EInvCol::Uuid));
    EXPECT_EQ(row("P1", 1)->shade, RowShade::Sent);
    EXPECT_EQ(row("P4")->shade, RowShade::Failed);
    const Recordset m = OpenQuery(QStringLiteral("SELECT eInvID, SeqNo, InvAmt, InvQty, uuid, InvStatus FROM EInvMast "
                                                 "WHERE eInvID <> 'P0' ORDER BY eInvID, SeqNo"));
    ASSERT_EQ(m.rowCount(), 4);
    EXPECT_EQ(m.text(1, QStringLiteral("SeqNo")), QStringLiteral("2"));
    EXPECT_EQ(m.money(1, QStringLiteral("InvAmt")), Money::fromCents(4950));
    EXPECT_EQ(m.money(2, QStringLiteral("InvAmt")), Money::fromCents(-15000));
    EXPECT_EQ(m.text(0, QStringLiteral("uuid")), row("P1")->cell(EInvCol::Uuid));

    // A submitted document is refused when ticked again, and nothing is sent.
    server().reset();
    // The five rows are still ticked from the first run. Four are refused because they have a uuid
    // and P4 for the same reason as before, which makes five failures without a request.
    RunCounts again;
    ASSERT_TRUE(SubmitEInvoices(ctx_, rows_, again, &err));
    EXPECT_EQ(again.succeeded, 0);
    EXPECT_EQ(again.failed, 5);
    EXPECT_TRUE(server().requests().isEmpty());
    EXPECT_TRUE(row("P1")->cell(EInvCol::Msg).startsWith(QStringLiteral("Already submitted")));
    // ... also after a new retrieval, where it shows its uuid.
    ASSERT_TRUE(retrieve());
    // The uuid now comes from EInvMast and not from the earlier run's cells, and both lines of P1
    // show the same one.
    EXPECT_EQ(row("P1", 2)->cell(EInvCol::Uuid), m.text(0, QStringLiteral("uuid")));
    EXPECT_FALSE(row("P1")->canTick(false));
}

TEST_F(ExportTest, FailureRepliesLeaveTheRecordAloneAndTheRunGoesOn)
{
    // Retrieved once for the whole loop, so each case has to undo what it left in the table and in
    // the grid before the next begins.
    ASSERT_TRUE(retrieve());
    const struct {
        int status;
        const char* body;
        bool refusal;   // the service said it took nothing: the document's mark goes
    } replies[] = {{400, "{\"message\": \"Invalid document\"}", true}, {200, "", false}, {200, "<html>busy</html>", false},
                   {200, "{\"uuid\": \"AB CD\"}", false}, {200, "{\"uuid\": null}", false},
                   {500, "{\"error\": {\"uuid\": \"X\"}}", false}};
    for (const auto& r : replies) {
        SCOPED_TRACE(r.body);
        server().reset();
        // Only the invoice address is scripted, so P3 goes to the consolidated address and
        // succeeds. This gives two failed lines for P1 and one success in each case, whatever the
        // reply to P1 was.
        server().script(QStringLiteral("/inter/invoice"), {answer(r.status, QString::fromLatin1(r.body))});
        tick({"P1", "P3"});
        RunCounts counts;
        QString err;
        ASSERT_TRUE(SubmitEInvoices(ctx_, rows_, counts, &err));
        EXPECT_EQ(counts.failed, 2);
        EXPECT_EQ(counts.succeeded, 1) << "the next document is still sent";
        EXPECT_EQ(row("P1")->shade, RowShade::Failed);
        // A uuid is taken only from a successful reply and only if it is well formed: one with a
        // space, a null, and one nested in an error reply all leave the cell empty.
        EXPECT_TRUE(row("P1")->cell(EInvCol::Uuid).isEmpty());
        EXPECT_EQ(row("P1", 2)->cell(EInvCol::Msg), QString::fromLatin1(r.body));
        // Any reply but a refusal may follow a document taken: its lines stay marked, outcome unknown.
        EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM EInvMast WHERE eInvID = 'P1'")),
                  r.refusal ? QStringLiteral("0") : QStringLiteral("2"));
        EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM EInvMast WHERE eInvID = 'P1' AND SendState = 'Unknown' AND uuid IS NULL")),
                  r.refusal ? QStringLiteral("0") : QStringLiteral("2"));
        // P3 went through: take it back out for the next case.
        Exec(QStringLiteral("DELETE FROM EInvMast WHERE eInvID IN ('P1', 'P3')"));
        // The grid is not retrieved again, so the uuid has to leave the cell as well as the table,
        // or P3 would be refused as already submitted. The mark of P1 has to go too, because a
        // marked document is searched for before it is sent.
        row("P3")->cells[EInvCol::Uuid].clear();
    }
    // A long uuid is read whole.
    server().reset();
    const QString longUuid = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    server().script(QStringLiteral("/inter/invoice"), {answer(200, QStringLiteral("{\"status\": \"ok\", \"uuid\":\"%1\"}").arg(longUuid))});
    tick({"P1"});
    RunCounts counts;
    ASSERT_TRUE(SubmitEInvoices(ctx_, rows_, counts, nullptr));
    EXPECT_EQ(row("P1")->cell(EInvCol::Uuid), longUuid);
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT uuid FROM EInvMast WHERE eInvID = 'P1' AND SeqNo = 2")), longUuid);
}

TEST_F(ExportTest, AnUnreachableServiceStopsTheRun)
{
    ASSERT_TRUE(retrieve());
    // Nothing is expected to listen on this port, so the connection fails at once and no reply of
    // any kind arrives.
    ctx_.creditNoteUrl = QStringLiteral("https://127.0.0.1:1/none");
    tick({"P3", "P1", "P2"});
    RunCounts counts;
    QString err;
    // A failure reply lets the run go on and return true; no reply at all ends it with false. In
    // grid order P1 goes first with its two lines, P2 then fails to connect, and P3 is never
    // reached, whatever the order of the ticks.
    EXPECT_FALSE(SubmitEInvoices(ctx_, rows_, counts, &err));
    EXPECT_FALSE(err.isEmpty());
    EXPECT_EQ(counts.succeeded, 2) << "P1 went before";
    EXPECT_FALSE(row("P1")->cell(EInvCol::Uuid).isEmpty());
    EXPECT_TRUE(server().requestsTo(QStringLiteral("/inter/consolidated")).isEmpty()) << "rows after the failure are not sent";
}

TEST_F(ExportTest, AGoodSubmissionWhoseRecordFailsKeepsItsUuid)
{
    ASSERT_TRUE(retrieve());
    // Installed after the retrieval and before the run, so that P3 is marked and sent normally and
    // just the storing of its uuid fails.
    failUuidUpdates();
    tick({"P3"});
    RunCounts counts;
    ASSERT_TRUE(SubmitEInvoices(ctx_, rows_, counts, nullptr));
    EXPECT_EQ(counts.succeeded, 1);
    // The same line counts as both succeeded and not recorded, because the service did take the
    // document. Its uuid survives in the grid and in the day log, from where it can still be
    // recovered.
    EXPECT_EQ(counts.notRecorded, 1);
    const QString uuid = row("P3")->cell(EInvCol::Uuid);
    ASSERT_FALSE(uuid.isEmpty());
    EXPECT_EQ(row("P3")->cell(EInvCol::Status), QStringLiteral("Not recorded"));
    EXPECT_TRUE(RunCountsText(counts).contains(QStringLiteral("not recorded")));
    EXPECT_TRUE(dayLog().contains(QStringLiteral("EInvMast not recorded (submission) for P3, uuid ") + uuid));
    EXPECT_FALSE(row("P3")->canTick(false)) << "no resubmission is offered";
    EXPECT_FALSE(dayLog().contains(QStringLiteral("tok-inter-id")));

    // Its lines stay marked, so the next run finds it by its number and records it unsent.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT SendState FROM EInvMast WHERE eInvID = 'P3'")), QStringLiteral("Unknown"));
    // PostgreSQL requires the table's name when a trigger is dropped, and SQLite does not accept
    // it there. Without the drop, the second run could not record the uuid either.
    Exec(QStringLiteral("DROP TRIGGER kt_fail_uuid") + (Db::kind() == DbKind::PostgreSQL ? QStringLiteral(" ON EInvMast") : QString()));
    ASSERT_TRUE(retrieve());
    tick({"P3"});
    RunCounts again;
    ASSERT_TRUE(SubmitEInvoices(ctx_, rows_, again, nullptr));
    EXPECT_EQ(again.succeeded, 1);
    // The server was not reset between the runs, so one request in total shows that the second run
    // sent nothing. It found the document by its number and stored the uuid it already had.
    EXPECT_EQ(server().requestsTo(QStringLiteral("/inter/consolidated")).size(), 1);
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT uuid FROM EInvMast WHERE eInvID = 'P3' AND SendState IS NULL")), uuid);
}

TEST_F(ExportTest, CancellationIsRecordedAndKeepsTheDocumentsUuid)
{
    ASSERT_TRUE(retrieve());
    tick({"P3"});
    RunCounts counts;
    ASSERT_TRUE(SubmitEInvoices(ctx_, rows_, counts, nullptr));
    const QString uuid = row("P3")->cell(EInvCol::Uuid);

    ASSERT_TRUE(retrieve(QStringLiteral("Cancel")));
    // Clears the log of the submission, so that the count below covers the cancellation alone. The
    // script has to come after it, and its path ends in the uuid of P3, since the uuid is appended
    // to the cancel address.
    server().reset();
    server().script(QStringLiteral("/inter/cancel/") + uuid, {answer(200, QStringLiteral("{\"uuid\": \"CANCEL-1\", \"status\": \"Cancelled\"}"))});
    ctx_.sendType = QStringLiteral("Cancel");
    // P1 was never submitted, so its two lines fail before a request is made. That leaves one PUT
    // for P3.
    tick({"P3", "P1"});
    RunCounts c;
    ASSERT_TRUE(SubmitEInvoices(ctx_, rows_, c, nullptr));
    EXPECT_EQ(c.succeeded, 1);
    EXPECT_EQ(c.failed, 2) << "P1 has no uuid to cancel";
    const QJsonArray reqs = server().requests();
    ASSERT_EQ(reqs.size(), 1);
    EXPECT_EQ(reqs[0].toObject().value(QStringLiteral("method")).toString(), QStringLiteral("PUT"));
    EXPECT_EQ(reqs[0].toObject().value(QStringLiteral("path")).toString(), QStringLiteral("/inter/cancel/") + uuid);
    EXPECT_EQ(reqs[0].toObject().value(QStringLiteral("body")).toString(), QStringLiteral("{\"reason\": \"Invoice Cancel\"}"));
    // The reply's own uuid, CANCEL-1, belongs to the cancellation. It goes to Canceluuid and must
    // not replace the document's uuid, by which the document is known to the service.
    EXPECT_EQ(row("P3")->cell(EInvCol::Uuid), uuid);
    EXPECT_EQ(row("P3")->cell(EInvCol::Status), QStringLiteral("Cancelled"));
    const Recordset m = OpenQuery(QStringLiteral("SELECT uuid, Canceluuid, LHDNStatus FROM EInvMast WHERE eInvID = 'P3'"));
    EXPECT_EQ(m.text(0, 0), uuid);
    EXPECT_EQ(m.text(0, 1), QStringLiteral("CANCEL-1"));
    EXPECT_EQ(m.text(0, 2), QStringLiteral("Cancelled"));
}

TEST_F(ExportTest, StatusRoundTrip)
{
    ASSERT_TRUE(retrieve());
    tick({"P1", "P3", "P2"});
    RunCounts counts;
    ASSERT_TRUE(SubmitEInvoices(ctx_, rows_, counts, nullptr));
    const QString u1 = row("P1")->cell(EInvCol::Uuid);
    server().reset();
    // P1: the service's answer; P2: a reply about another document; P3: an error reply.
    server().script(QStringLiteral("/inter/status"),
                    {QJsonObject{{QStringLiteral("status"), 200}, {QStringLiteral("body"), QStringLiteral("{\"data\": [{\"uuid\": \"%1\", \"status\": \"Valid\", \"url\": \"https://v/%1\"}]}").arg(u1)}},
                     answer(200, QStringLiteral("{\"data\": [{\"uuid\": \"SOMEONE-ELSE\", \"status\": \"Valid\"}]}")),
                     answer(400, QStringLiteral("{\"message\": \"Not found\"}"))});
    // The scripted answers are used up in order, one for each document asked about: P1, P2, then
    // P3. The two lines of P1 succeed together, and the lines of P2 and P3 fail, yet the run
    // returns true because these replies could be read.
    RunCounts s;
    QString err;
    ASSERT_TRUE(GetEInvStatus(ctx_, rows_, s, &err)) << err.toStdString();
    EXPECT_EQ(s.succeeded, 2);
    EXPECT_EQ(s.failed, 2);
    const QJsonArray reqs = server().requestsTo(QStringLiteral("/inter/status"));
    ASSERT_EQ(reqs.size(), 3) << "one request per document";
    EXPECT_EQ(reqs[0].toObject().value(QStringLiteral("body")).toString(), QStringLiteral("{\"uuid\": [\"%1\"]}").arg(u1));
    EXPECT_EQ(row("P1", 2)->cell(EInvCol::Status), QStringLiteral("Valid"));
    EXPECT_TRUE(row("P2")->cell(EInvCol::Status).isEmpty()) << "the reply's uuid must be the one asked";
    const Recordset m = OpenQuery(QStringLiteral("SELECT LHDNStatus, LHDNQR FROM EInvMast WHERE eInvID = 'P1' ORDER BY SeqNo"));
    ASSERT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.text(1, 0), QStringLiteral("Valid"));
    EXPECT_EQ(m.text(1, 1), QStringLiteral("https://v/") + u1);
    EXPECT_TRUE(QueryValue(QStringLiteral("SELECT LHDNStatus FROM EInvMast WHERE eInvID = 'P2'")).isEmpty());

    // Valid documents are not asked again; an unreadable reply stops the run.
    server().reset();
    server().script(QStringLiteral("/inter/status"), {answer(200, QStringLiteral("<html/>"))});
    // P1 is Valid and is skipped, so P2 is asked first. Its reply is not JSON, which ends the run
    // before P3 and leaves one request.
    RunCounts again;
    EXPECT_FALSE(GetEInvStatus(ctx_, rows_, again, &err));
    EXPECT_EQ(server().requestsTo(QStringLiteral("/inter/status")).size(), 1);
    EXPECT_NE(EInvJson::parse(server().requests()[0].toObject().value(QStringLiteral("body")).toString().toStdString())["uuid"][0], u1.toStdString());
}

TEST(EInvDocument, UnitPriceAndUuidReading)
{
    // The unit price is rounded to the cent, 100.00 over 3 giving 33.33, which does not multiply
    // back to 100.00. A quantity of zero is not divided by: the whole amount is the unit price.
    EXPECT_EQ(EInvUnitPrice(Money::fromWhole(100), 3), Money::fromCents(3333));
    EXPECT_EQ(EInvUnitPrice(Money::fromCents(4950), 3), Money::fromCents(1650));
    EXPECT_EQ(EInvUnitPrice(Money::fromWhole(20), 0), Money::fromWhole(20));
    // The word uuid also appears as a value under another key, so searching the text would go
    // wrong; the reply has to be parsed. A space before the colon makes no difference, and a
    // fragment without braces yields an empty result.
    EXPECT_EQ(ReplyUuid(QStringLiteral("{\"note\": \"uuid\", \"uuid\": \"ABC\"}")), QStringLiteral("ABC"));
    EXPECT_EQ(ReplyUuid(QStringLiteral("{\"uuid\" :\"X\"}")), QStringLiteral("X"));
    EXPECT_EQ(ReplyUuid(QStringLiteral("\"uuid\":\"ABCDEFGHIJKLMNOPQRSTUVWXYZ\"")), QString()) << "not a JSON object";
}

TEST_F(ExportTest, AnAnswerLostAfterTheDocumentWasTakenIsFoundByItsNumberNotSentAgain)
{
    ASSERT_TRUE(retrieve());
    // The service takes P3 and answers after the client's time-out (2 s).
    server().script(QStringLiteral("/inter/consolidated"),
                    {QJsonObject{{QStringLiteral("mode"), QStringLiteral("slow")}, {QStringLiteral("seconds"), 3}}});
    tick({"P3"});
    RunCounts counts;
    QString err;
    // The fixture's time-out is two seconds and the answer takes three, so the run ends without
    // knowing whether P3 was taken. The error text lists such documents on lines of their own.
    EXPECT_FALSE(SubmitEInvoices(ctx_, rows_, counts, &err));
    EXPECT_TRUE(err.contains(QStringLiteral("\nP3: sent, outcome unknown"))) << err.toStdString();
    const Recordset m = OpenQuery(QStringLiteral("SELECT uuid, SendState, InvAmt FROM EInvMast WHERE eInvID = 'P3'"));
    ASSERT_EQ(m.rowCount(), 1) << "marked before the request went";
    EXPECT_TRUE(m.isNull(0, QStringLiteral("uuid")));
    EXPECT_EQ(m.text(0, 1), QStringLiteral("Unknown"));
    // The mark is a full record with the amount, lacking just the uuid, so a later run has nothing
    // but the uuid and the state to settle.
    EXPECT_EQ(m.money(0, QStringLiteral("InvAmt")), Money::fromWhole(20));

    // The next retrieval shows it; the next run asks the service for P3 and records its uuid.
    ASSERT_TRUE(retrieve());
    EXPECT_EQ(row("P3")->cell(EInvCol::Status), QStringLiteral("Sent, outcome unknown"));
    EXPECT_TRUE(row("P3")->cell(EInvCol::Uuid).isEmpty());
    tick({"P3"});
    RunCounts again;
    ASSERT_TRUE(SubmitEInvoices(ctx_, rows_, again, &err)) << err.toStdString();
    EXPECT_EQ(again.succeeded, 1);
    const QJsonArray taken = server().accepted().value(QStringLiteral("P3")).toArray();
    ASSERT_EQ(taken.size(), 1) << "one uuid for one document number";
    // Counted over both runs without a reset: the one submission is the run that timed out, and
    // the second run made just the status request.
    EXPECT_EQ(server().requestsTo(QStringLiteral("/inter/consolidated")).size(), 1);
    const QJsonArray asked = server().requestsTo(QStringLiteral("/inter/status"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].toObject().value(QStringLiteral("body")).toString(), QStringLiteral("{\"document_number\": [\"P3\"]}"));
    EXPECT_EQ(row("P3")->cell(EInvCol::Uuid), taken[0].toString());
    EXPECT_EQ(row("P3")->shade, RowShade::Sent);
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT uuid FROM EInvMast WHERE eInvID = 'P3' AND SendState IS NULL")), taken[0].toString());
}

TEST_F(ExportTest, AMarkedDocumentIsSentAgainOnlyWhenTheServiceHasNone)
{
    // The server closes the connection without answering, which is the one case here where no
    // reply arrives and the run stops.
    const QJsonObject closed{{QStringLiteral("mode"), QStringLiteral("close")}};
    const struct {
        const char* name;
        QJsonObject lookup;
        bool sent;       // submitted again
        bool found;      // recorded with the uuid of the search
        bool runGoesOn = true;
    } cases[] = {
        {"found", answer(200, QStringLiteral("{\"data\": [{\"document_number\": \"P3\", \"uuid\": \"FOUND-P3\", \"status\": \"Valid\"}]}")), false, true},
        {"none", answer(200, QStringLiteral("{\"data\": []}")), true, false},
        {"error reply", answer(401, QStringLiteral("{\"message\": \"Unauthorized\"}")), false, false},
        {"another document", answer(200, QStringLiteral("{\"data\": [{\"document_number\": \"P9\", \"uuid\": \"X\"}]}")), false, false},
        {"found without uuid", answer(200, QStringLiteral("{\"data\": [{\"document_number\": \"P3\", \"uuid\": \"\"}]}")), false, false},
        {"not JSON", answer(200, QStringLiteral("<html>busy</html>")), false, false},
        {"no response", closed, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(QStringLiteral("DELETE FROM EInvMast WHERE eInvID = 'P3'"));
        // Plants the mark an interrupted run would have left, so that the run starts with the
        // search by number. Only the reply to the search is scripted; a submission gets the
        // server's normal answer.
        Exec(QStringLiteral("INSERT INTO EInvMast (eInvID, SeqNo, SendState) VALUES ('P3', 1, 'Unknown')"));
        server().reset();
        server().script(QStringLiteral("/inter/status"), {c.lookup});
        ASSERT_TRUE(retrieve());
        tick({"P3"});
        RunCounts counts;
        QString err;
        EXPECT_EQ(SubmitEInvoices(ctx_, rows_, counts, &err), c.runGoesOn) << err.toStdString();
        EXPECT_EQ(server().requestsTo(QStringLiteral("/inter/status")).size(), 1);
        // An empty data list is the one reply that permits sending again. An error, another
        // document's entry, an entry without uuid and unreadable text all fail to prove that the
        // service lacks P3, so none of them leads to a second submission.
        EXPECT_EQ(server().requestsTo(QStringLiteral("/inter/consolidated")).size(), c.sent ? 1 : 0);
        const Recordset m = OpenQuery(QStringLiteral("SELECT uuid, SendState FROM EInvMast WHERE eInvID = 'P3'"));
        // Still one record after sending again, so the marked row is reused and not joined by a
        // second.
        ASSERT_EQ(m.rowCount(), 1);
        if (c.found) EXPECT_EQ(m.text(0, 0), QStringLiteral("FOUND-P3"));
        if (c.sent) EXPECT_EQ(m.text(0, 0), server().accepted().value(QStringLiteral("P3")).toArray().first().toString());
        EXPECT_EQ(m.text(0, 1), c.sent || c.found ? QString() : QStringLiteral("Unknown")) << "the mark stays until the outcome is known";
        // When the run stops for lack of a response, the row keeps the shade it had from the
        // retrieval; a reply that settles nothing shades it as failed.
        EXPECT_EQ(row("P3")->shade, c.sent || c.found ? RowShade::Sent : c.runGoesOn ? RowShade::Failed : RowShade::Listed);
        if (!c.sent && !c.found && c.runGoesOn)
            EXPECT_TRUE(row("P3")->cell(EInvCol::Msg).startsWith(QStringLiteral("Sent, outcome unknown, not sent again")));
    }
}

TEST_F(ExportTest, OnlyTheServicesRefusalClearsTheMark)
{
    // In these cases a refusal takes both a suitable 4xx status and a JSON body with a filled
    // message, error or errors entry. 408, 409 and 429 do not count even with a message, since the
    // document may have been taken or may still be. Pages, empty bodies, an empty message, 502 and
    // 200 leave the outcome open.
    const struct {
        int status;
        const char* body;
        bool refusal;
    } replies[] = {
        {400, "{\"message\": \"Invalid document\"}", true},
        {401, "{\"message\": \"Unauthorized\"}", true},
        {422, "{\"error\": \"invalid_total\"}", true},
        {403, "{\"errors\": [{\"code\": \"E1\"}]}", true},
        {404, "<html><body>Not Found</body></html>", false},   // a gateway's page
        {400, "garbage", false},
        {400, "", false},
        {403, "{\"status\": \"no\"}", false},                   // says nothing
        {400, "{\"message\": \"\"}", false},
        {408, "{\"message\": \"Request Timeout\"}", false},
        {409, "{\"message\": \"Duplicate document\"}", false},
        {429, "{\"message\": \"Too Many Requests\"}", false},
        {502, "<html>Bad Gateway</html>", false},
        {200, "{\"message\": \"Queued\"}", false},
    };
    ASSERT_TRUE(retrieve());
    for (const auto& r : replies) {
        SCOPED_TRACE(std::to_string(r.status) + " " + r.body);
        // Removes the mark of the case before. With it in place the run would ask for the status
        // first and might never reach the scripted submission reply.
        Exec(QStringLiteral("DELETE FROM EInvMast WHERE eInvID = 'P3'"));
        server().reset();
        server().script(QStringLiteral("/inter/consolidated"), {answer(r.status, QString::fromLatin1(r.body))});
        tick({"P3"});
        RunCounts counts;
        QString err;
        ASSERT_TRUE(SubmitEInvoices(ctx_, rows_, counts, &err)) << err.toStdString();
        EXPECT_EQ(counts.failed, 1);
        EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM EInvMast WHERE eInvID = 'P3' AND SendState = 'Unknown'")),
                  r.refusal ? QStringLiteral("0") : QStringLiteral("1"));
        EXPECT_EQ(row("P3")->cell(EInvCol::Status), r.refusal ? QString() : QStringLiteral("Sent, outcome unknown"));
        // The grid is retrieved once for the loop, so an old status text would still stand in the
        // cell when the next case expects it empty.
        row("P3")->cells[EInvCol::Status].clear();
    }
    // A document left unknown is looked up by its number before it goes again.
    Exec(QStringLiteral("DELETE FROM EInvMast WHERE eInvID = 'P3'"));
    server().reset();
    server().script(QStringLiteral("/inter/consolidated"), {answer(429, QStringLiteral("{\"message\": \"Too Many Requests\"}"))});
    tick({"P3"});
    RunCounts counts;
    ASSERT_TRUE(SubmitEInvoices(ctx_, rows_, counts, nullptr));
    ASSERT_TRUE(retrieve());
    tick({"P3"});
    ASSERT_TRUE(SubmitEInvoices(ctx_, rows_, counts, nullptr));
    const QJsonArray reqs = server().requests();
    // The three requests over both runs are the submission answered with 429, the search by
    // number, and the second submission. The server accepted nothing the first time, so the search
    // finds none and the document ends up accepted once.
    ASSERT_EQ(reqs.size(), 3);
    EXPECT_EQ(reqs[1].toObject().value(QStringLiteral("path")).toString(), QStringLiteral("/inter/status"));
    EXPECT_EQ(reqs[2].toObject().value(QStringLiteral("path")).toString(), QStringLiteral("/inter/consolidated"));
    EXPECT_EQ(server().accepted().value(QStringLiteral("P3")).toArray().size(), 1);
}

TEST_F(ExportTest, ADocumentTakenWhoseConnectionClosedWithoutAReplyIsNotSentAgain)
{
    // Well above the four seconds scripted below, so the run fails because the connection closes
    // and not because the time-out passes.
    SetInstallSetting(QStringLiteral("EInvTimeout"), QStringLiteral("20"));
    ASSERT_TRUE(retrieve());
    server().script(QStringLiteral("/inter/consolidated"),
                    {QJsonObject{{QStringLiteral("mode"), QStringLiteral("taken-close")}, {QStringLiteral("seconds"), 4}}});
    tick({"P3"});
    RunCounts counts;
    QString err;
    EXPECT_FALSE(SubmitEInvoices(ctx_, rows_, counts, &err));
    EXPECT_TRUE(err.contains(QStringLiteral("\nP3: sent, outcome unknown"))) << err.toStdString();
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT SendState FROM EInvMast WHERE eInvID = 'P3'")), QStringLiteral("Unknown"));
    ASSERT_TRUE(retrieve());
    tick({"P3"});
    RunCounts again;
    ASSERT_TRUE(SubmitEInvoices(ctx_, rows_, again, &err)) << err.toStdString();
    const QJsonArray taken = server().accepted().value(QStringLiteral("P3")).toArray();
    ASSERT_EQ(taken.size(), 1) << "the service received the document once";
    // Counted over both runs. The second one learns the uuid through the search, although the
    // first never received a byte of an answer.
    EXPECT_EQ(server().requestsTo(QStringLiteral("/inter/consolidated")).size(), 1);
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT uuid FROM EInvMast WHERE eInvID = 'P3' AND SendState IS NULL")), taken[0].toString());
}

TEST_F(ExportTest, AFailureReplyClearsTheMarkAndNothingIsLeftBehind)
{
    ASSERT_TRUE(retrieve());
    server().script(QStringLiteral("/inter/invoice"), {answer(422, QStringLiteral("{\"message\": \"Invalid document\"}"))});
    tick({"P1"});
    RunCounts counts;
    ASSERT_TRUE(SubmitEInvoices(ctx_, rows_, counts, nullptr));
    // P1 had no record before the run, so the refusal removes the marked rows of both its lines
    // and leaves none behind.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM EInvMast WHERE eInvID = 'P1'")), QStringLiteral("0"));
    // A document recorded before keeps its line; only the mark goes.
    Exec(QStringLiteral("INSERT INTO EInvMast (eInvID, SeqNo, LHDNStatus, SendState) VALUES ('P1', 1, 'Invalid', 'Unknown')"));
    server().script(QStringLiteral("/inter/invoice"), {answer(422, QStringLiteral("{\"message\": \"Invalid document\"}"))});
    ASSERT_TRUE(SubmitEInvoices(ctx_, rows_, counts, nullptr));
    EXPECT_EQ(server().requestsTo(QStringLiteral("/inter/invoice")).size(), 2) << "the search found none, so it went again";
    const Recordset m = OpenQuery(QStringLiteral("SELECT SeqNo, LHDNStatus, SendState FROM EInvMast WHERE eInvID = 'P1'"));
    // P1 has two lines but just the first had a record beforehand. That record survives with its
    // LHDNStatus and loses the mark, while nothing remains for the second line.
    ASSERT_EQ(m.rowCount(), 1);
    EXPECT_EQ(m.text(0, 1), QStringLiteral("Invalid"));
    EXPECT_TRUE(m.isNull(0, QStringLiteral("SendState")));
}

TEST_F(ExportTest, DocumentsMixingSignsAreRefusedAndEveryItemAddsUpToTheTotal)
{
    // M1 mixes signs and must not be sent, Q1 is an invoice with awkward quantities, and C1 is a
    // credit note. The rows replace the grid directly, so no retrieval takes place.
    rows_ = {gridRow("M1", 1, "100.00", 1), gridRow("M1", 2, "-150.00", 1), gridRow("M1", 3, "0.00", 1),
             gridRow("Q1", 1, "1,000.00", 3), gridRow("Q1", 2, "49.50", 3), gridRow("Q1", 3, "7.00", 0),
             gridRow("C1", 1, "-100.00", 3), gridRow("C1", 2, "-0.01", 2)};
    RunCounts counts;
    QString err;
    ASSERT_TRUE(SubmitEInvoices(ctx_, rows_, counts, &err)) << err.toStdString();
    // The failures are the three lines of M1, including the zero line, because a document is
    // refused as a whole. The five successes are the three lines of Q1 and the two of C1.
    EXPECT_EQ(counts.failed, 3);
    EXPECT_EQ(counts.succeeded, 5);
    EXPECT_EQ(rows_[1].cell(EInvCol::Msg),
              QStringLiteral("Document M1 has both positive and negative lines, not sent: positive No 1 (100.00); negative No 2 (-150.00)"));
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM EInvMast WHERE eInvID = 'M1'")), QStringLiteral("0"));

    const QJsonArray inv = server().requestsTo(QStringLiteral("/inter/invoice"));
    const QJsonArray cn = server().requestsTo(QStringLiteral("/inter/creditnote"));
    ASSERT_EQ(inv.size(), 1) << "M1 goes nowhere";
    ASSERT_EQ(cn.size(), 1);
    const EInvJson q = body(inv[0])["documents"][0];
    // 1,000.00 does not divide by 3 in cents: one unit at the whole amount.
    EXPECT_EQ(q["items"][0]["quantity"].dump(), "1");
    EXPECT_EQ(q["items"][0]["unit_price"].dump(), "1000");
    // 49.50 over 3 is exactly 16.50, so the quantity stays. The third line has a quantity of zero
    // and goes out as one unit at 7.00, which makes the total 1000 + 49.50 + 7 = 1056.50.
    EXPECT_EQ(q["items"][1]["quantity"].dump(), "3");
    EXPECT_EQ(q["items"][1]["unit_price"].dump(), "16.5");
    EXPECT_EQ(q["items"][2]["quantity"].dump(), "1");
    EXPECT_EQ(q["items"][2]["unit_price"].dump(), "7");
    EXPECT_EQ(q["total_payable"].dump(), "1056.5");
    for (const QJsonArray& sent : {inv, cn}) {
        const EInvJson d = body(sent[0])["documents"][0];
        SCOPED_TRACE(d["document_number"].get<std::string>());
        Money sum;
        for (const auto& item : d["items"]) {
            // The numbers are read back from their JSON text into Money, so the comparison is in
            // exact cents and not in binary fractions.
            const Money unit = *Money::parse(QString::fromStdString(item["unit_price"].dump()));
            const Money line = *Money::parse(QString::fromStdString(item["total_amount_excluding_tax"].dump()));
            // Unit price times quantity has to give the line exactly, and the lines have to give
            // all three totals. For C1, 100.00 over 3 and 0.01 over 2 do not divide, so both go
            // out as one unit, adding up to 100.01.
            EXPECT_EQ(unit * item["quantity"].get<int64_t>(), line);
            EXPECT_GE(line, Money());
            sum += line;
        }
        for (const char* total : {"total_tax_exclusive", "total_tax_inclusive", "total_payable"})
            EXPECT_EQ(*Money::parse(QString::fromStdString(d[total].dump())), sum) << total;
    }
    EXPECT_EQ(body(cn[0])["documents"][0]["total_payable"].dump(), "100.01");
}

TEST(EInvDocument, LinePricingMultipliesBackToTheAmount)
{
    // A positive quantity is kept when the cents divide by it without remainder; otherwise one
    // unit carries the whole amount. So 4950 over 3 stays 3 at 1650, while 100000 over 3 becomes 1
    // at 100000. One cent over 2 and quantities of zero or below also become one unit, and an
    // amount of zero keeps its quantity of 5.
    const struct {
        qint64 cents, quantity;
        qint64 sentQuantity, unitCents;
    } cases[] = {
        {100000, 3, 1, 100000}, {4950, 3, 3, 1650}, {10000, 4, 4, 2500}, {2000, 0, 1, 2000},
        {2000, -2, 1, 2000},   {1, 2, 1, 1},        {0, 5, 5, 0},        {15000, 1, 1, 15000},
    };
    for (const auto& c : cases) {
        const EInvLinePrice p = EInvLinePricing(Money::fromCents(c.cents), c.quantity);
        EXPECT_EQ(p.quantity, c.sentQuantity) << c.cents << " x" << c.quantity;
        EXPECT_EQ(p.unitPrice, Money::fromCents(c.unitCents)) << c.cents << " x" << c.quantity;
    }
}
