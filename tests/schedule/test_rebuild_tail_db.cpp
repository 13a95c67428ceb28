// A payment's rebuild that replays only the loan's tail stores exactly what the whole
// replay stores: random payments through the payment writer on loans of every scheme,
// each step done twice from the same stored loan, with the tail replay and without it.
#include "payments/pay_fixture.h"
#include "payments/paymentdelete.h"
#include "payments/paymentwaiver.h"
#include "schedule/rebuild.h"
#include <random>

namespace {

// Every column of the rows of a query as stored, nulls marked.
QStringList dump(const QString& sql, const QVariantList& binds)
{
    QStringList out;
    const Recordset rs = OpenQuery(sql, binds);
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < rs.columnCount(); ++c) {
            const QVariant v = rs.value(r, c);
            const auto m = Money::fromText(rs.text(r, c));
            row << (v.isNull() ? QStringLiteral("null") : m ? m->toSql() : rs.text(r, c));
        }
        out << row.join(QLatin1Char('|'));
    }
    return out;
}

class RebuildTailDb : public PayTest {
protected:
    void SetUp() override
    {
        PayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        auto terms = [](int scheme, const char* purpose, const char* interval, int term, int grace, const char* amount, int rate) {
            LoanTerms t;
            t.scheme = scheme;
            t.purpose = QString::fromLatin1(purpose);
            t.interval = QString::fromLatin1(interval);
            t.term = term;
            t.grace = grace;
            t.amount = QString::fromLatin1(amount);
            t.rate = rate;
            t.firstDue = t.interval == QLatin1String("WEEK") ? QDate(2024, 3, 15) : QDate(2024, 4, 1);
            t.group = QStringLiteral("PINJAMAN SEMASA");
            return t;
        };
        loans_ << loan_;                                                                   // Personal, flat, monthly
        loans_ << bookLoan("HQ0001", terms(0, "REDUCING", "MONTH", 12, 2, "1500", 12));   // rule of 78, grace rows
        loans_ << bookLoan("HQ0001", terms(0, "FLAT", "WEEK", 10, 0, "500", 15));         // weekly
        loans_ << bookLoan("HQ0001", QStringLiteral("DAILY"), 30, QStringLiteral("300")); // daily
        loans_ << bookLoan("HQ0001", terms(1, "FLAT", "MONTH", 12, 0, "2000", 12));       // Flexi
        loans_ << bookLoan("HQ0001", terms(1, "FLAT", "WEEK", 8, 1, "800", 12));          // Flexi weekly, a grace row
        const QString special = bookLoan("HQ0001", terms(1, "FLAT", "MONTH", 6, 0, "1200", 18));
        const QString other = bookLoan("HQ0001", terms(0, "FLAT", "MONTH", 6, 0, "600", 10));
        // A Flexi Loan with a Special Schedule (its kept copy) and a loan of another scheme.
        Exec("UPDATE LoanMast SET SpecialSch = 1 WHERE LoanID = ?", {special});
        Exec("UPDATE LoanMast SET DragLoan = 2 WHERE LoanID = ?", {other});
        loans_ << special << other;
        int n = 0;
        for (const QString& loan : loans_)
            for (int k = 0; k < 2; ++k)
                Exec("INSERT INTO ChargeMast (ChargeID, TrxDate, LoanID, CustID, CompCode, PType, ChargeAmt, OrgAmt, ChargeDesc) "
                     "VALUES (?, ?, ?, 'HQ0001', 'HQ', 'Batch', ?, 0, 'Late charge')",
                     {QStringLiteral("B%1").arg(++n), QDate(2024, 4, 2).addDays(int(rng_() % 120)), loan,
                      Money::fromCents(350 + rng_() % 1650).toSql()});
        Transaction tx;
        for (const QString& loan : loans_) RebuildPaymentLoan(loan);
        RebuildPaymentCustomer(QStringLiteral("HQ0001"));
        tx.commit();
    }
    void TearDown() override
    {
        SetPaymentTailReplay(true);
        Db::setServerNowForTesting(QDateTime());
        PayTest::TearDown();
    }

