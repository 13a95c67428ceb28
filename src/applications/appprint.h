#pragma once
// What the application screen's two prints give the report engine: the template, the
// selection formula and the three parameter fields.
#include <QString>
#include <QStringList>

struct ApplicationPrint {
    QString reportFile;      // program folder + template name
    QString formula;
    QStringList parameters;  // fields 0, 1 and 2
};

// The application form: "ApplicationForm2.rpt" when the main applicant prefers "Mandarin",
// else "ApplicationForm.rpt"; three empty parameter fields. Throws DbError.
ApplicationPrint ApplicationFormPrint(const QString& appId, const QString& custId);

// The letter of offer over the application's links other than its chargors. Field 0 is
// "Join;(AND OTHERS);True" when the letter names more than one customer, else "Join;;True";
// fields 1 and 2 name the first chargor and the first guarantor by customer code ("N/A" when
// there is none). Throws DbError.
ApplicationPrint LetterOfOfferPrint(const QString& appId);

// Whether the stored application has its final approval "Approved". Throws DbError.
bool FinalApprovalSaved(const QString& appId);

inline const char* kApplicationPrintQuestion = "Confirm to print Application ?";
inline const char* kLetterOfferQuestion = "Confirm to print letter offer";
inline const char* kApprovalNotSaved = "Final approval not saved, please save before print letter offer";
