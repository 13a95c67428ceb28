/*
 * Two actions of the customer screen, each of which tells the user its outcome in message boxes
 * and returns true only on success. The delete hands the code to DeleteCustomerRecord and sorts
 * the result into three messages. The import opens the linked database, lets the user pick a code,
 * reads that customer and fills the form's widgets found by object name.
 */
#include "customers/ui/NewCustFrm_records.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "core/ui/modal.h"
#include "customers/custdelete.h"
#include "customers/linkimport.h"
#include "lookup/ui/PopupFrm.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

bool DeleteCustomerFromScreen(const QString& custId, const QString& mode)
{
    if (custId.isEmpty()) return false;
    CustomerDeleteOutcome r;
    {
        // The block ends the busy cursor before any message box opens.
        BusyCursor busy;
        r = DeleteCustomerRecord(custId, mode);
    }
    // Tested before ok, so a customer that is already gone gets its own milder message instead of
    // the failure text.
    if (r.notFound) {
        MsgBox(r.error, MsgExclamation, mode);
        return false;
    }
    if (!r.ok) {
        MsgBox(CustomerDeleteFailedMessage(r.error), MsgCritical, mode);
        return false;
    }
    MsgBox(CustomerDeletedMessage(custId), MsgExclamation, mode);
    return true;
}


namespace {
// A widget of any other type, or a null one, matches no cast and is left alone.
void setField(QWidget* w, const QString& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setPlainText(text);
    else if (auto* t = qobject_cast<QTextEdit*>(w)) t->setPlainText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // In a fixed list the text must match an entry exactly, case included. Otherwise findText
        // gives -1, which leaves the box with nothing chosen.
        if (c->isEditable()) c->setCurrentText(text);
        else c->setCurrentIndex(c->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    }
}
}

bool ImportLinkedCustomer(QWidget* form, const QString& compCode, const QString& caption)
{
    if (!form) return false;
    if (compCode.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Company code is require"), MsgCritical, caption);
        return false;
    }
    // Lives until the function returns, so both the lookup and the read below run while the link
    // exists.
    LinkedDatabase link;
    if (!link.ok()) {
        MsgBox(LinkImportErrorMessage(link.error()), MsgCritical, caption);
        return false;
    }
    const QString code = PickFromLookup(form, QStringLiteral("LinkDB"));
    if (code.isEmpty()) return false;

    LinkedCustomerImport r;
    {
        BusyCursor busy;
        r = ReadLinkedCustomer(code, compCode.trimmed(), QStringLiteral("1"));
    }
    if (r.status != LinkedCustomerImport::Imported) {
        MsgBox(r.message, MsgCritical, caption);
        return false;
    }
    for (const QString& name : LinkedImportFields(true)) {
        QWidget* w = form->findChild<QWidget*>(name);
        if (!w) continue;
        // A name the record lacks gives an empty text, so the widget is emptied and does not keep
        // the previous customer's value.
        const QString value = r.fields.value(name);
        auto* c = qobject_cast<QComboBox*>(w);
        // Only a fixed list can lack a value; an editable box takes any text.
        const bool unknown = c && !c->isEditable() && c->findText(value, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0;
        // A race the list lacks is skipped; a gender it lacks stops the import (fields filled so far stay).
        if (name == QLatin1String("CustRace") && unknown) continue;
        // An empty gender does not stop the import: it goes on to setField like any other value.
        if (name == QLatin1String("CustGender") && unknown && !value.isEmpty()) {
            MsgBox(LinkImportErrorMessage(QStringLiteral("Gender ") + value + QStringLiteral(" is not in the list")), MsgCritical,
                   caption);
            return false;
        }
        setField(w, value);
    }
    MsgBox(QStringLiteral("Data import successfully"), MsgInformation, caption);
    return true;
}
