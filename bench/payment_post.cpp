// The payment writer beside its floor, on DAILY loans of two lengths side by side (600 and
// 4,800 instalments; KESTREL_BENCH_LENGTHS="600,4800" sets them), on SQLite or
// KESTREL_BENCH_SOURCE. For each length: the first payment of a loan without payments (every
// schedule row changes) and the last payment of a loan whose other payments are stored (two
// rows change), each beside its floor, in interleaved rounds (KESTREL_BENCH_ROUNDS, 9 by
// default; medians with their spread), and the last payments of the two lengths against each
// other. Each post is deleted again untimed, so that every post starts from the same stored
// loan. Prints the round trips of a payment (counted by core) beside the floor's.
//
// The floor is what the payment must write at the least, with bare prepared statements in one
// transaction: its PaymentMast row inserted with the values the writer stores in it, the
// schedule rows read from the row before the one it pays to the last and the ones it changes
// written with the values it leaves (the row paid, and every LoanBal from it on), the loan's
// and the customer's running totals
// (x = x + ?), the loan's payment counter and the company's receipt counter, and the commit;
// only the columns the payment writes, read and written as cheaply as each engine allows.
// Its undo (untimed) puts every value back.
#include "bench_source.h"
#include "core/catalog.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/loanledger.h"
#include "core/loannameorder.h"
#include "core/settings.h"
#include "loans/record/loansave.h"
#include "payments/paymentdelete.h"
#include "payments/paymentnumbers.h"
#include "payments/paymentrebuild.h"
#include "payments/paymentsave.h"
#include "rounds.h"
#include <QCoreApplication>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <utility>

namespace {
const QStringList kTables = {"LoanMast", "SchMast", "SchMast2", "PaymentMast", "ChargeMast", "NumberMast", "CustMast",
                             "CompMast", "ChqMast", "SalesmanMast", "PaymentList", "Systemast", "BankRecord", "PaymentReader", "LoanLedger", "LoanNameOrder"};
using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

QDate dayOf(int i) { return QDate(2024, 3, 2).addDays(i); }

// Payment i (0-based) of a loan: one instalment of 10.00 on its due day.
PaymentFields paymentOf(const QString& loanId, int i)
{
    const QString day = dayOf(i).toString(QStringLiteral("dd-MM-yyyy"));
    return PaymentFields{{"LoanID", loanId}, {"CustID", "C1"}, {"SchID", QString::number(i + 1)}, {"PayDate", day},
                         {"CollectInfoID", "CASH"}, {"PayAmt", "10.00"}, {"InstalAmt", "10.00"}, {"Bank", "CASH"},
                         {"SalesmanID", "NIL"}, {"PaymentStatus", "ACTIVE"}, {"LastDueDate", day}, {"NextDueDate", day},
                         {"LampiranStatus", "PINJAMAN SEMASA"}};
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
    CountRoundTrip();
    if (!q.exec()) qFatal("floor: %s", qPrintable(q.lastError().text()));
}

// The floor of payment number `row` (1-based) of a loan: see the top of the file.
class PaymentFloor {
public:
    PaymentFloor()
        : arrays_(Db::kind() == DbKind::PostgreSQL),
          insert_(prepared(insertText())),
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
          // On SQLite the rows after the one paid have their balance alone written (a column
          // not set costs no index or trigger work there).
          writeBalance_(prepared(QStringLiteral("UPDATE SchMast SET LoanBal = ? WHERE LoanID = ? AND SchID = ?"))),
          loan_(prepared(QStringLiteral("UPDATE LoanMast SET TotPay = TotPay + ?, LoanBal = LoanBal - ?, LastPaymentNo = ?, "
                                        "LastPaymentDate = ?, NextDueDate = ? WHERE LoanID = ?"))),
          customer_(prepared(QStringLiteral("UPDATE CustMast SET TotLoanBal = TotLoanBal - ? WHERE CustID = 'C1'"))),
          counter_(prepared(QStringLiteral("UPDATE NumberMast SET LoanNo = ? WHERE CustID = ?")))
    {
    }

    // The schedule rows the payment changes.
    int rows(int row, int length) const { return length - row + 1; }

