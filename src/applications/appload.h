#pragma once
// Reading a stored application for the application screen.
#include <QString>
#include <QVector>

// One control's text, in the order the screen fills them.
struct AppLoadField {
    QString column;   // the AppMast column and the control of the same name
    QString text;     // in the control's display form
};
struct ApplicationRead {
    enum Result { Loaded, NotFound, Failed } result = Failed;
    QVector<AppLoadField> fields;
    QString custName;   // CustName of the application's customer ("" when there is none)
    QString error;      // the driver's description when Failed
};
// The row of the code with each column in its display form: dates dd-MM-yyyy, date-times
// dd-MM-yyyy hh:mm:ss, amounts #,##0.00, counts, flags and the scheme position as numbers.
ApplicationRead ReadApplicationForScreen(const QString& appId);
// The load's column order.
const QStringList& ApplicationLoadOrder();
// The name of the customer a new application starts with; empty when there is none or it
// cannot be read.
QString ApplicationCustomerName(const QString& custId);

QString ApplicationNotFoundMessage(const QString& appId);
QString ApplicationReadErrorMessage(const QString& description);
