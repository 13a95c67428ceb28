/*
 * Runs a dialog, unless an installed interceptor answers for it; an empty answer still leads to
 * exec.
 */
#include "core/ui/modal.h"

namespace {
ModalInterceptor g_interceptor;
}

ModalInterceptor SetModalInterceptor(ModalInterceptor i)
{
    ModalInterceptor old = std::move(g_interceptor);
    g_interceptor = std::move(i);
    return old;
}

int ShowModal(QDialog& dlg)
{
    if (g_interceptor) {
        if (auto r = g_interceptor(dlg)) return *r;
    }
    return dlg.exec();
}
