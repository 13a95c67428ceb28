/*
 * Registers two menu actions; each builds its dialog when triggered and runs it modally, so no
 * typed values survive between openings.
 */
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include "payments/receiptno/ui/RecalcReceiptNo.h"
#include "payments/receiptno/ui/ReceiptNoFrm.h"

void RegisterReceiptNumberMenuActions()
{
    RegisterMenuAction(QStringLiteral("RestructureReceiptNo"), [] {
        RecalcReceiptNo f;
        ShowModal(f);
    });
    RegisterMenuAction(QStringLiteral("LastReceiptNo"), [] {
        ReceiptNoFrm f;
        ShowModal(f);
    });
}
