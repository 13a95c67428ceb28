#pragma once
// A shared library loaded at its first use, and its functions looked up by name.
#include <QLibrary>
#include <QString>
#include <initializer_list>
#include <type_traits>
#include <utility>

class LateLibrary {
public:
    // Tries each (name, major version) in turn (-1: any version); false with error() set when
    // none loads. `label` names the library in the messages.
    bool load(std::initializer_list<std::pair<const char*, int>> candidates, const QString& label)
    {
        label_ = label;
        for (const auto& [name, version] : candidates) {
            lib_.setFileNameAndVersion(QString::fromLatin1(name), version);
            if (lib_.load()) return true;
        }
        error_ = label_ + QStringLiteral(" cannot be loaded: ") + lib_.errorString();
        return false;
    }
    // Sets fn to the function `name`; the first one missing is kept for error().
    template <typename Fn> void resolve(Fn& fn, const char* name)
    {
        fn = reinterpret_cast<std::remove_reference_t<Fn>>(lib_.resolve(name));
        if (!fn && missing_.isEmpty()) missing_ = QString::fromLatin1(name);
    }
    // After the lookups: true when every function was found, else error() names the first missing.
    bool complete()
    {
        if (missing_.isEmpty()) return true;
        error_ = label_ + QStringLiteral(" has no ") + missing_;
        return false;
    }
    const QString& error() const { return error_; }

private:
    QLibrary lib_; // stays loaded for the rest of the run (QLibrary does not unload it)
    QString label_, missing_, error_;
};
