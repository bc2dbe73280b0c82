// The fifteen digits of a result as characters: side by side in an SSE2
// register on x86-64 (digit_text_sse2.h), from the table of digit pairs
// elsewhere (digit_text_portable.h). The tests check the two against each
// other.
#pragma once

#ifdef ZARN_X86_64
#include "digit_text_sse2.h"
#else
#include "digit_text_portable.h"
#endif

namespace zarn {

#ifdef ZARN_X86_64
namespace digit_text = sse2;
#else
namespace digit_text = portable;
#endif

}  // namespace zarn
