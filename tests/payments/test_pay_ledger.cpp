// The ledger under random work: loans of every scheme (Personal Loans flat and by the rule
// of 78, Flexi Loans; monthly and weekly; grace rows; late charges; commissions) take
// payments, part payments, overpayments, discounts and extra principal, edits, deletions,
// settlements, closes and reopens. After every step the stored ledger is what a rebuild
// from its rows gives, the customers' and salesmen's totals are the sums of their loans,
// every balance is the one its payments lead to, every receipt number is unique, and a
// payment posted and deleted again leaves the ledger as it was, byte for byte. At times the
// statement of account closes on what the ledger says each loan owes and the receipt shows
// the payment's own figures.
#include "pay_fixture.h"
#include "core/dates.h"
#include "payments/paymentdelete.h"
#include "payments/paymentwaiver.h"
#include "payments/entry/paymententry.h"
#include "reports/engine/engine.h"
#include "reports/window/catalogue.h"
#include "reports/window/filtermodel.h"
#include "reports/window/preparations.h"
#include "reports/window/printstep.h"
#include "schedule/rebuild.h"
#include "servicing/calc/settlement.h"
#include "servicing/charges/settlement.h"
#include <QFileInfo>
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
        // Each loan drawn down whole on its date, as the statement debits it.
        for (const QString& loan : loans_)
            Exec("INSERT INTO DrawDownMast (SID, LoanID, TrxDate, CompCode, DrawDownAmt, UserID) VALUES (?, ?, ?, 'HQ', ?, 'ADM1')",
                 {QStringLiteral("D-") + loan, loan, QDate(2024, 3, 1), loanMoney(loan, "LoanAmt").toSql()});
        WorkstationKey = QStringLiteral("02:00:00:00:00:07");
        // Late charges of the daily batch program.
        int n = 0;
        for (const QString& loan : loans_)
            for (int k = 0; k < 5; ++k)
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

    // The ledger as stored: every column of the schedules, loans, payments, charges and
    // salesmen, and the customers' totals.
    static QStringList ledger()
    {
        return dump("SELECT * FROM SchMast ORDER BY LoanID, SchID") + dump("SELECT * FROM LoanMast ORDER BY LoanID") +
               dump("SELECT * FROM PaymentMast ORDER BY PayID") + dump("SELECT * FROM ChargeMast ORDER BY ChargeID") +
               dump("SELECT CustID, TotLoan, TotLoanBal, TotTopUpAmt FROM CustMast ORDER BY CustID") +
               dump("SELECT * FROM SalesmanMast ORDER BY SalesmanID");
    }
    // Every column of the charges but the rows the rebuild makes of the payments: what waivers change.
    static QStringList charges() { return dump("SELECT * FROM ChargeMast WHERE COALESCE(PType, '') <> 'Payment' ORDER BY ChargeID"); }
    static bool isClosed(const QString& loan)
    {
        return value("SELECT LoanStatus FROM LoanMast WHERE LoanID = ?", {loan}) == QLatin1String("CLOSED");
    }
    // What the loan's balance holds, parked by a close or not.
    static Money balanceOf(const QString& loan) { return loanMoney(loan, "LoanBal") + loanMoney(loan, "CloseBal"); }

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
            EXPECT_EQ(balanceOf(loan), bal) << loan.toStdString();
            // A closed loan's balance is parked; an open loan parks nothing.
            EXPECT_EQ(loanMoney(loan, isClosed(loan) ? "LoanBal" : "CloseBal"), Money()) << loan.toStdString();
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
        // Late interest paid beyond the charges (a payment that paid and waived the same
        // charge) leaves other charges below nothing: the quote hands them over as a negative
        // late interest, which the payment save refuses.
        if (q->other < Money()) {
            EXPECT_EQ(o.error, QStringLiteral("Invalid Amount, Please check")) << step;
            EXPECT_EQ(ledger(), before) << step;
            return QString();
        }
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
               Money::max(balanceOf(loan).roundHalfAway(2), Money());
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

    // What the ledger says the loan owes on the day (on or after its last payment): its
    // balance, the batch charges raised by then that its late interest has not paid (paid in
    // date order, a charge before a payment of its day; late interest beyond what was raised
    // pays nothing ahead), and a Flexi Loan's interest fallen due by then and not paid.
    static Money owedOn(const QString& loan, const QDate& day)
    {
        Money owed = balanceOf(loan).roundHalfAway(2);
        struct Event {
            QDate date;
            int order;
            Money amount;
        };
        QVector<Event> events;
        const Recordset ch = OpenQuery("SELECT TrxDate, ChargeAmt FROM ChargeMast WHERE LoanID = ? AND PType = 'Batch' AND ChargeAmt > 0",
                                       {loan});
        for (int r = 0; r < ch.rowCount(); ++r)
            if (*ch.date(r, "TrxDate") <= day) events.push_back({*ch.date(r, "TrxDate"), 0, ch.money(r, "ChargeAmt").roundHalfAway(2)});
        const Recordset pays = OpenQuery("SELECT PayDate, PayAmt, IntAmt, IntPay, CapPay FROM PaymentMast WHERE LoanID = ?", {loan});
        Money interestPaid, unapplied;
        for (int r = 0; r < pays.rowCount(); ++r) {
            events.push_back({*pays.date(r, "PayDate"), 1, pays.money(r, "IntAmt").roundHalfAway(2)});
            interestPaid += pays.money(r, "IntPay").roundHalfAway(2);
            unapplied += (pays.money(r, "PayAmt") - pays.money(r, "IntPay") - pays.money(r, "CapPay")).roundHalfAway(2);
        }
        std::stable_sort(events.begin(), events.end(),
                         [](const Event& a, const Event& b) { return std::tie(a.date, a.order) < std::tie(b.date, b.order); });
        Money unpaid;
        for (const Event& e : events) unpaid = e.order == 0 ? unpaid + e.amount : Money::max(unpaid - e.amount, Money());
        owed += unpaid;
        if (isFlexi(loan)) {
            Money due;
            const Recordset rows = OpenQuery("SELECT DueDate, InterestAmt FROM SchMast WHERE LoanID = ?", {loan});
            for (int r = 0; r < rows.rowCount(); ++r)
                if (*rows.date(r, "DueDate") <= day) due += rows.money(r, "InterestAmt").roundHalfAway(2);
            owed += Money::max(due - interestPaid, Money());
            // The rebuild applies what an instalment pays beyond every unpaid row to no row;
            // the statement credits all that was handed over.
            owed -= unapplied;
        }
        return owed;
    }

    // The statement of account of every loan from..to: what each closes on.
    static QMap<QString, Money> statementClosings(const QStringList& loans, const QDate& from, const QDate& to)
    {
        ReportWindowState st;
        st.reportFile = QStringLiteral("StatementList.rpt");
        st.caption = QStringLiteral("Statement of Account");
        st.idFrom = *std::min_element(loans.begin(), loans.end());
        st.idTo = *std::max_element(loans.begin(), loans.end());
        st.model = LoadFilterModel(FindReportSetup(st.reportFile), st.reportFile);
        PreparationArgs a;
        a.dateFrom = from;
        a.dateTo = to;
        a.state = &st;
        EXPECT_TRUE(PrepareStatementOfAccount(a));
        QMap<QString, Money> out;
        const Recordset rs =
            OpenQuery("SELECT s10, c1, c2 FROM MasterReport WHERE pcname = ? AND reportname = ?", {WorkstationKey, st.reportFile});
        for (int r = 0; r < rs.rowCount(); ++r) out[rs.text(r, "s10")] += rs.money(r, "c1") - rs.money(r, "c2");
        return out;
    }

    // The printed receipt's figures after each caption, as shown.
    static QStringList receiptFigures(const QString& file, const QString& payId)
    {
        ReportSettings s;
        s.reportFileName = file;
        s.selectionFormula = QStringLiteral("{PaymentMast.PayID}='") + payId + QStringLiteral("'");
        s.templateFolder = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../../data/reports");
        s.parameterFields = {QStringLiteral("RptID;0;True")};
        const ReportOutcome r = PrepareReport(s);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        if (!r.ok || r.report.pages.isEmpty()) return {};
        const QStringList texts = r.report.pageTexts(0);
        QStringList out;
        for (const char* caption : {"Applied to loan", "Less discount given", "Total received"}) {
            const qsizetype i = texts.indexOf(QString::fromLatin1(caption));
            out << (i >= 0 && i + 1 < texts.size() ? texts.at(i + 1) : QStringLiteral("(no %1)").arg(QString::fromLatin1(caption)));
        }
        return out;
    }

    // The papers against the ledger: each loan's statement, from a random day up to the last
    // payment (or the day), closes on what the loan owes; the receipt of the payment shows
    // what it applied to the loan, its discount and the cash handed over.
    void checkPapers(const QString& payId, const std::string& step)
    {
        SCOPED_TRACE(step + " (papers)");
        QDate to = clock_;
        const Recordset last = OpenQuery("SELECT MAX(PayDate) AS D FROM PaymentMast");
        if (const auto d = last.date(0, "D")) to = std::max(to, *d);
        const QDate from = QDate(2024, 2, 20).addDays(int(rng_() % std::max<qint64>(1, QDate(2024, 2, 20).daysTo(to))));
        const QMap<QString, Money> closing = statementClosings(loans_, from, to);
        for (const QString& loan : loans_)
            EXPECT_EQ(closing.value(loan).toDisplay(), owedOn(loan, to).toDisplay())
                << loan.toStdString() << " from " << from.toString("dd-MM-yyyy").toStdString() << " to "
                << to.toString("dd-MM-yyyy").toStdString();
        if (payId.isEmpty() || count("PaymentMast", "PayID = ?", {payId}) == 0) return;
        const Recordset p = OpenQuery("SELECT PayAmt, IntAmt, ChargeAmt, CollectorAmt, DiscAmt FROM PaymentMast WHERE PayID = ?", {payId});
        const Money applied = (p.money(0, "PayAmt") + p.money(0, "IntAmt") + p.money(0, "ChargeAmt") + p.money(0, "CollectorAmt")).roundHalfAway(2);
        const Money disc = p.money(0, "DiscAmt").roundHalfAway(2);
        const QStringList want{applied.toDisplay(), disc.toDisplay(), (applied - disc).toDisplay()};
        for (const char* file : {"Payment Receipt.rpt", "Payment Receipt Old.rpt"})
            EXPECT_EQ(receiptFigures(QString::fromLatin1(file), payId), want) << file << " of " << payId.toStdString();
    }

    // Edits a stored payment as the payment screen does: another date, instalment or extra
    // principal, with the charges the screen lists for the new date offered for waiving. An
    // edit keeps every waiver as it stands and waives nothing; on a closed loan it is refused
    // and changes nothing. True when it was saved.
    bool editPayment(const QString& payId, const std::string& step)
    {
        PaymentSaveInput edit = storedPayment(payId);
        const QString loan = edit.fields["LoanID"];
        const int what = int(rng_() % 3);
        if (what != 1) {
            const QDate d = std::max(QDate(2024, 3, 1), ParseDate(edit.fields["PayDate"])->addDays(int(rng_() % 21) - 10));
            edit.fields["PayDate"] = d.toString("dd-MM-yyyy");
        }
        if (what != 0) {
            Money instal = *Money::parse(edit.fields["InstalAmt"]);
            instal = instal.times(0.5 + (rng_() % 150) / 100.0).roundHalfEven(2);
            const Money extra = isFlexi(loan) && rng_() % 2 ? cents(20000) : *Money::parse(edit.fields["PayExtra"]);
            edit.fields["InstalAmt"] = instal.toPlain();
            edit.fields["PayExtra"] = extra.toPlain();
            edit.fields["PayAmt"] = (instal + extra).toPlain();
        }
        const QDate payDate = *ParseDate(edit.fields["PayDate"]);
        const QDate next = ParseDate(edit.fields["NextDueDate"]).value_or(payDate.addMonths(1));
        QStringList shown;
        for (const PaymentBatchCharge& c : FindBatchChargesToWaive(loan, payDate, std::max(next, payDate.addMonths(1)))) shown << c.chargeId;
        edit.waiver = PaymentChargeWaiver{shown, payDate, std::max(next, payDate.addMonths(1))};
        const std::string name = step + " to " + edit.fields["PayDate"].toStdString() + " " + edit.fields["InstalAmt"].toStdString() + " + " +
                                 edit.fields["PayExtra"].toStdString() + " (" + std::to_string(shown.size()) + " charges offered)";
        const QStringList before = ledger(), waivers = charges();
        const PaymentSaveOutcome o = SavePaymentRecord(edit);
        if (isClosed(loan)) {
            EXPECT_FALSE(o.ok) << name;
            EXPECT_EQ(o.error, ClosedLoanPaymentText("CLOSED")) << name;
            EXPECT_EQ(ledger(), before) << name;
            return false;
        }
        EXPECT_TRUE(o.ok) << name << ": " << o.error.toStdString();
        if (!o.ok) {
            EXPECT_EQ(ledger(), before) << name;
            return false;
        }
        EXPECT_EQ(o.chargesWaived, 0) << name;
        EXPECT_EQ(charges(), waivers) << name;
        return true;
    }

    // A loan paid off or settled is closed: its balance parked, and no payment, edit or
    // deletion on it (nor a payment moved onto it or off it) changes the ledger.
    void closeLoan(const QString& loan, const QString& otherPayment, const std::string& step)
    {
        const Money bal = loanMoney(loan, "LoanBal");
        const LoanRecordOutcome c = CloseLoanRecord(loan, QStringLiteral("Close Loan"));
        ASSERT_TRUE(c.ok) << step << ": " << c.error.toStdString();
        EXPECT_TRUE(isClosed(loan)) << step;
        EXPECT_EQ(loanMoney(loan, "CloseBal"), bal) << step;
        EXPECT_EQ(loanMoney(loan, "LoanBal"), Money()) << step;
        checkLedger(step + " closed");
        const QStringList closed = ledger();
        const QString refused = ClosedLoanPaymentText("CLOSED");
        const PaymentSaveOutcome p = SavePaymentRecord(randomPayment(loan));
        EXPECT_FALSE(p.ok) << step << " payment";
        EXPECT_EQ(p.error, refused) << step << " payment";
        ASSERT_EQ(ledger(), closed) << step << " payment";
        if (!otherPayment.isEmpty()) {
            PaymentSaveInput moved = storedPayment(otherPayment);
            moved.fields["LoanID"] = loan;
            moved.fields["CustID"] = custOf(loan);
            const PaymentSaveOutcome m = SavePaymentRecord(moved);
            EXPECT_FALSE(m.ok) << step << " " << otherPayment.toStdString() << " moved onto it";
            EXPECT_EQ(m.error, refused) << step << " " << otherPayment.toStdString() << " moved onto it";
            ASSERT_EQ(ledger(), closed) << step << " " << otherPayment.toStdString() << " moved onto it";
            const QString first = value("SELECT MIN(PayID) FROM PaymentMast WHERE LoanID = ?", {loan});
            PaymentSaveInput off = storedPayment(first);
            off.fields["LoanID"] = value("SELECT LoanID FROM PaymentMast WHERE PayID = ?", {otherPayment});
            off.fields["CustID"] = custOf(off.fields["LoanID"]);
            const PaymentSaveOutcome f = SavePaymentRecord(off);
            EXPECT_FALSE(f.ok) << step << " " << first.toStdString() << " moved off it";
            EXPECT_EQ(f.error, refused) << step << " " << first.toStdString() << " moved off it";
            ASSERT_EQ(ledger(), closed) << step << " " << first.toStdString() << " moved off it";
        }
        const Recordset pays = OpenQuery("SELECT PayID FROM PaymentMast WHERE LoanID = ? ORDER BY PayID", {loan});
        for (int r = 0; r < pays.rowCount(); ++r) {
            const QString id = pays.text(r, "PayID");
            const std::string name = step + " " + id.toStdString();
            editPayment(id, name + " edited");
            ASSERT_EQ(ledger(), closed) << name << " edited";
            const PaymentDeleteOutcome d = DeletePaymentRecord(id, "Delete Payment");
            EXPECT_FALSE(d.ok) << name << " deleted";
            EXPECT_EQ(d.error, refused) << name << " deleted";
            ASSERT_EQ(ledger(), closed) << name << " deleted";
        }
    }

    // A closed loan opened again has its balance back and takes payments again.
    QString reopenLoan(const QString& loan, const std::string& step)
    {
        const Money parked = loanMoney(loan, "CloseBal");
        const LoanRecordOutcome o = ReopenLoanRecord(loan, QStringLiteral("Open Loan"));
        EXPECT_TRUE(o.ok) << step << ": " << o.error.toStdString();
        if (!o.ok) return QString();
        EXPECT_FALSE(isClosed(loan)) << step;
        EXPECT_EQ(loanMoney(loan, "LoanBal"), parked) << step;
        EXPECT_EQ(loanMoney(loan, "CloseBal"), Money()) << step;
        checkLedger(step + " opened");
        const PaymentSaveOutcome p = SavePaymentRecord(randomPayment(loan));
        EXPECT_TRUE(p.ok) << step << " payment: " << p.error.toStdString();
        return p.ok ? p.payId : QString();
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
        bool settles = false;         // a settlement, by either route
    };
    QVector<Posted> posted;
    QString last;   // the payment saved last
    const int steps = 150;
    for (int step = 0; step < steps; ++step) {
        clock_ = clock_.addDays(int(rng_() % 12));
        const int op = int(rng_() % 125);
        std::string name = "step " + std::to_string(step);
        if (op < 42) {
            const QString loan = openLoan();
            if (loan.isEmpty()) continue;
            name += " payment on " + loan.toStdString();
            const QString id = save(randomPayment(loan), name);
            if (!id.isEmpty()) posted.push_back({id, loan});
            if (!id.isEmpty()) last = id;
        } else if (op < 66) {
            const QString loan = openLoan();
            if (loan.isEmpty()) continue;
            name += " payment posted and deleted on " + loan.toStdString();
            const QStringList before = ledger();
            const QString id = save(randomPayment(loan), name);
            if (id.isEmpty()) continue;
            checkLedger(name + " (posted)");
            if (rng_() % 2) {
                // Edited first: the deletion still gives back exactly what the post changed.
                name += ", edited";
                editPayment(id, name);
                checkLedger(name);
            }
            const PaymentDeleteOutcome d = DeletePaymentRecord(id, "Delete Payment");
            ASSERT_TRUE(d.ok) << name << ": " << d.error.toStdString();
            ASSERT_EQ(ledger(), before) << name;
        } else if (op < 86) {
            if (posted.isEmpty()) continue;
            const int at = int(rng_() % posted.size());
            const Posted p = posted.at(at);
            name += " deletion of " + p.payId.toStdString();
            const bool closed = isClosed(p.loanId);
            const QStringList before = ledger();
            QString error;
            // A closed loan's payments, its settlement too, go to the payment deletion.
            if (p.settlementRow && !closed) {
                SettlementDeleteInput d;
                d.PayID = p.payId;
                d.LoanID = p.loanId;
                d.CustID = custOf(p.loanId);
                const SettlementOutcome o = DeleteSettlement(d);
                if (!o.ok) error = o.error.isEmpty() ? QStringLiteral("refused") : o.error;
            } else {
                const PaymentDeleteOutcome d = DeletePaymentRecord(p.payId, "Delete Payment");
                if (!d.ok) error = d.error.isEmpty() ? QStringLiteral("refused") : d.error;
                if (closed) EXPECT_EQ(d.error, ClosedLoanPaymentText("CLOSED")) << name;
            }
            if (closed) {
                // A closed loan keeps its payments.
                EXPECT_FALSE(error.isEmpty()) << name << " of a closed loan";
                ASSERT_EQ(ledger(), before) << name << " of a closed loan";
            } else {
                ASSERT_TRUE(error.isEmpty()) << name << ": " << error.toStdString();
                posted.removeAt(at);
            }
        } else if (op < 100) {
            const QString loan = openLoan();
            if (loan.isEmpty()) continue;
            const bool byQuote = op < 93;
            name += (byQuote ? " settlement by quote of " : " settlement posting of ") + loan.toStdString();
            const QString id = byQuote ? settleByQuote(loan, name) : settleByPosting(loan, name);
            if (id.isEmpty()) continue;
            expectSettled(loan, name);
            posted.push_back({id, loan, !byQuote, true});
            last = id;
        } else if (op < 114) {
            // An edit of a payment (not a settlement): its date, its instalment or its extra.
            // Half of the time one that waived charges, when there is one.
            const bool waiving = rng_() % 2;
            QVector<Posted> editable;
            for (const Posted& p : posted)
                if (!p.settles && (!waiving || count("ChargeMast", "WaivePayID = ?", {p.payId}) > 0)) editable << p;
            if (editable.isEmpty())
                for (const Posted& p : posted)
                    if (!p.settles) editable << p;
            if (editable.isEmpty()) continue;
            const Posted p = editable.at(int(rng_() % editable.size()));
            name += " edit of " + p.payId.toStdString();
            if (editPayment(p.payId, name)) last = p.payId;
        } else {
            // A loan paid off to nothing or settled is closed; a closed loan is opened again.
            QStringList paidOff, closed;
            for (const QString& loan : loans_) {
                if (isClosed(loan)) closed << loan;
                else if (loanMoney(loan, "LoanBal").isZero() && count("PaymentMast", "LoanID = ?", {loan}) > 0) paidOff << loan;
            }
            if (!closed.isEmpty() && (paidOff.isEmpty() || rng_() % 2)) {
                const QString loan = closed.at(int(rng_() % closed.size()));
                name += " reopen of " + loan.toStdString();
                const QString id = reopenLoan(loan, name);
                if (!id.isEmpty()) posted.push_back({id, loan});
                if (!id.isEmpty()) last = id;
            } else if (!paidOff.isEmpty()) {
                const QString loan = paidOff.at(int(rng_() % paidOff.size()));
                name += " close of " + loan.toStdString();
                QString other;
                for (const Posted& p : posted)
                    if (p.loanId != loan && !p.settles && !isClosed(p.loanId)) other = p.payId;
                closeLoan(loan, other, name);
            } else {
                continue;
            }
        }
        checkLedger(name);
        if (HasFatalFailure()) return;
        if (step % 10 == 9) checkPapers(last, name);
    }
    checkPapers(last, "the end");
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
