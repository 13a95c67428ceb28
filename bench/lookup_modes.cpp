// Every mode of the lookup window, at 100,000 loans a company (4 companies; two loans a
// customer, a tenth booked in another company; a fifth of the loans settled; payments one a
// loan, a tenth of them settlements) and 100,000 rows in each other table that grows with
// the business (applications, charges, expenses, supplier documents, gold purchases,
// suspicious-transaction reports, e-invoices, self-billed invoices); code tables, suppliers,
// templates, users and one loan's schedule at their natural sizes. Each mode's page deep in
// its list (page 1,000, offset 20,000; the last pages of the smaller lists) is read afresh by
// the window's path (RunLookupPage with no page on screen, as a search, sort or company change
// on a deep page does), for its default order and each sort, each company rule's choices
// (the combo set to "A" at level 2 or empty at level 4; the login company "A" at level 2 or
// every company at level 4) and the mode's own filters (the settled loans, one loan, one
// supplier or every one, one customer's applications); the unpaged modes read their whole
// list. A search typed there runs beside its floor, one scan of what it searches (the rows
// of the mode's FROM in scope, each tested against the pattern once). Each page is checked
// once against the same page counted off from the start. The cases run in turn, round after
// round, a search beside its floor (the two taking turns to run first); medians with their
// spread. The goal: every page under 100 ms, every search within 1.3x its floor. The
// customer lookup's own benchmark is custpop.
// KESTREL_BENCH_SOURCE: a server (see bench_source.h); KESTREL_BENCH_FILLED: its tables as a
// run left them, not made and filled again (for trying queries on them); KESTREL_BENCH_REPS:
// rounds (7); KESTREL_BENCH_LOANS: loans a company (100000); KESTREL_BENCH_ROWS: rows of each other
// growing table (100000); KESTREL_BENCH_ONLY: run only the modes whose key holds this text;
// KESTREL_BENCH_NAME_ORDER=0: without the name orders (LoanNameOrder, GoldNameOrder), as on an engine
// that does not keep them.
#include "bench_source.h"
#include "core/catalog.h"
#include "core/db.h"
#include "core/dialect.h"
#include "core/globals.h"
#include "core/loannameorder.h"
#include "lookup/popup.h"
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const char* const kCompanies[] = {"A", "B", "C", "D"};
constexpr int kLimit = 20;
constexpr qint64 kDeep = 20000; // page 1,000

