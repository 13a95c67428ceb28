#pragma once
// The customer's documents grid VSD3: its rows, numbering, the attach step (document number,
// copy into the company photo folder, upload) and where a listed document lies.
#include <QString>
#include <QStringList>
#include <QVector>

// One grid row: column 0 "No" (number and one blank) and columns 1 to 4.
struct DocumentRow {
    QString no, desc, name, userId, created;
};

QStringList DocumentGridHeaders();
QString DocumentGridToolTip();

// The DocumentMast rows of a customer by DocNo (a null DocNo shows as 0, DateCreated as
// "dd-MM-yyyy hh:mm:ss"). Throws DbError.
QVector<DocumentRow> ReadCustomerDocuments(const QString& custId);
// "n " for the n-th row.
QString DocumentNoText(int n);
// Writes 1, 2, 3 ... (each with one blank) into column 0.
void RenumberDocuments(QVector<DocumentRow>& rows);
// Only the description, and only while no file is attached, can be edited.
bool DocumentCellEditable(const DocumentRow& row, int column);
// The delete question of a row.
QString RemoveDocumentQuestion(const DocumentRow& row);

// Why a file cannot be attached to the row yet, or empty.
QString AttachDocumentRefusal(const DocumentRow& row);

// Attaching a chosen file: checks the name and type, draws the company's next document
// number (company + "#D" + at least four digits), copies the file into the company photo
// folder as number + "." + extension and starts its upload. The row gets its name, user and
// date only when the copy succeeded.
struct DocumentAttach {
    enum Status { Cancelled, Refused, Failed, Attached } status = Cancelled;
    QString message;     // Refused / Failed
    bool errorIcon = true;
    QString fileName, userId, created, storedPath;
};
DocumentAttach AttachDocumentFile(const QString& compCode, const QString& sourcePath);

// PhotoRoot/<company>/<document name>; empty when the stored name would leave the folder.
QString DocumentPath(const QString& compCode, const QString& docName);
