#pragma once
// libcurl's functions, loaded on first use rather than with the program: the start-up does not
// wait for libcurl and the libraries it brings (TLS, Kerberos, LDAP, ...).
#include <QString>
#include <curl/curl.h>

struct CurlFunctions {
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
};
// libcurl, loaded and set up once (from any thread); null when it cannot be loaded, with the
// reason in error.
const CurlFunctions* Curl(QString* error = nullptr);
