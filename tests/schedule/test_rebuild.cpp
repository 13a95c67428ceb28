// The loan rebuild over rows in memory.
#include "schedule/rebuild.h"
#include "support/values.h"
#include <gtest/gtest.h>
#include <random>
#include "replay_before.h"

namespace {

std::string str(Money m) { return m.toSql().toStdString(); }
#define EXPECT_M(actual, expected) EXPECT_EQ(str(actual), str(M(expected)))

QDate D(int y, int m, int d) { return QDate(y, m, d); }

RebuildSchRow row(int id, QDate due, const char* interest, const char* capital)
{
    RebuildSchRow r;
    r.SchID = id;
    r.DueDate = due;
    r.InterestAmt = M(interest);
    r.CapitalAmt = M(capital);
    r.PayableAmt = r.InterestAmt + r.CapitalAmt;
    return r;
}

RebuildPayment pay(const char* id, QDate date, const char* instal)
{
    RebuildPayment p;
    p.PayID = QString::fromLatin1(id);
    p.PayDate = date;
    p.InstalAmt = M(instal);
    p.UserID = QStringLiteral("U1");
    p.DateCreated = QDateTime(date, QTime(10, 0));
    return p;
}

// Monthly rows from 15-01-2024, each interest / capital as given.
QVector<RebuildSchRow> rows(int n, const char* interest, const char* capital)
{
    QVector<RebuildSchRow> out;
    for (int i = 0; i < n; ++i) out << row(i + 1, D(2024, 1, 15).addMonths(i), interest, capital);
    return out;
}

LoanRebuildInput personalLoan(QVector<RebuildSchRow> schedule)
{
    LoanRebuildInput in;
    in.loan.LoanID = QStringLiteral("C0001-001");
    in.loan.CustID = QStringLiteral("C0001");
    in.loan.CompCode = QStringLiteral("KL");
    in.loan.DragLoan = QStringLiteral("0");
    in.loan.InsRate = M("12");
    in.loan.LoanGroupID = kGroupCurrent;
    in.schedule = std::move(schedule);
    for (const auto& r : in.schedule) in.loan.LoanAmt += r.CapitalAmt;
    return in;
}

// The Flexi example loan: 10,000.00 at 12 %, instalment 888.49, 12 monthly rows.
LoanRebuildInput flexiLoan()
{
    LoanRebuildInput in = personalLoan(rows(12, "0", "1"));
    in.loan.DragLoan = QStringLiteral("1");
    in.loan.LoanAmt = M("10000");
    in.loan.InstallmentAmt2 = M("888.49");
    return in;
}

const RebuildSchRow& bySchId(const LoanRebuildResult& r, int id)
{
    for (const auto& x : r.schedule)
        if (x.SchID == id) return x;
    throw std::runtime_error("no such row");
}

const RebuildPayment& byPayId(const LoanRebuildResult& r, const char* id)
{
    for (const auto& x : r.payments)
        if (x.PayID == QLatin1String(id)) return x;
    throw std::runtime_error("no such payment");
}

} // namespace

TEST(RebuildMonthInterest, WorkedExamplesAndRate)
{
    struct Case { const char* balance; const char* rate; QDate due; const char* interest; };
    const Case cases[] = {
        {"10000", "12", D(2024, 2, 10), "95.34"},       // 29 days
        {"10000", "12", D(2023, 2, 10), "92.05"},       // 28 days
        {"10000", "12", D(2024, 1, 31), "101.92"},      // 31 days
        {"10000", "12.0049", D(2024, 1, 31), "101.92"}, // four decimals used as two
        {"10000", "12.005", D(2024, 1, 31), "102.00"},  // 12.005 is 12.01 (half away)
        {"9213.43", "12", D(2024, 2, 15), "87.84"},
        {"8412.78", "12", D(2024, 3, 15), "85.74"},
        {"-500", "12", D(2024, 3, 15), "0"},            // never below 0
        {"0", "12", D(2024, 3, 15), "0"},
    };
    for (const Case& c : cases)
        EXPECT_M(RebuildMonthInterest(M(c.balance), c.due, M(c.rate)), c.interest) << c.balance << " " << c.rate;
}

