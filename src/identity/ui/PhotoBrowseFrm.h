#pragma once
// "Browse": picks a picture file (drives, folders, files and a preview); BrowsePhotoPath in and out.
#include <QDialog>
#include <QSizeF>
#include <memory>
namespace Ui { class PhotoBrowseFrm; }
class QFileSystemModel;

// The preview's size for a picture of the given size in hundredths of a millimetre: widths
// above 6475 are brought to 6475 with the height in proportion (two decimals).
QSizeF FitPreviewSize(const QSizeF& himetric);

class PhotoBrowseFrm : public QDialog {
    Q_OBJECT
public:
    explicit PhotoBrowseFrm(QWidget* parent = nullptr);
    ~PhotoBrowseFrm() override;
    QString chosenPath() const { return chosen_; }
    // A drive (mount point) of the drive list; with a drive that is not ready the user is asked.
    void Drive1_Change(const QString& root);
    void Dir1_Change(const QString& folder);
    void File1_Click(const QString& fileName);
    void SaveCmd_Click();
private:
    bool showPicture(const QString& path, bool missingIsError);
    QString currentFolder_;
    QString chosen_;
    std::unique_ptr<Ui::PhotoBrowseFrm> ui;
    QFileSystemModel* dirs_ = nullptr;
    QFileSystemModel* files_ = nullptr;
};
