#include "batchpay/ui/PaymentListFrm.h"
#include "batchpay/ui/PaymentReaderfrm.h"
#include "batchpay/ui/SpecialRpt.h"
#include "core/globals.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include <QApplication>

void RegisterBatchPayMenuActions()
{
    RegisterMenuAction(QStringLiteral("PaymentReaderMnu"), [] {
        PaymentReaderfrm f(QApplication::activeWindow());
        ShowModal(f);
    });
    // The entry stays hidden as designed; the action is there for whoever shows it.
    RegisterMenuAction(QStringLiteral("PaymentDueMnu"), [] {
        SpecialRpt f(QApplication::activeWindow());
        ShowModal(f);
    });
    // Opened by the loan screen's Schedule button with HandOverLoanID set.
    RegisterMenuAction(QStringLiteral("PaymentListFrm"), [] {
        PaymentListFrm f(QApplication::activeWindow());
        ShowModal(f);
    });
}
