#pragma once
// The parties of an application (AppMastLink joined with CustMast) and the lists the
// screen reads from them.
#include <QString>
#include <QStringList>
#include <QVector>

struct ApplicationParty {
    QString custId, custName, appType, relationship;
};
// The linked customers that exist, by customer code. Throws DbError.
QVector<ApplicationParty> ListApplicationCustomers(const QString& appId);
// Removes one link. Throws DbError.
void RemoveApplicationLink(const QString& appId, const QString& custId);
// Whether a customer code exists. Throws DbError.
bool CustomerExists(const QString& custId);
// The names of the application's "Applicant" parties, by name; the screen's customer name
// alone when there is none. Throws DbError.
QStringList MrtaInsuredNames(const QString& appId, const QString& custName);
