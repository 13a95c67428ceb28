// The ledger under random work: loans of every scheme (Personal Loans flat and by the rule
// of 78, Flexi Loans; monthly and weekly; grace rows; late charges; commissions) take
// payments, part payments, overpayments, discounts and extra principal, deletions and
// settlements. After every step the stored ledger is what a rebuild from its rows gives,
// the customers' and salesmen's totals are the sums of their loans, every balance is the one
// its payments lead to, every receipt number is unique, and a payment posted and deleted
// again leaves the ledger as it was, byte for byte.
#include "pay_fixture.h"
#include "payments/paymentdelete.h"
#include "payments/paymentwaiver.h"
#include "payments/screen/paymentscreen.h"
#include "schedule/rebuild.h"
#include "servicing/calc/settlement.h"
#include "servicing/charges/settlement.h"
#include <algorithm>
#include <random>

namespace {
// Every column of the rows of a query as stored, nulls marked.
QStringList dump(const QString& sql)
{
    QStringList out;
    const Recordset rs = OpenQuery(sql);
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < rs.columnCount(); ++c) row << (rs.value(r, c).isNull() ? QStringLiteral("null") : rs.text(r, c));
        out << row.join(QLatin1Char('|'));
    }
    return out;
}

class PayLedger : public PayTest {
protected:
    void SetUp() override
    {
        PayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Exec("INSERT INTO SalesmanMast (SalesmanID, SalesmanName, TotAccComm, TotPayComm) VALUES ('S2', 'MUTHU', 0, 0)");
        addCustomer("HQ0002", "HQ");
        auto terms = [](int scheme, const char* purpose, const char* interval, int term, int grace, const char* amount,
                        int rate, const char* salesman, const char* comm) {
            LoanTerms t;
            t.scheme = scheme;
            t.purpose = QString::fromLatin1(purpose);
            t.interval = QString::fromLatin1(interval);
            t.term = term;
            t.grace = grace;
            t.amount = QString::fromLatin1(amount);
            t.rate = rate;
            t.firstDue = QString::fromLatin1(interval) == QLatin1String("WEEK") ? QDate(2024, 3, 15) : QDate(2024, 4, 1);
            t.salesman = QString::fromLatin1(salesman);
            t.comm = QString::fromLatin1(comm);
            t.group = QStringLiteral("PINJAMAN SEMASA");
            return t;
        };
        loans_ << loan_;
        loans_ << bookLoan("HQ0002", terms(0, "REDUCING", "MONTH", 12, 2, "1500", 12, "S2", "30"));
        loans_ << bookLoan("HQ0002", terms(0, "FLAT", "WEEK", 10, 0, "500", 15, "S1", "15"));
        loans_ << bookLoan("HQ0001", terms(1, "FLAT", "MONTH", 12, 0, "2000", 12, "S1", "20"));
        loans_ << bookLoan("HQ0002", terms(1, "FLAT", "WEEK", 8, 1, "800", 12, "S2", "0"));
        loans_ << bookLoan("HQ0001", terms(1, "FLAT", "MONTH", 6, 1, "1200", 18, "S2", "12.50"));
        // Late charges of the daily batch program.
        int n = 0;
        for (const QString& loan : loans_)
            for (int k = 0; k < 3; ++k)
                Exec("INSERT INTO ChargeMast (ChargeID, TrxDate, LoanID, CustID, CompCode, PType, ChargeAmt, OrgAmt, ChargeDesc) "
                     "VALUES (?, ?, ?, ?, 'HQ', 'Batch', ?, 0, 'Late charge')",
                     {QStringLiteral("B%1").arg(++n), QDate(2024, 4, 2).addDays(int(rng_() % 200)), loan, custOf(loan),
                      Money::fromCents(350 + rng_() % 1650).toSql()});
        Transaction tx;
        for (const QString& loan : loans_) RebuildPaymentLoan(loan);
        for (const char* c : {"HQ0001", "HQ0002"}) RebuildPaymentCustomer(QString::fromLatin1(c));
        tx.commit();
    }

