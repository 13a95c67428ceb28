#pragma once
// The customer's photo slots Pic1 to Pic6: where a slot's picture is stored, the checks of a
// slot's path, putting a picture into a slot and the photo timer's fetch cycle.
#include <QString>
#include <functional>

// PhotoRoot/<company>/<customer>-<slot>.jpg (slots 1 to 5); empty when the company or the
// customer code would leave the photo folder, or the slot is out of range.
QString PhotoSlotPath(const QString& compCode, const QString& custId, int slot);
// The folder the file dialog starts in: the text up to and including its last separator, the
// whole text when it has none, empty for an empty slot.
QString PhotoDialogStartFolder(const QString& slotText);
// The copy of a slot's (or a document's) file in the company photo folder, by the file-name
// part of the path or stored name; empty when that name would leave the folder.
QString CompanyPhotoPath(const QString& compCode, const QString& pathOrName);

// Outcomes of showing a slot's picture.
enum class PhotoLoad { Empty, Ok, NotFound, NotAccessible, InvalidPath, InvalidFormat, OpenError };
// The file-level part of the check: Empty, NotFound, InvalidPath, NotAccessible, OpenError
// (not a plain file) or Ok (a readable file; whether it is a picture is the loader's part).
PhotoLoad CheckPhotoPath(const QString& path);
// The message of a failed load ("Photo not found" ...), empty for Empty and Ok.
QString PhotoLoadMessage(PhotoLoad outcome);
// True when the failure sends the focus back to the slot box.
bool PhotoLoadKeepsFocus(PhotoLoad outcome);

// Putting a chosen file into slot 1 to 5: copies it (byte for byte) to the slot's path,
// starts its upload to the photo server and records the path in CustMast.Pic<n> at once.
struct PhotoSlotStore {
    enum Status { NoCustomer, NoSource, InvalidName, SameFile, CopyFailed, RecordFailed, Stored } status = NoSource;
    QString target;  // the slot's path (set from InvalidName on)
    QString error;   // the reason of CopyFailed / RecordFailed
};
PhotoSlotStore StorePhotoSlot(const QString& compCode, const QString& custId, int slot, const QString& source);
QString NoCustomerPhotoMessage();
// The message of CopyFailed / RecordFailed / InvalidName.
QString PhotoStoreFailureMessage(const PhotoSlotStore& s);

// Copies a file onto a target in one step: an older file of that name is replaced only when
// the copy is complete. False with the reason.
bool CopyFileReplacing(const QString& source, const QString& target, QString* error);

// The photo timer's flags (all false at load and after a clear).
struct PhotoTimerFlags {
    bool cardPhotoFetchWanted = false;
    bool cardPhotoShowPending = false;
    bool spousePhotoFetchWanted = false;
    bool spousePhotoShowPending = false;
    void clear() { *this = PhotoTimerFlags(); }
};

// One tick of the photo timer. show(slot, path) tries to show a picture (slot 1 in jpnpic,
// 6 in Image1) and says whether it loaded; fetch(compCode, path) starts a fetch without
// waiting (DownloadPhoto by default). A path whose file is missing is also looked for in the
// company photo folder, where a fetch puts it.
using PhotoShowFn = std::function<bool(int slot, const QString& path)>;
using PhotoFetchFn = std::function<void(const QString& compCode, const QString& path)>;
void PhotoTimerTick(PhotoTimerFlags& flags, const QString& compCode, const QString& pic1, const QString& pic6,
                    const PhotoShowFn& show, const PhotoFetchFn& fetch = {});
