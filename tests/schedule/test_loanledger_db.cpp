// The loan ledger's triggers keep each loan's counts and sums equal to its rows whatever
// writes them (the writers, a hand edit, a row moved to another loan); the payment's tail
// check reads them, and sums the rows when a trigger is missing.
#include "core/loanledger.h"
#include "payments/pay_fixture.h"
#include "payments/paymentdelete.h"
#include "payments/paymentrebuild.h"

namespace {

// The loans' rows of the ledger, and the same counted from the tables by hand; loans with
// nothing counted are left out of both.
QStringList rowsOf(const QString& sql)
{
    QStringList out;
    const Recordset rs = OpenQuery(sql);
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList row{rs.text(r, 0)};
        bool any = false;
        for (int c = 1; c < rs.columnCount(); ++c) {
            const Money v = Money::fromVariant(rs.value(r, c));
            any = any || !v.isZero();
            row << v.toSql();
        }
        if (any) out << row.join(QLatin1Char('|'));
    }
    return out;
}

QStringList ledger()
{
    return rowsOf(QStringLiteral("SELECT LoanID, SchRows, SchDated, SchPaid, PayRows, PayInstal, PayExtra, PayCharge, PayDisc, "
                                 "PayLate, PayLateInt, PayExtraRows, ChgRows, ChgAbove, ChgBelow FROM LoanLedger ORDER BY LoanID"));
}

QStringList counted()
{
    return rowsOf(QStringLiteral(
        "SELECT k.LoanID, "
        "(SELECT COUNT(*) FROM SchMast s WHERE s.LoanID = k.LoanID), "
        "(SELECT COUNT(s.DueDate) FROM SchMast s WHERE s.LoanID = k.LoanID), "
        "(SELECT COALESCE(SUM(s.Payment), 0) FROM SchMast s WHERE s.LoanID = k.LoanID), "
        "(SELECT COUNT(*) FROM PaymentMast p WHERE p.LoanID = k.LoanID), "
        "(SELECT COALESCE(SUM(p.InstalAmt), 0) FROM PaymentMast p WHERE p.LoanID = k.LoanID), "
        "(SELECT COALESCE(SUM(p.PayExtra), 0) FROM PaymentMast p WHERE p.LoanID = k.LoanID), "
        "(SELECT COALESCE(SUM(p.ChargeAmt), 0) FROM PaymentMast p WHERE p.LoanID = k.LoanID), "
        "(SELECT COALESCE(SUM(p.DiscAmt), 0) FROM PaymentMast p WHERE p.LoanID = k.LoanID), "
        "(SELECT COUNT(*) FROM PaymentMast p WHERE p.LoanID = k.LoanID AND p.IntAmt > 0), "
        "(SELECT COALESCE(SUM(p.IntAmt), 0) FROM PaymentMast p WHERE p.LoanID = k.LoanID AND p.IntAmt > 0), "
        "(SELECT COUNT(*) FROM PaymentMast p WHERE p.LoanID = k.LoanID AND p.PayExtra > 0), "
        "(SELECT COUNT(*) FROM ChargeMast c WHERE c.LoanID = k.LoanID AND c.PType = 'Payment'), "
        "(SELECT COALESCE(SUM(c.ChargeAmt), 0) FROM ChargeMast c WHERE c.LoanID = k.LoanID AND c.PType = 'Payment' AND c.ChargeAmt > 0), "
        "(SELECT COALESCE(SUM(c.ChargeAmt), 0) FROM ChargeMast c WHERE c.LoanID = k.LoanID AND c.PType = 'Payment' AND c.ChargeAmt < 0) "
        "FROM (SELECT LoanID FROM SchMast UNION SELECT LoanID FROM PaymentMast WHERE LoanID IS NOT NULL "
        "UNION SELECT LoanID FROM ChargeMast WHERE LoanID IS NOT NULL) k ORDER BY k.LoanID"));
}