    static QString custOf(const QString& loan) { return value("SELECT CustID FROM LoanMast WHERE LoanID = ?", {loan}); }
    static bool isFlexi(const QString& loan) { return value("SELECT DragLoan FROM LoanMast WHERE LoanID = ?", {loan}) != "0"; }
    static Money loanMoney(const QString& loan, const char* col)
    {
        return money(QStringLiteral("SELECT %1 FROM LoanMast WHERE LoanID = ?").arg(QString::fromLatin1(col)), {loan});
    }

    // The ledger as stored: every column of the schedules, loans, payments, salesmen, the
    // customers' totals and the charges (less OrgAmt and WaivePayID, which a waiver given
    // back leaves behind).
    static QStringList ledger()
    {
        return dump("SELECT * FROM SchMast ORDER BY LoanID, SchID") + dump("SELECT * FROM LoanMast ORDER BY LoanID") +
               dump("SELECT * FROM PaymentMast ORDER BY PayID") +
               dump("SELECT ChargeID, TrxDate, LoanID, CustID, CompCode, DueDate, LateAmt, LateInt, ChargeAmt, ChargeDesc, UserID, "
                    "DateCreated, PType FROM ChargeMast ORDER BY ChargeID") +
               dump("SELECT CustID, TotLoan, TotLoanBal, TotTopUpAmt FROM CustMast ORDER BY CustID") +
               dump("SELECT * FROM SalesmanMast ORDER BY SalesmanID");
    }

    void checkLedger(const std::string& step)
    {
        SCOPED_TRACE(step);
        // The stored ledger is its own rebuild.
        const QStringList stored = ledger();
        {
            Transaction tx;
            for (const QString& loan : loans_) RebuildPaymentLoan(loan);
            for (const char* c : {"HQ0001", "HQ0002"}) RebuildPaymentCustomer(QString::fromLatin1(c));
            const QStringList rebuilt = ledger();
            tx.rollback();
            ASSERT_EQ(rebuilt, stored);
        }
        // Customers' and salesmen's totals are the sums of their loans.
        QHash<QString, Money> loanAmt, loanBal, topUp, comm;
        const Recordset loans = OpenQuery("SELECT CustID, SalesmanID, LoanAmt, LoanBal, TopUpAmt, SalesmanComm FROM LoanMast");
        for (int r = 0; r < loans.rowCount(); ++r) {
            const QString c = loans.text(r, "CustID");
            loanAmt[c] += loans.money(r, "LoanAmt");
            loanBal[c] += loans.money(r, "LoanBal");
            topUp[c] += loans.money(r, "TopUpAmt");
            comm[loans.text(r, "SalesmanID")] += loans.money(r, "SalesmanComm");
        }
        const Recordset custs = OpenQuery("SELECT CustID, TotLoan, TotLoanBal, TotTopUpAmt FROM CustMast");
        for (int r = 0; r < custs.rowCount(); ++r) {
            const QString c = custs.text(r, "CustID");
            EXPECT_EQ(custs.money(r, "TotLoan"), loanAmt.value(c).roundHalfAway(2)) << c.toStdString();
            EXPECT_EQ(custs.money(r, "TotLoanBal"), loanBal.value(c).roundHalfAway(2)) << c.toStdString();
            EXPECT_EQ(custs.money(r, "TotTopUpAmt"), topUp.value(c).roundHalfAway(2)) << c.toStdString();
        }
        const Recordset sales = OpenQuery("SELECT SalesmanID, TotAccComm, TotPayComm FROM SalesmanMast");
        for (int r = 0; r < sales.rowCount(); ++r) {
            const QString s = sales.text(r, "SalesmanID");
            EXPECT_EQ(sales.money(r, "TotAccComm"), comm.value(s).roundHalfAway(2)) << s.toStdString();
            // A payment's commission is kept on the payment; no save or deletion moves the total.
            EXPECT_EQ(sales.money(r, "TotPayComm"), Money()) << s.toStdString();
        }
        // Each loan's balance is where its payments, one after another, lead.
        for (const QString& loan : loans_) {
            const Recordset pays = OpenQuery("SELECT PayID, OldLoanBal, NewLoanBal FROM PaymentMast WHERE LoanID = ?", {loan});
            QVector<int> order(pays.rowCount());
            std::iota(order.begin(), order.end(), 0);
            std::sort(order.begin(), order.end(), [&](int a, int b) { return PayIdLess(pays.text(a, "PayID"), pays.text(b, "PayID")); });
            const bool flexi = isFlexi(loan);
            Money bal = flexi ? loanMoney(loan, "LoanAmt")
                              : money("SELECT SUM(PayableAmt) FROM SchMast WHERE LoanID = ?", {loan});
            for (int i : order) {
                EXPECT_EQ(pays.money(i, "OldLoanBal"), bal) << pays.text(i, "PayID").toStdString();
                bal = pays.money(i, "NewLoanBal");
            }
            EXPECT_EQ(loanMoney(loan, "LoanBal"), bal) << loan.toStdString();
        }
        // No row asks less than nothing, and the unpaid rows ask what the balance says: a Flexi
        // Loan's their capital, a Personal Loan's their instalments (nothing once it is paid off).
        for (const QString& loan : loans_) {
            EXPECT_EQ(count("SchMast", "LoanID = ? AND (PayableAmt < 0 OR CapitalAmt < 0 OR InterestAmt < 0)", {loan}), 0)
                << loan.toStdString();
            EXPECT_TRUE(rowsAskTheBalance(loan)) << loan.toStdString();
        }
        // Receipt numbers are unique in their company.
        EXPECT_EQ(dump("SELECT CompCode, ReceiptNo FROM PaymentMast WHERE COALESCE(ReceiptNo, '') <> '' "
                       "GROUP BY CompCode, ReceiptNo HAVING COUNT(*) > 1"),
                  QStringList());
    }

