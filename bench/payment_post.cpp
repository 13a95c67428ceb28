// Posting payments one at a time through the payment writer (numbers, row, rebuild of the
// loan and its customer in one transaction) into one DAILY loan of 2,400 instalments, on
// SQLite or KESTREL_BENCH_SOURCE. KESTREL_BENCH_PAYMENTS sets the count (2,400 by default).
// Prints the cost of the 1st, 500th and last payment, each beside its floor, the time of
// each tenth of the run, and the floor of reading the whole loan once.
//
// A payment's cost is the median of five posts of it: each post but the last is deleted
// again (untimed), so that every post starts from the same stored loan. Its floor is what
// the payment must write at the least, with bare prepared statements in one transaction:
// its PaymentMast row inserted, the schedule rows it changes read and written back (from
// the row it pays to the last: each later row's LoanBal follows it), the loan's and the
// customer's rows updated; only the columns the payment writes, read and written back as
// cheaply as each engine allows.
#include "bench_source.h"
#include "core/catalog.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/settings.h"
#include "loans/record/loansave.h"
#include "payments/paymentdelete.h"
#include "payments/paymentrebuild.h"
#include "payments/paymentsave.h"
#include "schedule/rebuild_db.h"
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {
const QStringList kTables = {"LoanMast", "SchMast", "SchMast2", "PaymentMast", "ChargeMast", "NumberMast", "CustMast",
                             "CompMast", "ChqMast", "SalesmanMast", "PaymentList", "Systemast", "BankRecord", "PaymentReader"};
using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

PaymentFields paymentOf(const QString& loanId, int i)
{
    const QString day = QDate(2024, 3, 2).addDays(i).toString(QStringLiteral("dd-MM-yyyy"));
    return PaymentFields{{"LoanID", loanId}, {"CustID", "C1"}, {"SchID", QString::number(i + 1)}, {"PayDate", day},
                         {"CollectInfoID", "CASH"}, {"PayAmt", "10.00"}, {"InstalAmt", "10.00"}, {"Bank", "CASH"},
                         {"SalesmanID", "NIL"}, {"PaymentStatus", "ACTIVE"}, {"LastDueDate", day}, {"NextDueDate", day},
                         {"LampiranStatus", "PINJAMAN SEMASA"}};
}

double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

QSqlQuery prepared(const QString& sql)
{
    QSqlQuery q(Db::handle());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(sql)) qFatal("floor: %s", qPrintable(q.lastError().text()));
    return q;
}
void run(QSqlQuery& q, const QVariantList& binds)
{
    for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds.at(i));
    if (!q.exec()) qFatal("floor: %s", qPrintable(q.lastError().text()));
}

// The floor of payment number `row` (1-based) of the loan: see the top of the file.
class PaymentFloor {
public:
    explicit PaymentFloor(const QString& loanId)
        : loanId_(loanId), arrays_(Db::kind() == DbKind::PostgreSQL),
          insert_(prepared(QStringLiteral("INSERT INTO PaymentMast (PayID, LoanID, CustID, SchID, PayDate, PayAmt, InstalAmt, "
                                          "OldLoanBal, NewLoanBal, IntPay, CapPay, UserID, CompCode, ReceiptNo, DateCreated) "
                                          "VALUES (?, ?, 'C1', ?, ?, 10, 10, ?, ?, 0, 10, 'BENCH', 'HQ', ?, ?)"))),
          remove_(prepared(QStringLiteral("DELETE FROM PaymentMast WHERE PayID = ?"))),
          // The columns written back, as one text on PostgreSQL (a driver call a cell is the
          // most of a read there).
          rows_(prepared(arrays_ ? QStringLiteral("SELECT CONCAT_WS(' ', SchID, Payment, CapitalPayment, InterestPayment, "
                                                  "LoanBal) FROM SchMast WHERE LoanID = ? AND SchID >= ? ORDER BY SchID")
                                 : QStringLiteral("SELECT SchID, Payment, CapitalPayment, InterestPayment, LoanBal FROM "
                                                  "SchMast WHERE LoanID = ? AND SchID >= ? ORDER BY SchID"))),
          // The schedule rows as the rebuild writes them: one statement a row on SQLite, one
          // for all of them (bound arrays) on PostgreSQL.
          write_(prepared(arrays_ ? QStringLiteral("UPDATE SchMast SET Payment = v.p, CapitalPayment = v.c, "
                                                   "InterestPayment = v.i, LoanBal = v.b FROM unnest(CAST(? AS INTEGER[]), "
                                                   "CAST(? AS DECIMAL(19,4)[]), CAST(? AS DECIMAL(19,4)[]), "
                                                   "CAST(? AS DECIMAL(19,4)[]), CAST(? AS DECIMAL(19,4)[])) AS v(k, p, c, i, b) "
                                                   "WHERE SchMast.SchID = v.k AND SchMast.LoanID = ?")
                                  : QStringLiteral("UPDATE SchMast SET Payment = ?, CapitalPayment = ?, InterestPayment = ?, "
                                                   "LoanBal = ? WHERE LoanID = ? AND SchID = ?"))),
          loan_(prepared(QStringLiteral("UPDATE LoanMast SET TotPay = TotPay + 0, LoanBal = LoanBal, LastPaymentNo = ?, "
                                        "LastPaymentDate = ?, NextDueDate = ? WHERE LoanID = ?"))),
          customer_(prepared(QStringLiteral("UPDATE CustMast SET TotLoanBal = TotLoanBal WHERE CustID = 'C1'")))
    {
    }

