// The loan rebuild: one Flexi loan of 360 rows with 360 payments, one of 2,400 rows with
// 2,400 payments, and 10,000 loans of 12 to 60 rows in a row, each beside the floor of a
// bare read and rewrite of the same rows (prepared statements, no arithmetic). Argument
// 1 = the paid side was cleared first (every row must be written again), 0 = the loan is
// already rebuilt. KESTREL_BENCH_LOANS sets the number of loans (10,000 by default; 0
// leaves the run over many loans out). The two long loans are timed last, in interleaved
// rounds with their floors (KESTREL_BENCH_REPS rounds, 7 by default).
#include "bench_source.h"
#include "rounds.h"
#include "core/catalog.h"
#include "core/db.h"
#include "core/loanledger.h"
#include "schedule/rebuild.h"
#include "schedule/rebuild_db.h"
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>

namespace {

// The part before the dash becomes the loan's CustID (BIG, LONG), so every loan of the fixture has
// a customer of its own.
const QString kBigLoan = QStringLiteral("BIG-001");
const QString kLongLoan = QStringLiteral("LONG-001");

// Binds by position, so the order of binds must follow the question marks of the statement. A
// failed insert ends the program: timings over half-filled tables would mean nothing.
void run(QSqlQuery& q, const QVariantList& binds)
{
    for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds.at(i));
    if (!q.exec()) qFatal("benchmark data: %s", qPrintable(q.lastError().text()));
}

// The stored data that the database benchmarks share: tables, loans and payments, then one rebuild
// of the loans, so that the balances and "Payment" charges are there before anything is timed.
struct Fixture {
    // Holds the database's directory, which is removed with this object; the fixture must
    // therefore outlive every query of the run.
    QTemporaryDir dir;
    // After the constructor, the ids of the many short loans alone; the two long ones are taken
    // out again.
    QStringList loans;
    int64_t rows = 0;

