// The edge where the error of an event's handling ends: whatever was
// thrown is shown, and nothing unwinds into Qt's event loop.
#pragma once

#include <functional>

#include "errors.h"

namespace zarn {

// Called inside a catch block: hands the error being handled to `display`,
// the calculator's errors as they are, an allocation failure as
// "Out of memory", any other standard exception by its what(). Should the
// display itself fail (memory being short still), the error goes unshown.
void ShowCurrentError(const std::function<void(const Exception&)>& display) noexcept;

}  // namespace zarn
