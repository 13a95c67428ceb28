// The legacy import's run: the file opened, Clear Data and the table steps in their order in
// one transaction with their captions and progress, the users given the company, the
// failure's message and day-log line, then the rebuild of the imported loans and customers.
#include "dbconv/convert.h"
#include "dbconv/importrun.h"
#include "core/logs.h"
#include "core/prompts.h"
#include "schedule/customertotals.h"
#include "schedule/rebuild.h"
#include "schedule/rebuild_db.h"

using namespace LegacyImport;

namespace {

// Prompts answered with their default button and shown to nobody while it lives.
class QuietPrompts {
public:
    QuietPrompts()
        : previous_(SetPromptHandler([](const PromptRequest& r) { return PromptReply{DefaultResultOf(r.style), {}, true}; }))
    {
    }
    ~QuietPrompts() { SetPromptHandler(previous_); }
    QuietPrompts(const QuietPrompts&) = delete;
    QuietPrompts& operator=(const QuietPrompts&) = delete;
private:
    PromptHandler previous_;
};

} // namespace

namespace LegacyImport {

QSet<QString> Run::existing(const QString& sql, const QVariantList& binds)
{
    QSet<QString> out;
    const Recordset rs = OpenQuery(sql, binds);
    for (int i = 0; i < rs.rowCount(); ++i) out.insert(rs.text(i, 0));
    return out;
}

void Run::import()
{
    if (opt.password.isEmpty() && !JetFilePassword(opt.fileName).isEmpty())
        throw LegacyFileError(QStringLiteral("Not a valid password. The file's password belongs in %1 of kestrel.ini.")
                                  .arg(kLegacyPasswordKey));
    file.open(opt.fileName, opt.password);
    if (file.hasTable(S("Systemast"))) {
        bool found = false;
        file.forEachRow(S("Systemast"), [&](const LegacyRow& r) {
            if (found || plainText(r["Param"]) != QLatin1String("SOD")) return;
            found = true;
            interestWord = plainText(r["Value"]) == QLatin1String("1") ? S("REDUCING") : S("FLAT");
        });
    }
    caption(S("DB Connection - Clearing Database"));
    if (opt.expensesOnly) {
        Exec(S("DELETE FROM PersonalExp WHERE CompCode=?"), {comp});
    } else {
        if (opt.clearData) clear();
        // Keys already in the database (other companies' ones) stay distinct from the imported ones.
        counterKeys = existing(S("SELECT CustID FROM CustMast")) + existing(S("SELECT LoanID FROM LoanMast")) +
                      existing(S("SELECT CustID FROM NumberMast")) +
                      QSet<QString>{comp, comp + S("#R"), comp + S("#DL")};
        payKeys.setTaken(existing(S("SELECT PayID FROM PaymentMast")));
        receiptKeys.setTaken(existing(S("SELECT ReceiptNo FROM PaymentMast WHERE CompCode=?"), {comp}));
    }
    if (!opt.expensesOnly) {
        codeTable(1, S("CashBookCat"), S("CatCode"), S("CatDesc"), S("DB Connection - Process CashBookCat"));
        codeTable(2, S("CollectInfoMast"), S("CollectInfoID"), S("CollectInfoDesc"), S("DB Connection - Process CollectInfoMast"));
        company();
        customers();
        codeTable(5, S("CustRaceMast"), S("CustRaceID"), S("CustRaceDesc"), S("DB Connection - Process CustRaceMast"));
        codeTable(6, S("LoanGroupMast"), S("LoanGroupID"), S("LoanGroupDesc"), S("DB Connection - Process LoanGroupMast"));
        loans();
        codeTable(8, S("LoanTypeMast"), S("LoanTypeID"), S("LoanTypeDesc"), S("DB Connection - Process LoanTypeMast"));
        counters();
        payments();
    }
    expenses();
    if (!opt.expensesOnly) {
        referrers();
        schedules();
        codeTable(14, S("AdvertiseMast"), S("AdvertiseID"), S("AdvertiseDesc"), S("DB Connection - Process LoanTypeMast")); // the caption names the interval table
    }
    file.close();
}

void Run::rebuild(LegacyImportOutcome& out)
{
    rows(0);
    caption(S("DB Connection - Process Rebuild Loan Record(s)"));
    step(15);
    const Recordset rs = OpenQuery(S("SELECT LoanID,CustID FROM LoanMast WHERE CompCode=? ORDER BY LoanID"), {comp});
    QStringList loans, custs;
    QSet<QString> seen;
    for (int i = 0; i < rs.rowCount(); ++i) {
        loans << rs.text(i, 0);
        const QString cust = rs.text(i, 1);
        if (!seen.contains(cust)) { seen.insert(cust); custs << cust; }
    }
    rowsMax(qMax(1, int(loans.size())));
    int done = 0;
    // The rebuild's statements are prepared once for the whole run, not once a loan.
    const RebuildStatementCache kept(Conn2());
    // Loans are rebuilt a few hundred to a transaction; a batch in which one fails is
    // rolled back and rebuilt loan by loan, so only the failing ones are left as they were.
    auto inBatches = [&](const QStringList& codes, const std::function<bool(const QString&)>& rebuildOne, bool counts) {
        constexpr int kBatch = 250;
        for (int start = 0; start < codes.size(); start += kBatch) {
            const int end = qMin(int(codes.size()), start + kBatch);
            bool batchOk = true;
            {
                // A failing loan's message shows once, when it is rebuilt on its own below.
                const QuietPrompts quiet;
                Transaction tx(Conn2());
                for (int i = start; i < end && batchOk; ++i) batchOk = rebuildOne(codes.at(i));
                if (batchOk) {
                    try { tx.commit(); } catch (const DbError&) { batchOk = false; }
                } else {
                    tx.rollback();
                }
            }
            for (int i = start; i < end; ++i) {
                if (!batchOk && !rebuildOne(codes.at(i))) out.rebuildFailures << codes.at(i);
                else if (counts) ++out.loansRebuilt;
                if (counts) rows(++done);
            }
        }
    };
    inBatches(loans, [](const QString& l) { return RebuildLoan(l); }, true);
    inBatches(custs, [](const QString& c) { return RebuildCustomer(c); }, false);
    rows(0);
    step(16);
}

} // namespace LegacyImport

