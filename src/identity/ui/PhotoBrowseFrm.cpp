/*
 * Lets the user walk from drive to folder to picture file, with a preview, and hands the choice
 * over in BrowsePhotoPath. Drive1_Change checks the drive and passes its root to Dir1_Change,
 * which keeps the tree, the file list and currentFolder_ on the same folder. File1_Click joins
 * that folder with the file name and calls showPicture. Only SaveCmd_Click writes the shared path,
 * so cancelling leaves it as it was.
 */
#include "identity/ui/PhotoBrowseFrm.h"
#include "ui_PhotoBrowseFrm.h"
#include "core/globals.h"
#include "core/prompts.h"
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QImageReader>
#include <QStorageInfo>
#include <QStyle>
#include <cmath>

namespace {
const QStringList kPattern = {"*.jpg", "*.jpeg", "*.gif", "*.bmp"};
QString programTitle() { return QApplication::applicationDisplayName(); }
}

// Only the width is limited. A picture of 12950 by 8000 gives r = 2 and comes out as 6475 by 4000,
// while a width of exactly 6475 passes unchanged.
QSizeF FitPreviewSize(const QSizeF& himetric)
{
    const double w = himetric.width(), h = himetric.height();
    if (w > 6475) {
        const double r = w / 6475;
        return QSizeF(6475, std::round(h / r * 100) / 100);
    }
    return QSizeF(w, h);
}

PhotoBrowseFrm::PhotoBrowseFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::PhotoBrowseFrm>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui->SaveCmd->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    ui->CancelCmd->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));

    dirs_ = new QFileSystemModel(this);
    dirs_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    // The empty root path makes the model start above the drives, so the tree can show more than
    // one.
    dirs_->setRootPath(QString());
    ui->Dir1->setModel(dirs_);
    for (int c = 1; c < dirs_->columnCount(); ++c) ui->Dir1->hideColumn(c);
    ui->Dir1->setHeaderHidden(true);
    files_ = new QFileSystemModel(this);
    files_->setFilter(QDir::Files);
    files_->setNameFilters(kPattern);
    // Files that do not match the patterns are hidden instead of shown greyed out.
    files_->setNameFilterDisables(false);
    ui->File1->setModel(files_);

    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) ui->Drive1->addItem(s.rootPath());
    const QString here = QDir::currentPath();
    const QString drive = QStorageInfo(here).rootPath();
    ui->Drive1->setCurrentText(drive);
    Dir1_Change(here);

    connect(ui->Drive1, &QComboBox::activated, this, [this] { Drive1_Change(ui->Drive1->currentText()); });
    connect(ui->Dir1, &QTreeView::clicked, this, [this](const QModelIndex& i) { Dir1_Change(dirs_->filePath(i)); });
    connect(ui->File1, &QListView::clicked, this, [this](const QModelIndex& i) { File1_Click(files_->fileName(i)); });
    connect(ui->SaveCmd, &QPushButton::clicked, this, &PhotoBrowseFrm::SaveCmd_Click);
    connect(ui->CancelCmd, &QPushButton::clicked, this, &QDialog::reject);

    chosen_.clear();
    // The starting picture is only previewed; chosen_ stays empty until a file is clicked.
    if (!BrowsePhotoPath.isEmpty()) showPicture(BrowsePhotoPath, true);
}

// Defined here because the unique_ptr needs the complete Ui class to delete it, and the header
// only declares that class.
PhotoBrowseFrm::~PhotoBrowseFrm() = default;

// With missingIsError a missing file shows a message and the preview is emptied; without it the
// call just returns false and the old preview stays.
bool PhotoBrowseFrm::showPicture(const QString& path, bool missingIsError)
{
    if (!QFileInfo::exists(path)) {
        if (missingIsError) {
            MsgBox(tr("Picture Path not found"), MsgCritical,
                   programTitle());
            ui->Picture1->clear();
            ui->Picture1->resize(0, 0);
        }
        return false;
    }
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) {
        // Only an unknown format or damaged data gives a message; another read error returns false
        // silently.
        if (reader.error() == QImageReader::UnsupportedFormatError || reader.error() == QImageReader::InvalidDataError)
            MsgBox(tr("Invalid Picture Format"), MsgCritical,
                   programTitle());
        return false;
    }
    // The picture's own size in hundredths of a millimetre (96 dots per inch when it states none).
    const double dpmX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : 96 / 0.0254;
    const double dpmY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : 96 / 0.0254;
    const QSizeF fit = FitPreviewSize(QSizeF(image.width() / dpmX * 100000, image.height() / dpmY * 100000));
    // The numbers are taken as twips (15 to a pixel on a 96 dots-per-inch screen).
    ui->Picture1->setPixmap(QPixmap::fromImage(image));
    // A picture of 640 by 480 pixels at 96 dots per inch measures about 16933 by 12700, is fitted
    // to 6475 by 4856.25, and gives a label of 432 by 324 pixels.
    ui->Picture1->resize(int(std::lround(fit.width() / 15)), int(std::lround(fit.height() / 15)));
    return true;
}

void PhotoBrowseFrm::Drive1_Change(const QString& root)
{
    for (;;) {
        // The drive is looked up afresh on each pass, so Retry sees a medium inserted in the
        // meantime.
        const QStorageInfo s(root);
        if (s.isValid() && s.isReady()) {
            Dir1_Change(s.rootPath());
            return;
        }
        const int answer = MsgBox(tr("Drive Not Ready"),
                                  MsgCritical | MsgRetryCancel, programTitle());
        if (answer != MsgResRetry) break;
    }
    const QString home = ReportPath.isEmpty() ? QDir::currentPath() : ReportPath;
    // Setting the text in code does not emit activated, so the folder has to be changed by the
    // explicit call that follows.
    ui->Drive1->setCurrentText(QStorageInfo(home).rootPath());
    Dir1_Change(home);
}

void PhotoBrowseFrm::Dir1_Change(const QString& folder)
{
    currentFolder_ = folder;
    ui->Dir1->setCurrentIndex(dirs_->index(folder));
    // setRootPath returns the model index of the folder, which the list needs as its root to show
    // that folder's files.
    ui->File1->setRootIndex(files_->setRootPath(folder));
}

void PhotoBrowseFrm::File1_Click(const QString& fileName)
{
    chosen_ = QDir(currentFolder_).filePath(fileName);
    showPicture(chosen_, false);
}

void PhotoBrowseFrm::SaveCmd_Click()
{
    // Saving without a click on a file keeps the path the window was opened with, and the dialog
    // is still accepted.
    if (!chosen_.isEmpty()) BrowsePhotoPath = chosen_;
    accept();
}
