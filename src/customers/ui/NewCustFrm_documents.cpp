/*
 * Keeps a customer's documents in a five-column grid: number, description, file name, user and
 * creation time. The grid is the working copy: rows are read back from its cells as DocumentRow
 * whenever a rule or a save needs them. FillCustomerDocuments loads it, the keys insert, remove
 * and attach, and DocumentSaveRows picks out the rows to save. Edit flags follow from a row's
 * contents, so they are set again when a row is filled, inserted or given a file. The public
 * functions accept a null grid and then do nothing.
 */
#include "customers/ui/NewCustFrm_documents.h"
#include "core/db.h"
#include "core/photos.h"
#include "core/prompts.h"
#include "core/ui/documents.h"
#include "customers/ui/NewCustFrm_photos.h"
#include <QFileInfo>
#include <QHeaderView>
#include <QTableWidget>

namespace {
QString cell(QTableWidget* g, int r, int c)
{
    const QTableWidgetItem* it = g->item(r, c);
    return it ? it->text() : QString();
}

// An existing item is reused and keeps its flags. A new one belongs to the table after setItem and
// starts out editable, so applyEditFlags has to follow.
void setCell(QTableWidget* g, int r, int c, const QString& t)
{
    if (QTableWidgetItem* it = g->item(r, c)) it->setText(t);
    else g->setItem(r, c, new QTableWidgetItem(t));
}

DocumentRow rowAt(QTableWidget* g, int r)
{
    return {cell(g, r, 0), cell(g, r, 1), cell(g, r, 2), cell(g, r, 3), cell(g, r, 4)};
}

// Only the description of a row without a file can be edited.
void applyEditFlags(QTableWidget* g, int r)
{
    // The whole row is read first because the rule for one cell depends on another: a file name in
    // column 2 locks the description in column 1.
    const DocumentRow d = rowAt(g, r);
    for (int c = 0; c < 5; ++c) {
        QTableWidgetItem* it = g->item(r, c);
        if (!it) continue;
        it->setFlags(DocumentCellEditable(d, c) ? (it->flags() | Qt::ItemIsEditable) : (it->flags() & ~Qt::ItemIsEditable));
    }
}
}

void SetupDocumentGrid(QTableWidget* vsd3)
{
    if (!vsd3) return;
    vsd3->setColumnCount(5);
    vsd3->setHorizontalHeaderLabels(DocumentGridHeaders());
    vsd3->setToolTip(DocumentGridToolTip());
    vsd3->verticalHeader()->setVisible(false);
    vsd3->horizontalHeader()->setStretchLastSection(true);
    const int widths[] = {36, 130, 110, 70};
    // Four widths for five columns: the last one stretches over the remaining space.
    for (int c = 0; c < 4; ++c) vsd3->setColumnWidth(c, widths[c]);
    // Editing starts from the keyboard only, so a double click does not open a cell for typing.
    vsd3->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
}

void FillCustomerDocuments(QTableWidget* vsd3, const QString& custId, const QString& title)
{
    if (!vsd3) return;
    if (vsd3->columnCount() < 5) SetupDocumentGrid(vsd3);
    // Emptied before the ID is tested and the database is read, so neither an empty ID nor a
    // failed read leaves the previous customer's documents on view.
    vsd3->setRowCount(0);
    if (custId.isEmpty()) return;
    try {
        SetDocumentGridRows(vsd3, ReadCustomerDocuments(custId));
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading record\n") + e.text(), MsgCritical, title);
    }
}

QVector<DocumentRow> DocumentGridRows(QTableWidget* vsd3)
{
    QVector<DocumentRow> rows;
    if (!vsd3) return rows;
    for (int r = 0; r < vsd3->rowCount(); ++r) rows.push_back(rowAt(vsd3, r));
    return rows;
}

void SetDocumentGridRows(QTableWidget* vsd3, const QVector<DocumentRow>& rows)
{
    if (!vsd3) return;
    if (vsd3->columnCount() < 5) SetupDocumentGrid(vsd3);
    vsd3->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const DocumentRow& d = rows[r];
        // This order must match the columns read by rowAt, or fields would change places when the
        // grid is read back.
        const QStringList cells{d.no, d.desc, d.name, d.userId, d.created};
        for (int c = 0; c < 5; ++c) setCell(vsd3, r, c, cells[c]);
        applyEditFlags(vsd3, r);
    }
}

QVector<CustomerDocumentRow> DocumentSaveRows(QTableWidget* vsd3)
{
    QVector<CustomerDocumentRow> out;
    // Rows without a file are not saved, and the number is dropped: of three rows whose second has
    // no file, the first and third are returned.
    for (const DocumentRow& d : DocumentGridRows(vsd3))
        if (!d.name.isEmpty()) out.push_back({d.desc, d.name, d.userId, d.created});
    return out;
}

