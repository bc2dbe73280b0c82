#include "error_edge.h"

#include <exception>
#include <new>

namespace zarn {

void ShowCurrentError(const std::function<void(const Exception&)>& display) noexcept {
  try {
    try {
      throw;
    } catch (const Exception& error) {
      display(error);
    } catch (const std::bad_alloc&) {
      // Short enough to be made without memory: it lives in the string itself.
      display(Exception("Out of memory"));
    } catch (const std::exception& error) {
      display(Exception(error.what()));
    }
  } catch (...) {
  }
}

}  // namespace zarn
