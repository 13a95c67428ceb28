/*
 * Fills a database with plain INSERT statements and drives PaymentFrm over it with simulated key
 * events. SetUp stores code lists, customers, loans, schedule rows and payments in that order,
 * then sets the signed-in user. A test calls open, which passes the mode and the IDs through the
 * HandOver globals, then reads fields with text and fills them with typeAndLeave. The helpers run
 * no save or rebuild, so the stored totals are just what they write and need not follow from each
 * other.
 */
#pragma once
// The payment screen's fixture: two companies, an ACTIVE personal loan with a schedule and
// three stored payments (ACTIVE, VOID, settlement), a settled loan, a CLOSED loan, a Flexi
// loan and a loan of the branch; the code lists; an administrator signed in at HQ.
#include "aml/amla.h"
#include "core/language.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/ui/modal.h"
#include "payments/ui/PaymentFrm.h"
#include "support/responder.h"
#include "support/testdb.h"
#include <QComboBox>
#include <QLabel>
#include "core/ui/menuactions.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <memory>

class PaymentScreenTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Called at both ends of a test, so that company state left by one test does not reach the
        // next.
        ResetCompanyAMLA();
        Exec("INSERT INTO CompMast (CompCode, CompDesc, AMLA) VALUES ('HQ', 'Head Office', '0')");
        Exec("INSERT INTO CompMast (CompCode, CompDesc, AMLA) VALUES ('BR', 'Branch', '0')");
        for (const char* c : {"CASH", "CHEQUE"}) Exec("INSERT INTO CollectInfoMast (CollectInfoID) VALUES (?)", {QString::fromLatin1(c)});
        for (const char* c : {"CASH", "MBB"}) Exec("INSERT INTO BankMast (BankCode) VALUES (?)", {QString::fromLatin1(c)});
        Exec("INSERT INTO SalesmanMast (SalesmanID) VALUES ('NIL')");
        for (const char* c : {"PINJAMAN SEMASA", "PINJAMAN SELESAI"})
            Exec("INSERT INTO LoanGroupMast (LoanGroupID) VALUES (?)", {QString::fromLatin1(c)});
        addCustomer("HQ0001", "HQ", "TAN AH KOW");
        addCustomer("BR0001", "BR", "LIM AH MOI");
        // HQ0001-002 is the settled loan by its zero balance alone; its status is still ACTIVE.
        // One loan in each company has an old code, OLD-7 and OLD-9.
        addLoan("HQ0001-001", "HQ", "ACTIVE", "OLD-7", 0, "1000");
        addLoan("HQ0001-002", "HQ", "ACTIVE", "", 0, "0");
        addLoan("HQ0001-003", "HQ", "CLOSED", "", 0, "500");
        addLoan("HQ0001-004", "HQ", "ACTIVE", "", 1, "2000");
        addLoan("BR0001-001", "BR", "ACTIVE", "OLD-9", 0, "800", "BR0001");
        // Row 1 paid, row 2 part paid, row 3 unpaid.
        addRow("HQ0001-001", 1, "2024-04-01", "350", "350", "300", "50", "300", "50");
        // The 100 paid on row 2 is 80 capital and 20 interest, which leaves 220 and 30 open, 250
        // in all.
        addRow("HQ0001-001", 2, "2024-05-01", "350", "100", "300", "50", "80", "20");
        addRow("HQ0001-001", 3, "2024-06-01", "350", "0", "300", "50", "0", "0");
        addRow("HQ0001-004", 1, "2024-03-15", "400", "0", "300", "100", "0", "0");
        addRow("HQ0001-004", 2, "2024-06-20", "400", "0", "300", "100", "0", "0");
        addRow("BR0001-001", 1, "2024-04-01", "400", "0", "300", "100", "0", "0");
        // Receipt number R0001 occurs in both companies, so the number alone does not identify a
        // payment. The argument before the receipt number is the settlement flag, set only on
        // HQ0001-001-003.
        addPayment("HQ0001-001-001", "HQ0001-001", "HQ", "2024-04-03", "350", "20", "ACTIVE", "0", "R0001", "");
        addPayment("HQ0001-001-002", "HQ0001-001", "HQ", "2024-05-03", "50", "0", "VOID", "0", "R0002", "PINJAMAN SEMASA");
        addPayment("HQ0001-001-003", "HQ0001-001", "HQ", "2024-05-04", "50", "0", "ACTIVE", "1", "R0003", "PINJAMAN SEMASA");
        addPayment("BR0001-001-001", "BR0001-001", "BR", "2024-04-03", "400", "0", "ACTIVE", "0", "R0001", "");
        CurrentUserID = "ADM1";
        CurrentUserLevel = 5;
        CurrentCompCode = "HQ";
        CurrentCompDesc = "Head Office";
        Sys.AMLA = false;
        Sys.CheckHoliday = false;
        // PaymentScreenMode is a static member and would otherwise keep the mode of the previous
        // test.
        PaymentFrm::PaymentScreenMode.clear();
    }
    void TearDown() override
    {
        SetLanguage(false);
        ResetCompanyAMLA();
        DbTest::TearDown();
    }
    static void addCustomer(const char* id, const char* comp, const char* name)
    {
        Exec("INSERT INTO CustMast (CustID, CompCode, CustName, CustStatus, CreditLimit) VALUES (?, ?, ?, 'ACTIVE', 0)",
             {QString::fromLatin1(id), QString::fromLatin1(comp), QString::fromLatin1(name)});
    }
    static void addLoan(const char* id, const char* comp, const char* status, const char* oldCode, int dragLoan,
                        const char* balance, const char* cust = "HQ0001")
    {
        // Loans share their amounts, rate, term and loan date; the arguments set the columns in
        // which they differ. Values are bound in the order of the question marks, with the balance
        // ahead of dragLoan.
        Exec("INSERT INTO LoanMast (LoanID, CompCode, CustID, LoanStatus, OldLoanCode, TrxDate, LoanAmt, LoanAmt2, LoanBal, "
             "InsRate, LoanTerm, FirstPayment, DragLoan, LoanTypeID, IntType, LateChargePerDay, TotCollectorAmt, TotInt, "
             "PayOutAmt, DepositAmt2, OfferDays) VALUES (?, ?, ?, ?, ?, '2024-03-01', 5000, 6000, ?, 12.3456, 12, 350, ?, "
             "'MONTH', '$', 1.5, 20, 30, 5000, 100, 3)",
             {QString::fromLatin1(id), QString::fromLatin1(comp), QString::fromLatin1(cust), QString::fromLatin1(status),
              QString::fromLatin1(oldCode), QString::fromLatin1(balance), dragLoan});
    }
    static void addRow(const char* loan, int sch, const char* due, const char* payable, const char* payment,
                       const char* capital, const char* interest, const char* capPaid, const char* intPaid)
    {
        // SetUp keeps payable equal to capital plus interest, and payment equal to capPaid plus
        // intPaid, as in 350 = 300 + 50. Nothing here checks that, so new rows have to keep to it
        // themselves.
        Exec("INSERT INTO SchMast (SchID, LoanID, CustID, DueDate, PayableAmt, Payment, CapitalAmt, InterestAmt, "
             "CapitalPayment, InterestPayment) VALUES (?, ?, 'HQ0001', ?, ?, ?, ?, ?, ?, ?)",
             {sch, QString::fromLatin1(loan), QString::fromLatin1(due), QString::fromLatin1(payable), QString::fromLatin1(payment),
              QString::fromLatin1(capital), QString::fromLatin1(interest), QString::fromLatin1(capPaid), QString::fromLatin1(intPaid)});
    }
    static void addPayment(const char* id, const char* loan, const char* comp, const char* date, const char* pay,
                           const char* intAmt, const char* status, const char* settlement, const char* receipt,
                           const char* group)
    {
        // The charge of 5, the balances 1350 and 1000 and the split into 300 and 50 are the same
        // for each payment, whatever its amount. A test must not expect them to follow from
        // PayAmt.
        Exec("INSERT INTO PaymentMast (PayID, LoanID, CustID, SchID, PayDate, CollectInfoID, PayAmt, IntAmt, ChargeAmt, "
             "DiscAmt, Bank, PaymentStatus, OldLoanBal, NewLoanBal, settlement, CompCode, ReceiptNo, LampiranStatus, TopAmt, "
             "Memo1, CapPay, IntPay) VALUES (?, ?, 'HQ0001', 1, ?, 'CASH', ?, ?, 5, 0, 'CASH', ?, 1350, 1000, ?, ?, ?, ?, 0, "
             "'paid', 300, 50)",
             {QString::fromLatin1(id), QString::fromLatin1(loan), QString::fromLatin1(date), QString::fromLatin1(pay),
              QString::fromLatin1(intAmt), QString::fromLatin1(status), QString::fromLatin1(settlement),
              QString::fromLatin1(comp), QString::fromLatin1(receipt), QString::fromLatin1(group)});
    }
    // Opens the screen as an opener does: the mode and the loan or payment handed over.
    static std::unique_ptr<PaymentFrm> open(const QString& mode, const QString& loanId = {}, const QString& payId = {})
    {
        // The form has to take the IDs in its constructor, because they are cleared as soon as it
        // returns and before the window is shown. A form opened later then starts without them.
        // HandOverText is not cleared.
        HandOverText = mode;
        HandOverLoanID = loanId;
        HandOverPayID = payId;
        auto f = std::make_unique<PaymentFrm>();
        HandOverLoanID.clear();
        HandOverPayID.clear();
        // Focus changes, on which typeAndLeave depends, need a visible and active window.
        f->show();
        QApplication::setActiveWindow(f.get());
        return f;
    }
    template <class T> static T* ctl(PaymentFrm& f, const char* name)
    {
        // A wrong name is reported but does not stop the test, so the caller then gets null.
        T* w = f.findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    static QString text(PaymentFrm& f, const char* name) { return f.fieldText(QString::fromLatin1(name)); }
    // Finds only a QLineEdit and gives null, without a report, for another name or widget type;
    // ctl is the one that reports.
    static QLineEdit* box(PaymentFrm& f, const char* name) { return f.findChild<QLineEdit*>(QString::fromLatin1(name)); }
    // Puts the focus into a box, types the text over its content and leaves it with Tab.
    static void typeAndLeave(PaymentFrm& f, const char* name, const QString& typed)
    {
        // Events are processed after the focus change and again after Tab, so that handlers for
        // entering and leaving the box have run before the caller looks at the form. Backspace
        // empties the box even when typed is empty, where keyClicks would send nothing.
        QLineEdit* e = box(f, name);
        e->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, typed);
        QTest::keyClick(e, Qt::Key_Tab);
        QApplication::processEvents();
    }
};