    Money cents(int upTo) { return Money::fromCents(qint64(rng_() % upTo)); }

    // A payment of the loan on the day: part, whole, over or tiny instalment, with late
    // charges paid, the screen's charge columns, commission, discount and (Flexi) extra
    // principal, waiving the batch charges listed for the day.
    PaymentSaveInput randomPayment(const QString& loan)
    {
        const bool flexi = isFlexi(loan);
        const Money inst = loanMoney(loan, flexi ? "InstallmentAmt2" : "InstallmentAmt");
        Money amount;
        switch (rng_() % 4) {
        case 0: amount = inst.times(0.3 + (rng_() % 60) / 100.0).roundHalfEven(2); break;
        case 1: amount = inst; break;
        case 2: amount = inst.times(1.5 + (rng_() % 150) / 100.0).roundHalfEven(2); break;
        default: amount = cents(500) + Money::fromCents(1); break;
        }
        const Recordset due = OpenQuery("SELECT SchID, DueDate FROM SchMast WHERE LoanID = ? AND PayableAmt > Payment ORDER BY DueDate, SchID",
                                        {loan});
        const QString dateText = clock_.toString("dd-MM-yyyy");
        PaymentSaveInput in = payment(dateText, amount.toPlain(), loan);
        const QDate next = due.rowCount() > 1 ? due.date(1, "DueDate").value_or(clock_.addMonths(1)) : clock_.addMonths(1);
        if (!due.isEmpty()) {
            in.fields["SchID"] = due.text(0, "SchID");
            in.fields["LastDueDate"] = due.date(0, "DueDate")->toString("dd-MM-yyyy");
        }
        in.fields["NextDueDate"] = next.toString("dd-MM-yyyy");
        const Money charges = loanMoney(loan, "TotCollectorAmt") + loanMoney(loan, "TotInt");
        const Money late = charges > Money() && rng_() % 2 ? Money::min(charges, cents(3000)) : Money();
        in.fields["IntAmt"] = late.toPlain();
        in.fields["IntChargeAmt"] = late.toPlain();
        in.fields["DragInt"] = cents(5000).toPlain();
        in.fields["CollectorAmt"] = cents(500).toPlain();
        in.fields["DiscAmt"] = (rng_() % 3 == 0 ? cents(200) : Money()).toPlain();
        in.fields["SalesmanID"] = value("SELECT SalesmanID FROM LoanMast WHERE LoanID = ?", {loan});
        in.fields["SalesmanComm"] = cents(1500).toPlain();
        if (flexi && rng_() % 3 == 0) {
            const Money extra = cents(20000);
            in.fields["PayExtra"] = extra.toPlain();
            in.fields["PayAmt"] = (amount + extra).toPlain();
        }
        QStringList shown;
        for (const PaymentBatchCharge& c : FindBatchChargesToWaive(loan, clock_, next)) shown << c.chargeId;
        in.waiver = PaymentChargeWaiver{shown, clock_, next};
        return in;
    }