bool CompanyCodeExists(const QString& compCode)
{
    return !QueryValue(S("SELECT CompCode FROM CompMast WHERE CompCode=?"), {compCode}).isEmpty();
}

LegacyImportOutcome ImportLegacyData(const LegacyImportOptions& opt, const LegacyImportProgress& progress)
{
    LegacyImportOutcome out;
    Run run(opt, progress);
    try {
        Transaction tx(Conn2());
        run.step(0);
        run.import();
        if (!opt.expensesOnly) {
            // Users left without a company of their own get the imported one.
            Exec(S("UPDATE UserMast SET CompCode=?, gcc2=? WHERE CompCode IS NULL OR CompCode='' OR CompCode NOT IN "
                   "(SELECT CompCode FROM CompMast)"),
                 {opt.compCode, opt.compCode});
        }
        tx.commit();
    } catch (const DbError& e) {
        out.error = e.text();
    } catch (const SqlValueError& e) {
        out.error = e.text();
    } catch (const LegacyFileError& e) {
        out.error = e.text();
    }
    run.file.close();
    if (!out.error.isEmpty()) {
        out.caption = run.cap;
        WriteDayLogLine(run.cap + S(" - an error occur during process: ") + out.error);
        return out;
    }
    out.ok = true;
    if (!opt.expensesOnly) {
        try {
            run.rebuild(out);
        } catch (const DbError& e) {
            out.rebuildFailures << e.text();
        }
    }
    out.caption = run.cap;
    return out;
}
