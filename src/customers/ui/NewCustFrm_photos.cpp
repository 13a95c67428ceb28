/*
 * Loads, previews, stores and fetches the photos of the customer screen. LoadPhotoInto decodes a
 * file and shows it, and loadSlot adds a second try in the company photo folder. Slots 1 and 6 do
 * not download at once but raise a flag that PhotoTimer_Tick passes on later, while slots 2 to 5
 * are fetched when their box gets the focus. A picked file goes through StoreSlotPicture, which
 * checks, stores and then previews it. The PhotoLoad result decides whether a handler stays
 * silent, shows a message or holds the focus.
 */
#include "customers/ui/NewCustFrm_photos.h"
#include "core/globals.h"
#include "core/photos.h"
#include "core/prompts.h"
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

namespace {
// Empty until SetPickFileHook is called, and then PickFile uses the Qt dialog.
PickFileFn& pickHook()
{
    static PickFileFn fn;
    return fn;
}

// "A|*.a|B|*.*" -> "A (*.a);;B (*.*)"
QString qtFilter(const QString& filter)
{
    // The parts are read in pairs and an odd last part is dropped. Semicolons become the blanks Qt
    // expects: "Pics|*.jpg;*.png" gives "Pics (*.jpg *.png)".
    const QStringList parts = filter.split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(';', ' ') + ')';
    return out.join(QStringLiteral(";;"));
}
}

// Returns the former hook so that the caller can put it back.
PickFileFn SetPickFileHook(PickFileFn fn)
{
    PickFileFn old = std::move(pickHook());
    pickHook() = std::move(fn);
    return old;
}

// A hook receives the folder and the "|" filter unchanged; only the Qt dialog gets converted
// forms. Cancelling that dialog gives an empty string.
QString PickFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter)
{
    if (pickHook()) return pickHook()(parent, title, folder, filter);
    return QFileDialog::getOpenFileName(parent, title, QDir::fromNativeSeparators(folder), qtFilter(filter));
}