    Fixture()
    {
        OpenBenchDatabase(dir.path(), {QStringLiteral("LoanMast"), QStringLiteral("SchMast"), QStringLiteral("SchMast2"),
                                       QStringLiteral("PaymentMast"), QStringLiteral("ChargeMast"), QStringLiteral("LoanLedger")});
        for (const char* t : {"LoanMast", "SchMast", "SchMast2", "PaymentMast", "ChargeMast"})
            CreateTableIfMissing(QLatin1String(t), ConnName::Kestrel);
        InstallLoanLedger();

        // A value that is set but is not a number reads as 0, which leaves only the two long
        // loans.
        const int n = qEnvironmentVariableIsSet("KESTREL_BENCH_LOANS") ? qEnvironmentVariableIntValue("KESTREL_BENCH_LOANS")
                                                                      : 10000;
        // One transaction around all inserts; otherwise SQLite would commit each row on its own,
        // and filling the tables would take far longer.
        Transaction tx;
        QSqlDatabase db = Db::handle();
        QSqlQuery loan(db), sch(db), pay(db);
        loan.prepare(QStringLiteral("INSERT INTO LoanMast (LoanID, CustID, CompCode, DragLoan, InsRate, InstallmentAmt2, "
                                    "SpecialSch, LoanGroupID, LoanAmt) VALUES (?, ?, 'KL', ?, ?, ?, 0, 'PINJAMAN SEMASA', ?)"));
        // The paid side starts at zero, as do the interest and late columns, and IntDate is bound
        // to the due date. The first rebuild fills in what the payments make of these rows.
        sch.prepare(QStringLiteral("INSERT INTO SchMast (SchID, LoanID, CustID, DueDate, PayableAmt, CapitalAmt, InterestAmt, "
                                   "IntChargeAmt, IntAmt, Payment, CapitalPayment, InterestPayment, DragInt, DragIntPaid, "
                                   "LateInt, LoanBal, PayExtra, IntDate, FIntAmt) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ?, 0)"));
        // OldLoanBal, NewLoanBal, IntPay and CapPay are left out here: they are results of the
        // rebuild, not input to it.
        pay.prepare(QStringLiteral("INSERT INTO PaymentMast (PayID, LoanID, CustID, PayDate, InstalAmt, PayExtra, IntAmt, "
                                   "ChargeAmt, DiscAmt, TopAmt, TopTerm, UserID, DateCreated) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 'BENCH', ?)"));

        // A loan: Flexi (re-amortised by the rebuild) or Personal (flat rows); paidRows
        // instalments paid, every fifth with late interest, some with extra principal.
        auto addLoan = [&](const QString& id, bool flexi, int term, int paidRows, Money amount, double rate) {
            // Yearly percent to a monthly fraction: 6.0 / 1200 = 0.005. The rate must not be 0,
            // because the annuity formula below would then divide by 1 - 1 = 0.
            const double i = rate / 1200.0;
            // The level annuity instalment, rounded to cents: 300,000 at 0.005 a month over 360
            // months gives 1,798.65.
            const Money instalment = Money::fromDouble(RoundHalfEven(amount.toDouble() * i / (1 - std::pow(1 + i, -term)), 2));
            // Flat interest is taken on the whole amount for every row, whatever is already paid:
            // 1,250 at 18 percent gives 1,250 * 18 / 1200 = 18.75 a month.
            const Money flatInterest = Money::fromDouble(RoundHalfEven(amount.toDouble() * rate / 1200.0, 2));
            const Money flatCapital = Money::fromDouble(RoundHalfEven(amount.toDouble() / term, 2));
            const QString cust = id.section(QLatin1Char('-'), 0, 0);
            run(loan, {id, cust, flexi ? 1 : 0, rate, instalment.toSql(), amount.toSql()});
            for (int r = 1; r <= term; ++r) {
                // Day 15 exists in every month, so addMonths never has to shorten a date. Row 1 is
                // due on 15 January 2000, row 2,400 in December 2199.
                const QDate due = QDate(2000, 1, 15).addMonths(r - 1);
                // A Flexi row starts with the whole instalment as capital and no interest; the
                // split is left to the rebuild. A Personal row has its final split from the start.
                const Money capital = flexi ? instalment : flatCapital;
                const Money interest = flexi ? Money() : flatInterest;
                run(sch, {r, id, cust, due, (capital + interest).toSql(), capital.toSql(), interest.toSql(), due});
                ++rows;
            }
            for (int p = 1; p <= paidRows; ++p) {
                // Payment p is dated one day before row p falls due, so the payments come in the
                // order of the schedule.
                const QDate on = QDate(2000, 1, 14).addMonths(p - 1);
                const Money paid = flexi ? instalment : flatCapital + flatInterest;
                // Of 360 Flexi payments 9 carry the extra 500 (the 37th, 74th, up to the 333rd),
                // and 72 carry 12 of late interest.
                const Money extra = (flexi && p % 37 == 0) ? Money::fromWhole(500) : Money();
                const Money late = p % 5 == 0 ? Money::fromWhole(12) : Money();
                // The number is padded to at least three digits: payment 7 ends in -007, payment
                // 2,400 in -2400. It keeps PayID unique within the loan, but past 999 the text
                // order is no longer the payment order.
                run(pay, {id + QStringLiteral("-%1").arg(p, 3, 10, QLatin1Char('0')), id, cust, on, paid.toSql(),
                          extra.toSql(), late.toSql(), QDateTime(on, QTime(11, 0))});
            }
            loans << id;
        };

        // The two long loans must be added first, because the constructor later drops the first
        // two entries of the list to leave them out.
        addLoan(kBigLoan, true, 360, 360, Money::fromWhole(300000), 6.0);
        addLoan(kLongLoan, true, 2400, 2400, Money::fromWhole(2000000), 6.0);
        for (int k = 0; k < n; ++k) {
            // 7919 leaves 30 when divided by 49, and 30 shares no factor with 49, so any 49 loans
            // in a row have each term from 12 to 60 once. Loan 1 gets 12 + 30 = 42 rows.
            const int term = 12 + (k * 7919) % 49;
            // Every third loan is Flexi. The paid rows run from 0 to the full term (loan 1: 31 of
            // 42), so unpaid, part-paid and fully paid loans all occur; amounts run from 1,000 to
            // 25,000.
            addLoan(QStringLiteral("B%1-001").arg(k, 5, 10, QLatin1Char('0')), k % 3 == 0, term, (k * 31) % (term + 1),
                    Money::fromWhole(1000 + (k % 97) * 250), k % 2 ? 18.0 : 12.0);
        }
        // The inserts are committed before the first rebuild, so that no rebuild belongs to this
        // one large transaction.
        tx.commit();
        loans.removeFirst(); // the two long loans are measured on their own
        loans.removeFirst();
        // This first rebuild gives the floors real balances and charges to copy, and gives the
        // case of an already rebuilt loan its starting state.
        if (!RebuildLoan(kBigLoan) || !RebuildLoan(kLongLoan)) qFatal("rebuild failed");
        for (const QString& id : loans) RebuildLoan(id);
    }
};

// The benchmarks call this before their timing loop, so that building the data is not counted in
// the first of them.
Fixture& fixture()
{
    // Built once, on the first call, and kept until the program ends. A run that needs no stored
    // loans, such as the Personal replay alone, does not pay for it until the interleaved rounds.
    static std::unique_ptr<Fixture> f(new Fixture);
    return *f;
}

// Clears the paid side of the loans, so that a rebuild must write every row again.
void clearPaidSide(const QString& loanId)
{
    // An empty id clears the whole tables, the two long loans included, although f.loans does not
    // hold them.
    if (loanId.isEmpty()) {
        Exec(QStringLiteral("UPDATE SchMast SET Payment = 0, CapitalPayment = 0, InterestPayment = 0, LoanBal = 0"));
        Exec(QStringLiteral("UPDATE PaymentMast SET OldLoanBal = 0, NewLoanBal = 0, IntPay = 0, CapPay = 0"));
        // Charges of another PType are not made from payments, so they stay.
        Exec(QStringLiteral("DELETE FROM ChargeMast WHERE PType = 'Payment'"));
    } else {
        Exec(QStringLiteral("UPDATE SchMast SET Payment = 0, CapitalPayment = 0, InterestPayment = 0, LoanBal = 0 "
                            "WHERE LoanID = ?"), {loanId});
        Exec(QStringLiteral("UPDATE PaymentMast SET OldLoanBal = 0, NewLoanBal = 0, IntPay = 0, CapPay = 0 "
                            "WHERE LoanID = ?"), {loanId});
        Exec(QStringLiteral("DELETE FROM ChargeMast WHERE LoanID = ? AND PType = 'Payment'"), {loanId});
    }
}

