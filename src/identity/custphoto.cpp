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
    QVariant photo{QMetaType(QMetaType::QByteArray)}; // null: the card came without a photo
    if (QFileInfo::exists(photoFile)) {
        QFile f(photoFile);
        if (!f.open(QIODevice::ReadOnly)) return fail(f.errorString());
        photo = f.readAll();
    }
    // The store stays open once opened: the card print reads it next.
    const QString conn = ConnName::Photo;
    QString err;
    if (!Db::isOpen(conn) && !Db::open(conn, PhotoStoreSource(), &err)) return fail(err);
    bool ok = true;
    try {
        CreateTableIfMissing(QStringLiteral("CustPhoto"), conn);
        Transaction tx(conn);
        Exec(QStringLiteral("DELETE FROM CustPhoto"), {}, conn);
        Exec(QStringLiteral("INSERT INTO CustPhoto (IC, Name, Gender, Religion, Citizenship, Add1, Add2, Add3, PostCode, "
                            "City, State, DateTime, CustPhoto) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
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