    // Saves the payment; a refusal must leave the ledger as it was.
    QString save(const PaymentSaveInput& in, const std::string& step)
    {
        const QStringList before = ledger();
        const PaymentSaveOutcome o = SavePaymentRecord(in);
        if (!o.ok) {
            EXPECT_EQ(ledger(), before) << step << " refused: " << o.error.toStdString();
            return QString();
        }
        return o.payId;
    }

    QString openLoan()
    {
        QStringList open;
        for (const QString& loan : loans_)
            if (loanMoney(loan, "LoanBal") > Money()) open << loan;
        return open.isEmpty() ? QString() : open.at(int(rng_() % open.size()));
    }

    // The quote of the settlement screen handed to the payment screen and saved as it saves
    // a settlement: refused unless the rebuilt loan owes nothing.
    QString settleByQuote(const QString& loan, const std::string& step)
    {
        const SettlementLoanLoad l = LoadSettlementLoan(loan);
        const bool flexi = l.loan.DragLoan == kSettleFlexiLoan;
        const QDate date = std::max(clock_, l.loan.nextDue.value_or(clock_));
        const auto q = ComputeSettlementQuote(loan, flexi, date, *Money::parse(l.loan.LoanBal), *Money::parse(l.loan.OthBal));
        EXPECT_TRUE(q.has_value()) << step;
        if (!q) return QString();
        const QString dateText = date.toString("dd-MM-yyyy");
        PaymentSaveInput in = payment(dateText, "0", loan);
        const QStringList quote = SettlementHandOverTexts(flexi, dateText, q->second.toDisplay(), q->other.toDisplay(),
                                                          q->fourth.toDisplay(), q->total.toDisplay());
        for (const auto& [box, text] : SettlementQuoteFill(quote).boxes) in.fields[box] = text;
        in.inTransaction = [loan](const QString&) {
            if (const auto why = SettlementShortfall(loan)) throw DbError(*why);
        };
        const QStringList before = ledger();
        const PaymentSaveOutcome o = SavePaymentRecord(in);
        EXPECT_TRUE(o.ok) << step << ": " << o.error.toStdString();
        if (!o.ok) refusedWithReason(loan, o.error, before, step);
        return o.ok ? o.payId : QString();
    }

    // The settlement posting screen's settlement, with a rebate, dated no earlier than the
    // loan's next due date as the settlement quote is.
    QString settleByPosting(const QString& loan, const std::string& step)
    {
        SettlementPostInput in;
        in.LoanID = loan;
        in.CustID = custOf(loan);
        in.CompCode = QStringLiteral("HQ");
        in.PayDate = std::max(clock_, OpenQuery("SELECT NextDueDate FROM LoanMast WHERE LoanID = ?", {loan}).date(0, "NextDueDate").value_or(clock_));
        in.LoanBal = loanMoney(loan, "LoanBal").roundHalfAway(2);
        in.settleAmount = in.LoanBal - Money::min(in.LoanBal, cents(3000));
        in.NextDueDate = OpenQuery("SELECT NextDueDate FROM LoanMast WHERE LoanID = ?", {loan}).date(0, "NextDueDate").value_or(QDate());
        if (in.settleAmount.isZero()) return QString();
        const QStringList before = ledger();
        const SettlementOutcome o = PostSettlement(in);
        EXPECT_TRUE(o.ok) << step << ": " << o.error.toStdString();
        if (!o.ok) refusedWithReason(loan, o.error, before, step);
        return o.ok ? o.PayID : QString();
    }