// The floor: with bare prepared statements and no arithmetic, the same rows read as the
// rebuild reads them (LoanMast, SchMast, PaymentMast, ChargeMast) and every one written
// back as read: each schedule row and payment updated, the loan's "Payment" charges
// deleted and inserted again, the LoanMast totals updated; one transaction per loan.
// chunk rows a statement (1: one row each; more: the keys in a CASE, as the rebuild does).
class BareRewrite {
public:
    // chunk must be at least 1: the loops over rows step by it and would not end with 0.
    explicit BareRewrite(int chunk) : chunk_(chunk)
    {
        // Each query asks the driver for full numeric precision, so that an amount is written back
        // as it was read and not as a rounded number.
        auto prep = [](QSqlQuery& q, const QString& sql) {
            q = QSqlQuery(Db::handle());
            q.setNumericalPrecisionPolicy(QSql::HighPrecision);
            if (!q.prepare(sql)) qFatal("floor: %s", qPrintable(q.lastError().text()));
        };
        // Columns 10 to 19 are the ten totals, in the same order as the SET list of totals_ below;
        // run copies them by position, so the two lists must change together.
        prep(loan_, QStringLiteral("SELECT LoanID, CustID, CompCode, DragLoan, LoanTypeID, InsRate, InstallmentAmt2, "
                                   "SpecialSch, LoanGroupID, LoanAmt, TotPay, TotCharge, TotDiscAmt, LoanBal, PayExtra, "
                                   "LastPaymentDate, LastPaymentNo, TotCollectorAmt, TotInt, TotLoanInt "
                                   "FROM LoanMast WHERE LoanID = ?"));
        prep(sch_, QStringLiteral("SELECT SchID, DueDate, PayableAmt, CapitalAmt, InterestAmt, Payment, CapitalPayment, "
                                  "InterestPayment, LoanBal, PayExtra, FIntAmt FROM SchMast WHERE LoanID = ?"));
        prep(pay_, QStringLiteral("SELECT PayID, PayDate, InstalAmt, PayExtra, IntAmt, ChargeAmt, DiscAmt, TopAmt, TopTerm, "
                                  "UserID, DateCreated, OldLoanBal, NewLoanBal, IntPay, CapPay FROM PaymentMast "
                                  "WHERE LoanID = ?"));
        // The column order is that of the charge insert without LoanID, which run puts back in
        // third place. PType must stay at 11, where run looks for it.
        prep(charge_, QStringLiteral("SELECT ChargeID, TrxDate, CustID, CompCode, DueDate, LateAmt, LateInt, ChargeAmt, "
                                     "ChargeDesc, UserID, DateCreated, PType FROM ChargeMast WHERE LoanID = ?"));
        prep(deleteCharges_, QStringLiteral("DELETE FROM ChargeMast WHERE LoanID = ? AND PType = 'Payment'"));
        prep(totals_, QStringLiteral("UPDATE LoanMast SET TotPay = ?, TotCharge = ?, TotDiscAmt = ?, LoanBal = ?, "
                                     "PayExtra = ?, LastPaymentDate = ?, LastPaymentNo = ?, TotCollectorAmt = ?, "
                                     "TotInt = ?, TotLoanInt = ? WHERE LoanID = ?"));
    }

