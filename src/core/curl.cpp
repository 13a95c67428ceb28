/*
 * Loads libcurl at run time, starts it and hands out a table of its functions. Curl returns the
 * table only when the symbols were resolved and the global start succeeded, otherwise null.
 */
#include "core/curl.h"
#include "core/latelib.h"

namespace {
struct LoadedCurl {
    CurlFunctions functions;
    QString error;
    bool ok = false;
};

LoadedCurl load()
{
    LoadedCurl out;
    LateLibrary lib;
    if (!lib.load({{"curl", 4}, {"curl", -1}, {"libcurl", -1}}, QStringLiteral("libcurl"))) {
        out.error = lib.error();
        return out;
    }
    auto resolve = [&](auto& fn, const char* name) { lib.resolve(fn, name); };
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
    if (!lib.complete()) {
        out.error = lib.error();
        return out;
    }
    // Must follow the complete check, as globalInit stays null when its symbol is missing, and
    // runs before a caller can reach easy_init through the table.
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
    // A failed load is kept as well: later calls return null with the same error.
    static const LoadedCurl loaded = load();
    if (!loaded.ok && error) *error = loaded.error;
    return loaded.ok ? &loaded.functions : nullptr;
}
