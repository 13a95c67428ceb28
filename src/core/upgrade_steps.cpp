#include "core/upgrade.h"
#include "core/catalog.h"
#include "core/db.h"
#include "core/dialect.h"
#include "core/schema.h"
#include "core/settings.h"
#include "core/loanledger.h"
#include "core/loannameorder.h"
#include "core/logs.h"
#include <QCryptographicHash>
#include <QSet>
#include <algorithm>

namespace {
const QString S(const char* s) { return QString::fromLatin1(s); }
const QString& Conn() { return ConnName::Kestrel; }

// A table that is not there yet gets every column when its step creates it.
void addColumns(const char* table, std::initializer_list<const char*> columns)
{
    if (!TableExists(S(table), Conn())) return;
    for (const char* c : columns) AddColumnIfMissing(S(table), S(c), Conn());
}

void createTables(std::initializer_list<const char*> tables)
{
    for (const char* t : tables) CreateTableIfMissing(S(t), Conn());
}

void exec(const QString& sql) { Exec(sql, {}, Conn()); }

// The catalogue's indexes of a table that it lacks.
void createIndexes(const char* table, std::initializer_list<const char*> names)
{
    if (!TableExists(S(table), Conn())) return;
    const TableDef* t = Catalog::instance().table(S(table));
    if (!t) return;
    const DbKind k = Db::kind(Conn());
    for (const char* name : names)
        for (const IndexDef& ix : t->indexes) {
            if (ix.name != S(name)) continue;
            if (!OpenQuery(Dialect::indexExistsQuery(k), {ix.name}, Conn()).isEmpty()) continue;
            exec(CreateIndexSql(t->name, ix, k));
        }
}

bool whenMissing(const QString& value) { return value.isEmpty(); }

// The settings transfer of e-invoicing; its failure never stops the start-up. It runs
// after its step has committed, outside the step's transaction, so that a transfer that
// gives up cannot undo the tables the step made.
struct PendingTransfer {
    QString marker;
    int parts = 0;
};

std::vector<PendingTransfer>& pendingTransfers()
{
    static std::vector<PendingTransfer> pending;
    return pending;
}

void transferEInvSettings(const char* marker, int parts) { pendingTransfers().push_back({S(marker), parts}); }

// Not a step of its own: its check runs the transfers that the step of that marker asked
// for, once that step has committed (a step that failed leaves its marker unset and its
// transfer is dropped); it never runs itself.
UpgradeStep afterCommit(const char* marker)
{
    UpgradeStep s;
    s.needed = [m = S(marker)](const QString&) {
        std::vector<PendingTransfer> mine;
        auto& pending = pendingTransfers();
        for (auto it = pending.begin(); it != pending.end();) {
            if (it->marker == m) {
                mine.push_back(*it);
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
        if (mine.empty() || !TransferEInvSettingCodesHook || ReadSetting(m) != QLatin1String("1")) return false;
        for (const auto& t : mine) {
            try {
                TransferEInvSettingCodesHook(t.parts);
            } catch (const DbError&) {
            }
        }
        return false;
    };
    s.run = [] {};
    s.markerValue.clear();
    return s;
}

void addAmlColumns(const char* table)
{
    addColumns(table, {"AMLACode", "AMLADesc", "AMLAID"});
    exec(S("UPDATE %1 SET AMLACode='', AMLADesc='', AMLAID='' WHERE AMLACode IS NULL").arg(S(table)));
}

// Whether a step is done by the marker value it leaves (stored: upper-case Param -> Value).
bool stepDone(const SettingRows& stored, const QString& marker)
{
    QString done = S("1");
    for (const auto& st : UpgradeSteps())
        if (st.marker.compare(marker, Qt::CaseInsensitive) == 0 && !st.markerValue.isEmpty()) done = st.markerValue;
    return stored.value(marker.toUpper()) == done;
}

// The catalogue columns of the business tables that the database lacks: every base column,
// and the columns of a step once that step has run (a step switched off keeps its columns
// away). Two queries.
QList<MissingColumn> missingCatalogColumns()
{
    const SettingRows stored = ReadAllSettings();
    return MissingColumns(Catalog::instance().tables(Store::Business), Conn(),
                          [&](const TableDef&, const ColumnDef& c) { return c.addedBy.isEmpty() || stepDone(stored, c.addedBy); });
}

// Runs at every start-up while its marker differs from the catalogue's digest: columns
// declared after a database was made reach it, with their defaults; then the marker holds
// the digest, so that a start with nothing new reads no column list.
UpgradeStep catalogColumns()
{
    UpgradeStep s;
    s.marker = CatalogColumnsMarker();
    s.neededWith = [](const QString& value, const SettingRows& settings) { return value != CatalogDigest(settings); };
    s.run = [] {
        for (const MissingColumn& m : missingCatalogColumns()) AddCatalogColumn(*m.table, *m.column, Conn());
        WriteSetting(CatalogColumnsMarker(), CatalogDigest(ReadAllSettings()));
    };
    s.markerValue.clear();
    return s;
}

std::vector<UpgradeStep> makeSteps()
{
    std::vector<UpgradeStep> steps;

    // AML/CFT: runs only while the setting is empty or missing; any other value keeps it off.
    steps.push_back({S("AMLA"), whenMissing, [] {
        createTables({"AMLADesc", "AMLATrans"});
        addColumns("CompMast", {"AMLA", "AMLACheckIC", "AMLALoan", "AMLAPayment", "AMLAWarning", "AMLAOfficer"});
        exec(S("UPDATE CompMast SET AMLA='0', AMLACheckIC='0', AMLALoan=0, AMLAPayment=0, AMLAWarning='0', "
               "AMLAOfficer='' WHERE AMLA IS NULL"));
        addAmlColumns("LoanMast");
        addAmlColumns("PaymentMast");
        Sys.AMLA = true;
    }});
    steps.push_back({S("DisableSTR"), {}, [] {
        addColumns("CompMast", {"DisableSTR"});
        exec(S("UPDATE CompMast SET DisableSTR='0' WHERE DisableSTR IS NULL"));
    }});

    steps.push_back({S("OrgDueDate"), whenMissing, [] {
        addColumns("LoanMast", {"OrgDueDate"});
        exec(S("UPDATE LoanMast SET OrgDueDate=(SELECT MIN(s.DueDate) FROM SchMast s WHERE s.LoanID=LoanMast.LoanID "
               "AND s.SchID=1)"));
    }});
    steps.push_back({S("OrgDueDate2"), whenMissing, [] {
        addColumns("LoanMast", {"OrgDueDate"});
        exec(S("UPDATE LoanMast SET OrgDueDate=(SELECT MIN(s.DueDate) FROM SchMast s WHERE s.LoanID=LoanMast.LoanID "
               "AND s.SchID=1) WHERE OrgDueDate IS NULL"));
    }});
    steps.push_back({S("LastDownDate"), whenMissing, [] {
        addColumns("LoanMast", {"LastDownDate"});
        exec(S("UPDATE LoanMast SET LastDownDate=(SELECT MAX(d.TrxDate) FROM DrawDownMast d "
               "WHERE d.LoanID=LoanMast.LoanID) WHERE LastDownDate IS NULL"));
    }});

    // The self-bill tables and eTax come before the e-invoice steps, so that the settings
    // transfer of "EInv" finds every table it copies into on a new database.
    steps.push_back({S("CreateSelfBillTable"), whenMissing, [] {
        createTables({"SelfBillMast", "SelfBillTrans", "eTax"});
    }});
    steps.push_back({S("SuppCity"), whenMissing, [] {
        const TableDef* t = Catalog::instance().table(S("SelfBillMast"));
        if (!TableExists(t->name, Conn())) return; // no self-bill tables here: nothing to widen
        const QString sql = Dialect::widenTextColumn(Db::kind(Conn()), t->name, S("SuppCity"), t->column(S("SuppCity"))->size);
        if (!sql.isEmpty()) exec(sql);
    }});

    steps.push_back({S("EInv"),
                     [](const QString& value) {
                         if (value == QLatin1String("1")) {
                             Sys.EInvoicingOn = true;
                             return false;
                         }
                         return true;
                     },
                     [] {
                         createTables({"eMiscCode", "eState", "eCountry", "eClass", "EInvMast", "ECustMast"});
                         transferEInvSettings("EInv", EInvPartAll);
                         Sys.EInvoicingOn = true;
                     }});
    steps.push_back(afterCommit("EInv"));
    steps.push_back({S("EInvCustName"), {}, [] {
        addColumns("ECustMast", {"CustName"});
        addColumns("CompMast", {"SQLPath", "ClientID", "ClientSecret"});
        addColumns("EInvMast", {"InvStatus", "uuid", "tin"});
    }});
    steps.push_back({S("EInvCancel"), {}, [] {
        addColumns("EInvMast", {"LHDNStatus", "Canceluuid"});
    }});
    steps.push_back({S("LocalClientSecret"), {}, [] {
        addColumns("CompMast", {"MyTaxClientID", "MyTaxClientSecret"});
        exec(S("UPDATE CompMast SET MyTaxClientID='' WHERE MyTaxClientID IS NULL"));
        exec(S("UPDATE CompMast SET MyTaxClientSecret='' WHERE MyTaxClientSecret IS NULL"));
    }});
    // Encrypted secrets need more room than their clear form.
    steps.push_back({S("WideSecrets"), {}, [] {
        for (const char* col : {"ClientSecret", "MyTaxClientSecret"}) {
            if (!ColumnExists(S("CompMast"), QString::fromLatin1(col), Conn())) continue;
            const QString sql = Dialect::widenTextColumn(Db::kind(Conn()), S("CompMast"), QString::fromLatin1(col), 255);
            if (!sql.isEmpty()) exec(sql);
        }
    }});
    steps.push_back({S("LHDNQR"), {}, [] {
        addColumns("EInvMast", {"LHDNQR"});
        transferEInvSettings("LHDNQR", EInvPartSettings);
    }});
    steps.push_back(afterCommit("LHDNQR"));

    // The data exporter's table; its flag is the marker and shows the menu.
    steps.push_back({S("DataExportFlag"), whenMissing, [] { createTables({"DataExport"}); }});

    // Only the row; the start-up reads the setting before this step.
    UpgradeStep ideal{S("IDEAL"), whenMissing, [] {}};
    ideal.markerValue = S("IDEAL UPLOAD");
    steps.push_back(ideal);
    steps.push_back(catalogColumns());

    // A company's receipt numbers are unique. Numbers stored twice before the key keep the
    // oldest payment's; each later one gets "/2", "/3", ... after its number (logged), so
    // that no payment loses its number or shares it.
    steps.push_back({S("ReceiptNoKey"), {}, [] {
        const QString filter = S("CompCode IS NOT NULL AND ReceiptNo IS NOT NULL AND ReceiptNo <> ''");
        const Recordset dup = OpenQuery(S("SELECT CompCode, ReceiptNo FROM PaymentMast WHERE %1 GROUP BY CompCode, ReceiptNo "
                                          "HAVING COUNT(*) > 1").arg(filter), {}, Conn());
        for (int g = 0; g < dup.rowCount(); ++g) {
            const QString comp = dup.text(g, 0), no = dup.text(g, 1);
            const Recordset rs = OpenQuery(S("SELECT PayID, DateCreated FROM PaymentMast WHERE CompCode = ? AND ReceiptNo = ?"),
                                           {comp, no}, Conn());
            QList<QPair<QString, QString>> pays; // (created, PayID); undated ones last
            for (int r = 0; r < rs.rowCount(); ++r) {
                const auto d = rs.dateTime(r, "DateCreated");
                pays.append({d ? d->toString(S("yyyy-MM-dd hh:mm:ss")) : S("~"), rs.text(r, "PayID")});
            }
            std::sort(pays.begin(), pays.end());
            int k = 1;
            for (int i = 1; i < pays.size(); ++i) {
                QString renamed;
                do renamed = no + QLatin1Char('/') + QString::number(++k);
                while (QueryValue(S("SELECT COUNT(*) FROM PaymentMast WHERE CompCode = ? AND ReceiptNo = ?"), {comp, renamed}, Conn())
                           .toInt() > 0);
                Exec(S("UPDATE PaymentMast SET ReceiptNo = ? WHERE PayID = ?"), {renamed, pays.at(i).second}, Conn());
                WriteDayLogLine(S("Receipt No %1 of %2 stored twice: payment %3 now carries %4")
                                    .arg(no, comp, pays.at(i).second, renamed));
            }
        }
        const QString index = S("UX_PaymentMast_ReceiptNo");
        if (OpenQuery(Dialect::indexExistsQuery(Db::kind(Conn())), {index}, Conn()).isEmpty())
            exec(S("CREATE UNIQUE INDEX %1 ON PaymentMast (CompCode, ReceiptNo) WHERE %2").arg(index, filter));
    }});

    // Bank collection records known by what they hold, one posting each.
    steps.push_back({S("BankRecordKey"), {}, [] { createTables({"BankRecord"}); }});
    // Audit rows queued with the change they record.
    steps.push_back({S("AuditQueue"), {}, [] { createTables({"TransLogsQueue"}); }});
    // Loans found by their salesman.
    steps.push_back({S("LoanSalesmanIndex"), {}, [] {
        const QString index = S("IX_LoanMast_SalesmanID");
        if (TableExists(S("LoanMast"), Conn()) && OpenQuery(Dialect::indexExistsQuery(Db::kind(Conn())), {index}, Conn()).isEmpty())
            exec(S("CREATE INDEX %1 ON LoanMast (SalesmanID)").arg(index));
    }});
    // The customer lookup's indexes: the customers of a company's loans, and each order with the company.
    steps.push_back({S("LookupIndexes"), {}, [] {
        createIndexes("LoanMast", {"IX_LoanMast_CompCust"});
        createIndexes("CustMast", {"IX_CustMast_IDComp", "IX_CustMast_NameComp", "IX_CustMast_CompID", "IX_CustMast_OldCodeComp"});
    }});
    // Planned payments indexed by PayID only once posted: marking one then changes one index
    // entry, not two, and the index holds only what a deletion looks for.
    steps.push_back({S("PostedPlanIndex"), {}, [] {
        if (!TableExists(S("PaymentList"), Conn())) return;
        const DbKind k = Db::kind(Conn());
        const QString index = S("IX_PaymentList_PayID");
        if (!OpenQuery(Dialect::indexExistsQuery(k), {index}, Conn()).isEmpty()) exec(Dialect::dropIndex(k, S("PaymentList"), index));
        createIndexes("PaymentList", {"IX_PaymentList_PayID"});
    }});
    // The loan lookup's orders: within a company by code and by date, and by date with the code.
    steps.push_back({S("LoanLookupIndexes"), {}, [] {
        if (!TableExists(S("LoanMast"), Conn())) return;
        const DbKind k = Db::kind(Conn());
        const QString index = S("IX_LoanMast_TrxDate");
        if (!OpenQuery(Dialect::indexExistsQuery(k), {index}, Conn()).isEmpty()) exec(Dialect::dropIndex(k, S("LoanMast"), index));
        createIndexes("LoanMast", {"IX_LoanMast_TrxDate", "IX_LoanMast_CompLoan", "IX_LoanMast_CompDate"});
    }});
    // The lookup modes' orders with the company and without, a customer's loans with what the
    // loan lookup tests and a customer's name by its code: the indexes made before on fewer
    // columns are made again.
    steps.push_back({S("LookupOrderIndexes"), {}, [] {
        const DbKind k = Db::kind(Conn());
        auto remake = [k](const char* table, std::initializer_list<const char*> widened, std::initializer_list<const char*> all) {
            if (!TableExists(S(table), Conn())) return;
            for (const char* name : widened)
                if (!OpenQuery(Dialect::indexExistsQuery(k), {S(name)}, Conn()).isEmpty()) exec(Dialect::dropIndex(k, S(table), S(name)));
            createIndexes(table, all);
        };
        remake("LoanMast", {"IX_LoanMast_CustID"}, {"IX_LoanMast_CustID"});
        remake("CustMast", {"IX_CustMast_IDComp"}, {"IX_CustMast_IDComp"});
        remake("PaymentMast", {"IX_PaymentMast_PayDate", "IX_PaymentMast_CustID", "IX_PaymentMast_CompCode"},
               {"IX_PaymentMast_PayDate", "IX_PaymentMast_CustID", "IX_PaymentMast_CompCode", "IX_PaymentMast_CompPay",
                "IX_PaymentMast_PayCust"});
        remake("PersonalExp", {"IX_PersonalExp_CompCode"},
               {"IX_PersonalExp_CompCode", "IX_PersonalExp_CompTrx", "IX_PersonalExp_CompUser", "IX_PersonalExp_TrxDate", "IX_PersonalExp_UserID"});
        remake("GoldTransMast", {}, {"IX_GoldTransMast_CompLoan", "IX_GoldTransMast_LoanCust"});
        remake("SupplierTrans", {}, {"IX_SupplierTrans_CompTrans"});
        remake("AMLATrans", {"IX_AMLATrans_CompCode"},
               {"IX_AMLATrans_CompCode", "IX_AMLATrans_CompTrx", "IX_AMLATrans_CompName", "IX_AMLATrans_TrxDate", "IX_AMLATrans_Name1"});
        remake("EInvMast", {}, {"IX_EInvMast_CompInv", "IX_EInvMast_TrxDate", "IX_EInvMast_CompDate"});
        remake("SelfBillMast", {"IX_SelfBillMast_CompCode"},
               {"IX_SelfBillMast_CompCode", "IX_SelfBillMast_CompSID", "IX_SelfBillMast_CompInv", "IX_SelfBillMast_TrxDate",
                "IX_SelfBillMast_InvoiceNo"});
    }});
    // The loan ledger, counted from the rows already stored, and the rows of a loan by due date.
    steps.push_back({S("LoanLedger"), {}, [] {
        createIndexes("SchMast", {"IX_SchMast_LoanDue"});
        InstallLoanLedger(Conn());
    }});
    // The loans with their customers' names, filled from the rows already stored.
    steps.push_back({S("LoanNameOrder"), {}, [] { InstallLoanNameOrder(Conn()); }});
    // The cheques a payment holds, which its save and its deletion release.
    steps.push_back({S("ChequePaymentIndex"), {}, [] { createIndexes("ChqMast", {"IX_ChqMast_PayID"}); }});
    // The customers holding a loan of a company, by name and by code, from the name order; a
    // customer's gold purchases with their codes and companies (made again on more columns).
    steps.push_back({S("CustomerOrderIndexes"), {}, [] {
        createIndexes("LoanNameOrder", {"IX_LoanNameOrder_CompNameCust", "IX_LoanNameOrder_CompCust"});
        if (!TableExists(S("GoldTransMast"), Conn())) return;
        const DbKind k = Db::kind(Conn());
        const QString gold = S("IX_GoldTransMast_CustID");
        if (!OpenQuery(Dialect::indexExistsQuery(k), {gold}, Conn()).isEmpty()) exec(Dialect::dropIndex(k, S("GoldTransMast"), gold));
        createIndexes("GoldTransMast", {"IX_GoldTransMast_CustID"});
    }});
    // The settlements' own indexes, which the settlement lookup reads.
    steps.push_back({S("SettlementIndexes"), {}, [] { createIndexes("PaymentMast", {"IX_PaymentMast_SettleComp", "IX_PaymentMast_SettlePay", "IX_PaymentMast_SettleDate"}); }});
    // The gold purchases with their customers' names, filled from the rows already stored.
    steps.push_back({S("GoldNameOrder"), {}, [] { InstallGoldNameOrder(Conn()); }});
    // The settlements by their customers, which the settlement lookup's name order reads.
    steps.push_back({S("SettlementCustomerIndex"), {}, [] { createIndexes("PaymentMast", {"IX_PaymentMast_SettleCust"}); }});
    return steps;
}
}

QString CatalogColumnsMarker() { return S("CatalogColumns"); }

QString CatalogDigest(const SettingRows& settings)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    QSet<QString> steps;
    for (const TableDef* t : Catalog::instance().tables(Store::Business)) {
        h.addData(t->name.toUtf8() + (t->createdBy.isEmpty() ? "\n" : "@" + t->createdBy.toUtf8() + "\n"));
        for (const ColumnDef& c : t->columns) {
            h.addData(QStringLiteral("%1:%2:%3:%4:%5@%6;").arg(c.name).arg(int(c.type)).arg(c.size).arg(c.scale)
                          .arg(c.notNull ? 1 : 0).arg(c.addedBy).toUtf8());
            if (!c.addedBy.isEmpty()) steps.insert(c.addedBy);
        }
    }
    QStringList done;
    for (const QString& m : steps)
        if (stepDone(settings, m)) done << m.toUpper();
    done.sort();
    h.addData(done.join(QLatin1Char(',')).toUtf8());
    return QString::fromLatin1(h.result().toHex().left(20));
}

const std::vector<UpgradeStep>& UpgradeSteps()
{
    static const std::vector<UpgradeStep> steps = makeSteps();
    return steps;
}
