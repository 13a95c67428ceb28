#pragma once
// Calls back when a watched widget gets or loses the focus.
#include <QEvent>
#include <QObject>
#include <functional>

class FocusWatch : public QObject {
public:
    FocusWatch(QObject* parent, QEvent::Type type, std::function<void()> fn) : QObject(parent), type_(type), fn_(std::move(fn)) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == type_) fn_();
        return false;
    }
private:
    QEvent::Type type_;
    std::function<void()> fn_;
};
