#pragma once
// The fixed table of the validator's error codes and their messages. A fault
// found in a statement file is named by its code only; the message written
// into the response file comes from here, unchanged (trailing blanks and tab
// characters included).
#include <cstddef>

namespace tds::validator {

struct ErrorCodeEntry {
    int code;
    const char* message;
};

// The entries in table order (454 of them); codes are unique.
extern const ErrorCodeEntry ErrorCodeTable[];
extern const std::size_t ErrorCodeCount;

// The message of `code`; nullptr when the code is not in the table.
const char* errorMessage(int code);

} // namespace tds::validator
