#pragma once
// The fourteen code tables: catalogue of kinds, reference counts, and the editor's
// rules (code form, duplicate check, add, change, remove).
#include "core/db.h"
#include <QList>
#include <QString>
#include <QStringList>

struct CodeTableKind {
    QString kind;          // ActionTitle of the setup menu
    QString menu;          // the menu item that opens it
    QString table;
    QString codeColumn;
    QString descColumn;
    QString orderBy;       // empty: as the table returns the rows
    QString captionEn;                // translated in the "CodeTables" context
    QString codeLabel, descLabel;     // translated there with the kind as disambiguation
    bool codeLabelTr = false, descLabelTr = false; // ... when set (else English in both languages)
    bool newTitleTr = false, editTitleTr = false;  // the editor's title has a translation
    bool noEditTitleZh = false;       // the editor's title label is empty in Chinese when editing
    QStringList refCounts; // count statements, each with one "?" per code mark
    bool keepsCase = false;   // Power of Attorney
    bool hasPANo = false;
    bool salesman = false;
    bool repayment = false;
    bool englishOnlyMessages = false; // Follow Up
};

const QList<CodeTableKind>& CodeTableKinds();
const CodeTableKind* FindCodeTableKind(const QString& kind);
// The caption the setup menu sets (CodeTableCaption).
QString CodeTableCaptionFor(const CodeTableKind& k);
// The editor's labels of the code and the description.
QString CodeTableCodeLabel(const CodeTableKind& k);
QString CodeTableDescLabel(const CodeTableKind& k);
// The editor's title label: the kind's own title when it has one, else english.
QString CodeTableEditorTitle(const CodeTableKind& k, bool adding, const QString& english);

// The rows of a code table in the kind's list order. Throws DbError.
Recordset LoadCodeTable(const CodeTableKind& k);
// The first reference count above 0 in the kind's order (0 when the code is unused).
// Throws DbError.
qint64 CodeReferenceCount(const CodeTableKind& k, const QString& code);
// Whether Remove may be offered: an unused code that is not "NIL". Throws DbError.
bool CodeRemovable(const CodeTableKind& k, const QString& code);

// The code as the code box leaves it (upper case except Power of Attorney).
QString NormaliseCode(const CodeTableKind& k, const QString& text);
// MONTH, WEEK, DAILY or a whole number of at least 1 followed by DAYS.
bool ValidRepaymentCode(const QString& code);
QString RepaymentCodeMessage();

struct CodeWriteOutcome {
    bool ok = false;
    QString message;       // shown with the error icon when !ok
    bool aboutCode = false; // the refusal is about the code (not valid, or held already)
};
// Adds a row; refuses a code the table holds already (as the database compares it).
CodeWriteOutcome AddCodeRow(const CodeTableKind& k, const QString& code, const QString& desc, const QString& paNo);
// Writes the description (and PA number) of an existing row.
CodeWriteOutcome UpdateCodeRow(const CodeTableKind& k, const QString& code, const QString& desc, const QString& paNo);
// Removes a row after counting its references again.
CodeWriteOutcome RemoveCodeRow(const CodeTableKind& k, const QString& code);
