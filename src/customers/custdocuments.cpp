/*
 * Backs the documents grid: it lists a customer's stored documents, words the grid's questions and
 * refusals, and takes a chosen file into the company photo folder. Attaching runs from checks on
 * the name, type, file and company, through drawing a number, to the copy and the upload. It
 * writes no DocumentMast row; the caller gets the new name, user and date in the result. Stored
 * names become paths through DocumentPath, for a new file as well as a listed one.
 */
#include "customers/custdocuments.h"
#include "core/language.h"
#include "core/db.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/numbering.h"
#include "core/outside.h"
#include "core/photos.h"
#include "customers/custphotos.h"
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QCoreApplication>

QStringList DocumentGridHeaders()
{
    return TranslatedTexts("CustomerGrids", {QT_TRANSLATE_NOOP("CustomerGrids", "No"),
                                             QT_TRANSLATE_NOOP("CustomerGrids", "Description"),
                                             QT_TRANSLATE_NOOP("CustomerGrids", "Doc Name"),
                                             QT_TRANSLATE_NOOP("CustomerGrids", "UserID"),
                                             QT_TRANSLATE_NOOP("CustomerGrids", "DateCreated")});
}

QString DocumentGridToolTip()
{
    return QStringLiteral("Insert Key to insert new line, Delete Key to remove line, F2 to Edit, Double click to view document");
}


QVector<DocumentRow> ReadCustomerDocuments(const QString& custId)
{
    QVector<DocumentRow> out;
    const Recordset rs = OpenQuery(
        QStringLiteral("SELECT DocNo, DocDesc, DocName, UserID, DateCreated FROM DocumentMast WHERE CustID = ? ORDER BY DocNo"),
        {custId});
    for (int r = 0; r < rs.rowCount(); ++r) {
        DocumentRow d;
        d.no = QString::number(rs.integer(r, QStringLiteral("DocNo"))) + ' ';
        d.desc = rs.text(r, QStringLiteral("DocDesc"));
        d.name = rs.text(r, QStringLiteral("DocName"));
        d.userId = rs.text(r, QStringLiteral("UserID"));
        d.created = FormatDateTime(rs.value(r, QStringLiteral("DateCreated")));
        out.push_back(d);
    }
    return out;
}

QString DocumentNoText(int n) { return QString::number(n) + ' '; }

// Numbers follow position alone, so after the second of three rows is removed, "1 " and "3 "
// become "1 " and "2 ".
void RenumberDocuments(QVector<DocumentRow>& rows)
{
    for (int i = 0; i < rows.size(); ++i) rows[i].no = DocumentNoText(i + 1);
}

bool DocumentCellEditable(const DocumentRow& row, int column) { return column == 1 && row.name.isEmpty(); }

QString RemoveDocumentQuestion(const DocumentRow& row)
{
    return QStringLiteral("Confirm to remove ") + row.desc + QStringLiteral(" item ?");
}

QString AttachDocumentRefusal(const DocumentRow& row)
{
    // The description is tested first, so a row that has a file but no description gets this
    // message.
    if (row.desc.isEmpty()) return QStringLiteral("Please input description before adding documents");
    if (!row.name.isEmpty()) return QStringLiteral("No changes on existing documents");
    return QString();
}

// The status is set ahead of each stage, so an early return already carries the right one:
// Cancelled for a blank path, Refused while checking, Failed once the database and disk are
// involved. Attached is set only at the end.
DocumentAttach AttachDocumentFile(const QString& compCode, const QString& sourcePath)
{
    DocumentAttach a;
    if (sourcePath.trimmed().isEmpty()) return a;
    a.status = DocumentAttach::Refused;
    // The extension is taken from the file-name part, so a dot in a folder name is no extension.
    const QString path = QDir::fromNativeSeparators(sourcePath);
    const QString base = path.mid(path.lastIndexOf('/') + 1);
    if (!base.contains('.')) {
        a.message = QStringLiteral("Invalid filename");
        return a;
    }
    // Only the part after the last dot counts: "report.v2.pdf" gives "pdf", while "scan." gives an
    // empty extension that still goes through the type check.
    const QString ext = base.mid(base.lastIndexOf('.') + 1);
    if (!IsDocumentType(ext)) {
        a.message = QStringLiteral("Invalid file type, only documents and images can be attached");
        return a;
    }
    if (!QFileInfo(path).isFile()) {
        a.message = QStringLiteral("File not found");
        return a;
    }
    // Tested before the number is drawn, so a refused file does not use one up.
    if (PhotoFolder(compCode).isEmpty()) {
        a.message = QStringLiteral("Company code is require");
        return a;
    }
    a.status = DocumentAttach::Failed;
    QString number;
    try {
        number = NextDocumentNo(QStringLiteral("D"), compCode.trimmed(), true);
        a.created = GetServerDate(true);
    } catch (const DbError& e) {
        a.message = QStringLiteral("an error occur during process\n") + e.text();
        return a;
    }
    const QString name = number + '.' + ext;
    const QString target = DocumentPath(compCode, name);
    QString err;
    // The order matters: the copy is tried only with a valid target and an existing folder. Only
    // the copy can fill err, so "Invalid path" stands for a failure of either earlier step.
    if (target.isEmpty() || !EnsurePhotoFolder(compCode) || !CopyFileReplacing(path, target, &err)) {
        a.message = QStringLiteral("Fail to save document\n") + (err.isEmpty() ? QStringLiteral("Invalid path") : err);
        return a;
    }
    // Comes after the copy because the stored file is what gets uploaded; the status does not wait
    // on the upload's outcome.
    FtpPutPhoto(compCode.trimmed(), target, QString());
    a.status = DocumentAttach::Attached;
    a.fileName = name;
    a.userId = CurrentUserID;
    a.storedPath = target;
    a.message.clear();
    return a;
}

QString DocumentPath(const QString& compCode, const QString& docName)
{
    // Tested before the join, since a name with path parts could lead out of the folder. A missing
    // company folder also gives an empty path, which AttachDocumentFile reports as a failure.
    if (!IsSafePhotoName(docName)) return QString();
    const QString folder = PhotoFolder(compCode);
    return folder.isEmpty() ? QString() : QDir(folder).filePath(docName);
}
