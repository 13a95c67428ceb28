#pragma once
// The photo slots of the customer screen (Pic1 to Pic6 with jpnpic, ImgPic1 and Image1),
// their Browse buttons and the one-second photo timer. Functions take the screen's widgets.
#include "customers/custphotos.h"
#include <QString>
#include <functional>
class QLabel;
class QLineEdit;
class QWidget;

// The open-file dialog (tests replace it): (parent, title, start folder, filter) -> path or "".
using PickFileFn = std::function<QString(QWidget*, const QString&, const QString&, const QString&)>;
PickFileFn SetPickFileHook(PickFileFn fn);
QString PickFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter);

// Loads the file as a picture (recognised by its content) into the label; the outcome.
// A failure leaves the label as it was. The label's "photoPath" property names what it shows.
PhotoLoad LoadPhotoInto(QLabel* picture, const QString& path);
void ClearPhoto(QLabel* picture);

// Change of a slot box: slot 1 shows in jpnpic, 2 to 5 in ImgPic1, 6 in Image1. For slots 1
// and 6 a failed load raises the fetch flag; an emptied box clears the picture and the flag.
// A path whose file is missing is also looked for in the company photo folder (a path
// recorded on another workstation).
void PhotoSlot_Change(int slot, const QString& text, QLabel* picture, bool& fetchWanted,
                      const QString& compCode = QString());
// Backspace (slots 1 to 5) empties the whole box; true when handled.
bool PhotoSlot_KeyPress(QLineEdit* box, int key);
// Entering slots 1 to 5: shows the picture in ImgPic1; for slots 2 to 5 a missing picture is
// fetched from the photo server (waiting) when a customer is on the screen, then shown again.
void PhotoSlot_GotFocus(int slot, QLineEdit* box, QLabel* ImgPic1, const QString& custId, const QString& compCode);
// Leaving slots 1 to 5: the load check; a failure shows its message (application title),
// clears ImgPic1 and, for the four named cases, returns false: the focus goes back to the box.
bool PhotoSlot_LostFocus(QLineEdit* box, QLabel* ImgPic1, const QString& compCode = QString());

// The Browse buttons Command3 to Command7 (slots 1 to 5): picks a file, stores it as the
// slot's picture and shows it in ImgPic1. False when nothing was stored.
bool UploadPhotoSlot(QLineEdit* box, int slot, const QString& custId, const QString& compCode, QLabel* ImgPic1,
                     const QString& caption, QWidget* parent = nullptr);

// The steps after the picture was obtained: the source file becomes the slot's picture
// (copied byte for byte, shown in ImgPic1, recorded at once). False when nothing was stored.
bool StoreSlotPicture(QLineEdit* box, int slot, const QString& custId, const QString& compCode, QLabel* ImgPic1,
                      const QString& source, const QString& caption);

// GetPic1 ("&Retrieve Photo"): asks the timer to fetch the card photo.
void RetrieveCardPhoto(const QString& pic1, bool& cardFetchWanted);

// One tick of Timer1.
void PhotoTimer_Tick(bool& cardFetchWanted, bool& cardShowPending, bool& spouseFetchWanted, bool& spouseShowPending,
                     const QString& compCode, const QString& pic1, QLabel* jpnpic, const QString& pic6, QLabel* Image1);
