#pragma once

#include "accounts/attempt_window.h"

#include <QHostAddress>

#include <chrono>

class ServiceClock;

// Holds back registrations from one client address: each costs the service an Argon2id hash,
// and a refusal tells whether an address already has an account. Every attempt that gets as far
// as looking the address up counts; past the limit within the window, further attempts are
// refused (HTTP 429) until the oldest has left it. Kept in memory, like the sign-in counts.
class RegistrationThrottle final
{
public:
    struct Limits
    {
        int perAddress = 10;
        std::chrono::seconds window = std::chrono::minutes(15);
    };

    RegistrationThrottle(const ServiceClock &clock, Limits limits);

    // Counts one attempt from the address, or throws the 429 ApiError when it is at its limit
    // (a refused attempt does not count).
    void admit(const QHostAddress &address);

private:
    const ServiceClock &m_clock;
    Limits m_limits;
    AttemptWindow m_attempts;
};