    // Reads all four tables into memory before it writes any of them, so that no write can change
    // what is still to be read. The loan must exist: the totals are taken from its first row
    // without a check.
    void run(const QString& loanId)
    {
        Transaction tx;
        const QVector<QVariantList> l = read(loan_, loanId);
        const QVector<QVariantList> s = read(sch_, loanId);
        const QVector<QVariantList> p = read(pay_, loanId);
        const QVector<QVariantList> c = read(charge_, loanId);
        // SchMast: the nine written columns (2..10) by SchID (0).
        rewrite(schUpdates_, s, QStringLiteral("SchMast"), QStringLiteral("SchID"),
                {QStringLiteral("PayableAmt"), QStringLiteral("CapitalAmt"), QStringLiteral("InterestAmt"),
                 QStringLiteral("Payment"), QStringLiteral("CapitalPayment"), QStringLiteral("InterestPayment"),
                 QStringLiteral("LoanBal"), QStringLiteral("PayExtra"), QStringLiteral("FIntAmt")},
                2, loanId);
        // PaymentMast: the four balances (11..14) by PayID (0).
        rewrite(payUpdates_, p, QStringLiteral("PaymentMast"), QStringLiteral("PayID"),
                {QStringLiteral("OldLoanBal"), QStringLiteral("NewLoanBal"), QStringLiteral("IntPay"),
                 QStringLiteral("CapPay")},
                11, loanId);
        // Deleted before the insert because the same ChargeIDs come back. The rows to insert were
        // read above, while they were still stored.
        exec(deleteCharges_, {loanId});
        QVector<QVariantList> payRows;
        // Only the rows that the delete removes are put back; inserting the others too would store
        // them twice.
        for (const QVariantList& r : c)
            if (r.at(11).toString() == QLatin1String("Payment")) payRows << r;
        // 250 charges with a chunk of 100 go out as 100, 100 and 50, so the last statement may be
        // shorter and needs a text of its own.
        for (int start = 0; start < payRows.size(); start += chunk_) {
            const int n = std::min<int>(payRows.size() - start, chunk_);
            QVariantList b;
            for (int i = start; i < start + n; ++i) {
                const QVariantList& r = payRows[i];
                // LoanID is not among the columns read, so it goes in after ChargeID and TrxDate;
                // columns 2 to 11 follow, which makes the 13 values of one row.
                b << r.at(0) << r.at(1) << loanId;
                for (int k = 2; k < 12; ++k) b << r.at(k);
            }
            exec(statement(chargeInserts_, n, [](int rows) {
                     QString sql = QStringLiteral("INSERT INTO ChargeMast (ChargeID, TrxDate, LoanID, CustID, CompCode, "
                                                  "DueDate, LateAmt, LateInt, ChargeAmt, ChargeDesc, UserID, DateCreated, "
                                                  "PType) VALUES ");
                     for (int i = 0; i < rows; ++i) sql += (i ? QStringLiteral(",") : QString()) + QStringLiteral(
                                                               "(?,?,?,?,?,?,?,?,?,?,?,?,?)");
                     return sql;
                 }),
                 b);
        }
        QVariantList t;
        for (int k = 10; k < 20; ++k) t << l.at(0).at(k);
        t << loanId;
        exec(totals_, t);
        tx.commit();
    }

private:
    using Statements = std::map<int, std::unique_ptr<QSqlQuery>>;

    // Fetches every row before it returns, so the result belongs to the caller and the same query
    // can be executed again for the next loan.
    static QVector<QVariantList> read(QSqlQuery& q, const QString& loanId)
    {
        exec(q, {loanId});
        QVector<QVariantList> rows;
        // Asked once after the execution, when the number of result columns is known, and not
        // again for each row.
        const int cols = q.record().count();
        while (q.next()) {
            QVariantList r;
            r.reserve(cols);
            for (int i = 0; i < cols; ++i) r << q.value(i);
            rows << r;
        }
        return rows;
    }
    static void exec(QSqlQuery& q, const QVariantList& binds)
    {
        for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds.at(i));
        if (!q.exec()) qFatal("floor: %s", qPrintable(q.lastError().text()));
    }
    // Keeps one prepared statement for each number of rows and calls sqlFor only when that number
    // is new. The text may therefore depend on nothing else that changes within one map, which is
    // why each table's writes have their own map. The queries are held by pointer, and the
    // reference returned stays valid as the map grows.
    static QSqlQuery& statement(Statements& s, int rows, const std::function<QString(int)>& sqlFor)
    {
        auto it = s.find(rows);
        if (it != s.end()) return *it->second;
        auto q = std::make_unique<QSqlQuery>(Db::handle());
        if (!q->prepare(sqlFor(rows))) qFatal("floor: %s", qPrintable(q->lastError().text()));
        return *s.emplace(rows, std::move(q)).first->second;
    }
    // Every row's columns (from column first of the row read) written back by its key.
    void rewrite(Statements& s, const QVector<QVariantList>& rows, const QString& table, const QString& key,
                 const QStringList& cols, int first, const QString& loanId)
    {
        for (int start = 0; start < rows.size(); start += chunk_) {
            const int n = std::min<int>(rows.size() - start, chunk_);
            QVariantList b;
            // The binds must follow the text chosen below, and that text depends on chunk_ alone.
            // A single leftover row of a larger chunk therefore still takes the CASE form.
            if (n == 1 && chunk_ == 1) {
                for (int c = 0; c < cols.size(); ++c) b << rows[start].at(first + c);
                b << loanId << rows[start].at(0);
            } else {
                // For each column a key and a value for every row, then the keys once more for IN,
                // then the loan. Two payments with four columns take 4 * 2 * 2 + 2 + 1 = 19 binds.
                for (int c = 0; c < cols.size(); ++c)
                    for (int i = start; i < start + n; ++i) b << rows[i].at(0) << rows[i].at(first + c);
                for (int i = start; i < start + n; ++i) b << rows[i].at(0);
                b << loanId;
            }
            exec(statement(s, n, [&](int count) {
                     QString sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ");
                     // The one-row form has LoanID before the key in its WHERE, the CASE form has
                     // it last; the binds above differ in the same way.
                     if (chunk_ == 1) {
                         for (int c = 0; c < cols.size(); ++c) sql += (c ? QStringLiteral(", ") : QString()) + cols[c]
                                                                     + QStringLiteral(" = ?");
                         return sql + QStringLiteral(" WHERE LoanID = ? AND ") + key + QStringLiteral(" = ?");
                     }
                     QString when;
                     // One WHEN for each row. The same text serves every column, because only the
                     // bound values differ.
                     for (int i = 0; i < count; ++i) when += QStringLiteral(" WHEN ? THEN ?");
                     // The cast gives the CASE a numeric type, which bare placeholders do not
                     // carry. There is no ELSE, so an unlisted key would give null; the IN list
                     // below keeps such rows out of the update.
                     for (int c = 0; c < cols.size(); ++c)
                         sql += (c ? QStringLiteral(", ") : QString()) + cols[c] + QStringLiteral(" = CAST(CASE ") + key
                                + when + QStringLiteral(" END AS DECIMAL(19,4))");
                     QString in;
                     for (int i = 0; i < count; ++i) in += i ? QStringLiteral(",?") : QStringLiteral("?");
                     return sql + QStringLiteral(" WHERE ") + key + QStringLiteral(" IN (") + in
                            + QStringLiteral(") AND LoanID = ?");
                 }),
                 b);
        }
    }

    // Fixed for the life of the object, since the stored statements were built for it.
    int chunk_;
    QSqlQuery loan_, sch_, pay_, charge_, deleteCharges_, totals_;
    Statements schUpdates_, payUpdates_, chargeInserts_;
};

