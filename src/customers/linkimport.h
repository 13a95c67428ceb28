#pragma once
// Importing one customer's identity, address, employer and contact data from the linked
// database (connection LinkDB, opened from the LinkDB setting while the import runs).
#include <QHash>
#include <QString>
#include <QStringList>

// Opens the LinkDB connection for as long as the object lives.
class LinkedDatabase {
public:
    LinkedDatabase();  // opens from Sys.LinkDB; see ok()/error()
    ~LinkedDatabase(); // closes
    bool ok() const { return ok_; }
    const QString& error() const { return error_; }
    LinkedDatabase(const LinkedDatabase&) = delete;
    LinkedDatabase& operator=(const LinkedDatabase&) = delete;
private:
    bool ok_ = false;
    QString error_;
};

// The screen fields an import fills, in the order it fills them.
QStringList LinkedImportFields(bool withContacts);

struct LinkedCustomerImport {
    enum Status { Imported, Refused, NotFound, Failed } status = Failed;
    QString message;                  // Refused / NotFound / Failed
    QHash<QString, QString> fields;   // field name -> text, for Imported
};

// Reads the linked customer and checks its identity numbers against the chosen company of
// the business database (New IC, then Old IC, then Other IC, each only when not empty).
// CustAdd1 gets the six address values joined by CR LF; CustCompIncome its money form.
// The contact numbers come along when contactsFlag is "1".
LinkedCustomerImport ReadLinkedCustomer(const QString& linkedCustId, const QString& compCode,
                                        const QString& contactsFlag, const QString& linkedConn = QStringLiteral("LinkDB"));

QString LinkImportErrorMessage(const QString& description);
