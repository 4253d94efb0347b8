#pragma once
// Components are declared beside elements; this header is the conventional include for them.
#include "platform/core/element.h"
#include "platform/core/event.h"
#include "platform/core/runtime.h"