// The floor on PostgreSQL, where a driver call a cell and a round trip a statement are the
// most of the cost: the same rows read as the rebuild reads them there (a row's amounts as
// one text, dates as dates) and every one written back as read with each table's rows in
// one statement over bound arrays; one transaction per loan.
class ArrayRewrite {
public:
    // Prepares everything before the timing starts. The reads are forward only, since each result
    // is walked once from first to last.
    ArrayRewrite()
    {
        auto prep = [](QSqlQuery& q, const QString& sql) {
            q = QSqlQuery(Db::handle());
            q.setForwardOnly(true);
            if (!q.prepare(sql)) qFatal("floor: %s", qPrintable(q.lastError().text()));
        };
        // CONCAT_WS leaves nulls out, which would move every later amount one place forward;
        // COALESCE keeps each amount at its fixed place in the text.
        prep(loan_, QStringLiteral("SELECT LoanID, CustID, CompCode, DragLoan, LoanTypeID, InsRate, InstallmentAmt2, "
                                   "SpecialSch, LoanGroupID, LoanAmt, CONCAT_WS(' ', COALESCE(TotPay, 0), "
                                   "COALESCE(TotCharge, 0), COALESCE(TotDiscAmt, 0), COALESCE(LoanBal, 0), "
                                   "COALESCE(PayExtra, 0), COALESCE(TotCollectorAmt, 0), COALESCE(TotInt, 0), "
                                   "COALESCE(TotLoanInt, 0)), CAST(LastPaymentDate AS DATE), LastPaymentNo "
                                   "FROM LoanMast WHERE LoanID = ?"));
        prep(sch_, QStringLiteral("SELECT SchID, CAST(DueDate AS DATE), CONCAT_WS(' ', COALESCE(PayableAmt, 0), "
                                  "COALESCE(CapitalAmt, 0), COALESCE(InterestAmt, 0), COALESCE(Payment, 0), "
                                  "COALESCE(CapitalPayment, 0), COALESCE(InterestPayment, 0), COALESCE(LoanBal, 0), "
                                  "COALESCE(PayExtra, 0), COALESCE(FIntAmt, 0)) FROM SchMast WHERE LoanID = ?"));
        // Eleven numbers in one text, with the four balances last, at places 7 to 10. DateCreated
        // is fetched only for a payment with late interest.
        prep(pay_, QStringLiteral("SELECT PayID, CAST(PayDate AS DATE), UserID, CASE WHEN IntAmt > 0 THEN DateCreated END, "
                                  "CONCAT_WS(' ', COALESCE(InstalAmt, 0), COALESCE(PayExtra, 0), COALESCE(IntAmt, 0), "
                                  "COALESCE(ChargeAmt, 0), COALESCE(DiscAmt, 0), COALESCE(TopAmt, 0), COALESCE(TopTerm, 0), "
                                  "COALESCE(OldLoanBal, 0), COALESCE(NewLoanBal, 0), COALESCE(IntPay, 0), "
                                  "COALESCE(CapPay, 0)) FROM PaymentMast WHERE LoanID = ?"));
        prep(charge_, QStringLiteral("SELECT ChargeID, CAST(TrxDate AS DATE), CAST(DueDate AS DATE), CustID, CompCode, "
                                     "ChargeDesc, UserID, DateCreated, PType, CONCAT_WS(' ', COALESCE(LateAmt, 0), "
                                     "COALESCE(LateInt, 0), COALESCE(ChargeAmt, 0)) FROM ChargeMast WHERE LoanID = ?"));
        // unnest sets the ten arrays side by side, so that element n of each makes row n, and k
        // finds the schedule row. The arrays must be equally long: a shorter one is filled up with
        // nulls, which would be written as amounts.
        prep(schWrite_, QStringLiteral("UPDATE SchMast SET PayableAmt = v.a, CapitalAmt = v.b, InterestAmt = v.c, "
                                       "Payment = v.d, CapitalPayment = v.e, InterestPayment = v.f, LoanBal = v.g, "
                                       "PayExtra = v.h, FIntAmt = v.i FROM unnest(CAST(? AS INTEGER[]), "
                                       "CAST(? AS DECIMAL(19,4)[]), CAST(? AS DECIMAL(19,4)[]), CAST(? AS DECIMAL(19,4)[]), "
                                       "CAST(? AS DECIMAL(19,4)[]), CAST(? AS DECIMAL(19,4)[]), CAST(? AS DECIMAL(19,4)[]), "
                                       "CAST(? AS DECIMAL(19,4)[]), CAST(? AS DECIMAL(19,4)[]), CAST(? AS DECIMAL(19,4)[])) "
                                       "AS v(k, a, b, c, d, e, f, g, h, i) WHERE SchMast.SchID = v.k AND SchMast.LoanID = ?"));
        prep(payWrite_, QStringLiteral("UPDATE PaymentMast SET OldLoanBal = v.a, NewLoanBal = v.b, IntPay = v.c, "
                                       "CapPay = v.d FROM unnest(CAST(? AS TEXT[]), CAST(? AS DECIMAL(19,4)[]), "
                                       "CAST(? AS DECIMAL(19,4)[]), CAST(? AS DECIMAL(19,4)[]), CAST(? AS DECIMAL(19,4)[])) "
                                       "AS v(k, a, b, c, d) WHERE PaymentMast.PayID = v.k AND PaymentMast.LoanID = ?"));
        prep(deleteCharges_, QStringLiteral("DELETE FROM ChargeMast WHERE LoanID = ? AND PType = 'Payment'"));
        // The loan is bound once, ahead of the twelve arrays, because it is the same for every
        // charge. The arrays follow in the order of the aliases a to l.
        prep(chargeWrite_, QStringLiteral("INSERT INTO ChargeMast (ChargeID, TrxDate, LoanID, CustID, CompCode, DueDate, "
                                          "LateAmt, LateInt, ChargeAmt, ChargeDesc, UserID, DateCreated, PType) "
                                          "SELECT v.a, v.b, ?, v.c, v.d, v.e, v.f, v.g, v.h, v.i, v.j, v.k, v.l FROM unnest("
                                          "CAST(? AS TEXT[]), CAST(? AS TIMESTAMP[]), CAST(? AS TEXT[]), CAST(? AS TEXT[]), "
                                          "CAST(? AS TIMESTAMP[]), CAST(? AS DECIMAL(19,4)[]), CAST(? AS DECIMAL(19,4)[]), "
                                          "CAST(? AS DECIMAL(19,4)[]), CAST(? AS TEXT[]), CAST(? AS TEXT[]), "
                                          "CAST(? AS TIMESTAMP[]), CAST(? AS TEXT[])) AS v(a, b, c, d, e, f, g, h, i, j, k, l)"));
        // The eight amounts come first and the last payment's date and number after them, as the
        // read delivers them; BareRewrite has another order.
        prep(totals_, QStringLiteral("UPDATE LoanMast SET TotPay = ?, TotCharge = ?, TotDiscAmt = ?, LoanBal = ?, "
                                     "PayExtra = ?, TotCollectorAmt = ?, TotInt = ?, TotLoanInt = ?, LastPaymentDate = ?, "
                                     "LastPaymentNo = ? WHERE LoanID = ?"));
    }

