#pragma once

#include "widgets/compact_chip.h"

// The badge of an important item: "重要" in dark red.
class ImportantChip final : public CompactChip
{
    Q_OBJECT

public:
    explicit ImportantChip(QWidget *parent = nullptr);

    static ChipLook importantLook();
};