class LoanLedgerDb : public PayTest {
protected:
    void SetUp() override
    {
        PayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        other_ = bookLoan("HQ0001", QStringLiteral("DAILY"), 20, QStringLiteral("400"));
        for (int k = 0; k < 3; ++k) {
            PaymentSaveInput in = payment(QDate(2024, 3, 20).addDays(k).toString("dd-MM-yyyy"), "95.55");
            if (k == 1) in.fields["IntAmt"] = "4.10";
            const PaymentSaveOutcome o = SavePaymentRecord(in);
            ASSERT_TRUE(o.ok) << o.error.toStdString();
            payIds_ << o.payId;
        }
        Exec("INSERT INTO ChargeMast (ChargeID, TrxDate, LoanID, CustID, CompCode, PType, ChargeAmt, OrgAmt, ChargeDesc) "
             "VALUES ('LC1', '2024-04-02', ?, 'HQ0001', 'HQ', 'Batch', 12.5, 0, 'Late charge')",
             {loan_});
    }
    QString other_;
    QStringList payIds_;
};

TEST_F(LoanLedgerDb, KeptOnEveryDatabaseAndEqualToTheRows)
{
    EXPECT_TRUE(LoanLedgerPresent());
    EXPECT_EQ(QueryValue("SELECT " + LoanLedgerTriggersInPlace(Db::kind())).toInt(), 1);
    EXPECT_EQ(ledger(), counted());
    EXPECT_FALSE(ledger().isEmpty());
}

