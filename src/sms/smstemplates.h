#pragma once
// SMS templates (SMSMast on the SMS store).
#include <QString>

struct SmsTemplate {
    bool ok = true;        // false: the store could not be read (error)
    bool found = false;
    QString error;
    QString TID, TName, SMSContent;
};
SmsTemplate LoadSmsTemplate(const QString& tid);

// The longest template text kept, in characters (one beyond U+FFFF counts once).
inline constexpr int kSmsContentMax = 300;

struct SmsTemplateSave {
    bool ok = false;
    QString error;
    QString TID;           // the template's ID (a new one when it was empty)
};
// Updates the stored template of tid (an unknown tid is refused), or with tid empty inserts a new one whose ID is the next of the
// company's "S-" series. The counter is drawn inside the save: a failed save gives it back.
SmsTemplateSave SaveSmsTemplate(const QString& tid, const QString& name, const QString& content);

struct SmsTemplateDelete {
    bool ok = false;
    QString error;
};
// Deletes the template of tid; an ID no longer stored deletes nothing and still succeeds.
SmsTemplateDelete DeleteSmsTemplate(const QString& tid);