void InsertDocumentRow(QTableWidget* vsd3)
{
    if (!vsd3) return;
    if (vsd3->columnCount() < 5) SetupDocumentGrid(vsd3);
    // The old row count is also the index of the new row: with two rows present, r is 2 and the
    // new row is numbered 3.
    const int r = vsd3->rowCount();
    vsd3->setRowCount(r + 1);
    setCell(vsd3, r, 0, DocumentNoText(r + 1));
    // The empty cells need real items because applyEditFlags skips a cell that has none.
    for (int c = 1; c < 5; ++c) setCell(vsd3, r, c, QString());
    applyEditFlags(vsd3, r);
    vsd3->setCurrentCell(r, 1);
}

bool RemoveDocumentRow(QTableWidget* vsd3, const QString& caption)
{
    if (!vsd3 || vsd3->rowCount() < 1) return false;
    // Without a current row the last one is offered for removal.
    const int r = vsd3->currentRow() >= 0 ? vsd3->currentRow() : vsd3->rowCount() - 1;
    if (MsgBox(RemoveDocumentQuestion(rowAt(vsd3, r)), MsgYesNo | MsgExclamation, caption) != MsgResYes) return false;
    vsd3->removeRow(r);
    // Closes the gap in the numbers: after removing 2 from 1, 2, 3 the rows left become 1 and 2.
    // Only column 0 is rewritten, so the other cells and their flags stay.
    QVector<DocumentRow> rows = DocumentGridRows(vsd3);
    RenumberDocuments(rows);
    for (int i = 0; i < rows.size(); ++i) setCell(vsd3, i, 0, rows[i].no);
    return true;
}

bool AttachDocument(QTableWidget* vsd3, const QString& compCode, const QString& caption, QWidget* parent)
{
    if (!vsd3 || vsd3->currentRow() < 0) return false;
    const int r = vsd3->currentRow();
    // Asked before the file window opens, so nobody picks a file for a row that cannot take one.
    const QString refusal = AttachDocumentRefusal(rowAt(vsd3, r));
    if (!refusal.isEmpty()) {
        MsgBox(refusal, MsgInformation, caption);
        return false;
    }
    const QString source = PickFile(parent, QStringLiteral("Select Documents / Images File"), QString(),
                                    QStringLiteral("All Images|*.jpg;*.jpeg;*.bmp;*.tif;*.tiff;*.png;*.gif;*.pdf|All File (*.*)|*.*"));
    const DocumentAttach a = AttachDocumentFile(compCode, source);
    if (a.status == DocumentAttach::Cancelled) return false;
    if (a.status != DocumentAttach::Attached) {
        MsgBox(a.message, MsgCritical, caption);
        return false;
    }
    // The row is changed only after the file was attached; a cancelled or failed attempt leaves it
    // as it was. The description typed earlier is kept, and the new file name then locks it.
    setCell(vsd3, r, 2, a.fileName);
    setCell(vsd3, r, 3, a.userId);
    setCell(vsd3, r, 4, a.created);
    applyEditFlags(vsd3, r);
    return true;
}

// True means the key was handled here, even when the action itself was refused or cancelled; other
// keys return false and are left to the caller.
bool DocumentGrid_KeyDown(QTableWidget* vsd3, int key, const QString& compCode, const QString& caption, QWidget* parent)
{
    switch (key) {
    case Qt::Key_Insert: InsertDocumentRow(vsd3); return true;
    case Qt::Key_Delete: RemoveDocumentRow(vsd3, caption); return true;
    case Qt::Key_F3: AttachDocument(vsd3, compCode, caption, parent); return true;
    default: return false;
    }
}

bool DocumentGrid_BeforeEdit(QTableWidget* vsd3, int row, int column)
{
    // The row is checked first because the rule needs a complete row to judge.
    if (!vsd3 || row < 0 || row >= vsd3->rowCount()) return false;
    return DocumentCellEditable(rowAt(vsd3, row), column);
}

bool OpenCustomerDocument(QTableWidget* vsd3, const QString& compCode)
{
    if (!vsd3 || vsd3->currentRow() < 0) return false;
    const QString name = cell(vsd3, vsd3->currentRow(), 2);
    if (name.isEmpty()) return false;
    const QString path = DocumentPath(compCode, name);
    if (path.isEmpty()) {
        MsgBox(QStringLiteral("File not found"), MsgCritical, QStringLiteral("Open Documents"));
        return false;
    }
    // Fetched only when there is no local copy. Whether the document opened is decided by
    // OpenDocument alone.
    if (!QFileInfo::exists(path)) DownloadPhoto(compCode, name, false);
    return OpenDocument(path);
}