TEST(RebuildPayIdOrder, RunningNumberNotText)
{
    struct Case { const char* a; const char* b; bool less; };
    const Case cases[] = {
        {"C1-001-999", "C1-001-1000", true},
        {"C1-001-1000", "C1-001-999", false},
        {"C1-001-100", "C1-001-1000", true},
        {"C1-001-001", "C1-001-002", true},
        {"C1-001-002", "C1-001-002", false},
        {"C1-001-001", "C1-001-01", true},  // same number: by text
        {"C1-001-999", "C1-001-X", true},   // numbered before unnumbered
        {"C1-001-A", "C1-001-B", true},
        {"C1-001-5", "C1-002-1", true},     // prefix first
    };
    for (const Case& c : cases)
        EXPECT_EQ(PayIdLess(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.less) << c.a << " < " << c.b;

    LoanRebuildInput in = personalLoan(rows(3, "0", "1000"));
    in.payments = {pay("C0001-001-1000", D(2024, 3, 1), "10"), pay("C0001-001-999", D(2024, 2, 1), "20"),
                   pay("C0001-001-100", D(2024, 1, 1), "30")};
    const LoanRebuildResult r = ReplayLoan(in);
    ASSERT_EQ(r.payments.size(), 3);
    EXPECT_EQ(r.payments[0].PayID, QStringLiteral("C0001-001-100"));
    EXPECT_EQ(r.payments[1].PayID, QStringLiteral("C0001-001-999"));
    EXPECT_EQ(r.payments[2].PayID, QStringLiteral("C0001-001-1000"));
    EXPECT_EQ(r.totals.LastPaymentNo, QStringLiteral("C0001-001-1000"));
    EXPECT_EQ(r.totals.LastPaymentDate, D(2024, 3, 1));
    EXPECT_M(r.payments[2].OldLoanBal, "2950");
    EXPECT_M(r.payments[2].NewLoanBal, "2940");
}

// Rows of interest 100.00 and capital 400.00; instalments applied in turn.
TEST(RebuildReplay, InterestFirstAndCarriedRemainders)
{
    struct RowWant { int id; const char* payment; const char* ip; const char* cp; };
    struct PayWant { const char* intPay; const char* capPay; };
    struct Case {
        const char* name;
        std::vector<const char*> instalments;
        std::vector<RowWant> rowsWanted;
        std::vector<PayWant> paysWanted;
    };
    const Case cases[] = {
        {"one instalment inside a row", {"450"}, {{1, "450", "100", "350"}, {2, "0", "0", "0"}}, {{"100", "350"}}},
        {"second one carries into the next row", {"450", "60"},
         {{1, "500", "100", "400"}, {2, "10", "10", "0"}, {3, "0", "0", "0"}}, {{"100", "350"}, {"10", "50"}}},
        {"less than the interest", {"30"}, {{1, "30", "30", "0"}}, {{"30", "0"}}},
        {"exactly one row", {"500"}, {{1, "500", "100", "400"}, {2, "0", "0", "0"}}, {{"100", "400"}}},
        {"one cent more", {"500.01"}, {{1, "500", "100", "400"}, {2, "0.01", "0.01", "0"}}, {{"100.01", "400"}}},
        {"over several rows", {"1250"},
         {{1, "500", "100", "400"}, {2, "500", "100", "400"}, {3, "250", "100", "150"}}, {{"300", "950"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoanRebuildInput in = personalLoan(rows(3, "100", "400"));
        int n = 0;
        for (const char* amt : c.instalments) {
            const QByteArray id = "C0001-001-" + QByteArray::number(++n).rightJustified(3, '0');
            in.payments << pay(id.constData(), D(2024, 1, 1).addDays(n), amt);
        }
        const LoanRebuildResult r = ReplayLoan(in);
        for (const RowWant& w : c.rowsWanted) {
            const RebuildSchRow& x = bySchId(r, w.id);
            EXPECT_M(x.Payment, w.payment) << "row " << w.id;
            EXPECT_M(x.InterestPayment, w.ip) << "row " << w.id;
            EXPECT_M(x.CapitalPayment, w.cp) << "row " << w.id;
        }
        for (size_t i = 0; i < c.paysWanted.size(); ++i) {
            EXPECT_M(r.payments[int(i)].IntPay, c.paysWanted[i].intPay) << "payment " << i;
            EXPECT_M(r.payments[int(i)].CapPay, c.paysWanted[i].capPay) << "payment " << i;
        }
    }
}

TEST(RebuildReplay, NoPayments)
{
    LoanRebuildInput in = personalLoan(rows(3, "100", "400"));
    for (auto& r : in.schedule) {
        r.Payment = M("7");
        r.CapitalPayment = M("5");
        r.InterestPayment = M("2");
        r.PayExtra = M("1");
    }
    const LoanRebuildResult r = ReplayLoan(in);
    for (const auto& x : r.schedule) {
        EXPECT_TRUE(x.Payment.isZero() && x.CapitalPayment.isZero() && x.InterestPayment.isZero() && x.PayExtra.isZero());
        EXPECT_M(x.LoanBal, "1500");
    }
    EXPECT_M(r.totals.LoanBal, "1500");
    EXPECT_TRUE(r.totals.TotPay.isZero() && r.totals.TotCharge.isZero() && r.totals.TotDiscAmt.isZero()
                && r.totals.PayExtra.isZero());
    EXPECT_FALSE(r.totals.LastPaymentDate.isValid());
    EXPECT_EQ(r.totals.LastPaymentNo, QString());
    ASSERT_TRUE(r.totals.NextDueDate.has_value());
    EXPECT_EQ(*r.totals.NextDueDate, D(2024, 1, 15));
    EXPECT_TRUE(r.paymentCharges.isEmpty());
    ASSERT_TRUE(r.totals.TotLoanInt.has_value());
    EXPECT_M(*r.totals.TotLoanInt, "300");

    const LoanRebuildResult none = ReplayLoan(personalLoan({}));
    EXPECT_FALSE(none.totals.TotLoanInt.has_value());
    EXPECT_FALSE(none.totals.NextDueDate.has_value());
    EXPECT_TRUE(none.totals.LoanBal.isZero());
}

TEST(RebuildReplay, BalancesAndNextDueDate)
{
    // Personal: the loan balance falls by the instalment, interest included.
    LoanRebuildInput in = personalLoan(rows(3, "100", "400"));
    in.payments = {pay("C0001-001-001", D(2024, 1, 10), "500"), pay("C0001-001-002", D(2024, 2, 10), "200")};
    LoanRebuildResult r = ReplayLoan(in);
    EXPECT_M(byPayId(r, "C0001-001-001").OldLoanBal, "1500");
    EXPECT_M(byPayId(r, "C0001-001-001").NewLoanBal, "1000");
    EXPECT_M(byPayId(r, "C0001-001-002").NewLoanBal, "800");
    EXPECT_M(r.totals.LoanBal, "800");
    EXPECT_M(r.totals.TotPay, "700");
    EXPECT_EQ(*r.totals.NextDueDate, D(2024, 2, 15));
    EXPECT_M(bySchId(r, 1).LoanBal, "1000");
    EXPECT_M(bySchId(r, 2).LoanBal, "800");
    EXPECT_M(bySchId(r, 3).LoanBal, "800");

    // Other loans: the balance falls by the capital paid only.
    in.loan.DragLoan = QStringLiteral("2");
    in.loan.LoanAmt = M("1200");
    r = ReplayLoan(in);
    EXPECT_M(byPayId(r, "C0001-001-001").OldLoanBal, "1200");
    EXPECT_M(byPayId(r, "C0001-001-001").NewLoanBal, "800");
    EXPECT_M(byPayId(r, "C0001-001-002").NewLoanBal, "700"); // 100 interest, 100 capital
    EXPECT_M(r.totals.LoanBal, "700");
    EXPECT_M(bySchId(r, 3).LoanBal, "700");
}

TEST(RebuildReplay, PersonalOverpaymentAndGroups)
{
    LoanRebuildInput in = personalLoan(rows(3, "100", "400"));
    in.payments = {pay("C0001-001-001", D(2024, 1, 10), "2000")};
    LoanRebuildResult r = ReplayLoan(in);
    for (const auto& x : r.schedule) EXPECT_M(x.Payment, "500");
    EXPECT_M(r.totals.LoanBal, "-500");
    EXPECT_EQ(r.totals.LoanGroupID, kGroupCurrent);
    // Every row paid: the loan's next due date is left as it is.
    EXPECT_FALSE(r.totals.NextDueDate.has_value());
    EXPECT_M(r.payments[0].IntPay, "300");
    EXPECT_M(r.payments[0].CapPay, "1200");

    struct Case { const char* group; const char* instal; const char* want; };
    const Case cases[] = {
        {"PINJAMAN SEMASA", "1500", "PINJAMAN SELESAI"},
        {"PINJAMAN SELESAI", "1000", "PINJAMAN SEMASA"},
        {"PINJAMAN SELESAI", "2000", "PINJAMAN SEMASA"},
        {"PINJAMAN SEMASA", "1000", "PINJAMAN SEMASA"},
        {"BAD DEBT", "1500", "BAD DEBT"},
        {"", "1500", ""},
    };
    for (const Case& c : cases) {
        in.loan.LoanGroupID = QString::fromLatin1(c.group);
        in.payments = {pay("C0001-001-001", D(2024, 1, 10), c.instal)};
        EXPECT_EQ(ReplayLoan(in).totals.LoanGroupID, QString::fromLatin1(c.want)) << c.group << " " << c.instal;
    }
}

TEST(RebuildReplay, TopUp)
{
    LoanRebuildInput in = personalLoan(rows(2, "100", "400"));
    RebuildPayment p = pay("C0001-001-001", D(2024, 1, 10), "200");
    p.TopAmt = M("300");
    p.TopTerm = M("10");
    in.payments = {p};
    const LoanRebuildResult r = ReplayLoan(in);
    EXPECT_M(r.payments[0].OldLoanBal, "1000");
    EXPECT_M(r.payments[0].NewLoanBal, "3800");
    EXPECT_M(r.totals.LoanBal, "3800");

    // Only one of the two set: no top-up.
    in.payments[0].TopTerm = Money();
    EXPECT_M(ReplayLoan(in).payments[0].NewLoanBal, "800");

    // A Flexi Loan's balance is what its schedule still owes: once an instalment pays a
    // row the balance is the schedule's again, top-up or not.
    LoanRebuildInput f = flexiLoan();
    RebuildPayment top = pay("C0001-001-001", D(2024, 1, 10), "0");
    top.TopAmt = M("300");
    top.TopTerm = M("10");
    RebuildPayment next = pay("C0001-001-002", D(2024, 1, 15), "888.49");
    f.payments = {top, next};
    const LoanRebuildResult fr = ReplayLoan(f);
    EXPECT_M(fr.payments[0].NewLoanBal, "13000");
    EXPECT_M(fr.payments[1].OldLoanBal, "13000");
    EXPECT_M(fr.payments[1].NewLoanBal, "9213.43");
    EXPECT_M(fr.totals.LoanBal, "9213.43");
}

TEST(RebuildReplay, PaymentChargeRowsAndChargeTotals)
{
    LoanRebuildInput in = personalLoan(rows(3, "100", "400"));
    RebuildPayment p1 = pay("C0001-001-001", D(2024, 1, 10), "500");
    RebuildPayment p2 = pay("C0001-001-002", D(2024, 2, 12), "500");
    p2.IntAmt = M("25");
    p2.ChargeAmt = M("10");
    p2.DiscAmt = M("3");
    in.payments = {p1, p2};
    auto charge = [](const char* type, const char* amt) {
        RebuildCharge c;
        c.PType = QString::fromLatin1(type);
        c.ChargeAmt = M(amt);
        return c;
    };
    in.otherCharges = {charge("Batch", "40"), charge("Invoice", "60"), charge("Credit Note", "-15"),
                       charge("Batch Loan Interest", "99"), charge("Batch Loan Interest", "-7"), charge("Batch", "0")};
    const LoanRebuildResult r = ReplayLoan(in);
    ASSERT_EQ(r.paymentCharges.size(), 1);
    const RebuildCharge& c = r.paymentCharges[0];
    EXPECT_EQ(c.ChargeID, QStringLiteral("C0001-001-002"));
    EXPECT_EQ(c.TrxDate, D(2024, 2, 12));
    EXPECT_EQ(c.DueDate, D(2024, 2, 12));
    EXPECT_M(c.ChargeAmt, "-25");
    EXPECT_M(c.LateAmt, "-25");
    EXPECT_TRUE(c.LateInt.isZero());
    EXPECT_EQ(c.ChargeDesc, QStringLiteral("Payment Received"));
    EXPECT_EQ(c.PType, QStringLiteral("Payment"));
    EXPECT_EQ(c.UserID, QStringLiteral("U1"));
    EXPECT_EQ(c.DateCreated, p2.DateCreated);
    EXPECT_EQ(c.CustID, QStringLiteral("C0001"));
    EXPECT_EQ(c.CompCode, QStringLiteral("KL"));
    EXPECT_M(r.totals.TotCollectorAmt, "100");
    EXPECT_M(r.totals.TotInt, "-40");
    EXPECT_M(r.totals.TotCharge, "10");
    EXPECT_M(r.totals.TotDiscAmt, "3");
}

TEST(RebuildReplay, AmountsReadRoundedToCents)
{
    LoanRebuildInput in = personalLoan(rows(2, "100", "400"));
    in.payments = {pay("C0001-001-001", D(2024, 1, 10), "500.005")}; // read as 500.01
    const LoanRebuildResult r = ReplayLoan(in);
    EXPECT_M(r.totals.TotPay, "500.01");
    EXPECT_M(bySchId(r, 2).Payment, "0.01");
}

// Totals add the amounts as read, each rounded to cents (half away from zero), like
// every other amount the rebuild reads.
TEST(RebuildReplay, TotalsAddAmountsRoundedToCents)
{
    LoanRebuildInput in = personalLoan(rows(3, "100.0049", "400"));
    RebuildPayment p = pay("C0001-001-001", D(2024, 1, 10), "500");
    p.IntAmt = M("25.0049");
    in.payments = {p};
    auto charge = [](const char* type, const char* amt) {
        RebuildCharge c;
        c.PType = QString::fromLatin1(type);
        c.ChargeAmt = M(amt);
        return c;
    };
    in.otherCharges = {charge("Batch", "40.0050"), charge("Invoice", "59.9949"), charge("Credit Note", "-15.0050"),
                       charge("Batch", "0.0040")};
    const LoanRebuildResult r = ReplayLoan(in);
    ASSERT_TRUE(r.totals.TotLoanInt.has_value());
    EXPECT_M(*r.totals.TotLoanInt, "300");       // not 300.0147
    EXPECT_M(r.totals.TotCollectorAmt, "100");   // 40.01 + 59.99, not 99.9999
    EXPECT_M(r.totals.TotInt, "-40.01");         // -15.01 - 25.00
    // The start balance is the sum of the rows' payables as read: 3 x 500.00.
    EXPECT_M(r.payments[0].OldLoanBal, "1500");
    EXPECT_M(r.totals.LoanBal, "1000");
}

TEST(RebuildReplay, FlexiScheduleRecomputed)
{
    LoanRebuildInput in = flexiLoan();
    // An interest-only row ahead keeps its amounts.
    in.schedule.prepend(row(0, D(2023, 12, 15), "80", "0"));
    in.schedule[0].FIntAmt = M("9");
    const LoanRebuildResult r = ReplayLoan(in);
    EXPECT_M(bySchId(r, 0).InterestAmt, "80");
    EXPECT_M(bySchId(r, 0).CapitalAmt, "0");
    EXPECT_M(bySchId(r, 0).PayableAmt, "80");
    EXPECT_M(bySchId(r, 0).FIntAmt, "9");
    EXPECT_M(bySchId(r, 1).InterestAmt, "101.92");
    EXPECT_M(bySchId(r, 1).CapitalAmt, "786.57");
    EXPECT_M(bySchId(r, 1).PayableAmt, "888.49");
    EXPECT_M(bySchId(r, 2).InterestAmt, "87.84");
    EXPECT_M(bySchId(r, 2).CapitalAmt, "800.65");
    EXPECT_M(bySchId(r, 3).InterestAmt, "85.74");
    // The last row takes what is left; the capital adds up to the loan.
    Money capital;
    for (const auto& x : r.schedule) capital += x.CapitalAmt;
    EXPECT_M(capital, "10000");
    EXPECT_M(bySchId(r, 12).InterestAmt, "8.97");
    EXPECT_M(bySchId(r, 12).CapitalAmt, "879.91");
    for (const auto& x : r.schedule) EXPECT_M(x.LoanBal, "10000");
    EXPECT_M(r.totals.LoanBal, "10000");

    // A rate stored with four decimals gives the same schedule.
    in.loan.InsRate = M("12.0049");
    const LoanRebuildResult r4 = ReplayLoan(in);
    EXPECT_EQ(r4.schedule, r.schedule);
}

TEST(RebuildReplay, FlexiSpecialScheduleRestored)
{
    LoanRebuildInput in = flexiLoan();
    in.loan.SpecialSch = true;
    for (int id = 1; id <= 11; ++id) { // row 12 has no copy
        RebuildSchCopy c;
        c.SchID = id;
        c.InterestAmt = M("50");
        c.CapitalAmt = M("900");
        c.PayableAmt = M("950");
        c.LoanBal = M("9999");
        c.FIntAmt = M("4");
        in.scheduleCopy << c;
    }
    const LoanRebuildResult r = ReplayLoan(in);
    EXPECT_M(bySchId(r, 1).PayableAmt, "950");
    EXPECT_M(bySchId(r, 1).CapitalAmt, "900");
    EXPECT_M(bySchId(r, 1).LoanBal, "9999"); // the copy's balance when nothing is paid
    EXPECT_M(bySchId(r, 1).FIntAmt, "4");
    EXPECT_M(bySchId(r, 12).CapitalAmt, "1"); // kept its own
    EXPECT_M(bySchId(r, 12).LoanBal, "10000");

    in.payments = {pay("C0001-001-001", D(2024, 1, 15), "1000")};
    const LoanRebuildResult paid = ReplayLoan(in);
    EXPECT_M(bySchId(paid, 2).Payment, "50");
    EXPECT_M(bySchId(paid, 2).InterestPayment, "50");
    EXPECT_M(paid.totals.LoanBal, "9100"); // 10000 - 900 capital
    EXPECT_M(bySchId(paid, 5).LoanBal, "9100");
}

TEST(RebuildReplay, FlexiExtraPrincipal)
{
    LoanRebuildInput in = flexiLoan();
    RebuildPayment p = pay("C0001-001-001", D(2024, 1, 15), "888.49");
    p.PayExtra = M("5000");
    in.payments = {p};
    const LoanRebuildResult r = ReplayLoan(in);
    // 10000 - 786.57 capital - 5000 extra
    EXPECT_M(r.totals.LoanBal, "4213.43");
    EXPECT_M(r.payments[0].NewLoanBal, "4213.43");
    EXPECT_M(r.payments[0].IntPay, "101.92");
    EXPECT_M(r.payments[0].CapPay, "5786.57");
    EXPECT_M(r.totals.PayExtra, "5000");
    const RebuildSchRow& r2 = bySchId(r, 2);
    EXPECT_M(r2.PayExtra, "5000");
    EXPECT_M(r2.InterestAmt, "40.17"); // month interest on 4213.43 in February 2024
    EXPECT_M(r2.CapitalAmt, "848.32");
    EXPECT_M(r2.LoanBal, "4213.43");
    // The unpaid rows re-amortise exactly the balance; the rows no longer needed are 0.
    Money capital;
    int zeroRows = 0;
    for (const auto& x : r.schedule) {
        if (x.SchID == 1) continue;
        capital += x.CapitalAmt;
        EXPECT_EQ(x.PayableAmt, x.CapitalAmt + x.InterestAmt);
        if (x.PayableAmt.isZero()) {
            ++zeroRows;
            EXPECT_TRUE(x.InterestAmt.isZero());
        }
    }
    EXPECT_M(capital, "4213.43");
    EXPECT_EQ(zeroRows, 6);
    EXPECT_TRUE(bySchId(r, 12).PayableAmt.isZero());
    EXPECT_EQ(*r.totals.NextDueDate, D(2024, 2, 15));

    // Rows due on or before the payment date stay as they are.
    in.payments[0].PayDate = D(2024, 2, 15);
    const LoanRebuildResult late = ReplayLoan(in);
    EXPECT_M(bySchId(late, 2).CapitalAmt, "800.65");
    EXPECT_TRUE(bySchId(late, 2).PayExtra.isZero());
    EXPECT_M(bySchId(late, 3).PayExtra, "5000");
}

// Extra principal paid when rows are already due, or part paid, comes off their capital (their
// interest has run), in due order; the rows not yet due are no longer needed. What the unpaid
// rows ask in capital is the principal left, and a rebuild of the result gives it again.
TEST(RebuildReplay, FlexiExtraPrincipalOffRowsDueOrPartPaid)
{
    LoanRebuildInput in = flexiLoan();
    RebuildPayment part = pay("C0001-001-001", D(2024, 1, 15), "500");
    RebuildPayment extra = pay("C0001-001-002", D(2024, 3, 20), "0");
    extra.PayExtra = M("9000");
    in.payments = {part, extra};
    const LoanRebuildResult r = ReplayLoan(in);
    EXPECT_M(r.totals.LoanBal, "601.92"); // 10000 - 398.08 - 9000
    struct Row { int id; const char* capital; const char* interest; const char* extra; };
    const Row want[] = {
        {1, "786.57", "101.92", "0"},      // part paid: keeps its 388.49 still owed
        {2, "213.43", "87.84", "587.22"},  // due: the rest of the principal
        {3, "0", "85.74", "802.75"},       // due: its interest alone
        {4, "0", "0", "7610.03"},          // not due: no longer needed
        {12, "0", "0", "0"},
    };
    for (const Row& w : want) {
        SCOPED_TRACE(w.id);
        EXPECT_M(bySchId(r, w.id).CapitalAmt, w.capital);
        EXPECT_M(bySchId(r, w.id).InterestAmt, w.interest);
        EXPECT_M(bySchId(r, w.id).PayExtra, w.extra);
    }
    Money unpaidCapital;
    for (const auto& x : r.schedule) {
        EXPECT_GE(x.PayableAmt, Money()) << x.SchID;
        if (x.Payment < x.PayableAmt) unpaidCapital += x.CapitalAmt - x.CapitalPayment;
    }
    EXPECT_M(unpaidCapital, "601.92");

    // Row 3 is left with its interest alone, yet it is no grace row: a rebuild of what was
    // written re-amortises it as before.
    LoanRebuildInput again = in;
    again.schedule = r.schedule;
    EXPECT_EQ(ReplayLoan(again).schedule, r.schedule);
}

// A grace row keeps its interest under extra principal while principal is left; with none left
// before it is due it asks nothing, and it comes back when the payment goes (its interest from
// the kept copy).
TEST(RebuildReplay, FlexiGraceRowUnderExtraPrincipal)
{
    LoanRebuildInput in = flexiLoan();
    in.schedule.prepend(row(0, D(2023, 12, 15), "80", "0"));
    RebuildSchCopy copy;
    copy.SchID = 0;
    copy.InterestAmt = copy.PayableAmt = M("80");
    in.scheduleCopy = {copy};
    const LoanRebuildResult booked = ReplayLoan(in);
    struct Case { const char* extra; const char* graceInterest; const char* loanBal; };
    const Case cases[] = {{"4000", "80", "6000"}, {"10000", "0", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        LoanRebuildInput paid = in;
        RebuildPayment p = pay("C0001-001-001", D(2023, 12, 1), "0");
        p.PayExtra = M(c.extra);
        paid.payments = {p};
        const LoanRebuildResult r = ReplayLoan(paid);
        EXPECT_M(r.totals.LoanBal, c.loanBal);
        EXPECT_M(bySchId(r, 0).CapitalAmt, "0");
        EXPECT_M(bySchId(r, 0).InterestAmt, c.graceInterest);
        EXPECT_TRUE(bySchId(r, 0).PayExtra.isZero());
        // The rows after it carry the principal left.
        Money capital;
        for (const auto& x : r.schedule) capital += x.CapitalAmt;
        EXPECT_M(capital, c.loanBal);
        // Rebuilt from what was written: the same; without the payment: as booked.
        LoanRebuildInput again = paid;
        again.schedule = r.schedule;
        EXPECT_EQ(ReplayLoan(again).schedule, r.schedule);
        again.payments.clear();
        EXPECT_EQ(ReplayLoan(again).schedule, booked.schedule);
    }
}

TEST(RebuildReplay, PersonalExtraPrincipalKeepsItsRows)
{
    LoanRebuildInput in = personalLoan(rows(3, "100", "400"));
    RebuildPayment p = pay("C0001-001-001", D(2024, 1, 10), "500");
    p.PayExtra = M("300");
    in.payments = {p};
    const LoanRebuildResult r = ReplayLoan(in);
    EXPECT_M(r.totals.LoanBal, "700");
    EXPECT_M(r.payments[0].CapPay, "700");
    for (const auto& x : r.schedule) EXPECT_M(x.PayableAmt, "500");

    // Rebuilding again from what was written gives the same loan.
    LoanRebuildInput again = in;
    again.schedule = r.schedule;
    const LoanRebuildResult r2 = ReplayLoan(again);
    EXPECT_EQ(r2.schedule, r.schedule);
    EXPECT_M(r2.totals.LoanBal, "700");
}

// A Personal Loan whose extra principal pays off what its rows still ask is finished:
// the unpaid rows are settled by that extra (recorded in their PayExtra), nothing is
// due any more and the next due date is left as it is, as for any fully paid schedule.
TEST(RebuildReplay, PersonalPaidOffByExtraPrincipal)
{
    struct Case {
        const char* name;
        int extraOn;            // the payment (1..9) that carries the extra principal
        const char* extra;
        const char* loanBal;
        const char* group;
        bool settled;           // rows 10 to 12 paid
    };
    const Case cases[] = {
        {"exactly with the last instalment paid", 9, "280.03", "0", "PINJAMAN SELESAI", true},
        {"ahead, reached by later instalments", 3, "280.03", "0", "PINJAMAN SELESAI", true},
        {"more than needed", 9, "300", "-19.97", "PINJAMAN SEMASA", true},
        {"less than needed", 9, "200", "80.03", "PINJAMAN SEMASA", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The worked example: 11 rows of 10.00 interest and 83.33 capital, the last 83.37.
        QVector<RebuildSchRow> schedule = rows(12, "10", "83.33");
        schedule[11].CapitalAmt = M("83.37");
        schedule[11].PayableAmt = M("93.37");
        LoanRebuildInput in = personalLoan(schedule);
        for (int k = 1; k <= 9; ++k) {
            const QByteArray id = "C0001-001-" + QByteArray::number(k).rightJustified(3, '0');
            RebuildPayment p = pay(id.constData(), D(2024, k, 10), "93.33");
            if (k == c.extraOn) p.PayExtra = M(c.extra);
            in.payments << p;
        }
        const LoanRebuildResult r = ReplayLoan(in);
        EXPECT_M(r.totals.LoanBal, c.loanBal);
        EXPECT_EQ(r.totals.LoanGroupID, QString::fromLatin1(c.group));
        EXPECT_EQ(r.totals.NextDueDate, c.settled ? std::nullopt : std::optional<QDate>(D(2024, 10, 15)));
        for (int id = 10; id <= 12; ++id) {
            const RebuildSchRow& x = bySchId(r, id);
            const char* payable = id == 12 ? "93.37" : "93.33";
            EXPECT_M(x.PayableAmt, payable) << "row " << id; // the rows keep their amounts
            EXPECT_M(x.Payment, c.settled ? payable : "0") << "row " << id;
            EXPECT_M(x.PayExtra, c.settled ? payable : "0") << "row " << id;
            EXPECT_M(x.InterestPayment, c.settled ? "10" : "0") << "row " << id;
            EXPECT_M(x.CapitalPayment, c.settled ? (id == 12 ? "83.37" : "83.33") : "0") << "row " << id;
            if (c.settled) EXPECT_M(x.LoanBal, c.loanBal) << "row " << id;
        }
        EXPECT_M(bySchId(r, 9).Payment, "93.33");
        EXPECT_TRUE(bySchId(r, 9).PayExtra.isZero());
        EXPECT_EQ(r.payments[c.extraOn - 1].CapPay, M("83.33") + M(c.extra));
        EXPECT_M(r.payments.last().NewLoanBal, c.loanBal);

        // Rebuilding again from what was written gives the same loan.
        LoanRebuildInput again = in;
        again.schedule = r.schedule;
        const LoanRebuildResult r2 = ReplayLoan(again);
        EXPECT_EQ(r2.schedule, r.schedule);
        EXPECT_EQ(r2.totals.LoanBal, r.totals.LoanBal);
        EXPECT_EQ(r2.totals.NextDueDate, r.totals.NextDueDate);
    }
}

// A Flexi Loan on another interval than MONTH is charged the days since the previous
// due date, in the re-computation and after an extra principal alike.
TEST(RebuildReplay, FlexiPeriodsOtherThanAMonth)
{
    LoanRebuildInput in = flexiLoan();
    in.loan.LoanTypeID = QStringLiteral("week");
    in.loan.InstallmentAmt2 = M("204.26");
    in.schedule.clear();
    for (int i = 0; i < 52; ++i) in.schedule << row(i + 1, D(2024, 1, 15).addDays(7 * i), "0", "1");
    LoanRebuildResult r = ReplayLoan(in);
    // The rows the schedule generates for the same loan.
    EXPECT_M(bySchId(r, 1).InterestAmt, "23.01");
    EXPECT_M(bySchId(r, 1).CapitalAmt, "181.25");
    EXPECT_M(bySchId(r, 2).InterestAmt, "22.60");
    EXPECT_M(bySchId(r, 52).PayableAmt, "204.51");
    EXPECT_M(*r.totals.TotLoanInt, "621.77");

    // A due date moved 3 days later: that period has 10 days, the next one 4.
    in.schedule[2].DueDate = in.schedule[2].DueDate.addDays(3);
    r = ReplayLoan(in);
    EXPECT_M(bySchId(r, 3).InterestAmt, "31.68");
    EXPECT_M(bySchId(r, 4).InterestAmt, "12.45");
    EXPECT_M(*r.totals.TotLoanInt, "621.98");

    // Extra principal: the next row is charged its week on the lower balance
    // (4,818.75 x 12 % / 365 x 7), not a month's 49.11.
    in.schedule[2].DueDate = in.schedule[2].DueDate.addDays(-3);
    RebuildPayment p = pay("C0001-001-001", D(2024, 1, 15), "204.26");
    p.PayExtra = M("5000");
    in.payments = {p};
    r = ReplayLoan(in);
    EXPECT_M(r.totals.LoanBal, "4818.75");
    EXPECT_M(bySchId(r, 2).InterestAmt, "11.09");
}

// Properties over many generated loans.
namespace {

Money cents(std::mt19937& g, int lo, int hi) { return Money::fromCents(std::uniform_int_distribution<int>(lo, hi)(g)); }

LoanRebuildInput generateLoan(unsigned seed)
{
    std::mt19937 g(seed);
    const int kind = int(seed % 3); // 0 Personal, 1 Flexi, 2 Flexi with a Special Schedule
    const int n = std::uniform_int_distribution<int>(1, 36)(g);
    LoanRebuildInput in = personalLoan({});
    in.loan.DragLoan = kind == 0 ? QStringLiteral("0") : QStringLiteral("1");
    const char* words[] = {"MONTH", "WEEK", "14DAYS", "daily"};
    in.loan.LoanTypeID = QString::fromLatin1(words[(seed / 3) % 4]);
    in.loan.SpecialSch = kind == 2;
    in.loan.LoanAmt = cents(g, 100000, 5000000);
    in.loan.InsRate = Money::fromRaw(std::uniform_int_distribution<int>(0, 300000)(g));
    for (int i = 0; i < n; ++i) {
        RebuildSchRow r = row(i + 1, D(2024, 1, 31).addMonths(i), "0", "0");
        r.InterestAmt = (i == 0 && n > 2) ? Money() : cents(g, 0, 20000);
        r.CapitalAmt = cents(g, 0, 100000);
        r.PayableAmt = r.CapitalAmt + r.InterestAmt;
        r.Payment = cents(g, 0, 5000); // stale paid side
        in.schedule << r;
        if (kind == 2) {
            RebuildSchCopy c;
            c.SchID = r.SchID;
            c.CapitalAmt = cents(g, 0, 100000);
            c.InterestAmt = cents(g, 0, 20000);
            c.PayableAmt = c.CapitalAmt + c.InterestAmt;
            c.LoanBal = in.loan.LoanAmt;
            in.scheduleCopy << c;
        }
    }
    // An instalment above the first month's interest, so that every row repays capital.
    in.loan.InstallmentAmt2 = in.loan.LoanAmt.times(1.0 / n).roundHalfEven(2)
                              + RebuildMonthInterest(in.loan.LoanAmt, D(2024, 1, 31), in.loan.InsRate) + cents(g, 1, 5000);
    const int payments = std::uniform_int_distribution<int>(0, n + 3)(g);
    for (int k = 1; k <= payments; ++k) {
        const QByteArray id = "C0001-001-" + QByteArray::number(k).rightJustified(3, '0');
        RebuildPayment p = pay(id.constData(), D(2024, 1, 1).addDays(k * 29), "0");
        p.InstalAmt = cents(g, 0, 150000);
        if (g() % 5 == 0) p.PayExtra = cents(g, 1, 50000);
        if (g() % 4 == 0) p.IntAmt = cents(g, 1, 3000);
        if (g() % 9 == 0) {
            p.TopAmt = cents(g, 100, 10000);
            p.TopTerm = Money::fromWhole(g() % 12 + 1);
        }
        in.payments << p;
    }
    std::shuffle(in.payments.begin(), in.payments.end(), g);
    return in;
}

} // namespace

TEST(RebuildProperties, HoldAfterAnyReplay)
{
    for (unsigned seed = 1; seed <= 600; ++seed) {
        SCOPED_TRACE(seed);
        const LoanRebuildInput in = generateLoan(seed);
        const LoanRebuildResult r = ReplayLoan(in);

        const bool personal = in.loan.DragLoan == QLatin1String("0");
        Money paidOnRows, settledByExtra;
        bool unpaidRow = false;
        for (const auto& x : r.schedule) {
            if (personal) settledByExtra += x.PayExtra;
            if (x.Payment < x.PayableAmt) unpaidRow = true;
            EXPECT_LE(x.Payment, Money::max(x.PayableAmt, Money())) << "row " << x.SchID;
            EXPECT_EQ(x.CapitalPayment + x.InterestPayment, x.Payment) << "row " << x.SchID;
            EXPECT_LE(x.InterestPayment, Money::max(x.InterestAmt, Money())) << "row " << x.SchID;
            EXPECT_EQ(x.PayableAmt, x.CapitalAmt + x.InterestAmt);
            paidOnRows += x.Payment;
        }
        Money instalments, split, extras;
        bool topUp = false;
        for (const auto& p : r.payments) {
            instalments += p.InstalAmt;
            split += p.IntPay + p.CapPay;
            if (p.PayExtra > Money()) extras += p.PayExtra;
            if (!p.TopAmt.isZero() && !p.TopTerm.isZero()) topUp = true;
        }
        EXPECT_EQ(r.totals.TotPay, instalments);
        // What the split attributes is exactly what the instalments put on the rows; a
        // Personal Loan's rows settled by extra principal hold it in their PayExtra.
        EXPECT_EQ(split - extras, paidOnRows - settledByExtra);
        EXPECT_LE(paidOnRows - settledByExtra, instalments);
        EXPECT_LE(settledByExtra, extras);
        // A Personal Loan that owes nothing more has no row left to pay.
        if (personal && !topUp && r.totals.LoanBal <= Money()) EXPECT_FALSE(unpaidRow);
        if (!unpaidRow) EXPECT_FALSE(r.totals.NextDueDate.has_value());

        for (int i = 1; i < r.payments.size(); ++i) {
            EXPECT_TRUE(PayIdLess(r.payments[i - 1].PayID, r.payments[i].PayID));
            EXPECT_EQ(r.payments[i].OldLoanBal, r.payments[i - 1].NewLoanBal);
        }
        if (!r.payments.isEmpty()) EXPECT_EQ(r.totals.LoanBal, r.payments.last().NewLoanBal);

        // Rebuilding from what was written changes nothing.
        LoanRebuildInput again = in;
        again.schedule = r.schedule;
        again.payments = r.payments;
        const LoanRebuildResult r2 = ReplayLoan(again);
        EXPECT_EQ(r2.schedule, r.schedule);
        ASSERT_EQ(r2.payments.size(), r.payments.size());
        for (int i = 0; i < r.payments.size(); ++i) {
            EXPECT_EQ(r2.payments[i].OldLoanBal, r.payments[i].OldLoanBal);
            EXPECT_EQ(r2.payments[i].NewLoanBal, r.payments[i].NewLoanBal);
            EXPECT_EQ(r2.payments[i].IntPay, r.payments[i].IntPay);
            EXPECT_EQ(r2.payments[i].CapPay, r.payments[i].CapPay);
        }
        EXPECT_EQ(r2.paymentCharges, r.paymentCharges);
        EXPECT_EQ(r2.totals.LoanBal, r.totals.LoanBal);
        EXPECT_EQ(r2.totals.NextDueDate, r.totals.NextDueDate);
        EXPECT_EQ(r2.totals.TotLoanInt, r.totals.TotLoanInt);
    }
}

// The replay lays the balances on the rows in one pass; it gives exactly what it gave
// when each balance was written to every later row at once. The loans also number
// their rows out of due-date order (rows share due dates, a row has none), so that
// "rows numbered after" is not "rows after in the replay".
TEST(RebuildProperties, SameAsWritingEachBalanceAtOnce)
{
    for (unsigned seed = 1; seed <= 900; ++seed) {
        SCOPED_TRACE(seed);
        LoanRebuildInput in = generateLoan(seed);
        std::mt19937 g(seed * 7919u);
        if (seed % 2 == 0 && in.schedule.size() > 1) {
            QVector<int> ids;
            for (const auto& r : in.schedule) ids << r.SchID;
            std::shuffle(ids.begin(), ids.end(), g);
            for (int i = 0; i < in.schedule.size(); ++i) {
                in.schedule[i].SchID = ids[i];
                if (i < in.scheduleCopy.size()) in.scheduleCopy[i].SchID = ids[i];
            }
            if (g() % 3 == 0) in.schedule[1].DueDate = in.schedule[0].DueDate;
            if (g() % 4 == 0) in.schedule.last().DueDate = QDate();
        }
        if (seed % 5 == 0) {
            // More instalments than rows: every row paid, and the rest applied to none.
            for (auto& p : in.payments) p.InstalAmt = p.InstalAmt + cents(g, 0, 400000);
        }
        const LoanRebuildResult now = ReplayLoan(in);
        const LoanRebuildResult before = replay_before::ReplayLoanBefore(in);
        EXPECT_EQ(now.schedule, before.schedule);
        ASSERT_EQ(now.payments.size(), before.payments.size());
        for (int i = 0; i < now.payments.size(); ++i) {
            const RebuildPayment &a = now.payments[i], &b = before.payments[i];
            EXPECT_EQ(a.PayID, b.PayID);
            EXPECT_EQ(a.OldLoanBal, b.OldLoanBal);
            EXPECT_EQ(a.NewLoanBal, b.NewLoanBal);
            EXPECT_EQ(a.IntPay, b.IntPay);
            EXPECT_EQ(a.CapPay, b.CapPay);
        }
        EXPECT_EQ(now.paymentCharges, before.paymentCharges);
        const RebuildLoanTotals &a = now.totals, &b = before.totals;
        EXPECT_EQ(a.LoanBal, b.LoanBal);
        EXPECT_EQ(a.TotPay, b.TotPay);
        EXPECT_EQ(a.TotCharge, b.TotCharge);
        EXPECT_EQ(a.TotDiscAmt, b.TotDiscAmt);
        EXPECT_EQ(a.PayExtra, b.PayExtra);
        EXPECT_EQ(a.LastPaymentDate, b.LastPaymentDate);
        EXPECT_EQ(a.LastPaymentNo, b.LastPaymentNo);
        EXPECT_EQ(a.NextDueDate, b.NextDueDate);
        EXPECT_EQ(a.LoanGroupID, b.LoanGroupID);
        EXPECT_EQ(a.TotCollectorAmt, b.TotCollectorAmt);
        EXPECT_EQ(a.TotInt, b.TotInt);
        EXPECT_EQ(a.TotLoanInt, b.TotLoanInt);
    }
}

void PrintTo(const RebuildSchRow& r, std::ostream* os)
{
    *os << "row " << r.SchID << " due " << r.DueDate.toString(Qt::ISODate).toStdString() << " payable " << str(r.PayableAmt)
        << " capital " << str(r.CapitalAmt) << " interest " << str(r.InterestAmt) << " paid " << str(r.Payment) << " ("
        << str(r.CapitalPayment) << " + " << str(r.InterestPayment) << ") balance " << str(r.LoanBal) << " extra "
        << str(r.PayExtra) << " FIntAmt " << str(r.FIntAmt);
}

// The tail replay: a loan stored as the whole replay of its payments left it takes one
// more payment; replaying that payment on the tail gives exactly what the whole replay
// of every payment gives.
namespace {

// The loan as a rebuild stores it: its rows, its payments with their balances, its
// "Payment" rows and totals.
struct StoredLoan {
    LoanRebuildInput in;
    LoanRebuildResult r;
};

StoredLoan storeRebuild(const LoanRebuildInput& in)
{
    StoredLoan s{in, ReplayLoan(in)};
    s.in.schedule = s.r.schedule;
    s.in.payments = s.r.payments;
    return s;
}

// What the database reader reads of a stored loan for the new payment p, or without its
// last payment (as its queries select the rows and sum the columns).
RebuildTailRead readTail(const StoredLoan& s, const std::optional<RebuildPayment>& p)
{
    RebuildTailRead read;
    read.loan = s.in.loan;
    read.stored = s.r.totals;
    for (const auto& x : s.r.payments) {
        if (!p && x.PayID == s.r.totals.LastPaymentNo) {
            read.removed = x;
            continue;
        }
        if (p && x.PayID == s.r.totals.LastPaymentNo) read.last = x;
        if (!p && (!read.last || PayIdLess(read.last->PayID, x.PayID))) read.last = x;
        ++read.storedPayments;
        read.storedInstalAmt += x.InstalAmt;
        read.storedPayExtra += x.PayExtra;
        read.storedChargeAmt += x.ChargeAmt;
        read.storedDiscAmt += x.DiscAmt;
        if (x.IntAmt > Money()) {
            ++read.storedLatePayments;
            read.storedIntAmt += x.IntAmt;
        }
        if (x.PayExtra > Money()) ++read.storedExtraPayments;
    }
    if (p) read.payments = {*p};
    QVector<RebuildSchRow> bySchId = s.r.schedule;
    std::sort(bySchId.begin(), bySchId.end(), [](const auto& a, const auto& b) { return a.SchID < b.SchID; });
    std::optional<int> from;
    for (const auto& x : bySchId) {
        ++read.rowCount;
        if (x.DueDate.isValid()) ++read.datedRows;
        read.paidOnRows += x.Payment;
        if (!from && x.Payment < x.PayableAmt) from = x.SchID;
    }
    if (from && read.removed) {
        // The last row whose Payment and the later rows' come to the removed instalment.
        Money later;
        std::optional<int> reached;
        for (int i = int(bySchId.size()) - 1; i >= 0 && !reached; --i) {
            later += bySchId[i].Payment;
            if (later >= read.removed->InstalAmt.roundHalfAway(2)) reached = bySchId[i].SchID;
        }
        from = reached && *reached <= *from ? reached : std::nullopt;
    }
    int at = -1;
    for (int i = 0; from && i < bySchId.size(); ++i)
        if (bySchId[i].SchID < *from) at = i;
    if (at >= 0) {
        read.rows = bySchId.mid(at);
        read.earlierRowsDueFirst = true;
        for (int i = 0; i < at; ++i)
            if (bySchId[i].DueDate.isValid() && read.rows.first().DueDate.isValid()
                && bySchId[i].DueDate > read.rows.first().DueDate)
                read.earlierRowsDueFirst = false;
    }
    read.otherCharges = s.in.otherCharges;
    for (const auto& c : s.r.paymentCharges) {
        ++read.paymentChargeRows;
        if (c.ChargeAmt > Money()) read.paymentChargesAbove += c.ChargeAmt;
        if (c.ChargeAmt < Money()) read.paymentChargesBelow += c.ChargeAmt;
    }
    return read;
}

// The tail replay's result laid on the stored loan is the whole replay's: every row, the
// stored payments' balances and the new one's, the "Payment" rows, the totals.
void expectWhole(const StoredLoan& stored, const LoanRebuildTail& tail, const LoanRebuildResult& t,
                 const LoanRebuildResult& whole)
{
    QHash<int, RebuildSchRow> rows;
    for (const auto& x : stored.r.schedule) rows.insert(x.SchID, x);
    for (const auto& x : t.schedule) rows.insert(x.SchID, x);
    for (const auto& x : whole.schedule) EXPECT_EQ(rows.value(x.SchID), x) << "row " << x.SchID;
    QHash<QString, RebuildPayment> pays;
    for (const auto& x : stored.r.payments) pays.insert(x.PayID, x);
    for (const auto& x : t.payments) pays.insert(x.PayID, x);
    pays.remove(tail.removedPayId);
    EXPECT_EQ(pays.size(), whole.payments.size());
    for (const auto& x : whole.payments) {
        const RebuildPayment y = pays.value(x.PayID);
        EXPECT_EQ(y.PayID, x.PayID);
        EXPECT_EQ(y.OldLoanBal, x.OldLoanBal) << x.PayID.toStdString();
        EXPECT_EQ(y.NewLoanBal, x.NewLoanBal) << x.PayID.toStdString();
        EXPECT_EQ(y.IntPay, x.IntPay) << x.PayID.toStdString();
        EXPECT_EQ(y.CapPay, x.CapPay) << x.PayID.toStdString();
    }
    QVector<RebuildCharge> charges;
    for (const auto& c : stored.r.paymentCharges)
        if (c.ChargeID != tail.removedPayId) charges << c;
    EXPECT_EQ(charges + t.paymentCharges, whole.paymentCharges);
    const RebuildLoanTotals &x = t.totals, &y = whole.totals;
    EXPECT_EQ(x.LoanBal, y.LoanBal);
    EXPECT_EQ(x.TotPay, y.TotPay);
    EXPECT_EQ(x.TotCharge, y.TotCharge);
    EXPECT_EQ(x.TotDiscAmt, y.TotDiscAmt);
    EXPECT_EQ(x.PayExtra, y.PayExtra);
    EXPECT_EQ(x.LastPaymentDate, y.LastPaymentDate);
    EXPECT_EQ(x.LastPaymentNo, y.LastPaymentNo);
    EXPECT_EQ(x.NextDueDate, y.NextDueDate);
    EXPECT_EQ(x.LoanGroupID, y.LoanGroupID);
    EXPECT_EQ(x.TotCollectorAmt, y.TotCollectorAmt);
    EXPECT_EQ(x.TotInt, y.TotInt);
    EXPECT_EQ(x.TotLoanInt, y.TotLoanInt);
}

// A loan of any scheme the rebuild knows, and payments as the payment screen fills them:
// instalments about a row's amount (less, more, several rows), some with extra principal,
// late interest, a refund or discount, a top-up; dates in and out of order. Some loans
// number their rows out of due order or leave one undated; some payments skip numbers.
struct TailCase {
    LoanRebuildInput loan;
    QVector<RebuildPayment> payments; // in the order they are posted
};

TailCase generateTailCase(unsigned seed)
{
    std::mt19937 g(seed);
    auto one = [&g](int n) { return int(g() % unsigned(n)); };
    TailCase c;
    LoanRebuildInput& in = c.loan;
    in = personalLoan({});
    const int kind = int(seed % 5); // Personal, Flexi, Flexi Special Schedule, another scheme, Personal weekly
    const char* schemes[] = {"0", "1", "1", "2", "0"};
    in.loan.DragLoan = QString::fromLatin1(schemes[kind]);
    in.loan.SpecialSch = kind == 2;
    const char* words[] = {"MONTH", "WEEK", "14DAYS", "DAILY"};
    in.loan.LoanTypeID = QString::fromLatin1(kind == 4 ? "WEEK" : words[one(4)]);
    const int n = 2 + one(30);
    in.loan.LoanAmt = cents(g, 100000, 3000000);
    in.loan.InsRate = Money::fromRaw(std::uniform_int_distribution<int>(0, 240000)(g));
    const QDate first = D(2024, 1, 31);
    for (int i = 0; i < n; ++i) {
        const QDate due = kind == 4 ? first.addDays(7 * i) : first.addMonths(i);
        RebuildSchRow r = row(i + 1, due, "0", "0");
        const bool grace = i < 2 && one(6) == 0;
        r.InterestAmt = cents(g, 0, 15000);
        r.CapitalAmt = grace ? Money() : in.loan.LoanAmt.times(1.0 / n).roundHalfEven(2);
        if (one(10) == 0) r.CapitalAmt = r.CapitalAmt + Money::fromRaw(37); // a row in 4 decimals
        r.PayableAmt = r.CapitalAmt + r.InterestAmt;
        in.schedule << r;
        if (in.loan.SpecialSch) {
            RebuildSchCopy cp;
            cp.SchID = r.SchID;
            cp.CapitalAmt = r.CapitalAmt;
            cp.InterestAmt = r.InterestAmt;
            cp.PayableAmt = r.PayableAmt;
            cp.LoanBal = in.loan.LoanAmt;
            in.scheduleCopy << cp;
        }
    }
    if (seed % 7 == 0) {
        // Rows numbered out of due order, sharing a due date, or undated.
        const int a = one(n), b = one(n);
        std::swap(in.schedule[a].SchID, in.schedule[b].SchID);
        if (one(2)) in.schedule[one(n)].DueDate = in.schedule[one(n)].DueDate;
        if (one(3) == 0) in.schedule[one(n)].DueDate = QDate();
    }
    in.loan.InstallmentAmt2 = in.loan.LoanAmt.times(1.0 / n).roundHalfEven(2)
                              + RebuildMonthInterest(in.loan.LoanAmt, first, in.loan.InsRate) + cents(g, 1, 3000);
    if (one(3) == 0) {
        RebuildCharge ch;
        ch.ChargeID = QStringLiteral("KL#INV0001");
        ch.PType = QStringLiteral("Invoice");
        ch.ChargeAmt = cents(g, 100, 9000);
        in.otherCharges << ch;
        ch.ChargeID = QStringLiteral("KL#CN0001");
        ch.PType = QStringLiteral("Credit Note");
        ch.ChargeAmt = -cents(g, 100, 9000);
        in.otherCharges << ch;
    }

    const Money payable = in.schedule.first().PayableAmt.isZero() ? in.schedule.last().PayableAmt : in.schedule.first().PayableAmt;
    const int count = 1 + one(n + 4);
    int number = 0;
    QDate on = D(2024, 1, 20);
    for (int k = 0; k < count; ++k) {
        number += one(8) == 0 ? 2 + one(3) : 1;
        const QString id = QStringLiteral("C0001-001-%1").arg(number, seed % 11 == 0 ? 1 : 3, 10, QLatin1Char('0'));
        on = one(6) == 0 ? on.addDays(-one(60)) : on.addDays(one(40));
        RebuildPayment p = pay("", on, "0");
        p.PayID = id;
        const double factors[] = {1, 1, 1, 0.5, 0.25, 1.5, 2, 3, 0};
        p.InstalAmt = payable.times(factors[one(9)]).roundHalfEven(2);
        if (one(5) == 0) p.PayExtra = cents(g, 1, 80000);
        if (one(4) == 0) p.IntAmt = cents(g, 1, 3000);
        if (one(8) == 0) p.ChargeAmt = cents(g, 1, 2000);
        if (one(8) == 0) p.DiscAmt = cents(g, 1, 2000);
        if (one(15) == 0) {
            p.TopAmt = cents(g, 100, 10000);
            p.TopTerm = Money::fromWhole(1 + one(6));
        }
        c.payments << p;
    }
    return c;
}

} // namespace

TEST(RebuildTail, SameAsTheWholeReplay)
{
    int tails = 0, steps = 0, removals = 0, removalTails = 0;
    for (unsigned seed = 1; seed <= 1500; ++seed) {
        SCOPED_TRACE(seed);
        const TailCase c = generateTailCase(seed);
        std::mt19937 g(seed * 31u);
        StoredLoan stored = storeRebuild(c.loan);
        for (const RebuildPayment& p : c.payments) {
            ++steps;
            // The whole replay of the stored loan with the payment.
            LoanRebuildInput all = stored.in;
            all.payments << p;
            const LoanRebuildResult whole = ReplayLoan(all);
            if (const auto tail = PlanLoanTail(readTail(stored, p))) {
                ++tails;
                SCOPED_TRACE("payment " + p.PayID.toStdString());
                expectWhole(stored, *tail, ReplayLoanFrom(*tail), whole);
                if (HasFailure()) return;
            }
            stored = storeRebuild(all);
            if (g() % 3 != 0) continue;
            // The payment taken away again.
            ++removals;
            LoanRebuildInput without = stored.in;
            without.payments.erase(std::find_if(without.payments.begin(), without.payments.end(),
                                                [&](const RebuildPayment& x) { return x.PayID == stored.r.totals.LastPaymentNo; }));
            const LoanRebuildResult wholeWithout = ReplayLoan(without);
            if (const auto tail = PlanLoanTail(readTail(stored, std::nullopt))) {
                ++removalTails;
                SCOPED_TRACE("without " + tail->removedPayId.toStdString());
                expectWhole(stored, *tail, ReplayLoanFrom(*tail), wholeWithout);
                if (HasFailure()) return;
            }
            if (g() % 2) stored = storeRebuild(without);
        }
    }
    // Most payments of most loans take the tail replay, and many removals.
    EXPECT_GT(tails, steps / 3) << tails << " of " << steps;
    EXPECT_GT(removalTails, removals / 10) << removalTails << " of " << removals;
}