// Every kind of change to a counted column, by hand: the ledger follows each one.
TEST_F(LoanLedgerDb, FollowsEveryChangeToTheRows)
{
    struct Case {
        const char* name;
        const char* sql;
        int binds; // 1: the loan; 2: the loan, then the other loan; 3: the first payment
    };
    const Case cases[] = {
        {"a row's payment", "UPDATE SchMast SET Payment = Payment + 1.25 WHERE LoanID = ? AND SchID = 2", 1},
        {"a row's payment emptied", "UPDATE SchMast SET Payment = NULL WHERE LoanID = ? AND SchID = 1", 1},
        {"a due date emptied", "UPDATE SchMast SET DueDate = NULL WHERE LoanID = ? AND SchID = 3", 1},
        {"a row added", "INSERT INTO SchMast (SchID, LoanID, PayableAmt, Payment) VALUES (99, ?, 10, 4.5)", 1},
        {"a row moved to another loan", "UPDATE SchMast SET LoanID = ? WHERE LoanID = ? AND SchID = 99", 2},
        {"rows taken away", "DELETE FROM SchMast WHERE LoanID = ? AND SchID > 10", 1},
        {"only a balance", "UPDATE SchMast SET LoanBal = LoanBal + 1 WHERE LoanID = ?", 1},
        {"a payment's late interest", "UPDATE PaymentMast SET IntAmt = 2.5 WHERE PayID = ?", 3},
        {"a late interest below nothing", "UPDATE PaymentMast SET IntAmt = -1 WHERE PayID = ?", 3},
        {"extra principal", "UPDATE PaymentMast SET PayExtra = 3, InstalAmt = NULL, DiscAmt = 0.7 WHERE PayID = ?", 3},
        {"a payment out of its loan", "UPDATE PaymentMast SET LoanID = NULL WHERE PayID = ?", 3},
        {"a payment without a loan added",
         "INSERT INTO PaymentMast (PayID, LoanID, InstalAmt, PayExtra, IntAmt) VALUES ('LOOSE', NULL, 5, 5, 5)", 0},
        {"a payment without a loan given one", "UPDATE PaymentMast SET LoanID = ? WHERE PayID = 'LOOSE'", 1},
        {"a charge made a late interest row", "UPDATE ChargeMast SET PType = 'Payment', ChargeAmt = -3.1 WHERE ChargeID = 'LC1'", 0},
        {"a late interest row above nothing", "UPDATE ChargeMast SET ChargeAmt = 2 WHERE ChargeID = 'LC1'", 0},
        {"a late interest row made a charge again", "UPDATE ChargeMast SET PType = NULL WHERE ChargeID = 'LC1'", 0},
        {"late interest rows taken away", "DELETE FROM ChargeMast WHERE LoanID = ? AND PType = 'Payment'", 1},
        {"every payment taken away", "DELETE FROM PaymentMast WHERE LoanID = ?", 1},
        {"a loan's schedule taken away", "DELETE FROM SchMast WHERE LoanID = ?", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QVariantList binds = c.binds == 1   ? QVariantList{loan_}
                                   : c.binds == 2 ? QVariantList{other_, loan_}
                                   : c.binds == 3 ? QVariantList{payIds_.first()}
                                                  : QVariantList{};
        Exec(QString::fromLatin1(c.sql), binds.mid(0, QString::fromLatin1(c.sql).count(QLatin1Char('?'))));
        EXPECT_EQ(ledger(), counted());
    }
    // On SQLite a trigger's statements take the conflict policy of the statement that fired it.
    if (Db::kind() == DbKind::SQLite) {
        for (const char* policy : {"IGNORE", "REPLACE", "ABORT"}) {
            SCOPED_TRACE(policy);
            Exec(QStringLiteral("INSERT OR %1 INTO PaymentMast (PayID, LoanID, InstalAmt) VALUES (?, ?, 7)").arg(policy),
                 {QStringLiteral("P-") + QLatin1String(policy), other_});
            EXPECT_EQ(ledger(), counted());
        }
    }
}

// The writers' own work: payments posted, edited and deleted, a loan made again.
TEST_F(LoanLedgerDb, FollowsThePaymentWriter)
{
    PaymentSaveInput edit = storedPayment(payIds_.at(1));
    edit.fields["IntAmt"] = "0";
    edit.fields["InstalAmt"] = "80";
    edit.fields["PayAmt"] = "80";
    ASSERT_TRUE(SavePaymentRecord(edit).ok);
    EXPECT_EQ(ledger(), counted());
    ASSERT_TRUE(DeletePaymentRecord(payIds_.last(), "Delete Payment").ok);
    EXPECT_EQ(ledger(), counted());
    PaymentSaveInput extra = payment("01-05-2024", "300", other_);
    extra.fields["PayExtra"] = "100";
    extra.fields["PayAmt"] = "400";
    ASSERT_TRUE(SavePaymentRecord(extra).ok);
    EXPECT_EQ(ledger(), counted());
}

// A database that had no ledger gets one counted from its rows, the rows already stored included.
TEST_F(LoanLedgerDb, InstalledOnRowsAlreadyStored)
{
    for (const char* t : {"SchMast", "PaymentMast", "ChargeMast"})
        for (const char* e : {"Ins", "Del", "Upd"})
            Exec(Db::kind() == DbKind::SQLite ? QStringLiteral("DROP TRIGGER TR_%1_Ledger%2").arg(t, e)
                                              : QStringLiteral("DROP TRIGGER TR_%1_Ledger%2 ON %1").arg(t, e));
    Exec("DELETE FROM LoanLedger");
    ASSERT_TRUE(SavePaymentRecord(payment("25-03-2024", "40")).ok);
    EXPECT_EQ(QueryValue("SELECT " + LoanLedgerTriggersInPlace(Db::kind())).toInt(), 0);
    {
        Transaction tx;
        InstallLoanLedger();
        tx.commit();
    }
    EXPECT_EQ(ledger(), counted());
    EXPECT_EQ(QueryValue("SELECT " + LoanLedgerTriggersInPlace(Db::kind())).toInt(), 1);
    Exec("UPDATE SchMast SET Payment = 7 WHERE LoanID = ? AND SchID = 6", {loan_});
    EXPECT_EQ(ledger(), counted());
}

// With a trigger gone the ledger may be behind: the next payment's check sums the rows, so a
// paid row changed by hand (which the ledger missed) has the loan replayed whole, and the loan
// as that replay stored it has its tail replayed.
TEST_F(LoanLedgerDb, WithoutItsTriggersThePaymentSumsTheRows)
{
    Exec(Db::kind() == DbKind::SQLite ? QStringLiteral("DROP TRIGGER TR_SchMast_LedgerUpd")
                                      : QStringLiteral("DROP TRIGGER TR_SchMast_LedgerUpd ON SchMast"));
    Exec("UPDATE SchMast SET Payment = Payment - 1 WHERE LoanID = ? AND SchID = 1", {loan_});
    int before = PaymentTailReplays();
    ASSERT_TRUE(SavePaymentRecord(payment("25-03-2024", "95.55")).ok);
    EXPECT_EQ(PaymentTailReplays(), before) << "a paid row changed by hand";
    before = PaymentTailReplays();
    ASSERT_TRUE(SavePaymentRecord(payment("26-03-2024", "95.55")).ok);
    EXPECT_EQ(PaymentTailReplays(), before + 1) << "the loan as stored";
}

} // namespace