    double run(int row)
    {
        const QString payId = loanId_ + QStringLiteral("-FLOOR");
        const QDate day = QDate(2024, 3, 2).addDays(row - 1);
        const auto t = Clock::now();
        Transaction tx;
        ::run(insert_, {payId, loanId_, row, day, Money::fromWhole(10).toSql(), Money::fromWhole(0).toSql(),
                        QStringLiteral("FLOOR"), QDateTime(day, QTime(10, 0))});
        ::run(rows_, {loanId_, std::max(1, row - 1)});
        QVector<QVariantList> read;
        while (rows_.next()) {
            if (arrays_) {
                QVariantList r;
                for (const QString& v : rows_.value(0).toString().split(QLatin1Char(' '))) r << v;
                read << r;
            } else {
                read << QVariantList{rows_.value(0), rows_.value(1), rows_.value(2), rows_.value(3), rows_.value(4)};
            }
        }
        rows_.finish();
        if (arrays_) {
            QStringList k, p, c, i, b;
            for (const QVariantList& r : read) {
                k << r[0].toString();
                p << r[1].toString();
                c << r[2].toString();
                i << r[3].toString();
                b << r[4].toString();
            }
            auto lit = [](const QStringList& l) { return QLatin1Char('{') + l.join(QLatin1Char(',')) + QLatin1Char('}'); };
            ::run(write_, {lit(k), lit(p), lit(c), lit(i), lit(b), loanId_});
        } else {
            for (const QVariantList& r : read) ::run(write_, {r[1], r[2], r[3], r[4], loanId_, r[0]});
        }
        ::run(loan_, {payId, day, day, loanId_});
        ::run(customer_, {});
        tx.commit();
        const double ms = msSince(t);
        ::run(remove_, {payId});
        return ms;
    }

private:
    QString loanId_;
    bool arrays_;
    QSqlQuery insert_, remove_, rows_, write_, loan_, customer_;
};
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    OpenBenchDatabase(dir.path(), kTables);
    for (const QString& t : kTables) CreateTableIfMissing(t, ConnName::Kestrel);
    for (const char* c : {"OrgDueDate", "LastDownDate"}) AddColumnIfMissing(QStringLiteral("LoanMast"), QString::fromLatin1(c), ConnName::Kestrel);
    Exec(QStringLiteral("CREATE UNIQUE INDEX UX_PaymentMast_ReceiptNo ON PaymentMast (CompCode, ReceiptNo) "
                        "WHERE CompCode IS NOT NULL AND ReceiptNo IS NOT NULL AND ReceiptNo <> ''"));
    const int n = qEnvironmentVariableIsSet("KESTREL_BENCH_PAYMENTS") ? qEnvironmentVariableIntValue("KESTREL_BENCH_PAYMENTS") : 2400;
    CurrentUserID = QStringLiteral("BENCH");
    CurrentUserLevel = 5;
    Exec(QStringLiteral("INSERT INTO CompMast (CompCode, CompDesc, YarelReceiptNo) VALUES ('HQ', 'BENCH', '0')"));
    Exec(QStringLiteral("INSERT INTO CustMast (CustID, CompCode, CustName, TotLoan, TotLoanBal, TotTopUpAmt, TotLoanAmt2) "
                        "VALUES ('C1', 'HQ', 'BENCH', 0, 0, 0, 0)"));

    // One DAILY loan of n instalments of 10.00.
    const QString amount = QString::number(10 * n);
    LoanSaveInput in;
    in.fields = LoanFields{{"CompCode", "HQ"}, {"CustID", "C1"}, {"TrxDate", "01-03-2024"}, {"LoanAmt", amount},
                           {"LoanAmt2", amount}, {"TopUpAmt", "0"}, {"InsRate", "0"}, {"LoanTerm", QString::number(n)},
                           {"LoanTerm2", "0"}, {"LoanTypeID", "DAILY"}, {"NextDueDate", "02-03-2024"},
                           {"FirstPayment", "10.00"}, {"InstallmentAmt", "10.00"}, {"InstallmentAmt2", "10.00"},
                           {"LastPayment", "10.00"}, {"LoanBal", amount}, {"DragLoan", "0"}, {"LoanType", "Unsecured"},
                           {"LoanPurpose", "FLAT"}, {"SalesmanID", "NIL"}, {"SalesmanComm", "0"}, {"SpecialSch", "0"},
                           {"LoanStatus", "ACTIVE"}, {"PayOutAmt", "0"}, {"Bank", "CASH"},
                           {"LateChargePerDay", "0"}};
    in.mode = QStringLiteral("New Loan");
    const LoanSaveOutcome loan = SaveLoan(in);
    if (!loan.ok) qFatal("loan: %s", qPrintable(loan.error));
    {
        Transaction tx;
        RebuildPaymentLoan(loan.loanId);
        tx.commit();
    }

    auto post = [&](int i) {
        PaymentSaveInput p;
        p.mode = QStringLiteral("New Payment");
        p.fields = paymentOf(loan.loanId, i);
        const auto t = Clock::now();
        const PaymentSaveOutcome o = SavePaymentRecord(p);
        const double ms = msSince(t);
        if (!o.ok) qFatal("payment %d: %s", i + 1, qPrintable(o.error));
        return std::make_pair(ms, o.payId);
    };

    // The payments measured closely: 1st, 500th and the last.
    QVector<int> measured;
    for (int k : {1, 500, n})
        if (k <= n && !measured.contains(k)) measured << k;
    PaymentFloor floorOf(loan.loanId);
    struct Figure { int k; double cost, floor; int tails; };
    QVector<Figure> figures;

    QVector<double> each;
    each.reserve(n);
    const auto start = Clock::now();
    for (int i = 0; i < n; ++i) {
        if (!measured.contains(i + 1)) {
            each << post(i).first;
            continue;
        }
        QVector<double> costs, floors;
        int tails = 0;
        for (int r = 0; r < 5; ++r) {
            const int before = PaymentTailReplays();
            const auto [ms, payId] = post(i);
            tails += PaymentTailReplays() - before;
            costs << ms;
            if (r == 4) break;
            const PaymentDeleteOutcome d = DeletePaymentRecord(payId, QStringLiteral("Delete Payment"));
            if (!d.ok) qFatal("delete: %s", qPrintable(d.error));
        }
        for (int r = 0; r < 5; ++r) floors << floorOf.run(i + 1);
        figures.push_back({i + 1, median(costs), median(floors), tails});
        each << costs.last();
    }
    const double total = msSince(start);

    // Reading the loan's rows once (the best of a few reads), as the whole rebuild reads them.
    double readAll = 1e18;
    for (int r = 0; r < 5; ++r) {
        const auto t = Clock::now();
        Transaction tx;
        const auto rows = ReadLoanRebuildRows(loan.loanId, Conn2());
        tx.commit();
        readAll = std::min(readAll, msSince(t));
        if (!rows || rows->input.payments.size() != n) qFatal("the loan's rows were not read back");
    }

    printf("payments: %d\n", n);
    for (const Figure& f : figures)
        printf("payment %d (median of 5): %.2f ms, floor %.2f ms, %.2fx the floor%s\n", f.k, f.cost, f.floor, f.cost / f.floor,
               f.tails == 5 ? ", tail replayed" : f.tails == 0 ? ", whole replay" : "");
    if (figures.size() > 1)
        printf("payment %d / payment 1: %.2f (goal at most 1.2)\n", figures.last().k, figures.last().cost / figures.first().cost);
    printf("reading the loan's %d schedule rows and %d payments once: %.2f ms\n", n, n, readAll);
    printf("whole run: %.1f s\ntime of each tenth of the run (s):", total / 1000);
    const int tenth = std::max(1, n / 10);
    for (int s = 0; s < n; s += tenth) {
        double sum = 0;
        for (int i = s; i < std::min(n, s + tenth); ++i) sum += each[i];
        printf(" %.2f", sum / 1000);
    }
    printf("\n");
    return 0;
}
