// The descriptor lives in the platform layer; this name stays for the
// sources that still include it from here.
#pragma once

#include "platform/posix/descriptor.h"
