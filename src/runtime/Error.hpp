// Error: a thrown error value. Any value can be thrown; what() is its text form, which is what
// the "Error" box shows and what tests compare byte for byte.
#pragma once

#include "runtime/Dynamic.hpp"

#include <exception>
#include <string>

namespace runtime {

class Error : public std::exception {
public:
    explicit Error(Dynamic value) : value_(std::move(value)), text_(value_.toText()) {}
    const Dynamic& value() const { return value_; }
    const std::string& text() const { return text_; }
    const char* what() const noexcept override { return text_.c_str(); }

private:
    Dynamic value_;
    std::string text_;
};

[[noreturn]] void throwError(const Dynamic& value);
// The readers' and writers' failures: the text itself is the thrown value.
[[noreturn]] void fail(std::string text);

// The text of any caught exception: an Error's text form, another exception's what().
std::string errorText(const std::exception& e);

// The value of whatever was thrown, for handlers that catch everything: an Error's value, another
// exception's what() as a text, null for anything else.
Dynamic thrownValue(const std::exception_ptr& thrown);

} // namespace runtime
