#pragma once

#include <QtGlobal>

#include <chrono>

// What one client may take of the service: the size of a request, how long it may take to
// arrive, how long a connection may sit idle, and how many connections there may be at once.
struct ConnectionLimits
{
    qsizetype maxHeadBytes = 16 * 1024;
    qsizetype maxBodyBytes = 1024 * 1024;
    // From the first byte of a request (or the answer before it) until it has fully arrived.
    std::chrono::milliseconds requestTimeout = std::chrono::seconds(30);
    // A connection with no request under way, including a TLS handshake that does not finish.
    std::chrono::milliseconds idleTimeout = std::chrono::seconds(60);
    int maxConnections = 256;
};
