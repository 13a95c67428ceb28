#pragma once
// The language of every text the program shows: English source texts, the Chinese ones from
// the built-in translation (translations/kestrel_zh_CN.ts), Qt's own dialogs included.
#include <QStringList>
#include <initializer_list>

// Sets ChineseLanguage and installs or removes the Chinese translation. False when a
// translation could not be loaded (the day log says which); English texts are shown then.
bool SetLanguage(bool chinese);

// The texts (marked with QT_TRANSLATE_NOOP in context) in the current language, in order.
QStringList TranslatedTexts(const char* context, std::initializer_list<const char*> texts);
