#pragma once

#include "widgets/compact_chip.h"

// The badge of an item's verification status. The four known statuses are compared exactly
// (case-sensitive); every other text reads as pending.
class VerificationChip final : public CompactChip
{
    Q_OBJECT

public:
    explicit VerificationChip(const QString &status, QWidget *parent = nullptr);

    static ChipLook lookFor(const QString &status);
};