    // What the rebuilds write: the loans, their rows, payments and charges, the customer.
    static QStringList stored()
    {
        const QVariantList none;
        return dump("SELECT * FROM LoanMast ORDER BY LoanID", none) + dump("SELECT * FROM SchMast ORDER BY LoanID, SchID", none) +
               dump("SELECT * FROM PaymentMast ORDER BY PayID", none) +
               dump("SELECT ChargeID, TrxDate, LoanID, CustID, CompCode, DueDate, LateAmt, LateInt, ChargeAmt, ChargeDesc, "
                    "UserID, DateCreated, PType, OrgAmt, WaivePayID FROM ChargeMast ORDER BY ChargeID",
                    none) +
               dump("SELECT * FROM CustMast ORDER BY CustID", none);
    }

    Money cents(int upTo) { return Money::fromCents(qint64(rng_() % upTo)); }

    // A payment as the screen fills it: part, whole, over or several instalments, sometimes
    // extra principal, late interest, a refund or discount, the batch charges of the day
    // waived; dated on the clock or, now and then, before the loan's last payment.
    PaymentSaveInput randomPayment(const QString& loan)
    {
        const Money inst = money("SELECT InstallmentAmt FROM LoanMast WHERE LoanID = ?", {loan});
        Money amount;
        switch (rng_() % 5) {
        case 0: amount = inst.times(0.3 + (rng_() % 60) / 100.0).roundHalfEven(2); break;
        case 1:
        case 2: amount = inst; break;
        case 3: amount = inst.times(1.5 + (rng_() % 150) / 100.0).roundHalfEven(2); break;
        default: amount = cents(500) + Money::fromCents(1); break;
        }
        const QDate on = rng_() % 6 == 0 ? clock_.addDays(-int(rng_() % 50)) : clock_;
        PaymentSaveInput in = payment(on.toString("dd-MM-yyyy"), amount.toPlain(), loan);
        const Money late = rng_() % 3 == 0 ? cents(2500) + Money::fromCents(1) : Money();
        in.fields["IntAmt"] = late.toPlain();
        in.fields["ChargeAmt"] = (rng_() % 6 == 0 ? cents(800) : Money()).toPlain();
        in.fields["DiscAmt"] = (rng_() % 6 == 0 ? cents(300) : Money()).toPlain();
        Money extra;
        if (rng_() % 4 == 0) {
            extra = cents(30000) + Money::fromCents(1);
            in.fields["PayExtra"] = extra.toPlain();
        }
        in.fields["PayAmt"] = (amount + extra).toPlain();
        const QDate next = on.addMonths(1);
        in.fields["NextDueDate"] = next.toString("dd-MM-yyyy");
        QStringList shown;
        for (const PaymentBatchCharge& c : FindBatchChargesToWaive(loan, on, next)) shown << c.chargeId;
        if (!shown.isEmpty()) in.waiver = PaymentChargeWaiver{shown, on, next};
        return in;
    }

    // Runs the step from the stored loans twice: with the tail replay allowed (then undone)
    // and without it; both store the same. Returns what the step returned; a step that
    // refuses stores nothing.
    template <class Step> QString twice(const std::string& name, Step&& step)
    {
        Db::setServerNowForTesting(QDateTime(clock_, QTime(10, 0, 0)));
        QStringList withTail;
        QString result;
        {
            SetPaymentTailReplay(true);
            const int before = PaymentTailReplays();
            Transaction tx;
            result = step();
            withTail = stored();
            tails_ += PaymentTailReplays() - before;
            tx.rollback();
        }
        SetPaymentTailReplay(false);
        Transaction tx;
        const QString again = step();
        EXPECT_EQ(again, result) << name;
        const QStringList whole = stored();
        EXPECT_EQ(whole.size(), withTail.size()) << name;
        for (int i = 0; i < std::min(whole.size(), withTail.size()); ++i)
            EXPECT_EQ(whole[i].toStdString(), withTail[i].toStdString()) << name;
        if (result.startsWith(QLatin1String("refused")))
            tx.rollback();
        else
            tx.commit();
        SetPaymentTailReplay(true);
        return result;
    }

