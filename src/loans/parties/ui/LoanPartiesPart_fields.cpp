// The loan screen's parties part: the leave checks of the guarantor slots and of the side boxes.
#include "loans/parties/ui/LoanPartiesPart.h"
#include "core/globals.h"
#include "core/lists.h"
#include "core/prompts.h"
#include "core/ui/screenrules.h"
#include "customers/identity.h"
#include "loans/parties/loanparties.h"
#include "loans/record/ui/NewLoanFrm.h"
#include <QLineEdit>
#include <QPlainTextEdit>

// Attaches the checks that run when a box loses the focus. Both setup methods run once, from the
// part's constructor; they find boxes by object name and skip those the form lacks. A rule either
// rewrites the text, in capitals or display format, or shows a message and returns the focus with
// the text kept, though PayOutAmt2 is emptied instead. Empty amounts, dates and new ICs pass. Some
// boxes also get the part's event filter, which handles select-on-entry and Backspace.
void LoanPartiesPart::setupGuarantorRules()
{
    static const char* capLocked[] = {"GuarantorName", "GuarantorRelationship", "GuarantorComp", "GuarantorCompBiz",
                                      "GuarantorCompPos", "GuarantorCompAdd1", "GuarantorCompAdd2", "GuarantorCompAdd3",
                                      "GuarantorCompPostCode", "GuarantorCompCity", "GuarantorCompState",
                                      "GuarantorCompTel1", "GuarantorCompFax1", "GuarantorHP1", "GuarantorMN"};
    for (int s = 0; s < 2; ++s) {
        // ApplyCapLock decides the case of these texts, while the two IC numbers below go to upper
        // case unconditionally.
        for (const char* n : capLocked)
            if (auto* e = f_->findChild<QLineEdit*>(slotName(QString::fromLatin1(n), s)))
                OnLeave(e, [e] { e->setText(ApplyCapLock(e->text())); });
        for (const char* n : {"GuarantorOIC", "GuarantorOthIC"})
            if (auto* e = f_->findChild<QLineEdit*>(slotName(QString::fromLatin1(n), s)))
                OnLeave(e, [e] { e->setText(e->text().toUpper()); });
        if (auto* e = f_->findChild<QLineEdit*>(slotName("GuarantorCompIncome", s)))
            OnLeave(e, [this, e] {
                // Blank means no income given and passes; the trim makes a box of spaces count as
                // blank too.
                if (e->text().trimmed().isEmpty() || IsAmountText(e->text())) return;
                MsgBox(tr("Invalid Income Amount"),
                       MsgCritical, f_->LoanScreenMode);
                e->setFocus();
            });
        if (auto* e = f_->findChild<QLineEdit*>(slotName("GuarantorNIC", s)))
            OnLeave(e, [this, e, s] {
                // Compared with the dashed 6-2-4 layout: 123456-78-9012 passes, while 123456789012
                // brings the message.
                const QString t = f_->fieldText(slotName("GuarantorNIC", s));
                if (t.isEmpty() || IsNewIcText(t)) return;
                MsgBox(tr("Invalid New IC Amount"),
                       MsgCritical, f_->LoanScreenMode);
                e->setFocus();
            });
        // Blocks typing but not setText, so the photo path can still be filled in by code.
        if (auto* pic = f_->findChild<QLineEdit*>(slotName("Pic1", s))) pic->setReadOnly(true);
    }
}

// Gives each group of side boxes its own treatment: three amounts are only tested, two amounts and
// a date are also reformatted, and the memos get their capitals.
void LoanPartiesPart::setupSideRules()
{
    struct AmountRule { const char* name; const char* message; };
    // Checked as typed: a number passes unchanged, anything else keeps the box and the focus.
    const AmountRule kept[] = {{"IntroducerAmt", QT_TR_NOOP("Invalid Amount")},
                               {"OathsAmt", QT_TR_NOOP("Invalid Oaths Commission, Please check")},
                               {"MiscAmt", QT_TR_NOOP("Invalid Misc Charges, Please check")}};
    for (const AmountRule& r : kept)
        if (auto* e = f_->findChild<QLineEdit*>(QString::fromLatin1(r.name))) {
            // The lambda outlives the local table, so it takes the pointer itself; the string
            // literal behind it lasts for the whole program.
            const char* message = r.message;
            OnLeave(e, [this, e, message] {
                if (e->text().trimmed().isEmpty() || IsAmountText(e->text())) return;
                MsgBox(tr(message), MsgCritical, f_->LoanScreenMode);
                e->setFocus();
            });
        }
    if (auto* e = f_->findChild<QLineEdit*>(QStringLiteral("SIBankAmt")))
        OnLeave(e, [this, e] {
            if (e->text().trimmed().isEmpty()) return;
            // A valid amount is shown in the common format: 1234.5 becomes 1,234.50.
            if (IsAmountText(e->text())) { e->setText(AmountDisplay(e->text())); return; }
            MsgBox(QStringLiteral("Invalid Amount"), MsgCritical, caption());
            e->setFocus();
        });
    if (auto* e = f_->findChild<QLineEdit*>(QStringLiteral("SIBankDate")))
        OnLeave(e, [this, e] {
            // The box may carry a date mask: its bare dashes are an empty box.
            const QString typed = f_->fieldText(QStringLiteral("SIBankDate"));
            if (typed.trimmed().isEmpty()) return;
            // The parsed date is written back in dd-MM-yyyy, so the box holds one layout however
            // the date was typed.
            if (const auto d = DateDisplay(typed)) { e->setText(*d); return; }
            MsgBox(QStringLiteral("Invalid Date"), MsgCritical, caption());
            e->setFocus();
        });
    if (auto* e = f_->findChild<QLineEdit*>(QStringLiteral("PayOutAmt2")))
        OnLeave(e, [this, e] {
            if (e->text().trimmed().isEmpty()) return;
            if (IsAmountText(e->text())) { e->setText(AmountDisplay(e->text())); return; }
            MsgBox(tr("Invalid Amount"), MsgCritical, caption());
            // Emptied rather than given the focus back: setupSideRules hides this box at its end,
            // and a hidden box cannot be corrected by the user.
            e->clear();
        });
    for (const char* n : {"Memo1", "Memo2"}) {
        QWidget* w = box(QString::fromLatin1(n));
        if (auto* p = qobject_cast<QPlainTextEdit*>(w))
            OnLeave(p, [p] {
                const QString t = ApplyCapLock(p->toPlainText());
                // setPlainText resets the cursor and the undo history, so it is called only when
                // the capitals changed something.
                if (t != p->toPlainText()) p->setPlainText(t);
            });
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            OnLeave(e, [e] { e->setText(ApplyCapLock(e->text())); });
    }
    // For these the filter selects the whole text when the box gets the focus.
    for (const char* n : {"OathsAmt", "MiscAmt", "PayOutAmt2"})
        if (auto* e = f_->findChild<QLineEdit*>(QString::fromLatin1(n))) e->installEventFilter(this);
    for (const char* n : {"OwnerName", "PropertyStatus", "PropertyType"})
        if (QWidget* w = box(QString::fromLatin1(n))) {
            // Lets Backspace set the list to no choice; the tooltip tells the user, as nothing
            // else on the list shows it.
            w->installEventFilter(this);
            w->setToolTip(QStringLiteral("Backspace to clear"));
        }
    // Hidden but still in use: ImportApplication writes the calculated amount into it.
    if (QWidget* p = box(QStringLiteral("PayOutAmt2"))) p->setVisible(false);
}
