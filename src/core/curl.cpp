#include "core/curl.h"
#include <QLibrary>
#include <type_traits>

namespace {
struct LoadedCurl {
    CurlFunctions functions;
    QString error;
    bool ok = false;
};

LoadedCurl load()
{
    LoadedCurl out;
    QLibrary lib;
    for (const auto& [name, version] : {std::pair{"curl", 4}, std::pair{"curl", -1}, std::pair{"libcurl", -1}}) {
        lib.setFileNameAndVersion(QString::fromLatin1(name), version);
        if (lib.load()) break;
    }
    if (!lib.isLoaded()) {
        out.error = QStringLiteral("libcurl cannot be loaded: ") + lib.errorString();
        return out;
    }
    QString missing;
    auto resolve = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(lib.resolve(name));
        if (!fn && missing.isEmpty()) missing = QString::fromLatin1(name);
    };
    CurlFunctions& f = out.functions;
    decltype(&curl_global_init) globalInit = nullptr;
    resolve(globalInit, "curl_global_init");
    resolve(f.easy_init, "curl_easy_init");
    resolve(f.easy_setopt, "curl_easy_setopt");
    resolve(f.easy_perform, "curl_easy_perform");
    resolve(f.easy_cleanup, "curl_easy_cleanup");
    resolve(f.easy_getinfo, "curl_easy_getinfo");
    resolve(f.easy_strerror, "curl_easy_strerror");
    resolve(f.slist_append, "curl_slist_append");
    resolve(f.slist_free_all, "curl_slist_free_all");
    if (!missing.isEmpty()) {
        out.error = QStringLiteral("libcurl has no ") + missing;
        return out;
    }
    // Loaded for the rest of the run (QLibrary does not unload it).
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        out.error = QStringLiteral("libcurl cannot start");
        return out;
    }
    out.ok = true;
    return out;
}
}

const CurlFunctions* Curl(QString* error)
{
    static const LoadedCurl loaded = load();
    if (!loaded.ok && error) *error = loaded.error;
    return loaded.ok ? &loaded.functions : nullptr;
}