    // The payment's row as the writer stores it: every column it writes, the ones that vary
    // bound (PayID, LoanID, SchID, PayDate, the due dates, the balances, ReceiptNo,
    // DateCreated), the others as the literals it stores for the record paymentOf fills.
    static QString insertText()
    {
        static const QHash<QString, QString> given = {
            {"PayID", "?"}, {"LoanID", "?"}, {"SchID", "?"}, {"PayDate", "?"}, {"LastDueDate", "?"}, {"NextDueDate", "?"},
            {"OldLoanBal", "?"}, {"NewLoanBal", "?"}, {"ReceiptNo", "?"}, {"DateCreated", "?"}, {"CustID", "'C1'"},
            {"CollectInfoID", "'CASH'"}, {"PayAmt", "10"}, {"InstalAmt", "10"}, {"Bank", "'CASH'"}, {"SalesmanID", "'NIL'"},
            {"PaymentStatus", "'ACTIVE'"}, {"LampiranStatus", "'PINJAMAN SEMASA'"}, {"UserID", "'BENCH'"}, {"CompCode", "'HQ'"},
            {"settlement", "0"}, {"DeletePayID", "''"}};
        const TableDef* table = Catalog::instance().table(QStringLiteral("PaymentMast"));
        QStringList columns{QStringLiteral("CapPay")}, values{QStringLiteral("10")};
        for (const QString& c : PaymentMastInsertColumns(false)) {
            columns << c;
            if (given.contains(c)) {
                values << given.value(c);
                continue;
            }
            // An empty box: 0 for an amount or a count, null for a date, else an empty text.
            switch (table->column(c)->type) {
            case ColType::Money:
            case ColType::Decimal:
            case ColType::Float:
            case ColType::Int:
            case ColType::BigInt:
            case ColType::Bit: values << QStringLiteral("0"); break;
            case ColType::DateTime: values << QStringLiteral("NULL"); break;
            default: values << QStringLiteral("''"); break;
            }
        }
        return QStringLiteral("INSERT INTO PaymentMast (%1) VALUES (%2)").arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
    }

    // Payment `row` of a loan: the values a payment of one instalment leaves (row `row` paid,
    // every balance from it on 10.00 lower), so that each page and index a payment changes is
    // written; SQLite writes no page for a row rewritten as it was.
    double run(const QString& loanId, int row)
    {
        const QString payId = loanId + QStringLiteral("-FLOOR");
        const QDate day = dayOf(row - 1);
        const Money paid = Money::fromWhole(10);
        const Stored& stored = storedOf(loanId);
        const auto t = Clock::now();
        Transaction tx;
        ::run(counter_, {PadPaymentNumber(stored.loanCounter + 1), loanId});
        ::run(counter_, {QString::number(stored.receiptCounter + 1), QStringLiteral("HQ#R")});
        ::run(insert_, {payId, loanId, row, day, day, day, paid.toSql(), Money().toSql(),
                        QDateTime(day, QTime(10, 0)).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), payId});
        ::run(rows_, {loanId, std::max(1, row - 1)});
        Rows& before = undo_[loanId];
        before = {row, {}};
        while (rows_.next()) {
            if (arrays_) {
                const QStringList v = rows_.value(0).toString().split(QLatin1Char(' '));
                before.rows << Row{v.at(0).toInt(), money(v.at(1)), money(v.at(2)), money(v.at(3)), money(v.at(4))};
            } else {
                before.rows << Row{rows_.value(0).toInt(), Money::fromVariant(rows_.value(1)), Money::fromVariant(rows_.value(2)),
                                   Money::fromVariant(rows_.value(3)), Money::fromVariant(rows_.value(4))};
            }
        }
        rows_.finish();
        QVector<Row> after;
        for (const Row& r : before.rows) {
            if (r.schId < row) continue;
            Row a = r;
            if (r.schId == row) {
                a.payment = a.payment + paid;
                a.capital = a.capital + paid;
            }
            a.balance = a.balance - paid;
            after << a;
        }
        writeRows(after, loanId, row);
        ::run(loan_, {paid.toSql(), paid.toSql(), payId, day, stored.nextDueDate, loanId});
        ::run(customer_, {paid.toSql()});
        tx.commit();
        return secondsSince(t);
    }
    // The loan as it was before the floor's payment (untimed).
    void undo(const QString& loanId)
    {
        const Stored& stored = storedOf(loanId);
        const Rows before = undo_.take(loanId);
        const Money back = Money() - Money::fromWhole(10);
        Transaction tx;
        ::run(remove_, {loanId + QStringLiteral("-FLOOR")});
        QVector<Row> rows;
        for (const Row& r : before.rows)
            if (r.schId >= before.row) rows << r;
        writeRows(rows, loanId, before.row);
        ::run(loan_, {back.toSql(), back.toSql(), stored.lastPaymentNo, stored.lastPaymentDate, stored.nextDueDate, loanId});
        ::run(customer_, {back.toSql()});
        ::run(counter_, {PadPaymentNumber(stored.loanCounter), loanId});
        ::run(counter_, {QString::number(stored.receiptCounter), QStringLiteral("HQ#R")});
        tx.commit();
    }

private:
    struct Row {
        int schId;
        Money payment, capital, interest, balance;
    };
    struct Rows {
        int row = 0;
        QVector<Row> rows;
    };
    struct Stored {
        QVariant lastPaymentNo, lastPaymentDate, nextDueDate;
        qint64 loanCounter = 0, receiptCounter = 0;
    };
    static Money money(const QString& text) { return Money::fromText(text).value_or(Money()); }

