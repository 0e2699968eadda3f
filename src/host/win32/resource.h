#pragma once

#define IDI_APP_ICON 101

// TIDEWELL_VERSION_NUMBER and TIDEWELL_VERSION_STRING
#include "tidewell_version.h"
