// The line an error box adds below its own text when a callback failed: what the user can act on,
// never a command's or routine's internal name.
#pragma once

#include <exception>
#include <string>

namespace zelvart::engine {

// "ﾒﾓﾘが足りません" for an allocation failure, else "詳細: " and the exception's text.
std::string FailureDetail(const std::exception& e);

}  // namespace zelvart::engine
