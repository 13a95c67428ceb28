// The customer screen's referrers: the list, its entry boxes and the add, remove and clear buttons.
#include "customers/ui/NewCustFrm.h"
#include "ui_NewCustFrm.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "customers/custrecord.h"
#include <QApplication>
#include <QSignalBlocker>

// The values follow the order of RefererColumns(), the same order setReferrerFields reads them
// back in, so position i means the same column in both.
ReferrerEntry NewCustFrm::referrerFields() const
{
    ReferrerEntry e;
    for (const QString& c : RefererColumns()) e << fieldText(c);
    return e;
}

void NewCustFrm::setReferrerFields(const ReferrerEntry& e)
{
    const QStringList& cols = RefererColumns();
    // value(i) gives an empty text past the end, so a default ReferrerEntry blanks every box.
    for (int i = 0; i < cols.size(); ++i) setFieldText(cols[i], e.value(i));
}

void NewCustFrm::renderReferrers()
{
    // Keeps the list's signals quiet while it is emptied, refilled and given its current row.
    QSignalBlocker b(ui->RefLV);
    ui->RefLV->clear();
    // Rows are added in the order of entries(), so a row's index is also its entry's index;
    // RefLV_Click depends on this.
    for (const ReferrerEntry& e : referrers_.entries()) new QTreeWidgetItem(ui->RefLV, e);
    if (referrers_.selected() >= 0) ui->RefLV->setCurrentItem(ui->RefLV->topLevelItem(referrers_.selected()));
    else ui->RefLV->clearSelection();
}

void NewCustFrm::ListReferrers()
{
    try {
        referrers_.setEntries(ReadReferrers(ui->CustID->text()));
    } catch (const DbError&) {
        // After a failed read the list is shown empty, not with the referrers of the customer
        // shown before.
        referrers_.clear();
    }
    renderReferrers();
}

void NewCustFrm::ClearReferrerFields()
{
    setReferrerFields(ReferrerEntry());
    referrers_.unselect();
    ui->RefLV->clearSelection();
}

void NewCustFrm::AddEditCmd_Click()
{
    ReferrerEntry e = referrerFields();
    const QString refusal = referrers_.addOrEdit(e);
    if (!refusal.isEmpty()) {
        // The boxes keep what was typed, so the user can correct it and try again.
        MsgBox(refusal, MsgCritical, CustomerScreenMode);
        return;
    }
    renderReferrers();
    // Comes after the redraw, which would otherwise highlight the selected entry again.
    ClearReferrerFields();
}

void NewCustFrm::Command22_Click()
{
    QApplication::beep();
    // The question names what is in the box, while the removal works on the selected entry.
    if (MsgBox(ReferrerList::removeQuestion(ui->RefererName->text()), MsgYesNo | MsgQuestion,
               CustomerScreenMode) != MsgResYes)
        return;
    if (referrers_.removeSelected()) {
        renderReferrers();
        ClearReferrerFields();
        return;
    }
    // Reached when the user agreed but removeSelected removed nothing.
    QApplication::beep();
}

void NewCustFrm::Command21_Click() { ClearReferrerFields(); }

void NewCustFrm::RefLV_Click()
{
    if (referrers_.count() == 0) return;
    QTreeWidgetItem* it = ui->RefLV->currentItem();
    if (!it) return; // no entry taken while none is current
    referrers_.select(ui->RefLV->indexOfTopLevelItem(it));
    // Guards the at() below, which needs a valid index.
    if (referrers_.selected() < 0) return;
    setReferrerFields(referrers_.entries().at(referrers_.selected()));
    ui->RefererName->setFocus();
}
