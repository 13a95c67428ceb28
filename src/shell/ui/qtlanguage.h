#pragma once
// Qt's own texts (the buttons of message boxes, the file dialog) in the screens' language.

// Installs Qt's Chinese translation for Chinese, removes it for English. False when Chinese
// was asked for and the translation could not be loaded (the day log says where it looked).
bool LoadQtTranslation(bool chinese);