    // The schedule rows as the rebuild writes them: one statement a row on SQLite (the
    // paid row's columns, the balance alone of the others), one for all on PostgreSQL.
    void writeRows(const QVector<Row>& rows, const QString& loanId, int paidRow)
    {
        if (arrays_) {
            QStringList k, p, c, i, b;
            for (const Row& r : rows) {
                k << QString::number(r.schId);
                p << r.payment.toSql();
                c << r.capital.toSql();
                i << r.interest.toSql();
                b << r.balance.toSql();
            }
            auto lit = [](const QStringList& l) { return QLatin1Char('{') + l.join(QLatin1Char(',')) + QLatin1Char('}'); };
            ::run(write_, {lit(k), lit(p), lit(c), lit(i), lit(b), loanId});
            return;
        }
        for (const Row& r : rows) {
            if (r.schId == paidRow)
                ::run(write_, {r.payment.toSql(), r.capital.toSql(), r.interest.toSql(), r.balance.toSql(), loanId, r.schId});
            else
                ::run(writeBalance_, {r.balance.toSql(), loanId, r.schId});
        }
    }

    const Stored& storedOf(const QString& loanId)
    {
        auto it = stored_.find(loanId);
        if (it == stored_.end()) {
            const Recordset loan = OpenQuery(QStringLiteral("SELECT LastPaymentNo, LastPaymentDate, NextDueDate FROM LoanMast "
                                                            "WHERE LoanID = ?"),
                                             {loanId});
            Stored s{loan.value(0, 0), loan.value(0, 1), loan.value(0, 2)};
            s.loanCounter = QueryValue(QStringLiteral("SELECT LoanNo FROM NumberMast WHERE CustID = ?"), {loanId}).toLongLong();
            s.receiptCounter = QueryValue(QStringLiteral("SELECT LoanNo FROM NumberMast WHERE CustID = 'HQ#R'")).toLongLong();
            it = stored_.insert(loanId, s);
        }
        return *it;
    }
    QHash<QString, Stored> stored_;
    QHash<QString, Rows> undo_;
    bool arrays_;
    QSqlQuery insert_, remove_, rows_, write_, writeBalance_, loan_, customer_, counter_;
};

