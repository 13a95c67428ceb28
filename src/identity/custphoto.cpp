#include "identity/custphoto.h"
#include "core/catalog.h"
#include "core/db.h"
#include "core/dbstartup.h"
#include "core/install.h"
#include "core/prompts.h"
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

QString PhotoStoreSource()
{
    return SideStoreSource(QStringLiteral("PhotoDataSource"), QStringLiteral("photo"));
}

bool SaveCustPhoto(const QString& photoFile, const MyKadInfo& card)
{
    BusyCursor busy;
    if (photoFile.isEmpty()) return false;
    const auto fail = [&busy](const QString& why) {
        busy.restore();
        MsgBox(QStringLiteral("an error occur during saving customer photo\n") + why, MsgCritical,
               QStringLiteral("MyKad Information"));
        return false;
    };
    const QString conn = ConnName::Photo;
    QString err;
    if (!QFileInfo::exists(photoFile)) {
        // No photo from the reader: the store keeps its card. Still opened for the card print.
        if (!Db::isOpen(conn)) Db::open(conn, PhotoStoreSource());
        return true;
    }
    QByteArray photo;
    {
        QFile f(photoFile);
        if (!f.open(QIODevice::ReadOnly)) return fail(f.errorString());
        photo = f.readAll();
    }
    // The store stays open once opened: the card print reads it next.
    if (!Db::isOpen(conn) && !Db::open(conn, PhotoStoreSource(), &err)) return fail(err);
    static const QString columns = QStringLiteral("IC, Name, Gender, Religion, Citizenship, Add1, Add2, Add3, PostCode, "
                                                  "City, State, DateTime, CustPhoto");
    static const QString insert =
        QStringLiteral("INSERT INTO CustPhoto (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(columns);
    bool ok = true;
    try {
        CreateTableIfMissing(QStringLiteral("CustPhoto"), conn);
        Transaction tx(conn);
        // The first row gives way to the card; the table has no key, so the rows after it are
        // written back in their order.
        const Recordset rs = OpenQuery(QStringLiteral("SELECT %1 FROM CustPhoto").arg(columns), {}, conn);
        if (!rs.isEmpty()) {
            Exec(QStringLiteral("DELETE FROM CustPhoto"), {}, conn);
            for (int r = 1; r < rs.rowCount(); ++r) {
                QVariantList row;
                for (int c = 0; c < rs.columnCount(); ++c) row << rs.value(r, c);
                Exec(insert, row, conn);
            }
        }
        Exec(insert,
             {card[0], card[1], card[2], card[11], card[12], card[5], card[6], card[7], card[8], card[9], card[10],
              QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy hh:mm:ss")), photo},
             conn);
        tx.commit();
    } catch (const DbError& e) {
        err = e.text();
        ok = false;
    }
    return ok ? true : fail(err);
}
