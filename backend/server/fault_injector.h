#pragma once

#include "server/fault_rule.h"

#include <QList>

#include <optional>

// The active fault rules. The newest rule for the same path and method replaces the older one.
class FaultInjector final
{
public:
    void add(const FaultRule &rule);
    void clear();
    // Removes the rules of this path (and method, when given); gives how many went.
    int remove(const QString &path, const QString &method);
    // The rule that hits this request, counting one use of it.
    std::optional<FaultRule> take(const QString &method, const QString &path);
    QList<FaultRule> rules() const { return m_rules; }

private:
    QList<FaultRule> m_rules;
};
