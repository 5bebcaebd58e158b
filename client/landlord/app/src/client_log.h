// The client's own log: one line per event worth knowing afterwards, to the file $ORVANE_CLIENT_LOG names
// (nothing without it). Secrets never go here.
#pragma once

void ClientLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