    std::mt19937 rng_{20240521};
    QDate clock_{2024, 3, 20};
    QStringList loans_;
    int tails_ = 0;
};

} // namespace

TEST_F(RebuildTailDb, PaymentsStoreWhatTheWholeReplayStores)
{
    QVector<QPair<QString, QString>> posted; // payment, loan
    int newPayments = 0;
    for (int step = 0; step < 70 && !HasFailure(); ++step) {
        clock_ = clock_.addDays(int(rng_() % 9));
        const QString loan = loans_.at(int(rng_() % loans_.size()));
        const int op = int(rng_() % 100);
        std::string name = "step " + std::to_string(step) + " on " + loan.toStdString();
        if (op < 72 || posted.isEmpty()) {
            name += ": payment";
            const PaymentSaveInput in = randomPayment(loan);
            const QString id = twice(name, [&] {
                const PaymentSaveOutcome o = SavePaymentRecord(in);
                return o.ok ? o.payId : QStringLiteral("refused: ") + o.error;
            });
            if (!id.startsWith(QLatin1String("refused"))) {
                posted.push_back({id, loan});
                ++newPayments;
            }
        } else if (op < 86) {
            // The loan's last payment, or any.
            const int at = rng_() % 2 ? int(posted.size()) - 1 : int(rng_() % posted.size());
            const auto p = posted.takeAt(at);
            name += ": deletion of " + p.first.toStdString();
            twice(name, [&] {
                const PaymentDeleteOutcome d = DeletePaymentRecord(p.first, "Delete Payment");
                return d.ok ? QString() : QStringLiteral("refused: ") + d.error;
            });
        } else {
            const auto p = posted.at(int(rng_() % posted.size()));
            name += ": edit of " + p.first.toStdString();
            PaymentSaveInput in = storedPayment(p.first);
            const Money amount = cents(90000) + Money::fromCents(1);
            in.fields["InstalAmt"] = amount.toPlain();
            in.fields["PayAmt"] = (amount + Money::parse(in.fields["PayExtra"]).value_or(Money())).toPlain();
            twice(name, [&] {
                const PaymentSaveOutcome o = SavePaymentRecord(in);
                return o.ok ? QString() : QStringLiteral("refused: ") + o.error;
            });
        }
    }
    // Most new payments replayed the tail only.
    EXPECT_GT(tails_, newPayments / 3) << tails_ << " of " << newPayments;
}