// A DAILY loan of n instalments of 10.00, with its first `paid` instalments paid by one payment
// each, stored as the writer leaves them (the payments' rows, then one whole rebuild).
QString bookLoan(int n, int paid)
{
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
    Transaction tx;
    QSqlQuery ins = prepared(QStringLiteral(
        "INSERT INTO PaymentMast (PayID, LoanID, CustID, SchID, PayDate, CollectInfoID, PayAmt, InstalAmt, PayExtra, IntAmt, "
        "ChargeAmt, DiscAmt, TopAmt, TopTerm, CollectorAmt, OldLoanBal, NewLoanBal, IntPay, CapPay, Bank, SalesmanID, "
        "PaymentStatus, LastDueDate, NextDueDate, UserID, CompCode, ReceiptNo, DateCreated, DeletePayID, settlement, "
        "LampiranStatus) VALUES (?, ?, 'C1', ?, ?, 'CASH', 10, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'CASH', 'NIL', "
        "'ACTIVE', ?, ?, 'BENCH', 'HQ', ?, ?, '', '0', 'PINJAMAN SEMASA')"));
    for (int i = 0; i < paid; ++i) {
        const QDate day = dayOf(i);
        run(ins, {loan.loanId + QLatin1Char('-') + PadPaymentNumber(i + 1), loan.loanId, i + 1, day, day, day.addDays(1),
                  QStringLiteral("P%1-%2").arg(loan.loanId).arg(i + 1), QDateTime(day, QTime(10, 0))});
    }
    if (paid > 0)
        Exec(QStringLiteral("UPDATE NumberMast SET LoanNo = ? WHERE CustID = ?"), {PadPaymentNumber(paid + 1), loan.loanId});
    RebuildPaymentLoan(loan.loanId);
    RebuildPaymentCustomer(QStringLiteral("C1"));
    tx.commit();
    return loan.loanId;
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // KESTREL_BENCH_KEEP keeps the SQLite file for a look afterwards.
    dir.setAutoRemove(!qEnvironmentVariableIsSet("KESTREL_BENCH_KEEP"));
    OpenBenchDatabase(dir.path(), kTables);
    if (!dir.autoRemove()) fprintf(stderr, "kept in %s\n", qPrintable(dir.path()));
    for (const QString& t : kTables) CreateTableIfMissing(t, ConnName::Kestrel);
    InstallLoanLedger();
    InstallLoanNameOrder();
    for (const char* c : {"OrgDueDate", "LastDownDate"}) AddColumnIfMissing(QStringLiteral("LoanMast"), QString::fromLatin1(c), ConnName::Kestrel);
    Exec(QStringLiteral("CREATE UNIQUE INDEX UX_PaymentMast_ReceiptNo ON PaymentMast (CompCode, ReceiptNo) "
                        "WHERE CompCode IS NOT NULL AND ReceiptNo IS NOT NULL AND ReceiptNo <> ''"));
    QVector<int> lengths;
    for (const QString& l : qEnvironmentVariable("KESTREL_BENCH_LENGTHS", QStringLiteral("600,4800")).split(QLatin1Char(',')))
        if (l.toInt() > 1) lengths << l.toInt();
    const int rounds = qEnvironmentVariableIsSet("KESTREL_BENCH_ROUNDS") ? qEnvironmentVariableIntValue("KESTREL_BENCH_ROUNDS") : 9;
    CurrentUserID = QStringLiteral("BENCH");
    CurrentUserLevel = 5;
    Exec(QStringLiteral("INSERT INTO CompMast (CompCode, CompDesc, YarelReceiptNo) VALUES ('HQ', 'BENCH', '0')"));
    Exec(QStringLiteral("INSERT INTO CustMast (CustID, CompCode, CustName, TotLoan, TotLoanBal, TotTopUpAmt, TotLoanAmt2) "
                        "VALUES ('C1', 'HQ', 'BENCH', 0, 0, 0, 0)"));
    // The company's receipt counter, which the floor writes as the writer does.
    Exec(QStringLiteral("INSERT INTO NumberMast (CustID, LoanNo, PaymentNo) VALUES ('HQ#R', '0', '0')"));

    PaymentFloor floor;
    bench::Rounds r;
    struct Measured {
        std::string name;
        int length, row, rows;
        QVector<qint64> trips, floorTrips;
        int tails = 0, posts = 0;
    };
    std::vector<std::unique_ptr<Measured>> all;
    // What the last run left is taken away again before the next run of any case.
    QStringList posted, floorPosted;
    auto undo = [&] {
        for (const QString& payId : std::exchange(posted, {})) {
            const PaymentDeleteOutcome d = DeletePaymentRecord(payId, QStringLiteral("Delete Payment"));
            if (!d.ok) qFatal("delete: %s", qPrintable(d.error));
        }
        for (const QString& loanId : std::exchange(floorPosted, {})) floor.undo(loanId);
    };
    for (const int n : lengths) {
        for (const bool last : {false, true}) {
            // KESTREL_BENCH_ONLY=first or last keeps one kind of payment (for a profile).
            const QString only = qEnvironmentVariable("KESTREL_BENCH_ONLY");
            if (!only.isEmpty() && only != QLatin1String(last ? "last" : "first")) continue;
            auto m = std::make_unique<Measured>();
            m->length = n;
            m->row = last ? n : 1;
            m->rows = floor.rows(m->row, n);
            m->name = (last ? "last of " : "first of ") + std::to_string(n);
            const QString loanId = bookLoan(n, m->row - 1);
            Measured* mp = m.get();
            r.add(
                mp->name,
                [mp, loanId, &posted] {
                    PaymentSaveInput p;
                    p.mode = QStringLiteral("New Payment");
                    p.fields = paymentOf(loanId, mp->row - 1);
                    const qint64 trips = RoundTrips();
                    const int tails = PaymentTailReplays();
                    const auto t = Clock::now();
                    const PaymentSaveOutcome o = SavePaymentRecord(p);
                    const double s = secondsSince(t);
                    if (!o.ok) qFatal("payment %d: %s", mp->row, qPrintable(o.error));
                    mp->trips << RoundTrips() - trips;
                    mp->tails += PaymentTailReplays() - tails;
                    ++mp->posts;
                    posted << o.payId;
                    return s;
                },
                undo);
            r.add(
                mp->name + " floor",
                [mp, loanId, &floor, &floorPosted] {
                    const qint64 trips = RoundTrips();
                    const double s = floor.run(loanId, mp->row);
                    mp->floorTrips << RoundTrips() - trips;
                    floorPosted << loanId;
                    return s;
                },
                undo);
            all.push_back(std::move(m));
        }
    }
    // The lender's other loans (KESTREL_BENCH_OTHER_LOANS, 20 by default): copies of the rows of
    // those above under other codes, so that a server plans the loan's statements as for a
    // table of many loans, not of one. Their rows are never read or written.
    const int others = qEnvironmentVariableIsSet("KESTREL_BENCH_OTHER_LOANS") ? qEnvironmentVariableIntValue("KESTREL_BENCH_OTHER_LOANS") : 20;
    for (int k = 1; k <= others; ++k) {
        Transaction tx;
        const QString code = QStringLiteral("OTHER%1-").arg(k);
        Exec(QStringLiteral("INSERT INTO SchMast (SchID, LoanID, CustID, DueDate, PayableAmt, CapitalAmt, InterestAmt, Payment, "
                            "CapitalPayment, InterestPayment, LoanBal) SELECT SchID, ? || LoanID, CustID, DueDate, PayableAmt, "
                            "CapitalAmt, InterestAmt, Payment, CapitalPayment, InterestPayment, LoanBal FROM SchMast "
                            "WHERE LoanID NOT LIKE 'OTHER%'"),
             {code});
        Exec(QStringLiteral("INSERT INTO PaymentMast (PayID, LoanID, CustID, SchID, PayDate, PayAmt, InstalAmt, OldLoanBal, "
                            "NewLoanBal, UserID, CompCode, DateCreated) SELECT ? || PayID, ? || LoanID, CustID, SchID, PayDate, "
                            "PayAmt, InstalAmt, OldLoanBal, NewLoanBal, UserID, CompCode, DateCreated FROM PaymentMast "
                            "WHERE LoanID NOT LIKE 'OTHER%'"),
             {code, code});
        tx.commit();
    }
    // A server's statistics follow its tables (autovacuum); SQLite has none unless asked.
    if (Db::kind() == DbKind::PostgreSQL) Exec(QStringLiteral("VACUUM ANALYZE"));
    r.run(rounds);

    printf("payment writer against its floor, %d interleaved rounds (%s)\n", rounds,
           Db::kind() == DbKind::SQLite ? "SQLite" : "server");
    const char* goal = Db::kind() == DbKind::SQLite ? "at most 1.5x" : "at most 2x";
    for (const auto& m : all) {
        r.printCase(m->name);
        r.printCase(m->name + " floor");
        r.printGoal(QStringLiteral("%1 (%2 schedule rows change)").arg(QString::fromStdString(m->name)).arg(m->rows).toStdString(),
                    m->name, m->name + " floor", goal);
        const auto med = [](QVector<qint64> v) {
            std::sort(v.begin(), v.end());
            return v.isEmpty() ? qint64(0) : v[v.size() / 2];
        };
        printf("    round trips: %lld a payment (floor %lld; goal at most 8)%s\n", (long long)med(m->trips),
               (long long)med(m->floorTrips),
               m->tails == m->posts ? ", tail replayed" : m->tails == 0 ? ", whole replay" : ", tail replayed in part");
    }
    for (int i = 1; i < lengths.size(); ++i) {
        const std::string a = "last of " + std::to_string(lengths[i]), b = "last of " + std::to_string(lengths[0]);
        r.printGoal(a + " / " + b, a, b, "at most 1.2x");
        r.printGoal(a + " floor / " + b + " floor", a + " floor", b + " floor", "for scale");
    }
    return 0;
}
