#include "server/fault_injector.h"

void FaultInjector::add(const FaultRule &rule)
{
    m_rules.removeIf([&](const FaultRule &existing) { return existing.sameTarget(rule); });
    m_rules.append(rule);
}

void FaultInjector::clear()
{
    m_rules.clear();
}

int FaultInjector::remove(const QString &path, const QString &method)
{
    return int(m_rules.removeIf(
        [&](const FaultRule &rule) { return rule.path == path && (method.isEmpty() || rule.method == method); }));
}

std::optional<FaultRule> FaultInjector::take(const QString &method, const QString &path)
{
    // Later rules are more specific in practice (added for one test step), so they win.
    for (qsizetype i = m_rules.size() - 1; i >= 0; --i) {
        FaultRule &rule = m_rules[i];
        if (!rule.matches(method, path))
            continue;
        const FaultRule hit = rule;
        if (rule.remaining > 0 && --rule.remaining == 0)
            m_rules.removeAt(i);
        return hit;
    }
    return std::nullopt;
}