// Stored rows and totals that are not the whole replay's (a row or total changed by hand, a
// payment written without its rebuild, a schedule made again): the next payment replays the
// whole loan, and stores what the whole replay stores.
TEST_F(RebuildTailDb, StoredStateNotTheReplaysIsReplayedWhole)
{
    struct Case {
        const char* name;
        const char* sql;
    };
    const Case cases[] = {
        {"a paid row's payment", "UPDATE SchMast SET Payment = Payment - 1 WHERE LoanID = ? AND SchID = 1"},
        {"the part paid row's payment", "UPDATE SchMast SET Payment = Payment - 1 WHERE LoanID = ? AND SchID = %1"},
        {"the total paid", "UPDATE LoanMast SET TotPay = TotPay + 5 WHERE LoanID = ?"},
        {"the loan balance", "UPDATE LoanMast SET LoanBal = LoanBal + 5 WHERE LoanID = ?"},
        {"an unpaid row's amount", "UPDATE SchMast SET PayableAmt = PayableAmt + 3 WHERE LoanID = ? AND SchID = 5"},
        {"a payment without its rebuild",
         "INSERT INTO PaymentMast (PayID, LoanID, CustID, PayDate, InstalAmt, PayAmt, PayExtra, IntAmt, ChargeAmt, DiscAmt, "
         "TopAmt, TopTerm) SELECT LoanID || '-050', LoanID, CustID, LastPaymentDate, 40, 40, 0, 0, 0, 0, 0, 0 FROM LoanMast "
         "WHERE LoanID = ?"},
        {"a schedule made again", "UPDATE SchMast SET Payment = 0, CapitalPayment = 0, InterestPayment = 0 WHERE LoanID = ?"},
        {"a late interest row gone", "DELETE FROM ChargeMast WHERE LoanID = ? AND PType = 'Payment'"},
        {"an earlier row due after the tail's first", "UPDATE SchMast SET DueDate = '2031-01-01' WHERE LoanID = ? AND SchID = 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoanTerms flexi;
        flexi.scheme = 1;
        flexi.amount = QStringLiteral("2000");
        for (const QString& loan : {bookLoan("HQ0001"), bookLoan("HQ0001", flexi)}) {
            for (int k = 0; k < 3; ++k) {
                PaymentSaveInput in = payment(clock_.addDays(k).toString("dd-MM-yyyy"), "95.55", loan);
                in.fields["IntAmt"] = "4.10";
                ASSERT_TRUE(SavePaymentRecord(in).ok);
            }
            const QString open = QueryValue("SELECT MIN(SchID) FROM SchMast WHERE LoanID = ? AND Payment < PayableAmt", {loan});
            Exec(QString::fromLatin1(c.sql).replace(QLatin1String("%1"), open), {loan});
            const PaymentSaveInput next = payment(clock_.addDays(5).toString("dd-MM-yyyy"), "120", loan);
            const int before = tails_;
            twice(c.name, [&] {
                const PaymentSaveOutcome o = SavePaymentRecord(next);
                return o.ok ? QString() : QStringLiteral("refused: ") + o.error;
            });
            EXPECT_EQ(tails_, before) << "the tail was replayed";
        }
    }
}

// The last payment taken away replays the tail only: its instalment comes off the rows it
// paid; a payment before it is replayed whole. Both store what the whole replay stores.
TEST_F(RebuildTailDb, LastPaymentTakenAway)
{
    for (const QString& loan : {loans_.at(0), loans_.at(3), loans_.at(4)}) {
        SCOPED_TRACE(loan.toStdString());
        const Money inst = money("SELECT InstallmentAmt FROM LoanMast WHERE LoanID = ?", {loan});
        QStringList ids;
        for (int k = 0; k < 4; ++k) {
            // A whole instalment, then one and a half, then part of one.
            const Money amount = inst.times(k == 1 ? 1.5 : k == 2 ? 0.4 : 1).roundHalfEven(2);
            PaymentSaveInput in = payment(clock_.addDays(k).toString("dd-MM-yyyy"), amount.toPlain(), loan);
            if (k % 2) in.fields["IntAmt"] = "3.25";
            const PaymentSaveOutcome o = SavePaymentRecord(in);
            ASSERT_TRUE(o.ok) << o.error.toStdString();
            ids << o.payId;
        }
        const auto remove = [](const QString& id) {
            return [id] {
                const PaymentDeleteOutcome d = DeletePaymentRecord(id, "Delete Payment");
                return d.ok ? QString() : QStringLiteral("refused: ") + d.error;
            };
        };
        int before = tails_;
        EXPECT_EQ(twice("the last", remove(ids.takeLast())), QString());
        EXPECT_EQ(tails_, before + 1);
        before = tails_;
        EXPECT_EQ(twice("the last again", remove(ids.takeLast())), QString());
        EXPECT_EQ(tails_, before + 1);
        before = tails_;
        EXPECT_EQ(twice("one before the last", remove(ids.takeFirst())), QString());
        EXPECT_EQ(tails_, before);
    }
}