    // Whether the loan's unpaid rows ask what its balance says: a Flexi Loan's their capital
    // left, a Personal Loan's their instalments left (none once the balance is 0 or below).
    static bool rowsAskTheBalance(const QString& loan)
    {
        const QString left = isFlexi(loan) ? QStringLiteral("SUM(CapitalAmt - CapitalPayment)") : QStringLiteral("SUM(PayableAmt - Payment)");
        return money(QStringLiteral("SELECT %1 FROM SchMast WHERE LoanID = ? AND PayableAmt > Payment").arg(left), {loan}).roundHalfAway(2) ==
               Money::max(loanMoney(loan, "LoanBal").roundHalfAway(2), Money());
    }
    // A settlement that would not leave the loan settled is refused with what it would leave,
    // and stores nothing.
    static void refusedWithReason(const QString& loan, const QString& error, const QStringList& before, const std::string& step)
    {
        // The payment save may refuse the settlement's parts first (a part below nothing).
        EXPECT_TRUE(error.startsWith(QStringLiteral("Loan ") + loan + QStringLiteral(" not settled: ")) ||
                    error == QStringLiteral("Invalid Amount, Please check"))
            << step << ": " << error.toStdString();
        EXPECT_EQ(ledger(), before) << step;
    }

    void expectSettled(const QString& loan, const std::string& step)
    {
        EXPECT_EQ(loanMoney(loan, "LoanBal"), Money()) << step;
        EXPECT_EQ(count("SchMast", "LoanID = ? AND PayableAmt > Payment", {loan}), 0) << step;
    }

    std::mt19937 rng_{20240315};
    QDate clock_{2024, 3, 20};
    QStringList loans_;
};
}

TEST_F(PayLedger, StaysExactUnderRandomWork)
{
    checkLedger("booked");
    struct Posted {
        QString payId, loanId;
        bool settlementRow = false;   // posted by the settlement posting
    };
    QVector<Posted> posted;
    const int steps = 120;
    for (int step = 0; step < steps; ++step) {
        clock_ = clock_.addDays(int(rng_() % 12));
        const int op = int(rng_() % 100);
        std::string name = "step " + std::to_string(step);
        if (op < 42) {
            const QString loan = openLoan();
            if (loan.isEmpty()) continue;
            name += " payment on " + loan.toStdString();
            const QString id = save(randomPayment(loan), name);
            if (!id.isEmpty()) posted.push_back({id, loan});
        } else if (op < 66) {
            const QString loan = openLoan();
            if (loan.isEmpty()) continue;
            name += " payment posted and deleted on " + loan.toStdString();
            const QStringList before = ledger();
            const QString id = save(randomPayment(loan), name);
            if (id.isEmpty()) continue;
            checkLedger(name + " (posted)");
            const PaymentDeleteOutcome d = DeletePaymentRecord(id, "Delete Payment");
            ASSERT_TRUE(d.ok) << name << ": " << d.error.toStdString();
            ASSERT_EQ(ledger(), before) << name;
        } else if (op < 86) {
            if (posted.isEmpty()) continue;
            const Posted p = posted.takeAt(int(rng_() % posted.size()));
            name += " deletion of " + p.payId.toStdString();
            if (p.settlementRow) {
                SettlementDeleteInput d;
                d.PayID = p.payId;
                d.LoanID = p.loanId;
                d.CustID = custOf(p.loanId);
                const SettlementOutcome o = DeleteSettlement(d);
                ASSERT_TRUE(o.ok) << name << ": " << o.error.toStdString();
            } else {
                const PaymentDeleteOutcome d = DeletePaymentRecord(p.payId, "Delete Payment");
                ASSERT_TRUE(d.ok) << name << ": " << d.error.toStdString();
            }
        } else {
            const QString loan = openLoan();
            if (loan.isEmpty()) continue;
            const bool byQuote = op < 93;
            name += (byQuote ? " settlement by quote of " : " settlement posting of ") + loan.toStdString();
            const QString id = byQuote ? settleByQuote(loan, name) : settleByPosting(loan, name);
            if (id.isEmpty()) continue;
            expectSettled(loan, name);
            posted.push_back({id, loan, !byQuote});
        }
        checkLedger(name);
        if (HasFatalFailure()) return;
    }
}

