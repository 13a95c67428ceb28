/*
 * Builds the paths of customer pictures in a company's photo folder, checks paths, copies a chosen
 * file into a slot and drives the repeated fetching and showing of two pictures. Storing a slot
 * goes from path to copy to upload to database row, so the row is not pointed at a file whose copy
 * failed. The timer part keeps no state of its own: the caller owns the flags and passes them in
 * at each tick. Failures come back as enum values, which separate functions turn into messages.
 */
#include "customers/custphotos.h"
#include "core/db.h"
#include "core/photos.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QCoreApplication>

// For customer " C0012 " and slot 3 the file name is "C0012-3.jpg". Slot 6 is refused here, so
// callers must be ready for an empty path.
QString PhotoSlotPath(const QString& compCode, const QString& custId, int slot)
{
    if (slot < 1 || slot > 5) return QString();
    const QString folder = PhotoFolder(compCode);
    const QString name = custId.trimmed() + '-' + QString::number(slot) + QStringLiteral(".jpg");
    // A blank customer code is tested on its own because it would still give a name, "-3.jpg",
    // that is the same for every customer.
    if (folder.isEmpty() || custId.trimmed().isEmpty() || !IsSafePhotoName(name)) return QString();
    return QDir(folder).filePath(name);
}

QString PhotoDialogStartFolder(const QString& slotText)
{
    if (slotText.isEmpty()) return QString();
    // Both kinds of separator may occur in one text, and the later one wins; lastIndexOf gives -1
    // for a kind that is absent. In "D:\pics/a.jpg" the last separator is at index 7, so the first
    // 8 characters are kept.
    const qsizetype cut = std::max(slotText.lastIndexOf('\\'), slotText.lastIndexOf('/'));
    return cut >= 0 ? slotText.left(cut + 1) : slotText;
}

// Drops the folder part of the given path, so a path recorded on another workstation still leads
// to the local copy.
QString CompanyPhotoPath(const QString& compCode, const QString& pathOrName)
{
    const QString folder = PhotoFolder(compCode);
    const QString name = PhotoFileName(pathOrName);
    if (folder.isEmpty() || name.isEmpty()) return QString();
    return QDir(folder).filePath(name);
}

PhotoLoad CheckPhotoPath(const QString& path)
{
    if (path.trimmed().isEmpty()) return PhotoLoad::Empty;
    const QFileInfo fi(QDir::fromNativeSeparators(path));
    // A missing file in an existing folder is NotFound; when the folder is missing too, the path
    // itself is wrong.
    if (!fi.exists()) return fi.absoluteDir().exists() ? PhotoLoad::NotFound : PhotoLoad::InvalidPath;
    if (!fi.isFile()) return PhotoLoad::OpenError;
    // Opening the file is the real test of access. It is closed again when f goes out of scope.
    QFile f(fi.absoluteFilePath());
    if (!f.open(QIODevice::ReadOnly)) return PhotoLoad::NotAccessible;
    return PhotoLoad::Ok;
}

QString PhotoLoadMessage(PhotoLoad outcome)
{
    // There is no default branch, so a compiler that warns about unhandled enum values can point
    // out a new outcome.
    switch (outcome) {
    case PhotoLoad::NotFound: return QCoreApplication::translate("CustomerPhotos", "Photo not found");
    case PhotoLoad::NotAccessible: return QCoreApplication::translate("CustomerPhotos", "Photo not accessable");
    case PhotoLoad::InvalidPath: return QCoreApplication::translate("CustomerPhotos", "Invalid path");
    case PhotoLoad::InvalidFormat: return QCoreApplication::translate("CustomerPhotos", "Invalid Photo format");
    case PhotoLoad::OpenError: return QCoreApplication::translate("CustomerPhotos", "Open error");
    case PhotoLoad::Empty:
    case PhotoLoad::Ok: break;
    }
    return QString();
}

// OpenError has a message but does not hold the focus; Empty and Ok have neither.
bool PhotoLoadKeepsFocus(PhotoLoad outcome)
{
    return outcome == PhotoLoad::NotFound || outcome == PhotoLoad::NotAccessible || outcome == PhotoLoad::InvalidPath
           || outcome == PhotoLoad::InvalidFormat;
}

// QSaveFile writes to a temporary file and renames it at commit, so each early return leaves an
// existing target as it was. The target's folder must already exist. error may be null.
bool CopyFileReplacing(const QString& source, const QString& target, QString* error)
{
    QFile in(QDir::fromNativeSeparators(source));
    if (!QFileInfo(in.fileName()).isFile()) {
        if (error) *error = QStringLiteral("File not found: ") + source;
        return false;
    }
    if (!in.open(QIODevice::ReadOnly)) {
        if (error) *error = in.errorString();
        return false;
    }
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        if (error) *error = out.errorString();
        return false;
    }
    while (!in.atEnd()) {
        // Copies in blocks of 65536 bytes, so a large picture is not held in memory whole. An
        // empty block is a failure only when the file also reports an error.
        const QByteArray chunk = in.read(1 << 16);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            if (error) *error = in.errorString();
            out.cancelWriting();
            return false;
        }
        // A short write, as on a full disk, counts as a failure.
        if (out.write(chunk) != chunk.size()) {
            if (error) *error = out.errorString();
            out.cancelWriting();
            return false;
        }
    }
    if (!out.commit()) {
        if (error) *error = out.errorString();
        return false;
    }
    return true;
}

