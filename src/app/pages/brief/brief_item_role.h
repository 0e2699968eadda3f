#pragma once

#include "models/brief_item.h"

#include <QMetaType>
#include <Qt>

// The data role under which list models of brief items hand their delegate a pointer to the
// item of a row (valid while the model holds the brief), so painting copies nothing.
constexpr int BriefItemRole = Qt::UserRole + 1;

Q_DECLARE_METATYPE(const BriefItem *)
