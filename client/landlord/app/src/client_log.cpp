/*
 * Appends each formatted message as one line to a file opened once on first use; the lock spans
 * text, newline and flush, so threads' lines never mix.
 */
#include "client_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

void ClientLog(const char* format, ...) {
    static std::mutex mu;
    static FILE* file = [] {
        const char* path = std::getenv("ORVANE_CLIENT_LOG");
        return path && *path ? std::fopen(path, "ae") : nullptr;
    }();
    if (!file) return;
    std::lock_guard lock(mu);
    va_list args;
    va_start(args, format);
    std::vfprintf(file, format, args);
    va_end(args);
    std::fputc('\n', file);
    std::fflush(file);
}
