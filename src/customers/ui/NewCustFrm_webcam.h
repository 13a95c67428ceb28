#pragma once
// The customer screen's webcam captures (photo slots 2 to 5, F4 on the documents grid) and
// the card print MyKadList.
#include <QString>
class QLabel;
class QLineEdit;
class QTableWidget;
class QWidget;

// Shows the webcam window modally; the picture file this capture wrote, or empty (Exit, no
// camera, nothing written). WebCamImagePath is emptied again: the caller owns the file and
// removes it once used.
QString CaptureWebCamImage(QWidget* parent);

// WebCamCmd 2 to 5: a saved customer is needed; the snapshot becomes the slot's picture as a
// chosen file would. The capture file is removed afterwards. False when nothing was stored.
bool WebCamPhotoSlot(QLineEdit* box, int slot, const QString& custId, const QString& compCode, QLabel* ImgPic1,
                     const QString& caption, QWidget* parent = nullptr);

// F4 on vsd3: the snapshot, converted to a JPEG, is attached to the current row under the
// company's next document number. The capture and the converted file are removed afterwards.
bool AttachWebCamDocument(QTableWidget* vsd3, const QString& compCode, const QString& caption, QWidget* parent = nullptr);

// The card print: MyKadList.rpt of the program folder with the company's name, number and
// address of compCode.
void PrintMyKadList(const QString& compCode);