void Fill(int perCompany)
{
    const int loans = 4 * perCompany;
    const int customers = loans / 2;
    Transaction tx;
    QSqlQuery cust(Db::handle());
    cust.prepare(QStringLiteral("INSERT INTO CustMast (CustID, CustName, CustNIC, CompCode, TotLoan, TotLoanBal, CustHP1) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < customers; ++i) {
        cust.addBindValue(QStringLiteral("C%1").arg(i, 7, 10, QLatin1Char('0')));
        // Names repeat (every tenth value twice), so that the name order needs its tie-break.
        cust.addBindValue(QStringLiteral("Customer %1").arg(((qint64(i) * 7919) % customers) / 10 * 10));
        cust.addBindValue(QStringLiteral("%1").arg(800000000000LL + i));
        cust.addBindValue(QString::fromLatin1(kCompanies[i % 4]));
        cust.addBindValue(2);
        cust.addBindValue(1000);
        cust.addBindValue(QStringLiteral("01%1").arg(i));
        if (!cust.exec()) throw DbError(cust.lastError().text());
    }
    const QDate day0(2020, 1, 1);
    QSqlQuery loan(Db::handle());
    loan.prepare(QStringLiteral("INSERT INTO LoanMast (LoanID, CustID, CompCode, LoanBal, OldLoanCode, TrxDate, LoanAmt, "
                                "InstallmentAmt, LoanTerm, DragLoan, LoanType, PayOutAmt, LoanGroupID) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    QSqlQuery pay(Db::handle());
    pay.prepare(QStringLiteral("INSERT INTO PaymentMast (PayID, LoanID, CustID, CompCode, PayDate, PayAmt, IntAmt, ChargeAmt, "
                               "CollectorAmt, ReceiptNo, PaymentStatus, settlement) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < loans; ++i) {
        const int c = i / 2;
        const QString id = QStringLiteral("L%1").arg(i, 7, 10, QLatin1Char('0'));
        const QString custId = QStringLiteral("C%1").arg(c, 7, 10, QLatin1Char('0'));
        const QString comp = QString::fromLatin1(kCompanies[(c + (i % 10 == 0 ? 1 : 0)) % 4]);
        // Dates out of the codes' order, many loans a day.
        const QDateTime date(day0.addDays((qint64(i) * 4099) % 1500), QTime(0, 0));
        loan.addBindValue(id);
        loan.addBindValue(custId);
        loan.addBindValue(comp);
        loan.addBindValue(i % 5 == 0 ? 0 : 500);
        loan.addBindValue(QStringLiteral("OLD%1").arg(i));
        loan.addBindValue(date);
        loan.addBindValue(1000);
        loan.addBindValue(100);
        loan.addBindValue(12);
        loan.addBindValue(QStringLiteral("0"));
        loan.addBindValue(QStringLiteral("Unsecured"));
        loan.addBindValue(0);
        loan.addBindValue(QStringLiteral("PINJAMAN SEMASA"));
        if (!loan.exec()) throw DbError(loan.lastError().text());
        pay.addBindValue(QStringLiteral("P%1").arg(i, 7, 10, QLatin1Char('0')));
        pay.addBindValue(id);
        pay.addBindValue(custId);
        pay.addBindValue(comp);
        pay.addBindValue(QDateTime(day0.addDays((qint64(i) * 6007) % 1500 + 30), QTime(0, 0)));
        pay.addBindValue(100);
        pay.addBindValue(10);
        pay.addBindValue(0);
        pay.addBindValue(0);
        pay.addBindValue(QStringLiteral("R%1").arg(i));
        pay.addBindValue(QStringLiteral("PAID"));
        pay.addBindValue(i % 10 == 3);
        if (!pay.exec()) throw DbError(pay.lastError().text());
    }
    tx.commit();
    // On PostgreSQL as autovacuum leaves a table: visibility known, so index-only scans stay so.
    Exec(Db::kind() == DbKind::PostgreSQL ? QStringLiteral("VACUUM ANALYZE") : QStringLiteral("ANALYZE"));
}

// Rows of a table made by row(i), in one transaction on conn.
void FillRows(const QString& conn, const QString& table, const QStringList& cols, int n,
              const std::function<QVariantList(int)>& row)
{
    Transaction tx(conn);
    QSqlQuery q(Db::handle(conn));
    QStringList marks;
    for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
    q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    for (int i = 0; i < n; ++i) {
        for (const QVariant& v : row(i)) q.addBindValue(v);
        if (!q.exec()) throw DbError(q.lastError().text());
    }
    tx.commit();
}

QString id(const char* prefix, qint64 i, int width = 7)
{
    return QString::fromLatin1(prefix) + QStringLiteral("%1").arg(i, width, 10, QLatin1Char('0'));
}
QString comp(qint64 i) { return QString::fromLatin1(kCompanies[i % 4]); }
QDateTime day(qint64 i) { return QDateTime(QDate(2020, 1, 1).addDays(i % 1500), QTime(0, 0)); }

// The other modes' tables: rows rows in each table that grows with the business.
void FillOthers(int rows, int customers)
{
    const QString k = ConnName::Kestrel;
    FillRows(k, QStringLiteral("CompMast"), {QStringLiteral("CompCode"), QStringLiteral("CompDesc")}, 4,
             [](int i) { return QVariantList{comp(i), QStringLiteral("Company %1").arg(comp(i))}; });
    FillRows(k, QStringLiteral("UserMast"), {QStringLiteral("UserID"), QStringLiteral("UserName"), QStringLiteral("CompCode"), QStringLiteral("UserLevel")}, 60,
             [](int i) { return QVariantList{id("U", i, 3), QStringLiteral("User %1").arg(i % 40), comp(i), QString::number(i % 5)}; });
    // One loan's daily schedule.
    FillRows(k, QStringLiteral("SchMast"), {QStringLiteral("SchID"), QStringLiteral("LoanID"), QStringLiteral("DueDate"), QStringLiteral("CapitalAmt"),
                                           QStringLiteral("InterestAmt"), QStringLiteral("PayableAmt")}, 4800,
             [](int i) { return QVariantList{i + 1, QStringLiteral("L0000001"), day(i), 10, 1, 11}; });
    // Applications; the first hundred of one customer, a third of them approved and waiting for a loan.
    FillRows(k, QStringLiteral("AppMast"), {QStringLiteral("AppID"), QStringLiteral("CustID"), QStringLiteral("TrxDate"), QStringLiteral("NextDueDate"),
                                           QStringLiteral("LoanAmt2"), QStringLiteral("LoanAmt"), QStringLiteral("LoanTerm"), QStringLiteral("InstallmentAmt"),
                                           QStringLiteral("AppStatus"), QStringLiteral("AppStatus2"), QStringLiteral("LoanID")}, rows,
             [customers](int i) {
                 const bool ready = i % 3 == 0;
                 return QVariantList{i % 50 == 7 ? id("AP*", i) : id("AP", i), id("C", i < 100 ? 0 : (qint64(i) * 7) % customers), day(i), day(i + 30),
                                     1000, 1000, 12, 100, ready ? QStringLiteral("Approved") : QStringLiteral("Pending"),
                                     ready ? QStringLiteral("Approved") : QStringLiteral("Pending"),
                                     i % 2 ? QString() : id("L", i)};
             });
    // Charges; 300 of one loan.
    FillRows(k, QStringLiteral("ChargeMast"), {QStringLiteral("ChargeID"), QStringLiteral("TrxDate"), QStringLiteral("LoanID"), QStringLiteral("CompCode"),
                                              QStringLiteral("ChargeAmt"), QStringLiteral("ChargeDesc"), QStringLiteral("PType")}, rows,
             [](int i) {
                 return QVariantList{id("CH", i), day(i), i < 300 ? QStringLiteral("L0000001") : id("L", i), i < 300 ? QStringLiteral("A") : comp(i), 10,
                                     QStringLiteral("Late charge %1").arg(i % 1000), QStringLiteral("L")};
             });
    FillRows(k, QStringLiteral("PersonalExp"), {QStringLiteral("CompCode"), QStringLiteral("UserID"), QStringLiteral("TrxDate"), QStringLiteral("TrxDesc"),
                                               QStringLiteral("DebitAmt"), QStringLiteral("CreditAmt"), QStringLiteral("CBCat")}, rows,
             [](int i) {
                 return QVariantList{comp(i), id("U", (i * 13) % 50, 3), day(qint64(i) * 4099), QStringLiteral("Expense %1").arg(i), 0, 25,
                                     QStringLiteral("GEN")};
             });
    FillRows(k, QStringLiteral("CashBook"), {QStringLiteral("CompCode"), QStringLiteral("TranDate"), QStringLiteral("TranAmt"), QStringLiteral("TranType"),
                                            QStringLiteral("TranDesc"), QStringLiteral("TranMemo"), QStringLiteral("CBType")}, 4000,
             [](int i) {
                 return QVariantList{comp(i), day(qint64(i) * 37), 50, QStringLiteral("IN"), QStringLiteral("Cash %1").arg(i), QString(),
                                     (i / 4) % 2 ? QStringLiteral("A") : QStringLiteral("M")};
             });
    FillRows(k, QStringLiteral("SupplierMast"), {QStringLiteral("SuppID"), QStringLiteral("CompCode"), QStringLiteral("SuppName"), QStringLiteral("TrxDate"),
                                                QStringLiteral("Add1"), QStringLiteral("Tel1")}, 2000,
             [](int i) {
                 return QVariantList{id("S", i, 5), comp(i), QStringLiteral("Supplier %1").arg(i % 700), day(i), QStringLiteral("Street %1").arg(i),
                                     QStringLiteral("03%1").arg(i)};
             });
    // Supplier documents; supplier S00000 has 200 of them.
    FillRows(k, QStringLiteral("SupplierTrans"), {QStringLiteral("TransID"), QStringLiteral("SuppID"), QStringLiteral("CompCode"), QStringLiteral("TrxDate"),
                                                 QStringLiteral("TransDesc"), QStringLiteral("TransType"), QStringLiteral("TransAmt")}, rows,
             [](int i) {
                 const int supp = i < 200 ? 0 : i % 2000;
                 return QVariantList{id("T", i), id("S", supp, 5), comp(supp), day(i), QStringLiteral("Invoice %1").arg(i % 5000),
                                     QStringLiteral("INV"), 100};
             });
    FillRows(k, QStringLiteral("GoldTransMast"), {QStringLiteral("LoanID"), QStringLiteral("CompCode"), QStringLiteral("CustID"), QStringLiteral("TrxDate"),
                                                 QStringLiteral("PayAmt")}, rows,
             [customers](int i) {
                 const qint64 c = (qint64(i) * 7) % customers;
                 return QVariantList{id("G", i), comp(c + (i % 10 == 0 ? 1 : 0)), id("C", c), day(i), 300};
             });
    CreateTableIfMissing(QStringLiteral("AMLATrans"), k);
    FillRows(k, QStringLiteral("AMLATrans"), {QStringLiteral("TrxID"), QStringLiteral("TrxDate"), QStringLiteral("Name1"), QStringLiteral("Nationality"),
                                             QStringLiteral("NRIC"), QStringLiteral("CompCode")}, rows,
             [](int i) {
                 return QVariantList{id("AM", i), day(qint64(i) * 4099), QStringLiteral("Person %1").arg(((qint64(i) * 7919) % 100000) / 10 * 10),
                                     QStringLiteral("MY"), QStringLiteral("%1").arg(700000000000LL + i), comp(i)};
             });
    const struct {
        const char *table, *code, *name;
        int n;
    } codes[] = {{"eState", "StateCode", "StateName", 17},     {"eCountry", "CountryCode", "CountryName", 250},
                 {"eMiscCode", "MiscCode", "MiscName", 300},  {"eClass", "ClassCode", "ClassName", 60},
                 {"eTax", "TaxCode", "TaxName", 24}};
    for (const auto& c : codes) {
        CreateTableIfMissing(QString::fromLatin1(c.table), k);
        FillRows(k, QString::fromLatin1(c.table), {QString::fromLatin1(c.code), QString::fromLatin1(c.name)}, c.n,
                 [&c](int i) { return QVariantList{id("", i, 3), QStringLiteral("%1 %2").arg(QString::fromLatin1(c.name)).arg(i % (c.n / 2))}; });
    }
    CreateTableIfMissing(QStringLiteral("EInvMast"), k);
    FillRows(k, QStringLiteral("EInvMast"), {QStringLiteral("eInvID"), QStringLiteral("SeqNo"), QStringLiteral("TrxDate"), QStringLiteral("CustID"),
                                            QStringLiteral("CompCode"), QStringLiteral("InvDesc"), QStringLiteral("InvAmt"), QStringLiteral("uuid"),
                                            QStringLiteral("LHDNStatus")}, rows,
             [customers](int i) {
                 // Two lines to every fifth invoice.
                 const qint64 inv = qint64(i / 6) * 5 + qMin(i % 6, 4);
                 const qint64 c = (inv * 7) % customers;
                 return QVariantList{id("E", inv), i % 6 == 5 ? 2 : 1, day(inv * 4099), id("C", c), comp(c), QStringLiteral("Instalment %1").arg(inv),
                                     100, QStringLiteral("U%1").arg(inv), QStringLiteral("Valid")};
             });
    CreateTableIfMissing(QStringLiteral("SelfBillMast"), k);
    FillRows(k, QStringLiteral("SelfBillMast"), {QStringLiteral("SID"), QStringLiteral("TrxDate"), QStringLiteral("InvoiceNo"), QStringLiteral("CompCode"),
                                                QStringLiteral("SuppName"), QStringLiteral("SelfBillTaxAmt"), QStringLiteral("SelfBillAmt"),
                                                QStringLiteral("SelfBillStatus"), QStringLiteral("SuppTin"), QStringLiteral("uuid")}, rows,
             [](int i) {
                 return QVariantList{id("SB", i), day(qint64(i) * 4099), id("INV", (qint64(i) * 7919) % 1000003), comp(i),
                                     QStringLiteral("Supplier %1").arg(i % 700), 6, 100, QStringLiteral("Valid"), QStringLiteral("TIN%1").arg(i % 700),
                                     QStringLiteral("V%1").arg(i)};
             });
    FillRows(ConnName::Sms, QStringLiteral("SMSMast"), {QStringLiteral("TID"), QStringLiteral("TName"), QStringLiteral("SMSContent"), QStringLiteral("UserID")}, 120,
             [](int i) { return QVariantList{id("T", i, 3), QStringLiteral("Template %1").arg(i % 40), QStringLiteral("Dear customer %1").arg(i), QStringLiteral("U001")}; });
    Exec(Db::kind() == DbKind::PostgreSQL ? QStringLiteral("VACUUM ANALYZE") : QStringLiteral("ANALYZE"));
    if (Db::kind(ConnName::Sms) == DbKind::SQLite) Exec(QStringLiteral("ANALYZE"), {}, ConnName::Sms);
}

bool sameRows(const Recordset& a, const Recordset& b)
{
    if (a.rowCount() != b.rowCount() || a.columnCount() != b.columnCount()) return false;
    for (int i = 0; i < a.rowCount(); ++i)
        for (int c = 0; c < a.columnCount(); ++c)
            if (a.value(i, c) != b.value(i, c)) return false;
    return true;
}

// A choice of the window (company rule, the mode's own filters) and the page read there.
struct Variant {
    std::string name;
    int level = 2;
    QString combo;
    QString param1, param2;
    bool hideSettled = true;
    qint64 offset = kDeep;
};

// A mode as the benchmark reads it: its choices, the text a search types, and what its
// search floor tests beside the pattern.
struct Spec {
    const char* mode;
    std::vector<Variant> variants;
    const char* search = nullptr;           // none: the mode has no search, or the customer lookup's benchmark has it
    QStringList searchColumns = {};         // empty: the mode's own
    std::function<void(const Variant&, QStringList&, QVariantList&)> floorFixed = {};
};

struct Case {
    std::string name;
    LookupRequest request;
    int level = 2;
    bool paged = true;
    bool search = false;          // then the floor runs beside it
    QString floorSql;
    QVariantList floorBinds;
    std::vector<double> ms, floorMs;
};

double runFresh(const Case& c)
{
    CurrentUserLevel = c.level;
    QElapsedTimer t;
    t.start();
    LookupPageState s;
    const LookupResult res = RunLookupPage(c.request, s, LookupTurn::Fresh);
    const double ms = t.nsecsElapsed() / 1e6;
    if (!res.ok || res.rows.rowCount() == 0 || (c.paged && res.rows.rowCount() > kLimit))
        qFatal("%s: %s (%d rows)", c.name.c_str(), qPrintable(res.error), int(res.rows.rowCount()));
    return ms;
}

double runFloor(const Case& c)
{
    CurrentUserLevel = c.level;
    QElapsedTimer t;
    t.start();
    const qint64 n = QueryValue(c.floorSql, c.floorBinds, FindLookupMode(c.request.mode)->conn).toLongLong();
    const double ms = t.nsecsElapsed() / 1e6;
    if (n <= 0) qFatal("%s: the floor found nothing", c.name.c_str());
    return ms;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// One scan of what a mode's search tests: the rows of its FROM in scope, each against the pattern.
void setFloor(Case& c, const Spec& spec, const Variant& v)
{
    const LookupMode* m = FindLookupMode(c.request.mode);
    const DbKind k = Db::kind(m->conn);
    QStringList tests;
    for (const QString& col : spec.searchColumns.isEmpty() ? m->searchColumns : spec.searchColumns) {
        tests << Dialect::ciLike(k, col);
        c.floorBinds << QStringLiteral("%") + c.request.search + QStringLiteral("%");
    }
    QStringList where{QStringLiteral("(") + tests.join(QStringLiteral(" OR ")) + QStringLiteral(")")};
    const bool ownCompany = m->company == LookupCompanyRule::Frame || m->company == LookupCompanyRule::Custom;
    const bool login = m->company == LookupCompanyRule::LoginBelow4 || m->company == LookupCompanyRule::Scope;
    const QString company = ownCompany ? v.combo : login && v.level < 4 ? QStringLiteral("A") : QString();
    if (!company.isEmpty()) {
        where << (m->companyColumn.isEmpty() ? QStringLiteral("c.CompCode") : m->companyColumn) + QStringLiteral(" = ?");
        c.floorBinds << company;
    }
    if (spec.floorFixed) spec.floorFixed(v, where, c.floorBinds);
    c.floorSql = QStringLiteral("SELECT COUNT(*) FROM ") + m->from + QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
}

std::vector<Variant> frameChoices(qint64 offset = kDeep)
{
    return {{"company A", 2, QStringLiteral("A"), {}, {}, true, offset}, {"every company", 4, {}, {}, {}, true, offset}};
}
std::vector<Variant> loginChoices(qint64 offset = kDeep)
{
    return {{"login company A", 2, {}, {}, {}, true, offset}, {"every company", 4, {}, {}, {}, true, offset}};
}

std::vector<Spec> specs()
{
    std::vector<Spec> out;
    {
        auto v = frameChoices();
        for (Variant& x : v) x.name += "/open loans";
        for (Variant x : frameChoices()) {
            x.name += "/with settled";
            x.hideSettled = false;
            v.push_back(x);
        }
        out.push_back({"LoanPop", v, "Customer 1", {}, [](const Variant& x, QStringList& w, QVariantList&) {
                           if (x.hideSettled) w << QStringLiteral("l.LoanBal <> 0");
                       }});
    }
    // Its searches are the customer lookup's benchmark's.
    out.push_back({"CustPop", frameChoices()});
    out.push_back({"PaymentPop", frameChoices(), "Customer 1"});
    out.push_back({"SettlePop", frameChoices(), "Customer 1", {}, [](const Variant&, QStringList& w, QVariantList& b) {
                       w << QStringLiteral("PaymentMast.settlement = ?");
                       b << true;
                   }});
    {
        auto v = frameChoices();
        v.push_back({"login company A", 2, {}, {}, {}, true, kDeep});
        out.push_back({"LinkDB", v, "Customer 1",
                       {QStringLiteral("c.CustID"), QStringLiteral("c.CustNIC"), QStringLiteral("c.CustOIC"), QStringLiteral("c.CustOthIC"),
                        QStringLiteral("c.CustName"), QStringLiteral("c.CustHP1"), QStringLiteral("c.CustHP2"), QStringLiteral("c.OldCode")}});
    }
    out.push_back({"AppPop", {{"every application", 2, {}, {}, {}, true, kDeep}, {"one customer's approved", 2, {}, {}, QStringLiteral("C0000000"), true, 40}}});
    out.push_back({"SchPop", {{"one loan", 2, {}, QStringLiteral("L0000001")}}});
    out.push_back({"InvPop", {{"one loan/login company A", 2, {}, QStringLiteral("L0000001"), {}, true, 280},
                              {"one loan/every company", 4, {}, QStringLiteral("L0000001"), {}, true, 280}},
                   "charge 1", {}, [](const Variant& x, QStringList& w, QVariantList& b) {
                       w << QStringLiteral("LoanID = ?");
                       b << x.param1;
                   }});
    out.push_back({"UserPop", {{"every user"}}});
    out.push_back({"CompPop", {{"every company"}}});
    out.push_back({"ExpPop", frameChoices()});
    out.push_back({"CashBookPop", loginChoices()});
    out.push_back({"SuppPop", loginChoices(400), "Supplier 1"});
    {
        std::vector<Variant> v = {{"every supplier/login company A", 2, {}, {}, QStringLiteral("ALL"), true, kDeep},
                                  {"every supplier/every company", 4, {}, {}, QStringLiteral("ALL"), true, kDeep},
                                  {"one supplier/login company A", 2, {}, QStringLiteral("S00000"), {}, true, 180}};
        out.push_back({"SuppTransPop", v, "Invoice 1", {}, [](const Variant& x, QStringList& w, QVariantList& b) {
                           if (x.param2 != QLatin1String("ALL")) {
                               w << QStringLiteral("SuppID = ?");
                               b << x.param1;
                           }
                       }});
    }
    out.push_back({"BuyGoldPop", frameChoices(), "Customer 1"});
    out.push_back({"SMSMastPop", {{"every template", 2, {}, {}, {}, true, 100}}, "Template 1"});
    out.push_back({"AMLAPop", loginChoices(), "Person 1"});
    out.push_back({"eStatePop", {{"every code", 2, {}, {}, {}, true, 20}}, "1"});
    out.push_back({"eCountryPop", {{"every code", 2, {}, {}, {}, true, 240}}, "Name 1"});
    out.push_back({"eMiscPop", {{"every code", 2, {}, {}, {}, true, 300}}, "Name 1"});
    out.push_back({"eClassPop", {{"every code", 2, {}, {}, {}, true, 60}}, "Name 1"});
    out.push_back({"eTaxPop", {{"every code", 2, {}, {}, {}, true, 20}}, "0"});
    out.push_back({"eInvPop", loginChoices(), "Instalment 1"});
    out.push_back({"SelfBillPop", frameChoices(), "Supplier 1"});
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int reps = qEnvironmentVariableIsSet("KESTREL_BENCH_REPS") ? qEnvironmentVariableIntValue("KESTREL_BENCH_REPS") : 7;
    const int perCompany = qEnvironmentVariableIsSet("KESTREL_BENCH_LOANS") ? qEnvironmentVariableIntValue("KESTREL_BENCH_LOANS") : 100000;
    const int rows = qEnvironmentVariableIsSet("KESTREL_BENCH_ROWS") ? qEnvironmentVariableIntValue("KESTREL_BENCH_ROWS") : 100000;
    const QString only = qEnvironmentVariable("KESTREL_BENCH_ONLY");
    // KESTREL_BENCH_DIR: the SQLite file's folder, kept and filled once (for trying queries on it).
    QTemporaryDir dir;
    const QString keep = qEnvironmentVariable("KESTREL_BENCH_DIR");
    const QString folder = keep.isEmpty() ? dir.path() : keep;
    const bool server = !qEnvironmentVariableIsEmpty("KESTREL_BENCH_SOURCE");
    const bool filled = server ? qEnvironmentVariableIsSet("KESTREL_BENCH_FILLED")
                               : !keep.isEmpty() && QFile::exists(keep + QStringLiteral("/bench.db"));
    const QStringList tables = {QStringLiteral("CustMast"), QStringLiteral("LoanMast"), QStringLiteral("PaymentMast"), QStringLiteral("CompMast"),
                                QStringLiteral("UserMast"), QStringLiteral("SchMast"), QStringLiteral("AppMast"), QStringLiteral("ChargeMast"),
                                QStringLiteral("PersonalExp"), QStringLiteral("CashBook"), QStringLiteral("SupplierMast"),
                                QStringLiteral("SupplierTrans"), QStringLiteral("GoldTransMast"), QStringLiteral("AMLATrans"),
                                QStringLiteral("eState"), QStringLiteral("eCountry"), QStringLiteral("eMiscCode"), QStringLiteral("eClass"),
                                QStringLiteral("eTax"), QStringLiteral("EInvMast"), QStringLiteral("SelfBillMast"), QStringLiteral("SMSMast"),
                                QStringLiteral("LoanNameOrder"), QStringLiteral("GoldNameOrder")};
    OpenBenchDatabase(folder, tables);
    CreateBaseTables(Store::Business, ConnName::Kestrel);
    // The linked database is the same one; the SMS store its own file (the same server).
    const QString source = qEnvironmentVariable("KESTREL_BENCH_SOURCE");
    QString err;
    if (!Db::open(ConnName::Linked, source.isEmpty() ? QDir(folder).filePath(QStringLiteral("bench.db")) : source, &err)
        || !Db::open(ConnName::Sms, source.isEmpty() ? QDir(folder).filePath(QStringLiteral("sms.db")) : source, &err))
        qFatal("cannot open the side stores: %s", qPrintable(err));
    if (!filled) Exec(QStringLiteral("DROP TABLE IF EXISTS SMSMast"), {}, ConnName::Sms);
    const bool nameOrder = qEnvironmentVariable("KESTREL_BENCH_NAME_ORDER") != QLatin1String("0");
    // The name orders as their upgrade steps make them, in one transaction; without them the
    // tables and their triggers are removed.
    auto installNameOrder = [] {
        Transaction tx;
        InstallLoanNameOrder();
        InstallGoldNameOrder();
        tx.commit();
    };
    if (!nameOrder) {
        const char* const orders[][2] = {{"LoanMast", "NameOrder"}, {"CustMast", "NameOrder"}, {"GoldTransMast", "GoldOrder"}, {"CustMast", "GoldOrder"}};
        for (const auto& [table, tag] : orders)
            for (const char* event : {"Ins", "Del", "Upd", "Bal"}) {
                const QString t = QStringLiteral("TR_%1_%2%3").arg(QString::fromLatin1(table), QString::fromLatin1(tag), QString::fromLatin1(event));
                Exec(Dialect::dropTrigger(Db::kind(), QString::fromLatin1(table), t));
            }
        Exec(QStringLiteral("DROP TABLE IF EXISTS LoanNameOrder"));
        Exec(QStringLiteral("DROP TABLE IF EXISTS GoldNameOrder"));
    }
    CreateBaseTables(Store::Sms, ConnName::Sms);
    if (!filled) {
        QElapsedTimer fill;
        fill.start();
        Fill(perCompany);
        if (nameOrder) installNameOrder();
        FillOthers(rows, 2 * perCompany);
        fprintf(stderr, "filled: %d loans a company, %d rows a table, in %.1f s\n", perCompany, rows, fill.nsecsElapsed() / 1e9);
    } else if (nameOrder) {
        installNameOrder();
        Exec(QStringLiteral("ANALYZE"));
    }
    CurrentUserID = QStringLiteral("U1");
    CurrentCompCode = QStringLiteral("A");

    std::vector<Case> cases;
    for (const Spec& spec : specs()) {
        const QString mode = QString::fromLatin1(spec.mode);
        if (!only.isEmpty() && !mode.contains(only)) continue;
        const LookupMode* m = FindLookupMode(mode);
        if (!m) qFatal("%s: no such mode", spec.mode);
        // The default order, then each sort entry with another key.
        std::vector<std::pair<int, std::string>> sorts{{-1, "default " + m->defaultKey.toStdString()}};
        for (int s = 0; s < int(m->sorts.size()); ++s)
            if (m->sorts.at(s).key != m->defaultKey) sorts.push_back({s, m->sorts.at(s).text.toStdString()});
        auto request = [&](const Variant& v, int sort) {
            LookupRequest r;
            r.mode = mode;
            r.companyText = v.combo;
            r.param1 = v.param1;
            r.param2 = v.param2;
            r.sortIndex = sort;
            r.hideSettled = v.hideSettled;
            r.offset = v.offset;
            r.limit = kLimit;
            return r;
        };
        for (const auto& [s, sortName] : sorts)
            for (const Variant& v : spec.variants) {
                Case c;
                c.name = std::string(spec.mode) + "/" + sortName + "/" + v.name;
                c.request = request(v, s);
                c.level = v.level;
                c.paged = m->paged;
                cases.push_back(c);
            }
        if (!spec.search) continue;
        for (const auto& [s, sortName] : sorts) {
            const Variant& v = spec.variants.front();
            Case c;
            c.name = std::string(spec.mode) + "/" + sortName + "/" + v.name + "/search";
            c.request = request(v, s);
            c.request.search = QString::fromLatin1(spec.search);
            c.level = v.level;
            c.paged = m->paged;
            c.search = true;
            setFloor(c, spec, v);
            cases.push_back(c);
        }
    }
    // Each page once against the same page counted off from the start.
    for (Case& c : cases) {
        CurrentUserLevel = c.level;
        LookupPageState s;
        const LookupResult fresh = RunLookupPage(c.request, s, LookupTurn::Fresh);
        const LookupResult counted = RunLookupQuery(c.request);
        if (!fresh.ok || !counted.ok || !sameRows(fresh.rows, counted.rows) || fresh.rows.rowCount() == 0
            || (c.paged && c.request.offset >= kDeep && fresh.rows.rowCount() != kLimit))
            qFatal("%s: the page read afresh differs from the page counted off (%s%s; %d rows)", c.name.c_str(),
                   qPrintable(fresh.error), qPrintable(counted.error), int(fresh.rows.rowCount()));
    }
    // A search and its floor take turns to run first, round by round: the one run second
    // finds the pages the first just read.
    for (int r = 0; r < reps; ++r)
        for (Case& c : cases) {
            const bool floorFirst = c.search && r % 2 == 1;
            if (floorFirst) c.floorMs.push_back(runFloor(c));
            c.ms.push_back(runFresh(c));
            if (c.search && !floorFirst) c.floorMs.push_back(runFloor(c));
        }
    std::printf("page read afresh deep in its list, %d loans a company, %d rows a table, %s, medians of %d rounds (min-max):\n",
                perCompany, rows, Db::kind() == DbKind::SQLite ? "SQLite" : "server", reps);
    int met = 0, total = 0;
    for (const Case& c : cases) {
        const double m = median(c.ms);
        const double lo = *std::min_element(c.ms.begin(), c.ms.end()), hi = *std::max_element(c.ms.begin(), c.ms.end());
        std::printf("  %-66s %8.1f ms (%.1f-%.1f)", c.name.c_str(), m, lo, hi);
        bool ok = m < 100;
        if (c.search) {
            const double f = median(c.floorMs);
            std::printf("  floor %7.1f ms  %.2fx", f, m / f);
            ok = m <= 1.3 * f;
        }
        std::printf("  %s\n", ok ? "met" : "NOT MET");
        met += ok;
        ++total;
    }
    std::printf("goal: under 100 ms, a search within 1.3x its floor: %d of %d met\n", met, total);
    Db::close(ConnName::Sms);
    Db::close(ConnName::Linked);
    Db::close(ConnName::Kestrel);
    return 0;
}