PhotoSlotStore StorePhotoSlot(const QString& compCode, const QString& custId, int slot, const QString& source)
{
    PhotoSlotStore s;
    if (custId.trimmed().isEmpty()) {
        s.status = PhotoSlotStore::NoCustomer;
        return s;
    }
    if (source.trimmed().isEmpty()) {
        s.status = PhotoSlotStore::NoSource;
        return s;
    }
    s.target = PhotoSlotPath(compCode, custId, slot);
    if (s.target.isEmpty()) {
        s.status = PhotoSlotStore::InvalidName;
        return s;
    }
    // Copying a file onto itself is skipped, and with it the upload and the row update. The
    // separators are made alike first, because the built path uses "/" and a chosen one may use
    // "\".
    if (QDir::toNativeSeparators(s.target) == QDir::toNativeSeparators(source)) {
        s.status = PhotoSlotStore::SameFile;
        return s;
    }
    // The copy runs only if the folder is there. A folder failure leaves s.error empty, and the
    // next line uses that to tell the two failures apart.
    if (!EnsurePhotoFolder(compCode) || !CopyFileReplacing(source, s.target, &s.error)) {
        if (s.error.isEmpty()) s.error = QStringLiteral("cannot create folder ") + PhotoFolder(compCode);
        s.status = PhotoSlotStore::CopyFailed;
        return s;
    }
    UploadPhoto(QStringLiteral("Photo"), s.target, compCode, QString());
    try {
        // A column name cannot be bound, so the slot number goes into the SQL text. It is 1 to 5
        // here, since PhotoSlotPath gives an empty path for other slots.
        Exec(QStringLiteral("UPDATE CustMast SET Pic") + QString::number(slot) + QStringLiteral(" = ? WHERE CustID = ?"),
             {s.target, custId});
    } catch (const DbError& e) {
        s.status = PhotoSlotStore::RecordFailed;
        s.error = e.text();
        return s;
    }
    s.status = PhotoSlotStore::Stored;
    return s;
}

QString NoCustomerPhotoMessage()
{
    return QCoreApplication::translate("CustomerPhotos", "Please save Customer Profile first before upload photo");
}

// The other refusals give no text here; NoCustomer has its own message in NoCustomerPhotoMessage.
QString PhotoStoreFailureMessage(const PhotoSlotStore& s)
{
    switch (s.status) {
    case PhotoSlotStore::InvalidName: return QStringLiteral("Invalid path");
    case PhotoSlotStore::CopyFailed:
    case PhotoSlotStore::RecordFailed: return QStringLiteral("Fail to save photo\n") + s.error;
    default: return QString();
    }
}

namespace {
bool fileThere(const QString& compCode, const QString& path)
{
    if (QFileInfo(QDir::fromNativeSeparators(path)).isFile()) return true;
    const QString local = CompanyPhotoPath(compCode, path);
    return !local.isEmpty() && QFileInfo(local).isFile();
}

bool showEither(const PhotoShowFn& show, int slot, const QString& compCode, const QString& path)
{
    if (show(slot, path)) return true;
    const QString local = CompanyPhotoPath(compCode, path);
    // The second try is made only for a different path, so the same file is not loaded twice in a
    // tick.
    return !local.isEmpty() && QDir::fromNativeSeparators(path) != local && show(slot, local);
}

// Two flags carry a slot from tick to tick. Say wanted is set and the file is missing: this tick
// starts the fetch, clears wanted and sets pending. Later ticks try to show the picture until the
// file has arrived and show returns true, which clears pending.
void tickSlot(int slot, bool& wanted, bool& pending, const QString& compCode, const QString& path,
              const PhotoShowFn& show, const PhotoFetchFn& fetch)
{
    if (wanted && !fileThere(compCode, path)) {
        // The fetch does not wait, so wanted is cleared at once; otherwise each tick would start
        // another fetch until the file arrived.
        if (fetch) fetch(compCode, path);
        else DownloadPhoto(compCode, path, true);
        wanted = false;
        pending = true;
    }
    if (pending && showEither(show, slot, compCode, path)) pending = false;
}
}

// The two pictures advance independently. An empty path leaves the flags of its slot untouched.
void PhotoTimerTick(PhotoTimerFlags& flags, const QString& compCode, const QString& pic1, const QString& pic6,
                    const PhotoShowFn& show, const PhotoFetchFn& fetch)
{
    if (!pic1.isEmpty())
        tickSlot(1, flags.cardPhotoFetchWanted, flags.cardPhotoShowPending, compCode, pic1, show, fetch);
    if (pic6.isEmpty()) return;
    tickSlot(6, flags.spousePhotoFetchWanted, flags.spousePhotoShowPending, compCode, pic6, show, fetch);
}