// Extra principal at every place of a Flexi Loan's schedule: before, on and after each row's
// due date, grace rows too, alone or with an instalment, up to the whole balance. Each is
// posted, then deleted at once, edited (its extra and its date) and deleted, or kept and
// deleted later, out of order. After every step the ledger is what a rebuild gives, no row
// asks less than nothing and the unpaid rows ask the balance; a deletion gives the ledger
// back exactly.
TEST_F(PayLedger, ExtraPrincipalAnywhereInTheSchedule)
{
    QStringList flexi;
    for (const QString& loan : loans_)
        if (isFlexi(loan)) flexi << loan;
    ASSERT_EQ(flexi.size(), 3);
    // A date placed against one of the loan's rows, and a payment carrying extra principal on it.
    auto placed = [this](const QString& loan) {
        const Recordset due = OpenQuery("SELECT DueDate FROM SchMast WHERE LoanID = ? ORDER BY DueDate, SchID", {loan});
        const QDate d = *due.date(int(rng_() % due.rowCount()), "DueDate");
        const int where = int(rng_() % 3);
        const QDate date = where == 0 ? d.addDays(-1 - int(rng_() % 6)) : where == 1 ? d : d.addDays(1 + int(rng_() % 20));
        const char* place[] = {"before", "on", "after"};
        return std::pair{date, std::string(place[where]) + " " + d.toString("dd-MM-yyyy").toStdString()};
    };
    auto extraOf = [this](const QString& loan) {
        const Money bal = loanMoney(loan, "LoanBal").roundHalfAway(2);
        switch (rng_() % 4) {
        case 0: return bal;                                           // the whole principal
        case 1: return Money::min(bal, cents(3000) + Money::fromCents(1));
        default: return Money::max(Money::fromCents(1), bal.times((rng_() % 90) / 100.0).roundHalfEven(2));
        }
    };
    auto withExtra = [](PaymentSaveInput& in, const QDate& date, Money extra) {
        in.fields["PayDate"] = date.toString("dd-MM-yyyy");
        in.fields["PayExtra"] = extra.toPlain();
        in.fields["PayAmt"] = (*Money::parse(in.fields["InstalAmt"]) + extra).toPlain();
    };
    struct Kept {
        QString payId, loanId;
    };
    QVector<Kept> kept;
    for (int step = 0; step < 120; ++step) {
        QStringList open;
        for (const QString& loan : flexi)
            if (loanMoney(loan, "LoanBal") > Money()) open << loan;
        if (open.isEmpty()) {
            // Every loan paid off: one payment taken away opens its loan again.
            if (kept.isEmpty()) break;
            const Kept k = kept.takeAt(int(rng_() % kept.size()));
            ASSERT_TRUE(DeletePaymentRecord(k.payId, "Delete Payment").ok);
            checkLedger("step " + std::to_string(step) + " " + k.payId.toStdString() + " deleted");
            continue;
        }
        const QString loan = open.at(int(rng_() % open.size()));
        const auto [date, place] = placed(loan);
        std::string name = "step " + std::to_string(step) + " extra " + place + " on " + loan.toStdString();
        PaymentSaveInput in = randomPayment(loan);
        in.waiver.reset();
        if (rng_() % 3 == 0) in.fields["InstalAmt"] = "0";
        withExtra(in, date, extraOf(loan));
        name += " (" + in.fields["InstalAmt"].toStdString() + " + " + in.fields["PayExtra"].toStdString() + ")";
        const QStringList before = ledger();
        const QString id = save(in, name);
        if (id.isEmpty()) continue;
        checkLedger(name + " posted");
        if (HasFatalFailure()) return;
        const int op = int(rng_() % 10);
        if (op < 3) {
            const PaymentDeleteOutcome d = DeletePaymentRecord(id, "Delete Payment");
            ASSERT_TRUE(d.ok) << name << ": " << d.error.toStdString();
            ASSERT_EQ(ledger(), before) << name << " posted and deleted";
        } else if (op < 7) {
            PaymentSaveInput edit = storedPayment(id);
            const bool moved = rng_() % 2;
            const auto [newDate, newPlace] = placed(loan);
            withExtra(edit, moved ? newDate : date, Money::max(Money::fromCents(1), extraOf(loan)));
            const std::string edited =
                name + " edited to " + (moved ? newPlace : std::string("the same date")) + " + " + edit.fields["PayExtra"].toStdString();
            const PaymentSaveOutcome e = SavePaymentRecord(edit);
            ASSERT_TRUE(e.ok) << edited << ": " << e.error.toStdString();
            checkLedger(edited);
            if (HasFatalFailure()) return;
            const PaymentDeleteOutcome d = DeletePaymentRecord(id, "Delete Payment");
            ASSERT_TRUE(d.ok) << edited << ": " << d.error.toStdString();
            ASSERT_EQ(ledger(), before) << edited << " and deleted";
        } else {
            kept.push_back({id, loan});
            if (rng_() % 3 == 0) {
                const Kept k = kept.takeAt(int(rng_() % kept.size()));
                const PaymentDeleteOutcome d = DeletePaymentRecord(k.payId, "Delete Payment");
                ASSERT_TRUE(d.ok) << name << ": " << d.error.toStdString();
                checkLedger(name + ", then " + k.payId.toStdString() + " deleted");
            }
        }
        if (HasFatalFailure()) return;
    }
    // Every payment taken away again leaves the loans as booked.
    while (!kept.isEmpty()) {
        const Kept k = kept.takeLast();
        ASSERT_TRUE(DeletePaymentRecord(k.payId, "Delete Payment").ok);
    }
    checkLedger("all deleted");
    for (const QString& loan : flexi) EXPECT_EQ(count("PaymentMast", "LoanID = ?", {loan}), 0);
}