    void run(const QString& loanId)
    {
        Transaction tx;
        exec(loan_, {loanId});
        QVariantList totals;
        if (loan_.next()) {
            // The eight amounts stay text and are bound as they are, which saves turning them into
            // numbers and back.
            for (const QString& m : loan_.value(10).toString().split(QLatin1Char(' '))) totals << m;
            totals << loan_.value(11) << loan_.value(12);
        }
        // Releases the result at once, so that the query is free for the next loan.
        loan_.finish();
        // Each table's columns as array elements, by column.
        std::vector<QStringList> s(10), p(5), c(12);
        exec(sch_, {loanId});
        while (sch_.next()) {
            // The due date is not written back, but the rebuild has to convert it; without this
            // call the floor would leave that work out.
            benchmark::DoNotOptimize(sch_.value(1).toDate());
            s[0] << sch_.value(0).toString();
            const QStringList m = sch_.value(2).toString().split(QLatin1Char(' '));
            // Element 0 is SchID, so the nine amounts go to lists 1 to 9.
            for (int k = 0; k < 9; ++k) s[k + 1] << m.value(k);
        }
        sch_.finish();
        exec(pay_, {loanId});
        while (pay_.next()) {
            // Read as the rebuild reads them, not written.
            benchmark::DoNotOptimize(pay_.value(1).toDate());
            benchmark::DoNotOptimize(pay_.value(2).toString());
            benchmark::DoNotOptimize(pay_.value(3).toDateTime());
            // PayID is text and has to be quoted for the array, unlike SchID and the amounts,
            // which are plain numbers.
            p[0] << element(pay_.value(0).toString());
            const QStringList m = pay_.value(4).toString().split(QLatin1Char(' '));
            for (int k = 0; k < 4; ++k) p[k + 1] << m.value(7 + k);
        }
        pay_.finish();
        exec(charge_, {loanId});
        while (charge_.next()) {
            if (charge_.value(8).toString() != QLatin1String("Payment")) continue;
            const QStringList m = charge_.value(9).toString().split(QLatin1Char(' '));
            const QDateTime created = charge_.value(7).toDateTime();
            c[0] << element(charge_.value(0).toString());
            // From here the values change places: the read has both dates in front, while the
            // insert expects TrxDate, CustID, CompCode, DueDate.
            c[1] << date(charge_.value(1).toDate());
            c[2] << element(charge_.value(3).toString());
            c[3] << element(charge_.value(4).toString());
            c[4] << date(charge_.value(2).toDate());
            for (int k = 0; k < 3; ++k) c[5 + k] << m.value(k);
            c[8] << element(charge_.value(5).toString());
            c[9] << element(charge_.value(6).toString());
            // NULL without quotes is a null element of the array; in quotes it would be the word
            // itself.
            c[10] << (created.isValid() ? element(created.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")))
                                        : QStringLiteral("NULL"));
            c[11] << element(charge_.value(8).toString());
        }
        charge_.finish();
        QVariantList b;
        // A loan without rows gives {} in each list, and the update then matches nothing, so the
        // two updates need no check for empty lists.
        for (const QStringList& col : s) b << array(col);
        exec(schWrite_, b << loanId);
        b.clear();
        for (const QStringList& col : p) b << array(col);
        exec(payWrite_, b << loanId);
        exec(deleteCharges_, {loanId});
        if (!c[0].isEmpty()) {
            b = {loanId};
            for (const QStringList& col : c) b << array(col);
            exec(chargeWrite_, b);
        }
        // Eight amounts and two last-payment values make 10. If the loan was not found the list is
        // empty, and the totals are not written.
        if (totals.size() == 10) exec(totals_, totals << loanId);
        tx.commit();
    }

private:
    // Quotes one text for an array literal, so that commas, braces, spaces or the word NULL inside
    // it stay text.
    static QString element(const QString& t)
    {
        QString e = t;
        // Backslashes are doubled first. In the other order the backslash put before a quote would
        // itself be doubled, and the quote would end the element early.
        e.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        return QLatin1Char('"') + e + QLatin1Char('"');
    }
    static QString date(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("NULL"); }
    // Joins the elements as they are, so each must already be a number, NULL or the result of
    // element: 12 and 13 become {12,13}.
    static QString array(const QStringList& e) { return QLatin1Char('{') + e.join(QLatin1Char(',')) + QLatin1Char('}'); }
    static void exec(QSqlQuery& q, const QVariantList& binds)
    {
        for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds.at(i));
        if (!q.exec()) qFatal("floor: %s", qPrintable(q.lastError().text()));
    }

