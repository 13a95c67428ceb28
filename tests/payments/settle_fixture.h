/*
 * Carries a settlement across two screens. quoteAndSettle types the date on the settlement screen
 * and clicks Settle; the interceptor installed by SetUp receives the payment screen that this
 * opens and passes it to onPayment_, where the test does its work. A test therefore sets
 * onPayment_ before it calls quoteAndSettle.
 */
#pragma once
// A settlement quoted on the settlement screen and taken on the payment screen it opens:
// the masters both screens need, the payment screen shown to onPayment_ when it opens.
#include "pay_fixture.h"
#include "core/ui/modal.h"
#include "payments/ui/PaymentFrm.h"
#include "servicing/charges/ui/Settlementfrm.h"
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

void RegisterPaymentMenuActions();

class SettleScreenTest : public PayTest {
protected:
    void SetUp() override
    {
        PayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Exec("INSERT INTO CollectInfoMast (CollectInfoID) VALUES ('CASH')");
        Exec("INSERT INTO BankMast (BankCode) VALUES ('CASH')");
        Exec("INSERT INTO SalesmanMast (SalesmanID, SalesmanName, TotAccComm, TotPayComm) VALUES ('NIL', 'NONE', 0, 0)");
        for (const char* c : {"PINJAMAN SEMASA", "PINJAMAN SELESAI"})
            Exec("INSERT INTO LoanGroupMast (LoanGroupID) VALUES (?)", {QString::fromLatin1(c)});
        CurrentCompDesc = "Head Office";
        Sys.CheckHoliday = false;
        UserAllowDisc = true;
        RegisterPaymentMenuActions();
        // A PaymentFrm is shown and activated so that a test can type into it, and answered with 0
        // once onPayment_ has returned. Other dialogs are answered with 0 at once.
        previous_ = SetModalInterceptor([this](QDialog& d) -> std::optional<int> {
            auto* f = qobject_cast<PaymentFrm*>(&d);
            if (!f) return 0;
            f->show();
            QApplication::setActiveWindow(f);
            QApplication::processEvents();
            // Calling an empty std::function throws, so a test may leave onPayment_ unset only
            // because of this check.
            if (onPayment_) onPayment_(*f);
            return 0;
        });
    }
    void TearDown() override
    {
        // The interceptor captures this, so it has to be replaced before the fixture object is
        // destroyed.
        SetModalInterceptor(previous_);
        PayTest::TearDown();
    }
    static void typeAndTab(QLineEdit* e, const QString& text)
    {
        e->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // The settlement screen on the loan, the date quoted and Settle confirmed; the quote's
    // Total Settlement comes back.
    QString quoteAndSettle(const QString& loan, const QString& date)
    {
        HandOverLoanID = loan;
        Settlementfrm s;
        HandOverLoanID.clear();
        s.show();
        QApplication::setActiveWindow(&s);
        typeAndTab(s.SettledDate, date);
        EXPECT_FALSE(s.SettledAmt->text().isEmpty());
        // The total is read before the click, because the click hands over to the payment screen
        // and the box may show something else afterwards.
        const QString total = s.SettledAmt->text();
        QTest::mouseClick(s.Command4, Qt::LeftButton);
        return total;
    }
    ModalInterceptor previous_;
    std::function<void(PaymentFrm&)> onPayment_;
};