// Extra principal on a Flexi Loan, wherever it falls in the schedule.
namespace {
class PayExtraPrincipal : public PayTest {
protected:
    // A Flexi Loan of the amount over the months, with grace rows ahead, from 01-04-2024 at 12 %.
    QString flexiLoan(const char* amount, int months, int grace = 0)
    {
        LoanTerms t;
        t.scheme = 1;
        t.term = months;
        t.grace = grace;
        t.amount = QString::fromLatin1(amount);
        return bookLoan("HQ0001", t);
    }
    static Money loanMoney(const QString& loan, const char* col)
    {
        return money(QStringLiteral("SELECT %1 FROM LoanMast WHERE LoanID = ?").arg(QString::fromLatin1(col)), {loan});
    }
    // Extra principal alone (no instalment), paid on the day.
    static PaymentSaveInput extraPayment(const QString& loan, const char* date, const char* extra)
    {
        PaymentSaveInput in;
        in.mode = QStringLiteral("New Payment");
        in.fields = NewPaymentFieldsOf(loan, QStringLiteral("HQ0001"), QString::fromLatin1(date), QString::fromLatin1(extra));
        in.fields["InstalAmt"] = QStringLiteral("0");
        in.fields["PayExtra"] = QString::fromLatin1(extra);
        return in;
    }
    // Each row as "payable/capital/interest", by SchID.
    static QStringList rows(const QString& loan)
    {
        QStringList out;
        const Recordset rs = OpenQuery("SELECT PayableAmt, CapitalAmt, InterestAmt FROM SchMast WHERE LoanID = ? ORDER BY SchID", {loan});
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.money(r, "PayableAmt").toDisplay() + "/" + rs.money(r, "CapitalAmt").toDisplay() + "/" +
                       rs.money(r, "InterestAmt").toDisplay();
        return out;
    }
    // What the unpaid rows still ask in capital, and in all.
    static Money unpaidCapital(const QString& loan)
    {
        return money("SELECT SUM(CapitalAmt - CapitalPayment) FROM SchMast WHERE LoanID = ? AND PayableAmt > Payment", {loan});
    }
    static Money asked(const QString& loan)
    {
        return money("SELECT SUM(PayableAmt - Payment) FROM SchMast WHERE LoanID = ? AND PayableAmt > Payment", {loan});
    }
};
}

