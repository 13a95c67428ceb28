#pragma once
// The documents grid vsd3 of the customer screen: listing, the Insert, Delete and F3 keys,
// the edit rule and the double click that opens a document. Functions take the grid.
#include "customers/custdocuments.h"
#include "customers/custsave.h"
#include <QString>
#include <QVector>
class QTableWidget;
class QWidget;

void SetupDocumentGrid(QTableWidget* vsd3);
// ListCustomerDocuments; a database error shows "an error occur during reading record".
void FillCustomerDocuments(QTableWidget* vsd3, const QString& custId, const QString& title);
QVector<DocumentRow> DocumentGridRows(QTableWidget* vsd3);
void SetDocumentGridRows(QTableWidget* vsd3, const QVector<DocumentRow>& rows);
// The rows the customer save writes (those with a file, in grid order).
QVector<CustomerDocumentRow> DocumentSaveRows(QTableWidget* vsd3);

// Key handling of vsd3 (Insert, Delete, F3; F4 is not handled here). True when handled.
bool DocumentGrid_KeyDown(QTableWidget* vsd3, int key, const QString& compCode, const QString& caption,
                          QWidget* parent = nullptr);
void InsertDocumentRow(QTableWidget* vsd3);
bool RemoveDocumentRow(QTableWidget* vsd3, const QString& caption);
bool AttachDocument(QTableWidget* vsd3, const QString& compCode, const QString& caption, QWidget* parent = nullptr);
// The check before a cell enters editing.
bool DocumentGrid_BeforeEdit(QTableWidget* vsd3, int row, int column);
// Double click: fetches a document missing locally (waiting), then opens it.
bool OpenCustomerDocument(QTableWidget* vsd3, const QString& compCode);
