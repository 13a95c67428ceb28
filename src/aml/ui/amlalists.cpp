/*
 * Fills a drop-down with the reason codes AMLACodeListEntries reads, and turns a failed read of
 * either kind into one message box and a false result.
 */
#include "aml/ui/amlalists.h"
#include "aml/amla.h"
#include "core/db.h"
#include "core/prompts.h"
#include "core/sqltext.h"
#include <QComboBox>

bool FillAMLACodeList(QComboBox* list, const QString& table, const QString& listSid, bool blankFirst)
{
    list->clear();
    QString err;
    try {
        bool listed = false;
        const QStringList entries = AMLACodeListEntries(table, listSid, blankFirst, &listed);
        list->addItems(entries);
        return listed;
    } catch (const DbError& e) {
        err = e.text();
    } catch (const SqlValueError& e) {
        err = e.text();
    }
    // The list is already cleared and no entries were added on this path.
    if (blankFirst) list->addItem(QString());
    MsgBox(QStringLiteral("an error occur during reading AML/CFT reason codes") + QLatin1Char('\n') + err, MsgCritical,
           QStringLiteral("AML/CFT"));
    return false;
}
