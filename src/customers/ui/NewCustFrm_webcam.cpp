// The customer screen's webcam captures, its identity-number lookups CmdIC and the card print.
#include "customers/ui/NewCustFrm_webcam.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/photos.h"
#include "core/prompts.h"
#include "core/ui/modal.h"
#include "customers/custdocuments.h"
#include "customers/ui/NewCustFrm.h"
#include "customers/ui/NewCustFrm_documents.h"
#include "customers/ui/NewCustFrm_photos.h"
#include "identity/ui/WebCam.h"
#include "identity/ui/frmNIC.h"
#include "identity/ui/imageconvert.h"
#include "reports/engine/ui/reportengine.h"
#include "reports/engine/ui/reportpreview.h"
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTemporaryFile>

namespace {
// The current folder stands in while ReportPath is empty.
QString programFolder() { return ReportPath.isEmpty() ? QDir::currentPath() : ReportPath; }

// Event filter for the documents grid, installed by connectCapture. The form is its parent and
// deletes it, so f_ stays valid for as long as the filter exists.
class CaptureKeys : public QObject {
public:
    explicit CaptureKeys(NewCustFrm& f) : QObject(&f), f_(f) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* grid = qobject_cast<QTableWidget*>(watched);
        if (grid && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4) {
            AttachWebCamDocument(grid, f_.fieldText(QStringLiteral("CompCode")), f_.windowTitle(), &f_);
            // True swallows the key, so the grid itself does not act on F4.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
private:
    NewCustFrm& f_;
};
}

QString CaptureWebCamImage(QWidget* parent)
{
    // The webcam window returns its file through this global. Emptying it first keeps a path left
    // from an earlier capture from being taken for this one.
    WebCamImagePath.clear();
    int result = QDialog::Rejected;
    {
        // The window is destroyed at the end of the block, before its file is checked or removed.
        WebCam cam(parent);
        result = ShowModal(cam);
    }
    const QString path = WebCamImagePath;
    WebCamImagePath.clear();
    if (path.isEmpty()) return QString();
    // A picture may have been written although the window was not accepted; nobody will use it, so
    // it is deleted here.
    if (result != QDialog::Accepted) {
        QFile::remove(path);
        return QString();
    }
    // An accepted path whose file does not exist counts as no capture.
    return QFileInfo::exists(path) ? path : QString();
}

bool WebCamPhotoSlot(QLineEdit* box, int slot, const QString& custId, const QString& compCode, QLabel* ImgPic1,
                     const QString& caption, QWidget* parent)
{
    if (!box || slot < 2 || slot > 5) return false;
    // Checked before the camera opens, so no picture is taken that could not be stored.
    if (custId.isEmpty()) {
        MsgBox(NoCustomerPhotoMessage(), MsgExclamation, caption);
        return false;
    }
    const QString capture = CaptureWebCamImage(parent);
    if (capture.isEmpty()) return false;
    const bool stored = StoreSlotPicture(box, slot, custId, compCode, ImgPic1, capture, caption);
    // Removed whether or not it was stored: StoreSlotPicture works from a copy, and this function
    // owns the capture.
    QFile::remove(capture);
    return stored;
}

bool AttachWebCamDocument(QTableWidget* vsd3, const QString& compCode, const QString& caption, QWidget* parent)
{
    if (!vsd3 || vsd3->currentRow() < 0) return false;
    const int r = vsd3->currentRow();
    // The whole grid is read into rows, one row is changed and all are written back at the end.
    // The index r is fixed here, before the modal window opens.
    QVector<DocumentRow> rows = DocumentGridRows(vsd3);
    // The row is asked first, so a refused one never opens the camera.
    const QString refusal = AttachDocumentRefusal(rows[r]);
    if (!refusal.isEmpty()) {
        MsgBox(refusal, MsgInformation, caption);
        return false;
    }
    const QString capture = CaptureWebCamImage(parent);
    if (capture.isEmpty()) return false;
    // The JPEG gets a working name of its own; the stored copy is named by the document number.
    QTemporaryFile jpeg(QDir(programFolder()).filePath(QStringLiteral("tempimageXXXXXX.jpg")));
    QString error;
    // Opening creates the file and replaces the XXXXXX with a unique part, so the name can only be
    // read afterwards.
    bool converted = jpeg.open();
    if (!converted) error = jpeg.errorString();
    const QString jpegPath = jpeg.fileName();
    // Closing frees the handle for the converter but keeps the file and its name; the object
    // deletes the file when it goes out of scope.
    jpeg.close();
    if (converted)
        converted = ConvertImage(capture, QFileInfo(jpegPath).fileName(), kImageFormatJpeg, 100, QStringLiteral("LZW"), &error);
    // Done before the result is looked at, so a failed conversion leaves no capture behind either.
    QFile::remove(capture);
    if (!converted) {
        MsgBox(QStringLiteral("Fail to save document\n") + error, MsgCritical, caption);
        return false;
    }
    const DocumentAttach a = AttachDocumentFile(compCode, jpegPath);
    QFile::remove(jpegPath);
    if (a.status != DocumentAttach::Attached) {
        // An outcome without a message ends quietly; the grid is unchanged in both cases.
        if (!a.message.isEmpty()) MsgBox(a.message, MsgCritical, caption);
        return false;
    }
    // Only these three values change; the row's other columns go back as they were read.
    rows[r].name = a.fileName;
    rows[r].userId = a.userId;
    rows[r].created = a.created;
    SetDocumentGridRows(vsd3, rows);
    // Puts the user back on the row just filled after the grid was rewritten.
    vsd3->setCurrentCell(r, 1);
    return true;
}

// The index is the number in the button's name: CmdIC_1 passes 1, which reads CustOIC. An empty
// box opens nothing.
void NewCustFrm::CmdIC_Click(int index)
{
    static const char* boxes[] = {"CustNIC", "CustOIC", "CustOthIC"};
    if (index < 0 || index > 2) return;
    const QString ic = fieldText(QString::fromLatin1(boxes[index]));
    if (ic.isEmpty()) return;
    // Set before frmNIC is constructed and emptied once it is closed, so the number does not
    // linger for a later opening.
    HandOverIC = ic;
    {
        frmNIC lookup(this);
        ShowModal(lookup);
    }
    HandOverIC.clear();
}

void PrintMyKadList(const QString& compCode)
{
    // The column name is put into the SQL text because a placeholder can only stand for a value;
    // the calls below pass literals, and the company code is bound. A failed query gives an empty
    // text, so the print still runs with that parameter blank.
    const auto company = [&compCode](const char* column) {
        try {
            return QueryValue(QStringLiteral("SELECT %1 FROM CompMast WHERE CompCode = ?").arg(QLatin1String(column)), {compCode});
        } catch (const DbError&) {
            return QString();
        }
    };
    ReportEngine CR2;
    CR2.setReportFileName(QDir(programFolder()).filePath(QStringLiteral("MyKadList.rpt")));
    // Each parameter is one text of name, value and True parted by semicolons: a CompNo of 123
    // gives "CompNo;123;True".
    CR2.setParameterField(0, QStringLiteral("Company;") + company("CompDesc") + QStringLiteral(";True"));
    CR2.setParameterField(1, QStringLiteral("CompNo;") + company("CompNo") + QStringLiteral(";True"));
    CR2.setParameterField(2, QStringLiteral("Address;") + company("Address") + QStringLiteral(";True"));
    CR2.run();
}

void NewCustFrm::connectCapture()
{
    NewCustFrm& f = *this;
    for (int slot = 2; slot <= 5; ++slot)
        if (auto* b = f.findChild<QPushButton*>(QStringLiteral("WebCamCmd_%1").arg(slot))) {
            b->setIcon(b->style()->standardIcon(QStyle::SP_DesktopIcon));
            // The slot is captured by value, so each button keeps its own number after the loop.
            // With f as context the connection ends when the form is destroyed.
            QObject::connect(b, &QPushButton::clicked, &f, [&f, slot] {
                const QString custId = f.fieldText(QStringLiteral("CustID"));
                // Recorded at once, as a browsed photo: the mode and the edit right are checked first.
                if (!custId.isEmpty() && !f.PhotoChangeAllowed()) return;
                WebCamPhotoSlot(f.findChild<QLineEdit*>(QStringLiteral("Pic%1").arg(slot)), slot, custId,
                                f.fieldText(QStringLiteral("CompCode")), f.findChild<QLabel*>(QStringLiteral("ImgPic1")),
                                f.windowTitle(), &f);
            });
        }
    for (int i = 0; i < 3; ++i)
        if (auto* b = f.findChild<QPushButton*>(QStringLiteral("CmdIC_%1").arg(i))) {
            b->setIcon(b->style()->standardIcon(QStyle::SP_FileDialogContentsView));
            b->setFocusPolicy(Qt::ClickFocus); // Tab goes on from one IC box to the next
            QObject::connect(b, &QPushButton::clicked, &f, [&f, i] { f.CmdIC_Click(i); });
        }
    if (auto* g = f.findChild<QTableWidget*>(QStringLiteral("vsd3"))) g->installEventFilter(new CaptureKeys(f));
}