// Extra principal paid when the rows left are already due comes off them: they ask, in
// capital, the principal that is left, and none asks less than nothing.
TEST_F(PayExtraPrincipal, ComesOffRowsAlreadyDue)
{
    struct Case {
        const char* date;
        const char* extra;
        const char* loanBal;
        QStringList rowsAfter;  // payable/capital/interest
    };
    const Case cases[] = {
        // After all three due dates: the last row gives up the capital.
        {"15-07-2024", "1000", "2,000.00", {"1,020.07/990.48/29.59", "1,020.07/999.59/20.48", "19.89/9.93/9.96"}},
        // Rows 1 and 2 due: row 1 keeps 500.00 of capital, row 2 its interest, row 3 nothing.
        {"15-05-2024", "2500", "500.00", {"529.59/500.00/29.59", "20.48/0.00/20.48", "0.00/0.00/0.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        const QString loan = flexiLoan("3000", 3);
        ASSERT_EQ(rows(loan), QStringList({"1,020.07/990.48/29.59", "1,020.07/999.59/20.48", "1,019.89/1,009.93/9.96"}));
        const PaymentSaveOutcome o = SavePaymentRecord(extraPayment(loan, c.date, c.extra));
        ASSERT_TRUE(o.ok) << o.error.toStdString();
        EXPECT_EQ(loanMoney(loan, "LoanBal").toDisplay(), c.loanBal);
        EXPECT_EQ(rows(loan), c.rowsAfter);
        EXPECT_EQ(unpaidCapital(loan).toDisplay(), c.loanBal);
        EXPECT_EQ(count("SchMast", "LoanID = ? AND (PayableAmt < 0 OR CapitalAmt < 0 OR InterestAmt < 0)", {loan}), 0);
        // A rebuild gives the same rows.
        const QStringList stored = loanState(loan);
        Transaction tx;
        RebuildPaymentLoan(loan);
        EXPECT_EQ(loanState(loan), stored);
        tx.rollback();
    }
}

// A grace row stays interest-only under extra principal, and posting then deleting the
// payment gives the schedule back as it was.
TEST_F(PayExtraPrincipal, GraceRowSurvivesPostThenDelete)
{
    struct Case {
        const char* date;
        const char* extra;
        const char* grace;   // the grace row while the payment stands
        bool special;        // a Special Schedule (its rows made again from the kept copy)
    };
    const Case cases[] = {
        {"15-03-2024", "1000", "59.18/0.00/59.18", false},  // before the grace row is due
        {"01-04-2024", "1000", "59.18/0.00/59.18", false},  // on its due date
        {"15-03-2024", "6000", "0.00/0.00/0.00", false},    // the whole principal: nothing more accrues
        {"15-03-2024", "1000", "59.18/0.00/59.18", true},
        {"15-03-2024", "6000", "0.00/0.00/0.00", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.date) + " " + c.extra + (c.special ? " special" : ""));
        const QString loan = flexiLoan("6000", 6, 1);
        if (c.special) {
            Exec("UPDATE LoanMast SET SpecialSch = ? WHERE LoanID = ?", {true, loan});
            Transaction tx;
            RebuildPaymentLoan(loan);
            tx.commit();
        }
        const QStringList booked = rows(loan);
        ASSERT_EQ(booked.size(), 7);
        EXPECT_EQ(booked.first(), "59.18/0.00/59.18");
        EXPECT_EQ(booked.last().section('/', 0, 0), "1,037.09");
        const QStringList before = loanState(loan);
        const PaymentSaveOutcome o = SavePaymentRecord(extraPayment(loan, c.date, c.extra));
        ASSERT_TRUE(o.ok) << o.error.toStdString();
        EXPECT_EQ(rows(loan).first(), c.grace);
        EXPECT_EQ(unpaidCapital(loan), loanMoney(loan, "LoanBal"));
        const PaymentDeleteOutcome d = DeletePaymentRecord(o.payId, "Delete Payment");
        ASSERT_TRUE(d.ok) << d.error.toStdString();
        EXPECT_EQ(rows(loan), booked);
        EXPECT_EQ(loanState(loan), before);
    }
}
