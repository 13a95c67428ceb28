#pragma once
// Modal screens are opened through ShowModal so that tests can answer them.
#include <QDialog>
#include <functional>
#include <optional>

// Shows the dialog modally and returns its result. While an interceptor is installed it
// gets the dialog first (already loaded, not shown): a value it returns is the result
// and the dialog is not shown.
int ShowModal(QDialog& dlg);
using ModalInterceptor = std::function<std::optional<int>(QDialog& dlg)>;
// Installs an interceptor; returns the previous one.
ModalInterceptor SetModalInterceptor(ModalInterceptor i);