    QSqlQuery loan_, sch_, pay_, charge_, schWrite_, payWrite_, deleteCharges_, chargeWrite_, totals_;
};

// The replay alone, rows already in memory.
void BM_ReplayOneLoanInMemory(benchmark::State& state, const QString& loanId)
{
    fixture();
    // Read once outside the loop, so that each pass replays the same rows and no database work is
    // timed.
    const auto rows = ReadLoanRebuildRows(loanId, ConnName::Kestrel);
    for (auto _ : state) benchmark::DoNotOptimize(ReplayLoan(rows->input));
}
BENCHMARK_CAPTURE(BM_ReplayOneLoanInMemory, 360, kBigLoan)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReplayOneLoanInMemory, 2400, kLongLoan)->Unit(benchmark::kMicrosecond);

// A Personal Loan of n monthly rows replayed in memory, three quarters of its rows paid.
void BM_ReplayPersonalInMemory(benchmark::State& state)
{
    const int n = int(state.range(0));
    LoanRebuildInput in;
    in.loan.LoanID = QStringLiteral("P-1");
    in.loan.DragLoan = QStringLiteral("0");
    in.loan.LoanTypeID = QStringLiteral("MONTH");
    in.loan.InsRate = Money::fromWhole(12);
    in.loan.LoanGroupID = QStringLiteral("PINJAMAN SEMASA");
    for (int i = 0; i < n; ++i) {
        RebuildSchRow r;
        r.SchID = i + 1;
        // The due dates step by one day, so 36,600 rows cover about a hundred years.
        r.DueDate = QDate(2024, 1, 15).addDays(i);
        // 10.00 interest and 40.00 capital make a row of 50.00, which each payment below settles
        // in full.
        r.InterestAmt = Money::fromCents(1000);
        r.CapitalAmt = Money::fromCents(4000);
        r.PayableAmt = r.InterestAmt + r.CapitalAmt;
        in.schedule << r;
    }
    // Whole-number arithmetic: 1,000 rows get 750 payments, and the last quarter of the schedule
    // stays open.
    for (int k = 1; k <= n * 3 / 4; ++k) {
        RebuildPayment p;
        p.PayID = QStringLiteral("P-1-%1").arg(k);
        // 14 January plus k days is the due date of row k, so every payment falls on its due day.
        p.PayDate = QDate(2024, 1, 14).addDays(k);
        p.InstalAmt = Money::fromCents(5000);
        in.payments << p;
    }
    for (auto _ : state) benchmark::DoNotOptimize(ReplayLoan(in));
}
BENCHMARK(BM_ReplayPersonalInMemory)->Arg(1000)->Arg(10000)->Arg(36600)->Unit(benchmark::kMillisecond);