// An empty path clears the label, but a failed load leaves its old picture, so callers that want
// it gone call ClearPhoto. With a null label this is a pure check of the file.
PhotoLoad LoadPhotoInto(QLabel* picture, const QString& path)
{
    const PhotoLoad file = CheckPhotoPath(path);
    if (file == PhotoLoad::Empty) {
        ClearPhoto(picture);
        return file;
    }
    if (file != PhotoLoad::Ok) return file;
    QImageReader reader(QDir::fromNativeSeparators(path));
    // The content decides, not the extension, so a PNG named .jpg still loads.
    reader.setDecideFormatFromContent(true);
    const QImage img = reader.read();
    if (img.isNull()) {
        switch (reader.error()) {
        case QImageReader::FileNotFoundError: return PhotoLoad::NotFound;
        case QImageReader::DeviceError: return PhotoLoad::NotAccessible;
        case QImageReader::UnsupportedFormatError:
        case QImageReader::InvalidDataError: return PhotoLoad::InvalidFormat;
        default: return PhotoLoad::OpenError;
        }
    }
    if (picture) {
        QPixmap pm = QPixmap::fromImage(img);
        // A label without a real size yet gets the picture unscaled. Otherwise the proportions are
        // kept: 400x200 in a 100x100 label becomes 100x50.
        if (picture->width() > 1 && picture->height() > 1)
            pm = pm.scaled(picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        picture->setPixmap(pm);
        picture->setProperty("photoPath", path);
    }
    return PhotoLoad::Ok;
}

void ClearPhoto(QLabel* picture)
{
    if (!picture) return;
    picture->clear();
    picture->setProperty("photoPath", QString());
}

namespace {
// The slot's file, or its copy in the company photo folder when the path names no file.
PhotoLoad loadSlot(QLabel* picture, const QString& text, const QString& compCode)
{
    const PhotoLoad r = LoadPhotoInto(picture, text);
    if ((r == PhotoLoad::NotFound || r == PhotoLoad::InvalidPath) && !compCode.isEmpty()) {
        const QString local = CompanyPhotoPath(compCode, text);
        // The comparison avoids reading the same file twice when the text already names the
        // company copy.
        if (!local.isEmpty() && local != QDir::fromNativeSeparators(text) && LoadPhotoInto(picture, local) == PhotoLoad::Ok)
            return PhotoLoad::Ok;
    }
    // The first result is returned, so a message speaks of the path that was entered.
    return r;
}
}

void PhotoSlot_Change(int slot, const QString& text, QLabel* picture, bool& fetchWanted, const QString& compCode)
{
    const bool card = slot == 1 || slot == 6;
    if (text.isEmpty()) {
        ClearPhoto(picture);
        // Emptying the path cancels a fetch that is still waiting.
        if (card) fetchWanted = false;
        return;
    }
    const PhotoLoad r = loadSlot(picture, text, compCode);
    // A good load does not lower a flag that is already up.
    if (card && r != PhotoLoad::Ok) fetchWanted = true;
}

// Backspace empties the whole box, not one character; true tells the event filter to swallow the
// key.
bool PhotoSlot_KeyPress(QLineEdit* box, int key)
{
    if (!box || key != Qt::Key_Backspace) return false;
    box->clear();
    return true;
}

void PhotoSlot_GotFocus(int slot, QLineEdit* box, QLabel* ImgPic1, const QString& custId, const QString& compCode)
{
    if (!box || slot < 1 || slot > 5) return;
    if (loadSlot(ImgPic1, box->text(), compCode) == PhotoLoad::Ok || box->text().isEmpty()) return;
    ClearPhoto(ImgPic1);
    // Slot 1 is left to the timer, which works from its fetch flag.
    if (slot == 1 || custId.isEmpty()) return;
    // The fetch lands in the company photo folder under the path's file name.
    if (DownloadPhoto(compCode, box->text(), false)) {
        // Tries the path as typed first, then the copy in the company folder.
        if (LoadPhotoInto(ImgPic1, box->text()) != PhotoLoad::Ok) {
            const QString local = CompanyPhotoPath(compCode, box->text());
            if (!local.isEmpty()) LoadPhotoInto(ImgPic1, local);
        }
    }
}

// The return value says whether the focus may leave: some failures show the message and still let
// it go.
bool PhotoSlot_LostFocus(QLineEdit* box, QLabel* ImgPic1, const QString& compCode)
{
    if (!box) return true;
    const PhotoLoad r = loadSlot(ImgPic1, box->text(), compCode);
    if (r == PhotoLoad::Ok || r == PhotoLoad::Empty) return true;
    ClearPhoto(ImgPic1);
    MsgBox(PhotoLoadMessage(r), MsgCritical, ActionTitle);
    return !PhotoLoadKeepsFocus(r);
}

bool UploadPhotoSlot(QLineEdit* box, int slot, const QString& custId, const QString& compCode, QLabel* ImgPic1,
                     const QString& caption, QWidget* parent)
{
    if (!box) return false;
    if (custId.isEmpty()) {
        MsgBox(NoCustomerPhotoMessage(), MsgExclamation, caption);
        return false;
    }
    const QString source = PickFile(parent, QStringLiteral("Select Images File"), PhotoDialogStartFolder(box->text()),
                                    QStringLiteral("All Images|*.jpg|All File (*.*)|*.*"));
    // A cancelled dialog gives an empty source, which StoreSlotPicture turns down without a
    // message.
    return StoreSlotPicture(box, slot, custId, compCode, ImgPic1, source, caption);
}

// True only when the picture was both stored and recorded. The box takes the target path in each
// case where the file is in place, even if the result is false.
bool StoreSlotPicture(QLineEdit* box, int slot, const QString& custId, const QString& compCode, QLabel* ImgPic1,
                      const QString& source, const QString& caption)
{
    if (!box || source.trimmed().isEmpty()) return false;
    // A file that is no picture is refused before anything is copied.
    if (source != PhotoSlotPath(compCode, custId, slot)) {
        // The null label makes this a test only, so a refused file leaves the preview alone.
        const PhotoLoad check = LoadPhotoInto(nullptr, source);
        if (check != PhotoLoad::Ok) {
            MsgBox(PhotoLoadMessage(check), MsgCritical, caption);
            return false;
        }
    }
    const PhotoSlotStore s = StorePhotoSlot(compCode, custId, slot, source);
    switch (s.status) {
    case PhotoSlotStore::SameFile:
        box->setText(s.target);
        return false;
    case PhotoSlotStore::Stored:
        box->setText(s.target);
        LoadPhotoInto(ImgPic1, s.target);
        return true;
    case PhotoSlotStore::RecordFailed:
        box->setText(s.target); // the file is in place; the next save records it
        LoadPhotoInto(ImgPic1, s.target);
        MsgBox(PhotoStoreFailureMessage(s), MsgCritical, caption);
        return false;
    case PhotoSlotStore::InvalidName:
    case PhotoSlotStore::CopyFailed:
        MsgBox(PhotoStoreFailureMessage(s), MsgCritical, caption);
        return false;
    case PhotoSlotStore::NoCustomer:
    case PhotoSlotStore::NoSource: break;
    }
    return false;
}

void RetrieveCardPhoto(const QString& pic1, bool& cardFetchWanted)
{
    if (!pic1.isEmpty()) cardFetchWanted = true;
}

void PhotoTimer_Tick(bool& cardFetchWanted, bool& cardShowPending, bool& spouseFetchWanted, bool& spouseShowPending,
                     const QString& compCode, const QString& pic1, QLabel* jpnpic, const QString& pic6, QLabel* Image1)
{
    // The flags travel in a struct and are written back after the tick, since PhotoTimerTick does
    // not take the caller's variables.
    PhotoTimerFlags f{cardFetchWanted, cardShowPending, spouseFetchWanted, spouseShowPending};
    // Called with a slot and a path to show; the result tells the tick whether the picture could
    // be loaded.
    PhotoTimerTick(f, compCode, pic1, pic6, [&](int slot, const QString& path) {
        return LoadPhotoInto(slot == 1 ? jpnpic : Image1, path) == PhotoLoad::Ok;
    });
    cardFetchWanted = f.cardPhotoFetchWanted;
    cardShowPending = f.cardPhotoShowPending;
    spouseFetchWanted = f.spousePhotoFetchWanted;
    spouseShowPending = f.spousePhotoShowPending;
}