void BM_Rebuild10000Loans(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        // Clearing is itself a large write, so the clock stands still for it. With argument 0
        // nothing is cleared, and each pass finds the loans as the last rebuild left them.
        if (state.range(0)) {
            state.PauseTiming();
            clearPaidSide(QString());
            state.ResumeTiming();
        }
        for (const QString& id : f.loans)
            if (!RebuildLoan(id)) state.SkipWithError("rebuild failed");
    }
    // Reports the real number of loans, because the 10,000 in the name is only the default.
    state.counters["loans"] = double(f.loans.size());
}
// One pass already goes over every loan, so the number of passes is fixed at three and not left to
// the library.
BENCHMARK(BM_Rebuild10000Loans)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Floor10000Loans(benchmark::State& state)
{
    Fixture& f = fixture();
    // The constructor prepares the fixed statements before the loop; those that depend on the
    // number of rows are prepared when first needed, within the first pass.
    BareRewrite floor(int(state.range(0)));
    for (auto _ : state)
        for (const QString& id : f.loans) floor.run(id);
    state.counters["loans"] = double(f.loans.size());
}
// No short loan has more than 60 rows or payments, so with 100 each of these tables is written by
// one statement a loan.
BENCHMARK(BM_Floor10000Loans)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);

// The rebuilds of the two long loans in interleaved rounds, each beside its floor: the
// headline case with the paid side cleared first (untimed), so that every schedule row,
// payment and "Payment" charge is written again; the loan already rebuilt (only LoanMast
// is written); reading the loan's rows alone; and the floor of the rows read and written
// back bare (ArrayRewrite on PostgreSQL, BareRewrite of one row a statement elsewhere).
void interleavedRounds(int count)
{
    fixture();
    bench::Rounds rounds;
    // These lists own the floors, while the cases below keep plain pointers to them. They must
    // live until the rounds have run, and the pointers stay valid when a list grows.
    std::vector<std::unique_ptr<BareRewrite>> floors;
    std::vector<std::unique_ptr<ArrayRewrite>> arrayFloors;
    for (const auto& [label, id] : {std::pair{"360", kBigLoan}, std::pair{"2400", kLongLoan}}) {
        const std::string n = label;
        // A copy for the cases to capture: they run after this loop has ended.
        const QString loanId = id;
        auto rebuild = [loanId] {
            return bench::SecondsOf([&] {
                if (!RebuildLoan(loanId)) qFatal("rebuild failed");
            });
        };
        // The clearing is passed apart from the timed call, so it is done before each run and
        // stays out of its time.
        rounds.add("rebuild" + n + " cleared", rebuild, [loanId] { clearPaidSide(loanId); });
        // Needs no preparation: the only case that clears the loan also rebuilds it, and the floor
        // writes back what it read.
        rounds.add("rebuild" + n + " rebuilt", rebuild);
        // Set beside the rebuild's time, this shows how much of it goes into fetching the rows.
        rounds.add("read" + n, [loanId] {
            return bench::SecondsOf([&] { benchmark::DoNotOptimize(ReadLoanRebuildRows(loanId, ConnName::Kestrel)); });
        });
        // The floor: one row a statement on SQLite (the quickest there), bound arrays on a server.
        if (Db::kind() == DbKind::PostgreSQL) {
            // Made here and not inside the case, so that preparing the statements stays out of the
            // rounds.
            arrayFloors.push_back(std::make_unique<ArrayRewrite>());
            ArrayRewrite* floor = arrayFloors.back().get();
            rounds.add("floor" + n, [floor, loanId] { return bench::SecondsOf([&] { floor->run(loanId); }); });
        } else {
            floors.push_back(std::make_unique<BareRewrite>(1));
            BareRewrite* floor = floors.back().get();
            rounds.add("floor" + n, [floor, loanId] { return bench::SecondsOf([&] { floor->run(loanId); }); });
        }
    }
    rounds.run(count);
    std::printf("\nrebuild of one loan (%s), interleaved rounds; median (min-max):\n",
                Db::kind() == DbKind::SQLite ? "SQLite" : "server");
    for (const char* n : {"360", "2400"}) {
        const std::string s = n;
        // Results are looked up by name, so these texts must match the names given to rounds.add
        // exactly.
        for (const std::string c : {"rebuild" + s + " cleared", "rebuild" + s + " rebuilt", "read" + s, "floor" + s})
            rounds.printCase(c);
        // Only the long loan on a server has a limit in milliseconds; the other lines show a dash
        // for the goal.
        rounds.printGoal("rebuild" + s + " cleared / its floor", "rebuild" + s + " cleared", "floor" + s,
                         s == "2400" && Db::kind() != DbKind::SQLite ? "under 200 ms" : "-");
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Takes the library's own options out of argv; whatever is left is unknown and ends the
    // program before any data is built.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs after the library has finished, so a benchmark filter on the command line does not
    // leave these rounds out.
    interleavedRounds(qEnvironmentVariableIsSet("KESTREL_BENCH_REPS") ? qEnvironmentVariableIntValue("KESTREL_BENCH_REPS") : 7);
    return 0;
}
